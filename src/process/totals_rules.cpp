/*
 * Works out the figures of the whole recipe and picks those that the current view of the totals
 * panel shows. ComputeTotals turns the ticked rests and temperatures into totals, remaining times
 * and percentages; TotalsDisplayOf then selects from them by the button's caption. That caption is
 * the only record of the current view, so it is looked up in a table in both directions.
 * Conversions are clamped to 32 bits and zero divisors are caught, so odd entries give a limit
 * value instead of undefined behaviour.
 */
#include "process/totals_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();

int Hold32(int64_t v) { return static_cast<int>(std::clamp(v, kInt32Min, kInt32Max)); }

// Round half to even, held within the 32-bit range before the conversion, which is
// undefined for values an integer cannot hold.
int RoundHeld(long double x) {
  // NaN passes through clamp unchanged and has no integer value, so it is caught first.
  if (std::isnan(x)) return 0;
  return static_cast<int>(
      Round(std::clamp(x, static_cast<long double>(kInt32Min), static_cast<long double>(kInt32Max))));
}

// Minutes to heat by `kelvin` at `rate`; a rate of 0 heats in no time, so that the update
// always completes.
int HeatingMinutes(long double kelvin, long double rate) {
  if (rate == 0.0L) return 0;
  // A kettle already hotter than the target gives a negative time, which counts as 0.
  return std::max(RoundHeld(kelvin / rate), 0);
}

// The share done of a total, in percent; `shift` is subtracted before rounding.
int PercentDone(int total, int remaining, long double shift) {
  // Nothing to do counts as done, which also avoids dividing by zero.
  if (total <= 0) return 100;
  return RoundHeld(static_cast<long double>(int64_t{total} - remaining) / total * 100 - shift);
}
}  // namespace

// Example: rests of 30 at 52 °C (100 % done) and 60 at 72 °C (50 %), start 20 °C, now 62 °C, 1
// degree per minute, 30 remaining. Rest time is 90 and its progress 6000 / 90 = 66.7, shown as 66.
// Heating takes 52 minutes with 10 left, so 81 %. The process takes 142 with 40 left, so 71 %.
TProcessTotals ComputeTotals(const TTotalsInputs& in) {
  TProcessTotals t;
  int64_t restTime = 0, weighted = 0;
  for (const TRestFigures& r : in.Rests) {
    restTime += r.Duration;
    // Weighting by duration makes a long rest count for more than a short one.
    weighted += int64_t{r.Progress} * r.Duration;
    // Heating is reckoned as one rise to the hottest rest, whatever the order of the rests.
    t.MaxRestTemperature = std::max(t.MaxRestTemperature, r.Temperature);
  }
  t.TotalRestTime = Hold32(restTime);
  t.TotalHeatingTime =
      HeatingMinutes(static_cast<long double>(t.MaxRestTemperature) - in.StartTemperature, in.HeatingRatePerMinute);
  t.RemainingHeatingTime =
      HeatingMinutes(static_cast<long double>(t.MaxRestTemperature) - in.ActualTemperature, in.HeatingRatePerMinute);
  // Round(x - 0.5) is the whole part of x, except that an odd whole x gives x - 1.
  t.TotalRestProgress =
      t.TotalRestTime > 0 ? RoundHeld(static_cast<long double>(weighted) / t.TotalRestTime - 0.5L) : 100;
  t.TotalProcessTime = Hold32(int64_t{t.TotalHeatingTime} + t.TotalRestTime);
  t.RemainingProcessTime = Hold32(int64_t{t.RemainingHeatingTime} + in.RemainingRestTotal);
  t.HeatingProgress = PercentDone(t.TotalHeatingTime, t.RemainingHeatingTime, 0.0L);
  // The shift keeps an unfinished process from showing 100: 99.9 becomes 99.4 and rounds to 99,
  // while exactly 100 becomes 99.5 and rounds to the even 100. The heating figure has no shift and
  // shows 100 from just above 99.5.
  t.ProcessProgress = PercentDone(t.TotalProcessTime, t.RemainingProcessTime, 0.5L);
  return t;
}

namespace {
struct ViewName {
  TTotalsView view;
  const char16_t* caption;
};
// These texts are compared exactly with the button's caption; a caption not listed here has no
// view.
constexpr ViewName kViews[] = {{TTotalsView::tvRest, u"Gesamtrast"},
                               {TTotalsView::tvHeating, u"Gesamtheizzeit"},
                               {TTotalsView::tvProcess, u"Gesamtprozeß"},
                               {TTotalsView::tvEta, u"ETA"}};
}  // namespace

QString TotalsViewCaption(TTotalsView view) {
  for (const ViewName& v : kViews)
    if (v.view == view) return QString::fromUtf16(v.caption);
  return {};
}

std::optional<TTotalsView> TotalsViewOf(const QString& caption) {
  for (const ViewName& v : kViews)
    if (caption == QString::fromUtf16(v.caption)) return v.view;
  return std::nullopt;
}

QString NextTotalsViewCaption(const QString& caption, const QString& restTimeUnit) {
  const std::optional<TTotalsView> view = TotalsViewOf(caption);
  // An unknown caption stays as it is, so the button does not change.
  if (!view) return caption;
  switch (*view) {
    case TTotalsView::tvRest:
      // In hours the heating and process views are skipped: heating times are in minutes, and
      // their sum with a rest total in hours would mix units.
      return TotalsViewCaption(restTimeUnit == QStringLiteral("Stunden") ? TTotalsView::tvEta : TTotalsView::tvHeating);
    case TTotalsView::tvHeating:
      return TotalsViewCaption(TTotalsView::tvProcess);
    case TTotalsView::tvProcess:
      return TotalsViewCaption(TTotalsView::tvEta);
    case TTotalsView::tvEta:
      return TotalsViewCaption(TTotalsView::tvRest);
  }
  return caption;
}

long double MinutesToEnd(int remainingRestTotal, int remainingHeatingTime, int restStartMode, int p) {
  // The factor p turns the rest total into minutes. Heating is added in mode 1, where a rest waits
  // for its temperature: 2 hours of rest and 25 minutes of heating give 145 minutes, in other
  // modes 120.
  const long double rest = static_cast<long double>(remainingRestTotal) * p;
  return restStartMode == 1 ? rest + remainingHeatingTime : rest;
}

QString EstimatedEndCaption(TDateTime now, long double minutes) {
  // A TDateTime counts days, so 90 minutes add 0.0625.
  const long double end = static_cast<long double>(now) + minutes / 24 / 60;
  return FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn"), static_cast<TDateTime>(end));
}

TTotalsDisplay TotalsDisplayOf(const QString& caption, const TProcessTotals& totals, int remainingRestTotal,
                               int restStartMode, int p, TDateTime now) {
  const std::optional<TTotalsView> view = TotalsViewOf(caption);
  // Empty fields tell the caller to leave the matching control untouched, so an unknown caption
  // changes nothing on the panel.
  if (!view) return {};
  switch (*view) {
    case TTotalsView::tvRest:
      return {QString::number(remainingRestTotal), totals.TotalRestProgress, {}};
    case TTotalsView::tvHeating:
      return {QString::number(totals.RemainingHeatingTime), totals.HeatingProgress, {}};
    case TTotalsView::tvProcess:
      return {QString::number(totals.RemainingProcessTime), totals.ProcessProgress, {}};
    case TTotalsView::tvEta:
      return {
          {},
          {},
          EstimatedEndCaption(now, MinutesToEnd(remainingRestTotal, totals.RemainingHeatingTime, restStartMode, p))};
  }
  return {};
}
