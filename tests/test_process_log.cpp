// The process log: the line format, the lines of a logged run, and a log that survives
// failing writes without stopping the run.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <sys/resource.h>

#include "file_calls.h"
#include "platform/clock.h"
#include "records/log_line.h"
#include "rest_helpers.h"

namespace {

TEST(ProcessLogLine, EightFieldsEachEndedBySemicolon) {
  struct Case {
    TLogRecord record;
    const char* line;
  };
  const TDateTime morning = EncodeDateTime(2000, 1, 1, 9, 30, 10, 0);
  const std::vector<Case> cases{
      {{morning, 1, 0, 0, false, 63.5L, 66.0L}, "01.01.2000;09:30:10;1;0;0;0;63.5;66;"},
      // Bit weights of any channel count as on; heating, stirrer, channel 4 in that order.
      {{morning, 0, 8, 0, false, 21.0625L, 50.0L}, "01.01.2000;09:30:10;0;1;0;0;21.0625;50;"},
      {{morning, 0, 0, 128, false, 72.0L, 66.0L}, "01.01.2000;09:30:10;0;0;1;0;72;66;"},
      {{morning, 2, 8, 32, true, 66.0L, 66.0L}, "01.01.2000;09:30:10;1;1;1;1;66;66;"},
      {{morning, 0, 0, 0, true, 0.0L, 0.0L}, "01.01.2000;09:30:10;0;0;0;1;0;0;"},
      // Midnight and the last second of a day, single-digit day and month in two digits.
      {{EncodeDateTime(2024, 3, 5, 0, 0, 0, 0), 0, 0, 0, false, 21.0L, 0.0L}, "05.03.2024;00:00:00;0;0;0;0;21;0;"},
      {{EncodeDateTime(2024, 12, 31, 23, 59, 59, 0), 0, 0, 0, false, 21.0L, 0.0L}, "31.12.2024;23:59:59;0;0;0;0;21;0;"},
      // A tick a little before the full second is still within that second.
      {{EncodeDateTime(2024, 12, 31, 23, 59, 59, 999), 0, 0, 0, false, 21.0L, 0.0L},
       "31.12.2024;23:59:59;0;0;0;0;21;0;"},
      // Negative and long values: general format, 15 significant digits.
      {{morning, 0, 0, 0, false, -0.5L, 10.0L}, "01.01.2000;09:30:10;0;0;0;0;-0.5;10;"},
      {{morning, 0, 0, 0, false, 65.12345678901234567L, 100.0L}, "01.01.2000;09:30:10;0;0;0;0;65.1234567890123;100;"},
      {{morning, 0, 0, 0, false, 1.0L / 3.0L, 65.0L}, "01.01.2000;09:30:10;0;0;0;0;0.333333333333333;65;"},
  };
  for (const Case& c : cases) {
    const QString line = ProcessLogLine(c.record);
    EXPECT_EQ(line, QString::fromLatin1(c.line));
    EXPECT_EQ(line.count(u';'), 8) << c.line;
  }
}

// A run of rest 1 at 50 °C from 21.0625 °C, started with "Log schreiben" ticked.
struct ProcessLog : ::testing::Test {
  Kettle k;
  TForm1& f = *k.form;
  const TDateTime pressed = EncodeDateTime(2000, 1, 1, 9, 30, 5, 0);

  ProcessLog() {
    f.RecipeName = "Pils";
    SetRest(f, 1, "50", "20");
    f.ActualTemperature = 21.0625L;
    k.clock.SetNow(pressed);
    f.CheckBox33->SetChecked(false);  // the temperature tick is held: the watchdog would warn
  }
  QStringList LogFiles() const { return QDir(k.path("log")).entryList({"log_*.log"}, QDir::Files); }
  QString LogPath() const { return k.path("log/log_Pils_01012000093005.log"); }
  // The lines of the log once Stop has closed it.
  QStringList StopAndReadLines() {
    f.BitBtn3->Click();
    QFile file(LogPath());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith("\r\n"));
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    lines.removeLast();
    return lines;
  }
  static QString Column(const QString& line, int column) { return line.split(u';').value(column); }
  static QString Stamp(int secondsAfterPress) {
    return QStringLiteral("01.01.2000;09:%1:%2")
        .arg(30 + (5 + secondsAfterPress) / 60, 2, 10, QChar(u'0'))
        .arg((5 + secondsAfterPress) % 60, 2, 10, QChar(u'0'));
  }
};

TEST_F(ProcessLog, ALineEveryPeriodFromOnePeriodAfterTheStart) {
  f.BitBtn1->Click();
  k.advance(4999ms);
  f.LogTextFile.CloseFile();  // what has been written so far, without waiting for the buffer
  f.LogTextFile.Append();
  EXPECT_EQ(QFileInfo(LogPath()).size(), 0) << "no line at the start itself";
  k.advance(7s);
  EXPECT_EQ(StopAndReadLines(),
            (QStringList{"01.01.2000;09:30:10;1;0;0;0;21.0625;50;", "01.01.2000;09:30:15;1;0;0;0;21.0625;50;"}));
  EXPECT_EQ(LogFiles(), QStringList{"log_Pils_01012000093005.log"});
}

TEST_F(ProcessLog, TheLogIntervalIsTheTimersPeriod) {
  f.LogTimer->SetInterval(2000);
  f.BitBtn1->Click();
  k.advance(6s);
  const QStringList lines = StopAndReadLines();
  ASSERT_EQ(lines.size(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(lines[i].startsWith(Stamp(2 * (i + 1)))) << lines[i].toStdString();
}

TEST_F(ProcessLog, APauseGoesOnLoggingAndTheResumeAppendsToTheSameFile) {
  f.BitBtn1->Click();
  k.advance(5s);
  f.BitBtn2->Click();  // heating off
  k.advance(10s);
  f.BitBtn1->Click();  // resume
  k.advance(5s);
  EXPECT_EQ(LogFiles(), QStringList{"log_Pils_01012000093005.log"});
  const QStringList lines = StopAndReadLines();
  ASSERT_EQ(lines.size(), 4);
  const char* heating[] = {"1", "0", "0", "1"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(lines[i].startsWith(Stamp(5 * (i + 1)))) << lines[i].toStdString();
    EXPECT_EQ(Column(lines[i], 2), heating[i]) << i;
  }
}

TEST_F(ProcessLog, TheBrewerCallRequestIsLoggedOnEveryLineWhileItWaits) {
  PickStartMode(f, "Temperaturunabhängig");
  SetRest(f, 1, "50", "1");
  f.RestBrewerCall[1]->SetChecked(true);
  f.ActualTemperature = 50.0L;
  f.MessageTimer->SetEnabled(false);  // nobody answers the call: the request stays
  f.BitBtn1->Click();
  k.advance(90s);
  ASSERT_TRUE(f.BrewerCallPending);
  const QStringList lines = StopAndReadLines();
  ASSERT_EQ(lines.size(), 18);
  for (int i = 0; i < 18; ++i) {
    const int second = 5 * (i + 1);
    EXPECT_EQ(Column(lines[i], 5), second <= 60 ? "0" : "1") << lines[i].toStdString();
    EXPECT_EQ(Column(lines[i], 6), "50");
  }
}

TEST_F(ProcessLog, ARunWithoutLogWritesNoFileAndTheNextLoggedStartDoes) {
  f.CheckBox32->SetChecked(false);
  f.BitBtn1->Click();
  k.advance(20s);
  f.BitBtn3->Click();
  EXPECT_TRUE(LogFiles().isEmpty());
  f.CheckBox32->Click();
  ASSERT_TRUE(f.CheckBox32->Checked());
  k.clock.SetNow(pressed);
  f.BitBtn1->Click();
  k.advance(5s);
  EXPECT_EQ(StopAndReadLines().size(), 1);
}

TEST_F(ProcessLog, ASecondStartInTheSameSecondReplacesTheFirstRunsFile) {
  f.BitBtn1->Click();
  k.advance(10s);
  EXPECT_EQ(StopAndReadLines().size(), 2);
  k.clock.SetNow(pressed);
  f.BitBtn1->Click();
  k.advance(5s);
  EXPECT_EQ(StopAndReadLines(), QStringList{"01.01.2000;09:30:10;1;0;0;0;21.0625;50;"});
  EXPECT_EQ(LogFiles().size(), 1);
}

// What another program (or the next start after a crash) finds in the file after each tick:
// every line written so far, whole, already put to the disk; the view's copy holds them too.
TEST_F(ProcessLog, EveryLineIsOnTheDiskOnceItsTickIsOver) {
  FileCallRecorder disk;
  disk.watched = [](const std::string& name) { return name.rfind("log_", 0) == 0; };
  f.BitBtn1->Click();
  QByteArray expected;
  for (int tick = 1; tick <= 4; ++tick) {
    k.advance(5s);
    expected += (Stamp(5 * tick) + ";1;0;0;0;21.0625;50;\r\n").toLatin1();
    EXPECT_EQ(FileBytes(LogPath()), expected) << "after tick " << tick;
    EXPECT_EQ(disk.calls.back(), "sync log_Pils_01012000093005.log") << "after tick " << tick;
  }
  EXPECT_EQ(std::count(disk.calls.begin(), disk.calls.end(), "sync log_Pils_01012000093005.log"), 4);
  f.PageControl1Change();
  EXPECT_EQ(FileBytes(k.path("log/temp.log")), expected);
}

// A power cut right after the start must not lose the file: its folder entry is put on the
// disk once the file is made.
TEST_F(ProcessLog, TheNewFilesFolderEntryIsOnTheDiskAtTheStart) {
  FileCallRecorder disk;
  disk.watched = [](const std::string& name) { return name == "log/" || name.rfind("log_", 0) == 0; };
  f.BitBtn1->Click();
  EXPECT_EQ(disk.calls,
            (std::vector<std::string>{"open log_Pils_01012000093005.log", "open log/", "sync log/", "close log/"}));
}

TEST_F(ProcessLog, ATickWithoutAnOpenFileWritesAndReportsNothing) {
  f.LogTimer->SetEnabled(true);
  k.advance(30s);
  f.LogTimerTimer();
  EXPECT_TRUE(k.dialogs.shown.empty());
  EXPECT_TRUE(LogFiles().isEmpty());
}

TEST_F(ProcessLog, AFailingWriteStopsNeitherTheRunNorTheHeatingAndIsShownOncePerRun) {
  FileCallRecorder fullDisk;
  fullDisk.watched = [](const std::string& name) { return name.rfind("log_", 0) == 0; };
  fullDisk.failWrites = true;
  f.BitBtn1->Click();
  k.advance(3min);
  EXPECT_EQ(k.dialogs.ErrorBoxTexts(),
            std::vector<QString>{"Log-Datei kann nicht geschrieben werden: Zu wenig Speicherplatz."})
      << "once, not at every line";
  EXPECT_TRUE(f.ProcessRunning);
  EXPECT_TRUE(f.LogTimer->Enabled());
  EXPECT_TRUE(f.TimerHSet->Enabled());
  EXPECT_GT(f.Outputs.HeatingOut, 0) << "the heating still regulates towards 50 °C";
  EXPECT_TRUE(f.LogTextFile.IsOpen());

  // The next run is told again.
  k.dialogs.Answer(mrOk);
  f.BitBtn3->Click();
  f.BitBtn1->Click();
  k.advance(1min);
  const std::vector<QString> boxes = k.dialogs.ErrorBoxTexts();
  EXPECT_EQ(std::count(boxes.begin(), boxes.end(), "Log-Datei kann nicht geschrieben werden: Zu wenig Speicherplatz."),
            2);
}

// Caps the size of every file this process writes, as a disk that is full would; the cap is
// lifted again at the end of the scope.
class FileSizeCap {
public:
  explicit FileSizeCap(rlim_t bytes) {
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the process
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit cap = old_;
    cap.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &cap);
  }
  ~FileSizeCap() { Lift(); }
  void Lift() {
    if (lifted_) return;
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
    lifted_ = true;
  }

private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
  bool lifted_ = false;
};

TEST_F(ProcessLog, LinesThatCouldNotBeWrittenAreWrittenOnceThereIsRoomAgain) {
  f.BitBtn1->Click();
  k.advance(30s);
  {
    FileSizeCap full(static_cast<rlim_t>(QFileInfo(LogPath()).size()) + 10);
    k.advance(1min);
    EXPECT_TRUE(f.ProcessRunning);
  }
  k.advance(10s);
  const QStringList lines = StopAndReadLines();
  ASSERT_EQ(lines.size(), 20);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(lines[i], Stamp(5 * (i + 1)) + ";1;0;0;0;21.0625;50;") << i;
  }
  EXPECT_EQ(k.dialogs.Texts(), (std::vector<QString>{"Log-Datei kann nicht geschrieben werden: Zu wenig Speicherplatz.",
                                                     "Brauvorgang wurde beendet \r- mit OK fortsetzen!"}));
}

}  // namespace
