// Stop and Pause. Both must leave the kettle safe whatever goes wrong on the way: every step
// runs even when one before it throws (a picture missing, the settings file not writable, the
// log not closable), and the failures are shown once all steps are done. Otherwise a failing
// step would leave the heater regulating, or the run half ended with every later Stop failing
// the same way.
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

#include "form1.h"
#include "form2.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/dispatch.h"
#include "platform/paths.h"

namespace {

// Runs steps that must all run; their errors, each distinct text once, are reported after
// the last step, in the error box once the current handler is done.
class EveryStep {
public:
  void operator()(const std::function<void()>& step) {
    if (const std::optional<QString> error = RunCatching(step))
      if (!errors_.contains(*error)) errors_ << *error;
  }
  void Report() const {
    for (const QString& error : errors_) DeferError(error);
  }

private:
  QStringList errors_;
};

bool Cooling(const TForm1& f) { return f.Relay4Role == QStringLiteral("Kühlung"); }

void ShowProcessState(TForm1& f, const QString& picture) {
  f.ImagePath = f.AppDir + picture;
  f.Image5->LoadFromFile(RealPath(QString(), f.ImagePath));
}

void UnlockWindow(TForm1& f) {
  for (TAnyControl c : std::initializer_list<TAnyControl>{f.CheckBox32, f.Button8, f.Button9, f.Button10, f.Button11,
                                                          f.BitBtn8, f.BitBtn9, f.BitBtn12})
    c.SetEnabled(true);
  f.Button18->SetEnabled(false);
  f.Button23->SetEnabled(false);
  for (int i = 1; i <= 10; ++i) {
    f.RestRemaining[i]->SetVisible(true);
    f.RestRemainingUnit[i]->SetVisible(true);
    f.RestGauge[i]->SetVisible(true);
  }
  f.TabSheet4->SetTabVisible(true);
}

// A write of the outputs can open a failure message, under which the timers go on firing:
// none of those that switch a relay may then be running.
void StopProcessTimers(TForm1& f) {
  for (TTimer* t : {f.Timer2, f.TimerHSet, f.TimerKSet, f.TimerHEin, f.TimerHAus, f.TimerREin, f.TimerRAus, f.TimerKEin,
                    f.TimerKAus})
    t->SetEnabled(false);
}

}  // namespace

void TForm1::BitBtn3Click() {
  EveryStep step;
  StopProcessTimers(*this);
  // The timed start would start a run of its own.
  TimerTimer->SetEnabled(false);
  Timer3->SetEnabled(false);
  // Each off-handler starts its on-timer, which is stopped before the next write.
  if (Cooling(*this)) step([this] { TimerKAusTimer(); });
  TimerKEin->SetEnabled(false);
  // The log view is refreshed while the run's flags and log are still in place.
  step([this] { PageControl1Change(); });
  // Heating and stirrer go off whoever switched them on; each on its own, so that one
  // failing does not keep the other on.
  step([this] { TimerHAusTimer(); });
  TimerHEin->SetEnabled(false);
  step([this] { TimerRAusTimer(); });
  TimerREin->SetEnabled(false);
  BitBtn16->SetEnabled(true);
  // Also the on-timers that the off-handlers have just started.
  for (TTimer* t : {Timer2, TimerKEin, TimerKAus, TimerKSet, TimerHEin, TimerHAus, TimerHSet, TimerREin, TimerRAus})
    t->SetEnabled(false);
  RestTimingStarted.fill(false);
  Panel9->SetEnabled(true);
  Panel11->SetEnabled(true);
  step([this] { ComboBox31Change(); });
  UnlockWindow(*this);
  step([this] { ShowProcessState(*this, QStringLiteral("Graphics\\Automatik-inaktiv.bmp")); });
  BitBtn1->SetEnabled(true);
  BitBtn2->SetEnabled(true);
  // A timed start that is waiting is disarmed.
  TimerTimer->SetEnabled(false);
  Timer3->SetEnabled(false);
  Form2->Label5->SetCaption(QStringLiteral("false"));
  GesUpdateTimer->SetEnabled(false);
  step([this] { GesUpdateTimerTimer(); });
  for (int i = 1; i <= 10; ++i) {
    RestEnabled[i]->SetColor(clBtnFace);
    RestGauge[i]->SetBackColor(clWhite);
  }

  if (!ProcessStopped) {
    // The log timer is off before the message, whose loop lets the other timers run.
    LogTimer->SetEnabled(false);
    LogUpdateTimer->SetEnabled(false);
    Button23->SetCaption(QStringLiteral("AutoUpdate Ein"));
    // Open exactly when the run was started with "Log schreiben" ticked.
    if (LogTextFile.IsOpen()) step([this] { LogTextFile.CloseFile(); });
    // Until OK the flags still show the run that is ending.
    step([this] {
      MessageDlgPos(QStringLiteral("Brauvorgang wurde beendet \r- mit OK fortsetzen!"), mtInformation, {mbOK},
                    Left() + 350, Top() + 250);
    });
  }
  ProcessStopped = true;
  ProcessPaused = false;
  ProcessRunning = false;
  CurrentRest = 0;
  step.Report();
}

void TForm1::BitBtn2Click() {
  if (!ProcessRunning) return;
  EveryStep step;
  // Recorded as the pause has always found them: the heating's off step starts TimerHEin and
  // stops TimerHAus, so resume runs the heating's off phase anew.
  TPausedTimers& p = PausedTimers;
  const std::pair<bool*, TTimer*> relayTimers[] = {{&p.TimerKEin, TimerKEin}, {&p.TimerKAus, TimerKAus},
                                                   {&p.TimerKSet, TimerKSet}, {&p.TimerHSet, TimerHSet},
                                                   {&p.TimerREin, TimerREin}, {&p.TimerRAus, TimerRAus}};
  for (auto [flag, timer] : relayTimers)
    if (timer->Enabled()) *flag = true;
  p.TimerHEin = true;
  const bool stirring = TimerREin->Enabled() || TimerRAus->Enabled();
  // The rest's time stands still from the moment the sequencer does.
  StopProcessTimers(*this);
  PauseTick = GetTickCount();
  step([this] { TimerHAusTimer(); });
  TimerHEin->SetEnabled(false);
  // The stirrer goes off in either phase; resume starts it with a fresh on phase.
  if (stirring) step([this] { TimerRAusTimer(); });
  TimerREin->SetEnabled(false);
  if (Cooling(*this)) step([this] { TimerKAusTimer(); });
  TimerKEin->SetEnabled(false);
  ProcessStopped = false;
  ProcessPaused = true;
  ProcessRunning = false;
  step([this] { ShowProcessState(*this, QStringLiteral("Graphics\\Automatik-pause.bmp")); });
  step.Report();
}
