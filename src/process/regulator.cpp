// The heating regulator and the cooling thermostat, one tick a second each while the
// process runs. Neither switches a relay itself: a mode is a pair of pulse-timer intervals,
// started through the channel's pulse handlers, which then alternate it on their own.
#include "form1.h"
#include "process/regulator_rules.h"

namespace {

using THandler = void (TForm1::*)();

void Apply(TForm1& f, TTimer* onTimer, TTimer* offTimer, const TPulsePlan& plan, THandler on, THandler off) {
  onTimer->SetInterval(plan.OnTimer);
  offTimer->SetInterval(plan.OffTimer);
  (f.*(plan.StartsOn ? on : off))();
  if (plan.StopsOnTimer) onTimer->SetEnabled(false);
}

}  // namespace

void TForm1::EnterUndecidedModes() {
  for (TTimer* t : {TimerHEin, TimerHAus, TimerKEin, TimerKAus}) t->SetInterval(kUndecidedPhaseMs);
  HeatingMode = THeatingMode::hmUndecided;
  CoolingMode = TCoolingMode::cmUndecided;
}

void TForm1::TimerHSetTimer() {
  const THeatingMode mode = DecideHeating({.Target = TargetTemperature,
                                           .Actual = ActualTemperature,
                                           .Gradient = TemperatureGradient,
                                           .PulseBand = Setup.PulseBand,
                                           .GradientLimitSetting = Setup.GradientLimitSetting,
                                           .Hysteresis = Setup.HeatingHysteresis,
                                           .Pulsed = CheckBox34->Checked(),
                                           .GradientLimited = CheckBox36->Checked(),
                                           .WithHysteresis = CheckBox37->Checked(),
                                           .InForce = HeatingMode});
  if (HeatingModeInForce(mode, HeatingMode, Setup.CurrentPulseOff, HeatingModePulseOff)) return;
  // In force from here on, also when a pulse handler fails half-way: the next tick does
  // not switch again.
  HeatingMode = mode;
  HeatingModePulseOff = Setup.CurrentPulseOff;
  Apply(*this, TimerHEin, TimerHAus, HeatingPlan(mode, Setup.CurrentPulseOn, Setup.CurrentPulseOff),
        &TForm1::TimerHEinTimer, &TForm1::TimerHAusTimer);
}

void TForm1::TimerKSetTimer() {
  const TCoolingMode mode =
      DecideCooling(ActualTemperature, TargetTemperature, Setup.CoolingHysteresis, CheckBox37->Checked(), CoolingMode);
  if (mode == CoolingMode) return;
  CoolingMode = mode;
  Apply(*this, TimerKEin, TimerKAus, CoolingPlan(mode), &TForm1::TimerKEinTimer, &TForm1::TimerKAusTimer);
}
