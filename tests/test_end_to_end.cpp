// The built program, started from a fresh program folder as a brewer starts it, and ended as
// a system shutdown or Ctrl-C in a terminal ends it.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QDeadlineTimer>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <functional>
#include <map>

#include "built_program.h"
#include "kettle.h"
#include "pseudo_terminal.h"

namespace {

const QByteArray kPlaceholder = "01-01-2000 00:00:00;21.0\r\n";
const QByteArray kIdleStatus = "21.0\r\n78.0\r\n0\r\n0\r\n0\r\n0\r\ninaktiv\r\n";

TEST(EndToEnd, StartsFromAFreshFolderAndEndsWithEveryRelayOffOnATerminationSignal) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
    QTemporaryDir dir;
    const QString folder = MakeFolderWithProgram(dir.path());
    const QString setup = folder + "Setup/Setup.txt", sensor = folder + "Temperatur/log.txt",
                  status = folder + "Display/display.txt";
    // A setup file as an editor might leave it (LF only) comes back in the program's own form.
    const QByteArray canonicalSetup = FileBytes(setup);
    WriteFileBytes(setup, QByteArray(canonicalSetup).replace("\r\n", "\n"));
    QByteArray oldReadings;
    for (int i = 0; i < 300; ++i) oldReadings += "01-01-2000 00:00:00;6" + QByteArray::number(i % 10) + ".0\r\n";
    WriteFileBytes(sensor, oldReadings);

    QProcess program;
    program.setProcessEnvironment(ProgramEnvironment());
    program.setWorkingDirectory(QStringLiteral("/"));  // the data folders are found beside the program
    program.start(folder + "Zymatron", {});
    ASSERT_TRUE(program.waitForStarted(10000)) << program.errorString().toStdString();

    EXPECT_TRUE(WaitUntil(program,
                          [&] {
                            return FileBytes(sensor) == kPlaceholder && FileBytes(status) == kIdleStatus &&
                                   FileBytes(setup) == canonicalSetup;
                          }))
        << "sensor file: " << FileBytes(sensor).left(80).toStdString()
        << "\nstatus file: " << FileBytes(status).toStdString()
        << "\nstderr: " << program.readAllStandardError().toStdString();

    // Relays as if on: the end must leave the file saying they are off.
    WriteFileBytes(status, "21.0\r\n78.0\r\n1\r\n1\r\n1\r\n1\r\ninaktiv\r\n");
    ASSERT_TRUE(SendSignal(program, signal));
    ASSERT_TRUE(program.waitForFinished(30000)) << "still running after the signal";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(FileBytes(status), kIdleStatus);
  }
}

// The shipped batch paths are Windows paths, so the first off file of the start-up fails and
// its message opens, with nobody there to press OK: the signal still ends the program, the
// failures that follow go to standard error.
TEST(EndToEnd, ASignalEndsTheProgramBehindAnOpenFailureMessage) {
  QTemporaryDir dir;
  const QString folder = MakeFolderWithProgram(dir.path());
  const QString sensor = folder + "Temperatur/log.txt";
  SetSetupLine(folder, 2, "BATCH");
  WriteFileBytes(sensor, "01-01-2000 00:00:00;55.0\r\n");

  QProcess program;
  program.setProcessEnvironment(ProgramEnvironment());
  program.start(folder + "Zymatron", {});
  ASSERT_TRUE(program.waitForStarted(10000)) << program.errorString().toStdString();
  // The sensor file is reset just before the outputs are first written off.
  EXPECT_TRUE(WaitUntil(program, [&] { return FileBytes(sensor) == kPlaceholder; }));
  ASSERT_TRUE(SendSignal(program, SIGTERM));
  ASSERT_TRUE(program.waitForFinished(30000)) << "still waiting for someone to press OK";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  const QString err = QString::fromLocal8Bit(program.readAllStandardError());
  EXPECT_TRUE(
      err.contains("Zymatron: Es ist ein Fehler beim ausführen von C:\\Zymatron\\Batch\\Heizung-Aus.bat aufgetreten"))
      << err.toStdString();
}

// The KMTronic board on a pseudo-terminal.
void UseKmtronicBoard(const QString& folder, const PseudoTerminal& board) {
  SetSetupLine(folder, 2, "USB");
  SetSetupLine(folder, 8, "KMTronic");
  SetSetupLine(folder, 10, board.path().toLocal8Bit());
}

// The built program started from `folder`, once it has come up.
void StartProgram(QProcess& program, const QString& folder, const QProcessEnvironment& env) {
  program.setProcessEnvironment(env);
  program.start(folder + "Zymatron", {});
  ASSERT_TRUE(program.waitForStarted(10000)) << program.errorString().toStdString();
  ASSERT_TRUE(WaitUntil(program, [&] { return FileBytes(folder + "Display/display.txt") == kIdleStatus; }))
      << program.readAllStandardError().toStdString();
}

// What the program writes after the end began: the four frames of every relay off, and the
// status file saying so.
void ExpectOffAtTheEnd(QProcess& program, PseudoTerminal& board, const QString& folder) {
  ASSERT_TRUE(program.waitForFinished(5000)) << "still running 5 s after the end began";
  const QByteArray frames = board.Read(12);
  EXPECT_TRUE(frames.endsWith(QByteArray::fromHex("ff0200ff0100ff0400ff0300")))
      << frames.toHex().toStdString() << "\nstderr: " << program.readAllStandardError().toStdString();
  EXPECT_EQ(FileBytes(folder + "Display/display.txt"), kIdleStatus);
}

// The terminal that ran the program closed (SIGHUP), Ctrl-\ (SIGQUIT) and an abort end it as
// SIGTERM does: the board hears every relay off.
TEST(EndToEnd, EveryEndingSignalWritesTheBoardOff) {
  for (int signal : {SIGHUP, SIGQUIT, SIGABRT}) {
    SCOPED_TRACE(strsignal(signal));
    QTemporaryDir dir;
    const QString folder = MakeFolderWithProgram(dir.path());
    PseudoTerminal board;
    ASSERT_TRUE(board.ok());
    UseKmtronicBoard(folder, board);
    QProcess program;
    StartProgram(program, folder, ProgramEnvironment());
    board.Read(0);
    ASSERT_TRUE(SendSignal(program, signal));
    ExpectOffAtTheEnd(program, board, folder);
    if (signal != SIGABRT) {
      EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    }
  }
}

// The display goes, as at a logout or a shutdown that ends the X server first: the program
// cannot go on, but the board still hears every relay off and the status file says inactive.
TEST(EndToEnd, TheLostDisplayStillWritesTheBoardOff) {
  const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
  if (xvfb.isEmpty()) GTEST_SKIP() << "no Xvfb on this machine";
  QProcess server;
  server.start(xvfb,
               {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
  ASSERT_TRUE(server.waitForStarted(10000));
  QByteArray display;
  for (const QDeadlineTimer deadline(std::chrono::seconds(30)); !display.endsWith('\n') && !deadline.hasExpired();)
    if (server.waitForReadyRead(100)) display += server.readAllStandardOutput();
  ASSERT_TRUE(display.endsWith('\n')) << "Xvfb gave no display";

  QTemporaryDir dir;
  const QString folder = MakeFolderWithProgram(dir.path());
  PseudoTerminal board;
  ASSERT_TRUE(board.ok());
  UseKmtronicBoard(folder, board);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QStringLiteral("DISPLAY"), u':' + QString::fromLatin1(display.trimmed()));
  QProcess program;
  StartProgram(program, folder, env);
  board.Read(0);
  server.terminate();
  ASSERT_TRUE(server.waitForFinished(10000));
  ExpectOffAtTheEnd(program, board, folder);
}

// A second start where a program already runs, in its folder or in another whose setup moves
// the base directory to it: one box, and not a byte of the first one's files changes. Once
// the first is killed, its lock is gone with it.
TEST(EndToEnd, ASecondStartEndsWithOneBoxAndTouchesNothing) {
  for (bool sameFolder : {true, false}) {
    SCOPED_TRACE(sameFolder ? "the same program folder" : "a base directory moved to it");
    Kettle second{Kettle::NoWindow};
    QTemporaryDir otherDir;
    const QString first = sameFolder ? second.appDir : MakeProgramFolder(otherDir.path());
    AddProgramTo(first);
    if (!sameFolder) SetSetupLine(second.appDir, 1, first.toLocal8Bit());
    QProcess program;
    StartProgram(program, first, ProgramEnvironment());
    // Relays as if on and a log of a run: a second program would rewrite both.
    WriteFileBytes(first + "Display/display.txt", "21.0\r\n65.0\r\n1\r\n1\r\n0\r\n0\r\naktiv\r\n");
    WriteFileBytes(first + "Temperatur/log.txt", "01-01-2000 00:00:00;55.0\r\n");
    const auto files = [&first] {
      std::map<QString, QByteArray> bytes;
      for (const QString& folder :
           {QStringLiteral("Setup"), QStringLiteral("Display"), QStringLiteral("Temperatur"), QStringLiteral("log")})
        for (const QString& name : QDir(first + folder).entryList(QDir::Files))
          bytes[folder + u'/' + name] = FileBytes(first + folder + u'/' + name);
      return bytes;
    };
    const std::map<QString, QByteArray> before = files();

    second.Create(Kettle::Started);
    EXPECT_EQ(second.dialogs.Texts(), std::vector<QString>{QStringLiteral("Zymatron läuft bereits.")});
    EXPECT_TRUE(Application().Terminated);
    EXPECT_TRUE(second.port.writes.empty());
    EXPECT_TRUE(second.launcher.runs.empty());
    second.form->ShutDown();  // a signal now still leaves the first one's files alone
    second.advance(10s);
    EXPECT_EQ(files(), before);
    EXPECT_EQ(program.state(), QProcess::Running);

    ASSERT_TRUE(SendSignal(program, SIGKILL));
    ASSERT_TRUE(program.waitForFinished(10000));
    second.owned.reset();
    second.Create(Kettle::Started);
    EXPECT_EQ(second.dialogs.Texts().size(), 1u) << "the killed program's lock blocks nothing";
    EXPECT_FALSE(Application().Terminated);
  }
}

}  // namespace
