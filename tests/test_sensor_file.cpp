// Reading the sensor file: the last line from the end of the file, the field split and the
// temperature of a line.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <optional>
#include <vector>

#include "platform/errors.h"
#include "sensor/sensor_file.h"

namespace {

// Builds a file of count lines, each ended by CR LF: the loop starts at 1 and adds count - 1
// readings, then last follows. Lines(100, "x;1") is 99 readings and "x;1"; a count of 1 or less
// still gives the last line.
QByteArray Lines(int count, const char* last = "x;21.0") {
  QByteArray out;
  for (int i = 1; i < count; ++i)
    out += "01-01-2000 00:00:" + QByteArray::number(i % 60) + ";20." + QByteArray::number(i % 10) + "\r\n";
  return out + last + "\r\n";
}

// Returns the message of the exception, or a marker that equals no expected message, so a line
// that converts without an error fails the comparison instead of slipping through.
QString ErrorOf(const QString& line) {
  try {
    SensorTemperature(line);
  } catch (const Exception& e) {
    return e.Message();
  }
  return QStringLiteral("<no error>");
}

struct SensorFile : ::testing::Test {
  // WriteOnly truncates, so a later case in a loop replaces the content of the one before. The
  // QFile closes when it goes out of scope, which puts the bytes on disk before the caller reads
  // them.
  QString Write(const QByteArray& bytes) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  QTemporaryDir dir;
  // Must stay declared after dir: members are initialised in declaration order and this path is
  // built from it.
  QString path = dir.filePath(QStringLiteral("log.txt"));
};

}  // namespace

TEST(SensorFields, SplitAtSemicolonsAndBlanks) {
  struct Case {
    const char* line;
    QStringList fields;
  };
  // Semicolons separate one by one, so "a;;b" keeps an empty field in the middle, while a run of
  // blanks adds none. Inside quotes a semicolon is plain text and a doubled quote stands for one,
  // hence the field a "b";c.
  const std::vector<Case> cases{
      {"01-01-2000 00:00:00;21.0", {"01-01-2000", "00:00:00", "21.0"}},
      {"a;;b", {"a", "", "b"}},
      {"  \t a ; b", {"a", "b"}},
      {"Simulation;21.0", {"Simulation", "21.0"}},
      {"21.5;", {"21.5", ""}},
      {"21.5; ", {"21.5"}},  // only a ';' that ends the line leaves an empty field
      {";21", {"", "21"}},
      {"", {}},
      {"   ", {}},
      {"x;\"78.25\"", {"x", "78.25"}},
      {"\"a \"\"b\"\";c\";d", {"a \"b\";c", "d"}},
      {"\"a\"b", {"a", "b"}},
      {"x;\"78.25", {"x", "78.2"}},  // no closing quote: the rest less its last character
      {"x;\"", {"x", ""}},
      {"a\tb\rc", {"a", "b", "c"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitSensorFields(QString::fromUtf8(c.line)), c.fields) << c.line;
}

TEST(SensorFields, ZeroBytesSeparateLikeBlanks) {
  // What a writer that does not append leaves before its next line once the file is cut short.
  const QString line = QString(5, QChar(0)) + QStringLiteral("01-01-2000 00:00:05;64.5");
  // The five zero bytes in front must not produce an empty first field. The parentheses around
  // QStringList keep the commas in its braces from splitting the macro's arguments.
  EXPECT_EQ(SplitSensorFields(line), (QStringList{"01-01-2000", "00:00:05", "64.5"}));
}

TEST(SensorTemperatureOfLine, LastFieldAsNumber) {
  struct Case {
    const char* line;
    long double value;
  };
  // The expected values are exact binary fractions, so they compare without a tolerance: 2.15E1
  // and 215e-1 both have to arrive at exactly 21.5. A line with a single field, such as "21.0625",
  // is its own last field.
  for (const auto& [line, value] : std::vector<Case>{{"01-01-2000 00:00:00;21.0", 21.0L},
                                                     {"x;\"78.25\"", 78.25L},
                                                     {"x;2.15E1", 21.5L},
                                                     {"x;215e-1", 21.5L},
                                                     {"x;-3.0", -3.0L},
                                                     {"x;+7", 7.0L},
                                                     {"x;.5", 0.5L},
                                                     {"x;\" 21.0 \"", 21.0L},
                                                     {"21.0625", 21.0625L}})
    EXPECT_EQ(SensorTemperature(QString::fromUtf8(line)), value) << line;
}

TEST(SensorTemperatureOfLine, ErrorsNameTheFieldOrTheMissingOne) {
  struct Case {
    const char* line;
    const char* error;
  };
  // Two kinds of failure: a line without fields has no last one, and the index 0 - 1 = -1 shows up
  // in the message; a field that exists but is no number is quoted instead. "21.5;" belongs to the
  // second kind, because its last field is the empty one after the semicolon.
  for (const auto& [line, error] : std::vector<Case>{
           {"", "Listenindex überschreitet das Maximum (-1)"},
           {" \t ", "Listenindex überschreitet das Maximum (-1)"},
           {"21.5;", "'' ist kein gültiger Gleitkommawert"},
           {"x;21,5", "'21,5' ist kein gültiger Gleitkommawert"},
           {"x;1.000.5", "'1.000.5' ist kein gültiger Gleitkommawert"},
           {"x;21.0°C", "'21.0°C' ist kein gültiger Gleitkommawert"},
           {"x;1e", "'1e' ist kein gültiger Gleitkommawert"},
           {"x;nan", "'nan' ist kein gültiger Gleitkommawert"},
           {"x;1e99999", "'1e99999' ist kein gültiger Gleitkommawert"},
       })
    EXPECT_EQ(ErrorOf(QString::fromUtf8(line)), QString::fromUtf8(error)) << line;
}

TEST(ThermometerPicture, RoundsHalfToEvenWithin0To100) {
  struct Case {
    long double temperature;
    int picture;
  };
  // Ties go to the even neighbour: 21.5 and 22.5 both give 22, and 2.5 gives 2. Values of 1e30 do
  // not fit an int, so the limits 0 and 100 have to act before the conversion to one.
  for (const auto& [t, n] : std::vector<Case>{{21.0L, 21},
                                              {21.5L, 22},
                                              {22.5L, 22},
                                              {0.5L, 0},
                                              {2.5L, 2},
                                              {21.4999L, 21},
                                              {-0.04L, 0},
                                              {-0.5L, 0},
                                              {-3.0L, 0},
                                              {99.5L, 100},
                                              {100.0L, 100},
                                              {100.4L, 100},
                                              {150.0L, 100},
                                              {1e30L, 100},
                                              {-1e30L, 0}})
    EXPECT_EQ(ThermometerPictureNumber(t), n) << double(t);
}

TEST_F(SensorFile, LastLineAndCountFromTheEnd) {
  struct Case {
    QByteArray bytes;
    int lines;
    std::optional<QString> last;
  };
  // An empty file has no last line (nullopt), whereas a lone line end makes one empty line. The
  // count stops at 101, so 5000 lines also report 101, which means "more than 100". The literal is
  // split after \xB0 because the C would otherwise be read as another hex digit.
  const std::vector<Case> cases{
      {"", 0, std::nullopt},
      {"a;1.5\r\nb;2.5\r\n", 2, "b;2.5"},
      {"a;1.5\r\nb;2.5", 2, "b;2.5"},  // still being written: counts
      {"a;1.5\nb;2.5\n", 2, "b;2.5"},
      {"a;1.5\r\n\r\n", 2, ""},  // an empty line at the end is a line
      {"\r\n", 1, ""},
      {"\n\n", 2, ""},
      {"b;2.5", 1, "b;2.5"},
      {"a;1.5\r\nb;2.5\r", 2, "b;2.5\r"},  // a CR without LF stays in the line
      {"x;21.0 \xB0"
       "C\r\n",
       1, QStringLiteral("x;21.0 °C")},
      {Lines(100, "x;1"), 100, "x;1"},
      {Lines(101, "x;2"), 101, "x;2"},
      {Lines(5000, "x;3"), 101, "x;3"},  // counted only as far as it matters
      {Lines(120, "x;\"" + QByteArray(10000, '9') + "\""), 101, "x;\"" + QString(10000, u'9') + "\""},
  };
  for (const Case& c : cases) {
    Write(c.bytes);
    const SensorFileTail tail = ReadSensorFileTail(path);
    // Cut to 40 bytes because one case holds a line of more than 10000.
    EXPECT_EQ(tail.lines, c.lines) << c.bytes.left(40).toStdString();
    EXPECT_EQ(tail.lastLine, c.last) << c.bytes.left(40).toStdString();
  }
}

// Only the last 64 bytes are looked at here: a last line that begins before them is no
// reading, and NUL bytes end the line before them, so a reading after a long gap counts.
TEST_F(SensorFile, OnlyTheEndWithinTheBoundCounts) {
  struct Case {
    const char* what;
    QByteArray bytes;
    int lines;
    std::optional<QString> last;
  };
  const QByteArray reading = "01-01-2000 00:00:00;65.5";
  // If the last line starts before the 64 bytes, the result is "…" and what follows its last
  // separator, 32 characters at most. 63 characters and the line end fill the 64 bytes exactly and
  // come back whole; one more is too long. A file not looked at in full reports the line limit,
  // 101. Literals with NUL bytes at the end pass their length, as they would otherwise stop at the
  // first NUL.
  const std::vector<Case> cases{
      {"one long line", QByteArray(200, 'x'), 101, QStringLiteral("…") + QString(32, u'x')},
      {"one long line of digits", QByteArray(200, '9'), 101, QStringLiteral("…") + QString(32, u'9')},
      {"a long line ending in a value", QByteArray(100, 'a') + ";21.5\r\n", 101, QStringLiteral("…21.5")},
      {"a long line ending in a blank", QByteArray(100, 'a') + " \r\n", 101, QStringLiteral("…")},
      {"a long gap of NUL bytes", QByteArray(100, '\0') + reading + "\r\n", 101, QString::fromLatin1(reading)},
      {"nothing but NUL bytes at the end", "x;1\r\n" + QByteArray(100, '\0'), 101, QStringLiteral("…")},
      {"a short gap", "x;70.0\r\n" + QByteArray(10, '\0') + "71.5\r\n", 2, QStringLiteral("71.5")},
      {"NUL bytes after a value", QByteArray("a;1\r\0\0\0", 7), 1, QStringLiteral("a;1")},
      {"NUL bytes after a line end", QByteArray("a;1\r\n\0\0", 7), 1, QStringLiteral("a;1")},
      {"a last line of 63 bytes", QByteArray(100, 'y') + "\n" + QByteArray(63, 'z') + "\n", 101, QString(63, u'z')},
      {"a last line of 64 bytes", QByteArray(100, 'y') + "\n" + QByteArray(64, 'z') + "\n", 101,
       QStringLiteral("…") + QString(32, u'z')},
      {"a file of the bound", QByteArray(60, 'y') + "\nb;2", 2, QStringLiteral("b;2")},
  };
  for (const Case& c : cases) {
    Write(c.bytes);
    const SensorFileTail tail = ReadSensorFileTail(path, 101, 64);
    EXPECT_EQ(tail.lines, c.lines) << c.what;
    EXPECT_EQ(tail.lastLine, c.last) << c.what;
  }
  // The mark in front keeps a cut-off line from passing as a reading: "…21.5" is refused although
  // its rest is a number.
  EXPECT_EQ(ErrorOf(QStringLiteral("…21.5")), "'…21.5' ist kein gültiger Gleitkommawert");
}

TEST_F(SensorFile, MissingFileIsAnError) {
  try {
    ReadSensorFileTail(dir.filePath(QStringLiteral("none.txt")));
    // Without this a call that returns normally would let the test pass.
    FAIL() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.ErrorCode, 2);
  }
}

TEST_F(SensorFile, RewriteKeepsTheSameFileAndCreatesAMissingOne) {
  RewriteSensorFile(path, QString::fromLatin1(kSensorPlaceholderLine));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("01-01-2000 00:00:00;21.0\r\n"));

  // The old content is far longer than the new line, so the rewrite also has to shorten the file;
  // otherwise old readings would remain behind it.
  Write(Lines(150));
  // Opened before the rewrite: if the file were replaced by a new one under the same name, this
  // handle could go on showing the old content.
  QFile held(path);
  ASSERT_TRUE(held.open(QIODevice::ReadOnly));
  RewriteSensorFile(path, QStringLiteral("x;21.0"));
  held.seek(0);
  EXPECT_EQ(held.readAll(), QByteArray("x;21.0\r\n")) << "a reader holding the file sees the new content";
}
