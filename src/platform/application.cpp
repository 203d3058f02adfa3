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

ApplicationScope::ApplicationScope(const Platform& platform)
    : timeSource_(Application().TimeSource),
      dialogs_(Application().Dialogs),
      terminated_(Application().Terminated),
      unattended_(Application().Unattended) {
  TApplication& a = Application();
  a.TimeSource = platform.clock;
  a.Dialogs = platform.dialogs;
  a.Terminated = false;
  a.Unattended = false;
}

ApplicationScope::~ApplicationScope() {
  TApplication& a = Application();
  a.TimeSource = timeSource_;
  a.Dialogs = dialogs_;
  a.Terminated = terminated_;
  a.Unattended = unattended_;
}
