/*
 * Turns one log record into the semicolon-separated text line that LogTimerTimer writes to the
 * process log.
 */
#include "records/log_line.h"

#include <QStringList>

namespace {
QString OnOff(int out) { return out > 0 ? QStringLiteral("1") : QStringLiteral("0"); }
}  // namespace

QString ProcessLogLine(const TLogRecord& r) {
  const QStringList fields{FormatDateTime(QStringLiteral("dd.mm.yyyy"), r.Stamp),
                           FormatDateTime(QStringLiteral("hh:nn:ss"), r.Stamp),
                           OnOff(r.HeatingOut),
                           OnOff(r.StirrerOut),
                           OnOff(r.Relay4Out),
                           r.BrewerCall ? QStringLiteral("1") : QStringLiteral("0"),
                           FloatToStr(r.Actual),
                           FloatToStr(r.Target)};
  // SliceDelimitedLines drops the text after the last delimiter, so without the closing ';' the
  // target temperature would be lost on reading.
  return fields.join(u';') + u';';
}
