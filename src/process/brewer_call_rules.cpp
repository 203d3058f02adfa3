/*
 * Builds the prompt text and steps its left offset down as the text grows: 49 characters give 350,
 * 50 give 265, 90 give 100.
 */
#include "process/brewer_call_rules.h"

QString BrewerCallMessage(const QString& callText) {
  QString msg = QStringLiteral("Rast wurde beendet !\r");
  if (!callText.isEmpty()) msg += u'\r' + callText + u'\r';
  return msg + QStringLiteral("\r- OK um Brauvorgang fortzusetzen.");
}

int BrewerCallLeftOffset(qsizetype callTextLength) {
  if (callTextLength < 50) return 350;
  if (callTextLength < 70) return 265;
  if (callTextLength < 90) return 180;
  return 100;
}
