#pragma once
#include <QString>

class Clock;
class Scheduler;
class DialogService;

// Process-wide services, the counterpart of the old library's Application object.
// The main block (or a test fixture) wires them before the main window is created.
struct TApplication {
  QString Title = QStringLiteral("Zymatron");
  ::Clock* TimeSource = nullptr;
  Scheduler* Timers = nullptr;
  DialogService* Dialogs = nullptr;
  // Set once the program is to end; the event loops are left and no dialog opens any more,
  // so nothing runs on after the end was decided.
  bool Terminated = false;
  void Terminate();
  // Nobody is there to answer (the end on a signal): from then on every box of any kind
  // goes to standard error instead of opening, and answers as its close box.
  bool Unattended = false;
};

TApplication& Application();
