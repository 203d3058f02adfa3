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

namespace {
// Drops points that lie on the straight line between their neighbours, vertical or
// horizontal, and points repeated.
void Push(std::vector<TChartPoint>& out, TChartPoint p) {
  auto same = [](const TChartPoint& a, const TChartPoint& b) { return a.x == b.x && a.y == b.y; };
  if (!out.empty() && same(out.back(), p)) return;
  while (out.size() >= 2) {
    const TChartPoint& a = out[out.size() - 2];
    const TChartPoint& b = out.back();
    if (!((a.x == b.x && b.x == p.x) || (a.y == b.y && b.y == p.y))) break;
    out.pop_back();
  }
  if (!out.empty() && same(out.back(), p)) return;
  out.push_back(p);
}
}  // namespace

std::vector<TChartPoint> StepArea(const std::vector<TChartPoint>& steps, double x0, double x1, int columns) {
  if (steps.empty() || !(x1 > x0) || columns < 1) return steps;
  const double width = (x1 - x0) / columns;
  auto columnOf = [&](double x) {
    const double c = (x - x0) / width;
    return !(c > 0) ? 0 : c >= columns ? columns - 1 : int(c);
  };
  std::vector<TChartPoint> out;
  double level = steps.front().y;
  Push(out, steps.front());
  for (size_t i = 0; i < steps.size();) {
    const int c = columnOf(steps[i].x);
    size_t j = i;
    while (j < steps.size() && columnOf(steps[j].x) == c) ++j;
    // steps [i, j) lie in column c; the column begins at `level` and ends at b
    const double a = level, b = steps[j - 1].y;
    double high = a;
    size_t firstChange = j;
    for (size_t k = i; k < j; ++k) {
      if (steps[k].y > high) high = steps[k].y;
      if (firstChange == j && steps[k].y != a) firstChange = k;
    }
    if (firstChange < j) {
      if (a == b || high > std::max(a, b)) {
        // a pulse or a peak: the whole column at its highest (a gap below `a` fills nothing)
        if (high > a || high > b) {
          const double left = std::max(x0 + c * width, out.back().x);
          const double right = std::min(x0 + (c + 1) * width, steps.back().x);
          Push(out, {left, a});
          Push(out, {left, high});
          Push(out, {right, high});
          Push(out, {right, b});
        }
      } else if (a < b) {
        Push(out, {steps[firstChange].x, a});  // up at the first change
        Push(out, {steps[firstChange].x, b});
      } else {
        size_t fall = j - 1;  // down at the last: the first point of the run it ends on
        while (fall > i && steps[fall - 1].y == b) --fall;
        Push(out, {steps[fall].x, a});
        Push(out, {steps[fall].x, b});
      }
    }
    level = b;
    i = j;
  }
  Push(out, {steps.back().x, level});
  return out;
}
