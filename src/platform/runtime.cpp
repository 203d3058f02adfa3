/*
 * Turns integers, reals, booleans and dates into text and back without consulting the system
 * locale. Each Try function reports unreadable text as an empty optional, and its throwing partner
 * turns that into an EConvertError. Finite reals on their way to text pass through ToDecimal,
 * which does the rounding on decimal digits; the layout code after it only places those digits.
 * Dates travel as a day count with the time of day as its fraction, and EncodeDateTime and
 * DecodeDateTime must agree on how that fraction is signed.
 */
#include "platform/runtime.h"

#include "platform/errors.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

bool IsControlOrBlank(QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; }

// -1 means no digit in this base: 'a' gives 10, which passes for base 16 and fails for base 10.
int DigitValue(QChar c, int base) {
  const char16_t u = c.unicode();
  int d = -1;
  if (u >= '0' && u <= '9')
    d = u - '0';
  else if (u >= 'a' && u <= 'f')
    d = u - 'a' + 10;
  else if (u >= 'A' && u <= 'F')
    d = u - 'A' + 10;
  return d < base ? d : -1;
}

// A real as decimal digits: value = 0.d1d2d3... * 10^exponent, no trailing
// zeros in `digits`; zero has no digits and no sign.
struct Decimal {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

constexpr int kMaxDigits = 18;  // what an extended value holds

// Takes the value to 18 significant digits (correctly rounded from the binary
// value), then keeps at most `precision` significant digits and at most
// `decimals` digits after the point, rounding half away from zero.
Decimal ToDecimal(long double value, int precision, int decimals) {
  Decimal d;
  if (value == 0) return d;
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, kMaxDigits - 1);
  std::string text(buf, res.ptr);
  std::size_t pos = 0;
  if (text[0] == '-') {
    d.negative = true;
    pos = 1;
  }
  const std::size_t e = text.find('e');
  for (std::size_t i = pos; i < e; ++i)
    if (text[i] != '.') d.digits += text[i];
  d.exponent = std::stoi(text.substr(e + 1)) + 1;

  // Counts the digits to keep from the first significant one. For 21.25 with precision 3 and one
  // decimal the exponent is 2, so three digits stay; the 5 behind them turns 212 into 213, read as
  // 21.3.
  const int keep = std::min(precision, d.exponent + decimals);
  // Below zero, the first digit lies at least two places behind the last one wanted, as for 0.004
  // at one decimal, and cannot round up to anything.
  if (keep < 0) return Decimal{};
  if (keep < int(d.digits.size())) {
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
      int i = keep - 1;
      while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
      // With no digit kept, i is -1 from the start: 0.06 at one decimal gets the inserted 1 and
      // exponent 0, which is 0.1.
      if (i >= 0) {
        ++d.digits[i];
      } else {  // all nines: 0.999 -> 0.1000 one place up
        d.digits.insert(d.digits.begin(), '1');
        ++d.exponent;
      }
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  // A fresh Decimal also drops the sign, so -0.04 at one decimal prints as "0.0".
  if (d.digits.empty()) return Decimal{};
  return d;
}

// Positions outside the stored digits read as 0. This restores the trailing zeros ToDecimal
// removed and supplies those between the point and the first digit.
std::string DigitAt(const Decimal& d, int i) {
  return (i >= 0 && i < int(d.digits.size())) ? std::string(1, d.digits[i]) : std::string("0");
}

// Needs at least one digit. The stored exponent belongs to 0.d1d2..., so the printed one is lower
// by one: digits 123 with exponent 4 give "1.23E3".
QString Exponential(const Decimal& d) {
  std::string out = d.negative ? "-" : "";
  out += d.digits[0];
  if (d.digits.size() > 1) out += "." + d.digits.substr(1);
  out += "E" + std::to_string(d.exponent - 1);
  return QString::fromLatin1(out);
}

QString General(const Decimal& d, int precision) {
  if (d.digits.empty()) return QStringLiteral("0");
  // 0.0001 has exponent -3 and is still written out, while 0.00001 has -4 and becomes "1E-5". At
  // precision 15, 1E15 has exponent 16 and is the first power of ten in exponent form.
  if (d.exponent > precision || d.exponent < -3) return Exponential(d);
  std::string out = d.negative ? "-" : "";
  if (d.exponent <= 0) {
    out += "0." + std::string(-d.exponent, '0') + d.digits;
  } else {
    for (int i = 0; i < d.exponent; ++i) out += DigitAt(d, i);
    if (int(d.digits.size()) > d.exponent) out += "." + d.digits.substr(d.exponent);
  }
  return QString::fromLatin1(out);
}

// Must be asked before ToDecimal, which expects an exponent in the text it takes apart.
QString NonFinite(long double value) {
  if (std::isnan(value)) return QStringLiteral("NAN");
  return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

constexpr long long kMsPerDay = 86400000;

qint64 JulianDayOfZero() {
  static const qint64 jd = QDate(1899, 12, 30).toJulianDay();
  return jd;
}

QString Padded(int value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }

}  // namespace

// ---- integers -------------------------------------------------------------

std::optional<int> TryStrToInt(const QString& s) {
  qsizetype i = 0;
  const qsizetype n = s.size();
  while (i < n && IsControlOrBlank(s[i])) ++i;
  bool negative = false;
  if (i < n && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
  int base = 10;
  if (i < n && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < n && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  // Catches an empty text as well as a sign or hex prefix with no digits behind it.
  if (i == n) return std::nullopt;
  // The negative side reaches one further, so "-2147483648" is accepted.
  const quint64 limit = base == 16 ? 0xFFFFFFFFull : (negative ? 2147483648ull : 2147483647ull);
  quint64 v = 0;
  for (; i < n; ++i) {
    const int d = DigitValue(s[i], base);
    if (d < 0) return std::nullopt;
    v = v * base + d;
    // Checked after each digit, so v stays far from a 64-bit overflow however long the text is.
    if (v > limit) return std::nullopt;
  }
  if (base == 16) {
    // Negation wraps within 32 bits: "-$1" becomes the pattern FFFFFFFF, which is -1.
    const quint32 bits = negative ? 0u - quint32(v) : quint32(v);
    return int(bits);
  }
  return int(negative ? -qint64(v) : qint64(v));
}

int StrToInt(const QString& s) {
  if (auto v = TryStrToInt(s)) return *v;
  throw EConvertError(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(s));
}

QString IntToStr(long long value) { return QString::number(value); }

// ---- booleans -------------------------------------------------------------

bool StrToBool(const QString& s) {
  // Numbers are tried first, so "0.0" is false and "-2" is true; the words hold no digits and fall
  // through to the comparisons.
  if (auto v = TryStrToFloat(s)) return *v != 0;
  if (s.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) return true;
  if (s.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) return false;
  throw EConvertError(QStringLiteral("'%1' ist kein gültiger boolescher Wert").arg(s));
}

// ---- reals ----------------------------------------------------------------

std::optional<long double> TryStrToFloat(const QString& s) {
  qsizetype begin = 0, end = s.size();
  while (begin < end && s[begin] == u' ') ++begin;
  while (end > begin && s[end - 1] == u' ') --end;

  std::string t;
  for (qsizetype i = begin; i < end; ++i) {
    // Refused before the narrowing to char, which could turn a wider character into a digit.
    if (s[i].unicode() > 127) return std::nullopt;
    t += char(s[i].unicode());
  }
  // The grammar is checked by hand because from_chars would also take "inf" and "nan".
  auto isDigit = [&](std::size_t i) { return i < t.size() && t[i] >= '0' && t[i] <= '9'; };
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  std::size_t mantissaDigits = 0;
  while (isDigit(i)) ++i, ++mantissaDigits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (isDigit(i)) ++i, ++mantissaDigits;
  }
  // "5." and ".5" pass, a lone "." or sign does not. It also guarantees that t[0] exists below.
  if (mantissaDigits == 0) return std::nullopt;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (!isDigit(i)) return std::nullopt;
    while (isDigit(i)) ++i;
  }
  if (i != t.size()) return std::nullopt;

  // from_chars is locale-independent, unlike strtold under a German locale.
  const char* first = t.data() + (t[0] == '+' ? 1 : 0);
  long double value = 0;
  // from_chars takes a leading minus but no plus, hence the start moved past '+'. A number outside
  // the range of long double gives an error code and so no value.
  auto res = std::from_chars(first, t.data() + t.size(), value, std::chars_format::general);
  if (res.ec != std::errc() || res.ptr != t.data() + t.size()) return std::nullopt;
  return value;
}

long double StrToFloat(const QString& s) {
  if (auto v = TryStrToFloat(s)) return *v;
  throw EConvertError(QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(s));
}

QString FloatToStr(long double value) {
  if (!std::isfinite(value)) return NonFinite(value);
  constexpr int kPrecision = 15;
  // The limit on decimals is high enough that only the 15 significant digits count, even for tiny
  // values.
  return General(ToDecimal(value, kPrecision, 9999), kPrecision);
}

QString FloatToStrFixed(long double value, int precision, int decimals) {
  if (!std::isfinite(value)) return NonFinite(value);
  // With a precision of at least 1, a zero, whose exponent is 0, never reaches Exponential.
  precision = std::clamp(precision, 1, kMaxDigits);
  decimals = std::clamp(decimals, 0, kMaxDigits);
  const Decimal d = ToDecimal(value, precision, decimals);
  // Rounding itself can lead here: 999.96 with precision 3 and one decimal becomes 1000, exponent
  // 4, and prints as "1E3".
  if (d.exponent > precision) return Exponential(d);
  std::string out = d.negative ? "-" : "";
  if (d.exponent <= 0) out += "0";
  for (int i = 0; i < d.exponent; ++i) out += DigitAt(d, i);
  if (decimals > 0) {
    out += ".";
    // For 0.05 at two decimals the exponent is -1, so positions -1 and 0 are read, giving "0" and
    // "5".
    for (int i = 0; i < decimals; ++i) out += DigitAt(d, d.exponent + i);
  }
  return QString::fromLatin1(out);
}

QString FormatFloatFixed(long double value, int decimals) { return FloatToStrFixed(value, kMaxDigits, decimals); }

QString FormatTemperature1(long double value) { return FloatToStrFixed(value, 3, 1) + QStringLiteral(" °C"); }

long long Round(long double value) { return static_cast<long long>(std::nearbyintl(value)); }

long long Trunc(long double value) { return static_cast<long long>(std::truncl(value)); }

// ---- date and time --------------------------------------------------------

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec) {
  const QDate date(year, month, day);
  // QDate also knows years before 1, which are refused here.
  if (!date.isValid() || year < 1 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
      msec < 0 || msec > 999)
    throw EConvertError(QStringLiteral("Ungültiges Argument für Datums- oder Zeitkodierung"));
  const double days = double(date.toJulianDay() - JulianDayOfZero());
  const double time = double(((hour * 60 + minute) * 60 + second) * 1000LL + msec) / double(kMsPerDay);
  // Before day zero the time is subtracted, so that its size can be read back as the fraction.
  // Adding 06:00 to day -1 would give -0.75, which decodes as 18:00 on day 0.
  return days < 0 ? days - time : days + time;
}

TDateTimeParts DecodeDateTime(TDateTime value) {
  const long long total = static_cast<long long>(std::nearbyint(value * double(kMsPerDay)));
  const long long days = total / kMsPerDay;  // towards zero, as the fraction counts from midnight
  // Dropping the sign gives the time since midnight: -1.25 is -108000000 ms, so day -1 and
  // 21600000 ms, which is 06:00.
  long long ms = std::llabs(total) % kMsPerDay;
  const QDate date = QDate::fromJulianDay(JulianDayOfZero() + days);
  TDateTimeParts p{};
  p.year = date.year();
  p.month = date.month();
  p.day = date.day();
  p.msec = int(ms % 1000);
  ms /= 1000;
  p.second = int(ms % 60);
  ms /= 60;
  p.minute = int(ms % 60);
  p.hour = int(ms / 60);
  return p;
}

// An invalid value has no valid date and ends in EncodeDateTime's exception.
TDateTime FromQDateTime(const QDateTime& value) {
  const QDate d = value.date();
  const QTime t = value.time();
  return EncodeDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec());
}

QDateTime ToQDateTime(TDateTime value) {
  const TDateTimeParts p = DecodeDateTime(value);
  return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second, p.msec));
}

QString FormatDateTime(const QString& pattern, TDateTime value) {
  const TDateTimeParts p = DecodeDateTime(value);
  QString out;
  QChar lastToken;
  qsizetype i = 0;
  const qsizetype n = pattern.size();
  while (i < n) {
    const QChar c = pattern[i];
    if (c == u'\'' || c == u'"') {
      const qsizetype close = pattern.indexOf(c, i + 1);
      // A quote that is never closed takes the rest of the pattern as text.
      const qsizetype stop = close < 0 ? n : close;
      out += pattern.mid(i + 1, stop - i - 1);
      i = stop + 1;
      continue;
    }
    QChar token = c.toUpper();
    if (token.unicode() < 'A' || token.unicode() > 'Z') {
      out += c;
      ++i;
      continue;
    }
    qsizetype count = 1;
    while (i + count < n && pattern[i + count].toUpper() == token) ++count;
    i += count;
    // Separators leave lastToken alone, so "hh:mm" gives minutes. The run is then remembered as N,
    // so another "mm" after it is the month again.
    if (token == u'M' && lastToken == u'H') token = u'N';
    lastToken = token;
    const int width = count >= 2 ? 2 : 1;
    switch (token.unicode()) {
      case 'D':
        out += Padded(p.day, width);
        break;
      case 'M':
        out += Padded(p.month, width);
        break;
      case 'Y':
        out += count <= 2 ? Padded(p.year % 100, 2) : Padded(p.year, 4);
        break;
      case 'H':
        out += Padded(p.hour, width);
        break;
      case 'N':
        out += Padded(p.minute, width);
        break;
      case 'S':
        out += Padded(p.second, width);
        break;
      case 'Z':
        out += Padded(p.msec, count >= 2 ? 3 : 1);
        break;
      default:
        // Letters without a meaning are copied from the pattern to keep their case; i already
        // stands behind the run.
        out += pattern.mid(i - count, count);
        break;
    }
  }
  return out;
}
