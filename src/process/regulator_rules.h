#pragma once
// The decisions of the heating regulator and the cooling thermostat, and the pulse-timer
// intervals that carry each mode. Every comparison is on long double, strict or not
// exactly as the rule reads: a deviation equal to the band is inside it, a deviation of 0
// is reached, a gradient equal to the limit holds the heating.

enum class THeatingMode { hmUndecided, hmContinuous, hmPulsed, hmGradientHold, hmTargetReached };
enum class TCoolingMode { cmUndecided, cmCooling, cmOff };

// A phase that practically never ends (2 h 46 min 40 s).
inline constexpr unsigned kEndlessPhaseMs = 9999999;
// Both intervals of an undecided regulator, as every press of Start leaves them.
inline constexpr unsigned kUndecidedPhaseMs = 1000;
// The gradient limit when the limit is switched off; no real gradient reaches it.
inline constexpr long double kNoGradientLimit = 999.9L;

struct THeatingInputs {
  long double Target = 0, Actual = 0, Gradient = 0;
  long double PulseBand = 0, GradientLimitSetting = 0, Hysteresis = 0;
  bool Pulsed = true;           // "Heizung gepulst"
  bool GradientLimited = true;  // "Heizung Gradient"
  bool WithHysteresis = true;   // "Temperatur Hysterese"
  THeatingMode InForce = THeatingMode::hmUndecided;
};

// The mode the heating must be in. The hysteresis applies only while the target is
// reached, so the heater comes back once the actual value has fallen by it. Anything that
// is not a positive deviation (a NaN included) counts as reached: the heater goes off.
THeatingMode DecideHeating(const THeatingInputs& in);

// Cooling above the target, off at or below it; once off, it comes back only above
// target + hysteresis.
TCoolingMode DecideCooling(long double actual, long double target, long double hysteresis, bool withHysteresis,
                           TCoolingMode inForce);

// How a mode is carried by a pair of pulse timers: the on-timer's interval is the length of
// the off phase, the off-timer's the length of the on phase; the mode starts with the on
// handler or the off handler, and a mode that must stay off stops the on-timer after it.
struct TPulsePlan {
  unsigned OnTimer = 0, OffTimer = 0;
  bool StartsOn = false;
  bool StopsOnTimer = false;
};

// The plan of a decided heating mode with the pulse times (whole seconds) of the current
// band. A zero off time heats on; a zero on time gives one short on phase. Negative times
// count as 0 and times beyond the endless phase are held at it.
TPulsePlan HeatingPlan(THeatingMode mode, int pulseOnSeconds, int pulseOffSeconds);
TPulsePlan CoolingPlan(TCoolingMode mode);

// Whether the decided mode is the one in force. A pulsed mode is in force only with the
// off time it was applied with: a new off time starts a new cycle, a new on time alone does
// not. Undecided is never in force, so the first decision after Start is always applied.
bool HeatingModeInForce(THeatingMode decided, THeatingMode inForce, int pulseOffNow, int pulseOffInForce);
