#include "platform/launcher.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

bool SystemProcessLauncher::Run(const QString& file, const QString& workingDir, ShowMode mode) {
  // A bare name would be looked up in PATH; only the file named is to run.
  const QFileInfo info(file);
  if (file.isEmpty() || !info.isFile() || !info.isExecutable()) return false;
  QProcess process;
  if (mode == ShowNormal) {
    // A window of its own, for a script that talks with the brewer.
    const QString terminal = QStandardPaths::findExecutable(QStringLiteral("x-terminal-emulator"));
    if (terminal.isEmpty()) return false;
    process.setProgram(terminal);
    process.setArguments({QStringLiteral("-e"), info.absoluteFilePath()});
    process.setWorkingDirectory(workingDir);
    return process.startDetached();
  }
  process.setProgram(info.absoluteFilePath());
  process.setWorkingDirectory(workingDir);
  process.setStandardInputFile(QProcess::nullDevice());
  return process.startDetached();
}
