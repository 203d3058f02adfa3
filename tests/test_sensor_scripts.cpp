// The sensor scripts: the three buttons, the restart by double-click on the thermometer and
// the autostart half a second after start-up.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "kettle.h"
#include "platform/dialogs.h"

namespace {

// The launcher is a fake that records each attempted start, so the tests can compare script,
// folder and window mode without running anything. LastSensorBatch ties the parts together: a
// button or the autostart sets it to 1, 2 or 3, and a double-click on the thermometer runs the
// script of that number again. The autostart tests first write the setup file, then create the
// window and move the virtual clock past the delay. Failing starts are produced by replacing the
// launcher's starts function.
constexpr char kFailed[] = "Es ist ein Fehler beim ausführen von Digitemp aufgetreten";

struct SensorScripts : ::testing::Test {
  Kettle k;
  TForm1& f = *k.form;
  QString Script(const char* name) const { return k.path(QStringLiteral("Digitemp/") + QString::fromUtf8(name)); }
};

TEST_F(SensorScripts, EachButtonStartsItsScriptInTheDigitempFolder) {
  struct Case {
    TButton* button;
    const char* script;
    ProcessLauncher::ShowMode mode;
    int number;
  };
  // Only the second script gets a normal window; the other two start minimized.
  for (const Case& c : {Case{f.Button26, "Digitemp.bat", ProcessLauncher::Minimize, 1},
                        Case{f.Button27, "Digitemp_variabel.bat", ProcessLauncher::ShowNormal, 2},
                        Case{f.Button28, "Externe_Sensorsoftware.bat", ProcessLauncher::Minimize, 3}}) {
    // Empties the record so that entry 0 belongs to the button pressed next.
    k.launcher.runs.clear();
    c.button->Click();
    ASSERT_EQ(k.launcher.runs.size(), 1u) << c.script;
    EXPECT_EQ(k.launcher.runs[0].file, Script(c.script));
    EXPECT_EQ(k.launcher.runs[0].workingDir, k.path("Digitemp/"));
    EXPECT_EQ(k.launcher.runs[0].mode, c.mode) << c.script;
    EXPECT_EQ(f.LastSensorBatch, c.number);
  }
  EXPECT_TRUE(k.dialogs.shown.empty());
  // The record still holds the start from the last round of the loop, so this press makes it two.
  f.Button26->Click();
  EXPECT_EQ(k.launcher.runs.size(), 2u) << "each press starts another instance";
}

// As the real launcher does, a file that is not there cannot start.
TEST_F(SensorScripts, AScriptThatCannotStartIsReportedAndTheDoubleClickTriesItAgain) {
  k.launcher.starts = [](const QString& file) { return QFileInfo(file).isFile(); };
  const QString folder = k.path("Digitemp");
  // With the folder renamed the script is no longer a file, so the start function above refuses
  // it.
  ASSERT_TRUE(QDir().rename(folder, folder + ".weg"));
  f.Button26->Click();
  ASSERT_EQ(k.dialogs.shown.size(), 1u);
  const DialogRequest& r = k.dialogs.shown[0].request;
  EXPECT_EQ(r.text, QString::fromUtf8(kFailed));
  EXPECT_EQ(r.icon, DialogIcon::None);
  EXPECT_EQ(r.Captions(), QStringList{"OK"});
  EXPECT_EQ(r.x, f.Left() + 350);
  EXPECT_EQ(r.y, f.Top() + 250);
  EXPECT_EQ(f.LastSensorBatch, 1) << "set whether the start succeeded or not";

  f.Image1->DblClick();
  EXPECT_EQ(k.dialogs.shown.size(), 2u) << "each attempt is reported";
  ASSERT_TRUE(QDir().rename(folder + ".weg", folder));
  f.Image1->DblClick();
  // Three entries though only the last attempt succeeded: failed starts are recorded too. The
  // number of boxes stays at two, which shows that the third one went through.
  EXPECT_EQ(k.launcher.Files(), std::vector<QString>(3, Script("Digitemp.bat")));
  EXPECT_EQ(k.launcher.runs[2].mode, ProcessLauncher::Minimize);
  EXPECT_EQ(k.dialogs.shown.size(), 2u);
}

TEST_F(SensorScripts, TheDoubleClickDoesNothingBeforeAnyScriptWasTried) {
  f.Image1->DblClick();
  EXPECT_TRUE(k.launcher.runs.empty());
  EXPECT_TRUE(k.dialogs.shown.empty());
  // Zero stands for no script tried so far, which is why the double-click has nothing to repeat.
  EXPECT_EQ(f.LastSensorBatch, 0);
}

// The thermometer stays on the process tab while a run hides the settings tab with the buttons.
TEST_F(SensorScripts, TheDoubleClickRestartsTheSensorSoftwareDuringARun) {
  f.Button28->Click();
  f.RestEnabled[1]->SetChecked(true);
  f.ComboBox31->UserPick(QStringLiteral("Temperaturunabhängig"));
  f.BitBtn1->Click();
  ASSERT_TRUE(f.ProcessRunning);
  // Repeats script 3, remembered from the button pressed before the run began.
  f.Image1->DblClick();
  ASSERT_EQ(k.launcher.runs.size(), 2u);
  EXPECT_EQ(k.launcher.runs[1].file, Script("Externe_Sensorsoftware.bat"));
  EXPECT_TRUE(f.ProcessRunning);
}

// A window whose setup file holds these autostart values for lines 38, 39 and 40.
std::unique_ptr<Kettle> WithAutostart(const char* ticked) {
  auto k = std::make_unique<Kettle>(Kettle::NoWindow);
  QFile setup(k->path("Setup/Setup.txt"));
  EXPECT_TRUE(setup.open(QIODevice::ReadOnly));
  // Splitting at the line feed leaves the carriage return at the end of each line, so a line that
  // is rebuilt must get its own back.
  QList<QByteArray> lines = setup.readAll().split('\n');
  setup.close();
  for (int i = 0; i < 3; ++i) {
    QByteArray& line = lines[37 + i];
    line = line.left(line.indexOf(';') + 1) + ticked[i] + '\r';
  }
  EXPECT_TRUE(setup.open(QIODevice::WriteOnly | QIODevice::Truncate));
  setup.write(lines.join('\n'));
  setup.close();
  k->Create(Kettle::Started);
  return k;
}

// Reduces the recorded paths to file names, in the order of the starts.
std::vector<QString> Started(const Kettle& k) {
  std::vector<QString> out;
  for (const FakeLauncher::Call& run : k.launcher.runs) out.push_back(run.file.section(u'/', -1));
  return out;
}

TEST(SensorAutostart, StartsTheTickedScriptOnceHalfASecondAfterStartUp) {
  struct Case {
    const char* ticked;
    std::vector<QString> started;
    int last;
  };
  for (const Case& c : {Case{"000", {}, 0}, Case{"100", {"Digitemp.bat"}, 1}, Case{"010", {"Digitemp_variabel.bat"}, 2},
                        Case{"001", {"Externe_Sensorsoftware.bat"}, 3}}) {
    std::unique_ptr<Kettle> k = WithAutostart(c.ticked);
    // Together with the single millisecond below this pins the delay to exactly 500 ms.
    k->advance(499ms);
    EXPECT_TRUE(k->launcher.runs.empty()) << c.ticked;
    k->advance(1ms);
    EXPECT_EQ(Started(*k), c.started) << c.ticked;
    // The timer has to be off even when no script is ticked; left on, it would start a ticked
    // script again during the next five seconds.
    EXPECT_FALSE(k->form->StartTimer->Enabled());
    k->advance(5s);
    EXPECT_EQ(Started(*k), c.started) << c.ticked << ": once only";
    EXPECT_EQ(k->form->LastSensorBatch, c.last) << c.ticked;
    if (c.last == 2) {
      EXPECT_EQ(k->launcher.runs[0].mode, ProcessLauncher::ShowNormal);
    }
    EXPECT_TRUE(k->dialogs.shown.empty());
  }
}

TEST(SensorAutostart, AFailingAutostartIsReportedOnceAndNotRepeatedWhileItsMessageIsOpen) {
  std::unique_ptr<Kettle> k = WithAutostart("001");
  // Set after the window is created but before any time passes, so the autostart already meets the
  // failing launcher.
  k->launcher.starts = [](const QString&) { return false; };
  // The box stays open for three virtual seconds, several times the delay of the autostart. A
  // timer still running would fire again in that time and add a second start and a second box.
  k->dialogs.Answer(mrOk, 3s);
  k->advance(10s);
  EXPECT_EQ(Started(*k), std::vector<QString>{"Externe_Sensorsoftware.bat"});
  EXPECT_EQ(k->dialogs.Texts(), std::vector<QString>{QString::fromUtf8(kFailed)});
  EXPECT_EQ(k->form->LastSensorBatch, 3);
}

}  // namespace
