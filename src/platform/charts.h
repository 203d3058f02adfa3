#pragma once
// Chart model with the old chart library's axis rules: an axis refuses a minimum above its
// maximum and a maximum below its minimum. Series keep their points in ascending x order,
// equal x in the order added.
#include <QColor>
#include <QString>
#include <vector>

class EChartError : public std::exception {
public:
  const char* what() const noexcept override { return "Axis range refused"; }
};

class TChartAxis {
public:
  double Minimum() const { return min_; }
  double Maximum() const { return max_; }
  void SetMinimum(double v);  // EChartError when above Maximum
  void SetMaximum(double v);  // EChartError when below Minimum
  bool Automatic = true;
  QString DateTimeFormat;

private:
  double min_ = 0, max_ = 0;
};

struct TChartPoint {
  double x, y;
};

class TChartSeries {
public:
  enum Kind { Line, Area };  // an area is filled down to the bottom of its chart
  TChartSeries(const QString& title, QColor color, Kind kind = Line, bool outline = true)
      : Title(title), Color(color), SeriesKind(kind), Outline(outline) {}
  QString Title;
  QColor Color;
  Kind SeriesKind;
  bool Outline;  // an area's upper edge drawn as a line
  bool XDateTime = false;
  void Clear() { points_.clear(); }
  void AddXY(double x, double y);
  // Replaces the points by ones already in ascending x order.
  void Assign(std::vector<TChartPoint> points) { points_ = std::move(points); }
  const std::vector<TChartPoint>& Points() const { return points_; }

private:
  std::vector<TChartPoint> points_;
};

class TChart {
public:
  TChartAxis LeftAxis, BottomAxis;
  std::vector<TChartSeries*> Series;  // attached series, not owned
  void Attach(TChartSeries* s);
};

// The upper edge of a step series' filled area as `columns` equal columns over [x0, x1] can
// show it, each change a vertical edge (two points of one x). A column in which the series
// changes once keeps its edge where it is; a column in which it goes and comes back (a pulse
// or a gap shorter than the column) is filled to its highest value over the whole column, so
// that a short pulse still shows and dense pulses merge into one area. Runs on one level are
// one segment: the edge has as many points as there are visible changes.
std::vector<TChartPoint> StepArea(const std::vector<TChartPoint>& steps, double x0, double x1, int columns);
