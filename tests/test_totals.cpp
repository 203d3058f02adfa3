// The totals panel: its formulas and views as tables, and the panel during runs in virtual time.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "platform/clock.h"
#include "process/totals_rules.h"
#include "rest_helpers.h"

namespace {

// The largest time the table expects: with a tiny rate the heating minutes are held at this value,
// and adding the 80 or 40 rest minutes must leave it there and not wrap round to a negative
// number.
constexpr int kMax32 = std::numeric_limits<int32_t>::max();

// Puts a result on one line for the failure message. Each percentage stands behind its own times
// here, unlike the order of the initializers: the first row of the table below reads "rest 80/50%
// max 78 heat 29/6/79% process 109/46/57%".
std::string Describe(const TProcessTotals& t) {
  return "rest " + std::to_string(t.TotalRestTime) + "/" + std::to_string(t.TotalRestProgress) + "% max " +
         std::to_string(t.MaxRestTemperature) + " heat " + std::to_string(t.TotalHeatingTime) + "/" +
         std::to_string(t.RemainingHeatingTime) + "/" + std::to_string(t.HeatingProgress) + "% process " +
         std::to_string(t.TotalProcessTime) + "/" + std::to_string(t.RemainingProcessTime) + "/" +
         std::to_string(t.ProcessProgress) + "%";
}

// Row one by hand: the rests sum to 80 minutes and their weighted progress is (20*100 + 40*50) /
// 80 = 50 %. Heating from 20 to 78 at 2 K per minute takes 29 minutes, and from 65 it is 6.5,
// shown as 6. The process is then 80 + 29 = 109 with 40 + 6 = 46 left. The percentages use these
// rounded minutes: 23 of 29 gives 79, 63 of 109 gives 57.
TEST(TotalsRules, FiguresOfTheWholeRecipe) {
  struct Case {
    const char* what;
    // In order: rest minutes left, the ticked rests, the temperature at the start, the mash
    // temperature now and the heating rate in K per minute.
    TTotalsInputs in;
    TProcessTotals out;  // rest time, rest %, max, heat total, heat left, process total, left, heat %, process %
  };
  // Each rest is minutes, temperature and progress in percent. The progress is independent of the
  // rest minutes left in the inputs, so a row can let the two disagree, as "minutes added" does
  // with 25 minutes left of 20.
  const std::vector<TRestFigures> mash{{20, 50, 100}, {40, 65, 50}, {20, 78, 0}};
  // Times and the heating percentage round halves to the even neighbour: 6.5 gives 6, 13.5 gives
  // 14, 12.5 gives 12, 37.5 gives 38. The process percentage goes down instead, below zero too:
  // 37.5 gives 37, and -10 of 88 is -11.4 and gives -12. An exact whole value can read one lower,
  // as 20 of 80 gives 24. A change of formula that looks equivalent can break these rows.
  for (const Case& c : std::vector<Case>{
           {"rest 1 done, rest 2 half done, at 65.0",
            {40, mash, 20, 65.0L, 2.0L},
            {80, 50, 78, 29, 6, 109, 46, 79, 57}},
           {"heating halfway at 51.0: 13.5 rounds to 14",
            {40, mash, 20, 51.0L, 2.0L},
            {80, 50, 78, 29, 14, 109, 54, 52, 50}},
           {"weighted mean of exactly 49 shows 48",
            {51, {{49, 50, 100}, {51, 60, 0}}, 20, 60.0L, 1.0L},
            {100, 48, 60, 40, 0, 140, 51, 100, 63}},
           {"weighted mean of 41.7 shows 41",
            {7, {{5, 50, 100}, {7, 50, 0}}, 50, 50.0L, 1.0L},
            {12, 41, 50, 0, 0, 12, 7, 100, 41}},
           {"no rest ticked", {0, {}, 20, 21.0L, 2.0L}, {0, 100, 0, 0, 0, 0, 0, 100, 100}},
           {"heating by 1 of 8 K: 12.5 rounds to 12",
            {0, {{0, 78, 0}}, 70, 71.0L, 1.0L},
            {0, 100, 78, 8, 7, 8, 7, 12, 12}},
           {"heating by 3 of 8 K: 37.5 rounds to 38",
            {0, {{0, 78, 0}}, 70, 73.0L, 1.0L},
            {0, 100, 78, 8, 5, 8, 5, 38, 37}},
           {"mash colder than at the start: progress below 0",
            {60, {{60, 78, 0}}, 50, 40.0L, 1.0L},
            {60, 0, 78, 28, 38, 88, 98, -36, -12}},
           {"minutes added: remaining above the durations",
            {25, {{20, 50, 0}}, 50, 50.0L, 1.0L},
            {20, 0, 50, 0, 0, 20, 25, 100, -26}},
           {"hot start above the highest rest",
            {20, {{20, 65, 0}}, 70, 72.0L, 2.0L},
            {20, 0, 65, 0, 0, 20, 20, 100, 0}},
           {"rate 0: no heating time", {40, mash, 20, 65.0L, 0.0L}, {80, 50, 78, 0, 0, 80, 40, 100, 50}},
           {"rate -0: no heating time", {40, mash, 20, 65.0L, -0.0L}, {80, 50, 78, 0, 0, 80, 40, 100, 50}},
           {"negative rate, mash below the rests", {40, mash, 20, 65.0L, -1.0L}, {80, 50, 78, 0, 0, 80, 40, 100, 50}},
           {"negative rate, mash above the rests", {40, mash, 20, 98.0L, -1.0L}, {80, 50, 78, 0, 20, 80, 60, 100, 24}},
           {"a tiny rate holds the heating times in range",
            {40, mash, 20, 65.0L, 1e-30L},
            {80, 50, 78, kMax32, kMax32, kMax32, kMax32, 0, 0}},
       }) {
    // A total of 0 counts as finished, so its percentage is 100 and nothing is divided by it.
    // Heating times below 0 become 0: at a rate of -1.0 the way from 20 to 78 would be -58
    // minutes, while from 98 down to 78 it comes out as 20 minutes left.
    const TProcessTotals t = ComputeTotals(c.in);
    EXPECT_EQ(t, c.out) << c.what << ": " << Describe(t);
  }
}

// The next view depends on the exact caption and, for the rest view alone, on the unit: "Stunden"
// jumps from the rest time straight to the ETA. The comparison is case-sensitive, so "stunden"
// behaves like minutes. A caption that is none of the four views comes back unchanged, which
// leaves the button where it is.
TEST(TotalsRules, ViewCycle) {
  struct Case {
    const char *caption, *unit, *next;
  };
  for (const Case& c : std::vector<Case>{{"Gesamtrast", "Minuten", "Gesamtheizzeit"},
                                         {"Gesamtrast", "Stunden", "ETA"},
                                         {"Gesamtrast", "stunden", "Gesamtheizzeit"},
                                         {"Gesamtheizzeit", "Minuten", "Gesamtprozeß"},
                                         {"Gesamtheizzeit", "Stunden", "Gesamtprozeß"},
                                         {"Gesamtprozeß", "Minuten", "ETA"},
                                         {"Gesamtprozeß", "Stunden", "ETA"},
                                         {"ETA", "Minuten", "Gesamtrast"},
                                         {"ETA", "Stunden", "Gesamtrast"},
                                         {"Gesamtprozess", "Minuten", "Gesamtprozess"},
                                         {"eta", "Minuten", "eta"},
                                         {"", "Minuten", ""}})
    EXPECT_EQ(NextTotalsViewCaption(QString::fromUtf8(c.caption), QString::fromUtf8(c.unit)), QString::fromUtf8(c.next))
        << c.caption << " in " << c.unit;
}

// The rest left is multiplied by p, and the heating left is added only in mode 1 and always as
// minutes. With 2 hours of rest and 14 minutes of heating that is 2 * 60 + 14 = 134 in mode 1 and
// 120 in mode 0.
TEST(TotalsRules, MinutesToTheEnd) {
  struct Case {
    int restLeft, heatingLeft, mode, p;
    // The results are compared with EXPECT_EQ, without a tolerance; the whole minutes used here
    // are exact in a long double.
    long double minutes;
  };
  for (const Case& c : std::vector<Case>{{95, 14, 1, 1, 109.0L},
                                         {95, 14, 0, 1, 95.0L},
                                         {95, 14, 2, 1, 95.0L},
                                         {95, 14, 3, 1, 95.0L},
                                         {2, 14, 1, 60, 134.0L},  // hours of rest, minutes of heating
                                         {2, 14, 0, 60, 120.0L},
                                         {0, 0, 1, 1, 0.0L}})
    EXPECT_EQ(MinutesToEnd(c.restLeft, c.heatingLeft, c.mode, c.p), c.minutes)
        << c.restLeft << " " << c.heatingLeft << " mode " << c.mode << " p " << c.p;
}

// Seconds are cut off and not rounded: 10:00:59.999 plus 0 minutes is still 10:00. The other rows
// carry the sum over midnight, the end of a year and a leap day; 6000 minutes are 4 days and 4
// hours, so 08:05 on 1 March becomes 12:05 on 5 March.
TEST(TotalsRules, EstimatedEndDropsTheSeconds) {
  struct Case {
    TDateTime now;
    long double minutes;
    const char* caption;
  };
  for (const Case& c : std::vector<Case>{{EncodeDateTime(2025, 12, 16, 10, 0, 40, 0), 109.0L, "16.12.2025 11:49"},
                                         {EncodeDateTime(2025, 12, 16, 10, 0, 59, 999), 0.0L, "16.12.2025 10:00"},
                                         {EncodeDateTime(2025, 12, 16, 10, 0, 0, 0), 46.0L, "16.12.2025 10:46"},
                                         {EncodeDateTime(2025, 12, 31, 23, 59, 30, 0), 1.0L, "01.01.2026 00:00"},
                                         {EncodeDateTime(2020, 2, 28, 22, 0, 0, 0), 180.0L, "29.02.2020 01:00"},
                                         {EncodeDateTime(2025, 3, 1, 8, 5, 0, 0), 6000.0L, "05.03.2025 12:05"}})
    EXPECT_EQ(EstimatedEndCaption(c.now, c.minutes), QString::fromUtf8(c.caption)) << c.caption;
}

// A view fills either the text and the gauge or the date caption, and the fields it does not use
// stay empty. The trailing space in the last row makes the caption unknown, and then nothing is
// filled at all.
TEST(TotalsRules, WhatEachViewShows) {
  // The result of the first row of the table above. It holds no rest time left, which is why the
  // 40 is passed separately below.
  const TProcessTotals t{80, 50, 78, 29, 6, 109, 46, 79, 57};
  const TDateTime now = EncodeDateTime(2025, 12, 16, 10, 0, 40, 0);
  struct Case {
    const char* caption;
    int mode;
    TTotalsDisplay shown;
  };
  for (const Case& c : std::vector<Case>{{"Gesamtrast", 1, {"40", 50, {}}},
                                         {"Gesamtheizzeit", 1, {"6", 79, {}}},
                                         {"Gesamtprozeß", 1, {"46", 57, {}}},
                                         {"ETA", 1, {{}, {}, "16.12.2025 10:46"}},
                                         {"ETA", 0, {{}, {}, "16.12.2025 10:40"}},
                                         {"ETA", 2, {{}, {}, "16.12.2025 10:40"}},
                                         {"Gesamtrast ", 1, {}}}) {
    // The 40 is the rest time left and the 1 after the mode is the factor from rest units to
    // minutes. For the ETA, mode 1 gives 10:00 + 40 + 6 = 10:46, the other modes leave out the 6
    // minutes of heating and give 10:40.
    const TTotalsDisplay d = TotalsDisplayOf(QString::fromUtf8(c.caption), t, 40, c.mode, 1, now);
    EXPECT_EQ(d, c.shown) << '"' << c.caption << "\" mode " << c.mode;
  }
}

// A kettle whose rest table each test sets up.
struct Totals : ::testing::Test {
  // Must stay declared before f, which is bound to the form this member owns or refers to when the
  // fixture is built.
  Kettle k;
  TForm1& f = *k.form;

  // Advances a second at a time until `done` holds, at most `limit`.
  void AdvanceUntil(const std::function<bool()>& done, std::chrono::seconds limit = 3h) {
    // The condition is tested before each step, so nothing advances if it already holds, and the
    // clock stops in the first second in which it does. Tests rely on that to read the panel at an
    // exact point of a rest.
    for (std::chrono::seconds s{0}; s < limit && !done(); ++s) k.advance(1s);
    // A failed ASSERT leaves only this helper, not the test that called it, so the checks after a
    // timeout still run and may fail as a consequence.
    ASSERT_TRUE(done()) << "not reached within " << limit.count() << " s";
  }
  // The date panel and the three controls of the number views exclude each other; checking both
  // sides catches a switch that shows one without hiding the other.
  void ExpectEtaShown(bool eta) {
    EXPECT_EQ(f.Panel5->Visible(), eta);
    EXPECT_EQ(f.Edit53->Visible(), !eta);
    EXPECT_EQ(f.Gauge11->Visible(), !eta);
    EXPECT_EQ(f.Label60->Visible(), !eta);
  }
  // Rests 50 °C/20 min, 65/40, 78/20 from 20.0 °C at a rate of 2.0 K per minute, until rest 1
  // is done and rest 2 half done at 65.0 °C.
  void MashToTheMiddleOfRest2() {
    SetRest(f, 1, "50", "20");
    SetRest(f, 2, "65", "40");
    SetRest(f, 3, "78", "20");
    f.ComboBox27->SetText("2.0");
    // The rate typed into the box has to reach the setup before the start, because the heating
    // times are computed from it.
    f.SaveSetupAndApply();
    // Set before the start button is pressed: this reading becomes the start temperature, from
    // which the 29 minutes of heating to 78 are counted.
    f.ActualTemperature = 20.0L;
    f.BitBtn1->Click();
    // In the mode the caller has picked, a rest waits for its temperature, so the mash is raised
    // to each rest's value before its time can run down.
    f.ActualTemperature = 50.0L;
    AdvanceUntil([&] { return f.Edit21->Text() == "0"; });
    f.ActualTemperature = 65.0L;
    // Waits for text and gauge together, so that the totals are read when both say half done. The
    // rest left is then 20 + 20 = 40 minutes.
    AdvanceUntil([&] { return f.Edit22->Text() == "20" && f.Gauge2->Progress() == 50; });
    ASSERT_EQ(f.Edit23->Text(), "20");
    ASSERT_EQ(f.Gauge1->Progress(), 100);
  }
};

TEST_F(Totals, TheViewsOfAMashHalfwayThroughItsSecondRest) {
  PickStartMode(f, "Bei Rasttemperaturüberschreitung");
  MashToTheMiddleOfRest2();
  EXPECT_EQ(f.StartTemperature, 20);
  EXPECT_EQ(f.Button31->Caption(), "Gesamtrast");
  EXPECT_EQ(f.Edit53->Text(), "40");
  EXPECT_EQ(f.Gauge11->Progress(), 50);
  // Each press shows the new view at once; no tick is needed between the press and the checks.
  f.Button31->Click();
  EXPECT_EQ(f.Button31->Caption(), "Gesamtheizzeit");
  EXPECT_EQ(f.Edit53->Text(), "6");
  EXPECT_EQ(f.Gauge11->Progress(), 79);
  f.Button31->Click();
  EXPECT_EQ(f.Button31->Caption(), "Gesamtprozeß");
  EXPECT_EQ(f.Edit53->Text(), "46");
  EXPECT_EQ(f.Gauge11->Progress(), 57);
  // The run so far has moved the clock, so it is set to a known time just before the ETA view
  // computes its caption.
  k.clock.SetNow(EncodeDateTime(2025, 12, 16, 10, 0, 40, 0));
  f.Button31->Click();
  EXPECT_EQ(f.Button31->Caption(), "ETA");
  ExpectEtaShown(true);
  EXPECT_EQ(f.Panel5->Caption(), "16.12.2025 10:46") << "now plus the heating and rest time left";
  // From 10:00:40 this reaches 10:01:00, while the rest still reads 20 minutes. The end therefore
  // moves on by one minute: 10:01 + 46 = 10:47.
  k.advance(20s);
  EXPECT_EQ(f.Panel5->Caption(), "16.12.2025 10:47");
}

// In the other modes the rest clocks do not wait for the heating: the end is now plus the rest
// time left. The panel cannot be operated there; a view taken over from the settings file shows.
TEST_F(Totals, OutsideModeOneTheEndCountsOnlyTheRestTime) {
  for (const char* mode : {"Temperaturunabhängig", "Bei Rasttemperaturunterschreitung"}) {
    SCOPED_TRACE(mode);
    // Hides the fixture's kettle, so that the second mode starts from a fresh form and not from a
    // run already under way.
    Kettle k;
    TForm1& f = *k.form;
    PickStartMode(f, QString::fromUtf8(mode));
    EXPECT_FALSE(f.Panel3->Enabled());
    SetRest(f, 1, "50", "20");
    SetRest(f, 2, "65", "40");
    SetRest(f, 3, "78", "20");
    f.ActualTemperature = 50.0L;
    f.BitBtn1->Click();
    // Stops after rest 1 and 10 of the 40 minutes of rest 2, about 1800 ticks, leaving 30 + 20 =
    // 50 minutes of rest.
    for (int s = 0; s < 3600 && f.Edit22->Text() != "30"; ++s) k.advance(1s);
    ASSERT_EQ(f.Edit22->Text(), "30");
    f.Button31->Click();
    EXPECT_EQ(f.Button31->Caption(), "Gesamtrast") << "the disabled panel takes no press";
    // Stands in for the press the disabled panel ignores. Setting the caption does not switch the
    // controls by itself, hence the explicit update after it.
    f.Button31->SetCaption("ETA");
    f.UpdateEtaDisplay();
    k.clock.SetNow(EncodeDateTime(2025, 12, 16, 10, 0, 40, 0));
    // One tick refreshes the caption: 10:00:41 plus 50 minutes is 10:50. The heating from 50 to 78
    // that is still to come is not counted.
    k.advance(1s);
    EXPECT_EQ(f.Panel5->Caption(), "16.12.2025 10:50");
  }
}

// The same figures as in the table, reached through a real run: rest 1 is at 100 % with 49 of 100
// minutes, rest 2 at 0 %.
TEST_F(Totals, AWholeMeanOfFortyNineShowsFortyEight) {
  PickStartMode(f, "Temperaturunabhängig");
  SetRest(f, 1, "50", "49");
  SetRest(f, 2, "60", "51");
  f.BitBtn1->Click();
  AdvanceUntil([&] { return f.Edit21->Text() == "0"; });
  EXPECT_EQ(f.Edit22->Text(), "51") << "rest 2 not begun";
  EXPECT_EQ(f.Edit53->Text(), "51");
  EXPECT_EQ(f.Gauge11->Progress(), 48);
}

// A fresh kettle per unit, since the presses of one row must begin at "Gesamtrast". Without a run
// they change the caption and the visible controls, but leave the text of Edit53 alone.
TEST_F(Totals, ViewButtonCyclesByTheRestTimeUnit) {
  struct Case {
    const char* unit;
    std::vector<const char*> captions;
  };
  for (const Case& c : std::vector<Case>{{"Minuten", {"Gesamtheizzeit", "Gesamtprozeß", "ETA", "Gesamtrast"}},
                                         {"Stunden", {"ETA", "Gesamtrast"}}}) {
    SCOPED_TRACE(c.unit);
    Kettle k;
    TForm1& f = *k.form;
    f.ComboBox30->SetText(QString::fromUtf8(c.unit));
    ASSERT_EQ(f.Button31->Caption(), "Gesamtrast");
    for (const char* caption : c.captions) {
      f.Button31->Click();
      EXPECT_EQ(f.Button31->Caption(), QString::fromUtf8(caption));
      EXPECT_EQ(f.Panel5->Visible(), f.Button31->Caption() == "ETA") << caption;
      EXPECT_EQ(f.Edit53->Visible(), f.Button31->Caption() != "ETA") << caption;
      EXPECT_EQ(f.Gauge11->Visible(), f.Button31->Caption() != "ETA") << caption;
      EXPECT_EQ(f.Label60->Visible(), f.Button31->Caption() != "ETA") << caption;
    }
    EXPECT_EQ(f.Edit53->Text(), "90") << "idle: nothing is shown";
  }
}

// The mode must match as a whole: "Bei Rasttemperatur" is only the beginning of the text that
// enables the panel, and it leaves the panel disabled.
TEST_F(Totals, AChangeOfTheStartModeResetsTheViewAndSetsWhetherThePanelWorks) {
  struct Case {
    const char* mode;
    bool enabled;
  };
  for (const Case& c : std::vector<Case>{{"Bei Rasttemperaturüberschreitung", true},
                                         {"Temperaturunabhängig", false},
                                         {"Bei Rasttemperaturunterschreitung", false},
                                         {"Rastspezifisch", false},
                                         {"Bei Rasttemperatur", false}}) {
    SCOPED_TRACE(c.mode);
    // Starts one press before the ETA, so that the real click hides the number controls and the
    // reset has something to undo.
    f.Button31->SetCaption("Gesamtprozeß");
    f.Button31->Click();
    ASSERT_EQ(f.Button31->Caption(), "ETA");
    f.ComboBox31->UserType(QString::fromUtf8(c.mode));
    EXPECT_EQ(f.Panel3->Enabled(), c.enabled);
    EXPECT_EQ(f.Button31->Caption(), "Gesamtrast");
    ExpectEtaShown(false);
    // Enables the panel again for the next row; while it is disabled the press above would be
    // ignored and the ASSERT would fail.
    PickStartMode(f, "Bei Rasttemperaturüberschreitung");
  }
}

// At 40 degrees 38 K are left, 19 minutes at 2 K per minute, and 10 of 29 minutes give 34 %. At 60
// degrees it is 9 minutes and 20 of 29, which rounds to 69 %. The mash stays below 78, so the rest
// itself does not begin.
TEST_F(Totals, APauseFreezesThePanelAndTheResumeBringsItBack) {
  PickStartMode(f, "Bei Rasttemperaturüberschreitung");
  SetRest(f, 1, "78", "30");
  f.ActualTemperature = 20.0L;
  f.BitBtn1->Click();
  f.Button31->Click();
  ASSERT_EQ(f.Button31->Caption(), "Gesamtheizzeit");
  f.ActualTemperature = 40.0L;
  k.advance(1s);
  EXPECT_EQ(f.Edit53->Text(), "19");
  EXPECT_EQ(f.Gauge11->Progress(), 34);
  f.BitBtn2->Click();  // pause
  f.ActualTemperature = 60.0L;
  k.advance(30s);
  EXPECT_EQ(f.Totals.RemainingHeatingTime, 9) << "the totals go on while paused";
  EXPECT_EQ(f.Edit53->Text(), "19");
  EXPECT_EQ(f.Gauge11->Progress(), 34);
  f.BitBtn1->Click();  // resume
  k.advance(1s);
  EXPECT_EQ(f.Edit53->Text(), "9");
  EXPECT_EQ(f.Gauge11->Progress(), 69);
}

// The last rest reads "0" in one tick; in the next the sequencer finds nothing left, the
// total it has just recomputed is 0, and the run's end test calls Stop.
TEST_F(Totals, TheRunEndsOneTickAfterTheLastRestReadsZero) {
  PickStartMode(f, "Temperaturunabhängig");
  SetRest(f, 1, "65", "1");
  // Keeps the stirrer running up to the last tick, so that its output going to 0 shows that the
  // end of the run switched it off.
  SetStirrer(f, 1, "100", "10");
  f.BitBtn1->Click();
  EXPECT_EQ(f.RemainingRestTotal, 1);
  // A minute begun still reads as a whole one: after 59 seconds the rest shows 1, and 0 only after
  // 60.
  k.advance(59s);
  EXPECT_EQ(f.Edit21->Text(), "1");
  EXPECT_EQ(f.RemainingRestTotal, 1);
  k.advance(1s);
  EXPECT_EQ(f.Edit21->Text(), "0");
  EXPECT_EQ(f.RemainingRestTotal, 0);
  EXPECT_FALSE(f.AllRestsDone) << "not in the tick in which the rest ends";
  EXPECT_TRUE(f.ProcessRunning);
  EXPECT_TRUE(k.dialogs.shown.empty());
  EXPECT_NE(f.Outputs.StirrerOut, 0);
  k.advance(1s);
  EXPECT_TRUE(f.AllRestsDone);
  EXPECT_EQ(f.RemainingRestTotal, 0);
  EXPECT_EQ(f.Outputs.StirrerOut, 0);
  EXPECT_EQ(f.Gauge11->Progress(), 100);
  ASSERT_EQ(k.dialogs.shown.size(), 1u);
  EXPECT_EQ(k.dialogs.shown[0].request.text, "Brauvorgang wurde beendet \r- mit OK fortsetzen!");
  EXPECT_FALSE(f.ProcessRunning);
  EXPECT_FALSE(f.Timer2->Enabled());
}

// A heating rate of 0 is offered by the settings: the heating takes no time and every tick
// runs to its end.
TEST_F(Totals, ARateOfZeroLeavesNoHeatingTimeAndTheRunGoesOn) {
  f.CheckBox33->SetChecked(false);  // the sensor is held still: the watchdog would warn
  f.ComboBox27->SetText("0.0");
  PickStartMode(f, "Bei Rasttemperaturüberschreitung");
  // No SaveSetupAndApply is called in this test, so this makes sure the 0.0 from the box has
  // reached the setup before the run relies on it.
  ASSERT_EQ(f.Setup.HeatingRatePerMinute, 0.0L);
  SetRest(f, 1, "65", "2");
  // Texts that are no numbers: reading them would end in an error, which the single dialog
  // expected at the end rules out.
  SetRest(f, 2, "warm", "x");
  f.CheckBox2->SetChecked(false);  // an unticked rest's texts are not read
  f.ActualTemperature = 20.0L;
  f.BitBtn1->Click();
  f.Button31->Click();
  k.advance(5s);
  EXPECT_EQ(f.Button31->Caption(), "Gesamtheizzeit");
  EXPECT_EQ(f.Edit53->Text(), "0");
  EXPECT_EQ(f.Gauge11->Progress(), 100);
  f.Button31->Click();
  // The process time is the 2 minutes of rest plus 0 of heating. The mash is still at 20 degrees,
  // so the rest has not started to run down.
  EXPECT_EQ(f.Edit53->Text(), "2");
  EXPECT_EQ(f.Panel4->Caption(), "65.0 °C") << "the tick ran past the totals";
  f.ActualTemperature = 65.0L;
  // Two minutes of rest and the one tick after it need about 121 seconds; the limit leaves some
  // room.
  AdvanceUntil([&] { return f.AllRestsDone; }, 200s);
  EXPECT_EQ(f.RemainingRestTotal, 0);
  ASSERT_EQ(k.dialogs.shown.size(), 1u) << "no error box, only the end of the run";
  EXPECT_EQ(k.dialogs.shown[0].request.text, "Brauvorgang wurde beendet \r- mit OK fortsetzen!");
  EXPECT_FALSE(f.ProcessRunning);
}

}  // namespace
