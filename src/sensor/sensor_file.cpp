#include "sensor/sensor_file.h"

#include <QFileInfo>
#include <algorithm>

#include "platform/delimited.h"
#include "platform/errors.h"
#include "platform/file_utils.h"
#include "platform/runtime.h"
#include "platform/textfile.h"

namespace {

// What is shown of a last line that begins before the bound: its end, never more than this.
constexpr qsizetype kCutLineShown = 32;

bool Separates(char c) { return uchar(c) <= 32 || c == ';' || c == '"'; }

QString CutLine(const QByteArray& line) {
  qsizetype from = line.size();
  while (from > 0 && line.size() - from < kCutLineShown && !Separates(line[from - 1])) --from;
  return QStringLiteral("…") + FromCp1252(line.mid(from));
}

}  // namespace

SensorFileTail ReadSensorFileTail(const QString& realPath, int limit, qsizetype bound) {
  // Only a regular file: a named pipe in its place would hold the tick in the open.
  TReadFileStream file(realPath);
  SensorFileTail tail;
  const qint64 size = file.Size();
  if (size == 0) return tail;

  // One byte before the bound tells whether a line begins right at it.
  const qint64 from = std::max<qint64>(0, size - bound - 1);
  const QByteArray bytes = file.ReadAt(from, size - from);
  const bool whole = from == 0;

  qsizetype lines = 0, lineBegin = 0, lastBegin = -1, lastEnd = -1;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c != '\n' && c != '\0') continue;
    // A NUL ends a line that has begun; right after a line end it only stands in a gap.
    if (c == '\n' || i > lineBegin) {
      ++lines;
      lastBegin = lineBegin;
      lastEnd = i;
    }
    lineBegin = i + 1;
  }
  const bool unfinished = lineBegin < bytes.size();
  if (unfinished) {
    ++lines;
    lastBegin = lineBegin;
    lastEnd = bytes.size();
  }
  tail.lines = whole ? int(std::min<qsizetype>(limit, lines)) : limit;
  if (lastBegin < 0) {  // nothing but NUL bytes
    if (!whole) tail.lastLine = CutLine({});
    return tail;
  }
  QByteArray line = bytes.mid(lastBegin, lastEnd - lastBegin);
  if (!unfinished && line.endsWith('\r')) line.chop(1);
  tail.lastLine = !whole && lastBegin == 0 ? CutLine(line) : FromCp1252(line);
  return tail;
}

void RewriteSensorFile(const QString& realPath, const QString& line) {
  TTextFile file;
  file.AssignFile(realPath);
  file.Rewrite();  // truncates the same file; it is never deleted
  file.WriteLn(line);
  file.CloseFile();
}

void ShortenSensorFile(const QString& realPath, const QString& lastLine) {
  const qint64 size = QFileInfo(realPath).size();
  if (size - kSensorShrinkBytes <= kSensorTailBytes) return RewriteSensorFile(realPath, lastLine);
  // A line end first: what is left may end in the middle of a line.
  ReplaceFileEnd(realPath, size - kSensorShrinkBytes, "\r\n" + ToCp1252(lastLine) + "\r\n");
}

QStringList SplitSensorFields(const QString& line) {
  // NUL separates too: a writer that does not append leaves a run of zero bytes where the
  // file was cut short.
  QString text = line;
  text.replace(QChar(0), u' ');
  return SplitDelimitedText(text);
}

long double SensorTemperature(const QString& line) {
  const QStringList fields = SplitSensorFields(line);
  if (fields.isEmpty()) throw EListError::IndexTooLarge(-1);
  return StrToFloat(fields.last());
}

int ThermometerPictureNumber(long double temperature) {
  if (!(temperature >= 0)) return 0;
  if (temperature > 100) return 100;
  return int(Round(temperature));
}
