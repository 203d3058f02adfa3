#include "platform/application.h"

#include <QCoreApplication>

TApplication& Application() {
  static TApplication app;
  return app;
}

void TApplication::Terminate() {
  Terminated = true;
  QCoreApplication::exit(0);  // leaves nested loops too; does nothing while no loop runs
}
