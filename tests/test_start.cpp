// Start: a fresh start, a resume, the process log, and a press that fails.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/clock.h"
#include "rest_helpers.h"

namespace {

// Presses BitBtn1 in different states and compares timers, controls, outputs, pictures and log
// files with what the press must leave behind. The same button launches a run when idle, resumes a
// paused one and restarts the regulators of a running one. Failure tests break one thing first,
// then check that the state from before the press is back. Time moves through k.advance, which
// lets remaining minutes be compared exactly. This helper is shared by the fixture and the resume
// test that works without it, and its flag covers both directions: locked means disabled controls
// and a hidden TabSheet4.
void ExpectWindowLocked(TForm1& f, bool locked) {
  EXPECT_EQ(f.Panel11->Enabled(), !locked);
  EXPECT_EQ(f.Panel9->Enabled(), !locked);
  EXPECT_EQ(f.CheckBox32->Enabled(), !locked);
  for (TButton* b : {f.Button8, f.Button9, f.Button10, f.Button11, f.BitBtn8, f.BitBtn9, f.BitBtn12})
    EXPECT_EQ(b->Enabled(), !locked) << b->Caption().toStdString();
  EXPECT_EQ(f.TabSheet4->TabVisible(), !locked);
}

struct Start : ::testing::Test {
  Kettle k;
  // Initialised from k, so the order of these two members matters.
  TForm1& f = *k.form;

  QStringList LogFiles() const { return QDir(k.path("log")).entryList({"log_*.log"}, QDir::Files); }
  // Compares the bare file name, which keeps the checks independent of the folder and of the path
  // separator.
  QString Picture(TImage* image) const { return QFileInfo(image->FileName()).fileName(); }
  // The member hides the free function of the same name, so the call needs the leading colons to
  // reach it.
  void ExpectWindowLocked(bool locked) { ::ExpectWindowLocked(f, locked); }
};

TEST_F(Start, AFreshStartLaunchesTheRunAndLocksTheWindow) {
  SetRest(f, 1, "50", "20");
  // A duration of "0" makes a zero rest: it is marked in ZeroRestPending and gets no gauge or
  // remaining time, unlike rests 1 and 4.
  SetRest(f, 3, "65", "0");
  SetRest(f, 4, "72", "30");
  // Exactly halfway between two integers, to pin the rounding: half to even gives 20, where
  // rounding half up would give 21.
  f.ActualTemperature = 20.5L;
  f.BitBtn1->Click();

  EXPECT_TRUE(f.ProcessRunning);
  EXPECT_FALSE(f.ProcessPaused);
  EXPECT_FALSE(f.ProcessStopped);
  EXPECT_TRUE(f.Timer2->Enabled());
  EXPECT_TRUE(f.TimerHSet->Enabled());
  EXPECT_TRUE(f.TimerKSet->Enabled()) << "channel 4 is the cooling relay";
  for (TTimer* t : {f.TimerHEin, f.TimerHAus, f.TimerKEin, f.TimerKAus}) EXPECT_EQ(t->Interval(), 1000u);
  EXPECT_TRUE(f.GesUpdateTimer->Enabled());
  EXPECT_FALSE(f.BitBtn16->Enabled());
  ExpectWindowLocked(true);
  EXPECT_TRUE(f.Panel15->isHidden());
  EXPECT_EQ(Picture(f.Image5), "Automatik-aktiv.bmp");
  EXPECT_EQ(f.ImagePath, f.AppDir + "Graphics\\Automatik-aktiv.bmp");

  // Rests count from 1 and this list from 0, hence the i - 1 below. The entries add up to 20 + 0 +
  // 30 = 50, the total expected in RemainingRestTotal.
  const QStringList remaining{"20", "0", "0", "30", "0", "0", "0", "0", "0", "0"};
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(f.RestRemaining[i]->Text(), remaining[i - 1]) << i;
    const bool shown = i == 1 || i == 4;
    EXPECT_EQ(f.RestRemaining[i]->Visible(), shown) << i;
    EXPECT_EQ(f.RestRemainingUnit[i]->Visible(), shown) << i;
    EXPECT_EQ(f.RestGauge[i]->Visible(), shown) << i;
  }
  EXPECT_TRUE(f.AnyZeroRest);
  EXPECT_TRUE(f.ZeroRestPending[3]);
  EXPECT_FALSE(f.ZeroRestPending[1]);
  EXPECT_EQ(f.RemainingRestTotal, 50);
  EXPECT_EQ(f.StartTemperature, 20) << "rounded half to even";
  EXPECT_EQ(f.CurrentRest, 1) << "Start runs one sequencer tick itself";
}

TEST_F(Start, AsPumpChannelFourStaysSwitchableAndHasNoThermostat) {
  // The role is changed before the press because Start decides by it whether channel 4 is locked
  // and gets its thermostat timer. With the default role, the test above expects TimerKSet to run.
  f.Relay4Role = "Pumpe";
  f.Image4->LoadFromFile(k.path("Graphics/Pumpe-ein.bmp"));
  SetRest(f, 1, "50", "20");
  f.BitBtn1->Click();
  EXPECT_TRUE(f.ProcessRunning);
  EXPECT_TRUE(f.Button10->Enabled());
  EXPECT_FALSE(f.TimerKSet->Enabled());
  EXPECT_EQ(Picture(f.Image4), "Pumpe-ein.bmp");
}

TEST_F(Start, AFreshStartShowsTheIndicatorsOffAndLeavesTheOutputs) {
  f.Outputs.HeatingOut = f.Setup.LptHeatingBit;  // switched on by hand
  // The pictures are set to "ein" first, so finding "aus" afterwards proves that the press changed
  // them. The output bits must survive the same press, so picture and output disagree here on
  // purpose.
  f.Image2->LoadFromFile(k.path("Graphics/Feuer-ein.bmp"));
  f.Image6->LoadFromFile(k.path("Graphics/Alarm-ein.bmp"));
  f.Outputs.AlarmOut = f.Setup.LptAlarmBit;
  SetRest(f, 1, "50", "20");
  f.BitBtn1->Click();
  EXPECT_EQ(Picture(f.Image2), "Feuer-aus.bmp");
  EXPECT_EQ(Picture(f.Image3), "Ruehrwerk-aus.bmp");
  EXPECT_EQ(Picture(f.Image4), "Kühlung-aus.bmp");
  EXPECT_EQ(Picture(f.Image6), "Alarm-aus.bmp");
  EXPECT_EQ(f.Outputs.HeatingOut, f.Setup.LptHeatingBit);
  EXPECT_EQ(f.Outputs.AlarmOut, f.Setup.LptAlarmBit);
}

TEST_F(Start, TheLogIsCreatedEmptyNamedByRecipeAndThePress) {
  struct Case {
    const char* recipe;
    TDateTime pressed;
    const char* file;
  };
  // The name is the recipe followed by day, month, year, hour, minute and second without
  // separators. 1 February 2020 at 14:30:05 becomes 01022020143005, and 9:05:00 keeps its leading
  // zero as 090500.
  for (const Case& c :
       std::vector<Case>{{"noname", EncodeDateTime(2020, 2, 1, 14, 30, 5, 0), "log_noname_01022020143005.log"},
                         {"Weißbier", EncodeDateTime(2024, 12, 31, 9, 5, 0, 0), "log_Weißbier_31122024090500.log"}}) {
    SCOPED_TRACE(c.recipe);
    // These hide the fixture's k and f, giving each case its own folder and clock.
    Kettle k;
    TForm1& f = *k.form;
    f.RecipeName = QString::fromUtf8(c.recipe);
    k.clock.SetNow(c.pressed);
    SetRest(f, 1, "50", "20");
    f.BitBtn1->Click();
    const QString file = QString::fromUtf8(c.file);
    // LogFileName is kept with a backslash, while the file on disk is looked up with a forward
    // slash.
    EXPECT_EQ(f.LogFileName, f.AppDir + "log\\" + file);
    const QFileInfo info(k.path("log/" + file));
    EXPECT_TRUE(info.exists());
    EXPECT_EQ(info.size(), 0);
    EXPECT_TRUE(f.LogTextFile.IsOpen());
    EXPECT_TRUE(f.LogTimer->Enabled());
    EXPECT_TRUE(f.Button18->Enabled());
    EXPECT_TRUE(f.Button23->Enabled());
  }
}

TEST_F(Start, WithoutLogNoFileNoLogTimer) {
  f.CheckBox32->SetChecked(false);
  SetRest(f, 1, "50", "20");
  f.BitBtn1->Click();
  EXPECT_TRUE(f.ProcessRunning);
  EXPECT_TRUE(LogFiles().isEmpty());
  EXPECT_FALSE(f.LogTimer->Enabled());
  EXPECT_FALSE(f.Button18->Enabled());
  EXPECT_FALSE(f.Button23->Enabled());
}

TEST_F(Start, GaugeColoursShowEachRestsModeOnlyInPerRestMode) {
  f.Gauge1->SetBackColor(clRed);  // as a run might have left it
  SetRest(f, 1, "50", "20");
  f.BitBtn1->Click();
  EXPECT_EQ(f.Gauge1->BackColor(), clRed) << "outside per-rest mode the colours stay";

  // A second program is needed because the first one is already running.
  Kettle k2;
  TForm1& g = *k2.form;
  PickStartMode(g, "Rastspezifisch");
  // ComboBox35 and ComboBox36 set the modes of rests 1 and 2, which colour Gauge1 red and Gauge2
  // sky blue. Rest 2 is coloured although no duration was set for it here, and the untouched rest
  // 3 stays white.
  g.ComboBox35->SetText("Bei Rasttemperaturunterschreitung");
  g.ComboBox36->SetText("Temperaturunabhängig");
  SetRest(g, 1, "50", "20");
  g.BitBtn1->Click();
  EXPECT_EQ(g.Gauge1->BackColor(), clRed);
  EXPECT_EQ(g.Gauge2->BackColor(), clSkyBlue);
  EXPECT_EQ(g.Gauge3->BackColor(), clWhite);
}

TEST_F(Start, PressedWhileRunningOnlyRestartsTheRegulators) {
  SetRest(f, 1, "50", "20");
  PickStartMode(f, "Temperaturunabhängig");
  f.BitBtn1->Click();
  // Five minutes of the 20 pass, so the display must read 15 after the second press and 14 a
  // minute later. A restarted rest would show 20 and then 19.
  k.advance(300s);
  // Both intervals are set away from 1000, otherwise the reset by the press could not be seen.
  f.TimerHEin->SetInterval(999);  // as the regulator leaves them at target
  f.TimerKEin->SetInterval(9999999);
  f.TimerHSet->SetEnabled(false);
  f.BitBtn16->SetEnabled(true);
  const uint32_t started = f.RestStartTick;
  f.BitBtn1->Click();
  EXPECT_EQ(f.TimerHEin->Interval(), 1000u);
  EXPECT_EQ(f.TimerKEin->Interval(), 1000u);
  EXPECT_TRUE(f.TimerHSet->Enabled());
  EXPECT_FALSE(f.BitBtn16->Enabled());
  EXPECT_EQ(f.RestStartTick, started);
  EXPECT_EQ(f.Edit21->Text(), "15");
  k.advance(60s);
  EXPECT_EQ(f.Edit21->Text(), "14");
}

// The tick count wraps during the pause. Pause ends the heating's phase, whichever ran, so
// the resume starts it afresh from off; the rest goes on where it stood.
TEST(Resume, GoesOnWhereThePauseStoppedAcrossTheTickWrap) {
  struct Case {
    const char* heating;
    bool offPhase;
  };
  for (const Case& c :
       std::vector<Case>{{"paused in the heating's on phase", false}, {"paused in the heating's off phase", true}}) {
    SCOPED_TRACE(c.heating);
    Kettle k;
    TForm1& f = *k.form;
    // The counter starts 20 minutes before its 32-bit maximum. Ten minutes are used up by the run,
    // so the wrap falls about ten minutes into the two-hour pause.
    k.clock.SetTickStart(0xFFFFFFFFu - 20 * 60000u);
    SetRest(f, 1, "50", "60");
    SetStirrer(f, 1, "30", "30");
    PickStartMode(f, "Temperaturunabhängig");
    f.BitBtn1->Click();
    k.advance(600s);
    ASSERT_EQ(f.Edit21->Text(), "50");
    ASSERT_TRUE(f.TimerHAus->Enabled()) << "the regulator heats on, in the on phase";
    // Calling the handler directly ends the on phase at once, without moving the clock or the
    // rest.
    if (c.offPhase) f.TimerHAusTimer();
    ASSERT_EQ(f.TimerHEin->Enabled(), c.offPhase);
    ASSERT_EQ(f.Outputs.HeatingOut != 0, !c.offPhase);

    f.BitBtn2->Click();  // pause
    EXPECT_TRUE(f.PausedTimers.TimerHEin) << "the heating's off phase was started, and paused";
    EXPECT_FALSE(f.PausedTimers.TimerHAus);
    k.advance(2h);
    EXPECT_EQ(f.Edit21->Text(), "50");
    EXPECT_EQ(f.Outputs.HeatingOut, 0);
    EXPECT_EQ(f.Outputs.StirrerOut, 0);

    f.BitBtn1->Click();  // resume
    EXPECT_TRUE(f.ProcessRunning);
    EXPECT_FALSE(f.ProcessPaused);
    EXPECT_TRUE(f.TimerHEin->Enabled());
    EXPECT_FALSE(f.TimerHAus->Enabled()) << "only the timers that ran at the pause run again";
    EXPECT_TRUE(f.TimerHSet->Enabled());
    EXPECT_TRUE(f.TimerKSet->Enabled());
    EXPECT_TRUE(f.Timer2->Enabled());
    // A reference, so the flags are read as the resume left them.
    const TForm1::TPausedTimers& p = f.PausedTimers;
    for (bool flag :
         {p.TimerHEin, p.TimerHAus, p.TimerHSet, p.TimerREin, p.TimerRAus, p.TimerKEin, p.TimerKAus, p.TimerKSet})
      EXPECT_FALSE(flag) << "resume clears the flags it acted on";
    EXPECT_NE(f.Outputs.StirrerOut, 0) << "the stirrer restarts";
    ASSERT_TRUE(f.TimerRAus->Enabled());
    // The phase length is read from the timer instead of being assumed, and the two advances below
    // then test both sides of its end, one millisecond apart.
    const std::chrono::milliseconds onPhase(f.TimerRAus->Interval());
    k.advance(onPhase - 1ms);
    EXPECT_NE(f.Outputs.StirrerOut, 0) << "with a whole fresh on phase";
    EXPECT_EQ(f.Edit21->Text(), "50");
    k.advance(1ms);
    EXPECT_EQ(f.Outputs.StirrerOut, 0);
    EXPECT_NE(f.Outputs.HeatingOut, 0) << "the regulator heats again";
    // Together with the two advances above this makes exactly 60 s since the resume. With the 600
    // s before the pause, 11 minutes of 60 have passed, which leaves 49.
    k.advance(60s - onPhase);
    EXPECT_EQ(f.Edit21->Text(), "49") << "the pause did not count";
    ExpectWindowLocked(f, true);
  }
}

TEST_F(Start, NothingRemainingLaunchesNothingAndKeepsNoLog) {
  SetRest(f, 1, "50", "00");  // reads 0 without being a zero rest
  f.BitBtn1->Click();
  EXPECT_FALSE(f.ProcessRunning);
  EXPECT_TRUE(f.ProcessStopped);
  EXPECT_FALSE(f.Timer2->Enabled());
  EXPECT_FALSE(f.LogTimer->Enabled());
  EXPECT_FALSE(f.LogTextFile.IsOpen());
  EXPECT_TRUE(LogFiles().isEmpty());
  ExpectWindowLocked(false);
}

// A press that fails is undone: the program is idle as before, with no regulator,
// sequencer or log timer running, the window unlocked, no stirrer left on, no log left
// behind, and the error shown once.
TEST_F(Start, AFailedFreshStartLeavesTheProgramIdle) {
  struct Case {
    const char* cause;
    std::function<void(Kettle&)> arrange;
    // Null where the message text is not compared; the error box itself is still required.
    const char* error;
  };
  const std::vector<Case> cases{
      {"log folder missing", [](Kettle& k) { QDir(k.path("log")).removeRecursively(); }, "Ungültiger Dateiname."},
      {"duration not a number", [](Kettle& k) { k.form->Edit2->SetText("sechzig"); },
       "'sechzig' ist kein gültiger Integerwert."},
      {"first tick fails after switching the stirrer on",
       [](Kettle& k) {
         // With the stirrer configured, the first tick has already switched an output on when it
         // fails on the temperature text, so the undo has to reach the outputs too.
         SetStirrer(*k.form, 1, "30", "30");
         k.form->Edit1->SetText("warm");
       },
       "'warm' ist kein gültiger Integerwert."},
      {"status picture missing", [](Kettle& k) { QFile::remove(k.path("Graphics/Automatik-aktiv.bmp")); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cause);
    Kettle k;
    TForm1& f = *k.form;
    SetRest(f, 1, "50", "20");
    PickStartMode(f, "Temperaturunabhängig");
    // Runs after the valid values are entered, because SetRest would otherwise overwrite the
    // broken texts.
    c.arrange(k);
    f.BitBtn1->Click();

    // An assertion that ends the test, since the next lines index the first dialog.
    ASSERT_EQ(k.dialogs.shown.size(), 1u);
    EXPECT_TRUE(k.dialogs.shown[0].request.isErrorBox);
    if (c.error) {
      EXPECT_EQ(k.dialogs.shown[0].request.text, QString::fromUtf8(c.error));
    }
    EXPECT_FALSE(f.ProcessRunning);
    EXPECT_FALSE(f.ProcessPaused);
    EXPECT_TRUE(f.ProcessStopped);
    for (TTimer* t : {f.Timer2, f.TimerHSet, f.TimerKSet, f.LogTimer, f.GesUpdateTimer, f.TimerREin, f.TimerRAus,
                      f.TimerHEin, f.TimerKEin})
      EXPECT_FALSE(t->Enabled()) << t->Name().toStdString();
    // A successful start sets 1000, so 100 shows that the change was taken back.
    EXPECT_EQ(f.TimerHEin->Interval(), 100u) << "the regulator timers as they were";
    EXPECT_EQ(f.Outputs.StirrerOut, 0);
    ExpectWindowLocked(false);
    EXPECT_TRUE(f.BitBtn16->Enabled());
    EXPECT_FALSE(f.Button18->Enabled());
    EXPECT_EQ(Picture(f.Image5), "Automatik-inaktiv.bmp");
    EXPECT_FALSE(f.LogTextFile.IsOpen());
    EXPECT_TRUE(QDir(k.path("log")).entryList({"log_*.log"}, QDir::Files).isEmpty());
    // The text from before the press; a rest that had been entered would show its 20 minutes.
    EXPECT_EQ(f.Edit21->Text(), "60");
    EXPECT_TRUE(f.Edit21->Visible());
    EXPECT_EQ(f.CurrentRest, 0);
    EXPECT_EQ(f.CheckBox1->Color(), clBtnFace);
    EXPECT_EQ(f.Panel4->Caption(), "78.0 °C");
    k.advance(10s);
    EXPECT_EQ(k.dialogs.shown.size(), 1u) << "nothing keeps ticking";
  }
}

TEST_F(Start, AFailedStartCanBeRepeatedOnceTheCauseIsMended) {
  SetRest(f, 1, "50", "20");
  SetStirrer(f, 1, "30", "30");
  PickStartMode(f, "Temperaturunabhängig");
  f.Edit1->SetText("warm");
  f.BitBtn1->Click();
  ASSERT_FALSE(f.ProcessRunning);
  f.Edit1->SetText("50");
  f.BitBtn1->Click();
  EXPECT_TRUE(f.ProcessRunning);
  EXPECT_NE(f.Outputs.StirrerOut, 0) << "the rest is entered afresh";
  // Two presses leave one log, so the failed one has removed its own.
  EXPECT_EQ(LogFiles().size(), 1);
  k.advance(60s);
  EXPECT_EQ(f.Edit21->Text(), "19");
}

TEST_F(Start, AFailedResumeLeavesTheRunPaused) {
  f.CheckBox33->SetChecked(false);  // the sensor is held still: the watchdog would warn
  SetRest(f, 1, "50", "60");
  SetStirrer(f, 1, "30", "30");
  PickStartMode(f, "Temperaturunabhängig");
  f.BitBtn1->Click();
  k.advance(600s);
  f.BitBtn2->Click();  // pause
  // A copy, not a reference, because the failed press works on these flags and they are compared
  // with it afterwards.
  const TForm1::TPausedTimers paused = f.PausedTimers;
  const uint32_t startTick = f.RestStartTick;
  // Time passes between pause and press so that a resume would have to move RestStartTick. The
  // check below then shows that the old value is back.
  k.advance(300s);
  const QString picture = k.path("Graphics/Automatik-aktiv.bmp");
  // Renamed rather than deleted, so that the cause can be mended for the second press.
  QFile::rename(picture, picture + ".weg");
  f.BitBtn1->Click();

  ASSERT_EQ(k.dialogs.shown.size(), 1u);
  EXPECT_TRUE(k.dialogs.shown[0].request.isErrorBox);
  EXPECT_FALSE(f.ProcessRunning);
  EXPECT_TRUE(f.ProcessPaused);
  EXPECT_FALSE(f.ProcessStopped);
  for (TTimer* t : {f.Timer2, f.TimerHSet, f.TimerKSet, f.TimerREin, f.TimerRAus, f.TimerHEin, f.TimerKEin})
    EXPECT_FALSE(t->Enabled()) << t->Name().toStdString();
  EXPECT_EQ(f.Outputs.StirrerOut, 0) << "the stirrer the press switched on is off again";
  EXPECT_EQ(f.RestStartTick, startTick);
  EXPECT_EQ(f.PausedTimers.TimerRAus, paused.TimerRAus);
  EXPECT_EQ(f.PausedTimers.TimerREin, paused.TimerREin);
  EXPECT_EQ(f.PausedTimers.TimerHSet, paused.TimerHSet);
  // Unlike a failed fresh start, the log belongs to a run that still exists, so neither the file
  // nor its timer may be stopped.
  EXPECT_TRUE(f.LogTextFile.IsOpen()) << "the run's log stays open";
  EXPECT_TRUE(f.LogTimer->Enabled());
  ExpectWindowLocked(true);
  EXPECT_EQ(Picture(f.Image5), "Automatik-pause.bmp");

  QFile::rename(picture + ".weg", picture);
  f.BitBtn1->Click();
  EXPECT_TRUE(f.ProcessRunning);
  k.advance(1s);
  // Ten minutes of 60 had run before the pause. Counting the 300 s of waiting as well would show
  // 45.
  EXPECT_EQ(f.Edit21->Text(), "50") << "the time of the failed press does not count";
}

}  // namespace
