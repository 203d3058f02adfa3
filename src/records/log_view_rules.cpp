#include "records/log_view_rules.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <charconv>
#include <chrono>
#include <cstring>
#include <QTime>

#include "platform/runtime.h"
#include "platform/textfile.h"

namespace {
char16_t Unit(QChar c) { return c.unicode(); }
char16_t Unit(char c) { return uchar(c); }

// Two digits at s[i], s[i + 1], or -1.
template <class View>
int Digits2(View s, qsizetype i) {
  const char16_t a = Unit(s[i]), b = Unit(s[i + 1]);
  if (a < u'0' || a > u'9' || b < u'0' || b > u'9') return -1;
  return (a - u'0') * 10 + (b - u'0');
}

constexpr qint64 kDay0 = 2415019;  // Julian day of 30.12.1899, day 0 of the date-time values
constexpr std::chrono::year_month_day kDay0Date{std::chrono::year(1899), std::chrono::December, std::chrono::day(30)};

double Days(const QDate& d, const QTime& t) {
  return double(d.toJulianDay() - kDay0) + t.msecsSinceStartOfDay() / 86400000.0;
}

// The written forms, read directly from trimmed cells; nothing when they are not of that shape.
template <class View>
std::optional<std::optional<double>> WrittenTime(View date, View time) {
  if (date.size() != 10 || date[2] != '.' || date[5] != '.' || time.size() != 8 || time[2] != ':' || time[5] != ':')
    return std::nullopt;
  const int d = Digits2(date, 0), m = Digits2(date, 3), y1 = Digits2(date, 6), y2 = Digits2(date, 8);
  const int h = Digits2(time, 0), n = Digits2(time, 3), sec = Digits2(time, 6);
  if (d < 0 || m < 0 || y1 < 0 || y2 < 0 || h < 0 || n < 0 || sec < 0) return std::nullopt;
  // the calendar as QDate reads it: proleptic Gregorian, no year 0
  const std::chrono::year_month_day day{std::chrono::year(y1 * 100 + y2), std::chrono::month(unsigned(m)),
                                        std::chrono::day(unsigned(d))};
  if (y1 + y2 == 0 || !day.ok() || h > 23 || n > 59 || sec > 59) return std::optional<double>();
  const int days = (std::chrono::sys_days(day) - std::chrono::sys_days(kDay0Date)).count();
  return std::optional<double>(days + (h * 3600 + n * 60 + sec) / 86400.0);
}

// A plain decimal, the form the log writes, read without building a string.
template <class View>
std::optional<double> PlainNumber(View cell) {
  if (cell.isEmpty() || cell.size() >= 32) return std::nullopt;
  char buf[32];
  for (qsizetype i = 0; i < cell.size(); ++i) {
    const char16_t c = Unit(cell[i]);
    if (!((c >= u'0' && c <= u'9') || c == u'.' || (c == u'-' && i == 0))) return std::nullopt;
    buf[i] = char(c);
  }
  double v = 0;
  const auto [end, ec] = std::from_chars(buf, buf + cell.size(), v);
  if (ec != std::errc() || end != buf + cell.size()) return std::nullopt;
  return v;
}

// The plain decimal at p as the log writes it ('-', up to fifteen digits, one '.'), read at
// once: the digits and the power of ten are both exact doubles, so their quotient is the
// correctly rounded value, the same that any exact reading gives. p is left after it; nothing
// when no such number begins there.
constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

std::optional<double> PlainDecimal(const char*& p, const char* end) {
  const bool negative = p < end && *p == '-';
  if (negative) ++p;
  uint64_t digits = 0;
  int count = 0, decimals = 0;
  for (; p < end && *p >= '0' && *p <= '9'; ++p, ++count) digits = digits * 10 + uint64_t(*p - '0');
  if (p < end && *p == '.')
    for (++p; p < end && *p >= '0' && *p <= '9'; ++p, ++count, ++decimals) digits = digits * 10 + uint64_t(*p - '0');
  if (count == 0 || count > 15) return std::nullopt;
  const double v = double(digits) / kPow10[decimals];
  return negative ? -v : v;
}

std::optional<double> ShortDecimal(QByteArrayView s) {
  const char* p = s.data();
  const char* const end = p + s.size();
  const std::optional<double> v = PlainDecimal(p, end);
  return p == end ? v : std::nullopt;
}

bool IsAscii(QByteArrayView s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return uchar(c) < 0x80; });
}
}  // namespace

std::optional<double> LogRowTime(QStringView date, QStringView time) {
  date = date.trimmed();
  time = time.trimmed();
  // The written forms are read directly; anything else the way Qt reads the two formats.
  if (const auto written = WrittenTime(date, time)) return *written;
  const QDate d = QDate::fromString(date.toString(), u"dd.MM.yyyy");
  const QTime t = QTime::fromString(time.toString(), u"hh:mm:ss");
  if (!d.isValid() || !t.isValid()) return std::nullopt;
  return Days(d, t);
}

std::optional<double> LogRowTime(QByteArrayView date, QByteArrayView time) {
  if (const auto written = WrittenTime(date, time)) return *written;  // as the log writes them
  if (!IsAscii(date) || !IsAscii(time)) return LogRowTime(FromCp1252(date), FromCp1252(time));
  if (const auto written = WrittenTime(date.trimmed(), time.trimmed())) return *written;
  return LogRowTime(QString::fromLatin1(date), QString::fromLatin1(time));
}

std::optional<double> LogCellNumber(QStringView cell) {
  cell = cell.trimmed();
  if (const auto v = PlainNumber(cell)) return v;
  bool ok = false;
  const double v = cell.toDouble(&ok);
  if (!ok || cell.contains(u',')) return std::nullopt;
  return v;
}

std::optional<double> LogCellNumber(QByteArrayView cell) {
  if (const auto v = ShortDecimal(cell)) return v;  // as the log writes them
  if (!IsAscii(cell)) return LogCellNumber(FromCp1252(cell));
  if (const auto v = PlainNumber(cell.trimmed())) return v;
  return LogCellNumber(QString::fromLatin1(cell));
}

TLogRow ReadLogCells(std::span<const QByteArrayView, 8> cells) {
  TLogRow out;
  if (const auto t = LogRowTime(cells[0], cells[1])) {
    out.x = *t;
    out.readable |= 1;
  }
  for (int c = 2; c < 8; ++c)
    if (const auto v = LogCellNumber(cells[size_t(c)])) {
      out.value[size_t(c)] = *v;
      out.readable |= uint8_t(1u << c);
    }
  return out;
}

TLogRow ReadLogLine(QByteArrayView line, char delimiter) {
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  const char* p = begin;
  // the cell at p, p then past its delimiter; nothing where no delimiter ends one
  auto cell = [&]() -> std::optional<QByteArrayView> {
    if (p >= end) return std::nullopt;  // an empty line may have no bytes at all to search
    const char* q = static_cast<const char*>(std::memchr(p, delimiter, size_t(end - p)));
    if (!q) return std::nullopt;
    const QByteArrayView c(p, q - p);
    p = q + 1;
    return c;
  };
  TLogRow out;
  std::optional<double> time;
  // the written date and time fill the first twenty bytes, unless the delimiter is one of
  // their own characters
  const bool own = delimiter == '.' || delimiter == ':' || (delimiter >= '0' && delimiter <= '9');
  if (!own && line.size() >= 20 && begin[10] == delimiter && begin[19] == delimiter) {
    if (const auto written = WrittenTime(line.first(10), line.sliced(11, 8))) {
      time = *written;
      p = begin + 20;
    }
  }
  if (p == begin) {
    const std::optional<QByteArrayView> date = cell(), clock = date ? cell() : std::nullopt;
    time = LogRowTime(date.value_or(QByteArrayView()), clock.value_or(QByteArrayView()));
    if (!clock) p = end;
  }
  if (time) {
    out.x = *time;
    out.readable |= 1;
  }
  for (int c = 2; c < 8 && p < end; ++c) {
    // a plain decimal read as it is passed, anything else as its cell reads
    const char* q = p;
    std::optional<double> v = PlainDecimal(q, end);
    if (v && q < end && *q == delimiter) {
      p = q + 1;
    } else {
      const std::optional<QByteArrayView> general = cell();
      if (!general) break;
      v = LogCellNumber(*general);
    }
    if (v) {
      out.value[size_t(c)] = *v;
      out.readable |= uint8_t(1u << c);
    }
  }
  return out;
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

StepThinner::StepThinner(double x0, double x1, int columns, std::vector<TChartPoint>& out)
    : out_(out), x0_(x0), scale_(x1 > x0 ? columns / (x1 - x0) : 0), columns_(columns < 1 ? 1 : columns) {}

void StepThinner::Emit(double x, double y) {
  if (!out_.empty() && out_.back().x == x && out_.back().y == y) return;
  out_.push_back({x, y});
}

void StepThinner::Add(double x, double y) {
  const double c = (x - x0_) * scale_;
  const int column = !(c > 0) ? 0 : c >= columns_ ? columns_ - 1 : int(c);
  if (column_ < 0) {
    Emit(x, y);
    entered_ = low_ = high_ = y;
  } else if (column != column_) {
    EndColumn();
    entered_ = low_ = high_ = last_.y;
  }
  column_ = column;
  if (!changed_ && y != entered_) {
    changed_ = true;
    firstChange_ = x;
  }
  if (y < low_) low_ = y;
  if (y > high_) high_ = y;
  last_ = {x, y};
}

void StepThinner::EndColumn() {
  if (!changed_) return;
  const double x = firstChange_, left = last_.y;
  Emit(x, entered_);
  // both extremes when the column reaches either side of where it began, the one farther from
  // where it ends first
  const bool down = low_<entered_, up = high_> entered_;
  if (down && up && std::abs(high_ - left) > std::abs(low_ - left)) {
    Emit(x, high_);
    Emit(x, low_);
  } else {
    if (down) Emit(x, low_);
    if (up) Emit(x, high_);
  }
  Emit(x, left);
  changed_ = false;
}

void StepThinner::Flush() {
  if (column_ < 0) return;
  EndColumn();
  Emit(last_.x, last_.y);
  column_ = -1;
}
