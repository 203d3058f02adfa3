// The sensor file as any sensor software, or a broken one, may leave it: the tail read from
// the end within any bound agrees with a plain reading of the whole file, and its last line
// gives a number or one of the program's own errors.
#include <QFile>
#include <QTemporaryDir>
#include <optional>
#include <vector>

#include "fuzz_support.h"
#include "platform/errors.h"
#include "platform/runtime.h"
#include "platform/textfile.h"
#include "sensor/sensor_file.h"

namespace {

// The whole file split into lines: a line ends at LF, or at a NUL byte once it holds text; a
// CR before its end is dropped, a final line end starts no line. Then what the bound hides: a
// file longer than it counts as `limit` lines, and a last line begun before it shows as "…"
// and the end of what of it lies within, back to a separator and 32 characters at most.
SensorFileTail PlainTail(const QByteArray& bytes, int limit, qsizetype bound) {
  struct Line {
    qsizetype begin;
    QByteArray text;
    bool ended;
  };
  std::vector<Line> lines;
  Line line{0, {}, false};
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\n' || (c == '\0' && !line.text.isEmpty())) {
      line.ended = true;
      lines.push_back(line);
      line = {i + 1, {}, false};
    } else if (c == '\0') {
      line.begin = i + 1;
    } else {
      line.text += c;
    }
  }
  if (!line.text.isEmpty()) lines.push_back(line);

  SensorFileTail tail;
  if (bytes.isEmpty()) return tail;
  const qsizetype from = bytes.size() - bound - 1;  // the byte before the bound
  const bool beyond = from > 0;
  tail.lines = beyond ? limit : std::min<int>(limit, int(lines.size()));
  if (lines.empty()) {
    if (beyond) tail.lastLine = QStringLiteral("…");
    return tail;
  }
  const Line& last = lines.back();
  QByteArray text = last.text;
  if (last.ended && text.endsWith('\r')) text.chop(1);
  if (beyond && last.begin <= from) {
    const qsizetype end = last.begin + text.size();
    const QByteArray seen = bytes.mid(from, std::max<qsizetype>(0, end - from));
    qsizetype keep = 0;
    while (keep < seen.size() && keep < 32) {
      const char c = seen[seen.size() - 1 - keep];
      if (uchar(c) <= 32 || c == ';' || c == '"') break;
      ++keep;
    }
    tail.lastLine = QStringLiteral("…") + FromCp1252(seen.right(keep));
    return tail;
  }
  tail.lastLine = FromCp1252(text);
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
    qsizetype bound;
  };
  for (const Read r : {Read{kSensorFileMaxLines + 1, kSensorTailBytes}, Read{kSensorFileMaxLines + 1, 1},
                       Read{kSensorFileMaxLines + 1, 40}, Read{1, 3}, Read{4, 7}})
    CheckTail(ReadSensorFileTail(path, r.limit, r.bound), PlainTail(bytes, r.limit, r.bound),
              "tail as the whole file has it");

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
