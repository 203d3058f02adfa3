#pragma once
// Conversions between numbers, dates and texts with the conventions the
// program's files and fields rely on: '.' as decimal separator whatever the
// system locale, extended precision (long double), half-to-even rounding.

#include <QDateTime>
#include <QString>
#include <optional>

// ---- integers -------------------------------------------------------------

// Leading characters with codes 1..32 are skipped, then one '+' or '-', then
// decimal digits, or hex digits after "$", "x", "X", "0x" or "0X". Nothing may
// follow. Decimal must fit a 32-bit signed integer; hex is taken as a 32-bit
// pattern up to $FFFFFFFF ("$FFFFFFFF" is -1), the sign applied afterwards.
std::optional<int> TryStrToInt(const QString& s);
int StrToInt(const QString& s);  // EConvertError "'%s' ist kein gültiger Integerwert"
QString IntToStr(long long value);

// ---- booleans -------------------------------------------------------------

// "TRUE"/"FALSE" in any letter case, or a number as StrToFloat reads it
// (zero false, anything else true). EConvertError "'%s' ist kein gültiger boolescher Wert".
bool StrToBool(const QString& s);

// ---- reals ----------------------------------------------------------------

// Blanks around the number, optional sign, digits with an optional '.', an
// optional exponent (E/e, optional sign, digits). No ',', hex, inf or nan.
std::optional<long double> TryStrToFloat(const QString& s);
long double StrToFloat(const QString& s);  // EConvertError "'%s' ist kein gültiger Gleitkommawert"

// General format: 15 significant digits, trailing zeros dropped, exponent form
// ("1E20", "1.5E-5") only for very large or small magnitudes.
QString FloatToStr(long double value);

// Fixed format with `decimals` decimals, at most `precision` significant digits.
// The value is taken to 18 significant decimal digits, then cut and rounded half
// away from zero on those digits (21.25 -> "21.3"); a result of zero has no sign.
// A value with more than `precision` integer digits comes out in general
// exponent form with `precision` digits ("1E3", "1.23E3").
QString FloatToStrFixed(long double value, int precision, int decimals);

// Fixed format with up to 18 significant digits, rounded as FloatToStrFixed.
QString FormatFloatFixed(long double value, int decimals);

// The caption of the actual-temperature display: three significant digits,
// one decimal, then " °C" ("21.3 °C", "100.0 °C", "0.0 °C").
QString FormatTemperature1(long double value);

long long Round(long double value);  // half to even: 0.5 -> 0, 1.5 -> 2, -2.5 -> -2
long long Trunc(long double value);

// ---- date and time --------------------------------------------------------

// Days since 1899-12-30; the fraction is the time of day. Before that day the
// fraction still counts forwards from midnight (-1.25 is 1899-12-29 06:00).
using TDateTime = double;

struct TDateTimeParts {
  int year, month, day, hour, minute, second, msec;
};

// EConvertError for a date or time that does not exist.
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec);
// Rounded to the millisecond first, so 12:00:00.000 never decodes as 11:59:59.
TDateTimeParts DecodeDateTime(TDateTime value);
TDateTime FromQDateTime(const QDateTime& value);  // its local date and time
QDateTime ToQDateTime(TDateTime value);           // local time

// Tokens (any letter case): d dd, m mm (minutes when right after an h token),
// yy yyyy, h hh, n nn, s ss, z zzz; text in '...' or "..." and every other
// character is copied. Example: "dd.mm.yyyy hh:nn" -> "01.01.2000 09:30".
QString FormatDateTime(const QString& pattern, TDateTime value);
