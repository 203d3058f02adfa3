#include <QPainter>
#include <QPainterPath>
#include <QPrinter>

#include "form1.h"
#include "records/brew_record_rules.h"

namespace {
void DrawChart(QPainter& p, const TChart& chart, const QRect& r) {
  p.drawRect(r);
  const TChartAxis &bx = chart.BottomAxis, &ly = chart.LeftAxis;
  const double xs = bx.Maximum() > bx.Minimum() ? r.width() / (bx.Maximum() - bx.Minimum()) : 0;
  const double ys = ly.Maximum() > ly.Minimum() ? r.height() / (ly.Maximum() - ly.Minimum()) : 0;
  for (const TChartSeries* s : chart.Series) {
    QPainterPath path;
    bool first = true;
    for (const TChartPoint& pt : s->Points()) {
      const QPointF at(r.left() + (pt.x - bx.Minimum()) * xs, r.bottom() - (pt.y - ly.Minimum()) * ys);
      if (first) path.moveTo(at); else path.lineTo(at);
      first = false;
    }
    p.setPen(QPen(s->Color, 2));
    p.drawPath(path);
    p.setPen(Qt::black);
  }
}
}  // namespace

void TForm1::BitBtn13Click() {
  QPrinter fallback(QPrinter::HighResolution);
  if (!PrintDialog1->Printer) PrintDialog1->Printer = &fallback;
  QPrinter& printer = *PrintDialog1->Printer;
  const bool chosen = PrintDialog1->Execute();
  if (PrintDialog1->Printer == &fallback) PrintDialog1->Printer = nullptr;
  if (!chosen) return;
  printer.setPageOrientation(QPageLayout::Portrait);
  QPainter p;
  if (!p.begin(&printer)) return;
  struct EndDocument {
    QPainter& p;
    ~EndDocument() { p.end(); }  // what was drawn is printed even after an error
  } guard{p};
  const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
  const QRect printable = printer.pageRect(QPrinter::DevicePixel).toRect();
  const PageMetrics m{paper.width(), paper.height(), printable.left(), printable.top(),
                      printer.logicalDpiX(), printer.logicalDpiY()};
  // the painter's origin is the printable area's corner
  p.translate(-printable.left(), -printable.top());
  const QRect page = BrewRecordPage(m);
  const TStringGrid& g = StringGrid1;
  QFont title(QStringLiteral("Arial"), 18);
  title.setBold(true);
  title.setUnderline(true);
  p.setFont(title);
  const int ascent = QFontMetrics(title, &printer).ascent();
  p.drawText(page.left() + m.dpiX / 4, page.top() + ascent, BrewRecordTitle(g.Cell(0, ChartFirstRow)));
  const int top = page.top() + QFontMetrics(title, &printer).height() + m.dpiX / 4;
  const std::array<QRect, 5> rects =
      BrewRecordCharts(page, top, m.dpiX, {QSize(769, 393), QSize(769, 25), QSize(769, 25), QSize(769, 25), QSize(769, 25)});
  const std::array<const TChart*, 5> charts{&Chart1, &Chart2, &Chart3, &Chart4, &Chart5};
  for (int i = 0; i < 5; ++i) DrawChart(p, *charts[i], rects[i]);
  QFont footer(QStringLiteral("Arial"), 10);
  p.setFont(footer);
  const int last = ChartEndRow - 1;  // before the table for a single-row log: empty texts
  p.drawText(rects[0].left() + m.dpiX / 4, rects[4].bottom() + 1 + m.dpiY / 5 + QFontMetrics(footer, &printer).ascent(),
             BrewRecordFooter(g.Cell(0, ChartFirstRow), g.Cell(1, ChartFirstRow), g.Cell(0, last), g.Cell(1, last)));
}
