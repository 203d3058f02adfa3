// Reading the sensor file's last line and counting up to 101 lines must cost the same for a
// short file and for a long one: it reads from the end. The same holds for the files a sensor
// program gone wrong leaves: one line of 200 MB without a line end, and 100 MB of NUL bytes
// before a reading (a writer that does not append, after a shortening). The whole tick stays
// under 10 ms for both; the first is a bad reading, the second reads the value.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <unistd.h>

#include "kettle.h"
#include "platform/errors.h"
#include "sensor/sensor_file.h"

namespace {

constexpr qint64 kMB = 1024 * 1024;
const QByteArray kReading = "01-01-2000 00:00:00;65.5\r\n";

QTemporaryDir& Folder() {
  static QTemporaryDir dir;
  return dir;
}

void WriteLines(const QString& path, qint64 bytes) {
  QByteArray content;
  content.reserve(bytes + kReading.size());
  while (content.size() < bytes) content += kReading;
  QFile f(path);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(content);
}

// One line of `bytes` digits, no line end: written in pieces, it never sits in memory whole.
void WriteOneLine(const QString& path, qint64 bytes) {
  const QByteArray piece(kMB, '7');
  QFile f(path);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  for (qint64 done = 0; done < bytes; done += piece.size()) f.write(piece);
}

// NUL bytes up to `bytes`, then a reading: the gap is a hole in the file, as the writer leaves it.
void WriteGapThenReading(const QString& path, qint64 bytes) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (::pwrite(fd, kReading.constData(), size_t(kReading.size()), bytes) != kReading.size()) ::abort();
  ::close(fd);
}

QString Prepared(const QString& name, qint64 bytes, void (*write)(const QString&, qint64)) {
  const QString path = Folder().filePath(name);
  if (!QFile::exists(path)) write(path, bytes);
  return path;
}

void ReadTail(benchmark::State& state, const QString& path) {
  for (auto _ : state) {
    SensorFileTail tail = ReadSensorFileTail(path);
    benchmark::DoNotOptimize(tail);
  }
}

void BM_SensorTail_100Lines(benchmark::State& state) {
  ReadTail(state, Prepared(QStringLiteral("lines_100.txt"), 100 * 26, WriteLines));
}
void BM_SensorTail_10MB(benchmark::State& state) {
  ReadTail(state, Prepared(QStringLiteral("lines_10MB.txt"), 10 * kMB, WriteLines));
}
void BM_SensorTail_200MBLine(benchmark::State& state) {
  ReadTail(state, Prepared(QStringLiteral("line_200MB.txt"), 200 * kMB, WriteOneLine));
}
void BM_SensorTail_100MBNulThenReading(benchmark::State& state) {
  ReadTail(state, Prepared(QStringLiteral("gap_100MB.txt"), 100 * kMB, WriteGapThenReading));
}

// On the disk and out of the cache, as a file the sensor program wrote over a long time.
void Settle(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
  ::fsync(fd);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
}

// The whole tick, once a second on the file as the tick before left it: each one reads the
// end and cuts a piece off, so the file stays huge for dozens of ticks.
void Tick(benchmark::State& state, void (*write)(const QString&, qint64), qint64 bytes, bool reads) {
  Kettle k(Kettle::SetupLoaded);
  const QString sensor = k.path(QStringLiteral("Temperatur/log.txt"));
  write(sensor, bytes);
  Settle(sensor);
  k.form->ActualTemperature = 21.0L;
  double longestMs = 0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    bool readValue = true;
    try {
      k.form->Timer1Timer();
    } catch (const EConvertError&) {
      readValue = false;
    }
    longestMs = std::max(longestMs,
                         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    if (readValue != reads || (reads && k.form->ActualTemperature != 65.5L))
      state.SkipWithError(reads ? "the reading after the gap was not read" : "the huge line was taken for a reading");
  }
  state.counters["longest_ms"] = longestMs;
  state.counters["MB_left"] = double(QFile(sensor).size()) / kMB;
}

void BM_SensorTick_200MBLine(benchmark::State& state) { Tick(state, WriteOneLine, 200 * kMB, false); }
void BM_SensorTick_100MBNulThenReading(benchmark::State& state) { Tick(state, WriteGapThenReading, 100 * kMB, true); }

}  // namespace

BENCHMARK(BM_SensorTail_100Lines);
BENCHMARK(BM_SensorTail_10MB);
BENCHMARK(BM_SensorTail_200MBLine);
BENCHMARK(BM_SensorTail_100MBNulThenReading);
BENCHMARK(BM_SensorTick_200MBLine)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_SensorTick_100MBNulThenReading)->Unit(benchmark::kMillisecond)->Iterations(40);
