#pragma once
// The whole-recipe figures behind the totals panel, and which of them the panel shows.
#include <QString>
#include <optional>
#include <vector>

#include "platform/runtime.h"

// What the totals update needs of one ticked rest: its duration (rest-time units), its
// temperature (°C) and its progress (%) as its gauge reads it.
struct TRestFigures {
  int Duration = 0;
  int Temperature = 0;
  int Progress = 0;
};

struct TTotalsInputs {
  int RemainingRestTotal = 0;       // rest-time units, the sum of the remaining times
  std::vector<TRestFigures> Rests;  // the ticked rests only
  int StartTemperature = 0;         // °C at the last fresh start
  long double ActualTemperature = 0.0L;
  long double HeatingRatePerMinute = 0.0L;  // K per minute
};

// Beside the window's RemainingRestTotal and StartTemperature, the figures of the whole
// recipe; times in rest-time units, heating in minutes, progress in percent (unclamped).
struct TProcessTotals {
  int TotalRestTime = 0;
  int TotalRestProgress = 0;
  int MaxRestTemperature = 0;
  int TotalHeatingTime = 0;
  int RemainingHeatingTime = 0;
  int TotalProcessTime = 0;
  int RemainingProcessTime = 0;
  int HeatingProgress = 0;
  int ProcessProgress = 0;
  bool operator==(const TProcessTotals&) const = default;
};

// Sums are exact; quotients are taken in extended precision and rounded half to even.
// A heating rate of exactly 0 gives heating times of 0; heating times below 0 count as 0,
// and every figure is held within the 32-bit range.
TProcessTotals ComputeTotals(const TTotalsInputs& in);

// The view is the caption of the view button.
enum class TTotalsView { tvRest, tvHeating, tvProcess, tvEta };
QString TotalsViewCaption(TTotalsView view);
std::optional<TTotalsView> TotalsViewOf(const QString& caption);

// The caption after a press of the view button. In hours the heating and process views
// are left out, since they count heating in minutes; an unknown caption stays.
QString NextTotalsViewCaption(const QString& caption, const QString& restTimeUnit);

// What the panel shows in a view: the number and the gauge, or the estimated end.
struct TTotalsDisplay {
  std::optional<QString> Number;   // Edit53
  std::optional<int> Progress;     // Gauge11
  std::optional<QString> EndTime;  // Panel5
  bool operator==(const TTotalsDisplay&) const = default;
};

// Minutes to the estimated end: the rest time left in minutes (p minutes per rest-time
// unit), plus the heating time left when the rest clocks wait for the heating (start
// mode 1).
long double MinutesToEnd(int remainingRestTotal, int remainingHeatingTime, int restStartMode, int p);

// The estimated end, "dd.mm.yyyy hh:nn" with the seconds dropped.
QString EstimatedEndCaption(TDateTime now, long double minutes);

// The display of one view; nothing for a caption that is no view.
TTotalsDisplay TotalsDisplayOf(const QString& caption, const TProcessTotals& totals, int remainingRestTotal,
                               int restStartMode, int p, TDateTime now);
