/*
 * Gives tests a program folder that holds the built program, and the means to adjust and run it
 * there. The folder is made first, the program is linked or copied into it, and setup lines are
 * edited on disk. WaitUntil and SendSignal act on a QProcess the caller owns.
 */
#include "built_program.h"

#include <QDeadlineTimer>
#include <QFile>
#include <csignal>
#include <unistd.h>

#include "kettle.h"

void AddProgramTo(const QString& folder) {
  const QString from = QStringLiteral(ZYMATRON_PROGRAM_DIR "/Zymatron"), to = folder + QStringLiteral("Zymatron");
  if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) QFile::copy(from, to);
}

QString MakeFolderWithProgram(const QString& into) {
  const QString folder = MakeProgramFolder(into);
  AddProgramTo(folder);
  return folder;
}

void SetSetupLine(const QString& folder, int n, const QByteArray& value) {
  const QString setup = folder + QStringLiteral("Setup/Setup.txt");
  QList<QByteArray> lines = FileBytes(setup).split('\n');
  QByteArray& line = lines[n - 1];
  // Keeps the text up to the last ';', so "a;b;5" with value 7 becomes "a;b;7"; a line without ';'
  // is replaced whole. Splitting at LF left the CR on the line, hence the new one.
  line = line.left(line.lastIndexOf(';') + 1) + value + '\r';
  WriteFileBytes(setup, lines.join('\n'));
}

QProcessEnvironment ProgramEnvironment() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  return env;
}

bool WaitUntil(QProcess& program, const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const QDeadlineTimer deadline(limit);
  while (!done()) {
    // Tested after done(), so a condition already met counts even if the program has ended.
    if (deadline.hasExpired() || program.state() == QProcess::NotRunning) return false;
    program.waitForFinished(20);  // returns at once should the program end
  }
  return true;
}

bool SendSignal(QProcess& program, int signal) {
  const auto pid = static_cast<pid_t>(program.processId());
  return pid > 0 && ::kill(pid, signal) == 0;  // a process that has ended has id 0: never kill(0)
}
