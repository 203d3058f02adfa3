/*
 * Turns the captions, outputs and process flags handed over by WriteDisplayFile into the text
 * lines it writes, touching no file itself.
 */
#include "records/status_text.h"

namespace {
// Cuts three characters whatever they are: "65 °C" gives "65", a shorter caption an empty line, so
// later lines keep their place.
QString WithoutUnit(const QString& caption) { return caption.left(std::max<qsizetype>(0, caption.size() - 3)); }
// An output holds its channel's configured weight, not just 1.
QString Bit(int out) { return out != 0 ? QStringLiteral("1") : QStringLiteral("0"); }
}  // namespace

QStringList DisplayStatusLines(const TDisplayStatus& s) {
  QStringList lines{WithoutUnit(s.ActualCaption),
                    WithoutUnit(s.TargetCaption),
                    Bit(s.HeatingOut),
                    Bit(s.StirrerOut),
                    Bit(s.Relay4Out),
                    Bit(s.AlarmOut)};
  if (s.ProcessRunning) lines << QStringLiteral("aktiv");
  if (s.ProcessStopped) lines << QStringLiteral("inaktiv");
  if (s.ProcessPaused) lines << QStringLiteral("pausiert");
  return lines;
}
