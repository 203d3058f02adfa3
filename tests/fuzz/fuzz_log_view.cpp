// A log as any run, editor or broken disk may leave it: the compact table holds the cells a
// plain split of each line gives, the fast readings of times and numbers agree with Qt's,
// the zoom and scroll steps keep the window inside the table, and the thinned points keep
// at most four per column, in order, with the window's lowest and highest value, and a trace's
// steps one edge per column.
#include <QDate>
#include <QTime>
#include <algorithm>

#include "fuzz_support.h"
#include "platform/textfile.h"
#include "records/log_table.h"
#include "records/log_view_rules.h"

namespace {

// Each line split as the loader's rule says, one cell at a time.
QStringList PlainCells(const QString& line) {
  QStringList cells;
  QString rest = line;
  qsizetype at;
  // Only text before a ';' becomes a cell: "a;b;c" gives "a" and "b", and the unterminated "c" is
  // dropped.
  while ((at = rest.indexOf(u';')) >= 0) {
    cells << rest.left(at);
    // The cut takes effect after the first separator: the first cell may have any length, but
    // whatever lies more than 999 characters past that separator is lost.
    rest = rest.mid(at + 1).left(999);
  }
  // A line without any separator still has one cell, an empty one.
  if (cells.isEmpty()) cells << QString();
  return cells;
}

QStringList PlainLines(const QString& text) {
  QStringList lines;
  QString cur;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\r' || c == u'\n') {
      lines << cur;
      cur.clear();
      // CR LF counts as one line end, while a lone CR or LF ends a line too: "a\r\nb\r\rc" gives
      // "a", "b", "" and "c".
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else {
      cur += c;
    }
  }
  // A final line end starts no further line, and empty text gives no lines at all.
  if (!cur.isEmpty()) lines << cur;
  return lines;
}

std::optional<double> QtRowTime(QStringView date, QStringView time) {
  const QDate d = QDate::fromString(date.trimmed().toString(), u"dd.MM.yyyy");
  const QTime t = QTime::fromString(time.trimmed().toString(), u"hh:mm:ss");
  if (!d.isValid() || !t.isValid()) return std::nullopt;
  // Days since 30.12.1899 plus the fraction of the day in milliseconds: 01.01.1900 at 12:00:00
  // gives 2.5.
  return double(QDate(1899, 12, 30).daysTo(d)) + t.msecsSinceStartOfDay() / 86400000.0;
}

std::optional<double> QtNumber(QStringView cell) {
  bool ok = false;
  const double v = cell.trimmed().toDouble(&ok);
  // A comma anywhere rules the cell out: "20,5" is no number, while " 20.5 " reads as 20.5.
  if (!ok || cell.contains(u',')) return std::nullopt;
  return v;
}

bool Same(std::optional<double> a, std::optional<double> b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || *a == *b || (std::isnan(*a) && std::isnan(*b));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Both bytes stay part of the log text as well; they only steer the window steps and the column
  // count further down.
  const uint8_t steps = size > 0 ? data[0] : 0, columns = size > 1 ? data[1] : 1;
  const QByteArray bytes = Bytes(data, size);
  const QString text = FromCp1252(bytes);
  TStringGrid grid;
  grid.Load(bytes, ';', SliceDelimitedLines(bytes, ';'));
  const QStringList lines = PlainLines(text);
  // Empty text has no lines, yet the grid still keeps one row.
  Check(grid.RowCount() == std::max<qsizetype>(1, lines.size()), "one row per line");
  for (qsizetype r = 0; r < lines.size(); ++r) {
    const QStringList cells = PlainCells(lines[r]);
    // Runs one column past the last cell, where the grid must answer with an empty text.
    for (qsizetype c = 0; c <= cells.size(); ++c)
      CheckSame(grid.Cell(int(c), int(r)).toUtf8(), c < cells.size() ? cells[c].toUtf8() : QByteArray(),
                "cell as split");
    const TLogRow row = ReadLogRow(grid, int(r));
    const std::optional<double> time = QtRowTime(grid.Cell(0, int(r)), grid.Cell(1, int(r)));
    Check(Same(LogRowTime(grid.CellBytes(0, int(r)), grid.CellBytes(1, int(r))), time), "row time as Qt reads it");
    Check(Same(row.Has(0) ? std::optional(row.x) : std::nullopt, time), "row's time as Qt reads it");
    for (int c = 2; c < 8; ++c) {
      const std::optional<double> number = QtNumber(grid.Cell(c, int(r)));
      Check(Same(LogCellNumber(grid.CellBytes(c, int(r))), number), "number as Qt reads it");
      Check(Same(row.Has(c) ? std::optional(row.value[size_t(c)]) : std::nullopt, number),
            "row's number as Qt reads it");
    }
  }
  Check(grid.Cell(0, grid.RowCount()).isEmpty(), "nothing beyond the rows");

  const int rows = grid.RowCount();
  ChartWindow w = FullChartWindow(rows);
  ChartStep (*const rules[])(ChartWindow, int) = {ZoomInStep, ZoomOutStep, ScrollLeftStep, ScrollRightStep};
  // Two bits of the steps byte choose each move, lowest first: 228 (binary 11100100) zooms in,
  // zooms out, scrolls left, then scrolls right. Tables of one or two rows are left out, since no
  // window can satisfy the check below there.
  for (int i = 0; i < 4 && rows > 2; ++i) {
    const ChartStep s = rules[(steps >> (2 * i)) & 3](w, rows);
    if (s.draw) w = s.window;
    Check(w.first >= 1 && w.end <= rows - 1 && w.first < w.end, "the window stays inside the table");
  }

  // the actual temperatures of the window up to its first unreadable row, thinned
  std::vector<TChartPoint> in;
  for (int r = std::max(w.first, 0); r < w.end && r < rows; ++r) {
    const TLogRow t = ReadLogRow(grid, r);
    if (!t.Has(0) || !t.Has(6)) break;
    // A row whose time runs backwards is skipped, not a reason to stop, so the thinner gets
    // ascending times.
    if (in.empty() || t.x >= in.back().x) in.push_back({t.x, t.value[6]});
  }
  // Without points there is no time range to thin over, and the input ends here, before the
  // heating steps too.
  if (in.empty() || !std::isfinite(in.front().x) || !std::isfinite(in.back().x)) return 0;
  // Gives 1 to 64 columns: a byte of 200 makes 9, which allows at most 36 points.
  const int n = 1 + columns % 64;
  std::vector<TChartPoint> out;
  ColumnThinner thin(in.front().x, in.back().x, n, out);
  for (const TChartPoint& p : in) thin.Add(p.x, p.y);
  thin.Flush();
  Check(out.size() <= 4 * size_t(n) && !out.empty(), "at most four points per column");
  Check(out.front().x == in.front().x && out.back().x == in.back().x, "first and last point kept");
  size_t at = 0;
  // Walks both lists once. Stepping past each match means a point of the input can account for
  // only one point of the output.
  for (const TChartPoint& p : out) {
    while (at < in.size() && !(in[at].x == p.x && (in[at].y == p.y || (std::isnan(in[at].y) && std::isnan(p.y))))) ++at;
    Check(at < in.size(), "points kept in their order");
    ++at;
  }
  const auto byY = [](const TChartPoint& a, const TChartPoint& b) { return a.y < b.y; };
  // NaN has no place in the order byY uses, so lowest and highest are compared only when no
  // reading is NaN.
  if (std::none_of(in.begin(), in.end(), [](const TChartPoint& p) { return std::isnan(p.y); })) {
    Check(std::min_element(out.begin(), out.end(), byY)->y == std::min_element(in.begin(), in.end(), byY)->y,
          "lowest kept");
    Check(std::max_element(out.begin(), out.end(), byY)->y == std::max_element(in.begin(), in.end(), byY)->y,
          "highest kept");
  }

  // the same window's heating as steps: at most one edge per column, over the whole window
  std::vector<TChartPoint> steps_in;
  // Starts at row 1 at the earliest, because each step also reads the row before it.
  for (int r = std::max(w.first, 1); r < w.end && r < rows; ++r) {
    const TLogRow before = ReadLogRow(grid, r - 1), here = ReadLogRow(grid, r);
    // Stopping at NaN here is what lets the lowest and highest values be compared without a
    // condition at the end.
    if (!here.Has(0) || !here.Has(2) || !before.Has(2) || std::isnan(here.value[2]) || std::isnan(before.value[2]))
      break;
    if (!steps_in.empty() && here.x < steps_in.back().x) break;
    // Two points at the same time draw the change upright: going from 0 to 1 at time x adds (x, 0)
    // and (x, 1).
    steps_in.push_back({here.x, before.value[2]});
    steps_in.push_back({here.x, here.value[2]});
  }
  if (steps_in.empty() || !std::isfinite(steps_in.front().x) || !std::isfinite(steps_in.back().x)) return 0;
  std::vector<TChartPoint> edges;
  StepThinner step(steps_in.front().x, steps_in.back().x, n, edges);
  for (const TChartPoint& p : steps_in) step.Add(p.x, p.y);
  step.Flush();
  Check(edges.size() <= 4 * size_t(n) + 2, "at most one edge of four points per column");
  Check(edges.front().x == steps_in.front().x && edges.front().y == steps_in.front().y &&
            edges.back().x == steps_in.back().x && edges.back().y == steps_in.back().y,
        "the trace runs from its first to its last point");
  // Equal times pass, as they must: the points of an upright edge share one.
  Check(
      std::is_sorted(edges.begin(), edges.end(), [](const TChartPoint& a, const TChartPoint& b) { return a.x < b.x; }),
      "edges in ascending time");
  Check(std::min_element(edges.begin(), edges.end(), byY)->y ==
                std::min_element(steps_in.begin(), steps_in.end(), byY)->y &&
            std::max_element(edges.begin(), edges.end(), byY)->y ==
                std::max_element(steps_in.begin(), steps_in.end(), byY)->y,
        "every value the trace takes is shown");
  return 0;
}
