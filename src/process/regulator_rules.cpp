/*
 * Turns temperatures into a mode, and a mode into a pair of timer intervals. Nothing is remembered
 * here: the caller passes in the mode in force, on which the hysteresis depends.
 * HeatingModeInForce then tells whether a decision needs a new plan at all, so that a running
 * pulse cycle is not restarted by every tick.
 */
#include "process/regulator_rules.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr unsigned kPhaseSwitchMs = 900;  // the continuous mode's off phase, the hold's on phase
constexpr unsigned kShortPulseMs = 800;   // stands in for a pulse time of 0
constexpr unsigned kStoppedMs = 999;      // target reached, cooling off

// Widened to 64 bits before multiplying, so large second counts cannot overflow ahead of the
// clamp.
unsigned PhaseMs(int seconds) {
  return static_cast<unsigned>(std::clamp<int64_t>(int64_t{seconds} * 1000, 0, kEndlessPhaseMs));
}

}  // namespace

THeatingMode DecideHeating(const THeatingInputs& in) {
  long double d = in.Target - in.Actual;
  // With target 65 and hysteresis 1, a reached target stays reached at 64.5 (d = -0.5) and heats
  // again at 63.5 (d = 0.5).
  if (in.InForce == THeatingMode::hmTargetReached && in.WithHysteresis) d -= in.Hysteresis;
  const long double limit = in.GradientLimited ? in.GradientLimitSetting : kNoGradientLimit;
  // Beyond the band neither the gradient nor the pulse setting is looked at.
  if (d > in.PulseBand) return THeatingMode::hmContinuous;
  if (d > 0) {
    if (in.Gradient < limit) return in.Pulsed ? THeatingMode::hmPulsed : THeatingMode::hmContinuous;
    return THeatingMode::hmGradientHold;  // also for a NaN gradient: better off than on
  }
  return THeatingMode::hmTargetReached;
}

TCoolingMode DecideCooling(long double actual, long double target, long double hysteresis, bool withHysteresis,
                           TCoolingMode inForce) {
  long double d = actual - target;
  // An undecided thermostat gets no hysteresis, so its first decision compares with the bare
  // target.
  if (inForce == TCoolingMode::cmOff && withHysteresis) d -= hysteresis;
  return d > 0 ? TCoolingMode::cmCooling : TCoolingMode::cmOff;
}

TPulsePlan HeatingPlan(THeatingMode mode, int pulseOnSeconds, int pulseOffSeconds) {
  switch (mode) {
    case THeatingMode::hmContinuous:
      return {kPhaseSwitchMs, kEndlessPhaseMs, true, false};
    case THeatingMode::hmPulsed: {
      TPulsePlan p{PhaseMs(pulseOffSeconds), PhaseMs(pulseOnSeconds), true, false};
      // Both times 0 end up heating on, like an off time of 0.
      if (p.OnTimer == 0) p = {kShortPulseMs, kEndlessPhaseMs, true, false};
      // The order of the two tests matters: with both times 0 the off phase test has already made
      // OffTimer endless, so this one no longer matches. Reversed, the result would be one short
      // pulse instead of steady heating.
      if (p.OffTimer == 0) p = {kEndlessPhaseMs, kShortPulseMs, true, false};
      return p;
    }
    case THeatingMode::hmGradientHold:
      // Starts with the off handler; the on-timer keeps running, but with the endless interval.
      return {kEndlessPhaseMs, kPhaseSwitchMs, false, false};
    case THeatingMode::hmTargetReached:
      return {kStoppedMs, kStoppedMs, false, true};
    case THeatingMode::hmUndecided:
      break;
  }
  return {kUndecidedPhaseMs, kUndecidedPhaseMs, false, false};  // written by Start, never applied
}

TPulsePlan CoolingPlan(TCoolingMode mode) {
  switch (mode) {
    case TCoolingMode::cmCooling:
      return {kPhaseSwitchMs, kEndlessPhaseMs, true, false};
    case TCoolingMode::cmOff:
      return {kStoppedMs, kStoppedMs, false, true};
    case TCoolingMode::cmUndecided:
      break;
  }
  return {kUndecidedPhaseMs, kUndecidedPhaseMs, false, false};
}

bool HeatingModeInForce(THeatingMode decided, THeatingMode inForce, int pulseOffNow, int pulseOffInForce) {
  if (decided != inForce || decided == THeatingMode::hmUndecided) return false;
  return decided != THeatingMode::hmPulsed || pulseOffNow == pulseOffInForce;
}
