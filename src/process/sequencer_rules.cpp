/*
 * Turns window texts, temperatures and tick differences into the numbers and display texts the
 * rest sequencer works with, and keeps no state between calls. A unit text first becomes a factor;
 * the same factor must then go to both the duration and the remaining time, or they count in
 * different units. Times are multiplied in 64 bits and clamped to 32 bits at the end, so a huge
 * entry saturates instead of wrapping to a negative time.
 */
#include "process/sequencer_rules.h"

#include <algorithm>
#include <limits>

#include "platform/colors.h"

namespace {
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();

int32_t Hold32(int64_t v) { return static_cast<int32_t>(std::clamp(v, kInt32Min, kInt32Max)); }
}  // namespace

int RestTimeFactor(const QString& unitText) { return unitText == QStringLiteral("Minuten") ? 1 : 60; }

int StirrerTimeFactor(const QString& unitText) {
  if (unitText == QStringLiteral("Sekunden")) return 1;
  if (unitText == QStringLiteral("Minuten")) return 60;
  return 3600;
}

std::optional<int> RestStartModeFromText(const QString& text) {
  if (text == QStringLiteral("Bei Rasttemperaturüberschreitung")) return 1;
  if (text == QStringLiteral("Temperaturunabhängig")) return 0;
  if (text == QStringLiteral("Bei Rasttemperaturunterschreitung")) return 2;
  return std::nullopt;
}

bool StartRuleMet(int mode, long double actual, int restTemperature) {
  switch (mode) {
    case 0:
      return true;
    case 1:
      return actual >= restTemperature;
    case 2:
      return actual <= restTemperature;
    default:
      return false;
  }
}

int32_t RestDurationMs(int units, int p) { return Hold32(int64_t{units} * 60000 * p); }

int RemainingUnits(int32_t durationMs, int32_t elapsedMs, int p) {
  const int64_t unit = int64_t{60000} * p;
  // Half a unit less 1 ms makes Round, which takes halves to even, act as rounding up. With p = 1,
  // 60001 ms left gives 90000 / 60000 = 1.5, so 2; exactly 60000 ms gives just under 1.5, so 1.
  const int64_t numerator = int64_t{durationMs} - elapsedMs + unit / 2 - 1;
  const long long units = Round(static_cast<long double>(numerator) / unit);
  return units < 0 ? 0 : static_cast<int>(units);
}

int RestProgressPercent(int32_t elapsedMs, int32_t durationMs) {
  // Also keeps the division below from dividing by zero.
  if (durationMs == 0) return 100;
  return static_cast<int>(Round(static_cast<long double>(elapsedMs) / durationMs * 100));
}

unsigned StirrerPhaseMs(int time, int q) {
  return static_cast<unsigned>(Hold32(int64_t{std::max(time, 0)} * 1000 * q + 100));
}

int PulseBandIndex(long double target) {
  if (target < 60) return 0;
  if (target < 70) return 1;
  if (target < 80) return 2;
  if (target < 90) return 3;
  return 4;
}

QString TargetCaption(long double target) { return FormatFloatFixed(target, 1) + QStringLiteral(" °C"); }

QColor StartModeColour(const QString& modeText) {
  if (modeText == QStringLiteral("Bei Rasttemperaturüberschreitung")) return clRed;
  if (modeText == QStringLiteral("Bei Rasttemperaturunterschreitung")) return clSkyBlue;
  return clWhite;
}

int SumOfIntegerTexts(const QStringList& texts) {
  // Summed in 64 bits so that clamping happens once, on the final total.
  int64_t sum = 0;
  for (const QString& t : texts) sum += StrToInt(t);
  return Hold32(sum);
}

QString ProcessLogRelativePath(const QString& recipeName, TDateTime pressed) {
  // In the format, mm is the month and nn the minutes.
  return QStringLiteral("log\\log_") + recipeName + u'_' + FormatDateTime(QStringLiteral("ddmmyyyyhhnnss"), pressed) +
         QStringLiteral(".log");
}
