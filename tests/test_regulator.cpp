// The heating regulator and the cooling thermostat: their decisions as tables, and runs at
// the kettle in virtual time, with the sensor file written as the sensor software would.
#include <gtest/gtest.h>

#include <QFile>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>

#include "process/regulator_rules.h"
#include "rest_helpers.h"

using enum THeatingMode;
using enum TCoolingMode;

namespace {

// The names are indexed by the numeric value of the mode, so they must follow the order of the
// enumerators, and a new mode needs its name at the matching position. Comparing names instead of
// values makes a failed test print words.
std::string Name(THeatingMode m) {
  const char* names[] = {"undecided", "continuous", "pulsed", "hold", "reached"};
  return names[static_cast<int>(m)];
}

// Bound to the order of the cooling enumerators in the same way.
std::string Name(TCoolingMode m) {
  const char* names[] = {"undecided", "cooling", "off"};
  return names[static_cast<int>(m)];
}

// ---- the rules

TEST(HeatingDecision, ChoosesByDeviationBandGradientAndHysteresis) {
  // The members behind the expected mode have defaults, so a row spells out only what it varies.
  // Since rows are filled by position, a row that changes the band must also repeat the ones
  // before it.
  struct Case {
    const char* what;
    long double target, actual, gradient;
    THeatingMode expected;
    THeatingMode inForce = hmUndecided;
    bool pulsed = true, gradientLimited = true, withHysteresis = true;
    long double band = 2.0L;
  };
  // With target 65 and band 2.0, a reading of 62.9 deviates by 2.1 and heats continuously, while
  // 63 deviates by exactly 2 and counts as inside. The gradient matters only inside the band,
  // where a hold takes precedence over pulsing. Leaving the reached state, the hysteresis is
  // subtracted first: 62.6 deviates by 2.4, less 0.5 gives 1.9, so it pulses. The same reading
  // under pulsing heats continuously. Switching the gradient limit off still leaves a hold at
  // 999.9.
  const std::vector<Case> cases{
      {"far below", 65, 60, 0, hmContinuous},
      {"just outside the band", 65, 62.9L, 0, hmContinuous},
      {"deviation equal to the band is inside", 65, 63, 0, hmPulsed},
      {"inside, pulsing off", 65, 63, 0, hmContinuous, hmUndecided, false},
      {"just below the target", 65, 64.99L, 0, hmPulsed},
      {"deviation exactly 0 is reached", 65, 65, 0, hmTargetReached},
      {"above the target", 65, 70, 0, hmTargetReached},
      {"far below, rising steeply", 65, 50, 3, hmContinuous},
      {"gradient just below the limit", 65, 64, 0.49L, hmPulsed},
      {"gradient equal to the limit holds", 65, 64, 0.5L, hmGradientHold},
      {"hold also without pulsing", 65, 64, 0.5L, hmGradientHold, hmUndecided, false},
      {"falling", 65, 64, -2, hmPulsed},
      {"gradient limit off", 65, 64, 50, hmPulsed, hmUndecided, true, false},
      {"gradient limit off, gradient at 999.9", 65, 64, 999.9L, hmGradientHold, hmUndecided, true, false},
      {"band 0.0, just below", 65, 64.9L, 5, hmContinuous, hmUndecided, true, true, true, 0.0L},
      {"band 0.0, at the target", 65, 65, 0, hmTargetReached, hmUndecided, true, true, true, 0.0L},
      // Hysteresis 0.5, only while the target is reached.
      {"reached, within the hysteresis", 65, 64.75L, 0, hmTargetReached, hmTargetReached},
      {"reached, at the hysteresis", 65, 64.5L, 0, hmTargetReached, hmTargetReached},
      {"reached, below the hysteresis", 65, 64.25L, 0, hmPulsed, hmTargetReached},
      {"reached, hysteresis off", 65, 64.75L, 0, hmPulsed, hmTargetReached, true, true, false},
      {"leaving reached: the band less the hysteresis", 65, 62.6L, 0, hmPulsed, hmTargetReached},
      {"pulsing: no hysteresis", 65, 64.75L, 0, hmPulsed, hmPulsed},
      {"first decision after Start: no hysteresis", 65, 64.75L, 0, hmPulsed, hmUndecided},
      {"pulsing, the same reading outside the band", 65, 62.6L, 0, hmContinuous, hmPulsed},
      // Garbage keeps the heater off.
      {"actual not a number", 65, std::nanl(""), 0, hmTargetReached},
      {"gradient not a number", 65, 64, std::nanl(""), hmGradientHold},
  };
  for (const Case& c : cases) {
    // Limit and hysteresis are both fixed at 0.5 for the whole table, and the rows place their
    // readings around that value.
    const THeatingInputs in{.Target = c.target,
                            .Actual = c.actual,
                            .Gradient = c.gradient,
                            .PulseBand = c.band,
                            .GradientLimitSetting = 0.5L,
                            .Hysteresis = 0.5L,
                            .Pulsed = c.pulsed,
                            .GradientLimited = c.gradientLimited,
                            .WithHysteresis = c.withHysteresis,
                            .InForce = c.inForce};
    EXPECT_EQ(Name(DecideHeating(in)), Name(c.expected)) << c.what;
  }
}

// Values that double would round onto the boundary.
TEST(HeatingDecision, ComparesInExtendedPrecision) {
  // Where long double has no more digits than double, the literals below would round to the
  // boundary values themselves and the expected results could not be told apart.
  if constexpr (std::numeric_limits<long double>::digits <= std::numeric_limits<double>::digits)
    GTEST_SKIP() << "long double is double here";
  struct Case {
    long double actual, gradient;
    THeatingMode expected;
  };
  // Neighbouring doubles just below 63 lie about 7e-15 apart, so 62.9999999999999999 would become
  // 63 and wrongly count as inside the band.
  for (const Case& c : std::vector<Case>{{62.9999999999999999L, 0, hmContinuous},
                                         {63.0000000000000001L, 0, hmPulsed},
                                         {64.9999999999999999L, 0, hmPulsed},
                                         {64, 0.4999999999999999999L, hmPulsed},
                                         {64, 0.5L, hmGradientHold}}) {
    // The switches for pulsing and the gradient limit are not given here. The expected "pulsed"
    // and "hold" results depend on both being on by default.
    const THeatingInputs in{
        .Target = 65, .Actual = c.actual, .Gradient = c.gradient, .PulseBand = 2, .GradientLimitSetting = 0.5L};
    EXPECT_EQ(Name(DecideHeating(in)), Name(c.expected)) << static_cast<double>(c.actual);
  }
}

// The hysteresis of 1.0 applies only when cooling is off: from there 66 is not above 65 + 1 and
// stays off, and 66.25 switches on. From the undecided or cooling state any reading above 65
// cools. A reading that is not a number compares false and ends in off.
TEST(CoolingDecision, OnAboveTheTargetBackOnlyAboveTheHysteresis) {
  struct Case {
    const char* what;
    long double actual;
    TCoolingMode inForce;
    bool withHysteresis;
    TCoolingMode expected;
  };
  const std::vector<Case> cases{
      {"above", 66, cmUndecided, true, cmCooling},
      {"equal to the target is off", 65, cmUndecided, true, cmOff},
      {"first decision after Start: no hysteresis", 65.5L, cmUndecided, true, cmCooling},
      {"cooling: no hysteresis", 65.25L, cmCooling, true, cmCooling},
      {"off, within the hysteresis", 65.75L, cmOff, true, cmOff},
      {"off, at the hysteresis", 66, cmOff, true, cmOff},
      {"off, above the hysteresis", 66.25L, cmOff, true, cmCooling},
      {"off, hysteresis off", 65.25L, cmOff, false, cmCooling},
      {"below", 60, cmCooling, true, cmOff},
      {"actual not a number", std::nanl(""), cmCooling, true, cmOff},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Name(DecideCooling(c.actual, 65, 1.0L, c.withHysteresis, c.inForce)), Name(c.expected)) << c.what;
}

// Writes the on-timer before the off-timer, then the starting state. The on-timer is the one that
// switches the output on, so its interval is the length of the off phase.
std::string Describe(const TPulsePlan& p) {
  std::ostringstream s;
  s << p.OnTimer << '/' << p.OffTimer << (p.StartsOn ? " on" : " off") << (p.StopsOnTimer ? ", stopped" : "");
  return s.str();
}

TEST(PulsePlan, IntervalsAndHandlerOfEachMode) {
  struct Case {
    THeatingMode mode;
    int on, off;
    const char* plan;
  };
  // The times cross over: 8 s on and 10 s off give "10000/8000", because the off-timer ends the on
  // phase. Zero and negative times are treated alike, with 9999999 standing for a phase without
  // end and 800 for the opposite one. An on time of 20000 s would be 20,000,000 ms and is capped
  // at 9999999. With both times zero the heater stays on.
  const std::vector<Case> cases{
      {hmContinuous, 8, 10, "900/9999999 on"},    {hmPulsed, 8, 10, "10000/8000 on"},
      {hmPulsed, 1, 1, "1000/1000 on"},           {hmPulsed, 10, 0, "800/9999999 on"},
      {hmPulsed, 0, 10, "9999999/800 on"},        {hmPulsed, 0, 0, "800/9999999 on"},
      {hmPulsed, -5, 10, "9999999/800 on"},       {hmPulsed, 10, -3, "800/9999999 on"},
      {hmPulsed, 20000, 10, "10000/9999999 on"},  {hmPulsed, INT_MAX, INT_MIN, "800/9999999 on"},
      {hmGradientHold, 8, 10, "9999999/900 off"}, {hmTargetReached, 8, 10, "999/999 off, stopped"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Describe(HeatingPlan(c.mode, c.on, c.off)), c.plan) << Name(c.mode) << ' ' << c.on << '/' << c.off;
  EXPECT_EQ(Describe(CoolingPlan(cmCooling)), "900/9999999 on");
  EXPECT_EQ(Describe(CoolingPlan(cmOff)), "999/999 off, stopped");
}

// The answer is true when the decided mode already runs, so that its timers are left alone. For
// the pulsed mode the off time must match as well: 5 against 10 is not in force and needs a new
// plan. The other modes ignore the off times.
TEST(PulsePlan, APulsedModeIsInForceOnlyWithItsOffTime) {
  struct Case {
    THeatingMode decided, inForce;
    int offNow, offInForce;
    bool inForceNow;
  };
  for (const Case& c : std::vector<Case>{{hmPulsed, hmPulsed, 10, 10, true},
                                         {hmPulsed, hmPulsed, 0, 0, true},
                                         {hmPulsed, hmPulsed, 5, 10, false},
                                         {hmPulsed, hmUndecided, 1, 1, false},
                                         {hmPulsed, hmGradientHold, 10, 10, false},
                                         {hmContinuous, hmContinuous, 5, 10, true},
                                         {hmTargetReached, hmTargetReached, 5, 10, true},
                                         {hmTargetReached, hmGradientHold, 10, 10, false}})
    EXPECT_EQ(HeatingModeInForce(c.decided, c.inForce, c.offNow, c.offInForce), c.inForceNow)
        << Name(c.decided) << " over " << Name(c.inForce) << ' ' << c.offNow << '/' << c.offInForce;
}

// ---- at the kettle

// Rest 1 at 65 °C for ten hours, starting at once; the sensor file read once a second.
// Band 2.0 K, gradient limit 0.5 K, hystereses 0.5 K (heating) and 1.0 K (cooling); pulses
// 8 s on / 10 s off up to 70 °C, 10 s on / 0 s off from 90 °C.
struct Brew {
  Kettle k;
  TForm1& f = *k.form;

  Brew() {
    // This timer reads the sensor file, so without it a newly written value would not reach the
    // regulator.
    f.Timer1->SetEnabled(true);
    SetRest(f, 1, "65", "600");
    PickStartMode(f, "Temperaturunabhängig");
    // The boxes follow the order band, gradient limit, heating hysteresis, cooling hysteresis,
    // then the on and off times of the two pulse bands. Note that the upper band has its on time
    // in the box with the higher number.
    Settings({{f.ComboBox13, "2.0"},
              {f.ComboBox25, "0.5"},
              {f.ComboBox26, "0.5"},
              {f.ComboBox29, "1.0"},
              {f.ComboBox17, "8"},
              {f.ComboBox18, "10"},
              {f.ComboBox24, "10"},
              {f.ComboBox23, "0"}});
  }
  // Entered on the settings tab, then saved and taken over.
  void Settings(std::initializer_list<std::pair<TComboBox*, const char*>> values) {
    // The boxes are filled first and saved once, so the values of one call take effect together.
    for (auto [box, text] : values) box->SetText(QString::fromUtf8(text));
    f.SaveSetupAndApply();
  }
  // Replaces the file with a single line. The date stays the same from call to call, so only the
  // value behind the semicolon differs. Writing changes nothing by itself; the next reading picks
  // it up.
  void Sensor(const char* value) {
    QFile file(k.path("Temperatur/log.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray("01-01-2000 00:00:00;") + value + "\r\n");
  }
  // The reading held until the sixty-sample history is steady, its gradient 0.
  void Hold(const char* value) {
    // One reading per second means that sixty seconds replace the whole history. A shorter wait
    // would leave a gradient that can put the heater on hold.
    Sensor(value);
    k.advance(60s);
  }
  // Start with the history steady at `value`; the regulators' first tick is 1 s later.
  void StartAt(const char* value) {
    // No decision has been made when this returns, so the tests advance one second before they
    // look at the heater.
    Hold(value);
    f.BitBtn1->Click();
    ASSERT_TRUE(f.ProcessRunning);
  }
  bool Heating() const { return f.Outputs.HeatingOut != 0; }
  static std::string Timers(const TTimer* on, const TTimer* off) {
    std::ostringstream s;
    s << "on-timer " << on->Interval() << (on->Enabled() ? " running" : " stopped") << ", off-timer " << off->Interval()
      << (off->Enabled() ? " running" : " stopped");
    return s.str();
  }
  // The running timer is the one that ends the present phase: with the heater on it is the
  // off-timer.
  std::string HeatingTimers() const { return Timers(f.TimerHEin, f.TimerHAus); }
  std::string CoolingTimers() const { return Timers(f.TimerKEin, f.TimerKAus); }
  // The heater's phases over `span` from now, sampled every 100 ms.
  std::string Phases(std::chrono::milliseconds span) {
    std::ostringstream s;
    bool state = Heating();
    int64_t length = 0;
    // Writes the finished phase. The comma is put only before the second and later ones, when the
    // stream already has text.
    auto flush = [&] { s << (s.tellp() > 0 ? ", " : "") << (state ? "on " : "off ") << length; };
    for (auto t = 0ms; t < span; t += 100ms) {
      if (Heating() != state) {
        flush();
        state = !state;
        length = 0;
      }
      length += 100;
      k.advance(100ms);
    }
    // The loop writes a phase only when the state changes, so the one still open is added here.
    flush();
    return s.str();
  }
};

// Brings the prepared kettle into a fixture, so each test gets a fresh one. Tests that need
// several kettles create Brew in a loop and use another suite name, since googletest does not
// allow TEST and TEST_F to share one.
struct Regulator : ::testing::Test, Brew {};

TEST_F(Regulator, HeatsOnThenHoldsWhileRisingThenPulsesNearTheTarget) {
  StartAt("60.0");
  k.advance(1s);
  EXPECT_TRUE(Heating()) << "5 K below the target";
  EXPECT_EQ(HeatingTimers(), "on-timer 900 stopped, off-timer 9999999 running");

  // The deviation is 2 K and thus inside the band, but the history still begins at 60, and a rise
  // of 3 K exceeds the limit of 0.5.
  Sensor("63.0");
  k.advance(1s);
  EXPECT_FALSE(Heating()) << "within the band and 3 K up over the history";
  EXPECT_EQ(HeatingTimers(), "on-timer 9999999 running, off-timer 900 stopped");

  k.advance(59s);  // the history is steady from this tick on
  EXPECT_EQ(HeatingTimers(), "on-timer 10000 stopped, off-timer 8000 running");
  // The cycle began at the tick just passed, so 36 s hold exactly two rounds of 8 + 10 s.
  EXPECT_EQ(Phases(36s), "on 8000, off 10000, on 8000, off 10000") << "the band up to 70 °C, on phase first";
}

TEST_F(Regulator, OnceReachedTheHeaterStaysOffWithinTheHysteresis) {
  StartAt("65.0");
  k.advance(1s);
  EXPECT_FALSE(Heating());
  EXPECT_EQ(HeatingTimers(), "on-timer 999 stopped, off-timer 999 stopped");
  for (const char* reading : {"64.75", "64.5"}) {
    Sensor(reading);
    // The minute also flattens the history before the next reading is written.
    EXPECT_EQ(Phases(60s), "off 60000") << reading;
  }
  // 0.75 K below the target is more than the hysteresis of 0.5, and the falling gradient does not
  // cause a hold.
  Sensor("64.25");
  k.advance(1s);
  EXPECT_TRUE(Heating()) << "below target less hysteresis: pulsed";
  EXPECT_EQ(HeatingTimers(), "on-timer 10000 stopped, off-timer 8000 running");

  // The target must be reached again first, because the hysteresis only matters from that state.
  Hold("65.0");
  EXPECT_FALSE(Heating());
  f.CheckBox37->Click();
  ASSERT_FALSE(f.CheckBox37->Checked());
  Sensor("64.75");
  k.advance(1s);
  EXPECT_TRUE(Heating()) << "without the hysteresis, back as soon as below the target";
}

// Both rows stay inside the band at 94 of 95 °C, so the heater pulses with the times for 90 °C and
// above. An off time of 0 keeps it on for good. An on time of 0 still gives one pulse of 800 ms,
// which leaves 59200 of the 60000 ms off.
TEST(RegulatorAtTheKettle, ZeroPulseTimesOfTheTopBand) {
  struct Case {
    const char *on, *off;
    const char* phases;
    const char* timers;
  };
  for (const Case& c :
       std::vector<Case>{{"10", "0", "on 60000", "on-timer 800 stopped, off-timer 9999999 running"},
                         {"0", "10", "on 800, off 59200", "on-timer 9999999 running, off-timer 800 stopped"}}) {
    // A new kettle for each row, so that neither timers nor mode carry over from the previous run.
    Brew b;
    SetRest(b.f, 1, "95", "600");
    b.Settings({{b.f.ComboBox24, c.on}, {b.f.ComboBox23, c.off}});
    b.StartAt("94.0");
    b.k.advance(1s);
    EXPECT_EQ(b.Phases(60s), c.phases) << c.on << '/' << c.off;
    EXPECT_EQ(b.HeatingTimers(), c.timers) << c.on << '/' << c.off;
  }
}

TEST_F(Regulator, ANewOffTimeStartsANewCycleANewOnTimeAloneDoesNot) {
  StartAt("63.0");
  k.advance(1s);  // pulsed, 8 s on, 10 s off
  // The pulse began at second 1 and ended at second 9, so at second 10 the off phase has 9 s left.
  k.advance(9s);
  f.Setup.PulseOn70 = 3;  // as a save of the setup would take it over
  EXPECT_EQ(Phases(17s), "off 9000, on 8000") << "the running cycle keeps its on time";
  EXPECT_EQ(f.TimerHAus->Interval(), 8000u);

  f.Setup.PulseOff70 = 5;  // the sequencer takes it over at its next tick, the regulator one later
  EXPECT_EQ(Phases(2s), "off 2000");
  // The new cycle also uses the on time of 3 s, which was stored earlier but had not been applied.
  EXPECT_EQ(HeatingTimers(), "on-timer 5000 stopped, off-timer 3000 running") << "on at once, a new cycle";
  EXPECT_EQ(Phases(8s), "on 3000, off 5000");
}

// A pulse-off time taken over during the pulsed mode, shorter, longer or the same: a new off
// time starts a new cycle with the heater on at once, the same one leaves the cycle running.
TEST(RegulatorPulseOff, ANewOffTimeStartsANewCycleInEitherDirection) {
  struct Case {
    int off;
    const char* timers;
    const char* phases;
  };
  // The change comes at second 10 and the regulator looks again at second 12. An off time of 5 or
  // 15 starts over there with 8 s on, and the rest of the 20 s is filled with what follows. With
  // the unchanged 10 the old off phase runs on to second 19, which leaves the 7 s seen first.
  for (const Case& c : {Case{5, "on-timer 5000 stopped, off-timer 8000 running", "on 8000, off 5000, on 7000"},
                        Case{15, "on-timer 15000 stopped, off-timer 8000 running", "on 8000, off 12000"},
                        Case{10, "on-timer 10000 running, off-timer 8000 stopped", "off 7000, on 8000, off 5000"}}) {
    SCOPED_TRACE(c.off);
    Brew b;
    b.StartAt("63.0");
    b.k.advance(1s);               // pulsed, 8 s on, 10 s off
    b.k.advance(9s);               // in the off phase
    b.f.Setup.PulseOff70 = c.off;  // as a save of the setup would take it over
    b.k.advance(2s);               // the sequencer takes it over, the regulator one tick later
    EXPECT_EQ(b.HeatingTimers(), c.timers);
    EXPECT_EQ(b.Phases(20s), c.phases);
  }
}

TEST_F(Regulator, OptionsTakeEffectAtTheNextTickDuringTheRun) {
  for (TCheckBox* box : {f.CheckBox34, f.CheckBox36, f.CheckBox37}) {
    EXPECT_TRUE(box->Checked()) << box->Caption().toStdString();
    EXPECT_EQ(box->parentWidget(), f.Panel2);
  }
  StartAt("63.0");
  k.advance(1s);
  EXPECT_EQ(Name(f.HeatingMode), "pulsed");
  for (TCheckBox* box : {f.CheckBox34, f.CheckBox36, f.CheckBox37}) EXPECT_TRUE(box->Enabled());

  // The three boxes switch pulsing, the gradient limit and the hysteresis. One second is one tick,
  // so each change must show after a single decision.
  f.CheckBox34->Click();
  k.advance(1s);
  EXPECT_EQ(Name(f.HeatingMode), "continuous") << "pulsing off";
  EXPECT_EQ(HeatingTimers(), "on-timer 900 stopped, off-timer 9999999 running");

  f.CheckBox34->Click();
  f.CheckBox36->Click();
  Sensor("64.0");  // 1 K up over the history
  k.advance(1s);
  EXPECT_EQ(Name(f.HeatingMode), "pulsed") << "no gradient limit, no hold";
  // The rise of 1 K is still in the history, so turning the limit back on produces the hold at
  // once.
  f.CheckBox36->Click();
  k.advance(1s);
  EXPECT_EQ(Name(f.HeatingMode), "hold");
  EXPECT_FALSE(Heating());
}

TEST(RegulatorAtTheKettle, EndlessPhasesEndAfterAllAndComeBack) {
  struct Case {
    const char* mode;
    const char* reading;
    const char* gradientLimit;
    bool heating;  // during the endless phase
  };
  // A limit of 0.0 is already met by a gradient of 0, which lets a steady reading hold. The 600
  // minute rest is far longer than the endless phase of about 2 h 47 min, so the run does not end
  // first.
  for (const Case& c : std::vector<Case>{{"continuous", "60.0", "0.5", true},
                                         {"hold", "63.0", "0.0", false}}) {  // a limit of 0 holds a steady reading
    Brew b;
    b.Settings({{b.f.ComboBox25, c.gradientLimit}});
    b.StartAt(c.reading);
    b.f.Timer1->SetEnabled(false);  // the reading stands still
    b.k.advance(1s);
    ASSERT_EQ(Name(b.f.HeatingMode), c.mode);
    // Stops one millisecond before the timer fires, so the switch is pinned to the exact interval.
    // The regulator has ticked thousands of times by then and must not have restarted the timer.
    b.k.advance(9999999ms - 1ms);
    EXPECT_EQ(b.Heating(), c.heating) << c.mode;
    b.k.advance(1ms);
    EXPECT_EQ(b.Heating(), !c.heating) << c.mode;
    // The opposite phase lasts 900 ms and is checked the same way, one millisecond short and then
    // on time.
    b.k.advance(899ms);
    EXPECT_EQ(b.Heating(), !c.heating) << c.mode;
    b.k.advance(1ms);
    EXPECT_EQ(b.Heating(), c.heating) << c.mode << ": 900 ms later back";
  }
}

TEST_F(Regulator, CoolingThermostatWithItsHysteresis) {
  const int pump = f.Setup.LptPumpBit;
  StartAt("66.0");
  EXPECT_TRUE(f.TimerKSet->Enabled());
  struct Step {
    const char* reading;
    bool cooling;
    const char* timers;
  };
  const char* on = "on-timer 900 stopped, off-timer 9999999 running";
  const char* off = "on-timer 999 stopped, off-timer 999 stopped";
  bool first = true;
  // The order of the steps matters, as 66.0 appears twice with different results. At first nothing
  // is decided and it cools; after 65.0 has switched cooling off, 66.0 is not above 65 + 1 and
  // stays off. Once 66.25 has switched it on, 65.5 keeps it on, being still above the target.
  for (const Step& s : std::vector<Step>{{"66.0", true, on},
                                         {"65.0", false, off},
                                         {"65.75", false, off},
                                         {"66.0", false, off},
                                         {"66.25", true, on},
                                         {"65.5", true, on}}) {
    // The first reading is already in place from the start, so it is not written again.
    if (!std::exchange(first, false)) Sensor(s.reading);
    k.advance(1s);
    EXPECT_EQ(f.Outputs.Relay4Out, s.cooling ? pump : 0) << s.reading;
    EXPECT_EQ(CoolingTimers(), s.timers) << s.reading;
  }
}

TEST_F(Regulator, APumpOnChannelFourIsLeftAlone) {
  f.Relay4Role = QStringLiteral("Pumpe");
  f.Outputs.Relay4Out = f.Setup.LptPumpBit;  // switched on by hand
  StartAt("70.0");
  // With cooling on this channel, 70 would switch it on and 60 would switch it off. The pump's
  // state must survive both.
  for (const char* reading : {"70.0", "60.0"}) {
    Sensor(reading);
    k.advance(2s);
    EXPECT_EQ(f.Outputs.Relay4Out, f.Setup.LptPumpBit) << reading;
  }
  EXPECT_FALSE(f.TimerKSet->Enabled());
  EXPECT_FALSE(f.TimerKEin->Enabled() || f.TimerKAus->Enabled());
}

// An off time of 1 s puts 1000 into the on-timer, the value Start writes: the decision
// after each press is applied all the same, with a full on phase.
TEST(RegulatorAtTheKettle, TheFirstDecisionAfterEveryStartIsApplied) {
  struct Case {
    const char* press;
    std::function<void(Brew&)> then;
  };
  // Each entry does what follows the first start. The check then begins right after the last
  // press, which for "fresh" is the one inside StartAt.
  const std::vector<Case> cases{
      {"fresh", [](Brew&) {}},
      {"while running",
       [](Brew& b) {
         b.k.advance(3s);
         b.f.BitBtn1->Click();
       }},
      {"resume",
       [](Brew& b) {
         b.k.advance(3s);
         b.f.BitBtn2->Click();  // pause
         b.k.advance(30s);
         b.f.BitBtn1->Click();
       }},
  };
  for (const Case& c : cases) {
    Brew b;
    b.Settings({{b.f.ComboBox18, "1"}});
    b.StartAt("63.0");
    c.then(b);
    // A press must reset the mode. If it stayed "pulsed" with the same off time, the next decision
    // would count as already in force and no new cycle would begin.
    EXPECT_EQ(Name(b.f.HeatingMode), "undecided") << c.press;
    b.k.advance(1s);
    EXPECT_EQ(b.HeatingTimers(), "on-timer 1000 stopped, off-timer 8000 running") << c.press;
    // Two full rounds of 8 + 1 s show that the first on phase was not shortened by what ran before
    // the press.
    EXPECT_EQ(b.Phases(18s), "on 8000, off 1000, on 8000, off 1000") << c.press;
  }
}

}  // namespace
