#include <optional>

#include "form1.h"
#include "platform/clock.h"
#include "process/sequencer_rules.h"

namespace {

// The first rest with time left or a zero rest still waiting for its rule; 0 when none.
int FindCurrentRest(const TForm1& f) {
  for (int i = 1; i <= 10; ++i)
    if (f.RestRemaining[i]->Text() != QStringLiteral("0") || f.ZeroRestPending[i]) return i;
  return 0;
}

// Entering a rest sets up its stirrer rhythm; an unchanged phase length leaves a running
// phase alone, since the timers ignore a value they already hold.
void EnterRest(TForm1& f, int i, int q) {
  f.TimerREin->SetInterval(StirrerPhaseMs(StrToInt(f.RestStirrerOff[i]->Text()), q));
  f.TimerRAus->SetInterval(StirrerPhaseMs(StrToInt(f.RestStirrerOn[i]->Text()), q));
  if (f.RestStirrer[i]->Checked()) {
    f.TimerREinTimer();
  } else {
    f.TimerRAusTimer();
    f.TimerREin->SetEnabled(false);
  }
}

// The heating's pulse band and the shown target go with the target.
void FollowTarget(TForm1& f) {
  const TSetupParameters& s = f.Setup;
  const int ons[] = {s.PulseOn60, s.PulseOn70, s.PulseOn80, s.PulseOn90, s.PulseOn100};
  const int offs[] = {s.PulseOff60, s.PulseOff70, s.PulseOff80, s.PulseOff90, s.PulseOff100};
  const int band = PulseBandIndex(f.TargetTemperature);
  f.Setup.CurrentPulseOn = ons[band];
  f.Setup.CurrentPulseOff = offs[band];
  f.Panel4->SetCaption(TargetCaption(f.TargetTemperature));
}

void ProcessRest(TForm1& f, int i, int p, int q) {
  if (f.ComboBox31->Text() == QStringLiteral("Rastspezifisch"))
    if (const std::optional<int> mode = RestStartModeFromText(f.RestModeBox[i]->Text())) f.RestStartMode = *mode;
  // The target follows a rest only while it waits, so a rest started early by a jump keeps
  // the previous target. It is set, with its pulse band, and shown before the stirrer is
  // switched: a failure message of that write lets the regulators run, and they are to
  // regulate to this rest.
  std::optional<int> waitingAt;
  if (!f.RestTimingStarted[i]) {
    waitingAt = StrToInt(f.RestTemperature[i]->Text());
    f.TargetTemperature = *waitingAt;
    FollowTarget(f);
  }
  if (f.CurrentRest != i) EnterRest(f, i, q);

  // A waiting rest keeps re-arming its start. Once started, a rest stays started whatever
  // the temperature does.
  const uint32_t now = GetTickCount();
  if (waitingAt) {
    f.RestStartTick = now;
    if (StartRuleMet(f.RestStartMode, f.ActualTemperature, *waitingAt)) f.RestTimingStarted[i] = true;
  }
  f.RestElapsedMs = static_cast<int32_t>(now - f.RestStartTick);
  f.RestDurationMs = RestDurationMs(StrToInt(f.RestDuration[i]->Text()), p);

  if (f.ProcessRunning && f.RestTimingStarted[i])
    f.RestRemaining[i]->SetText(QString::number(RemainingUnits(f.RestDurationMs, f.RestElapsedMs, p)));
  f.RestProgress = f.ZeroRestPending[i] ? 0 : RestProgressPercent(f.RestElapsedMs, f.RestDurationMs);
  f.RestGauge[i]->SetProgress(f.RestProgress);

  f.CurrentRest = i;
  f.RestEnabled[i]->SetColor(clInfoBk);
  if (f.RestTimingStarted[i]) f.ZeroRestPending[i] = false;
  if (f.RestRemaining[i]->Text() == QStringLiteral("0") && f.RestBrewerCall[i]->Checked() && !f.ZeroRestPending[i])
    f.BrewerCallPending = true;
}

}  // namespace

void TForm1::Timer2Timer() {
  // Start and the backward jump call the tick themselves; under a failure message of its
  // stirrer write Timer2 must not run a second tick into the first.
  const TTimer::HandlerScope running(*Timer2);
  const int p = RestTimeFactor(ComboBox30->Text());
  const int q = StirrerTimeFactor(ComboBox32->Text());
  // Numbers are always read and written with '.', so there is no separator to force.

  if (!BrewerCallPending) {
    if (const int i = FindCurrentRest(*this)) {
      ProcessRest(*this, i, p, q);
    } else {
      TimerRAusTimer();
      TimerREin->SetEnabled(false);
      AllRestsDone = true;
    }
  }

  for (int j = 10; j >= 2; --j)
    if (CurrentRest < j) RestEnabled[j]->SetColor(clBtnFace);

  GesUpdateTimerTimer();

  FollowTarget(*this);

  if (RemainingRestTotal == 0 && ProcessRunning && AllRestsDone) BitBtn3Click();
}
