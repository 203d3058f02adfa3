/*
 * Checks how the platform layer turns text into integers, booleans and reals, how it writes
 * numbers and dates as text, how it rounds, and which German texts its exceptions carry. Many
 * tests walk a table of inputs and expected results in one loop and print the row on failure, so a
 * new case is one more row. Refusal shows in two ways: the Try functions return an empty optional,
 * while the others throw, and MessageOf turns that exception into a string to compare. The tests
 * share no state and can run in any order.
 */
#include "platform/errors.h"
#include "platform/runtime.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// toStdString yields UTF-8, so results compare directly with the literals in this file, including
// umlauts and the degree sign.
std::string U8(const QString& s) { return s.toStdString(); }

// Runs f and returns the message of the Exception it throws. If nothing is thrown the marker text
// comes back, so a missing error appears as an ordinary mismatch. An exception of another type is
// not caught here and fails the test.
template <typename F>
std::string MessageOf(F&& f) {
  try {
    f();
  } catch (const Exception& e) {
    return U8(e.Message());
  }
  return "<no error>";
}

}  // namespace

// ---- integers -------------------------------------------------------------

TEST(IntegerConversion, FollowsTheCommonRule) {
  // An empty value stands for a text that must not convert.
  struct Case {
    const char* text;
    std::optional<int> value;
  };
  // Leading blanks, tabs and carriage returns are skipped, then one sign may follow, then a hex
  // prefix: $, x or 0x in either case. So "-$10" is minus 16. Hex digits may fill all 32 bits,
  // which makes "$FFFFFFFF" -1, yet "$100000000" needs a 33rd bit and fails. Decimal texts must
  // fit the signed range, so "2147483648" fails. The smallest int is written as -2147483647 - 1
  // because the literal 2147483648 does not fit an int.
  const std::vector<Case> cases{
      {"5", 5},
      {" 5", 5},
      {"\t\r 5", 5},
      {"+5", 5},
      {"-5", -5},
      {"0009", 9},
      {"$1F", 31},
      {"x1f", 31},
      {"X1F", 31},
      {"0x1f", 31},
      {"0X1F", 31},
      {"-$10", -16},
      {"+0x10", 16},
      {"$FFFFFFFF", -1},
      {"$7FFFFFFF", 2147483647},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", {}},
      {"-2147483649", {}},
      {"$100000000", {}},
      {"99999999999999999999", {}},
      {"5 ", {}},
      {"5.5", {}},
      {"", {}},
      {"   ", {}},
      {"x", {}},
      {"$", {}},
      {"0x", {}},
      {"-", {}},
      {"+", {}},
      {"+-5", {}},
      {"1e3", {}},
      {"$1G", {}},
      {"- 5", {}},
      {"0x-5", {}},
  };
  // Comparing optionals keeps a refused text apart from one that converts to 0.
  for (const auto& [text, value] : cases) EXPECT_EQ(TryStrToInt(QString::fromUtf8(text)), value) << '"' << text << '"';
}

TEST(IntegerConversion, StrToIntNamesTheTextInItsError) {
  // Leading blanks are fine, but a blank between digits is an error. The message quotes the text
  // as given, even when it is empty.
  EXPECT_EQ(StrToInt(" 42"), 42);
  EXPECT_EQ(MessageOf([] { StrToInt("4 2"); }), "'4 2' ist kein gültiger Integerwert");
  EXPECT_EQ(MessageOf([] { StrToInt(""); }), "'' ist kein gültiger Integerwert");
  EXPECT_THROW(StrToInt("x"), EConvertError);
}

TEST(IntegerConversion, IntToStr) {
  EXPECT_EQ(U8(IntToStr(0)), "0");
  EXPECT_EQ(U8(IntToStr(-17)), "-17");
  // Large numbers are written without a thousands separator.
  EXPECT_EQ(U8(IntToStr(9999999)), "9999999");
}

// ---- booleans -------------------------------------------------------------

TEST(BooleanConversion, WordsInAnyCaseAndNumbers) {
  struct Case {
    const char* text;
    bool value;
  };
  // The two words are matched without regard to case. Other texts are read as a real number, where
  // anything but zero is true: "2.5" and "-1" give true, "0.0" gives false. Blanks around a number
  // are allowed, as in " 1 ".
  for (const auto& [text, value] : std::vector<Case>{{"TRUE", true},
                                                     {"true", true},
                                                     {"True", true},
                                                     {"FALSE", false},
                                                     {"false", false},
                                                     {"fAlSe", false},
                                                     {"1", true},
                                                     {"0", false},
                                                     {"2.5", true},
                                                     {"-1", true},
                                                     {"0.0", false},
                                                     {" 1 ", true}})
    EXPECT_EQ(StrToBool(text), value) << '"' << text << '"';
}

TEST(BooleanConversion, AnythingElseFails) {
  // Blanks are not stripped from the words, so "TRUE " is neither a word nor a number and fails,
  // unlike " 1 " above. "1,0" fails because only a point separates decimals.
  for (const char* text : {"", "yes", "T", "TRUE ", " FALSE", "1,0", "wahr"})
    EXPECT_EQ(MessageOf([&] { StrToBool(text); }), std::string("'") + text + "' ist kein gültiger boolescher Wert")
        << '"' << text << '"';
}

// ---- reals ----------------------------------------------------------------

TEST(FloatConversion, AcceptsDecimalPointNumbers) {
  struct Case {
    const char* text;
    long double value;
  };
  // Unlike integers, reals may have blanks on both sides, and digits may be missing on one side of
  // the point. The comparison has no tolerance, so expected values need the L suffix: where long
  // double is wider, -0.04 as a double differs from -0.04L in its last bits.
  for (const auto& [text, value] : std::vector<Case>{{"21.5", 21.5L},
                                                     {" 21.5 ", 21.5L},
                                                     {"1e2", 100.0L},
                                                     {"1E+2", 100.0L},
                                                     {"2.5e-3", 2.5e-3L},
                                                     {"-0.04", -0.04L},
                                                     {"+3", 3.0L},
                                                     {".5", 0.5L},
                                                     {"5.", 5.0L},
                                                     {"0", 0.0L},
                                                     {"21.0625", 21.0625L},
                                                     {"78.25", 78.25L}})
    EXPECT_EQ(TryStrToFloat(text), std::optional<long double>(value)) << '"' << text << '"';
}

TEST(FloatConversion, RefusesEverythingElse) {
  // A point, a sign or an exponent without digits is not a number. "0x10", "inf" and "nan" matter
  // because the C library's own strtod accepts them, so passing the text straight through would
  // let them in.
  for (const char* text : {"21,5", "", " ", ".", "-", "e2", "1e", "1e+", "1.2.3", "0x10", "$10", "inf", "nan", "1 2",
                           "--1", "1_000", "21.5;", "²"})
    EXPECT_EQ(TryStrToFloat(QString::fromUtf8(text)), std::nullopt) << '"' << text << '"';
}

TEST(FloatConversion, StrToFloatNamesTheTextInItsError) {
  // 66 is exact in binary, so plain equality holds. The error text differs from the integer one in
  // its last word only.
  EXPECT_EQ(StrToFloat("66"), 66.0L);
  EXPECT_EQ(MessageOf([] { StrToFloat(""); }), "'' ist kein gültiger Gleitkommawert");
  EXPECT_EQ(MessageOf([] { StrToFloat("21,5"); }), "'21,5' ist kein gültiger Gleitkommawert");
}

TEST(FloatFormat, GeneralFormWithFifteenDigits) {
  struct Case {
    long double value;
    const char* text;
  };
  // Fifteen significant digits are kept and trailing zeros dropped, so 2/3 ends in 7 by rounding.
  // Plain notation reaches up to fifteen digits before the point: 123456789012345 stays plain,
  // 1e15 becomes "1E15". On the small side 0.0001 is still plain and 0.000015 becomes "1.5E-5".
  // The exponent has no plus sign and no leading zeros.
  for (const auto& [value, text] : std::vector<Case>{{66, "66"},
                                                     {63.5L, "63.5"},
                                                     {0.1L, "0.1"},
                                                     {0.1, "0.1"},  // a double widened keeps its short form
                                                     {-0.5L, "-0.5"},
                                                     {21.0625L, "21.0625"},
                                                     {0, "0"},
                                                     {100, "100"},
                                                     {1.0L / 3, "0.333333333333333"},
                                                     {2.0L / 3, "0.666666666666667"},
                                                     {123456789012345.0L, "123456789012345"},
                                                     {1e15L, "1E15"},
                                                     {1e20L, "1E20"},
                                                     {-2.5e20L, "-2.5E20"},
                                                     {0.0001L, "0.0001"},
                                                     {1.5e-5L, "1.5E-5"},
                                                     {21.0L + 0.1L * 5, "21.5"}})
    EXPECT_EQ(U8(FloatToStr(value)), text) << text;
}

TEST(FloatFormat, TemperatureCaptionRoundsItsDecimalDigitsHalfUp) {
  struct Case {
    const char* reading;
    const char* caption;
  };
  // The caption keeps at most three significant digits and then shows one decimal. So 100.4
  // becomes 100 and reads "100.0", 100.5 becomes 101, and 1234.5 no longer fits and reads
  // "1.23E3". Halves go away from zero: 78.25 gives 78.3, where half to even would give 78.2. A
  // value that rounds to zero loses its minus, as -0.04 does, while -0.05 becomes -0.1.
  for (const auto& [reading, caption] : std::vector<Case>{{"21.0", "21.0 °C"},
                                                          {"21.25", "21.3 °C"},
                                                          {"21.37", "21.4 °C"},
                                                          {"21.0625", "21.1 °C"},
                                                          {"78.25", "78.3 °C"},
                                                          {"9.96", "10.0 °C"},
                                                          {"99.96", "100.0 °C"},
                                                          {"100.4", "100.0 °C"},
                                                          {"100.5", "101.0 °C"},
                                                          {"150", "150.0 °C"},
                                                          {"-0.04", "0.0 °C"},
                                                          {"-0.05", "-0.1 °C"},
                                                          {"0.05", "0.1 °C"},
                                                          {"-3.0", "-3.0 °C"},
                                                          {"0", "0.0 °C"},
                                                          {"1234.5", "1.23E3 °C"}})
    EXPECT_EQ(U8(FormatTemperature1(StrToFloat(reading))), caption) << reading;
}

TEST(FloatFormat, FixedDecimals) {
  struct Case {
    long double value;
    int decimals;
    const char* text;
  };
  // Here the digits before the point are not limited, and missing decimals are filled with zeros.
  // Halves go away from zero, so 2.5 gives "3" and -2.5 gives "-3", which differs from Round in
  // the next test.
  for (const auto& [value, decimals, text] : std::vector<Case>{{79, 1, "79.0"},
                                                               {0, 1, "0.0"},
                                                               {100, 1, "100.0"},
                                                               {65, 1, "65.0"},
                                                               {21.25L, 1, "21.3"},
                                                               {2.5L, 0, "3"},
                                                               {-2.5L, 0, "-3"},
                                                               {0.125L, 2, "0.13"},
                                                               {0.004L, 2, "0.00"},
                                                               {1234567.891L, 2, "1234567.89"},
                                                               {-0.5L, 3, "-0.500"}})
    EXPECT_EQ(U8(FormatFloatFixed(value, decimals)), text) << text;
}

TEST(Rounding, RoundIsHalfToEvenTruncIsTowardsZero) {
  struct Case {
    long double value;
    long long rounded, truncated;
  };
  // A half goes to the even neighbour, so 21.5 and 22.5 both round to 22, and 2.5 gives 2. Trunc
  // just drops the fraction, which moves negative values up: -2.9 becomes -2.
  for (const auto& [value, rounded, truncated] : std::vector<Case>{{0.5L, 0, 0},
                                                                   {1.5L, 2, 1},
                                                                   {2.5L, 2, 2},
                                                                   {-0.5L, 0, 0},
                                                                   {-1.5L, -2, -1},
                                                                   {-2.5L, -2, -2},
                                                                   {21.5L, 22, 21},
                                                                   {22.5L, 22, 22},
                                                                   {2.6L, 3, 2},
                                                                   {0.49999L, 0, 0},
                                                                   {-2.9L, -3, -2},
                                                                   {9999999.5L, 10000000, 9999999}}) {
    // The cast to double serves the failure text only; the functions get the full long double.
    EXPECT_EQ(Round(value), rounded) << double(value);
    EXPECT_EQ(Trunc(value), truncated) << double(value);
  }
}

// ---- date and time --------------------------------------------------------

TEST(DateTime, CountsDaysFromTheEndOf1899) {
  // The whole part counts days from 30 December 1899 and the fraction is the time of day. The
  // values used here are exact in binary, so they can be compared with plain equality.
  EXPECT_EQ(EncodeDateTime(1899, 12, 30, 0, 0, 0, 0), 0.0);
  EXPECT_EQ(EncodeDateTime(1900, 1, 1, 0, 0, 0, 0), 2.0);
  EXPECT_EQ(EncodeDateTime(2000, 1, 1, 12, 0, 0, 0), 36526.5);
  // For negative values the fraction still counts forward within the day: -1.25 is day -1, 29
  // December, plus a quarter of a day, 06:00. Plain arithmetic from day 0 would give 28 December,
  // 18:00.
  EXPECT_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);
  const TDateTimeParts p = DecodeDateTime(-1.25);
  EXPECT_EQ((std::vector<int>{p.year, p.month, p.day, p.hour, p.minute}), (std::vector<int>{1899, 12, 29, 6, 0}));
  // Impossible dates and times are refused, not carried over: 30 February does not become 1 March,
  // and hour 24 does not become the next day.
  EXPECT_THROW(EncodeDateTime(2000, 2, 30, 0, 0, 0, 0), EConvertError);
  EXPECT_THROW(EncodeDateTime(2000, 1, 1, 24, 0, 0, 0), EConvertError);
}

TEST(DateTime, FormatsThePatternsOfTheFiles) {
  const TDateTime t = EncodeDateTime(2000, 1, 1, 9, 30, 5, 0);
  struct Case {
    const char* pattern;
    const char* text;
  };
  // n means minutes and m means the month, except right after an hour, where m means minutes too.
  // Doubling a letter pads to two digits, so "d.m.yy h:n:s" gives "1.1.00 9:30:5". Upper and lower
  // case are equal, and text in single quotes is copied as it is.
  for (const auto& [pattern, text] : std::vector<Case>{{"ddmmyyyyhhnnss", "01012000093005"},
                                                       {"dd.mm.yyyy", "01.01.2000"},
                                                       {"hh:nn:ss", "09:30:05"},
                                                       {"dd.mm.yyyy hh:nn", "01.01.2000 09:30"},
                                                       {"hh:mm:ss", "09:30:05"},  // m right after h is minutes
                                                       {"DD.MM.YYYY", "01.01.2000"},
                                                       {"d.m.yy h:n:s", "1.1.00 9:30:5"},
                                                       {"'Uhr' hh", "Uhr 09"},
                                                       {"hh:nn:ss.zzz", "09:30:05.000"}})
    EXPECT_EQ(U8(FormatDateTime(pattern, t)), text) << pattern;
  EXPECT_EQ(U8(FormatDateTime("dd.mm.yyyy hh:nn:ss", EncodeDateTime(2024, 12, 31, 23, 59, 58, 0))),
            "31.12.2024 23:59:58");
}

TEST(DateTime, TimesAreRoundedToTheMillisecondBeforeSplitting) {
  const TDateTime day = EncodeDateTime(2000, 1, 1, 0, 0, 0, 0);
  EXPECT_EQ(U8(FormatDateTime("hh:nn:ss", day + 0.5)), "12:00:00");
  EXPECT_EQ(U8(FormatDateTime("hh:nn:ss", day + 720.0 / 1440)), "12:00:00");
  // 43199.9996 seconds round to 43200.000 and show noon, while 43199.9994 round to 43199.999 and
  // stay at 11:59:59.
  EXPECT_EQ(U8(FormatDateTime("hh:nn:ss", day + 43199.9996 / 86400)), "12:00:00");
  EXPECT_EQ(U8(FormatDateTime("hh:nn:ss", day + 43199.9994 / 86400)), "11:59:59");
  // Rounding up at the end of a day has to move the date as well, so the date and the time must be
  // split from the same rounded value.
  EXPECT_EQ(U8(FormatDateTime("dd.mm.yyyy hh:nn:ss", day + 86399.9996 / 86400)), "02.01.2000 00:00:00");
  int wrong = 0;
  // Many of the fractions s / 86400.0 have no exact binary form and may fall just below the second
  // meant. Cutting them off instead of rounding would show the second before.
  for (int s = 0; s < 86400; s += 7) {  // every 7th second of a day
    const QString expected = QTime(0, 0).addSecs(s).toString("hh:mm:ss");
    // The counter grows only on a mismatch, because && skips its right side otherwise. The first
    // four mismatches are listed, and the total is checked after the loop.
    if (FormatDateTime("hh:nn:ss", day + s / 86400.0) != expected && ++wrong < 5) ADD_FAILURE() << U8(expected);
  }
  EXPECT_EQ(wrong, 0);
}

TEST(DateTime, MinutesAddAsFractionsOfADay) {
  // A day has 1440 minutes, so 23:30 plus 46 minutes is 00:16 on the next day. The 46.0 matters:
  // 46 / 1440 in integers would be 0.
  const TDateTime t = EncodeDateTime(2000, 1, 1, 23, 30, 0, 0) + 46.0 / 1440;
  EXPECT_EQ(U8(FormatDateTime("dd.mm.yyyy hh:nn", t)), "02.01.2000 00:16");
}

TEST(DateTime, RoundTripsWithQDateTime) {
  const QDateTime q(QDate(2024, 3, 5), QTime(7, 8, 9, 10));
  const TDateTime t = FromQDateTime(q);
  EXPECT_EQ(U8(FormatDateTime("dd.mm.yyyy hh:nn:ss.zzz", t)), "05.03.2024 07:08:09.010");
  // The 10 milliseconds in q must survive the trip through a floating point day count, as the
  // comparison covers the whole value.
  EXPECT_EQ(ToQDateTime(t), q);
  // Adding 1 moves the date on by exactly one day.
  EXPECT_EQ(ToQDateTime(t + 1).date(), QDate(2024, 3, 6));
}

// ---- error texts ----------------------------------------------------------

TEST(ErrorTexts, InOutErrorsBySystemCode) {
  struct Case {
    int code;
    const char* text;
  };
  // Codes without a text of their own get the general form with the number in it, as 103 and 32
  // do, so a message always says which error it was.
  for (const auto& [code, text] : std::vector<Case>{{2, "Datei nicht gefunden"},
                                                    {3, "Ungültiger Dateiname"},
                                                    {4, "Zu viele geöffnete Dateien"},
                                                    {5, "Dateizugriff verweigert"},
                                                    {100, "Versuch hinter dem Dateiende zu lesen"},
                                                    {101, "Zu wenig Speicherplatz"},
                                                    {106, "Ungültige numerische Eingabe"},
                                                    {103, "E/A-Fehler 103"},
                                                    {32, "E/A-Fehler 32"}}) {
    const EInOutError e(code);
    // The number stays readable beside the text, so a caller can tell errors apart without
    // comparing messages.
    EXPECT_EQ(e.ErrorCode, code);
    EXPECT_EQ(U8(e.Message()), text);
    // what() must carry the same UTF-8 text as Message(), so a handler that knows only the
    // standard exception interface reports the same words.
    EXPECT_STREQ(e.what(), text);
  }
}

TEST(ErrorTexts, ListIndexAndCatchingAsException) {
  // MessageOf catches by reference to Exception, so this also shows that EListError derives from
  // it. The index goes into the text as given; a negative one gets the same wording.
  EXPECT_EQ(MessageOf([] { throw EListError::IndexTooLarge(-1); }), "Listenindex überschreitet das Maximum (-1)");
  EXPECT_THROW(throw EListError::IndexTooLarge(3), EListError);
  EXPECT_EQ(MessageOf([] { throw EConvertError("x"); }), "x");
}
