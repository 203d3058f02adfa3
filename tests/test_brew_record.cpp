/*
 * Checks the printed brew record from its geometry to the finished PDF. The rule tests compare
 * page, chart rectangles and texts with fixed numbers; the others drive the real form through its
 * buttons and read the result back. A generated log is written to disk and loaded through the
 * form, the print goes into a PDF, and pdftotext or pdftoppm turns that into words, word boxes or
 * pixels to compare. Both tools must be on the PATH. The file dialogs are scripted, so an answer
 * has to be queued before the click that opens one.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/chart_view.h"

#include "form1.h"
#include "kettle.h"
#include "records/brew_record_rules.h"

using namespace Qt::StringLiterals;

TEST(BrewRecordRules, PageAndChartsOfAnA4PageAtSixHundredDpi) {
  // A4 at 600 dpi: 4960 x 7016 device pixels, printable area 100 and 120 pixels in
  const PageMetrics m{4960, 7016, 100, 120, 600, 600};
  const QRect page = BrewRecordPage(m);
  EXPECT_EQ(page.left(), 400);
  EXPECT_EQ(page.top(), 420);
  // QRect::right() is the last pixel inside, hence + 1 for the edge itself. The page is 4360
  // pixels wide here, and the charts below take 4300 of them.
  EXPECT_EQ(page.right() + 1, 4760);
  const std::array<QSize, 5> sizes{QSize(769, 393), QSize(769, 25), QSize(769, 25), QSize(769, 25), QSize(769, 25)};
  // The first chart starts at the given 1000, and each height follows from the screen size's
  // proportions: 4300 * 393 / 769 gives 2198. The next top is then 1000 + 2198 + 60 = 3258, and
  // the one after it 3258 + 140 + 60 = 3458.
  const auto c = BrewRecordCharts(page, 1000, 600, sizes);
  // 4300 pixels wide: Chart1 2197.5 rounded up, the others 139.8 rounded to 140, 60 apart
  const QRect expected[] = {QRect(400, 1000, 4300, 2198), QRect(400, 3258, 4300, 140), QRect(400, 3458, 4300, 140),
                            QRect(400, 3658, 4300, 140), QRect(400, 3858, 4300, 140)};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(c[i], expected[i]) << "chart " << i + 1;
}

TEST(BrewRecordRules, TitleAndFooterTexts) {
  EXPECT_EQ(BrewRecordTitle(u"01.01.2000"_s), u"Dokumentation des Brauvorgangs vom 01.01.2000"_s);
  EXPECT_EQ(BrewRecordFooter(u"01.01.2000"_s, u"09:30:10"_s, u"02.01.2000"_s, u"00:45:55"_s),
            u"Aufzeichnung vom 01.01.2000, 09:30:10 bis 02.01.2000, 00:45:55"_s);
}

TEST(BrewRecord, PrintsAPdfOnlyWhenTheDialogIsConfirmed) {
  Kettle k(Kettle::Live);
  TForm1& f = *k.form;
  f.PageControl1Change();  // the shipped demo log
  const QString pdf = k.path(u"record.pdf"_s);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  f.PrintDialog1->Printer = &printer;
  // An empty optional is a cancelled dialog. The QString() further down is a value, though a null
  // string, and so counts as confirmed.
  k.fileDialogs.Answer(std::nullopt);
  f.BitBtn13->Click();
  EXPECT_FALSE(QFile::exists(pdf));
  k.fileDialogs.Answer(QString());
  f.BitBtn13->Click();
  EXPECT_TRUE(QFile::exists(pdf));
  EXPECT_GT(QFileInfo(pdf).size(), 0);
  // The printer is declared after the kettle and destroyed before it, so the form would otherwise
  // hold a dangling pointer for a while.
  f.PrintDialog1->Printer = nullptr;
}

namespace {
// The text of a printed page as pdftotext reads it, one run of words per line.
QString PdfText(const QString& pdf) {
  QProcess p;
  p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
  // The marker makes a failed conversion show up in the checks for expected words. It holds no
  // digit, so a test that looks for absent digits needs such a check too.
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return u"<pdftotext failed>"_s;
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The page as pdftoppm renders it.
QImage PdfPicture(const QString& pdf) {
  // With -singlefile, pdftoppm adds only .png to the output name, which is the PDF's own path
  // here: one.pdf becomes one.pdf.png.
  const QString png = pdf + u".png"_s;
  QProcess p;
  p.start(u"pdftoppm"_s, {u"-r"_s, u"100"_s, u"-png"_s, u"-singlefile"_s, pdf, pdf});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
  return QImage(png);
}

// Pixels of a trace's colour (the charts' frames, grids and texts are grey or black) left of
// the legends, which show the series' colours whatever the charts hold.
int TracePixels(const QImage& page) {
  int n = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width() * 3 / 4; ++x) {
      const QColor c = page.pixelColor(x, y);
      // Grey has equal channels and a spread of 0, while a colour such as (200, 30, 30) has 170.
      // The threshold of 80 leaves room for slightly tinted edge pixels.
      if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 80) ++n;
    }
  return n;
}

// Builds n log rows one minute apart, starting at a second of the day. The day stays as given, so
// a log over two days joins two calls. The fifth field is 1 in the first four of every ten rows,
// the sixth alternates, and the seventh climbs by 0.3 from 40.0 to 70.0 at row 100.
QByteArray LogOfRows(int n, int day, int fromSecond) {
  QByteArray out;
  for (int i = 0; i < n; ++i) {
    const int t = fromSecond + 60 * i;
    out += QStringLiteral("%1.03.2026;%2:%3:%4;%5;%6;0;0;%7;%8;\r\n")
               .arg(day, 2, 10, QChar(u'0'))
               .arg(t / 3600, 2, 10, QChar(u'0'))
               .arg(t / 60 % 60, 2, 10, QChar(u'0'))
               .arg(t % 60, 2, 10, QChar(u'0'))
               .arg(i % 10 < 4)
               .arg(i % 2)
               .arg(40 + i * 0.3, 0, 'f', 1)
               .arg(55)
               .toLatin1();
  }
  return out;
}

// A form with its own printer, for tests that load a log and print it, also several times. The
// form holds the printer only during PrintPdf.
struct Printed {
  Kettle k{Kettle::Live};
  QPrinter printer{QPrinter::HighResolution};
  QString Print(const QString& name) { return PdfText(PrintPdf(name)); }
  QString PrintPdf(const QString& name) {
    const QString pdf = k.path(name);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setResolution(600);
    printer.setOutputFileName(pdf);
    k.form->PrintDialog1->Printer = &printer;
    k.fileDialogs.Answer(QString());
    k.form->BitBtn13->Click();
    k.form->PrintDialog1->Printer = nullptr;
    return pdf;
  }
  void Load(const QByteArray& log) {
    WriteFileBytes(k.path(u"log\\chosen.log"_s), log);
    k.fileDialogs.Answer(k.path(u"log\\chosen.log"_s));
    k.form->BitBtn12->Click();
  }
};
}  // namespace

TEST(BrewRecord, ThePageCarriesScalesTimeLabelsLegendsTitleAndFooter) {
  Printed p;
  p.Load(LogOfRows(101, 14, 9 * 3600));
  const QString text = p.Print(u"record.pdf"_s);
  EXPECT_TRUE(text.contains(u"Dokumentation des Brauvorgangs vom 14.03.2026"_s)) << text.toStdString();
  // The rows run from 09:00:00 to 10:40:00, but the record leaves out the first and the last,
  // which also makes 99 points of 101 rows.
  EXPECT_TRUE(text.contains(u"Aufzeichnung vom 14.03.2026, 09:01:00 bis 14.03.2026, 10:39:00"_s));
  for (const QString& word : {u"Ist Temp"_s, u"Soll Temp"_s, u"Heizung"_s, u"Rührwerk"_s, u"Kühlung"_s, u"Alarm"_s,
                              u"40"_s, u"50"_s, u"60"_s, u"09:10:00"_s, u"10:30:00"_s})
    EXPECT_TRUE(text.contains(word)) << word.toStdString();
  // the screen keeps its own charts: same points and plot as before the print
  EXPECT_EQ(p.k.form->Series1.Points().size(), 99u);
  EXPECT_EQ(p.k.form->ChartViews[0]->PlotArea(), TChartView::PlotAreaAt(TChartView::Temperatures, QSizeF(780, 218)));
}

// The record is printed in Arial, whose metrics the 18 point title is laid out for: with a font
// of other widths in its place the title runs past the right margin.
TEST(BrewRecord, TheTitleEndsInsideTheRightMargin) {
  Printed p;
  p.Load(LogOfRows(101, 14, 9 * 3600));
  const QString pdf = p.PrintPdf(u"record.pdf"_s);
  QProcess boxes;
  boxes.start(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s});
  ASSERT_TRUE(boxes.waitForFinished(30000) && boxes.exitCode() == 0) << "pdftotext -bbox failed";
  // Each word with its box in points: the words of the title's line, and their right end.
  static const QRegularExpression word(
      uR"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)</word>)re"_s);
  std::optional<double> titleTop;
  double titleRight = 0;
  QStringList title;
  for (const QRegularExpressionMatch& m : word.globalMatch(QString::fromUtf8(boxes.readAllStandardOutput()))) {
    // The first such word fixes the height of the title's line. Words whose top lies within one
    // point of it belong to the title.
    if (!titleTop && m.captured(4) == u"Dokumentation"_s) titleTop = m.captured(2).toDouble();
    if (titleTop && std::abs(m.captured(2).toDouble() - *titleTop) < 1.0) {
      title << m.captured(4);
      titleRight = std::max(titleRight, m.captured(3).toDouble());
    }
  }
  // Stops here unless the whole title was collected, since the right end of a partial one would
  // prove nothing.
  ASSERT_EQ(title.join(u' '), u"Dokumentation des Brauvorgangs vom 14.03.2026"_s);
  const QPrinter& printer = p.printer;
  const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
  const QRect printable = printer.pageRect(QPrinter::DevicePixel).toRect();
  const int dpi = printer.logicalDpiX();
  const PageMetrics m{paper.width(), paper.height(), printable.left(), printable.top(), dpi, printer.logicalDpiY()};
  // Device pixels become points of 1/72 inch, the unit of the word boxes: an edge at 4760 pixels
  // and 600 dpi lies at 571.2 points.
  const double margin = (BrewRecordPage(m).right() + 1) * 72.0 / dpi;
  EXPECT_LE(titleRight, margin) << "the title runs " << (titleRight - margin) * 25.4 / 72 << " mm past the margin";
}

TEST(BrewRecord, AZoomedRecordAndOnePastMidnightNameTheirOwnRows) {
  Printed p;
  // Row 60 is the first of the second day, at 00:30:00. Row 74 is therefore 00:44:00 and row 99,
  // the last one printed, 01:09:00.
  QByteArray log = LogOfRows(60, 14, 23 * 3600 + 30 * 60) + LogOfRows(41, 15, 30 * 60);
  p.Load(log);
  EXPECT_TRUE(p.Print(u"full.pdf"_s).contains(u"Aufzeichnung vom 14.03.2026, 23:31:00 bis 15.03.2026, 01:09:00"_s));
  p.k.form->Button24->Click();  // rows 26 to 74
  const QString zoomed = p.Print(u"zoomed.pdf"_s);
  EXPECT_TRUE(zoomed.contains(u"Dokumentation des Brauvorgangs vom 14.03.2026"_s));
  EXPECT_TRUE(zoomed.contains(u"Aufzeichnung vom 14.03.2026, 23:56:00 bis 15.03.2026, 00:44:00"_s))
      << zoomed.toStdString();
}

TEST(BrewRecord, AOneRowLogAfterALongOneShowsNothingOfTheEarlier) {
  Printed p;
  p.Load(LogOfRows(101, 14, 9 * 3600));
  p.Print(u"long.pdf"_s);
  const QImage earlier = PdfPicture(p.k.path(u"long.pdf"_s));
  ASSERT_FALSE(earlier.isNull());
  // Shows that the colour count finds traces at all, without which the 0 expected of the one-row
  // record would mean little.
  EXPECT_GT(TracePixels(earlier), 1000) << "the long log's traces are seen";

  p.Load(LogOfRows(1, 20, 12 * 3600));
  const QString text = p.Print(u"one.pdf"_s);
  EXPECT_TRUE(text.contains(u"Dokumentation des Brauvorgangs vom"_s));
  EXPECT_TRUE(text.contains(u"Aufzeichnung vom , bis ,"_s)) << text.toStdString();
  // neither its dates and times nor the scales of its charts
  EXPECT_FALSE(text.contains(QRegularExpression(u"[0-9]"_s))) << text.toStdString();
  EXPECT_EQ(TracePixels(PdfPicture(p.k.path(u"one.pdf"_s))), 0);
  EXPECT_FALSE(p.k.form->Series3.Points().empty()) << "the screen keeps what its own drawing left";
}
