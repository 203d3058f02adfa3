
#include "form1.h"
#include "platform/errors.h"
#include "platform/file_utils.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "records/status_text.h"

namespace {
void WriteLines(const QString& path, const QStringList& lines) {
  TTextFile file;
  file.AssignFile(path);
  file.Rewrite();
  for (const QString& line : lines) file.WriteLn(line);
  file.CloseFile();
}
}  // namespace

// Another program may read the file at any moment, so it is written whole beside the old
// one and renamed over it; only where that fails is it rewritten in place. Failures are not
// reported: the next tick writes it again.
void TForm1::WriteDisplayFile(const QString& FileName) {
  const QStringList lines =
      DisplayStatusLines({Panel1->Caption(), Panel4->Caption(), Outputs.HeatingOut, Outputs.StirrerOut,
                          Outputs.Relay4Out, Outputs.AlarmOut, (ProcessRunning || LaunchingRun) && !ProgramEnded,
                          ProcessStopped || ProgramEnded, ProcessPaused && !ProgramEnded});
  const QString path = RealPath(FileName, QString());
  if (IsNonRegularFile(path)) return;  // a pipe or a folder in its place is never replaced
  const QString temp = path + QStringLiteral(".tmp");
  try {
    WriteLines(temp, lines);
    if (RenameReplacing(temp, path)) return;
  } catch (const Exception&) {
  }
  DeleteFile(temp);
  try {
    WriteLines(path, lines);
  } catch (const Exception&) {
  }
}
