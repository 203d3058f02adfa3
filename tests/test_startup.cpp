// The program coming up and going down: the start-up sequence from a fresh program folder,
// a start-up that fails at a step, the close question and the end without asking.
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <QFile>
#include <fcntl.h>
#include <unistd.h>

#include "file_calls.h"
#include "platform/application.h"
#include "platform/dispatch.h"
#include "rest_helpers.h"

namespace {

const QByteArray kPlaceholder = "01-01-2000 00:00:00;21.0\r\n";
const QByteArray kIdleStatus = "21.0\r\n78.0\r\n0\r\n0\r\n0\r\n0\r\ninaktiv\r\n";

QByteArray ManySensorLines() {
  QByteArray out;
  for (int i = 0; i < 250; ++i) out += "01-01-2000 00:00:00;3" + QByteArray::number(i % 10) + ".5\r\n";
  return out;
}

// A fresh program folder whose files a test lays out before it starts the program.
struct ProgramFolder {
  Kettle k{Kettle::NoWindow};

  TForm1& Start() {
    k.Create(Kettle::Live);
    return *k.form;
  }
  QString SetupFile() const { return k.path("Setup/Setup.txt"); }
  QString SensorFile() const { return k.path("Temperatur/log.txt"); }
  QString StatusFile() const { return k.path("Display/display.txt"); }
  QList<QByteArray> SetupLines() const { return FileBytes(SetupFile()).split('\n'); }
  // Line n (from 1) of the setup file gets a new value after its key.
  void SetSetupValue(int n, const QByteArray& value) {
    QList<QByteArray> lines = FileBytes(SetupFile()).split('\n');
    QByteArray& line = lines[n - 1];
    line = line.left(line.lastIndexOf(';') + 1) + value + '\r';
    WriteFileBytes(SetupFile(), lines.join('\n'));
  }
  // The parallel port, so that every write of the outputs is seen.
  void UseLpt() { SetSetupValue(2, "LPT"); }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> out;
    for (const auto& s : k.dialogs.shown)
      if (s.request.isErrorBox) out.push_back(s.request.text.toStdString());
    return out;
  }
};

struct Startup : ::testing::Test, ProgramFolder {};

TEST_F(Startup, ACleanStartComesUpIdleWithEveryRelayOff) {
  UseLpt();
  TForm1& f = Start();

  EXPECT_TRUE(k.dialogs.shown.empty());
  EXPECT_EQ(f.Caption(), "Zymatron V01.52");
  EXPECT_EQ(f.Left(), 20);
  EXPECT_EQ(f.Top(), 20);
  EXPECT_EQ(f.PageControl1->ActivePage(), f.TabSheet1);
  EXPECT_EQ(f.AppDir, k.appDir);
  EXPECT_EQ(f.RecipeName, "noname");
  EXPECT_EQ(f.Relay4Role, "Kühlung");
  EXPECT_EQ(f.CurrentRest, 0);
  EXPECT_TRUE(f.ProcessStopped);
  EXPECT_FALSE(f.ProcessRunning);
  EXPECT_FALSE(f.ProcessPaused);
  EXPECT_FALSE(f.BrewerCallPending);
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(f.RestEnabled[i]->Caption(), QStringLiteral("Rast %1").arg(i));

  // Every write of the outputs went to the port with all four channels off.
  ASSERT_FALSE(k.port.writes.empty());
  for (const FakePort::Write& w : k.port.writes) {
    EXPECT_EQ(w.port, 888);
    EXPECT_EQ(w.value, 0);
  }
  EXPECT_EQ(f.Outputs.OutputByte, 0);
  EXPECT_EQ(f.Edit52->Text(), "0");
  for (const std::optional<int>& last : {f.BatchLastStirrer, f.BatchLastHeating, f.BatchLastAlarm, f.BatchLastPump})
    EXPECT_FALSE(last.has_value()) << "never ran";
  EXPECT_EQ(f.LastSensorBatch, 0);

  // The first reading: the missing sensor file was made with the placeholder.
  EXPECT_EQ(FileBytes(SensorFile()), kPlaceholder);
  EXPECT_EQ(f.Panel1->Caption(), "21.0 °C");
  for (long double sample : f.TemperatureHistory) EXPECT_EQ(sample, 21.0L);
  EXPECT_EQ(f.TemperatureGradient, 0.0L);
  EXPECT_EQ(FileBytes(StatusFile()), kIdleStatus);

  EXPECT_TRUE(f.Timer1->Enabled());
  EXPECT_EQ(f.Timer1->Interval(), 1000u);
  EXPECT_TRUE(f.StartTimer->Enabled());
  EXPECT_EQ(f.StartTimer->Interval(), 500u);
  k.advance(500ms);
  EXPECT_FALSE(f.StartTimer->Enabled()) << "the autostart fires once";
  EXPECT_TRUE(f.Timer1->Enabled());
}

// The final settings reach the file, not the texts the load's own save found in the controls.
TEST_F(Startup, TheSetupFileIsRewrittenWithTheLoadedSettings) {
  SetSetupValue(45, "Stunden");
  QList<QByteArray> lines = SetupLines();
  const QByteArray canonical = FileBytes(SetupFile());
  for (QByteArray& line : lines) line.chop(line.endsWith('\r') ? 1 : 0);
  WriteFileBytes(SetupFile(), lines.join('\n'));  // as an editor might leave it: LF only
  TForm1& f = Start();
  EXPECT_EQ(f.ComboBox30->Text(), "Stunden");
  EXPECT_EQ(FileBytes(SetupFile()), canonical);
  EXPECT_TRUE(SetupLines()[44].startsWith("Rastzeiteinheit;Stunden\r"));
}

size_t Renames(const FileCallRecorder& disk) {
  return size_t(std::count_if(disk.calls.begin(), disk.calls.end(),
                              [](const std::string& call) { return call.rfind("rename ", 0) == 0; }));
}

// An autostart box and every later line off the window's defaults: the load itself writes
// nothing, so no file ever holds the defaults of the lines not read yet; the one save after
// it writes the result, and a file that holds the result already is not written at all, so
// a full disk cannot stop the start-up.
TEST_F(Startup, TheSetupFileIsWrittenOnceAfterTheWholeLoad) {
  const std::pair<int, QByteArray> brewers[] = {
      {39, "1"}, {41, "1.5"},     {42, "Pumpe"},   {43, "0.5"},
      {44, "0"}, {45, "Stunden"}, {46, "Minuten"}, {47, "30\x80\x80\x80Sekunden"}};
  for (const auto& [line, value] : brewers) SetSetupValue(line, value);
  const QByteArray canonical = FileBytes(SetupFile());
  WriteFileBytes(SetupFile(), QByteArray(canonical).replace("\r\n", "\n"));
  {
    FileCallRecorder disk;
    disk.watched = [](const std::string& name) { return name == ".Setup.txt.tmp"; };
    TForm1& f = Start();
    EXPECT_EQ(Renames(disk), 1u);
    EXPECT_TRUE(f.CheckBox39->Checked());
    EXPECT_EQ(f.ComboBox32->Text(), "Minuten");
  }
  EXPECT_EQ(FileBytes(SetupFile()), canonical);

  ProgramFolder full;
  WriteFileBytes(full.SetupFile(), canonical);
  FileCallRecorder disk;
  disk.watched = [](const std::string& name) { return name == ".Setup.txt.tmp"; };
  disk.failWrites = true;
  TForm1& f = full.Start();
  EXPECT_TRUE(full.Boxes().empty());
  EXPECT_EQ(f.Caption(), "Zymatron V01.52");
  EXPECT_TRUE(disk.calls.empty());
  EXPECT_EQ(FileBytes(full.SetupFile()), canonical);
}

TEST_F(Startup, AnExistingSensorFileIsCutToThePlaceholderInPlace) {
  for (const QByteArray& before : {ManySensorLines(), QByteArray("x;64.5\r\n"), QByteArray()}) {
    SCOPED_TRACE(before.left(30).toStdString());
    Kettle fresh{Kettle::NoWindow};
    const QString sensor = fresh.path("Temperatur/log.txt");
    WriteFileBytes(sensor, before);
    // The sensor software holds the file open for appending across the start-up.
    const int writer = ::open(QFile::encodeName(sensor).constData(), O_WRONLY | O_APPEND);
    ASSERT_GE(writer, 0);
    fresh.Create(Kettle::Live);
    EXPECT_EQ(FileBytes(sensor), kPlaceholder);
    EXPECT_EQ(fresh.form->Panel1->Caption(), "21.0 °C");
    for (long double sample : fresh.form->TemperatureHistory) EXPECT_EQ(sample, 21.0L);

    const QByteArray next = "01-01-2000 00:00:01;55.0\r\n";
    ASSERT_EQ(::write(writer, next.constData(), next.size()), next.size());
    ::close(writer);
    fresh.advance(1s);
    EXPECT_EQ(fresh.form->Panel1->Caption(), "55.0 °C") << "the writer's line reached the file that is read";
  }
}

// A start-up that fails at reading the setup file ends there: the window opens with the
// design caption, and no temperature is ever read.
TEST_F(Startup, AMissingOrShortSetupFileEndsStartUpWithOneErrorBox) {
  struct Case {
    const char* what;
    std::function<void(ProgramFolder&)> prepare;
    const char* box;
  };
  const std::vector<Case> cases{
      {"missing", [](ProgramFolder& t) { ASSERT_TRUE(QFile::remove(t.SetupFile())); }, "Datei nicht gefunden."},
      {"46 lines",
       [](ProgramFolder& t) {
         QList<QByteArray> lines = t.SetupLines();
         WriteFileBytes(t.SetupFile(), lines.mid(0, 46).join('\n') + '\n');
       },
       "Listenindex überschreitet das Maximum (46)"},
      {"empty", [](ProgramFolder& t) { WriteFileBytes(t.SetupFile(), {}); },
       "Listenindex überschreitet das Maximum (0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramFolder t;
    t.UseLpt();
    c.prepare(t);
    WriteFileBytes(t.SensorFile(), ManySensorLines());
    TForm1& f = t.Start();
    EXPECT_EQ(t.Boxes(), std::vector<std::string>{c.box});
    EXPECT_EQ(t.k.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.Caption(), "Zymatron");
    EXPECT_TRUE(f.ProcessStopped);
    EXPECT_FALSE(f.ProcessRunning);
    EXPECT_FALSE(f.Timer1->Enabled());
    EXPECT_FALSE(f.StartTimer->Enabled());
    EXPECT_FALSE(f.StartingUp) << "a later reset is no start-up: it may not end the program";
    t.k.advance(10s);
    EXPECT_EQ(FileBytes(t.SensorFile()), ManySensorLines());
    EXPECT_EQ(f.Panel1->Caption(), "21.0 °C") << "the design text";
    EXPECT_EQ(QFileInfo(f.Image1->FileName()).fileName(), "Thermo21.jpg") << "the design picture";
    EXPECT_FALSE(f.Image1->pixmap().isNull());
    EXPECT_EQ(f.ActualTemperature, 0.0L);
    EXPECT_EQ(FileBytes(t.StatusFile()), "<missing>");
  }
}

TEST_F(Startup, AMissingSetupFileWritesNoOutputs) {
  UseLpt();
  ASSERT_TRUE(QFile::remove(SetupFile()));
  Start();
  EXPECT_TRUE(k.port.writes.empty());
}

// Whatever state the window was in, a failing step finds the process idle, so that a later
// Stop has no run to end and no log to close.
TEST_F(Startup, TheProcessIsIdleBeforeAnyStepCanFail) {
  k.Create(Kettle::FormOnly);
  TForm1& f = *k.form;
  f.ProcessRunning = true;
  f.ProcessPaused = true;
  f.ProcessStopped = false;
  f.BrewerCallPending = true;
  ASSERT_TRUE(QFile::remove(SetupFile()));
  Dispatch([&] { f.FormCreate(); });
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_TRUE(f.ProcessStopped);
  EXPECT_FALSE(f.ProcessRunning);
  EXPECT_FALSE(f.ProcessPaused);
  EXPECT_FALSE(f.BrewerCallPending);
}

// The first reading fails at the thermometer picture: the tick is already on, the steps after
// it are not done.
TEST_F(Startup, AFailingFirstReadingLeavesTheTickOnAndTheRestUndone) {
  ASSERT_TRUE(QFile::remove(k.path("Graphics/Thermo21.jpg")));
  TForm1& f = Start();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_TRUE(Boxes()[0].starts_with("Datei ")) << Boxes()[0];
  EXPECT_TRUE(f.Timer1->Enabled());
  EXPECT_FALSE(f.StartTimer->Enabled());
  EXPECT_EQ(f.Caption(), "Zymatron");
  EXPECT_EQ(f.TemperatureHistory[59], 21.0L);
  EXPECT_EQ(f.TemperatureHistory[0], 0.0L) << "the history was not filled";
}

// Line 1 of the setup file moves the base directory: from there on every data path is the
// other folder's, while the file read was the program's own.
TEST_F(Startup, ABaseDirectoryFromTheSetupFileTakesOverTheRestOfTheStartUp) {
  QTemporaryDir otherDir;
  const QString other = MakeProgramFolder(otherDir.path());
  SetSetupValue(1, QFile::encodeName(other));
  WriteFileBytes(SensorFile(), ManySensorLines());
  WriteFileBytes(other + "Temperatur/log.txt", ManySensorLines());
  const QByteArray ownSetup = FileBytes(SetupFile());

  TForm1& f = Start();
  EXPECT_TRUE(k.dialogs.shown.empty());
  EXPECT_EQ(f.AppDir, other);
  EXPECT_EQ(FileBytes(other + "Temperatur/log.txt"), kPlaceholder);
  EXPECT_EQ(FileBytes(other + "Display/display.txt"), kIdleStatus);
  EXPECT_TRUE(FileBytes(other + "Setup/Setup.txt").startsWith("Installationsverzeichnis;Standard\r\n"));
  EXPECT_EQ(FileBytes(SensorFile()), ManySensorLines());
  EXPECT_EQ(FileBytes(StatusFile()), "<missing>");
  EXPECT_EQ(FileBytes(SetupFile()), ownSetup) << "the next start reads the own folder's file again";
}

// A run with heating and alarm on, to be closed in the middle.
struct Closing : Startup {
  Closing() {
    UseLpt();
    Start();
    SetRest(f(), 1, "65", "60");
    f().BitBtn1->Click();
    f().TimerHAus->SetInterval(600000);  // on phases long enough to close the window in
    f().TimerAAus->SetInterval(600000);
    f().TimerHEinTimer();
    f().TimerAEinTimer();
    k.advance(1s);  // a tick reports them in the status file
  }
  TForm1& f() { return *k.form; }
  int LastPortValue() const { return k.port.writes.empty() ? -1 : k.port.writes.back().value; }
};

TEST_F(Closing, TheQuestionAsksWithOkAndAbortBesideTheWindow) {
  k.dialogs.Answer(mrAbort);
  f().close();
  ASSERT_EQ(k.dialogs.shown.size(), 1u);
  const DialogRequest& r = k.dialogs.shown[0].request;
  EXPECT_EQ(r.text, "Programm wirklich beenden?");
  EXPECT_EQ(r.title, "Warnung");
  EXPECT_EQ(r.icon, DialogIcon::Warning);
  EXPECT_EQ(r.Captions(), QStringList({"OK", "&Abbrechen"}));
  EXPECT_EQ(r.x, f().Left() + 350);
  EXPECT_EQ(r.y, f().Top() + 250);
  EXPECT_EQ(r.enterResult, mrOk);
  EXPECT_EQ(r.escResult, mrOk) << "Esc ends the program like OK";
}

TEST_F(Closing, OkSwitchesEveryRelayOffAndEndsWithoutStop) {
  ASSERT_EQ(LastPortValue(), 1 + 128);
  ASSERT_EQ(FileBytes(StatusFile()).split('\n').mid(2, 4), QList<QByteArray>({"1\r", "0\r", "0\r", "1\r"}));
  ASSERT_TRUE(f().LogTextFile.IsOpen());
  k.dialogs.Answer(mrOk);
  EXPECT_TRUE(f().close());
  EXPECT_EQ(LastPortValue(), 0);
  EXPECT_EQ(f().Outputs.OutputByte, 0);
  EXPECT_TRUE(Application().Terminated);
  EXPECT_EQ(k.dialogs.shown.size(), 1u) << "no end message";
  EXPECT_TRUE(f().ProcessRunning) << "the process state is left as it was";
  EXPECT_FALSE(f().LogTextFile.IsOpen());
  EXPECT_EQ(FileBytes(StatusFile()).split('\n').mid(2, 4), QList<QByteArray>({"0\r", "0\r", "0\r", "0\r"}));

  const size_t writes = k.port.writes.size();
  k.advance(15min);  // past the end of every pulse phase
  EXPECT_EQ(k.port.writes.size(), writes) << "nothing switches after the end";
  EXPECT_EQ(MessageDlgPos("x", mtWarning, {mbOK}, 0, 0), mrCancel);
  EXPECT_EQ(k.dialogs.shown.size(), 1u) << "nor is anybody asked";
}

TEST_F(Closing, AbortOrTheCloseBoxKeepsTheWindowAndTheRunAsTheyWere) {
  for (int answer : {mrAbort, mrCancel}) {
    SCOPED_TRACE(answer);
    const size_t writes = k.port.writes.size();
    const TActuatorOutputs before = f().Outputs;
    k.dialogs.Answer(answer);
    EXPECT_FALSE(f().close());
    EXPECT_FALSE(Application().Terminated);
    EXPECT_EQ(k.port.writes.size(), writes);
    EXPECT_EQ(f().Outputs.OutputByte, before.OutputByte);
    EXPECT_TRUE(f().ProcessRunning);
    EXPECT_TRUE(f().Timer2->Enabled());
    EXPECT_TRUE(f().LogTextFile.IsOpen());
  }
  EXPECT_EQ(k.dialogs.shown.size(), 2u) << "asked again each time";
}

TEST_F(Closing, TheLastLinesOfALoggedRunReachTheFile) {
  const QString log = f().LogTextFile.FileName();
  f().LogTextFile.WriteLn("01.12.2025;12:00:00;1;0;0;0;21.0;65.0;");
  k.dialogs.Answer(mrOk);
  f().close();
  EXPECT_EQ(FileBytes(log), "01.12.2025;12:00:00;1;0;0;0;21.0;65.0;\r\n");
}

TEST_F(Closing, ALogThatCannotBeClosedDoesNotHoldUpTheEnd) {
  FileCallRecorder fullDisk;
  fullDisk.watched = [](const std::string& name) { return name.rfind("log_", 0) == 0; };
  fullDisk.failWrites = true;
  f().LogTextFile.WriteLn("lost");
  k.dialogs.Answer(mrOk);
  EXPECT_TRUE(f().close());
  EXPECT_TRUE(Application().Terminated);
  EXPECT_EQ(LastPortValue(), 0);
  EXPECT_FALSE(f().LogTextFile.IsOpen());
  EXPECT_TRUE(Boxes().empty());
}

// The end that a termination signal takes: the same as OK, without the question.
TEST_F(Closing, TheEndWithoutAskingSwitchesOffAndClosesTheLog) {
  const QString log = f().LogTextFile.FileName();
  f().LogTextFile.WriteLn("last");
  f().ShutDown();
  EXPECT_TRUE(k.dialogs.shown.empty());
  EXPECT_EQ(LastPortValue(), 0);
  EXPECT_TRUE(Application().Terminated);
  EXPECT_EQ(FileBytes(log), "last\r\n");
  const size_t writes = k.port.writes.size();
  f().ShutDown();
  EXPECT_EQ(k.port.writes.size(), writes) << "a second signal finds the end already done";
}

}  // namespace
