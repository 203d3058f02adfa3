#pragma once
#include <QString>

#include "platform/platform.h"

class Clock;
class DialogService;

// Process-wide services, the counterpart of the old library's Application object. Nothing
// sets them by hand: an ApplicationScope puts a Platform's services in.
struct TApplication {
  QString Title = QStringLiteral("Zymatron");
  ::Clock* TimeSource = nullptr;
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

// For as long as it lives, the application object reads the clock and the dialogs of one
// Platform, and a run starts neither terminated nor unattended; at its end what was there
// before is back, so a bundle that ends never stays reachable and scopes nest.
class ApplicationScope {
public:
  explicit ApplicationScope(const Platform& platform);
  ~ApplicationScope();
  ApplicationScope(const ApplicationScope&) = delete;
  ApplicationScope& operator=(const ApplicationScope&) = delete;

private:
  ::Clock* timeSource_;
  DialogService* dialogs_;
  bool terminated_;
  bool unattended_;
};
