#include "sensor/sensor_file.h"

#include <algorithm>

#include "platform/delimited.h"
#include "platform/errors.h"
#include "platform/file_utils.h"
#include "platform/runtime.h"
#include "platform/textfile.h"

SensorFileTail ReadSensorFileTail(const QString& realPath, int limit, qsizetype chunk) {
  // Only a regular file: a named pipe in its place would hold the tick in the open.
  TReadFileStream file(realPath);
  SensorFileTail tail;
  const qint64 size = file.Size();
  if (size == 0) return tail;

  // `bytes` is the file from `start` to the end it had when we began; it grows backwards,
  // twice as far each time, until it holds `limit` line ends and the whole last line.
  QByteArray bytes;
  qint64 start = size;
  qsizetype lineFeeds = 0;
  qsizetype lineEnd = 0, lineBegin = -1;
  bool endsWithLf = false;
  for (qint64 step = std::max<qsizetype>(chunk, 1);; step *= 2) {
    const qint64 from = std::max<qint64>(0, start - step);
    const QByteArray piece = file.ReadAt(from, start - from);
    lineFeeds += piece.count('\n');
    bytes.prepend(piece);
    start = from;

    endsWithLf = bytes.endsWith('\n');
    lineEnd = bytes.size() - (endsWithLf ? 1 : 0);
    lineBegin = -1;
    for (qsizetype i = lineEnd - 1; i >= 0; --i)
      if (bytes[i] == '\n') {
        lineBegin = i + 1;
        break;
      }
    if (start == 0 && lineBegin < 0) lineBegin = 0;
    tail.lines = int(std::min<qsizetype>(limit, lineFeeds + (endsWithLf ? 0 : 1)));
    if (start == 0 || (tail.lines >= limit && lineBegin >= 0)) break;
  }
  QByteArray line = bytes.mid(lineBegin, lineEnd - lineBegin);
  if (endsWithLf && line.endsWith('\r')) line.chop(1);
  tail.lastLine = FromCp1252(line);
  return tail;
}

void RewriteSensorFile(const QString& realPath, const QString& line) {
  TTextFile file;
  file.AssignFile(realPath);
  file.Rewrite();  // truncates the same file; it is never deleted
  file.WriteLn(line);
  file.CloseFile();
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
