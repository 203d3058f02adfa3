#include <QPainter>
#include <QPrinter>

#include "form1.h"
#include "records/brew_record_rules.h"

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
  // Each chart is laid out at its own size and scaled into its rectangle, drawn with the
  // points it gets for the printer's columns; the screen gets its own back afterwards.
  const int screenColumns = ChartColumns;
  const QSizeF first(769, 393), other(769, 25);
  ChartColumns = int(TChartView::PlotAreaAt(TChartView::Temperatures, first).width() * rects[0].width() / first.width());
  struct Restore {
    TForm1& f;
    int columns;
    ~Restore() {
      f.ChartColumns = columns;
      f.DrawLogCharts();
    }
  } restore{*this, screenColumns};
  DrawLogCharts();
  for (int i = 0; i < 5; ++i)
    if (ChartViews[i]) ChartViews[i]->Render(p, rects[i], i == 0 ? first : other);
  QFont footer(QStringLiteral("Arial"), 10);
  p.setFont(footer);
  const int last = ChartEndRow - 1;  // before the table for a single-row log: empty texts
  p.drawText(rects[0].left() + m.dpiX / 4, rects[4].bottom() + 1 + m.dpiY / 5 + QFontMetrics(footer, &printer).ascent(),
             BrewRecordFooter(g.Cell(0, ChartFirstRow), g.Cell(1, ChartFirstRow), g.Cell(0, last), g.Cell(1, last)));
}
