#pragma once
// Pure rules of the log view: reading a row's time and numbers, thinning the points to the
// chart's columns, and the zoom and scroll steps over the window of drawn rows.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

// "dd.mm.yyyy" + "hh:mm:ss" as days with the time as fraction.
std::optional<double> LogRowTime(QStringView date, QStringView time);
std::optional<double> LogCellNumber(QStringView cell);  // decimal point '.'
// The same of cells in Windows-1252, as the log table holds them.
std::optional<double> LogRowTime(QByteArrayView date, QByteArrayView time);
std::optional<double> LogCellNumber(QByteArrayView cell);

// A log line's time and numbers, each read as above.
struct TLogRow {
  double x = 0;                   // the date and time as days
  std::array<double, 8> value{};  // columns 2 to 7 as numbers
  uint8_t readable = 0;           // bit 0: x, bit c: column c
  bool Has(int bit) const { return readable >> bit & 1; }
};
// From the line's first eight cells (the date, the time, columns 2 to 7).
TLogRow ReadLogCells(std::span<const QByteArrayView, 8> cells);
// From the line itself, each cell ended by the delimiter; in one pass for the form the log
// writes.
TLogRow ReadLogLine(QByteArrayView line, char delimiter);

struct ChartWindow {
  int first = 0, end = 0;  // rows first .. end-1 are drawn
  bool operator==(const ChartWindow&) const = default;
};
ChartWindow FullChartWindow(int rowCount);

// Result of a step: the new window and the button states it sets (unset: left as it was).
struct ChartStep {
  ChartWindow window;
  bool draw = true;
  std::optional<bool> zoomIn, zoomOut, scrollLeft, scrollRight;
};
ChartStep ZoomInStep(ChartWindow w, int rowCount);  // the row count plays no part
ChartStep ZoomOutStep(ChartWindow w, int rowCount);
ChartStep ScrollRightStep(ChartWindow w, int rowCount);
ChartStep ScrollLeftStep(ChartWindow w, int rowCount);

#include <vector>

#include "platform/charts.h"

// Thins points given in ascending x to at most four per device column of `columns` equal
// columns over [x0, x1]: the first, lowest, highest and last of each column, in the order
// they came, so that no switch, peak or step direction is lost.
class ColumnThinner {
public:
  ColumnThinner(double x0, double x1, int columns, std::vector<TChartPoint>& out);
  void Add(double x, double y);
  void Flush();  // hands over the column in progress

private:
  struct Kept {
    long long seq;
    TChartPoint p;
  };
  int ColumnOf(double x) const;
  std::vector<TChartPoint>& out_;
  double x0_, scale_;
  int columns_;
  int column_ = -1;
  long long seq_ = 0;
  Kept first_{}, low_{}, high_{}, last_{};
};

// Thins an on/off trace, given in ascending x as steps (a change is two points of one x), to
// what `columns` equal columns over [x0, x1] can show: in a column that holds a change, one
// vertical edge at its first change, spanning every value the column holds and ending at the
// value it leaves with; nothing in a column without a change. The first and the last point
// stay, so that the trace runs over the whole window.
class StepThinner {
public:
  StepThinner(double x0, double x1, int columns, std::vector<TChartPoint>& out);
  void Add(double x, double y);
  void Flush();  // hands over the column in progress and the last point

private:
  void Emit(double x, double y);
  void EndColumn();
  std::vector<TChartPoint>& out_;
  double x0_, scale_;
  int columns_;
  int column_ = -1;                          // of the last point added; -1 before the first
  double entered_ = 0, low_ = 0, high_ = 0;  // the value the column began with, its extremes
  bool changed_ = false;
  double firstChange_ = 0;
  TChartPoint last_{};
};
