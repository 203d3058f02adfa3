#include "records/log_view_rules.h"

#include <QDate>
#include <QTime>

#include "platform/runtime.h"

QStringList SplitFileLines(const QString& text) {
  QStringList lines;
  QString cur;
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\r' || c == u'\n') {
      lines << cur;
      cur.clear();
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else {
      cur += c;
    }
  }
  if (!cur.isEmpty()) lines << cur;
  return lines;
}

QStringList SplitDelimitedCells(const QString& line, QChar delimiter) {
  QStringList cells;
  QString rest = line;
  int at;
  while ((at = rest.indexOf(delimiter)) >= 0) {
    cells << rest.left(at);
    rest = rest.mid(at + 1).left(999);
  }
  if (cells.isEmpty()) cells << QString();
  return cells;
}

std::optional<double> LogRowTime(const QString& date, const QString& time) {
  const QDate d = QDate::fromString(date.trimmed(), u"dd.MM.yyyy");
  const QTime t = QTime::fromString(time.trimmed(), u"hh:mm:ss");
  if (!d.isValid() || !t.isValid()) return std::nullopt;
  return double(QDate(1899, 12, 30).daysTo(d)) + t.msecsSinceStartOfDay() / 86400000.0;
}

std::optional<double> LogCellNumber(const QString& cell) {
  bool ok = false;
  const double v = cell.trimmed().toDouble(&ok);
  if (!ok || cell.trimmed().contains(u',')) return std::nullopt;
  return v;
}

ChartWindow FullChartWindow(int rowCount) { return {1, rowCount - 1}; }

static int Half(int w) { return int(Round(w / 2.0L)); }

static ChartStep NoStep(ChartWindow w) {
  ChartStep s;
  s.window = w;
  s.draw = false;
  return s;
}

ChartStep ZoomInStep(ChartWindow w, int) {
  const int width = w.end - w.first;
  if (width <= 20) return NoStep(w);
  const int q = int(Round(width / 4.0L));
  ChartStep s;
  s.window = {w.first + q, w.end - q};
  s.scrollLeft = s.scrollRight = true;
  s.zoomOut = true;
  if (s.window.end - s.window.first < 20) s.zoomIn = false;
  return s;
}

ChartStep ZoomOutStep(ChartWindow w, int rows) {
  if (w.first <= 1 && w.end >= rows - 1) return NoStep(w);
  const int h = Half(w.end - w.first);
  int f = w.first - h, e = w.end + h;
  if (f < 1) { e -= f; f = 1; }
  if (e > rows - 1) { f += rows - 1 - e; e = rows - 1; }
  if (f < 1) f = 1;
  ChartStep s;
  s.window = {f, e};
  if (e - f > 20) s.zoomIn = true;
  if (f == 1 && e == rows - 1) s.zoomOut = false;
  s.scrollRight = e < rows - 1;
  s.scrollLeft = f > 1;
  return s;
}

ChartStep ScrollRightStep(ChartWindow w, int rows) {
  const int width = w.end - w.first, h = Half(width);
  int f = w.first + h, e = w.end + h;
  if (e > rows - 1) { f = rows - 1 - width; e = rows - 1; }
  ChartStep s;
  s.window = {f, e};
  if (e == rows - 1) s.scrollRight = false;
  s.scrollLeft = f > 1;
  return s;
}

ChartStep ScrollLeftStep(ChartWindow w, int rows) {
  const int width = w.end - w.first, h = Half(width);
  int f = w.first - h, e = w.end - h;
  ChartStep s;
  if (f <= 1) { e = width + 1; f = 1; s.scrollLeft = false; }
  s.window = {f, e};
  s.scrollRight = e < rows - 1;
  return s;
}
