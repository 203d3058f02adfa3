#pragma once
// Pure rules of the log view: splitting log lines into cells, reading a row's time, and the
// zoom and scroll steps over the window of drawn rows.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

QStringList SplitFileLines(const QString& text);  // CR LF, CR or LF; a last line without end counts
// Text before each delimiter, one cell each; the text after the last one is dropped; a line
// without delimiter gives one empty cell.
QStringList SplitDelimitedCells(const QString& line, QChar delimiter);
// "dd.mm.yyyy" + "hh:mm:ss" as days with the time as fraction.
std::optional<double> LogRowTime(const QString& date, const QString& time);
std::optional<double> LogCellNumber(const QString& cell);  // decimal point '.'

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
