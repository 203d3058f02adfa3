// The built program, started from a fresh program folder as a brewer starts it, and ended as
// a system shutdown or Ctrl-C in a terminal ends it.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

#include "kettle.h"
#include "program_process.h"

namespace {

const QByteArray kPlaceholder = "01-01-2000 00:00:00;21.0\r\n";
const QByteArray kIdleStatus = "21.0\r\n78.0\r\n0\r\n0\r\n0\r\n0\r\ninaktiv\r\n";

TEST(EndToEnd, StartsFromAFreshFolderAndEndsWithEveryRelayOffOnATerminationSignal) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
    QTemporaryDir dir;
    const QString folder = MakeProgramFolder(dir.path());
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZYMATRON_PROGRAM_DIR "/Zymatron"), folder + "Zymatron"));
    const QString setup = folder + "Setup/Setup.txt", sensor = folder + "Temperatur/log.txt",
                  status = folder + "Display/display.txt";
    // A setup file as an editor might leave it (LF only) comes back in the program's own form.
    const QByteArray canonicalSetup = FileBytes(setup);
    WriteFileBytes(setup, QByteArray(canonicalSetup).replace("\r\n", "\n"));
    QByteArray oldReadings;
    for (int i = 0; i < 300; ++i) oldReadings += "01-01-2000 00:00:00;6" + QByteArray::number(i % 10) + ".0\r\n";
    WriteFileBytes(sensor, oldReadings);

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(QStringLiteral("/"));  // the data folders are found beside the program
    program.start(folder + "Zymatron", {});
    ASSERT_TRUE(program.waitForStarted(10000)) << program.errorString().toStdString();

    EXPECT_TRUE(WaitFor(program,
                        [&] {
                          return FileBytes(sensor) == kPlaceholder && FileBytes(status) == kIdleStatus &&
                                 FileBytes(setup) == canonicalSetup;
                        }))
        << "sensor file: " << FileBytes(sensor).left(80).toStdString()
        << "\nstatus file: " << FileBytes(status).toStdString()
        << "\nstderr: " << program.readAllStandardError().toStdString();

    // Relays as if on: the end must leave the file saying they are off.
    WriteFileBytes(status, "21.0\r\n78.0\r\n1\r\n1\r\n1\r\n1\r\ninaktiv\r\n");
    Signal(program, signal);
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
  const QString folder = MakeProgramFolder(dir.path());
  ASSERT_TRUE(QFile::copy(QStringLiteral(ZYMATRON_PROGRAM_DIR "/Zymatron"), folder + "Zymatron"));
  const QString setup = folder + "Setup/Setup.txt", sensor = folder + "Temperatur/log.txt";
  QByteArray lines = FileBytes(setup);
  const qsizetype line2 = lines.indexOf("\r\n") + 2;
  const qsizetype end2 = lines.indexOf("\r\n", line2);
  lines.replace(lines.lastIndexOf(';', end2) + 1, end2 - lines.lastIndexOf(';', end2) - 1, "BATCH");
  WriteFileBytes(setup, lines);
  WriteFileBytes(sensor, "01-01-2000 00:00:00;55.0\r\n");

  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  program.setProcessEnvironment(env);
  program.start(folder + "Zymatron", {});
  ASSERT_TRUE(program.waitForStarted(10000)) << program.errorString().toStdString();
  // The sensor file is reset just before the outputs are first written off.
  EXPECT_TRUE(WaitFor(program, [&] { return FileBytes(sensor) == kPlaceholder; }));
  Signal(program, SIGTERM);
  ASSERT_TRUE(program.waitForFinished(30000)) << "still waiting for someone to press OK";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  const QString err = QString::fromLocal8Bit(program.readAllStandardError());
  EXPECT_TRUE(
      err.contains("Zymatron: Es ist ein Fehler beim ausführen von C:\\Zymatron\\Batch\\Heizung-Aus.bat aufgetreten"))
      << err.toStdString();
}

}  // namespace
