#include "form1.h"
#include "platform/file_utils.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "records/log_view_rules.h"

using namespace Qt::StringLiterals;

void TForm1::LoadDelimitedFileIntoGrid(const QString& fileName, QChar delimiter, TStringGrid& grid) {
  QByteArray bytes;
  try {
    bytes = LoadFileBytes(fileName);
  } catch (const std::exception&) {
    return;  // an unreadable file leaves the table as it was
  }
  QString text = FromCp1252(bytes);
  bytes = QByteArray();
  const std::vector<TStringGrid::Slice> rows = SliceDelimitedLines(text, delimiter);
  grid.Load(std::move(text), delimiter, rows);
  grid.SetColCount(8);
  if (&grid == &StringGrid1) ParseLogColumns(grid, LogColumns);
}

namespace {
struct StopDrawing {};

// Minimum 0 first, so that an ordinary window passes the axis' order check.
void SetTimeAxis(TChartAxis& a, double first, double last) {
  a.DateTimeFormat = u"hh:mm:ss"_s;
  a.SetMinimum(0);
  a.SetMaximum(last);
  a.SetMinimum(first);
  a.Automatic = false;
}

// Fills a series through the thinner; what was added before a stop is kept.
template <class Body>
void Fill(TChartSeries& s, double x0, double x1, int columns, Body&& body) {
  std::vector<TChartPoint> points;
  ColumnThinner thin(x0, x1, columns, points);
  try {
    body(thin);
  } catch (...) {
    thin.Flush();
    s.Assign(std::move(points));
    throw;
  }
  thin.Flush();
  s.Assign(std::move(points));
}
}  // namespace

void TForm1::DrawLogCharts() {
  const TStringGrid& g = StringGrid1;
  ParseLogColumns(g, LogColumns);
  const int F = ChartFirstRow, E = ChartEndRow;
  const DrawnCharts now{g.Generation(), F, E, ChartColumns};
  if (now == LastDrawn) {
    // The series hold this drawing already; only the left axes are set again.
    for (TChartView* view : ChartViews)
      if (view) view->ResetPan();
    return;
  }
  LastDrawn = now;
  const TLogColumns& t = LogColumns;
  const int rows = g.RowCount();
  auto x = [&](int r) {
    if (r < 0 || r >= rows || !t.Has(r, 0)) throw StopDrawing{};
    return t.x[size_t(r)];
  };
  auto value = [&](int col, int r) {
    if (r < 0 || r >= rows || !t.Has(r, col)) throw StopDrawing{};
    return t.value[size_t(col)][size_t(r)];
  };
  const int columns = ChartColumns > 0 ? ChartColumns : 1;
  try {
    Series1.Clear();
    Series2.Clear();
    Series1.XDateTime = true;
    Chart1.Attach(&Series1);
    const double x0 = x(F), x1 = x(E - 1);
    SetTimeAxis(Chart1.BottomAxis, x0, x1);
    TChartAxis& left = Chart1.LeftAxis;
    left.SetMinimum(0);
    left.SetMaximum(value(6, F) + 1);
    left.SetMinimum(value(6, F));
    left.Automatic = false;
    auto widen = [&](double v) {
      if (v + 2 > left.Maximum()) left.SetMaximum(v + 2);
      if (v - 2 < left.Minimum()) left.SetMinimum(v - 2);
    };
    Fill(Series1, x0, x1, columns, [&](ColumnThinner& thin) {
      for (int r = F; r < E; ++r) {
        const double v = value(6, r);
        thin.Add(x(r), v);
        widen(v);
      }
    });
    Chart1.Attach(&Series2);
    Fill(Series2, x0, x1, columns, [&](ColumnThinner& thin) {
      for (int r = F; r < E; ++r) {
        const double v = value(7, r);
        thin.Add(x(r), v);
        widen(v);
      }
    });
    const std::array<std::pair<TChart*, TChartSeries*>, 4> traces{
        {{&Chart2, &Series3}, {&Chart3, &Series4}, {&Chart4, &Series5}, {&Chart5, &Series6}}};
    for (int i = 0; i < 4; ++i) {
      auto [chart, series] = traces[i];
      const int col = 2 + i;
      series->Clear();
      series->XDateTime = true;
      chart->Attach(series);
      SetTimeAxis(chart->BottomAxis, x0, x1);
      chart->LeftAxis.SetMaximum(1.05);
      chart->LeftAxis.SetMinimum(-0.05);
      chart->LeftAxis.Automatic = false;
      Fill(*series, x0, x1, columns, [&](ColumnThinner& thin) {
        for (int r = F; r < E; ++r) {
          // the step is drawn at the first row that shows the new value
          if (r > 0) thin.Add(x(r), value(col, r - 1));
          thin.Add(x(r), value(col, r));
        }
      });
    }
  } catch (const StopDrawing&) {
  } catch (const EChartError&) {
  }
  for (TChartView* view : ChartViews)
    if (view) view->Refresh();
}

void TForm1::SetFullChartView() {
  const ChartWindow w = FullChartWindow(StringGrid1.RowCount());
  ChartFirstRow = w.first;
  ChartEndRow = w.end;
  DrawLogCharts();
}

void TForm1::PageControl1Change() {
  try {
    Button19->SetEnabled(false);
    BitBtn15->SetEnabled(false);
    BitBtn14->SetEnabled(false);
    if (ProcessRunning && CheckBox32->Checked()) {
      const QString copy = DataPath(u"log\\temp.log"_s);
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
      if (StringGrid1.RowCount() < 10) LoadDelimitedFileIntoGrid(DataPath(u"log\\Test-Log.log"_s), u';', StringGrid1);
      SetFullChartView();
      for (int i = 1; i <= 10; ++i) ProgressBar[i]->SetVisible(false);
      Label61->SetVisible(false);
    }
    Button24->SetEnabled(StringGrid1.RowCount() > 20);
    WebBrowser1->Navigate(DataPath(u"Help\\Help.html"_s));
  } catch (const std::exception&) {
  }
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
  OpenDialog1->Filter = u"Rezept-Datei|*.rzt|Alle Dateien|*.*"_s;
  OpenDialog1->InitialDir = DataPath(u"Rezepte"_s);
  SetFullChartView();
}

void TForm1::Button18Click() { PageControl1Change(); }

void TForm1::Button23Click() {
  const bool switchOn = Button23->Caption() == u"AutoUpdate Ein"_s;
  Button23->SetCaption(switchOn ? u"AutoUpdate Aus"_s : u"AutoUpdate Ein"_s);
  LogUpdateTimer->SetEnabled(switchOn);
}

void TForm1::LogUpdateTimerTimer() { PageControl1Change(); }

namespace {
void Apply(const std::optional<bool>& state, TButton* b) {
  if (state) b->SetEnabled(*state);
}
}  // namespace

namespace {
// One zoom or scroll step: window, buttons, then the drawing.
void ChartViewStep(TForm1& f, ChartStep (*rule)(ChartWindow, int)) {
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
  const int tops[] = {2, 222, 316, 410, 504}, heights[] = {218, 92, 92, 92, 92};
  for (int i = 0; i < 5; ++i) {
    ChartViews[i] = new TChartView(tab, *charts[i], i == 0 ? TChartView::Temperatures : TChartView::Trace);
    ChartViews[i]->SetBounds(2, tops[i], 780, heights[i]);
  }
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
    ProgressBar[i]->SetBounds(140 + (i - 1) * 60, 10, 55, 14);
    ProgressBar[i]->SetVisible(false);
  }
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
