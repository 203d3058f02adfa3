/*
 * Reads log cells as times and numbers, thins points to what the chart's columns can show, and
 * works out the zoom and scroll windows. None of it touches the form: a step returns a window with
 * button states, which ChartViewStep applies. The full window runs from row 1 to rowCount - 1, the
 * end not included. ColumnThinner holds a column back between calls, so points have to come in
 * ascending x and a closing Flush is needed for the last one.
 */
#include "records/log_view_rules.h"

#include <QDate>
#include <algorithm>
#include <charconv>
#include <QTime>

#include "platform/runtime.h"

namespace {
// Two digits at s[i], s[i + 1], or -1.
int Digits2(QStringView s, qsizetype i) {
  const char16_t a = s[i].unicode(), b = s[i + 1].unicode();
  if (a < u'0' || a > u'9' || b < u'0' || b > u'9') return -1;
  return (a - u'0') * 10 + (b - u'0');
}

constexpr qint64 kDay0 = 2415019;  // Julian day of 30.12.1899, day 0 of the date-time values
}  // namespace

std::optional<double> LogRowTime(QStringView date, QStringView time) {
  date = date.trimmed();
  time = time.trimmed();
  // The written forms are read directly; anything else the way Qt reads the two formats.
  if (date.size() == 10 && date[2] == u'.' && date[5] == u'.' && time.size() == 8 && time[2] == u':' &&
      time[5] == u':') {
    const int d = Digits2(date, 0), m = Digits2(date, 3), y1 = Digits2(date, 6), y2 = Digits2(date, 8);
    const int h = Digits2(time, 0), n = Digits2(time, 3), sec = Digits2(time, 6);
    if (d >= 0 && m >= 0 && y1 >= 0 && y2 >= 0 && h >= 0 && n >= 0 && sec >= 0) {
      const QDate day(y1 * 100 + y2, m, d);
      const QTime t(h, n, sec);
      if (!day.isValid() || !t.isValid()) return std::nullopt;
      // 01.01.1900 at 12:00:00 gives 2415021 - 2415019 + 43200000 / 86400000.0 = 2.5.
      return double(day.toJulianDay() - kDay0) + t.msecsSinceStartOfDay() / 86400000.0;
    }
  }
  const QDate d = QDate::fromString(date.toString(), u"dd.MM.yyyy");
  const QTime t = QTime::fromString(time.toString(), u"hh:mm:ss");
  if (!d.isValid() || !t.isValid()) return std::nullopt;
  return double(d.toJulianDay() - kDay0) + t.msecsSinceStartOfDay() / 86400000.0;
}

std::optional<double> LogCellNumber(QStringView cell) {
  cell = cell.trimmed();
  // Plain decimals, the form the log writes, without building a string.
  if (!cell.isEmpty() && cell.size() < 32) {
    char buf[32];
    bool plain = true;
    for (qsizetype i = 0; i < cell.size() && plain; ++i) {
      const char16_t c = cell[i].unicode();
      plain = (c >= u'0' && c <= u'9') || c == u'.' || (c == u'-' && i == 0);
      buf[i] = char(c);
    }
    if (plain) {
      double v = 0;
      const auto [end, ec] = std::from_chars(buf, buf + cell.size(), v);
      if (ec == std::errc() && end == buf + cell.size()) return v;
    }
  }
  bool ok = false;
  const double v = cell.toDouble(&ok);
  if (!ok || cell.contains(u',')) return std::nullopt;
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
  // A quarter goes from each side: {1, 101} becomes {26, 76}, half as wide around the same middle.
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
  if (f < 1) {
    e -= f;
    f = 1;
  }
  // With 200 rows {160, 190} grows to {145, 205}; the 6 rows beyond 199 are added on the left
  // instead, giving {139, 199}.
  if (e > rows - 1) {
    f += rows - 1 - e;
    e = rows - 1;
  }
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
  // The width is kept at the edge: with 200 rows {150, 190} would move to {170, 210} and becomes
  // {159, 199}.
  if (e > rows - 1) {
    f = rows - 1 - width;
    e = rows - 1;
  }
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
  // {11, 51} would move to {-9, 31} and becomes {1, 41}, again with its width kept.
  if (f <= 1) {
    e = width + 1;
    f = 1;
    s.scrollLeft = false;
  }
  s.window = {f, e};
  s.scrollRight = e < rows - 1;
  return s;
}

ColumnThinner::ColumnThinner(double x0, double x1, int columns, std::vector<TChartPoint>& out)
    : out_(out), x0_(x0), scale_(x1 > x0 ? columns / (x1 - x0) : 0), columns_(columns < 1 ? 1 : columns) {}

int ColumnThinner::ColumnOf(double x) const {
  const double c = (x - x0_) * scale_;
  // Written as a negation so that NaN lands in column 0 too. At the other end x = x1 gives c =
  // columns_, which the next line pulls back into the last column.
  if (!(c > 0)) return 0;
  return c >= columns_ ? columns_ - 1 : int(c);
}

void ColumnThinner::Add(double x, double y) {
  const int c = ColumnOf(x);
  const Kept k{seq_++, {x, y}};
  // column_ is -1 at the start, so the first point opens a column as well. Coming back to an
  // earlier column would hand over points for it twice.
  if (c != column_) {
    Flush();
    column_ = c;
    first_ = low_ = high_ = last_ = k;
    return;
  }
  if (y < low_.p.y) low_ = k;
  if (y > high_.p.y) high_ = k;
  last_ = k;
}

void ColumnThinner::Flush() {
  if (column_ < 0) return;
  // One point can fill several roles: for the values 1, 2, 3 the first is also the lowest and the
  // last also the highest. Sorting by seq puts such repeats side by side, so two points are
  // written, not four.
  Kept kept[4] = {first_, low_, high_, last_};
  std::sort(std::begin(kept), std::end(kept), [](const Kept& a, const Kept& b) { return a.seq < b.seq; });
  long long shown = -1;
  for (const Kept& k : kept)
    if (k.seq != shown) {
      out_.push_back(k.p);
      shown = k.seq;
    }
  // Marks the thinner as empty, so that a second Flush adds nothing.
  column_ = -1;
}
