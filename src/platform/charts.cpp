/*
 * Range checks for axes, sorted insertion of points and attachment of series without duplicates.
 */
#include "platform/charts.h"

#include <algorithm>

void TChartAxis::SetMinimum(double v) {
  if (v > max_) throw EChartError();
  min_ = v;
}

void TChartAxis::SetMaximum(double v) {
  if (v < min_) throw EChartError();
  max_ = v;
}

void TChartSeries::AddXY(double x, double y) {
  // upper_bound lands behind equal x: adding 2 to 1, 2, 3 inserts at index 2.
  auto at = std::upper_bound(points_.begin(), points_.end(), x, [](double v, const TChartPoint& p) { return v < p.x; });
  points_.insert(at, TChartPoint{x, y});
}

void TChart::Attach(TChartSeries* s) {
  if (std::find(Series.begin(), Series.end(), s) == Series.end()) Series.push_back(s);
}
