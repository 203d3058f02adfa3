#include "platform/application.h"

#include <QCoreApplication>
#include <QThread>

TApplication& Application() {
  static TApplication app;
  return app;
}

void TApplication::Terminate() {
  Terminated = true;
  // Leaves every running loop, nested ones too; with none running there is nothing to leave,
  // and a call then would make the next loop return at once.
  if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}
