/*
 * Reads process logs into StringGrid1 and draws a window of its rows as two temperature curves and
 * four on/off traces. ChartFirstRow and ChartEndRow hold that window, the end row exclusive, and
 * the open, refresh, zoom and scroll handlers set it before calling DrawLogCharts. DrawLogCharts
 * compares grid generation, window and column count with LastDrawn and redraws only when one of
 * them differs. Code that empties the series itself must therefore also reset LastDrawn, as the
 * print handler does. LayoutLogView has to run first, since it creates the charts' views and most
 * of the buttons and connects the handlers.
 */
#include <algorithm>
#include <limits>

#include "form1.h"
#include "platform/file_utils.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "records/log_table.h"
#include "records/log_view_rules.h"

using namespace Qt::StringLiterals;

void TForm1::LoadDelimitedFileIntoGrid(const QString& fileName, QChar delimiter, TStringGrid& grid) {
  QByteArray bytes;
  try {
    bytes = LoadFileBytes(fileName);
  } catch (const std::exception&) {
    return;  // an unreadable file leaves the table as it was
  }
  // The table keeps the file's own bytes: a long log stays the size it has on the disk.
  const char d = delimiter.toLatin1();
  // The slices are offsets into bytes, so they are cut before bytes is moved into the grid, and
  // the two must be handed over together.
  std::vector<TStringGrid::Slice> rows = SliceDelimitedLines(bytes, d);
  grid.Load(std::move(bytes), d, std::move(rows));
  // A log line has eight fields: date, time, four outputs, actual and target temperature.
  grid.SetColCount(8);
}

namespace {
// Thrown to abandon a drawing at data that cannot be read; DrawLogCharts catches it itself, and
// what was assigned until then stays on the charts.
struct StopDrawing {};

// Minimum 0 first, so that an ordinary window passes the axis' order check.
void SetTimeAxis(TChartAxis& a, double first, double last) {
  a.DateTimeFormat = u"hh:mm:ss"_s;
  a.SetMinimum(0);
  a.SetMaximum(last);
  a.SetMinimum(first);
  a.Automatic = false;
}

// What one pass over the window's rows gives a series: its thinned points, whether its
// drawing ended at an unreadable cell, and the range of its values.
struct Drawn {
  std::vector<TChartPoint> points;
  bool stopped = false;
  // The infinities make an empty series harmless to the axis: high + 2 stays minus infinity and
  // low - 2 plus infinity, so neither widens it.
  double low = std::numeric_limits<double>::infinity(), high = -std::numeric_limits<double>::infinity();
  void Range(double v) {
    if (v < low) low = v;
    if (v > high) high = v;
  }
};
}  // namespace

void TForm1::DrawLogCharts() {
  const TStringGrid& g = StringGrid1;
  const int F = ChartFirstRow, E = ChartEndRow;
  const DrawnCharts now{g.Generation(), F, E, ChartColumns};
  if (now == LastDrawn) {
    // The series hold this drawing already; only the left axes are set again.
    for (TChartView* view : ChartViews)
      if (view) view->ResetPan();
    return;
  }
  // Set before the drawing, so a window that cannot be drawn is not tried again until the grid,
  // the window or the column count changes.
  LastDrawn = now;
  const int rows = g.RowCount();
  auto row = [&](int r) -> std::optional<TLogRow> {
    // Rows outside the table read as absent, so callers may ask for the row before the first one.
    if (r < 0 || r >= rows) return std::nullopt;
    return LogRows.Get(g, r);
  };
  auto x = [&](int r) {
    const std::optional<TLogRow> t = row(r);
    if (!t || !t->Has(0)) throw StopDrawing{};
    return t->x;
  };
  const int columns = ChartColumns > 0 ? ChartColumns : 1;
  try {
    Series1.Clear();
    Series2.Clear();
    Series1.XDateTime = true;
    Chart1.Attach(&Series1);
    // The end row is exclusive, hence E - 1. If either edge row has no readable time, the drawing
    // ends here with both temperature series already emptied and the traces untouched.
    const double x0 = x(F), x1 = x(E - 1);
    SetTimeAxis(Chart1.BottomAxis, x0, x1);
    TChartAxis& left = Chart1.LeftAxis;
    const std::optional<TLogRow> first = row(F);
    // Reading through first without a check is valid because x(F) above has already thrown if the
    // row is absent.
    if (!first->Has(6)) throw StopDrawing{};
    left.SetMinimum(0);
    left.SetMaximum(first->value[6] + 1);
    left.SetMinimum(first->value[6]);
    left.Automatic = false;

    // One pass reads each row of the window once for all six series, in their drawing order:
    // the two temperatures, then the traces of columns 2 to 5. A series ends at its first
    // unreadable cell; the series after it are then not reached, so they keep what they held.
    std::array<Drawn, 6> d;
    ColumnThinner actual(x0, x1, columns, d[0].points), target(x0, x1, columns, d[1].points);
    std::array<StepThinner, 4> steps{
        StepThinner(x0, x1, columns, d[2].points), StepThinner(x0, x1, columns, d[3].points),
        StepThinner(x0, x1, columns, d[4].points), StepThinner(x0, x1, columns, d[5].points)};
    // The row left of the window supplies the old value for a step at its very edge. With F = 0
    // there is none, and the r > 0 tests below skip it.
    std::optional<TLogRow> before = row(F - 1);
    for (int r = F; r < E; ++r) {
      const std::optional<TLogRow> here = row(r);
      const bool timed = here && here->Has(0);
      for (int i = 0; i < 2; ++i) {
        Drawn& s = d[size_t(i)];
        if (s.stopped) continue;
        const int col = 6 + i;
        s.stopped = !timed || !here->Has(col);
        if (s.stopped) continue;
        (i == 0 ? actual : target).Add(here->x, here->value[size_t(col)]);
        s.Range(here->value[size_t(col)]);
      }
      // If a column reads 0 in row 4 and 1 in row 5, row 5 adds 0 and then 1 at the same time,
      // which draws a vertical edge. If both rows read 1, row 5 adds a single point. For r > 0 an
      // unreadable cell in the row before also ends the trace.
      for (int i = 0; i < 4; ++i) {
        Drawn& s = d[size_t(2 + i)];
        if (s.stopped) continue;
        const size_t col = size_t(2 + i);
        // the step is drawn at the first row that shows the new value
        if (r > 0) {
          s.stopped = !timed || !before || !before->Has(int(col));
          if (s.stopped) continue;
          steps[size_t(i)].Add(here->x, before->value[col]);
        }
        s.stopped = !timed || !here->Has(int(col));
        // a value as the row before adds nothing to the point just added
        if (!s.stopped && !(r > 0 && here->value[col] == before->value[col]))
          steps[size_t(i)].Add(here->x, here->value[col]);
      }
      // A row without a readable time stops all six series at once, so the pass can end there.
      if (std::all_of(d.begin(), d.end(), [](const Drawn& s) { return s.stopped; })) break;
      before = here;
    }
    // The thinners fill the vectors in d, so they are flushed before those vectors are moved into
    // the series.
    actual.Flush();
    target.Flush();
    for (StepThinner& t : steps) t.Flush();

    // Only ever widens the axis, leaving 2 degrees beyond the extremes. With a first reading of 65
    // the axis starts as 65 to 66; readings from 64.5 to 67 make it 62.5 to 69.
    auto widen = [&](const Drawn& s) {
      if (s.high + 2 > left.Maximum()) left.SetMaximum(s.high + 2);
      if (s.low - 2 < left.Minimum()) left.SetMinimum(s.low - 2);
    };
    Series1.Assign(std::move(d[0].points));
    widen(d[0]);
    // The curve up to the unreadable cell is kept. Series2 was cleared above and stays empty,
    // while the traces, cleared only in their own turn, keep their former points.
    if (d[0].stopped) throw StopDrawing{};
    Chart1.Attach(&Series2);
    Series2.Assign(std::move(d[1].points));
    widen(d[1]);
    if (d[1].stopped) throw StopDrawing{};
    // Columns 2 to 5 are heating, stirrer, channel 4 and brewer call, in the order ProcessLogLine
    // writes them.
    const std::array<std::pair<TChart*, TChartSeries*>, 4> traces{
        {{&Chart2, &Series3}, {&Chart3, &Series4}, {&Chart4, &Series5}, {&Chart5, &Series6}}};
    for (int i = 0; i < 4; ++i) {
      auto [chart, series] = traces[size_t(i)];
      series->Clear();
      series->XDateTime = true;
      chart->Attach(series);
      SetTimeAxis(chart->BottomAxis, x0, x1);
      chart->LeftAxis.SetMaximum(1.05);
      chart->LeftAxis.SetMinimum(-0.05);
      chart->LeftAxis.Automatic = false;
      series->Assign(std::move(d[size_t(2 + i)].points));
      if (d[size_t(2 + i)].stopped) throw StopDrawing{};
    }
  } catch (const StopDrawing&) {
  } catch (const EChartError&) {
  }
  // Reached after an early stop too, so the views show whatever the series now hold.
  for (TChartView* view : ChartViews)
    if (view) view->Refresh();
}

void TForm1::SetFullChartView() {
  const ChartWindow w = FullChartWindow(StringGrid1.RowCount());
  ChartFirstRow = w.first;
  ChartEndRow = w.end;
  DrawLogCharts();
}

// Besides a tab change, this serves the refresh button, the update timer and Stop. It goes back to
// the full window, which is why zoom out and both scroll buttons are disabled first.
void TForm1::PageControl1Change() {
  try {
    Button19->SetEnabled(false);
    BitBtn15->SetEnabled(false);
    BitBtn14->SetEnabled(false);
    if (ProcessRunning && CheckBox32->Checked()) {
      const QString copy = DataPath(u"log\\temp.log"_s);
      // The old copy goes first: if no new one can be made, the table keeps its rows instead of
      // being loaded from an outdated file.
      DeleteFile(copy);
      CopyDataFile(RealPath(QString(), LogFileName), copy);
      LoadDelimitedFileIntoGrid(copy, u';', StringGrid1);
      if (StringGrid1.RowCount() > 1) SetFullChartView();
      for (int i = 1; i <= 10; ++i) {
        ProgressBar[i]->SetVisible(RestGauge[i]->Visible());
        ProgressBar[i]->SetProgress(RestGauge[i]->Progress());
      }
      Label61->SetVisible(true);
    } else {
      // A table of 9 rows or fewer is replaced by the test log, while one of 10 or more stays, so
      // a finished run's log remains on view.
      if (StringGrid1.RowCount() < 10) LoadDelimitedFileIntoGrid(DataPath(u"log\\Test-Log.log"_s), u';', StringGrid1);
      SetFullChartView();
      for (int i = 1; i <= 10; ++i) ProgressBar[i]->SetVisible(false);
      Label61->SetVisible(false);
    }
    Button24->SetEnabled(StringGrid1.RowCount() > 20);
    WebBrowser1->Navigate(DataPath(u"Help\\Help.html"_s));
  } catch (const std::exception&) {
  }
  // Outside the try block, so it runs even when the refresh was cut short by an exception.
  ComboBox1Change();
}

void TForm1::BitBtn12Click() {
  BitBtn15->SetEnabled(false);
  BitBtn14->SetEnabled(false);
  Button19->SetCaption(u"Zoom out"_s);
  Button24->SetCaption(u"Zoom in"_s);
  OpenDialog1->FileName.clear();
  OpenDialog1->Filter = u"Log-Datei|*.log|Alle Dateien|*.*"_s;
  OpenDialog1->InitialDir = DataPath(u"log"_s);
  if (OpenDialog1->Execute()) LoadDelimitedFileIntoGrid(OpenDialog1->FileName, u';', StringGrid1);
  // The dialog is set for recipes again, whether or not a log was chosen.
  OpenDialog1->Filter = u"Rezept-Datei|*.rzt|Alle Dateien|*.*"_s;
  OpenDialog1->InitialDir = DataPath(u"Rezepte"_s);
  // Runs after a cancel as well: the table is unchanged then, but a zoomed window returns to the
  // full one.
  SetFullChartView();
}

void TForm1::Button18Click() { PageControl1Change(); }

void TForm1::Button23Click() {
  // The caption is the only record of the state and names the next action, so "AutoUpdate Ein"
  // means updating is off. Stop writes the same text back, and the strings must stay identical.
  const bool switchOn = Button23->Caption() == u"AutoUpdate Ein"_s;
  Button23->SetCaption(switchOn ? u"AutoUpdate Aus"_s : u"AutoUpdate Ein"_s);
  LogUpdateTimer->SetEnabled(switchOn);
}

void TForm1::LogUpdateTimerTimer() { PageControl1Change(); }

namespace {
void Apply(const std::optional<bool>& state, TButton* b) {
  // An absent state leaves the button as it is.
  if (state) b->SetEnabled(*state);
}
}  // namespace

namespace {
// One zoom or scroll step: window, buttons, then the drawing.
void ChartViewStep(TForm1& f, ChartStep (*rule)(ChartWindow, int)) {
  // Taken before the rule is applied, so it holds the width of the old window, even when the step
  // then draws nothing.
  f.ZoomWidth = f.ChartEndRow - f.ChartFirstRow;
  const ChartStep s = rule({f.ChartFirstRow, f.ChartEndRow}, f.StringGrid1.RowCount());
  if (!s.draw) return;
  f.ChartFirstRow = s.window.first;
  f.ChartEndRow = s.window.end;
  Apply(s.zoomIn, f.Button24);
  Apply(s.zoomOut, f.Button19);
  Apply(s.scrollLeft, f.BitBtn15);
  Apply(s.scrollRight, f.BitBtn14);
  f.DrawLogCharts();
}
}  // namespace

void TForm1::Button24Click() { ChartViewStep(*this, ZoomInStep); }
void TForm1::Button19Click() { ChartViewStep(*this, ZoomOutStep); }
void TForm1::BitBtn14Click() { ChartViewStep(*this, ScrollRightStep); }
void TForm1::BitBtn15Click() { ChartViewStep(*this, ScrollLeftStep); }

void TForm1::LayoutLogView() {
  QWidget* tab = TabSheet2;
  // Temperatures get the most room; the four on/off traces share the rest. All five have
  // one width, so their plot areas line up.
  const std::array<TChart*, 5> charts{&Chart1, &Chart2, &Chart3, &Chart4, &Chart5};
  // Each chart begins 2 pixels below the one above: 2 + 218 + 2 = 222, then 222 + 92 + 2 = 316.
  const int tops[] = {2, 222, 316, 410, 504}, heights[] = {218, 92, 92, 92, 92};
  for (int i = 0; i < 5; ++i) {
    ChartViews[i] = new TChartView(tab, *charts[i], i == 0 ? TChartView::Temperatures : TChartView::Trace);
    ChartViews[i]->SetBounds(2, tops[i], 780, heights[i]);
  }
  // The size must match the bounds given to the first chart above, because the curves are thinned
  // to this many columns.
  ChartColumns = int(TChartView::PlotAreaAt(TChartView::Temperatures, QSizeF(780, 218)).width());
  BitBtn13 = new TBitBtn(tab, u"Log drucken"_s);
  BitBtn13->SetBounds(790, 50, 170, 30);
  BitBtn13->SetHint(u"Log-Datei drucken"_s);
  Button24 = new TButton(tab, u"Zoom in"_s);
  Button24->SetBounds(790, 170, 170, 30);
  Button24->SetHint(u"Grafik auf einen Bereich von 30 Minuten zoomen."_s);
  Button19 = new TButton(tab, u"Zoom out"_s);
  Button19->SetBounds(790, 210, 170, 30);
  Button19->SetHint(u"Grafik auf einen Bereich von eine Stunde zoomen."_s);
  Button19->SetEnabled(false);
  BitBtn15 = new TBitBtn(tab);
  BitBtn15->SetBounds(790, 250, 80, 30);
  BitBtn15->SetHint(u"In der gezoomten Grafik nach links scrollen."_s);
  BitBtn14 = new TBitBtn(tab);
  BitBtn14->SetBounds(880, 250, 80, 30);
  BitBtn14->SetHint(u"In der gezoomten Grafik nach rechts scrollen."_s);
  LoadFormPicture([this](const QString& path) { BitBtn15->LoadGlyphFromFile(path); }, u"Graphics\\Scroll-links.bmp"_s);
  LoadFormPicture([this](const QString& path) { BitBtn14->LoadGlyphFromFile(path); }, u"Graphics\\Scroll-rechts.bmp"_s);
  Label61 = new TLabel(tab, u"Status Rast:"_s);
  Label61->SetBounds(60, 10, 80, 16);
  Label61->SetVisible(false);
  for (int i = 1; i <= 10; ++i) {
    ProgressBar[i] = new TProgressBar(tab);
    // The bars run from x = 140 for rest 1 to x = 680 for rest 10, 5 pixels apart.
    ProgressBar[i]->SetBounds(140 + (i - 1) * 60, 10, 55, 14);
    ProgressBar[i]->SetVisible(false);
  }
  // BitBtn12, Button18, Button23 and LogUpdateTimer are not created in this method, so they must
  // exist before it is called.
  BitBtn12->OnClick = [this] { BitBtn12Click(); };
  BitBtn13->OnClick = [this] { BitBtn13Click(); };
  Button18->OnClick = [this] { Button18Click(); };
  Button23->OnClick = [this] { Button23Click(); };
  Button24->OnClick = [this] { Button24Click(); };
  Button19->OnClick = [this] { Button19Click(); };
  BitBtn15->OnClick = [this] { BitBtn15Click(); };
  BitBtn14->OnClick = [this] { BitBtn14Click(); };
  LogUpdateTimer->OnTimer = [this] { LogUpdateTimerTimer(); };
}
