// Reading the sensor file's last line and counting up to 101 lines must cost the same for a
// short file and for a long one: it reads from the end.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "sensor/sensor_file.h"

namespace {

QString SensorFileOf(qint64 bytes) {
  static QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("log_%1.txt").arg(bytes));
  if (QFile::exists(path)) return path;
  const QByteArray line = "01-01-2000 00:00:00;21.0\r\n";
  QByteArray content;
  content.reserve(bytes + line.size());
  while (content.size() < bytes) content += line;
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(content);
  return path;
}

void ReadTail(benchmark::State& state, qint64 bytes) {
  const QString path = SensorFileOf(bytes);
  for (auto _ : state) {
    SensorFileTail tail = ReadSensorFileTail(path);
    benchmark::DoNotOptimize(tail);
  }
}

void BM_SensorTail_100Lines(benchmark::State& state) { ReadTail(state, 100 * 26); }
void BM_SensorTail_10MB(benchmark::State& state) { ReadTail(state, 10 * 1024 * 1024); }

}  // namespace

BENCHMARK(BM_SensorTail_100Lines);
BENCHMARK(BM_SensorTail_10MB);
