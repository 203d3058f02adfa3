// Stop and Pause: the end of a run in every state, the pause and its resume, and the kettle
// left safe when a step on the way fails.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "file_calls.h"
#include "form2.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "relay/batch_rules.h"
#include "rest_helpers.h"

namespace {

const QString kEndMessage = QStringLiteral("Brauvorgang wurde beendet \r- mit OK fortsetzen!");

// A parallel port that refuses every byte, so that every write of the outputs fails.
class FailingPort : public PortOutput {
public:
  bool Out32(uint16_t, uint8_t) override { throw Exception(QStringLiteral("Port nicht erreichbar")); }
};

// A kettle ready for a run; the tables build one per case.
struct Brew {
  FailingPort failingPort;  // outlives the window that may hold it
  Kettle k;
  TForm1& f = *k.form;

  // Two rests, the stirrer of the first cycling 30 s on, 30 s off; its on phase runs.
  void StartRun() {
    SetRest(f, 1, "50", "60");
    SetRest(f, 2, "65", "30");
    SetStirrer(f, 1, "30", "30");
    PickStartMode(f, "Temperaturunabhängig");
    f.BitBtn1->Click();
    ASSERT_TRUE(f.ProcessRunning);
  }

  // The outputs go to the parallel port, which from now on refuses every write.
  void BreakThePort() {
    f.ComboBox1->SetText("LPT");
    f.Setup.HardwareInterface = "LPT";
    f.platform.port = &failingPort;
  }

  int EndMessages() const {
    int n = 0;
    for (const QString& text : k.dialogs.Texts()) n += text == kEndMessage;
    return n;
  }
  std::vector<QString> ErrorBoxes() const { return k.dialogs.ErrorBoxTexts(); }
  QString Picture(TImage* image) const { return QFileInfo(image->FileName()).fileName(); }
  QStringList LogFiles() const { return QDir(k.path("log")).entryList({"log_*.log"}, QDir::Files); }

  std::vector<TTimer*> RelayAndRegulatorTimers() const {
    return {f.TimerHEin, f.TimerHAus, f.TimerHSet, f.TimerREin, f.TimerRAus, f.TimerKEin, f.TimerKAus, f.TimerKSet};
  }
  void ExpectProcessTimersOff() const {
    for (TTimer* t : RelayAndRegulatorTimers()) EXPECT_FALSE(t->Enabled()) << t->Name().toStdString();
    for (TTimer* t : {f.Timer2, f.LogTimer, f.LogUpdateTimer, f.GesUpdateTimer, f.TimerTimer, f.Timer3})
      EXPECT_FALSE(t->Enabled()) << t->Name().toStdString();
  }
  void ExpectWindowUnlocked() const {
    EXPECT_TRUE(f.Panel11->Enabled());
    EXPECT_TRUE(f.Panel9->Enabled());
    for (TButton* b : {f.Button8, f.Button9, f.Button10, f.Button11, f.BitBtn1, f.BitBtn2, f.BitBtn8, f.BitBtn9,
                       f.BitBtn12, f.BitBtn16})
      EXPECT_TRUE(b->Enabled()) << b->Caption().toStdString();
    EXPECT_TRUE(f.CheckBox32->Enabled());
    EXPECT_FALSE(f.Button18->Enabled());
    EXPECT_FALSE(f.Button23->Enabled());
    EXPECT_TRUE(f.TabSheet4->TabVisible());
  }
  void ExpectIdle() const {
    EXPECT_TRUE(f.ProcessStopped);
    EXPECT_FALSE(f.ProcessRunning);
    EXPECT_FALSE(f.ProcessPaused);
    EXPECT_EQ(f.CurrentRest, 0);
  }
};

struct StopPause : ::testing::Test, Brew {};

// ---- Stop

TEST_F(StopPause, TheEndMessageComesOnlyWithTheFirstStopAfterARun) {
  struct Case {
    const char* before;
    std::function<void(Brew&)> arrange;
    int messages;
  };
  const std::vector<Case> cases{
      {"idle", [](Brew&) {}, 0},
      {"running", [](Brew& t) { t.StartRun(); }, 1},
      {"paused",
       [](Brew& t) {
         t.StartRun();
         t.f.BitBtn2->Click();
       },
       1},
      {"a run already stopped",
       [](Brew& t) {
         t.StartRun();
         t.f.BitBtn3->Click();
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    Brew t;
    c.arrange(t);
    t.f.BitBtn3->Click();
    EXPECT_EQ(t.EndMessages(), c.messages);
    EXPECT_EQ(t.k.dialogs.shown.size(), static_cast<size_t>(c.messages)) << "nothing else is shown";
    t.ExpectIdle();
    t.ExpectProcessTimersOff();
    t.ExpectWindowUnlocked();
    t.f.BitBtn3->Click();
    EXPECT_EQ(t.EndMessages(), c.messages) << "a second Stop shows nothing";
  }
}

TEST_F(StopPause, TheEndMessageIsAnInformationAtTheWindowAndWaitsForOk) {
  StartRun();
  bool sawRunEnding = false;
  k.dialogs.onShow = [&](const DialogRequest& r) {
    if (r.text != kEndMessage) return;
    sawRunEnding = true;
    EXPECT_EQ(r.title, "Informationen");
    EXPECT_EQ(r.icon, DialogIcon::Information);
    EXPECT_EQ(r.Captions(), QStringList{"OK"});
    EXPECT_EQ(r.x, f.Left() + 350);
    EXPECT_EQ(r.y, f.Top() + 250);
    // While it is open the window is free again and nothing of the run ticks any more, yet
    // the run still counts as active.
    ExpectWindowUnlocked();
    ExpectProcessTimersOff();
    EXPECT_FALSE(f.LogTextFile.IsOpen());
    EXPECT_EQ(Picture(f.Image5), "Automatik-inaktiv.bmp");
    EXPECT_TRUE(f.ProcessRunning);
    EXPECT_FALSE(f.ProcessStopped);
    EXPECT_EQ(f.CurrentRest, 1);
  };
  k.dialogs.Answer(mrOk, 30s);  // the brewer reads it for half a minute
  f.BitBtn3->Click();
  EXPECT_TRUE(sawRunEnding);
  ExpectIdle();
  EXPECT_EQ(k.dialogs.shown.size(), 1u) << "nothing fails while the message is open";
}

TEST_F(StopPause, StopEndsTheRunButLeavesAlarmPumpBrewerCallAndTheRunsFigures) {
  struct Case {
    const char* role;
    bool channel4StaysOn;
  };
  for (const Case& c : std::vector<Case>{{"Kühlung", false}, {"Pumpe", true}}) {
    SCOPED_TRACE(c.role);
    Brew t;
    TForm1& f = t.f;
    f.Relay4Role = QString::fromUtf8(c.role);
    PickStartMode(f, "Rastspezifisch");
    f.ComboBox34->SetText("Bei Rasttemperaturüberschreitung");
    f.ComboBox35->SetText("Bei Rasttemperaturunterschreitung");
    SetRest(f, 1, "50", "60");
    SetRest(f, 2, "65", "0");
    SetRest(f, 3, "72", "30");
    f.ActualTemperature = 55.0L;
    f.BitBtn1->Click();
    ASSERT_TRUE(f.ProcessRunning);
    ASSERT_TRUE(f.Panel15->isHidden());
    t.k.advance(600s);
    ASSERT_EQ(f.Edit21->Text(), "50");
    f.TimerKEinTimer();  // channel 4 on, as the thermostat or the brewer switches it
    f.TimerAEinTimer();  // an alarm sounding
    f.BrewerCallPending = true;
    const int gauge1 = f.Gauge1->Progress();
    const QString target = f.Panel4->Caption();

    f.BitBtn3->Click();
    t.ExpectIdle();
    EXPECT_EQ(f.Outputs.HeatingOut, 0);
    EXPECT_EQ(f.Outputs.StirrerOut, 0);
    EXPECT_EQ(f.Outputs.Relay4Out != 0, c.channel4StaysOn);
    EXPECT_NE(f.Outputs.AlarmOut, 0);
    EXPECT_TRUE(f.TimerAAus->Enabled()) << "the alarm goes on pulsing";
    EXPECT_TRUE(f.BrewerCallPending);
    EXPECT_EQ(f.Panel4->Caption(), target);
    EXPECT_EQ(f.Edit21->Text(), "50");
    EXPECT_EQ(f.Edit22->Text(), "0");
    EXPECT_EQ(f.Edit23->Text(), "30");
    EXPECT_EQ(f.Gauge1->Progress(), gauge1);
    for (int i = 1; i <= 10; ++i) {
      EXPECT_TRUE(f.RestRemaining[i]->Visible()) << i;
      EXPECT_TRUE(f.RestRemainingUnit[i]->Visible()) << i;
      EXPECT_TRUE(f.RestGauge[i]->Visible()) << i;
      EXPECT_EQ(f.RestEnabled[i]->Color(), clBtnFace) << i;
      EXPECT_EQ(f.RestGauge[i]->BackColor(), clWhite) << i;
      EXPECT_FALSE(f.RestTimingStarted[i]) << i;
    }
    EXPECT_TRUE(f.Panel15->Visible()) << "the per-rest start modes are back";
    EXPECT_EQ(f.RestStartMode, 3) << "taken from the selector again";
  }
}

TEST_F(StopPause, StopWhileIdleSwitchesOffUnlocksAndDisarmsATimedStart) {
  // Heating and stirrer switched on by hand, the window locked, a timed start waiting.
  f.TimerHEinTimer();
  f.TimerREinTimer();
  f.TimerKEinTimer();
  f.Panel11->SetEnabled(false);
  f.TabSheet4->SetTabVisible(false);
  f.Form2->Label5->SetCaption("true");
  f.TimerTimer->SetEnabled(true);
  f.Timer3->SetEnabled(true);
  f.BitBtn1->SetEnabled(false);
  f.BitBtn2->SetEnabled(false);
  f.Image5->LoadFromFile(k.path("Graphics/Automatik-timer.bmp"));

  f.BitBtn3->Click();
  EXPECT_TRUE(k.dialogs.shown.empty());
  EXPECT_EQ(f.Outputs.HeatingOut, 0);
  EXPECT_EQ(f.Outputs.StirrerOut, 0);
  EXPECT_EQ(f.Outputs.Relay4Out, 0) << "as cooling channel 4 goes off too";
  ExpectProcessTimersOff();
  ExpectWindowUnlocked();
  EXPECT_EQ(f.Form2->Label5->Caption(), "false");
  EXPECT_FALSE(f.Form2->Label5->Visible());
  EXPECT_EQ(Picture(f.Image5), "Automatik-inaktiv.bmp");
  EXPECT_TRUE(LogFiles().isEmpty());
  ExpectIdle();
  k.advance(1min);
  EXPECT_EQ(f.Outputs.HeatingOut, 0) << "no pulse timer switches it on again";
  EXPECT_EQ(f.Outputs.StirrerOut, 0);
}

TEST_F(StopPause, StopClosesTheLogWithEveryLineAndEndsItsTimers) {
  StartRun();
  const QString log = k.path("log/" + LogFiles().value(0));
  f.LogTextFile.WriteLn("01.02.2020;14:30:10;0;1;0;0;21.0;50.0;");  // as the log timer writes
  f.LogUpdateTimer->SetEnabled(true);
  f.Button23->SetCaption("AutoUpdate Aus");
  f.BitBtn3->Click();
  EXPECT_FALSE(f.LogTextFile.IsOpen());
  QFile file(log);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "01.02.2020;14:30:10;0;1;0;0;21.0;50.0;\r\n");
  EXPECT_FALSE(f.LogTimer->Enabled());
  EXPECT_FALSE(f.LogUpdateTimer->Enabled());
  EXPECT_EQ(f.Button23->Caption(), "AutoUpdate Ein");
}

TEST_F(StopPause, StopAfterAPauseKeepsThePausedTimersStopped) {
  StartRun();
  f.TimerHEinTimer();
  f.BitBtn2->Click();
  f.BitBtn3->Click();
  EXPECT_EQ(EndMessages(), 1);
  EXPECT_FALSE(f.LogTextFile.IsOpen());
  ExpectIdle();
  ExpectProcessTimersOff();
  k.advance(2min);
  EXPECT_EQ(f.Outputs.HeatingOut, 0);
  EXPECT_EQ(f.Outputs.StirrerOut, 0);
}

// Whatever step fails, Stop carries out all the others: outputs off, timers stopped, the
// window unlocked, the log closed, the flags reset, the end message shown; the failure
// follows in the error box, and the next Stop finds nothing left to end.
TEST_F(StopPause, EveryStepOfStopRunsWhateverOneThrows) {
  std::unique_ptr<FileCallRecorder> fullDisk;
  struct Case {
    const char* cause;
    std::function<void(Brew&)> arrange;
    std::function<QString(Brew&)> error;
  };
  const std::vector<Case> cases{
      {"status picture missing", [](Brew& t) { QFile::remove(t.k.path("Graphics/Automatik-inaktiv.bmp")); },
       [](Brew& t) { return "Datei " + t.k.path("Graphics/Automatik-inaktiv.bmp") + " kann nicht geöffnet werden."; }},
      {"log cannot be written at its close",
       [&fullDisk](Brew& t) {
         fullDisk = std::make_unique<FileCallRecorder>();
         fullDisk->watched = [](const std::string& name) { return name.rfind("log_", 0) == 0; };
         fullDisk->failWrites = true;
         t.f.LogTextFile.WriteLn("01.02.2020;14:30:10;0;1;0;0;21.0;50.0;");
       },
       [](Brew&) { return QStringLiteral("Zu wenig Speicherplatz."); }},
      {"settings save fails", [](Brew& t) { t.f.ComboBox13->SetText("x"); },
       [](Brew&) { return QStringLiteral("'x' ist kein gültiger Gleitkommawert."); }},
      {"outputs cannot be written", [](Brew& t) { t.BreakThePort(); },
       [](Brew&) { return QStringLiteral("Port nicht erreichbar."); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cause);
    fullDisk.reset();
    Brew t;
    TForm1& f = t.f;
    t.StartRun();
    f.TimerHEinTimer();  // heating in its on phase
    f.TimerKEinTimer();  // cooling on
    c.arrange(t);
    f.BitBtn3->Click();

    EXPECT_EQ(t.k.dialogs.Texts(), (std::vector<QString>{kEndMessage, c.error(t)}))
        << "the failure once, after the message";
    EXPECT_EQ(t.ErrorBoxes().size(), 1u);
    EXPECT_EQ(f.Outputs.HeatingOut, 0);
    EXPECT_EQ(f.Outputs.StirrerOut, 0);
    EXPECT_EQ(f.Outputs.Relay4Out, 0);
    t.ExpectProcessTimersOff();
    t.ExpectWindowUnlocked();
    EXPECT_EQ(f.Form2->Label5->Caption(), "false");
    EXPECT_FALSE(f.LogTextFile.IsOpen());
    t.ExpectIdle();

    t.k.advance(1min);
    EXPECT_EQ(f.Outputs.HeatingOut, 0) << "nothing switches the heater on again";
    f.BitBtn3->Click();
    EXPECT_EQ(t.EndMessages(), 1) << "the run has ended for good";
  }
}

// ---- Pause

TEST_F(StopPause, PauseDoesNothingUnlessTheProcessRuns) {
  struct Case {
    const char* state;
    std::function<void(Brew&)> arrange;
  };
  const std::vector<Case> cases{
      {"idle", [](Brew&) {}},
      {"paused",
       [](Brew& t) {
         t.StartRun();
         t.f.BitBtn2->Click();
         t.k.advance(5min);
       }},
      {"stopped",
       [](Brew& t) {
         t.StartRun();
         t.f.BitBtn3->Click();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    Brew t;
    TForm1& f = t.f;
    c.arrange(t);
    const bool running = f.ProcessRunning, paused = f.ProcessPaused, stopped = f.ProcessStopped;
    const uint32_t pauseTick = f.PauseTick;
    const QString picture = f.Image5->FileName();
    const size_t dialogs = t.k.dialogs.shown.size();
    f.BitBtn2->Click();
    EXPECT_EQ(f.ProcessRunning, running);
    EXPECT_EQ(f.ProcessPaused, paused);
    EXPECT_EQ(f.ProcessStopped, stopped);
    EXPECT_EQ(f.PauseTick, pauseTick);
    EXPECT_EQ(f.Image5->FileName(), picture);
    EXPECT_EQ(t.k.dialogs.shown.size(), dialogs);
  }
}

TEST_F(StopPause, PauseSwitchesOffAndRecordsTheTimersThatRan) {
  struct Case {
    const char* stirrer;
    bool inOffPhase;
  };
  for (const Case& c : std::vector<Case>{{"on phase", false}, {"off phase", true}}) {
    SCOPED_TRACE(c.stirrer);
    Brew t;
    TForm1& f = t.f;
    t.StartRun();
    if (c.inOffPhase) f.TimerRAusTimer();
    f.TimerHEinTimer();  // heating in its on phase
    f.TimerKEinTimer();  // cooling on
    f.TimerAEinTimer();  // an alarm sounding
    f.BitBtn2->Click();

    EXPECT_FALSE(f.ProcessRunning);
    EXPECT_TRUE(f.ProcessPaused);
    EXPECT_FALSE(f.ProcessStopped);
    EXPECT_EQ(f.PauseTick, GetTickCount());
    EXPECT_EQ(Picture(f.Image5), "Automatik-pause.bmp");
    EXPECT_EQ(f.Outputs.HeatingOut, 0);
    EXPECT_EQ(f.Outputs.StirrerOut, 0);
    EXPECT_EQ(f.Outputs.Relay4Out, 0);
    EXPECT_NE(f.Outputs.AlarmOut, 0);
    EXPECT_TRUE(f.TimerAAus->Enabled());
    for (TTimer* timer : t.RelayAndRegulatorTimers()) EXPECT_FALSE(timer->Enabled()) << timer->Name().toStdString();
    EXPECT_FALSE(f.Timer2->Enabled());
    const TForm1::TPausedTimers& p = f.PausedTimers;
    EXPECT_TRUE(p.TimerHEin) << "started by the heating off-handler";
    EXPECT_FALSE(p.TimerHAus);
    EXPECT_TRUE(p.TimerHSet);
    EXPECT_EQ(p.TimerREin, c.inOffPhase);
    EXPECT_EQ(p.TimerRAus, !c.inOffPhase);
    EXPECT_FALSE(p.TimerKEin);
    EXPECT_TRUE(p.TimerKAus) << "the cooling ran its on phase";
    EXPECT_TRUE(p.TimerKSet);
    // Logging and totals go on; the window stays locked.
    EXPECT_TRUE(f.LogTimer->Enabled());
    EXPECT_TRUE(f.LogTextFile.IsOpen());
    EXPECT_TRUE(f.GesUpdateTimer->Enabled());
    EXPECT_FALSE(f.Panel11->Enabled());
    EXPECT_FALSE(f.TabSheet4->TabVisible());
    EXPECT_TRUE(t.k.dialogs.shown.empty());
    t.k.advance(10min);
    EXPECT_EQ(f.Outputs.HeatingOut, 0) << "everything stays off during the pause";
    EXPECT_EQ(f.Outputs.StirrerOut, 0);
    EXPECT_EQ(f.Outputs.Relay4Out, 0);
  }
}

// Pause stops its timers and sets its flags even when an off-handler or the picture fails;
// the failure is shown once afterwards.
TEST_F(StopPause, PauseCompletesWhateverOneStepThrows) {
  struct Case {
    const char* cause;
    std::function<void(Brew&)> arrange;
    QString error;
  };
  const std::vector<Case> cases{
      {"outputs cannot be written", [](Brew& t) { t.BreakThePort(); }, "Port nicht erreichbar."},
      {"pause picture missing", [](Brew& t) { QFile::remove(t.k.path("Graphics/Automatik-pause.bmp")); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cause);
    Brew t;
    TForm1& f = t.f;
    t.StartRun();
    f.TimerHEinTimer();
    f.TimerKEinTimer();
    c.arrange(t);
    f.BitBtn2->Click();
    ASSERT_EQ(t.ErrorBoxes().size(), 1u);
    if (!c.error.isEmpty()) {
      EXPECT_EQ(t.ErrorBoxes()[0], c.error);
    }
    EXPECT_TRUE(f.ProcessPaused);
    EXPECT_FALSE(f.ProcessRunning);
    EXPECT_FALSE(f.ProcessStopped);
    EXPECT_EQ(f.Outputs.HeatingOut, 0);
    EXPECT_EQ(f.Outputs.StirrerOut, 0);
    EXPECT_EQ(f.Outputs.Relay4Out, 0);
    for (TTimer* timer : t.RelayAndRegulatorTimers()) EXPECT_FALSE(timer->Enabled()) << timer->Name().toStdString();
    EXPECT_FALSE(f.Timer2->Enabled());
    EXPECT_TRUE(f.PausedTimers.TimerRAus);
    EXPECT_TRUE(f.PausedTimers.TimerHSet);
  }
}

}  // namespace

// With the batch interface a failing off file opens its message inside Stop or Pause, and
// under the message the timers go on firing: none of them may switch a relay on again.
TEST(StopPauseUnderAFailingOffFile, TheOutputsEndOffAndTheFileRunsOnceItIsBack) {
  for (const char* op : {"Stop", "Pause"})
    for (const char* file : {"heizung-aus", "ruehrwerk-aus", "pumpe-aus"}) {
      SCOPED_TRACE(std::string(op) + ' ' + file);
      Brew t;
      TForm1& f = t.f;
      const std::pair<TEdit*, const char*> files[] = {{f.Edit54, "heizung-ein"},   {f.Edit55, "heizung-aus"},
                                                      {f.Edit56, "ruehrwerk-ein"}, {f.Edit57, "ruehrwerk-aus"},
                                                      {f.Edit58, "pumpe-ein"},     {f.Edit59, "pumpe-aus"},
                                                      {f.Edit60, "alarm-ein"},     {f.Edit61, "alarm-aus"}};
      for (auto [edit, name] : files) {
        edit->UserType("/batch/" + QString::fromLatin1(name));
        edit->Leave();
      }
      f.ComboBox1->UserPick("BATCH");
      ASSERT_EQ(f.Relay4Role, "Kühlung");
      const bool cooling = std::string(file) == "pumpe-aus";
      // The mash above the rest's 50 °C cools; below it heats.
      f.ActualTemperature = cooling ? 60.0L : 40.0L;
      t.StartRun();
      t.k.advance(3s);
      if (cooling) {
        ASSERT_NE(f.Outputs.Relay4Out, 0);
        f.ActualTemperature = 40.0L;  // the regulators have not seen it yet
      } else {
        ASSERT_NE(f.Outputs.HeatingOut, 0);
      }
      ASSERT_NE(f.Outputs.StirrerOut, 0);
      const QString failing = "/batch/" + QString::fromLatin1(file);
      t.k.launcher.starts = [failing](const QString& path) { return path != failing; };
      // The message stays open a while, and meanwhile the mash warms into the pulse band:
      // a regulator still running would switch the heating on for a pulse.
      f.CheckBox34->SetChecked(true);
      t.k.dialogs.Answer(mrOk, 4s);
      t.k.dialogs.onShow = [&f](const DialogRequest&) { f.ActualTemperature = 49.0L; };

      (std::string(op) == "Stop" ? f.BitBtn3 : f.BitBtn2)->Click();
      EXPECT_EQ(t.k.dialogs.Texts().front(), BatchFailureMessage(failing));
      EXPECT_EQ(f.Outputs.HeatingOut, 0);
      EXPECT_EQ(f.Outputs.StirrerOut, 0);
      EXPECT_EQ(f.Outputs.Relay4Out, 0);
      for (TTimer* timer : t.RelayAndRegulatorTimers()) EXPECT_FALSE(timer->Enabled()) << timer->Name().toStdString();
      for (TTimer* timer : {f.Timer2, f.TimerTimer, f.Timer3})
        EXPECT_FALSE(timer->Enabled()) << timer->Name().toStdString();

      t.k.launcher.starts = [](const QString&) { return true; };
      const size_t before = t.k.launcher.runs.size();
      t.k.advance(5s);
      EXPECT_EQ(t.k.launcher.Files().size(), before + 1);
      EXPECT_EQ(t.k.launcher.runs.back().file, failing) << "retried by the resend";
      t.k.advance(1min);
      EXPECT_EQ(t.k.launcher.runs.size(), before + 1) << "nothing switched on again";
    }
}

// Resume arms the heating regulator before the heating's on-timer, both due a second later:
// with the mash above the target the regulator's tick comes first and keeps the heater off,
// so not even a short pulse reaches the relay.
TEST(ResumeAboveTheTarget, WritesNoHeaterOnAtAll) {
  Brew t;
  TForm1& f = t.f;
  f.ComboBox1->UserPick("LPT");
  f.ActualTemperature = 60.0L;  // the rest wants 50 °C
  t.StartRun();
  t.k.advance(3s);
  f.BitBtn2->Click();
  t.k.advance(1min);
  t.k.port.writes.clear();
  f.BitBtn1->Click();  // resume
  t.k.advance(30s);
  ASSERT_FALSE(t.k.port.writes.empty());
  for (const FakePort::Write& w : t.k.port.writes) EXPECT_EQ(w.value & f.Setup.LptHeatingBit, 0) << int{w.value};
  f.ActualTemperature = 40.0L;  // and the heating does come back below it
  t.k.advance(3s);
  EXPECT_NE(t.k.port.writes.back().value & f.Setup.LptHeatingBit, 0);
}
