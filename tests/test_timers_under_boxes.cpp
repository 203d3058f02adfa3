// A message box opened inside a timer handler runs a nested event loop. Nobody may be at the
// kettle to close it: under it every other timer goes on (temperature, regulators, pulse
// timers, resends, log, status file), only the handler that opened it is not entered again,
// and after OK the rhythm is as before.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QFile>
#include <QTimer>
#include <functional>
#include <map>

#include "form2.h"
#include "kettle.h"
#include "platform/dispatch.h"
#include "platform/launcher.h"
#include "platform/qt_dialogs.h"
#include "relay/batch_rules.h"
#include "rest_helpers.h"
#include "sensor/sensor_script_rules.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The batch interface with a file per channel and state under /batch/, a rest at 30 °C with
// the stirrer pulsed 5 s / 5 s, and the mash at 25 °C read from the sensor file once a second.
// Every row starts a run, which must regulate under the box.
struct BoxKettle {
  Kettle k;
  TForm1& f = *k.form;
  std::map<QString, int> entries;  // runs of each counted handler, by timer name

  BoxKettle() {
    const std::pair<TEdit*, const char*> files[] = {
        {f.Edit54, "heizung-ein"}, {f.Edit55, "heizung-aus"}, {f.Edit56, "ruehrwerk-ein"}, {f.Edit57, "ruehrwerk-aus"},
        {f.Edit58, "pumpe-ein"},   {f.Edit59, "pumpe-aus"},   {f.Edit60, "alarm-ein"},     {f.Edit61, "alarm-aus"}};
    for (auto [edit, name] : files) {
      edit->UserType("/batch/" + QString::fromLatin1(name));
      edit->Leave();
    }
    f.ComboBox1->UserPick("BATCH");
    PickStartMode(f, "Temperaturunabhängig");
    SetRest(f, 1, "30", "60");
    SetStirrer(f, 1, "5", "5");
    Sensor("25.0");
    f.Timer1->SetEnabled(true);
    k.advance(2s);
  }
  void Sensor(const char* value) {
    QFile file(k.path("Temperatur/log.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray("01-01-2000 00:00:00;") + value + "\r\n");
  }
  // From now on the file fails to start.
  void Failing(const char* name) {
    const QString failing = "/batch/" + QString::fromLatin1(name);
    k.launcher.starts = [failing](const QString& path) { return path != failing; };
  }
  QStringList Status() const { return QString::fromLatin1(FileBytes(k.path("Display/display.txt"))).split(u"\r\n"_s); }
  // Counts the runs of a timer's handler, whoever fires it.
  void Count(TTimer* timer) {
    std::function<void()> handler = timer->OnTimer;
    timer->OnTimer = [this, name = timer->Name(), handler] {
      ++entries[name];
      handler();
    };
  }
  TTimer* Timer(const QString& name) const {
    for (TTimer* t :
         {f.Timer1, f.Timer2, f.TimerHSet, f.TimerKSet, f.TimerREin, f.TimerRAus, f.TimerHEin, f.TimerHAus, f.LogTimer,
          f.MessageTimer, f.Ueberwachungstimer, f.StartTimer, f.TimerTimer, f.Timer3, f.Batch_Update_Tmr})
      if (t->Name() == name) return t;
    return nullptr;
  }
};

struct Row {
  const char* name;
  const char* ownTimer;  // the timer whose handler opens the box
  QString boxText;
  bool errorBox;                            // the box comes after the handler has ended: its timer ticks on
  std::function<void(BoxKettle&)> arrange;  // up to the tick that opens the box
};

std::vector<Row> Rows() {
  const QString stirrerOffFails = BatchFailureMessage(u"/batch/ruehrwerk-aus"_s);
  const QString stirrerOnFails = BatchFailureMessage(u"/batch/ruehrwerk-ein"_s);
  return {
      {"the stirrer's off phase with its off file failing", "TimerRAus", stirrerOffFails, false,
       [](BoxKettle& t) {
         t.f.BitBtn1->Click();
         t.Failing("ruehrwerk-aus");
       }},
      {"the end of the run with the stirrer's off file failing", "Timer2", stirrerOffFails, false,
       [](BoxKettle& t) {
         SetRest(t.f, 1, "30", "1");
         SetStirrer(t.f, 1, "999", "5");
         t.f.BitBtn1->Click();
         t.Failing("ruehrwerk-aus");
       }},
      // A brewer call confirmed before moves the brewer-call poll's phase behind the watchdog's.
      {"the sensor watchdog after a brewer call", "Ueberwachungstimer",
       u"Seit min. 1 Minute kein neuer Temperaturmesswert"_s, false,
       [](BoxKettle& t) {
         SetRest(t.f, 1, "30", "1");
         t.f.RestBrewerCall[1]->SetChecked(true);
         SetRest(t.f, 2, "30", "60");
         t.f.CheckBox33->SetChecked(true);
         t.f.BitBtn1->Click();
       }},
      {"the brewer call",
       "MessageTimer",
       {},
       false,
       [](BoxKettle& t) {
         SetRest(t.f, 1, "30", "1");
         t.f.RestBrewerCall[1]->SetChecked(true);
         t.f.BitBtn1->Click();
       }},
      {"the autostart with its script failing", "StartTimer", QString::fromUtf8(kSensorScriptFailed), false,
       [](BoxKettle& t) {
         t.f.BitBtn1->Click();
         t.k.launcher.starts = [](const QString& path) { return !path.endsWith(u"Digitemp.bat"_s); };
         t.f.CheckBox38->SetChecked(true);
         t.f.StartTimer->SetEnabled(true);
       }},
      {"the timed start with its Start's stirrer file failing", "Timer3", stirrerOnFails, false,
       [](BoxKettle& t) {
         t.f.BitBtn16->Click();
         t.f.Form2->Edit2->SetText(u"3"_s);
         t.f.Form2->BitBtn1->Click();
         t.Failing("ruehrwerk-ein");
       }},
      {"the error box of a failing sequencer tick",
       "Timer2",
       {},
       true,
       [](BoxKettle& t) {
         t.f.BitBtn1->Click();
         t.k.advance(3s);
         t.f.RestDuration[1]->SetText(u"x"_s);
       }},
  };
}

TEST(TimersUnderABox, EveryOtherTimerGoesOnAndOnlyTheOpenersHandlerWaits) {
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.name);
    BoxKettle t;
    TForm1& f = t.f;
    for (TTimer* timer : {f.Timer1, f.TimerHSet, t.Timer(QString::fromLatin1(row.ownTimer))}) t.Count(timer);
    const QString own = QString::fromLatin1(row.ownTimer);

    bool seen = false;
    int ownRunsUnder = -1, statusTicksUnder = 0;
    QStringList statusUnder;
    int heaterUnder = -1;
    bool heatingUnder = false;
    size_t boxesUnder = 0;
    t.k.dialogs.onShow = [&](const DialogRequest& r) {
      if (seen || (!row.boxText.isEmpty() && r.text != row.boxText) || (row.errorBox && !r.isErrorBox)) return;
      seen = true;
      ASSERT_TRUE(f.ProcessRunning || f.LaunchingRun) << "a run regulates under the box";
      const size_t boxesBefore = t.k.dialogs.shown.size();
      const int ownBefore = t.entries[own];
      const int statusBefore = t.entries[u"Timer1"_s];
      t.k.advance(2s);
      heatingUnder = f.Outputs.HeatingOut != 0;
      t.Sensor("35.0");  // the mash passes the rest's 30 °C while nobody is there
      t.k.advance(2500ms);
      heaterUnder = f.Outputs.HeatingOut;
      statusUnder = t.Status();
      t.k.advance(5500ms);
      ownRunsUnder = t.entries[own] - ownBefore;
      statusTicksUnder = t.entries[u"Timer1"_s] - statusBefore;
      boxesUnder = t.k.dialogs.shown.size() - boxesBefore;
    };
    row.arrange(t);
    for (int s = 0; s < 200 && !seen; ++s) t.k.advance(1s);
    t.k.dialogs.onShow = nullptr;
    ASSERT_TRUE(seen) << "the box never opened";

    EXPECT_TRUE(heatingUnder) << "the mash below the target heats under the box";
    EXPECT_EQ(heaterUnder, 0) << "the heater goes off within the regulator's next tick";
    ASSERT_GE(statusUnder.size(), 7);
    EXPECT_EQ(statusUnder[0], "35.0") << "the status file goes on being rewritten";
    EXPECT_EQ(statusUnder[2], "0");
    EXPECT_GE(statusTicksUnder, 9) << "the temperature tick goes on";
    if (row.errorBox) {
      EXPECT_GE(ownRunsUnder, 5) << "after its error box its timer ticks on";
    } else {
      EXPECT_EQ(ownRunsUnder, 0) << "the handler whose box is open is not entered again";
    }
    EXPECT_EQ(boxesUnder, 0u) << "no second box";

    // After OK: one tick a second, no burst of the ticks missed.
    const int statusBefore = t.entries[u"Timer1"_s];
    t.k.advance(10s);
    EXPECT_EQ(t.entries[u"Timer1"_s] - statusBefore, 10);
  }
}

// The rhythm of the pulse timers goes on under a box: the heating pulses, and the stirrer's
// off phase ends on time, while another channel's failure message is open.
TEST(TimersUnderABox, TheHeatingPulsesUnderTheStirrersMessage) {
  BoxKettle t;
  TForm1& f = t.f;
  f.CheckBox34->SetChecked(true);  // pulsed near the target
  t.Sensor("29.0");
  t.k.advance(60s);  // a steady history: no gradient hold
  f.BitBtn1->Click();
  t.Failing("ruehrwerk-aus");
  std::vector<std::pair<uint64_t, bool>> heating;
  t.k.dialogs.onShow = [&](const DialogRequest&) {
    const uint64_t from = t.k.clock.Millis();
    bool on = f.Outputs.HeatingOut != 0;
    for (int i = 0; i < 300; ++i) {
      t.k.advance(100ms);
      if ((f.Outputs.HeatingOut != 0) != on) {
        on = !on;
        heating.push_back({(t.k.clock.Millis() - from + 500) / 1000, on});
      }
    }
  };
  t.k.advance(6s);
  ASSERT_EQ(t.k.dialogs.Texts().size(), 1u);
  EXPECT_GE(heating.size(), 3u) << "the heating pulses on under the box";
}

// The mash passes the target while the heating pulses, and the heating's off file fails: the
// regulator switches the heater off for good, and under the message of that write the heating's
// own pulse timers must not switch it on again, neither while the message is open nor after.
TEST(TimersUnderABox, AHeaterSwitchedOffForGoodStaysOffUnderItsMessage) {
  BoxKettle t;
  TForm1& f = t.f;
  f.CheckBox34->SetChecked(true);  // pulsed near the target
  t.Sensor("29.0");
  t.k.advance(60s);
  f.BitBtn1->Click();
  for (int i = 0; i < 100 && f.Outputs.HeatingOut == 0; ++i) t.k.advance(100ms);
  ASSERT_NE(f.Outputs.HeatingOut, 0) << "the heating pulses on";
  t.Failing("heizung-aus");
  t.Sensor("35.0");
  int onUnder = 0, onAfter = 0;
  size_t runsAtTheBox = 0;
  t.k.dialogs.onShow = [&](const DialogRequest&) {
    if (runsAtTheBox != 0) return;
    runsAtTheBox = t.k.launcher.runs.size();
    for (int i = 0; i < 100; ++i) {
      t.k.advance(100ms);
      onUnder += f.Outputs.HeatingOut != 0;
    }
  };
  for (int s = 0; s < 10 && runsAtTheBox == 0; ++s) t.k.advance(1s);
  ASSERT_NE(runsAtTheBox, 0u) << "the heating's off file never failed";
  for (int i = 0; i < 300; ++i) {
    t.k.advance(100ms);
    onAfter += f.Outputs.HeatingOut != 0;
  }
  EXPECT_EQ(onUnder, 0);
  EXPECT_EQ(onAfter, 0);
  for (size_t i = runsAtTheBox; i < t.k.launcher.runs.size(); ++i)
    EXPECT_NE(t.k.launcher.runs[i].file, "/batch/heizung-ein");
}

// The stirrer's off phase opens its failure message, and under it the run ends: the sequencer
// switches the stirrer off for good and Stop ends the process. When the message is closed the
// off phase that opened it is over too: it must not start the stirrer's rhythm again.
TEST(TimersUnderABox, ASwitchUnderTheMessageOfAnEarlierOneStands) {
  BoxKettle t;
  TForm1& f = t.f;
  SetRest(f, 1, "30", "1");
  f.BitBtn1->Click();
  t.Failing("ruehrwerk-aus");
  t.k.dialogs.Answer(mrOk, 70s);
  t.k.advance(6s);
  ASSERT_EQ(t.k.dialogs.Texts().size(), 2u) << "the stirrer's message, and under it Stop's end message";
  EXPECT_EQ(t.k.dialogs.Texts()[1], "Brauvorgang wurde beendet \r- mit OK fortsetzen!");
  EXPECT_FALSE(f.ProcessRunning);
  const size_t runs = t.k.launcher.runs.size();
  t.k.advance(30s);
  EXPECT_EQ(f.Outputs.StirrerOut, 0);
  EXPECT_FALSE(f.TimerREin->Enabled()) << "the stirrer's rhythm ended with the run";
  for (size_t i = runs; i < t.k.launcher.runs.size(); ++i) EXPECT_NE(t.k.launcher.runs[i].file, "/batch/ruehrwerk-ein");
}

// Start with the stirrer's on file failing: its message opens inside the first tick. The
// regulators already regulate to the rest's target under it, and nothing acts on a target of
// 0: no cooling write during the heat-up, and the status file keeps its state line.
TEST(StartUnderABox, TheRegulatorsGoByTheRestsTargetAndTheStatusFileSaysActive) {
  BoxKettle t;
  TForm1& f = t.f;
  SetRest(f, 1, "60", "60");
  t.Sensor("21.0");
  t.k.advance(2s);
  ASSERT_EQ(f.Relay4Role, "Kühlung");
  t.Failing("ruehrwerk-ein");
  std::vector<QStringList> statusUnder;
  bool heaterOnUnder = false;
  t.k.dialogs.onShow = [&](const DialogRequest& r) {
    if (r.text != BatchFailureMessage(u"/batch/ruehrwerk-ein"_s)) return;
    for (int i = 0; i < 10; ++i) {
      t.k.advance(1s);
      statusUnder.push_back(t.Status());
      heaterOnUnder = heaterOnUnder || f.Outputs.HeatingOut != 0;
    }
  };
  const size_t runsBefore = t.k.launcher.runs.size();
  f.BitBtn1->Click();
  ASSERT_EQ(statusUnder.size(), 10u) << "the stirrer's message opened";
  for (size_t i = runsBefore; i < t.k.launcher.runs.size(); ++i)
    EXPECT_FALSE(t.k.launcher.runs[i].file.startsWith(u"/batch/pumpe"_s))
        << "channel 4 switched by " << t.k.launcher.runs[i].file.toStdString();
  EXPECT_TRUE(heaterOnUnder) << "the heat-up goes on under the box";
  for (const QStringList& lines : statusUnder) {
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines[1], "60.0");
    EXPECT_EQ(lines[6], "aktiv");
  }
  EXPECT_TRUE(f.ProcessRunning);
  EXPECT_EQ(f.Edit21->Text(), "60") << "the first tick still writes no remaining time";
}

// The next rest's stirrer write opens its message: under it the heating already pulses in the
// band of that rest's target.
TEST(NextRestUnderABox, TheHeatingPulsesInTheBandOfTheNewTarget) {
  BoxKettle t;
  TForm1& f = t.f;
  SetRest(f, 1, "30", "1");
  f.RestStirrer[1]->SetChecked(false);
  SetRest(f, 2, "75", "60");
  SetStirrer(f, 2, "5", "5");
  f.Setup.PulseOn80 = 1234;  // the band from 70 to 80 °C
  f.Setup.PulseOff80 = 4321;
  t.Sensor("31.0");
  f.BitBtn1->Click();
  t.Failing("ruehrwerk-ein");
  std::optional<std::pair<int, int>> bandUnder;
  t.k.dialogs.onShow = [&](const DialogRequest& r) {
    if (r.text == BatchFailureMessage(u"/batch/ruehrwerk-ein"_s) && !bandUnder)
      bandUnder = {f.Setup.CurrentPulseOn, f.Setup.CurrentPulseOff};
  };
  for (int s = 0; s < 90 && !bandUnder; ++s) t.k.advance(1s);
  ASSERT_TRUE(bandUnder) << "the second rest's stirrer message never opened";
  EXPECT_EQ(*bandUnder, std::make_pair(1234, 4321));
}

// A resume whose stirrer file fails: under its message the regulator switches the heater on
// for the cold mash; then the status picture cannot be read and the press is undone. The
// run is paused again, and nothing the press switched on stays on.
TEST(StartUnderABox, AResumeUndoneSwitchesOffWhatItSwitchedOn) {
  BoxKettle t;
  TForm1& f = t.f;
  f.CheckBox33->SetChecked(false);  // no watchdog warning meanwhile
  f.BitBtn1->Click();
  t.k.advance(10s);
  f.BitBtn2->Click();  // pause
  ASSERT_EQ(f.Outputs.HeatingOut, 0);
  t.k.launcher.starts = [](const QString& path) { return !path.startsWith(u"/batch/ruehrwerk"_s); };
  bool heaterOnUnder = false;
  const QString picture = t.k.path("Graphics/Automatik-aktiv.bmp");
  t.k.dialogs.onShow = [&](const DialogRequest& r) {
    if (r.isErrorBox || heaterOnUnder) return;
    t.k.advance(3s);
    heaterOnUnder = f.Outputs.HeatingOut != 0;
    QFile::rename(picture, picture + ".weg");
  };
  f.BitBtn1->Click();
  ASSERT_TRUE(heaterOnUnder) << "the heater came on under the stirrer's message";
  ASSERT_TRUE(f.ProcessPaused) << "the press was undone";
  EXPECT_EQ(f.Outputs.HeatingOut, 0);
  t.k.dialogs.onShow = nullptr;
  t.k.advance(30s);
  EXPECT_EQ(f.Outputs.HeatingOut | f.Outputs.StirrerOut | f.Outputs.Relay4Out, 0);
}

// A timed start that falls due while Stop's failure message is open does not start a run
// inside Stop: Stop disarms it before its first write.
TEST(StopUnderABox, DisarmsTheTimedStartBeforeItsFirstWrite) {
  BoxKettle t;
  TForm1& f = t.f;
  f.Button9->Click();  // the heater on by hand
  f.BitBtn16->Click();
  f.Form2->DateTimePicker1->SetDateTime(Now() + 3.0 / 86400);
  f.Form2->DateTimePicker2->SetDateTime(Now() + 3.0 / 86400);
  f.Form2->Edit2->SetText(u"0"_s);
  f.Form2->BitBtn1->Click();
  t.k.advance(200ms);
  ASSERT_TRUE(f.TimerTimer->Enabled());
  t.Failing("heizung-aus");
  t.k.dialogs.Answer(mrOk, 20s);
  f.BitBtn3->Click();
  EXPECT_EQ(t.k.dialogs.Texts().front(), BatchFailureMessage(u"/batch/heizung-aus"_s));
  EXPECT_FALSE(f.ProcessRunning);
  EXPECT_FALSE(f.Timer2->Enabled());
  EXPECT_FALSE(f.TimerTimer->Enabled());
  EXPECT_EQ(f.Form2->Label5->Caption(), "false");
}

// The real scheduler: one precise Qt timer, a real nested event loop.
struct RealTimers : ::testing::Test {
  SystemClock clock;
  Scheduler scheduler{clock};
  QtDialogService dialogs;
  ApplicationScope services{TimerServices(clock, scheduler, dialogs)};
};

// A box inside a handler, closed after 300 ms by a single-shot timer: a 20 ms timer goes on
// ticking under it, the opener is not entered again, and afterwards both keep their rhythm.
TEST_F(RealTimers, ANestedDialogLoopKeepsEveryOtherTimerTicking) {
  TTimer opener(scheduler, u"opener"_s, 50);
  TTimer other(scheduler, u"other"_s, 20);
  int openerRuns = 0, otherRuns = 0, otherUnder = -1, openerUnder = -1;
  other.OnTimer = [&] { ++otherRuns; };
  opener.OnTimer = [&] {
    if (++openerRuns != 1) return;
    const int otherBefore = otherRuns;
    QTimer::singleShot(300, [] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->done(mrOk);
    });
    MessageDlgPos(u"offen"_s, mtInformation, {mbOK}, 0, 0);
    otherUnder = otherRuns - otherBefore;
    openerUnder = openerRuns - 1;
  };
  QEventLoop loop;
  QTimer::singleShot(600, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_GE(otherUnder, 5) << "the other timer ticked under the box";
  EXPECT_EQ(openerUnder, 0);
  EXPECT_GE(openerRuns, 3) << "the opener ticks again after the box";
}

// The kettle on the real timers, real dialogs and real scripts: the batch files append their
// name to a trace, the stirrer's off file is not executable. Rest 1 at 30 °C, the stirrer pulsed
// 1 s / 1 s, the mash at 25 °C. When the stirrer's failure message opens, the mash reads 35.0:
// with the box still open the heater goes off and the status file is rewritten every second.
TEST_F(RealTimers, TheKettleIsRegulatedWhileABatchFailureMessageWaitsForOk) {
  Kettle k{Kettle::NoWindow};
  SystemProcessLauncher launcher;
  Platform p = k.platform();
  p.clock = &clock;
  p.scheduler = &scheduler;
  p.dialogs = &dialogs;
  p.launcher = &launcher;
  const QString batch = k.path(u"batch"_s), trace = batch + u"/trace"_s;
  QDir().mkpath(batch);
  const std::pair<const char*, const char*> names[] = {
      {"heizung-ein", "Edit54"}, {"heizung-aus", "Edit55"}, {"ruehrwerk-ein", "Edit56"}, {"ruehrwerk-aus", "Edit57"},
      {"pumpe-ein", "Edit58"},   {"pumpe-aus", "Edit59"},   {"alarm-ein", "Edit60"},     {"alarm-aus", "Edit61"}};
  for (auto [name, edit] : names) {
    const QString script = batch + u'/' + QString::fromLatin1(name);
    WriteFileBytes(script, "#!/bin/sh\necho " + QByteArray(name) + " >> '" + trace.toLocal8Bit() + "'\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  WriteFileBytes(k.path(u"Temperatur/log.txt"_s), "01-01-2000 00:00:00;25.0\r\n");

  TForm1 f(p);
  Dispatch([&] { f.FormCreate(); });
  TEdit* edits[] = {f.Edit54, f.Edit55, f.Edit56, f.Edit57, f.Edit58, f.Edit59, f.Edit60, f.Edit61};
  for (size_t i = 0; i < std::size(names); ++i) {
    edits[i]->UserType(batch + u'/' + QString::fromLatin1(names[i].first));
    edits[i]->Leave();
  }
  f.ComboBox1->UserPick(u"BATCH"_s);
  f.ComboBox32->UserPick(u"Sekunden"_s);
  PickStartMode(f, u"Temperaturunabhängig"_s);
  SetRest(f, 1, "30", "60");
  SetStirrer(f, 1, "1", "1");
  QFile::setPermissions(batch + u"/ruehrwerk-aus"_s, QFile::ReadOwner | QFile::WriteOwner);

  const QString status = k.path(u"Display/display.txt"_s);
  QElapsedTimer sinceOpen;
  bool boxOpen = false, heaterOff = false;
  QStringList lines;
  qint64 statusAge = -1;
  QEventLoop loop;
  QTimer watch;
  watch.setInterval(50);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    QDialog* box = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) box = d;
    if (!box) return;
    if (!boxOpen) {
      boxOpen = true;
      sinceOpen.start();
      WriteFileBytes(k.path(u"Temperatur/log.txt"_s), "01-01-2000 00:00:00;35.0\r\n");
    }
    lines = QString::fromLatin1(FileBytes(status)).split(u"\r\n"_s);
    statusAge = QFileInfo(status).lastModified().msecsTo(QDateTime::currentDateTime());
    heaterOff = lines.size() >= 7 && lines[0] == u"35.0"_s && lines[2] == u"0"_s && statusAge <= 2500;
    if ((heaterOff && sinceOpen.elapsed() > 3000) || sinceOpen.elapsed() > 5000) box->done(mrOk);
  });
  watch.start();
  QTimer::singleShot(0, [&] { f.BitBtn1->Click(); });
  QTimer::singleShot(15000, &loop, &QEventLoop::quit);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (boxOpen && sinceOpen.elapsed() > 3100 && !QApplication::activeModalWidget()) loop.quit();
  });
  loop.exec();
  ASSERT_TRUE(boxOpen) << "the stirrer's failure message never opened";
  EXPECT_TRUE(heaterOff) << "with the box open 3 s: status " << lines.join(u'|').toStdString() << ", " << statusAge
                         << " ms old";
  EXPECT_EQ(f.Outputs.HeatingOut, 0);
  EXPECT_TRUE(FileBytes(trace).contains("heizung-aus")) << "the heating's off file ran under the box";
  f.ShutDown();
}

}  // namespace
