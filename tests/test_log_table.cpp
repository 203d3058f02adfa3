/*
 * Checks how a semicolon-separated log becomes cells of a TStringGrid, how a row of cells becomes
 * a time and numbers, and how long traces are cut down to what a given number of columns can show.
 * Load sends text through the CP1252 encoding and SliceDelimitedLines into the grid, and Row reads
 * a row back as text. A grid keeps state from one load to the next, so the order of loads within a
 * test matters. The thinners take points in time order through Thinned, and ExpectPoints compares
 * the result exactly.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "platform/textfile.h"
#include "records/log_table.h"
#include "records/log_view_rules.h"

using namespace Qt::StringLiterals;

namespace {
// bytes ends with this call while the tests read cells afterwards, so the grid has to hold on to
// the data itself. The slices must come from the same bytes that are passed along with them.
void Load(TStringGrid& g, const QString& text) {
  const QByteArray bytes = ToCp1252(text);
  g.Load(bytes, ';', SliceDelimitedLines(bytes, ';'));
}

// Points given in ascending time through a thinner of two columns over 0..2.
template <class Thinner>
std::vector<TChartPoint> Thinned(const std::vector<TChartPoint>& in) {
  std::vector<TChartPoint> out;
  // Start, end and number of columns give a column width of (2 - 0) / 2 = 1; results are appended
  // to out.
  Thinner thin(0, 2, 2, out);
  for (const TChartPoint& p : in) thin.Add(p.x, p.y);
  // No later point arrives to close the last column, so what the thinner still holds has to be
  // flushed before out is returned.
  thin.Flush();
  return out;
}

void ExpectPoints(const std::vector<TChartPoint>& got, const std::vector<TChartPoint>& want, const char* name) {
  // A failed ASSERT leaves just this helper: the loop cannot index past the shorter list, and the
  // calling test goes on with its next case.
  ASSERT_EQ(got.size(), want.size()) << name;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].x, want[i].x) << name << " point " << i;
    EXPECT_EQ(got[i].y, want[i].y) << name << " point " << i;
  }
}

// Cells a line does not have read as empty strings, so expected rows are padded to four entries.
QStringList Row(const TStringGrid& g, int row, int cols = 4) {
  QStringList cells;
  for (int c = 0; c < cols; ++c) cells << g.Cell(c, row);
  return cells;
}
}  // namespace

TEST(LogTable, SplitsLinesAndCellsAsTheFileLoaderDoes) {
  struct Case {
    const char* name;
    QString text;
    int rows;
    QStringList row0;
  };
  // Longer than the 999 characters kept after a delimiter, so the same text shows the cut when it
  // follows "a;" and no cut when it is the first cell.
  const QString longRest = QString(1200, u'x');
  const Case cases[] = {
      {"line ends of every kind, last one without", u"a;\r\nb;\rc;\nd;"_s, 4, {u"a"_s, {}, {}, {}}},
      {"text after the last delimiter is dropped", u"1;2;rest"_s, 1, {u"1"_s, u"2"_s, {}, {}}},
      {"trailing delimiter leaves nothing behind", u"1;2;3;"_s, 1, {u"1"_s, u"2"_s, u"3"_s, {}}},
      {"a line without delimiter is one empty cell", u"no delimiter"_s, 1, {{}, {}, {}, {}}},
      {"empty cells between delimiters", u";;x;"_s, 1, {{}, {}, u"x"_s, {}}},
      // after a delimiter the rest of the line is cut to 999 characters: the cell closed
      // beyond them never forms
      {"rest cut to 999 characters", u"a;"_s + longRest + u";b;"_s, 1, {u"a"_s, {}, {}, {}}},
      {"a first cell of any length", longRest + u";b;"_s, 1, {longRest, u"b"_s, {}, {}}},
  };
  for (const Case& c : cases) {
    TStringGrid g;
    Load(g, c.text);
    EXPECT_EQ(g.RowCount(), c.rows) << c.name;
    EXPECT_EQ(Row(g, 0), c.row0) << c.name;
  }
  // One grid serves both loads, and the case without b must come first: a cell the new line does
  // not reach keeps its old text, so in the other order b would still stand in column 2.
  TStringGrid g;
  // Counted after "a;": 997 x, the delimiter at 998, b at 999 and its closing delimiter at 1000,
  // one too far, so b is dropped as unclosed text. With 996 x that delimiter is character 999 and
  // b becomes a cell.
  Load(g, u"a;"_s + QString(997, u'x') + u";b;"_s);  // the second delimiter is the 998th character
  EXPECT_EQ(g.Cell(2, 0), QString());
  Load(g, u"a;"_s + QString(996, u'x') + u";b;"_s);
  EXPECT_EQ(g.Cell(2, 0), u"b"_s);
}

TEST(LogTable, ALoadKeepsCellsRightOfShortLinesAndForgetsRowsBeyondItsCount) {
  TStringGrid g;
  EXPECT_EQ(g.RowCount(), 5);  // before the first load
  EXPECT_EQ(g.Cell(3, 4), QString());
  Load(g, u"a;b;c;d;\r\ne;f;g;h;\r\ni;j;k;l;\r\n"_s);
  Load(g, u"1;2;\r\nnothing\r\n"_s);
  EXPECT_EQ(g.RowCount(), 2);
  EXPECT_EQ(Row(g, 0), (QStringList{u"1"_s, u"2"_s, u"c"_s, u"d"_s}));
  // The line without a delimiter still supplies one empty cell, which replaces e; f, g and h lie
  // to the right of it and stay.
  EXPECT_EQ(Row(g, 1), (QStringList{QString(), u"f"_s, u"g"_s, u"h"_s}));
  EXPECT_EQ(Row(g, 2), (QStringList{{}, {}, {}, {}}));  // beyond the count: empty
  g.SetRowCount(3);                                     // and stays forgotten when the count grows
  EXPECT_EQ(Row(g, 2), (QStringList{{}, {}, {}, {}}));
  // a kept cell survives the next load as well, and a single write mixes with it
  Load(g, u"x;\r\n"_s);
  EXPECT_EQ(Row(g, 0), (QStringList{u"x"_s, u"2"_s, u"c"_s, u"d"_s}));
  g.SetCell(1, 0, u"w"_s);
  EXPECT_EQ(Row(g, 0), (QStringList{u"x"_s, u"w"_s, u"c"_s, u"d"_s}));
  // The next load leaves the row count at 1 and the cells as they are, yet the generation must
  // differ: it tells of the load, not of a difference in content.
  const uint64_t before = g.Generation();
  Load(g, QString());  // an empty file: one row, holding what it held
  EXPECT_EQ(g.RowCount(), 1);
  EXPECT_EQ(Row(g, 0), (QStringList{u"x"_s, u"w"_s, u"c"_s, u"d"_s}));
  EXPECT_NE(g.Generation(), before);
}

TEST(LogTable, RowsAreReadFromTheCellsAsTheyStand) {
  TStringGrid g;
  Load(g, u"01.01.2000;12:00:00;1;0;0;0;63.5;66;\r\n01.01.2000;12:00:05;x;0;0;0;63.5;66;\r\n"_s);
  const TLogRow first = ReadLogRow(g, 0);
  // Times are days counted from 30.12.1899: 1 January 2000 is day 36526, and noon adds 0.5.
  EXPECT_EQ(first.x, 36526.5);
  EXPECT_TRUE(first.Has(0) && first.Has(2) && first.Has(7));
  EXPECT_EQ(first.value[6], 63.5);
  // The x in column 2 costs that column alone its mark; the columns after it are still read.
  EXPECT_FALSE(ReadLogRow(g, 1).Has(2));
  EXPECT_TRUE(ReadLogRow(g, 1).Has(3));
  // A cell written after the load must count at once, so a result worked out from the loaded line
  // may not outlive the write.
  g.SetCell(2, 1, u"1"_s);
  EXPECT_TRUE(ReadLogRow(g, 1).Has(2));
  EXPECT_EQ(ReadLogRow(g, 2).readable, 0);  // beyond the rows
}

TEST(LogTable, ALineReadsAsItsCellsRead) {
  // each line read whole, and cell by cell as a row that holds its own cells is
  const QString lines[] = {
      u"01.01.2000;12:00:00;1;0;0;0;63.5;66;"_s,
      u"01.01.2000;12:00:00;1;0;;-;.;1234567890123456;"_s,
      u"01.01.2000;12:00:00;+1; 2 ;1e2;5.;-0.25;7;x;"_s,
      u" 01.01.2000;12:00:00;1;0;0;0;63.5;66;"_s,
      u"31.02.2000;12:00:00;1;0;"_s,
      u"01.01.2000;12:00;1;0;0;0;63.5;66;"_s,
      u"01.01.2000;"_s,
      u"no cells"_s,
  };
  for (const QString& line : lines) {
    TStringGrid whole, own;
    Load(whole, line);
    Load(own, line);
    // Column 9 lies to the right of every cell in these lines, so the write changes how the row is
    // held without touching a compared value.
    own.SetCell(9, 0, u"x"_s);  // the row now holds cells of its own
    const TLogRow a = ReadLogRow(whole, 0), b = ReadLogRow(own, 0);
    EXPECT_EQ(a.readable, b.readable) << line.toStdString();
    // Compared also where the time or a number is unreadable, so both ways must leave the same
    // value behind in a failed field.
    EXPECT_EQ(a.x, b.x) << line.toStdString();
    for (int c = 2; c < 8; ++c)
      EXPECT_EQ(a.value[size_t(c)], b.value[size_t(c)]) << line.toStdString() << " column " << c;
  }
  const TLogRow odd = ReadLogRow(
      [&] {
        TStringGrid g;
        Load(g, lines[2]);
        return g;
      }(),
      0);
  // Bit n stands for column n. Date and time together are marked by bit 0, so bit 1 stays clear
  // even in a row that reads completely; here bits 0 and 2 to 7 are set.
  EXPECT_EQ(odd.readable, 0b11111101);
  EXPECT_EQ(odd.value[4], 100);
  EXPECT_EQ(odd.value[6], -0.25);
}

TEST(LogTable, CellsKeepTheFilesCodepage) {
  // an umlaut is one byte in the file and one character in the cell; a cell with bytes
  // beyond ASCII is read as the codepage says, here a non-breaking space around a number
  TStringGrid g;
  // The literal is split because a hex escape takes in every hex digit that follows: "\xa07" would
  // be read as one escape instead of a blank and a 7.
  const QByteArray bytes(
      "R\xfc"
      "hrwerk;\xa0"
      "7.5\xa0;\x85"
      "5;\r\n");
  g.Load(bytes, ';', SliceDelimitedLines(bytes, ';'));
  EXPECT_EQ(g.Cell(0, 0), u"Rührwerk"_s);
  EXPECT_EQ(LogCellNumber(g.CellBytes(1, 0)), 7.5);
  EXPECT_EQ(LogCellNumber(g.CellBytes(2, 0)), std::nullopt);  // an ellipsis, not a blank
  g.SetCell(3, 0, u"Kühlung"_s);
  // Text written as a cell is handed back in the file's encoding, with ü as the single byte FC.
  EXPECT_EQ(g.CellBytes(3, 0), QByteArrayView("K\xfc"
                                              "hlung"));
  // Writing column 3 must leave the loaded cells of the same row readable as before.
  EXPECT_EQ(g.Cell(0, 0), u"Rührwerk"_s);
}

TEST(LogViewRules, RowTimesAndNumbersReadTheWrittenFormsAndWhatQtReads) {
  struct TimeCase {
    const char *date, *time;
    std::optional<double> days;
  };
  // The days are compared exactly. 29.02.2000 is 59 days after 36526, so 36585, plus 86399 of
  // 86400 seconds; 1900 was no leap year, so its 29 February is refused. Day zero must come back
  // as the value 0, not as unreadable.
  const TimeCase times[] = {
      {"01.01.2000", "12:00:00", 36526.5},
      {" 01.01.2000 ", "\t06:00:00", 36526.25},
      {"30.12.1899", "00:00:00", 0},
      {"31.02.2000", "12:00:00", std::nullopt},
      {"01.01.2000", "24:00:00", std::nullopt},
      {"01.01.2000", "12:60:00", std::nullopt},
      {"01-01-2000", "12:00:00", std::nullopt},
      {"29.02.2000", "23:59:59", 36585 + 86399 / 86400.0},
      {"29.02.1900", "12:00:00", std::nullopt},
      {"01.01.0000", "12:00:00", std::nullopt},
      {"", "12:00:00", std::nullopt},
      {"01.01.2000", "", std::nullopt},
  };
  // the cells as text and as the table's bytes read alike
  for (const TimeCase& c : times) {
    EXPECT_EQ(LogRowTime(QString::fromUtf8(c.date), QString::fromUtf8(c.time)), c.days) << c.date << ' ' << c.time;
    EXPECT_EQ(LogRowTime(QByteArrayView(c.date), QByteArrayView(c.time)), c.days) << c.date << ' ' << c.time;
  }
  struct NumberCase {
    const char* cell;
    std::optional<double> value;
  };
  const NumberCase numbers[] = {{"62.5", 62.5},
                                {"-3", -3},
                                {" 7 ", 7},
                                {"21.0625", 21.0625},
                                {".5", 0.5},
                                {"1e2", 100},
                                {"+4", 4},
                                {"1,5", std::nullopt},
                                {"", std::nullopt},
                                {"-", std::nullopt},
                                {"1.2.3", std::nullopt},
                                {"abc", std::nullopt}};
  for (const NumberCase& c : numbers) {
    // A decimal comma is refused rather than read up to the comma, so "1,5" does not turn into 1.
    EXPECT_EQ(LogCellNumber(QString::fromUtf8(c.cell)), c.value) << c.cell;
    EXPECT_EQ(LogCellNumber(QByteArrayView(c.cell)), c.value) << c.cell;
  }
  // the same double as any correct reading, also where the quick reading of the log's own
  // form gives way to the general one
  for (const char* cell : {"0.1", "45.0625", "-20.3", "123456789012345", "1234567890123456", "0.000000000000001"})
    EXPECT_EQ(LogCellNumber(QByteArrayView(cell)), QByteArray(cell).toDouble()) << cell;
}

// A point that fills several roles is given once, so a column yields at most four. In the short
// pulse the first point is also the lowest, and of two equal highest points the earlier is kept,
// which leaves three of six.
TEST(ColumnThinner, KeepsFirstLowestHighestAndLastOfEachColumnInTheirOrder) {
  struct Case {
    const char* name;
    std::vector<TChartPoint> in;
    std::vector<TChartPoint> out;
  };
  // two columns over 0..2: x < 1 falls in the first, x >= 1 in the second
  const Case cases[] = {
      {"a peak between first and last", {{0, 5}, {0.1, 9}, {0.2, 6}, {0.3, 5}, {0.4, 7}}, {{0, 5}, {0.1, 9}, {0.4, 7}}},
      {"low before high", {{0, 5}, {0.1, 1}, {0.2, 8}, {0.3, 5}}, {{0, 5}, {0.1, 1}, {0.2, 8}, {0.3, 5}}},
      {"high before low", {{0, 5}, {0.1, 8}, {0.2, 1}, {0.3, 5}}, {{0, 5}, {0.1, 8}, {0.2, 1}, {0.3, 5}}},
      {"a step up keeps its vertical", {{0.5, 0}, {0.5, 1}, {0.6, 1}, {0.6, 1}}, {{0.5, 0}, {0.5, 1}, {0.6, 1}}},
      {"a short pulse inside a column",
       {{0.2, 0}, {0.3, 0}, {0.3, 1}, {0.4, 1}, {0.4, 0}, {0.9, 0}},
       {{0.2, 0}, {0.3, 1}, {0.9, 0}}},
      {"each column on its own", {{0, 1}, {0.5, 2}, {1.5, 3}, {2, 4}}, {{0, 1}, {0.5, 2}, {1.5, 3}, {2, 4}}},
  };
  for (const Case& c : cases) ExpectPoints(Thinned<ColumnThinner>(c.in), c.out, c.name);
}

// All changes within a column are folded into one vertical at the time of the first. In the last
// case the trace comes in at 0, reaches -1 and 2 and leaves at 0.5, so the edge at 0.1 runs 0, -1,
// 2, 0.5. On and off at 0.3 and 0.4 become up and down at 0.3.
TEST(StepThinner, KeepsOneEdgePerColumnThatChanges) {
  struct Case {
    const char* name;
    std::vector<TChartPoint> in;
    std::vector<TChartPoint> out;
  };
  // two columns over 0..2, each row's step as two points of one time
  const Case cases[] = {
      {"no change: the first and last point only", {{0, 0}, {0.5, 0}, {0.5, 0}, {1.5, 0}}, {{0, 0}, {1.5, 0}}},
      {"a step up at its row", {{0, 0}, {0.6, 0}, {0.6, 1}, {1.5, 1}}, {{0, 0}, {0.6, 0}, {0.6, 1}, {1.5, 1}}},
      {"a short pulse: one edge there and back",
       {{0.2, 0}, {0.3, 0}, {0.3, 1}, {0.4, 1}, {0.4, 0}, {0.9, 0}},
       {{0.2, 0}, {0.3, 0}, {0.3, 1}, {0.3, 0}, {0.9, 0}}},
      {"a short gap in an on trace",
       {{0, 1}, {0.2, 1}, {0.2, 0}, {0.3, 0}, {0.3, 1}, {0.8, 1}},
       {{0, 1}, {0.2, 1}, {0.2, 0}, {0.2, 1}, {0.8, 1}}},
      {"several changes end at the value the column leaves with",
       {{0, 0}, {0.1, 0}, {0.1, 1}, {0.2, 1}, {0.2, 0}, {0.3, 0}, {0.3, 1}, {1.2, 1}},
       {{0, 0}, {0.1, 0}, {0.1, 1}, {1.2, 1}}},
      {"each column its own edge",
       {{0, 0}, {0.5, 0}, {0.5, 1}, {1.5, 1}, {1.5, 0}, {2, 0}},
       {{0, 0}, {0.5, 0}, {0.5, 1}, {1.5, 1}, {1.5, 0}, {2, 0}}},
      {"other values: the edge spans all of them",
       {{0, 0}, {0.1, 0}, {0.1, 2}, {0.2, 2}, {0.2, -1}, {0.3, -1}, {0.3, 0.5}, {0.9, 0.5}},
       {{0, 0}, {0.1, 0}, {0.1, -1}, {0.1, 2}, {0.1, 0.5}, {0.9, 0.5}}},
  };
  for (const Case& c : cases) ExpectPoints(Thinned<StepThinner>(c.in), c.out, c.name);
}

// A pulse that rises and falls at one time has no width to fill, so it is widened to its column:
// at 1.2 it covers 1 to 2. One at 2.7 covers 2 to 3, and the two join into 1 to 3 without an edge
// between them.
TEST(StepArea, FillsWhatEachColumnShows) {
  struct Case {
    const char* name;
    std::vector<TChartPoint> steps, area;
  };
  // four columns over 0..4
  const Case cases[] = {
      {"nothing", {}, {}},
      {"a single change keeps its edge", {{0, 0}, {1.5, 0}, {1.5, 1}, {4, 1}}, {{0, 0}, {1.5, 0}, {1.5, 1}, {4, 1}}},
      {"a pulse within a column fills the column",
       {{0, 0}, {1.2, 0}, {1.2, 1}, {1.2, 0}, {4, 0}},
       {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 0}, {4, 0}}},
      {"pulses in neighbouring columns make one area",
       {{0, 0}, {1.2, 0}, {1.2, 1}, {1.2, 0}, {2.7, 0}, {2.7, 1}, {2.7, 0}, {4, 0}},
       {{0, 0}, {1, 0}, {1, 1}, {3, 1}, {3, 0}, {4, 0}}},
      {"a gap within a column leaves the area whole", {{0, 1}, {2.3, 1}, {2.3, 0}, {2.3, 1}, {4, 1}}, {{0, 1}, {4, 1}}},
      {"a column that ends lower drops at its last change",
       {{0, 1}, {1.2, 1}, {1.2, 0}, {1.4, 0}, {1.4, 1}, {1.7, 1}, {1.7, 0}, {4, 0}},
       {{0, 1}, {1.7, 1}, {1.7, 0}, {4, 0}}},
      {"a column that ends higher rises at its first",
       {{0, 0}, {2.1, 0}, {2.1, 1}, {2.4, 1}, {2.4, 0}, {2.6, 0}, {2.6, 1}, {4, 1}},
       {{0, 0}, {2.1, 0}, {2.1, 1}, {4, 1}}},
  };
  // Four columns over 0 to 4 are each 1 wide, so column borders fall on whole numbers.
  for (const Case& c : cases) ExpectPoints(StepArea(c.steps, 0, 4, 4), c.area, c.name);
}
