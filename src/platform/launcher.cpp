#include "platform/launcher.h"

#include <QFileInfo>
#include <QProcess>

bool SystemProcessLauncher::Run(const QString& file, const QString& workingDir, ShowMode) {
  // A bare name would be looked up in PATH; only the file named is to run.
  const QFileInfo info(file);
  if (file.isEmpty() || !info.isFile() || !info.isExecutable()) return false;
  QProcess process;
  process.setProgram(info.absoluteFilePath());
  process.setWorkingDirectory(workingDir);
  process.setStandardInputFile(QProcess::nullDevice());
  return process.startDetached();
}
