// The rest sequencer: its rules as tables, and whole runs in virtual time.
#include <gtest/gtest.h>

#include <limits>

#include "platform/errors.h"
#include "process/sequencer_rules.h"
#include "rest_helpers.h"

namespace {

// The rules are checked first as plain functions, with tables that concentrate on limits and
// rounding. The fixture tests then fill in rests, choose a start mode, press Start and move a
// virtual clock, so hours of mashing take no real time. Start itself already does the first tick;
// after that the work goes on once a second: wait for the start rule, count the rest down, enter
// the next ticked rest, and finally end the run. A rest whose time is up stays current until the
// following tick, so after a rest of one minute the next is entered at 61 s.
TEST(SequencerRules, UnitFactorsTakeUnknownTextsAsHours) {
  struct Case {
    const char* text;
    int rest, stirrer;
  };
  // Rest factors lead to minutes and stirrer factors to seconds, so Stunden is 60 for the one and
  // 3600 for the other. Sekunden is no rest unit and therefore counts as hours there.
  for (const Case& c : std::vector<Case>{
           {"Minuten", 1, 60}, {"Stunden", 60, 3600}, {"Sekunden", 60, 1}, {"minuten", 60, 3600}, {"", 60, 3600}}) {
    EXPECT_EQ(RestTimeFactor(QString::fromUtf8(c.text)), c.rest) << c.text;
    EXPECT_EQ(StirrerTimeFactor(QString::fromUtf8(c.text)), c.stirrer) << c.text;
  }
}

TEST(SequencerRules, PerRestStartModeTexts) {
  struct Case {
    const char* text;
    // Empty when the text names no single mode. That is the case for Rastspezifisch, where the
    // rests have modes of their own, and equally for a misspelt text.
    std::optional<int> mode;
  };
  for (const Case& c : std::vector<Case>{{"Bei Rasttemperaturüberschreitung", 1},
                                         {"Temperaturunabhängig", 0},
                                         {"Bei Rasttemperaturunterschreitung", 2},
                                         {"Rastspezifisch", std::nullopt},
                                         {"bei Rasttemperaturüberschreitung", std::nullopt},
                                         {"", std::nullopt}})
    EXPECT_EQ(RestStartModeFromText(QString::fromUtf8(c.text)), c.mode) << c.text;
}

TEST(SequencerRules, StartRules) {
  struct Case {
    int mode;
    long double actual;
    int rest;
    bool met;
  };
  // Both temperature rules include the target itself: at 65.0 mode 1 and mode 2 are met alike. An
  // unknown mode such as 3 is not met even then.
  for (const Case& c : std::vector<Case>{{0, 10.0L, 65, true},
                                         {1, 64.9L, 65, false},
                                         {1, 65.0L, 65, true},
                                         {1, 80.0L, 65, true},
                                         {2, 65.1L, 65, false},
                                         {2, 65.0L, 65, true},
                                         {2, 20.0L, 65, true},
                                         {3, 65.0L, 65, false}})
    EXPECT_EQ(StartRuleMet(c.mode, c.actual, c.rest), c.met) << c.mode << " " << static_cast<double>(c.actual);
}

TEST(SequencerRules, RemainingTimeRoundsUpToWholeUnits) {
  struct Case {
    int32_t duration, elapsed;
    int p, remaining;
  };
  const int32_t hour = 3600000;
  // After 59000 ms of an hour 3541000 ms are left, a little over 59 minutes, which reads 60; after
  // 60000 ms it is exactly 59. With p at 60 the same rounding works on hours, so one millisecond
  // into two hours still reads 2.
  for (const Case& c : std::vector<Case>{{hour, 0, 1, 60},
                                         {hour, 59000, 1, 60},
                                         {hour, 60000, 1, 59},
                                         {hour, 3540000, 1, 1},
                                         {hour, hour - 2, 1, 1},
                                         {hour, hour - 1, 1, 0},  // at most 1 ms left reads 0
                                         {hour, hour, 1, 0},
                                         {hour, hour + 120000, 1, 0},  // past the end: never negative
                                         {hour, -60000, 1, 61},        // one minute added at the start
                                         {hour, 0, 60, 1},
                                         {hour, hour - 1, 60, 0},
                                         {2 * hour, 1, 60, 2},
                                         {0, 0, 1, 0}})
    EXPECT_EQ(RemainingUnits(c.duration, c.elapsed, c.p), c.remaining) << c.duration << " " << c.elapsed;
}

TEST(SequencerRules, ProgressRoundsHalfToEven) {
  struct Case {
    int32_t elapsed, duration;
    int percent;
  };
  // A plain rounding up of halves would give 1 for 0.5 %; here it gives 0, and 1.5 % gives 2. A
  // duration of zero must be caught before the division.
  for (const Case& c : std::vector<Case>{{0, 3600000, 0},
                                         {18000, 3600000, 0},  // 0.5 %
                                         {54000, 3600000, 2},  // 1.5 %
                                         {1800000, 3600000, 50},
                                         {3600000, 3600000, 100},
                                         {7200000, 3600000, 200},  // the gauge holds it at 100
                                         {5000, 0, 100}})          // a rest of "00" is over at once
    EXPECT_EQ(RestProgressPercent(c.elapsed, c.duration), c.percent) << c.elapsed << "/" << c.duration;
}

// The largest value is 2147483647 ms. 596 hours are 2145600000 ms and still fit, while 9999 hours
// would be about 36 thousand million and are held at the limit. Stirrer phases are 100 ms longer
// than their setting, so 30 seconds become 30100 ms; a negative setting counts as zero and leaves
// the 100 ms.
TEST(SequencerRules, MillisecondTimesStayWithin32Bits) {
  const unsigned max32 = std::numeric_limits<int32_t>::max();
  EXPECT_EQ(RestDurationMs(60, 1), 3600000);
  EXPECT_EQ(RestDurationMs(596, 60), 2145600000);
  EXPECT_EQ(RestDurationMs(9999, 60), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(StirrerPhaseMs(30, 1), 30100u);
  EXPECT_EQ(StirrerPhaseMs(0, 3600), 100u);
  EXPECT_EQ(StirrerPhaseMs(596, 3600), 2145600100u);
  EXPECT_EQ(StirrerPhaseMs(9999, 3600), max32);
  EXPECT_EQ(StirrerPhaseMs(-5, 1), 100u);
}

TEST(SequencerRules, PulseBandByTarget) {
  struct Case {
    long double target;
    int band;
  };
  // A limit belongs to the band above it: 59.9 is in band 0 and 60.0 in band 1. Everything from 90
  // on falls into band 4.
  for (const Case& c : std::vector<Case>{
           {0.0L, 0}, {59.9L, 0}, {60.0L, 1}, {69.9L, 1}, {70.0L, 2}, {80.0L, 3}, {89.9L, 3}, {90.0L, 4}, {100.0L, 4}})
    EXPECT_EQ(PulseBandIndex(c.target), c.band) << static_cast<double>(c.target);
}

TEST(SequencerRules, DisplayTextsAndSums) {
  EXPECT_EQ(TargetCaption(65.0L), "65.0 °C");
  EXPECT_EQ(TargetCaption(100.0L), "100.0 °C");
  EXPECT_EQ(TargetCaption(0.0L), "0.0 °C");
  EXPECT_EQ(StartModeColour("Bei Rasttemperaturüberschreitung"), clRed);
  EXPECT_EQ(StartModeColour("Bei Rasttemperaturunterschreitung"), clSkyBlue);
  EXPECT_EQ(StartModeColour("Temperaturunabhängig"), clWhite);
  EXPECT_EQ(StartModeColour("irgendwas"), clWhite);
  // A plus sign and a leading blank are accepted, so the sum is 60 + 0 + 5 + 7 = 72. A text that
  // is no number stops the sum with an error and is not skipped.
  EXPECT_EQ(SumOfIntegerTexts({"60", "0", "+5", " 7"}), 72);
  // The digits in the file name are day, month and year followed by the time, so 1 February 2020,
  // 14:30:05 becomes 01022020143005.
  EXPECT_THROW(SumOfIntegerTexts({"60", "x"}), EConvertError);
  EXPECT_EQ(ProcessLogRelativePath("noname", EncodeDateTime(2020, 2, 1, 14, 30, 5, 0)),
            "log\\log_noname_01022020143005.log");
}

// A kettle with the rest table set up by each test; Start pressed by the test.
struct Sequencer : ::testing::Test {
  Kettle k;
  TForm1& f = *k.form;
  void Start() { f.BitBtn1->Click(); }
};

TEST_F(Sequencer, SixtyMinuteRestCountsDownOnTheMinute) {
  SetRest(f, 1, "65", "60");
  PickStartMode(f, "Temperaturunabhängig");
  Start();
  EXPECT_EQ(f.Panel4->Caption(), "65.0 °C");
  // At 59 s slightly more than 59 minutes are left, which rounds up to 60; the display changes
  // exactly on the full minute.
  k.advance(59s);
  EXPECT_EQ(f.Edit21->Text(), "60");
  k.advance(1s);
  EXPECT_EQ(f.Edit21->Text(), "59");
  // Brings the clock to 1800 s, the middle of the rest.
  k.advance(1740s);
  EXPECT_EQ(f.Gauge1->Progress(), 50);
  EXPECT_EQ(f.Edit21->Text(), "30");
  k.advance(1799s);
  EXPECT_EQ(f.Edit21->Text(), "1");
  k.advance(1s);
  EXPECT_EQ(f.Edit21->Text(), "0");
  EXPECT_EQ(f.Gauge1->Progress(), 100);
  EXPECT_EQ(f.Panel4->Caption(), "65.0 °C");
  // At exactly 3600 s the rest shows 0 but is still current and highlighted; leaving it is the
  // work of the next tick.
  EXPECT_EQ(f.CurrentRest, 1);
  EXPECT_EQ(f.CheckBox1->Color(), clInfoBk);
}

TEST_F(Sequencer, TheTickOfStartWritesNoRemainingTime) {
  // The plus sign tells a copied text from a computed one, which would read 60.
  SetRest(f, 1, "65", "+60");
  PickStartMode(f, "Temperaturunabhängig");
  Start();
  EXPECT_TRUE(f.RestTimingStarted[1]);
  EXPECT_EQ(f.Edit21->Text(), "+60") << "copied as typed, not yet rewritten";
  k.advance(1s);
  EXPECT_EQ(f.Edit21->Text(), "60");
}

TEST_F(Sequencer, HoursShowWholeHoursAndTheGaugeReachesTheEnd) {
  // The unit has to be set before Start. With hours the 1 stands for 3600 s, and the remaining
  // time stays at 1 until the last second is over.
  f.ComboBox30->SetText("Stunden");
  SetRest(f, 1, "65", "1");
  PickStartMode(f, "Temperaturunabhängig");
  Start();
  k.advance(1s);
  EXPECT_EQ(f.Edit21->Text(), "1");
  k.advance(3598s);
  EXPECT_EQ(f.Edit21->Text(), "1");
  EXPECT_EQ(f.Gauge1->Progress(), 100);  // 99.97 % rounds up
  k.advance(1s);
  EXPECT_EQ(f.Edit21->Text(), "0");
}

// The temperature rules: the clock starts in the first tick where the actual temperature
// meets the rule and a later swing back changes nothing.
TEST_F(Sequencer, TemperatureRulesStartTheClockOnceAndForAll) {
  struct Case {
    const char* mode;
    long double before, meets, swingBack;
  };
  for (const Case& c : std::vector<Case>{{"Bei Rasttemperaturüberschreitung", 60.0L, 65.0L, 50.0L},
                                         {"Bei Rasttemperaturunterschreitung", 70.0L, 65.0L, 80.0L}}) {
    SCOPED_TRACE(c.mode);
    // Hides the fixture's window on purpose, so that both rules begin with a fresh run.
    Kettle k;
    TForm1& f = *k.form;
    SetRest(f, 1, "65", "10");
    PickStartMode(f, QString::fromUtf8(c.mode));
    f.ActualTemperature = c.before;
    f.BitBtn1->Click();
    k.advance(300s);
    EXPECT_FALSE(f.RestTimingStarted[1]);
    EXPECT_EQ(f.Edit21->Text(), "10");
    EXPECT_EQ(f.Gauge1->Progress(), 0);
    EXPECT_EQ(f.RestStartTick, GetTickCount()) << "a waiting rest re-arms its start every tick";
    EXPECT_EQ(f.Panel4->Caption(), "65.0 °C");
    f.ActualTemperature = c.meets;
    k.advance(1s);
    EXPECT_TRUE(f.RestTimingStarted[1]);
    // Kept to show that the start is no longer moved after the rule was met, although the
    // temperature goes back to the wrong side.
    const uint32_t started = f.RestStartTick;
    f.ActualTemperature = c.swingBack;
    k.advance(60s);
    EXPECT_EQ(f.RestStartTick, started);
    EXPECT_EQ(f.Edit21->Text(), "9");
    // 60 s and 540 s make up the ten minutes, counted from the tick that met the rule and not from
    // Start.
    k.advance(540s);
    EXPECT_EQ(f.Edit21->Text(), "0");
  }
}

TEST_F(Sequencer, ExceedingRuleAlreadyMetStartsInTheTickOfStart) {
  // No mode is picked, so the run uses the one the kettle comes up with. With 66 against a target
  // of 65 the rule is met in the tick of Start, and the first minute is over 60 s later.
  SetRest(f, 1, "65", "10");
  f.ActualTemperature = 66.0L;
  Start();
  EXPECT_TRUE(f.RestTimingStarted[1]);
  k.advance(60s);
  EXPECT_EQ(f.Edit21->Text(), "9");
}

TEST_F(Sequencer, ZeroRestHoldsTheRunUntilItsRuleIsMet) {
  SetRest(f, 1, "65", "0");
  SetRest(f, 2, "72", "30");
  f.CheckBox11->SetChecked(true);     // brewer call on the zero rest
  f.MessageTimer->SetEnabled(false);  // the brewer-call poll held: the call waits for the test
  f.ActualTemperature = 60.0L;
  Start();
  EXPECT_TRUE(f.AnyZeroRest);
  // isVisibleTo asks whether the field would show if its tab were shown, so the answer does not
  // depend on which tab is open.
  EXPECT_FALSE(f.Edit21->isVisibleTo(f.TabSheet1));
  // Ten minutes below the target: a zero rest has no time to run off, only its rule can release
  // it. Rest 2 must not lose any of its 30 minutes meanwhile.
  k.advance(600s);
  EXPECT_EQ(f.CurrentRest, 1);
  EXPECT_TRUE(f.ZeroRestPending[1]);
  EXPECT_EQ(f.Edit22->Text(), "30");
  EXPECT_FALSE(f.BrewerCallPending);
  f.ActualTemperature = 65.0L;
  k.advance(1s);
  EXPECT_FALSE(f.ZeroRestPending[1]);
  EXPECT_EQ(f.Gauge1->Progress(), 0);
  EXPECT_TRUE(f.BrewerCallPending) << "the call comes in the tick in which the rule is met";
  k.advance(120s);
  EXPECT_EQ(f.CurrentRest, 1) << "no rest work while the call waits for the brewer";
  EXPECT_EQ(f.Edit22->Text(), "30");
  f.BrewerCallPending = false;  // the brewer confirms
  // The next tick after the confirmation enters rest 2 and shows its target.
  k.advance(1s);
  EXPECT_EQ(f.CurrentRest, 2);
  EXPECT_EQ(f.Panel4->Caption(), "72.0 °C");
}

TEST_F(Sequencer, OnlyZeroRestsEndTheRunOnceTheirRulesAreMet) {
  SetRest(f, 1, "65", "0");
  f.ActualTemperature = 60.0L;
  Start();
  EXPECT_TRUE(f.ProcessRunning) << "launched although nothing remains";
  // The total is zero from the start, so it cannot serve alone as the sign that the run is over;
  // the pending zero rest has to be considered too.
  EXPECT_EQ(f.RemainingRestTotal, 0);
  k.advance(10s);
  EXPECT_FALSE(f.AllRestsDone);
  f.ActualTemperature = 65.0L;
  k.advance(2s);
  EXPECT_TRUE(f.AllRestsDone);
}

TEST_F(Sequencer, DisabledRestShowsZeroIsHiddenAndNeverCurrent) {
  SetRest(f, 1, "50", "1");
  SetRest(f, 3, "70", "1");
  PickStartMode(f, "Temperaturunabhängig");
  Start();
  EXPECT_EQ(f.Edit22->Text(), "0");
  // isHidden looks at the widget's own flag, so it also works when the tab or window is not
  // showing.
  EXPECT_TRUE(f.Edit22->isHidden());
  EXPECT_TRUE(f.Label27->isHidden());
  EXPECT_TRUE(f.Gauge2->isHidden());
  std::vector<int> current;
  // Two rests of one minute plus a few spare seconds for the changes. The list takes a value only
  // when it differs from the last, so a single tick with rest 2 current would show up.
  for (int s = 0; s < 130; ++s) {
    k.advance(1s);
    if (current.empty() || current.back() != f.CurrentRest) current.push_back(f.CurrentRest);
  }
  EXPECT_EQ(current, (std::vector<int>{1, 3, 0})) << "rest 2 never current; 0 once the run has ended";
  EXPECT_TRUE(f.AllRestsDone);
  EXPECT_FALSE(f.ProcessRunning);
}

TEST_F(Sequencer, LaterRestsLoseTheirHighlight) {
  for (int i = 1; i <= 3; ++i) SetRest(f, i, "50", "1");
  PickStartMode(f, "Temperaturunabhängig");
  f.CheckBox3->SetColor(clInfoBk);  // left from an earlier run that got further
  Start();
  EXPECT_EQ(f.CheckBox1->Color(), clInfoBk);
  EXPECT_EQ(f.CheckBox3->Color(), clBtnFace);
  k.advance(62s);
  EXPECT_EQ(f.CurrentRest, 2);
  // Rests already passed keep their highlight during the run; the reset at Start concerned the
  // rests still ahead.
  EXPECT_EQ(f.CheckBox1->Color(), clInfoBk);
  EXPECT_EQ(f.CheckBox2->Color(), clInfoBk);
}

TEST_F(Sequencer, RestEntrySetsTheStirrerPhases) {
  SetRest(f, 1, "50", "10");
  SetStirrer(f, 1, "30", "60");
  SetRest(f, 2, "60", "10");  // no stirrer
  PickStartMode(f, "Temperaturunabhängig");
  Start();
  // TimerRAus ends the on phase and TimerREin ends the off phase, so each carries the length of
  // the phase before its switch, plus 100 ms.
  EXPECT_EQ(f.TimerRAus->Interval(), 30100u);
  EXPECT_EQ(f.TimerREin->Interval(), 60100u);
  EXPECT_NE(f.Outputs.StirrerOut, 0);
  k.advance(30100ms);
  EXPECT_EQ(f.Outputs.StirrerOut, 0);
  // One millisecond short of the off phase, which together with the next step fixes the moment of
  // switching on at 90200 ms.
  k.advance(60099ms);
  EXPECT_EQ(f.Outputs.StirrerOut, 0);
  k.advance(1ms);
  EXPECT_NE(f.Outputs.StirrerOut, 0);
  // The clock is now at about 690 s. Rest 1 ended at 600 s, so rest 2 has been running for some
  // time.
  k.advance(600s);
  ASSERT_EQ(f.CurrentRest, 2);
  EXPECT_EQ(f.Outputs.StirrerOut, 0);
  EXPECT_FALSE(f.TimerREin->Enabled()) << "the stirrer stays off for the whole rest";
  k.advance(300s);
  EXPECT_EQ(f.Outputs.StirrerOut, 0);
}

TEST_F(Sequencer, StirrerTimesInMinutes) {
  f.ComboBox32->SetText("Minuten");
  SetRest(f, 1, "50", "10");
  SetStirrer(f, 1, "2", "5");
  PickStartMode(f, "Temperaturunabhängig");
  Start();
  // 2 minutes are 120 s, and with the extra 100 ms this gives 120100.
  EXPECT_EQ(f.TimerRAus->Interval(), 120100u);
  EXPECT_EQ(f.TimerREin->Interval(), 300100u);
}

// Rest 2 is entered 61 s after the start, during the stirrer's on phase of 100 s: with the
// same times that phase runs on, with another on time its timer starts anew.
TEST_F(Sequencer, AnUnchangedPhaseDoesNotRestartItsTimer) {
  struct Case {
    const char* nextOn;
    // Counted from Start, not from the entry of rest 2.
    std::chrono::milliseconds offAt;
  };
  // With 100 s again the phase begun at Start ends at 100.1 s. With 50 s the timer begins anew at
  // 61 s and ends at 111.1 s, later than the longer setting does.
  for (const Case& c : std::vector<Case>{{"100", 100100ms}, {"50", 61000ms + 50100ms}}) {
    SCOPED_TRACE(c.nextOn);
    Kettle k;
    TForm1& f = *k.form;
    SetRest(f, 1, "50", "1");
    SetStirrer(f, 1, "100", "10");
    SetRest(f, 2, "60", "5");
    SetStirrer(f, 2, QString::fromUtf8(c.nextOn), "10");
    PickStartMode(f, "Temperaturunabhängig");
    f.BitBtn1->Click();
    k.advance(61s);
    ASSERT_EQ(f.CurrentRest, 2);
    // Moves to one millisecond before the expected switch, so that a switch that is too early and
    // one that is too late both fail.
    k.advance(c.offAt - 61s - 1ms);
    EXPECT_NE(f.Outputs.StirrerOut, 0);
    k.advance(1ms);
    EXPECT_EQ(f.Outputs.StirrerOut, 0);
  }
}

TEST_F(Sequencer, PerRestModesFollowEachRest) {
  PickStartMode(f, "Rastspezifisch");
  SetRest(f, 1, "65", "1");
  // ComboBox34, 35 and 36 hold the modes of rests 1, 2 and 3; they count because Rastspezifisch
  // was picked above.
  f.ComboBox34->SetText("Temperaturunabhängig");
  SetRest(f, 2, "70", "1");
  f.ComboBox35->SetText("Bei Rasttemperaturüberschreitung");
  SetRest(f, 3, "75", "1");
  f.ComboBox36->SetText("unbekannt");  // keeps the mode of the rest before
  f.ActualTemperature = 21.0L;
  Start();
  EXPECT_EQ(f.RestStartMode, 0);
  EXPECT_TRUE(f.RestTimingStarted[1]);
  EXPECT_EQ(f.Gauge1->BackColor(), clWhite);
  // Rest 2 already has its colour while rest 1 is running, so the colours are set at the start and
  // not on entering a rest.
  EXPECT_EQ(f.Gauge2->BackColor(), clRed);
  k.advance(61s);
  EXPECT_EQ(f.CurrentRest, 2);
  EXPECT_EQ(f.RestStartMode, 1);
  // At 21 degrees a full minute passes without starting the clock of rest 2, whose target is 70.
  k.advance(60s);
  EXPECT_FALSE(f.RestTimingStarted[2]);
  f.ActualTemperature = 70.0L;
  k.advance(1s);
  EXPECT_TRUE(f.RestTimingStarted[2]);
  k.advance(61s);
  EXPECT_EQ(f.CurrentRest, 3);
  EXPECT_EQ(f.RestStartMode, 1);
  // Mode 1 is carried over and 70 degrees are below the target of 75, so this rest is still
  // waiting.
  EXPECT_FALSE(f.RestTimingStarted[3]);
}

TEST_F(Sequencer, PulseTimesFollowTheTarget) {
  PickStartMode(f, "Temperaturunabhängig");  // saves the settings: takes the pulse times over
  // The number in a field's name is the upper end of its band: a target of 60 uses the pair ending
  // in 70, a target of 90 the pair ending in 100. An off time of 0 is taken over as it is.
  f.Setup.PulseOn70 = 8;
  f.Setup.PulseOff70 = 11;
  f.Setup.PulseOn100 = 12;
  f.Setup.PulseOff100 = 0;
  SetRest(f, 1, "60", "1");
  SetRest(f, 2, "90", "1");
  Start();
  EXPECT_EQ(f.Setup.CurrentPulseOn, 8);
  EXPECT_EQ(f.Setup.CurrentPulseOff, 11);
  k.advance(61s);
  EXPECT_EQ(f.Setup.CurrentPulseOn, 12);
  EXPECT_EQ(f.Setup.CurrentPulseOff, 0);
}

// The stirrer times are read only on entering a rest (the totals read the temperatures and
// durations of every ticked rest in every tick).
TEST_F(Sequencer, AFieldThatDoesNotConvertEndsTheTickAndTheNextTriesAgain) {
  SetRest(f, 1, "50", "1");
  SetRest(f, 2, "60", "1");
  // First read when rest 2 is entered, so the minute of rest 1 passes without a box.
  f.Edit42->SetText("lang");
  PickStartMode(f, "Temperaturunabhängig");
  Start();
  k.advance(61s);
  ASSERT_EQ(k.dialogs.shown.size(), 1u);
  EXPECT_EQ(k.dialogs.shown[0].request.text, "'lang' ist kein gültiger Integerwert.");
  // The error ends just this tick. The timer has to keep running, or correcting the field could
  // not bring the run forward.
  EXPECT_TRUE(f.Timer2->Enabled());
  k.advance(1s);
  EXPECT_EQ(k.dialogs.shown.size(), 2u) << "one box per failing tick";
  f.Edit42->SetText("60");
  k.advance(1s);
  EXPECT_EQ(k.dialogs.shown.size(), 2u);
  // The tick after the correction completes the entry that failed before, and rest 2 shows its
  // target.
  EXPECT_EQ(f.Panel4->Caption(), "60.0 °C");
}

TEST_F(Sequencer, AMashOfSeveralHoursPassesThroughAllItsRests) {
  const char* rests[][2] = {{"45", "20"}, {"63", "60"}, {"72", "45"}, {"78", "15"}};
  for (int i = 1; i <= 4; ++i) {
    SetRest(f, i, rests[i - 1][0], rests[i - 1][1]);
    SetStirrer(f, i, "30", "90");
  }
  PickStartMode(f, "Temperaturunabhängig");
  f.CheckBox33->SetChecked(false);  // the sensor is held still: the watchdog would warn
  Start();
  std::vector<int> current;
  // The rests add up to 20 + 60 + 45 + 15 = 140 minutes, which is 2 hours 20 minutes. The extra
  // ten seconds cover the tick lost at each change of rest and the end of the run.
  for (int s = 0; s < 2 * 3600 + 20 * 60 + 10; ++s) {
    k.advance(1s);
    if (current.empty() || current.back() != f.CurrentRest) current.push_back(f.CurrentRest);
  }
  EXPECT_EQ(current, (std::vector<int>{1, 2, 3, 4, 0}));
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(f.RestRemaining[i]->Text(), "0") << i;
    EXPECT_EQ(f.RestGauge[i]->Progress(), 100) << i;
    EXPECT_EQ(f.RestEnabled[i]->Color(), clBtnFace) << i << ": Stop resets the highlight";
  }
  EXPECT_TRUE(f.AllRestsDone);
  EXPECT_FALSE(f.ProcessRunning);
  // A single box in the whole run, the one announcing the end.
  ASSERT_EQ(k.dialogs.shown.size(), 1u);
  EXPECT_EQ(k.dialogs.shown[0].request.text, "Brauvorgang wurde beendet \r- mit OK fortsetzen!");
  // The target of the last rest stays on display after the end, although no rest is current any
  // more.
  EXPECT_EQ(f.Panel4->Caption(), "78.0 °C");
  EXPECT_EQ(f.Outputs.StirrerOut, 0);
  EXPECT_FALSE(f.TimerREin->Enabled());
}

}  // namespace
