// The sensor file as any sensor software, or a broken one, may leave it: the tail read from
// the end in chunks of any size agrees with a plain reading of the whole file, and its last
// line gives a number or one of the program's own errors.
#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "fuzz_support.h"
#include "platform/errors.h"
#include "platform/runtime.h"
#include "platform/textfile.h"
#include "sensor/sensor_file.h"

namespace {

// The whole file split at LF: a final LF starts no line, a CR before an LF is dropped.
SensorFileTail PlainTail(const QByteArray& bytes, int limit) {
  SensorFileTail tail;
  if (bytes.isEmpty()) return tail;
  QList<QByteArray> lines = bytes.split('\n');
  const bool endsWithLf = bytes.endsWith('\n');
  if (endsWithLf) lines.removeLast();
  tail.lines = std::min<int>(limit, int(lines.size()));
  QByteArray last = lines.isEmpty() ? QByteArray() : lines.last();
  if (endsWithLf && last.endsWith('\r')) last.chop(1);
  tail.lastLine = FromCp1252(last);
  return tail;
}

void CheckTail(const SensorFileTail& got, const SensorFileTail& expected, const char* what) {
  Check(got.lines == expected.lines, what);
  Check(got.lastLine.has_value() == expected.lastLine.has_value(), what);
  if (got.lastLine) CheckSame(got.lastLine->toUtf8(), expected.lastLine->toUtf8(), what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("log.txt"));
  const QByteArray bytes = Bytes(data, size);
  {
    QFile f(path);
    Check(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size(), "sensor file written");
  }

  struct Read {
    int limit;
    qsizetype chunk;
  };
  for (const Read r : {Read{kSensorFileMaxLines + 1, 4096}, Read{kSensorFileMaxLines + 1, 1}, Read{1, 3}, Read{4, 7}})
    CheckTail(ReadSensorFileTail(path, r.limit, r.chunk), PlainTail(bytes, r.limit), "tail as the whole file has it");

  const SensorFileTail tail = ReadSensorFileTail(path);
  if (!tail.lastLine) return 0;
  long double temperature;
  try {
    temperature = SensorTemperature(*tail.lastLine);
  } catch (const EListError&) {
    Check(SplitSensorFields(*tail.lastLine).isEmpty(), "a list error only for a line without fields");
    return 0;
  } catch (const EConvertError&) {
    Check(!TryStrToFloat(SplitSensorFields(*tail.lastLine).last()), "a conversion error only for no number");
    return 0;
  }
  const int picture = ThermometerPictureNumber(temperature);
  Check(picture >= 0 && picture <= 100, "a thermometer picture of 0..100");
  Check(FormatTemperature1(temperature).endsWith(QStringLiteral(" °C")), "a temperature caption in degrees");
  return 0;
}
