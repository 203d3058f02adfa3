/*
 * Picks the batch file due on a change; an empty `last` differs even from output 0.
 */
#include "relay/batch_rules.h"

TBatchRun BatchRunFor(int out, std::optional<int> last) {
  if (out == last) return TBatchRun::brNone;
  return out != 0 ? TBatchRun::brOnFile : TBatchRun::brOffFile;
}

QString BatchFailureMessage(const QString& path) {
  return QStringLiteral("Es ist ein Fehler beim ausführen von ") + path + QStringLiteral(" aufgetreten");
}
