#include <QScopeGuard>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "form1.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/dispatch.h"
#include "platform/errors.h"
#include "platform/file_utils.h"
#include "platform/paths.h"
#include "process/sequencer_rules.h"

namespace {

// Runs one step of putting things back; its error is shown after the press's own error
// instead of cutting the rest of the undo short.
void TryStep(const std::function<void()>& step) {
  // Two handlers because the platform's Exception carries its text in Message(), while a standard
  // exception gives local 8-bit text that has to be converted. An object of neither type would
  // pass through and cut the undo short.
  try {
    step();
  } catch (const Exception& e) {
    DeferError(e.Message());
  } catch (const std::exception& e) {
    DeferError(QString::fromLocal8Bit(e.what()));
  }
}

// Everything a press of Start can change, taken before the press. A press that fails is
// undone from it, so that a failed fresh start leaves the program idle and a failed resume
// leaves it paused: no regulator, sequencer or log timer running, the window as it was, a
// relay that the press switched on off again, a log that the press opened removed.
class StartUndo {
public:
  explicit StartUndo(TForm1& f) : f_(f) {
    for (TTimer* t : {f.TimerHEin, f.TimerHAus, f.TimerHSet, f.TimerREin, f.TimerRAus, f.TimerKEin, f.TimerKAus,
                      f.TimerKSet, f.Timer2, f.LogTimer, f.GesUpdateTimer})
      timers_.push_back({t, t->Interval(), t->Enabled()});
    for (TAnyControl c : std::initializer_list<TAnyControl>{f.Panel11, f.Panel9, f.Panel15, f.CheckBox32, f.Button8,
                                                            f.Button9, f.Button10, f.Button11, f.BitBtn8, f.BitBtn9,
                                                            f.BitBtn12, f.Button18, f.Button23, f.BitBtn16})
      controls_.push_back({c, c.OwnEnabled(), c.Visible()});
    for (int i = 1; i <= 10; ++i)
      for (TAnyControl c :
           std::initializer_list<TAnyControl>{f.RestRemaining[i], f.RestRemainingUnit[i], f.RestGauge[i]})
        controls_.push_back({c, c.OwnEnabled(), c.Visible()});
    for (TImage* image : {f.Image2, f.Image3, f.Image4, f.Image5, f.Image6})
      pictures_.push_back({image, image->FileName()});
    for (int i = 1; i <= 10; ++i) {
      rests_[i] = {f.RestRemaining[i]->Text(), f.RestGauge[i]->Progress(), f.RestGauge[i]->BackColor(),
                   f.RestEnabled[i]->Color()};
    }
    settingsTabVisible_ = f.TabSheet4->TabVisible();
    logWasOpen_ = f.LogTextFile.IsOpen();
    logFileName_ = f.LogFileName;
    outputs_ = f.Outputs;
    run_ = {f.ProcessRunning,     f.ProcessPaused,        f.ProcessStopped,       f.CurrentRest,   f.BrewerCallPending,
            f.AllRestsDone,       f.AnyZeroRest,          f.RestStartTick,        f.PausedTimers,  f.StartTemperature,
            f.RemainingRestTotal, f.RestTimingStarted,    f.ZeroRestPending,      f.RestStartMode, f.TargetTemperature,
            f.Panel4->Caption(),  f.Setup.CurrentPulseOn, f.Setup.CurrentPulseOff};
  }

  // True when this press opened the process log.
  bool OpenedLog() const { return !logWasOpen_ && f_.LogTextFile.IsOpen(); }

  // A log that no run was launched for is closed and removed again, with its timer.
  void DiscardOpenedLog() {
    if (!OpenedLog()) return;
    // The name is read before AssignFile replaces it; afterwards the file to delete could no
    // longer be told. A second call does nothing, because the log is then no longer open.
    const QString path = f_.LogTextFile.FileName();
    f_.LogTextFile.AssignFile(QString());  // closes it quietly: it holds nothing yet
    DeleteFile(path);
    f_.LogTimer->SetEnabled(false);
    f_.LogFileName = logFileName_;
  }

  void Restore() {
    TForm1& f = f_;
    // Under a failure message of the press the regulators may have switched the heater or
    // the cooling on; the timers put back below would leave them on.
    const std::pair<int TActuatorOutputs::*, void (TForm1::*)()> channels[] = {
        {&TActuatorOutputs::StirrerOut, &TForm1::TimerRAusTimer},
        {&TActuatorOutputs::HeatingOut, &TForm1::TimerHAusTimer},
        {&TActuatorOutputs::Relay4Out, &TForm1::TimerKAusTimer}};
    for (const auto& [output, off] : channels)
      if (outputs_.*output == 0 && f.Outputs.*output != 0) TryStep([&f, handler = off] { (f.*handler)(); });
    DiscardOpenedLog();
    for (const TimerState& t : timers_) t.timer->SetEnabled(false);
    for (const TimerState& t : timers_) t.timer->SetInterval(t.interval);
    for (const TimerState& t : timers_) t.timer->SetEnabled(t.enabled);
    for (const ControlState& c : controls_) {
      c.control.SetEnabled(c.enabled);
      c.control.SetVisible(c.visible);
    }
    f.TabSheet4->SetTabVisible(settingsTabVisible_);
    for (int i = 1; i <= 10; ++i) {
      f.RestRemaining[i]->SetText(rests_[i].remaining);
      f.RestGauge[i]->SetProgress(rests_[i].progress);
      f.RestGauge[i]->SetBackColor(rests_[i].gaugeColour);
      f.RestEnabled[i]->SetColor(rests_[i].highlight);
    }
    f.ProcessRunning = run_.running;
    f.ProcessPaused = run_.paused;
    f.ProcessStopped = run_.stopped;
    f.CurrentRest = run_.currentRest;
    f.BrewerCallPending = run_.brewerCallPending;
    f.AllRestsDone = run_.allRestsDone;
    f.AnyZeroRest = run_.anyZeroRest;
    f.RestStartTick = run_.restStartTick;
    f.PausedTimers = run_.pausedTimers;
    f.StartTemperature = run_.startTemperature;
    f.RemainingRestTotal = run_.remainingRestTotal;
    f.RestTimingStarted = run_.timingStarted;
    f.ZeroRestPending = run_.zeroPending;
    f.RestStartMode = run_.restStartMode;
    f.TargetTemperature = run_.targetTemperature;
    f.Panel4->SetCaption(run_.targetCaption);
    f.Setup.CurrentPulseOn = run_.pulseOn;
    f.Setup.CurrentPulseOff = run_.pulseOff;
    for (const PictureState& p : pictures_)
      if (p.image->FileName() != p.file && !p.file.isEmpty()) TryStep([&] { p.image->LoadFromFile(p.file); });
  }

private:
  struct TimerState {
    TTimer* timer;
    unsigned interval;
    bool enabled;
  };
  struct ControlState {
    TAnyControl control;
    bool enabled, visible;
  };
  struct PictureState {
    TImage* image;
    QString file;
  };
  struct RestState {
    QString remaining;
    int progress = 0;
    QColor gaugeColour, highlight;
  };
  struct RunState {
    bool running, paused, stopped;
    int currentRest;
    bool brewerCallPending, allRestsDone, anyZeroRest;
    uint32_t restStartTick;
    TForm1::TPausedTimers pausedTimers;
    int startTemperature, remainingRestTotal;
    std::array<bool, 11> timingStarted, zeroPending;
    int restStartMode;
    long double targetTemperature;
    QString targetCaption;
    int pulseOn, pulseOff;
  };
  TForm1& f_;
  std::vector<TimerState> timers_;
  std::vector<ControlState> controls_;
  std::vector<PictureState> pictures_;
  std::array<RestState, 11> rests_;
  bool settingsTabVisible_ = true;
  bool logWasOpen_ = false;
  QString logFileName_;
  TActuatorOutputs outputs_;
  RunState run_{};
};

// Decides whether the cooling timer, picture and button take part in a start; with any other role
// for relay 4 they are left as they are.
bool Cooling(const TForm1& f) { return f.Relay4Role == QStringLiteral("Kühlung"); }

void LoadPicture(TForm1& f, TImage* image, const QString& relative) { image->LoadFromFile(f.DataPath(relative)); }

// The regulators tick from here on (undecided, as every press leaves them). They are armed
// only once the run has a target: a write of the press can open a failure message, under
// which the timers go on firing.
void ArmRegulators(TForm1& f) {
  f.TimerHSet->SetEnabled(true);
  if (Cooling(f)) f.TimerKSet->SetEnabled(true);
}

// The current rest's elapsed time goes on from its value at the pause; the timers that ran
// then run again, the stirrer with a fresh on phase.
void Resume(TForm1& f) {
  // Shifts the start tick by the length of the pause. Started at 1000, paused at 61000 and resumed
  // at 100000, it becomes 40000, so the elapsed time is still 60000 ms. The inner difference wraps
  // below zero in unsigned arithmetic, and the addition wraps it back.
  f.RestStartTick = GetTickCount() + (f.RestStartTick - f.PauseTick);
  TForm1::TPausedTimers& p = f.PausedTimers;
  const std::pair<bool*, TTimer*> relayTimers[] = {{&p.TimerKEin, f.TimerKEin}, {&p.TimerKAus, f.TimerKAus},
                                                   {&p.TimerKSet, f.TimerKSet}, {&p.TimerHEin, f.TimerHEin},
                                                   {&p.TimerHAus, f.TimerHAus}, {&p.TimerHSet, f.TimerHSet}};
  // Each flag is cleared as it is used, because the pause handler sets flags but does not clear
  // them. A leftover flag would make a later resume start a timer that was not running at that
  // pause.
  for (auto [flag, timer] : relayTimers)
    if (std::exchange(*flag, false)) timer->SetEnabled(true);
  if (std::exchange(p.TimerREin, false)) f.TimerREinTimer();
  if (std::exchange(p.TimerRAus, false)) f.TimerREinTimer();
}

// Sets every rest back to its entered values. The record of an earlier pause goes first, and the
// pictures are loaded before the log is opened, so a missing picture fails the press before a log
// file exists.
void FreshStart(TForm1& f) {
  f.PausedTimers = {};
  if (Cooling(f)) LoadPicture(f, f.Image4, QStringLiteral("Graphics\\Kühlung-aus.bmp"));
  LoadPicture(f, f.Image3, QStringLiteral("Graphics\\Ruehrwerk-aus.bmp"));
  LoadPicture(f, f.Image2, QStringLiteral("Graphics\\Feuer-aus.bmp"));
  LoadPicture(f, f.Image6, QStringLiteral("Graphics\\Alarm-aus.bmp"));
  f.WriteOutputs();
  if (f.CheckBox32->Checked()) f.ProcessLogFile();

  f.AnyZeroRest = false;
  for (int i = 1; i <= 10; ++i) {
    const bool enabled = f.RestEnabled[i]->Checked();
    const QString duration = f.RestDuration[i]->Text();
    f.RestRemaining[i]->SetText(enabled ? duration : QStringLiteral("0"));
    // A ticked rest of "20" gets 20 remaining and is not pending. A ticked rest of "0" gets 0 but
    // is pending, so the sequencer still stops at it until its start rule is met. An unticked rest
    // gets 0 without the flag and is skipped.
    f.ZeroRestPending[i] = enabled && duration == QStringLiteral("0");
    f.AnyZeroRest = f.AnyZeroRest || f.ZeroRestPending[i];
    const bool takesPart = enabled && duration != QStringLiteral("0");
    f.RestRemaining[i]->SetVisible(takesPart);
    f.RestRemainingUnit[i]->SetVisible(takesPart);
    f.RestGauge[i]->SetVisible(takesPart);
    f.RestGauge[i]->SetProgress(0);
    // Makes the sequencer take a new start tick for this rest until its start rule is met.
    f.RestTimingStarted[i] = false;
  }
  f.AllRestsDone = false;
  // Fixed for the whole run as the base of the total heating time; the remaining heating time is
  // worked out from the actual temperature instead.
  f.StartTemperature = static_cast<int>(Round(f.ActualTemperature));
  if (f.ComboBox31->Text() == QStringLiteral("Rastspezifisch"))
    for (int i = 1; i <= 10; ++i) f.RestGauge[i]->SetBackColor(StartModeColour(f.RestModeBox[i]->Text()));
}

// Each control changed here is also in StartUndo's record; one added here needs adding there. The
// Start button itself stays enabled, so a press during a run is possible and goes through
// BitBtn1Click.
void LockWindow(TForm1& f) {
  f.Panel11->SetEnabled(false);
  f.Panel9->SetEnabled(false);
  f.Panel15->SetVisible(false);
  f.CheckBox32->SetEnabled(false);
  f.Button8->SetEnabled(false);
  f.Button9->SetEnabled(false);
  if (Cooling(f)) f.Button10->SetEnabled(false);
  f.Button11->SetEnabled(false);
  f.BitBtn8->SetEnabled(false);
  f.BitBtn9->SetEnabled(false);
  f.BitBtn12->SetEnabled(false);
  f.TabSheet4->SetTabVisible(false);
}

void Launch(TForm1& f) {
  // Nothing from here to the tick can open a message (a picture that fails throws, and the
  // press is undone), and the tick sets the rest's target before its first write: the
  // regulators run on it from the start. Armed before the sequencer, they tick before it in
  // every second, as after a resume.
  ArmRegulators(f);
  f.Timer2->SetEnabled(true);
  LockWindow(f);
  if (f.CheckBox32->Checked()) {
    f.Button18->SetEnabled(true);
    f.Button23->SetEnabled(true);
  }
  f.ImagePath = f.AppDir + QStringLiteral("Graphics\\Automatik-aktiv.bmp");
  f.Image5->LoadFromFile(RealPath(QString(), f.ImagePath));
  f.ProcessStopped = false;
  f.ProcessPaused = false;
  {
    // With ProcessRunning still false the tick writes no remaining time; the status file
    // shows the run as active meanwhile.
    f.LaunchingRun = true;
    const auto launched = qScopeGuard([&f] { f.LaunchingRun = false; });
    f.Timer2Timer();
  }
  f.ProcessRunning = true;
}

}  // namespace

int TForm1::SumOfRemainingTimes() const {
  QStringList texts;
  // An unticked rest holds "0" after a fresh start and adds nothing. Text that is no integer
  // raises an error, which during a press of Start leads to the undo.
  for (int i = 1; i <= 10; ++i) texts << RestRemaining[i]->Text();
  return SumOfIntegerTexts(texts);
}

void TForm1::ProcessLogFile() {
  LogFileName = AppDir + ProcessLogRelativePath(RecipeName, Now());
  LogTimer->SetEnabled(true);
  LogTextFile.AssignFile(RealPath(QString(), LogFileName));
  LogTextFile.Rewrite();
  SyncFolderOf(LogTextFile.FileName());  // the log's lines reach the disk only if its entry does
  LogWriteErrorShown = false;
}

void TForm1::BitBtn1Click() {
  if (std::none_of(RestEnabled.begin() + 1, RestEnabled.end(), [](TCheckBox* c) { return c->Checked(); })) return;
  StartUndo undo(*this);
  try {
    EnterUndecidedModes();
    if (ProcessRunning || ProcessPaused) ArmRegulators(*this);
    BitBtn16->SetEnabled(false);
    Button30Click();
    if (!ProcessRunning) {
      if (ProcessPaused)
        Resume(*this);
      else
        FreshStart(*this);
      RemainingRestTotal = SumOfRemainingTimes();
      if (RemainingRestTotal != 0 || AnyZeroRest) Launch(*this);
    }
    GesUpdateTimer->SetEnabled(true);
    RemainingRestTotal = SumOfRemainingTimes();
  } catch (...) {
    // After the end nothing is put back: no timer runs again, no file is touched.
    if (!Application().Terminated) undo.Restore();
    throw;
  }
  if (RemainingRestTotal == 0 && !AnyZeroRest) {
    // A fresh start that launched nothing keeps no empty log behind.
    undo.DiscardOpenedLog();
    BitBtn3Click();
  }
}
