// The text rules of the setup file, without a window.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "settings/setup_lines.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Table-driven checks of the pure text functions behind the setup file: text is cut into lines, a
// line into fields, and the last field is the value that the relay, rest mode and file name rules
// then interpret. The tests share no state and can run in whatever order. EXPECT_EQ lets a loop go
// on after a failing row, and the streamed input tells which row it was. Text needs an explicit
// size for rows with an embedded NUL, as the default of -1 stops at the first one.
QString Text(const char* utf8, qsizetype size = -1) { return QString::fromUtf8(utf8, size); }

// A line end closes a line and does not open another, so "a\r\nb\r\n" gives two lines, not three.
// CR LF counts once, but in "a\r\r\nb" the first CR ends "a" and the following CR LF ends an empty
// line. LF CR is two ends.
TEST(SetupLines, CrLfLoneLfAndLoneCrEndALineAndNulEndsTheText) {
  struct Case {
    QString text;
    QStringList lines;
  };
  const std::vector<Case> cases{
      {u""_s, {}},
      {u"a"_s, {u"a"_s}},
      {u"a\r\nb\r\n"_s, {u"a"_s, u"b"_s}},
      {u"a\nb"_s, {u"a"_s, u"b"_s}},
      {u"a\rb"_s, {u"a"_s, u"b"_s}},
      {u"a\r\r\nb"_s, {u"a"_s, u""_s, u"b"_s}},
      {u"a\n\rb"_s, {u"a"_s, u""_s, u"b"_s}},
      {u"a\n\nb"_s, {u"a"_s, u""_s, u"b"_s}},
      {u"a\r\n\r\n"_s, {u"a"_s, u""_s}},
      {u"\r\n"_s, {u""_s}},
      {Text("a\0b\r\nc", 6), {u"a"_s}},
      {Text("x\r\n\0\r\ny", 6), {u"x"_s}},
      {Text("\0", 1), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitSetupLines(c.text), c.lines) << c.text.toStdString();
}

// A ';' takes the blanks around it along, so "a ; b" has two fields, while two in a row enclose an
// empty one. Control characters such as \001 separate like blanks. Inside quotes a doubled quote
// stands for one.
TEST(SetupFields, BlanksAndSemicolonsSeparateQuotesHoldTheValueLastFieldIsTheValue) {
  struct Case {
    QString line;
    QStringList fields;
  };
  // A quote opens a quoted field only at the start of a field. In the "Steuerung" rows the quote
  // after "oder " closes "USB oder ", so LPT" begins unquoted and keeps its quote as plain text up
  // to the ';'.
  const std::vector<Case> cases{
      {u"LPT-Port;888"_s, {u"LPT-Port"_s, u"888"_s}},
      {u"LPT-Port;"_s, {u"LPT-Port"_s, u""_s}},
      {u"LPT-Port"_s, {u"LPT-Port"_s}},
      {u"LPT-Port 956"_s, {u"LPT-Port"_s, u"956"_s}},
      {u""_s, {}},
      {u"   \t "_s, {}},
      {u" \t a;b"_s, {u"a"_s, u"b"_s}},
      {u"a ; b"_s, {u"a"_s, u"b"_s}},
      {u"a;;b"_s, {u"a"_s, u""_s, u"b"_s}},
      {u"a;b;"_s, {u"a"_s, u"b"_s, u""_s}},
      {u"a; "_s, {u"a"_s}},  // only a ';' at the very end adds an empty field
      {u"a;b\tc"_s, {u"a"_s, u"b"_s, u"c"_s}},
      {u"a;\"x y\""_s, {u"a"_s, u"x y"_s}},
      {u"a;\"say \"\"hi\"\"\""_s, {u"a"_s, u"say \"hi\""_s}},
      {u"a;\"open"_s, {u"a"_s, u"ope"_s}},  // no closing quote: the last character is lost
      {u"a;\""_s, {u"a"_s, u""_s}},
      {u"\"ab\"cd;x"_s, {u"ab"_s, u"cd"_s, u"x"_s}},
      {u"a\001b"_s, {u"a"_s, u"b"_s}},
      {u"Logging-Takt;5€€€Sekunden"_s, {u"Logging-Takt"_s, u"5€€€Sekunden"_s}},
      {u"Logging-Takt;5 Sekunden"_s, {u"Logging-Takt"_s, u"5"_s, u"Sekunden"_s}},
      {u"Steuerung über \"BATCH\", \"USB oder \"LPT\";USB"_s,
       {u"Steuerung"_s, u"über"_s, u"BATCH"_s, u","_s, u"USB oder "_s, u"LPT\""_s, u"USB"_s}},
      {u"USB-Karten-Typ \"Denkovi\" oder \"KMTronic\";KMTronic"_s,
       {u"USB-Karten-Typ"_s, u"Denkovi"_s, u"oder"_s, u"KMTronic"_s, u"KMTronic"_s}},
      {Text("a;b\0c", 5), {u"a"_s, u"b"_s}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitSetupFields(c.line), c.fields) << c.line.toStdString();
}

TEST(SetupFields, TheValueIsTheLastFieldAndALineWithoutFieldsHasNone) {
  struct Case {
    QString line;
    // Empty optional means the line has no fields; a line ending in ';' has a value, the empty
    // string.
    std::optional<QString> value;
  };
  const std::vector<Case> cases{
      {u"LPT-Port;632"_s, u"632"_s}, {u"Steuerung über \"BATCH\", \"USB oder \"LPT\";"_s, u""_s},
      {u"LPT-Port 956"_s, u"956"_s}, {u"Batch-Heizung-Ein;\"C:\\My Files\\a.bat\""_s, u"C:\\My Files\\a.bat"_s},
      {u""_s, std::nullopt},         {u"    "_s, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(SetupValue(c.line), c.value) << c.line.toStdString();
}

// Escaping keeps a value in one field: written with a real blank, "5 Sekunden" would split and
// only "Sekunden" would be the last field.
TEST(BlankEscape, BlanksTravelAsThreeEuroSigns) {
  struct Case {
    QString plain, escaped;
  };
  const std::vector<Case> roundTrips{
      {u"C:\\Program Files\\Heizung Ein.bat"_s, u"C:\\Program€€€Files\\Heizung€€€Ein.bat"_s},
      {u"5 Sekunden"_s, u"5€€€Sekunden"_s},
      {u"  "_s, u"€€€€€€"_s},
      {u"log.txt"_s, u"log.txt"_s},
      {u"a\tb"_s, u"a\tb"_s},  // only blanks are escaped
  };
  for (const Case& c : roundTrips) {
    EXPECT_EQ(EscapeBlanks(c.plain), c.escaped) << c.plain.toStdString();
    EXPECT_EQ(UnescapeBlanks(c.escaped), c.plain) << c.escaped.toStdString();
  }
  // Read left to right, three at a time.
  const std::vector<Case> reads{{u"a €b"_s, u"a€€€€b"_s}, {u"a€€b"_s, u"a€€b"_s}, {u"  €"_s, u"€€€€€€€"_s}};
  // Four signs become a blank followed by the leftover sign, seven become two blanks and one sign,
  // and two stay as they are.
  for (const Case& c : reads) EXPECT_EQ(UnescapeBlanks(c.escaped), c.plain) << c.escaped.toStdString();
}

// The subtraction wraps modulo 256: "/" is 47 - 48 = -1, hence 255, and a leading blank gives 32 -
// 48 = -16, hence 240. The euro sign counts as 0x80, its Windows-1252 code, not by its Unicode
// value. Empty text gives no relay, which differs from relay 0.
TEST(RelayDigit, FirstCharacterMinusZeroInEightBits) {
  struct Case {
    QString text;
    std::optional<uint8_t> relay;
  };
  const std::vector<Case> cases{
      {u"1"_s, 1},           {u"2"_s, 2},    {u"3"_s, 3},           {u"4"_s, 4},  {u"12"_s, 1},
      {u"9"_s, 9},           {u"0"_s, 0},    {u"/"_s, 255},         {u"A"_s, 17}, {u"ü"_s, 0xFC - 0x30},
      {u"€"_s, 0x80 - 0x30}, {u" 3"_s, 240}, {u""_s, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(RelayDigit(c.text), c.relay) << c.text.toStdString();
}

// Relay n from 1 to 3 maps to bit 2n - 1, so relay 3 gives bit 5, which is 32. Out-of-range digits
// from RelayDigit, such as 255, land on 128 together with relay 4.
TEST(DenkoviBit, OddDataBitsForRelaysOneToThreeBitSevenOtherwise) {
  const std::vector<std::pair<int, int>> cases{{1, 2}, {2, 8}, {3, 32}, {4, 128}, {0, 128}, {9, 128}, {255, 128}};
  for (auto [relay, bit] : cases) EXPECT_EQ(DenkoviBit(uint8_t(relay)), bit) << relay;
}

// Texts must match exactly, including case and trailing blanks. Unknown texts and unknown numbers
// both fall back to mode 0.
TEST(RestStartMode, SelectorTextsAndStoredNumbers) {
  const std::vector<std::pair<QString, int>> texts{
      {u"Bei Rasttemperaturüberschreitung"_s, 1},
      {u"Bei Rasttemperaturunterschreitung"_s, 2},
      {u"Rastspezifisch"_s, 3},
      {u"Temperaturunabhängig"_s, 0},
      {u"rastspezifisch"_s, 0},
      {u"Rastspezifisch "_s, 0},
      {u""_s, 0},
  };
  for (const auto& [text, mode] : texts) EXPECT_EQ(RestStartModeOf(text), mode) << text.toStdString();
  const std::vector<std::pair<int, QString>> modes{{0, u"Temperaturunabhängig"_s},
                                                   {1, u"Bei Rasttemperaturüberschreitung"_s},
                                                   {2, u"Bei Rasttemperaturunterschreitung"_s},
                                                   {3, u"Rastspezifisch"_s},
                                                   {7, u"Temperaturunabhängig"_s},
                                                   {-1, u"Temperaturunabhängig"_s}};
  for (const auto& [mode, text] : modes) EXPECT_EQ(RestStartModeText(mode), text) << mode;
}

// Both slashes separate parts on every platform. A part of dots, even with a trailing blank, is
// refused because Windows drops trailing dots and blanks from names; "..log.txt" is an ordinary
// name. "a/.." is refused although it does not climb out, and a name ending in a separator names
// no file.
TEST(SensorFileName, PlainNamesAndSubfoldersStayInsideAbsoluteAndClimbingNamesDoNot) {
  const std::vector<std::pair<QString, bool>> cases{
      {u"log.txt"_s, true},
      {u"none"_s, true},
      {u"Kessel 1\\log.txt"_s, true},
      {u"kessel/log.txt"_s, true},
      {u".\\log.txt"_s, true},
      {u"..log.txt"_s, true},
      {u"log..txt"_s, true},
      {u""_s, false},
      {u"."_s, false},
      {u"kessel\\"_s, false},
      {u"kessel/"_s, false},
      {u"/etc/passwd"_s, false},
      {u"\\\\server\\share\\log.txt"_s, false},
      {u"\\log.txt"_s, false},
      {u"C:\\Zymatron\\log.txt"_s, false},
      {u"c:log.txt"_s, false},
      {u"..\\Setup\\Setup.txt"_s, false},
      {u"../Setup/Setup.txt"_s, false},
      {u"a\\..\\..\\x.txt"_s, false},
      {u"a/.."_s, false},
      {u"..."_s, false},
      {u".. \\x"_s, false},
  };
  for (const auto& [name, inside] : cases) EXPECT_EQ(IsSensorFileNameInside(name), inside) << name.toStdString();
}

}  // namespace
