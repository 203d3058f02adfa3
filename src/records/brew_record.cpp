#include "form1.h"
#include "platform/printer_canvas.h"
#include "records/brew_record_rules.h"

void TForm1::BitBtn13Click() {
  TPrinterCanvas canvas(*PrintDialog1);  // ends the job when the handler ends, even after an error
  if (!canvas.Execute()) return;
  if (!canvas.BeginDoc()) return;
  const QRect paper = canvas.PaperRect();
  const QRect printable = canvas.PrintableRect();
  const PageMetrics m{paper.width(), paper.height(), printable.left(), printable.top(), canvas.DpiX(), canvas.DpiY()};
  const QRect page = BrewRecordPage(m);
  const TStringGrid& g = StringGrid1;
  canvas.SetFont(QStringLiteral("Arial"), 18, true, true);
  canvas.TextOut(page.left() + m.dpiX / 4, page.top(), BrewRecordTitle(g.Cell(0, ChartFirstRow)));
  const int top = page.top() + canvas.TextHeight() + m.dpiX / 4;
  const std::array<QRect, 5> rects = BrewRecordCharts(
      page, top, m.dpiX, {QSize(769, 393), QSize(769, 25), QSize(769, 25), QSize(769, 25), QSize(769, 25)});
  // Each chart is laid out at its own size and scaled into its rectangle, drawn with the
  // points it gets for the printer's columns. The drawing starts from empty series, so that
  // a chart it does not reach (a log too short to draw) shows nothing of an earlier log; the
  // screen gets its own charts back afterwards, as they were.
  const QSizeF first(769, 393), other(769, 25);
  struct ScreenCharts {
    TForm1& f;
    int columns = f.ChartColumns;
    DrawnCharts drawn = f.LastDrawn;
    std::array<TChartSeries*, 6> series{&f.Series1, &f.Series2, &f.Series3, &f.Series4, &f.Series5, &f.Series6};
    std::array<std::vector<TChartPoint>, 6> points{};
    explicit ScreenCharts(TForm1& form) : f(form) {
      for (size_t i = 0; i < series.size(); ++i) {
        points[i] = series[i]->Points();
        series[i]->Clear();
      }
      f.LastDrawn = {};
    }
    ~ScreenCharts() {
      f.ChartColumns = columns;
      f.LastDrawn = drawn;
      for (size_t i = 0; i < series.size(); ++i) series[i]->Assign(std::move(points[i]));
      for (TChartView* view : f.ChartViews)
        if (view) view->Refresh();
    }
  } screen{*this};
  ChartColumns =
      int(TChartView::PlotAreaAt(TChartView::Temperatures, first).width() * rects[0].width() / first.width());
  DrawLogCharts();
  for (int i = 0; i < 5; ++i)
    if (ChartViews[i]) canvas.DrawChart(*ChartViews[i], rects[i], i == 0 ? first : other);
  canvas.SetFont(QStringLiteral("Arial"), 10);
  const int last = ChartEndRow - 1;  // before the table for a single-row log: empty texts
  canvas.TextOut(
      rects[0].left() + m.dpiX / 4, rects[4].bottom() + 1 + m.dpiY / 5,
      BrewRecordFooter(g.Cell(0, ChartFirstRow), g.Cell(1, ChartFirstRow), g.Cell(0, last), g.Cell(1, last)));
}
