// The timed start: its dialog, the wait for the start moment, the sensor script and the lead
// time before the process starts.
#include <gtest/gtest.h>

#include "form2.h"
#include "kettle.h"
#include "platform/clock.h"
#include "rest_helpers.h"
#include "ui/timed_start_rules.h"

using namespace std::chrono_literals;

namespace {

TEST(TimedStartRules, LeadTimeTexts) {
  struct Case {
    const char* text;
    bool valid;
    int seconds;
  };
  // Valid are whole numbers from 0 to 99; anything else counts as 10 seconds. Leading blanks are
  // accepted but trailing ones are not, and a dollar sign marks hexadecimal, so "$10" is 16.
  for (const Case& c : {Case{"0", true, 0}, Case{"10", true, 10}, Case{"99", true, 99}, Case{"100", false, 10},
                        Case{"-1", false, 10}, Case{"abc", false, 10}, Case{"", false, 10}, Case{" 5", true, 5},
                        Case{"$10", true, 16}, Case{"5 ", false, 10}}) {
    EXPECT_EQ(LeadTimeValid(QString::fromUtf8(c.text)), c.valid) << c.text;
    EXPECT_EQ(LeadTimeSeconds(QString::fromUtf8(c.text)), c.seconds) << c.text;
  }
}

TEST(TimedStartRules, DateAndTimePartsAreSetSeparately) {
  const TDateTime a = EncodeDateTime(2026, 3, 1, 8, 15, 0, 0);
  const TDateTime b = EncodeDateTime(2026, 3, 5, 20, 45, 30, 0);
  // The first argument keeps the part that is not named: WithDateOf takes 5 March from b and
  // leaves a's 08:15, WithTimeOf takes b's 20:45:30 and leaves a's 1 March.
  EXPECT_DOUBLE_EQ(WithDateOf(a, b), EncodeDateTime(2026, 3, 5, 8, 15, 0, 0));
  EXPECT_DOUBLE_EQ(WithTimeOf(a, b), EncodeDateTime(2026, 3, 1, 20, 45, 30, 0));
}

TEST(TimedStartRules, DueOnlyWhenTheMomentAndTheTimeOfDayHavePassed) {
  const TDateTime now = EncodeDateTime(2026, 3, 5, 12, 0, 0, 0);
  // A TDateTime counts days, so one second is 1/86400.
  const TDateTime aSecondAgo = now - 1.0 / 86400;
  const TDateTime afterMidnight = EncodeDateTime(2026, 3, 6, 0, 0, 0, 200);
  struct Case {
    const char* name;
    TDateTime now, moment, previousTick;
    bool due;
  };
  // The moment must have passed, and so must its time of day on the current date: yesterday 13:00
  // is not due at 12:00 today. Midnight needs the previous tick. At 00:00:00.200 the time
  // 23:59:59.700 is almost a day ahead on the new date, but the moment lies after the previous
  // tick at 23:59:59.200, so it is due. A time of day of 23:59:59.100 lies before that tick and is
  // not.
  for (const Case& c : {
           Case{"earlier today", now, EncodeDateTime(2026, 3, 5, 11, 0, 0, 0), aSecondAgo, true},
           Case{"now", now, now, aSecondAgo, true},
           Case{"later today", now, EncodeDateTime(2026, 3, 5, 12, 0, 1, 0), aSecondAgo, false},
           Case{"yesterday, later hour", now, EncodeDateTime(2026, 3, 4, 13, 0, 0, 0), aSecondAgo, false},
           Case{"yesterday, earlier hour", now, EncodeDateTime(2026, 3, 4, 6, 0, 0, 0), aSecondAgo, true},
           Case{"tomorrow, earlier hour", now, EncodeDateTime(2026, 3, 6, 6, 0, 0, 0), aSecondAgo, false},
           Case{"passed just before midnight", afterMidnight, EncodeDateTime(2026, 3, 5, 23, 59, 59, 700),
                EncodeDateTime(2026, 3, 5, 23, 59, 59, 200), true},
           Case{"before midnight, not yet reached", EncodeDateTime(2026, 3, 5, 23, 59, 59, 600),
                EncodeDateTime(2026, 3, 5, 23, 59, 59, 700), EncodeDateTime(2026, 3, 5, 23, 59, 58, 600), false},
           Case{"time of day before the previous tick", afterMidnight, EncodeDateTime(2026, 3, 4, 23, 59, 59, 100),
                EncodeDateTime(2026, 3, 5, 23, 59, 59, 200), false},
           Case{"midnight, the moment still ahead", afterMidnight, EncodeDateTime(2026, 3, 6, 23, 59, 59, 700),
                EncodeDateTime(2026, 3, 5, 23, 59, 59, 200), false},
       }) {
    // The third argument is the moment's time of day put on the current date, which is how the
    // caller's "today" enters the rule.
    EXPECT_EQ(TimedStartDue(c.now, c.moment, WithDateOf(c.moment, c.now), c.previousTick), c.due) << c.name;
  }
}

struct TimedStart : ::testing::Test {
  Kettle k;
  // References into k, so k has to stay declared above them: members are initialised in the order
  // they are declared.
  TForm1& f = *k.form;
  TForm2& d = *f.Form2;
  const TDateTime today = EncodeDateTime(2026, 3, 5, 12, 0, 0, 0);

  void SetUp() override {
    k.clock.SetNow(today);
    SetRest(f, 1, "50", "20");
  }
  // Opens the dialog, picks the moment, and confirms with OK; the poll sees it closed.
  void Arm(TDateTime moment, TCheckBox* script, const QString& lead) {
    f.BitBtn16->Click();
    // Both pickers get the full moment: the first is read for the date, the second for the time of
    // day.
    d.DateTimePicker1->SetDateTime(moment);
    d.DateTimePicker2->SetDateTime(moment);
    // With no box given, the ticks the dialog opened with stay as they are.
    if (script) script->SetChecked(true);
    d.Edit2->SetText(lead);
    d.BitBtn1->Click();
    // These 200 ms count in every time below: after Arm the clock is at +0.2 s, and the start
    // timer then ticks at each full second after that.
    k.advance(200ms);
  }
  QString Image5() const { return f.Image5->FileName(); }
};

TEST_F(TimedStart, OpeningFillsTheDialogAndDisablesTheWindow) {
  // The stored sensor number selects the one script box that is ticked when the dialog opens.
  f.TimedStartSensor = 2;
  f.TimedStartLeadTime = "25";
  f.BitBtn16->Click();
  EXPECT_TRUE(d.isVisible());
  EXPECT_FALSE(f.isEnabled());
  EXPECT_FALSE(d.CheckBox1->Checked());
  EXPECT_TRUE(d.CheckBox2->Checked());
  EXPECT_FALSE(d.CheckBox3->Checked());
  EXPECT_EQ(d.Edit2->Text(), "25");
  EXPECT_EQ(d.x(), f.Left() + 250);
  EXPECT_EQ(d.y(), f.Top() + 250);
  EXPECT_NEAR(DatePart(d.DateTimePicker1->DateTime()), DatePart(today), 1e-9);
  // The tolerance is in days: 1e-6 is a little under a tenth of a second.
  EXPECT_NEAR(TimePart(d.DateTimePicker2->DateTime()), TimePart(today), 1e-6);
}

TEST_F(TimedStart, ScriptBoxesExcludeEachOther) {
  f.BitBtn16->Click();
  d.CheckBox1->Click();
  d.CheckBox3->Click();
  EXPECT_FALSE(d.CheckBox1->Checked());
  EXPECT_TRUE(d.CheckBox3->Checked());
  // Clicking a ticked box clears it without ticking another, so having no script at all is a
  // possible choice.
  d.CheckBox3->Click();
  EXPECT_FALSE(d.CheckBox1->Checked() || d.CheckBox2->Checked() || d.CheckBox3->Checked());
}

TEST_F(TimedStart, AWrongLeadTimeBecomesTenWithOneMessage) {
  f.BitBtn16->Click();
  k.dialogs.shown.clear();
  d.Edit2->UserType("abc");
  // The text is checked when the field is left, not while typing, so half-typed input causes no
  // message.
  d.Edit2->Leave();
  EXPECT_EQ(d.Edit2->Text(), "10");
  EXPECT_EQ(k.dialogs.Texts(), std::vector<QString>{QString::fromUtf8("Unerlaubte Eingabe!")});
}

TEST_F(TimedStart, ScriptAtTheMomentThenTheProcessAfterTheLeadTime) {
  Arm(today + 20.0 / 86400, d.CheckBox1, "10");
  EXPECT_EQ(d.Label5->Caption(), "true");
  EXPECT_TRUE(f.isEnabled());
  EXPECT_FALSE(f.BitBtn1->Enabled());
  EXPECT_FALSE(f.BitBtn2->Enabled());
  EXPECT_TRUE(Image5().endsWith("Automatik-timer.bmp"));
  EXPECT_EQ(f.TimedStartSensor, 1);
  EXPECT_EQ(f.TimedStartLeadTime, "10");
  // Reaches +18.2 s, before the moment at +20. The next two seconds include the tick at +20.2,
  // which starts the script, and the lead time of 10 s then ends at +30.2.
  k.advance(18s);
  EXPECT_TRUE(k.launcher.runs.empty());
  k.advance(2s);
  ASSERT_EQ(k.launcher.runs.size(), 1u);
  EXPECT_TRUE(k.launcher.runs[0].file.endsWith("Digitemp.bat"));
  EXPECT_FALSE(f.ProcessRunning);
  k.advance(10s);
  EXPECT_TRUE(f.ProcessRunning);
  EXPECT_EQ(d.Label5->Caption(), "false");
  EXPECT_FALSE(f.TimerTimer->Enabled());
  EXPECT_FALSE(f.Timer3->Enabled());
  k.advance(60s);
  EXPECT_EQ(k.launcher.runs.size(), 1u) << "the script starts once";
}

TEST_F(TimedStart, ATimePassedTodayFiresAtOnceAndLeadZeroStartsInTheSameTick) {
  // An hour ago on the same date satisfies both conditions of the rule, so the first tick fires.
  // With no lead time, that tick starts the script and the process together.
  Arm(today - 3600.0 / 86400, d.CheckBox2, "0");
  k.advance(1s);
  ASSERT_EQ(k.launcher.runs.size(), 1u);
  EXPECT_TRUE(k.launcher.runs[0].file.endsWith("Digitemp_variabel.bat"));
  EXPECT_TRUE(f.ProcessRunning);
}

TEST_F(TimedStart, NoScriptTickedStartsOnlyTheProcess) {
  Arm(today + 5.0 / 86400, nullptr, "3");
  // The moment at +5 s is seen by the tick at +5.2, and 3 s of lead time bring the start to +8.2,
  // within the +9.2 reached here.
  k.advance(9s);
  EXPECT_TRUE(k.launcher.runs.empty());
  EXPECT_TRUE(f.ProcessRunning);
}

TEST_F(TimedStart, YesterdayAtALaterHourWaitsForThatHourToday) {
  // The moment is yesterday at 13:00 and the clock shows 12:00. The 3590 s end ten seconds short
  // of 13:00 today, and the 11 s that follow go past it.
  Arm(today - 1 + 3600.0 / 86400, nullptr, "0");
  k.advance(3590s);
  EXPECT_FALSE(f.ProcessRunning);
  k.advance(11s);
  EXPECT_TRUE(f.ProcessRunning);
}

TEST_F(TimedStart, AnUncheckedLeadTimeFromTheSettingsStartsOnce) {
  // An empty lead time counts as 10 s: the script starts at +1.2 and the process at +11.2.
  Arm(today, d.CheckBox1, "");
  k.advance(12s);
  EXPECT_TRUE(f.ProcessRunning);
  EXPECT_EQ(k.launcher.runs.size(), 1u);
}

TEST_F(TimedStart, AScriptThatFailsIsNotRetriedAndTheLeadTimeFollowsItsMessage) {
  k.launcher.starts = [](const QString&) { return false; };
  // The message stays open for 30 s, longer than the lead time of 5 s. That the process is still
  // not running afterwards shows that the lead time begins only when the message is closed.
  k.dialogs.Answer(1, 30s);
  Arm(today, d.CheckBox3, "5");
  k.advance(1s);
  EXPECT_EQ(k.launcher.runs.size(), 1u);
  EXPECT_EQ(k.dialogs.Texts().size(), 1u);
  EXPECT_FALSE(f.ProcessRunning);
  k.advance(6s);
  EXPECT_TRUE(f.ProcessRunning);
  EXPECT_EQ(k.launcher.runs.size(), 1u);
}

TEST_F(TimedStart, CancelAndStopDisarm) {
  f.BitBtn16->Click();
  d.BitBtn2->Click();
  k.advance(200ms);
  EXPECT_EQ(d.Label5->Caption(), "false");
  EXPECT_TRUE(Image5().endsWith("Automatik-inaktiv.bmp"));
  // Cancelling is silent: no question and no message.
  EXPECT_TRUE(k.dialogs.shown.empty());

  Arm(today + 60.0 / 86400, d.CheckBox1, "10");
  f.BitBtn3->Click();
  EXPECT_EQ(d.Label5->Caption(), "false");
  EXPECT_FALSE(f.TimerTimer->Enabled());
  // Well past the moment at 60 s and the 10 s of lead time, so a timer left running would show.
  k.advance(120s);
  EXPECT_TRUE(k.launcher.runs.empty());
  EXPECT_FALSE(f.ProcessRunning);
}

TEST_F(TimedStart, ReopeningWhileArmedShowsTheArmedMoment) {
  // Two days and six hours ahead, 7 March 18:00, so neither the date nor the time could be
  // mistaken for the current one that a fresh dialog shows.
  const TDateTime moment = today + 2 + 6.0 / 24;
  Arm(moment, nullptr, "10");
  k.advance(5s);
  f.BitBtn16->Click();
  EXPECT_NEAR(d.DateTimePicker1->DateTime(), moment, 1e-6);
  EXPECT_NEAR(TimePart(d.DateTimePicker2->DateTime()), TimePart(moment), 1e-6);
  // Opening the dialog must not disarm the start already set.
  EXPECT_TRUE(f.TimerTimer->Enabled());
}

TEST_F(TimedStart, AStartTimeJustBeforeMidnightFiresAtTheFirstTickAfterIt) {
  k.clock.SetNow(EncodeDateTime(2026, 3, 5, 23, 59, 58, 0));  // poll at .200, ticks at .200
  Arm(EncodeDateTime(2026, 3, 5, 23, 59, 59, 700), d.CheckBox1, "0");
  // The ticks fall at 23:59:59.200, before the moment, and at 00:00:00.200, after it. By the
  // second one the date has changed, so only the comparison with the previous tick can make the
  // start fire.
  k.advance(1s);
  EXPECT_TRUE(k.launcher.runs.empty());
  k.advance(1s);
  EXPECT_EQ(k.launcher.runs.size(), 1u);
  EXPECT_TRUE(f.ProcessRunning);
}

TEST_F(TimedStart, TheLeadTimeThatCountsIsShownWhenTheDialogOpens) {
  for (const auto& [kept, shown] : std::vector<std::pair<QString, QString>>{
           {"", "10"}, {"abc", "10"}, {"100", "10"}, {"-1", "10"}, {"0", "0"}, {"25", "25"}}) {
    f.TimedStartLeadTime = kept;
    f.BitBtn16->Click();
    EXPECT_EQ(d.Edit2->Text(), shown) << kept.toStdString();
    EXPECT_EQ(f.TimedStartLeadTime, kept) << "kept until the dialog closes";
    // Closed without OK or Cancel. The poll notices the hidden dialog and takes over the text it
    // showed, so "abc" is stored as "10".
    d.hide();  // the close box
    k.advance(200ms);
    EXPECT_EQ(f.TimedStartLeadTime, shown);
  }
}

// The timed start goes ahead while its dialog is open again: the dialog goes, the window
// comes back, and however the dialog would have been closed, the run is left alone.
TEST_F(TimedStart, FiringWhileTheDialogIsOpenClosesItAndStartsOnce) {
  Arm(today + 5.0 / 86400, d.CheckBox1, "10");
  k.advance(2s);
  // Opened at +2.2 s; the moment at +5 s is reached by the tick at +5.2 with the dialog still
  // open.
  f.BitBtn16->Click();
  d.CheckBox3->Click();  // changed, not confirmed: taken over as a close would
  k.advance(4s);
  EXPECT_FALSE(d.isVisible());
  EXPECT_TRUE(f.isEnabled());
  EXPECT_FALSE(f.TimerDialogTimer->Enabled());
  ASSERT_EQ(k.launcher.runs.size(), 1u);
  EXPECT_TRUE(k.launcher.runs[0].file.endsWith("Externe_Sensorsoftware.bat"));
  EXPECT_EQ(f.TimedStartSensor, 3);
  k.advance(10s);
  EXPECT_TRUE(f.ProcessRunning);
  // A second start would give the log another name, so the name is kept to compare after two more
  // minutes.
  const QString log = f.LogFileName;
  k.advance(120s);
  EXPECT_TRUE(f.ProcessRunning);
  EXPECT_EQ(f.LogFileName, log) << "not started a second time";
  EXPECT_EQ(k.launcher.runs.size(), 1u);
  EXPECT_FALSE(f.TimerTimer->Enabled() || f.Timer3->Enabled());
}

TEST_F(TimedStart, ADialogOpenedDuringTheLeadTime) {
  enum Close { Ok, Cancel, LeftOpen };
  // OK and leaving the dialog open must not disturb the start under way, while Cancel must call it
  // off.
  for (Close close : {Ok, Cancel, LeftOpen}) {
    SCOPED_TRACE(close);
    // Stops the process left running by the previous pass; each pass has to begin unarmed, and
    // with an empty list of script runs.
    f.BitBtn3->Click();
    k.launcher.runs.clear();
    Arm(k.clock.Now(), d.CheckBox1, "10");
    // The moment is the current time, so the first tick starts the script, and from here Timer3
    // counts the lead time.
    k.advance(1s);
    ASSERT_EQ(k.launcher.runs.size(), 1u);
    ASSERT_TRUE(f.Timer3->Enabled());
    k.advance(3s);
    ASSERT_TRUE(f.BitBtn16->Enabled());
    f.BitBtn16->Click();
    if (close == Ok) d.BitBtn1->Click();
    if (close == Cancel) d.BitBtn2->Click();
    k.advance(200ms);
    if (close == Cancel) {
      EXPECT_FALSE(f.Timer3->Enabled());
      EXPECT_EQ(d.Label5->Caption(), "false");
      k.advance(30s);
      EXPECT_FALSE(f.ProcessRunning);
      // The script had already run before the cancel, hence one run and not none.
      EXPECT_EQ(k.launcher.runs.size(), 1u);
      continue;
    }
    // Arming again here would find the moment already passed and start the script a second time.
    EXPECT_FALSE(f.TimerTimer->Enabled()) << "no second arming";
    // The lead time began at +1.2 s and ends at +11.2; 4.4 s have gone by so far, so 7 s more
    // reach +11.4.
    k.advance(7s);
    EXPECT_TRUE(f.ProcessRunning);
    // In the pass that leaves the dialog open, the start itself has to close it and enable the
    // window again.
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(f.isEnabled());
    k.advance(60s);
    EXPECT_TRUE(f.ProcessRunning);
    EXPECT_EQ(k.launcher.runs.size(), 1u) << "one script per arming";
    EXPECT_FALSE(f.TimerDialogTimer->Enabled() || f.TimerTimer->Enabled() || f.Timer3->Enabled());
  }
}

}  // namespace
