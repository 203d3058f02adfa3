/*
 * Drives the log tab of the main form from a log file on disk to the drawn charts. The rule tests
 * check the zoom and scroll arithmetic alone; the LogView tests write a log with WriteLog, call
 * the form's handlers or click its buttons, and read the grid, the row window and the series. The
 * LogViewOnScreen tests go on to what the five chart views hold, where they place it and how often
 * they paint. A log has to be written before the visit or refresh that is meant to load it, and a
 * refresh goes back to the full view.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>
#include <ctime>

#include "form1.h"
#include "kettle.h"
#include "records/log_view_rules.h"

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {
// Lines of a log, one per minute from 10:00 on; heating on from the third line.
QByteArray LogOfLines(int n, const QString& day = u"21.12.2026"_s, int startMinute = 600) {
  QByteArray out;
  for (int i = 0; i < n; ++i) {
    // From minute 1440 on the line belongs to the next day: the date changes and the time wraps,
    // so minute 1441 is written as 00:01. The later date is fixed and follows the default day.
    const int m = startMinute + i;
    const QString date = m >= 1440 ? u"22.12.2026"_s : day;
    // Row i carries its own index in the data: column 2 turns from 0 to 1 at row 2, column 6 is 20
    // + i and column 7 stays at 50, so expected axis limits and points can be worked out from row
    // numbers.
    out += QStringLiteral("%1;%2:%3:00;%4;0;0;0;%5;%6;\r\n")
               .arg(date)
               .arg((m % 1440) / 60, 2, 10, QChar(u'0'))
               .arg(m % 60, 2, 10, QChar(u'0'))
               .arg(i >= 2 ? 1 : 0)
               .arg(20.0 + i, 0, 'f', 1)
               .arg(50.0, 0, 'f', 1)
               .toLatin1();
  }
  return out;
}

void WriteLog(Kettle& k, const QString& relative, const QByteArray& bytes) {
  // The log's folder is made first, since writing a file does not create the folder it goes into.
  QDir().mkpath(QFileInfo(k.path(relative)).absolutePath());
  WriteFileBytes(k.path(relative), bytes);
}
}  // namespace

TEST(LogViewRules, ZoomAndScrollStepsOfAHundredAndOneRows) {
  struct Case {
    const char* name;
    // The four steps have one signature, so a single table can name the rule to call for each
    // case.
    ChartStep (*rule)(ChartWindow, int);
    ChartWindow from, to;
  };
  // With 101 rows a window runs from 1 to 100, as row 0 is left out. Zooming in takes a quarter of
  // the width from each side: 99 / 4 rounds to 25, giving 26 to 75. Zooming out adds half the
  // width to each side: 3 - 12 falls before row 1, so the window starts at 1 and its end moves
  // from 40 on to 49. Scrolling keeps the width, also when it meets an end.
  const Case cases[] = {
      {"zoom in from full", ZoomInStep, {1, 100}, {26, 75}},
      {"zoom in again", ZoomInStep, {26, 75}, {38, 63}},
      {"zoom in a third time", ZoomInStep, {38, 63}, {44, 57}},
      {"scroll right, 12.5 rounds to 12", ScrollRightStep, {38, 63}, {50, 75}},
      {"scroll left", ScrollLeftStep, {38, 63}, {26, 51}},
      {"zoom out", ZoomOutStep, {38, 63}, {26, 75}},
      {"zoom out at the start", ZoomOutStep, {3, 28}, {1, 49}},
      {"scroll right past the end", ScrollRightStep, {70, 95}, {75, 100}},
      {"scroll left past row 1", ScrollLeftStep, {5, 30}, {1, 26}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.rule(c.from, 101).window, c.to) << c.name;
  }
}

TEST(LogViewRules, ButtonStatesOfTheSteps) {
  const ChartStep third = ZoomInStep({38, 63}, 101);
  EXPECT_EQ(third.zoomIn, false);  // 13 rows left
  EXPECT_EQ(third.zoomOut, true);
  // Half of 50 rows on each side reaches past both ends, so the step lands on the full window,
  // where there is nothing left to zoom out to or to scroll to.
  const ChartStep back = ZoomOutStep({10, 60}, 101);
  EXPECT_EQ(back.window, (ChartWindow{1, 100}));
  EXPECT_EQ(back.zoomOut, false);
  EXPECT_EQ(back.scrollLeft, false);
  EXPECT_EQ(back.scrollRight, false);
  // A scroll that has come up against an end switches off its own direction.
  EXPECT_EQ(ScrollRightStep({70, 95}, 101).scrollRight, false);
  EXPECT_EQ(ScrollLeftStep({5, 30}, 101).scrollLeft, false);
}

TEST(LogViewRules, NarrowOrFullWindowsDoNotStep) {
  // 20 rows is the widest window that is refused and 21 the narrowest that still zooms; draw tells
  // the caller whether to redraw at all.
  EXPECT_FALSE(ZoomInStep({1, 21}, 22).draw);  // 20 rows: nothing happens
  EXPECT_TRUE(ZoomInStep({1, 22}, 23).draw);
  EXPECT_FALSE(ZoomOutStep({1, 100}, 101).draw);
}

TEST(LogViewRules, RowTimeRunsOnPastMidnight) {
  const auto before = LogRowTime(u"21.12.2026"_s, u"23:59:00"_s);
  const auto after = LogRowTime(u"22.12.2026"_s, u"00:01:00"_s);
  ASSERT_TRUE(before && after);
  // Two minutes in days. Without the date the difference would be nearly a whole day backwards;
  // the tolerance covers the rounding left by subtracting two large day numbers.
  EXPECT_NEAR(*after - *before, 2.0 / 1440, 1e-9);
  EXPECT_FALSE(LogRowTime(QString(), u"10:00:00"_s));
  EXPECT_FALSE(LogCellNumber(QString()));
  EXPECT_FALSE(LogCellNumber(u"1,5"_s));
  EXPECT_EQ(LogCellNumber(u"62.5"_s), 62.5);
}

TEST(ChartAxis, RefusesAnInvertedRange) {
  // To move an axis to a range beyond its present one, the far limit has to be set first: from
  // 5..10 to 20..30, setting the minimum first would throw.
  TChartAxis a;
  a.SetMaximum(10);
  EXPECT_THROW(a.SetMinimum(11), EChartError);
  a.SetMinimum(5);
  EXPECT_THROW(a.SetMaximum(4), EChartError);
  // The refused call must leave the axis as it was.
  EXPECT_EQ(a.Minimum(), 5);
}

TEST(LogView, FirstVisitDrawsTheDemoLogInFull) {
  Kettle k(Kettle::Live);
  WriteLog(k, u"log\\Test-Log.log"_s, LogOfLines(30));
  TForm1& f = *k.form;
  // The tab's change handler is called directly, so the loading and drawing run without a user
  // switching the tab.
  f.PageControl1Change();
  EXPECT_EQ(f.StringGrid1.RowCount(), 30);
  EXPECT_EQ(f.ChartFirstRow, 1);
  EXPECT_EQ(f.ChartEndRow, 29);
  // The end row is not drawn itself: rows 1 to 28 give 29 - 1 = 28 points.
  EXPECT_EQ(f.Series1.Points().size(), 28u);
  // The axis leaves 2 degrees on both sides of what is drawn: the lowest value is row 1's 21, the
  // highest the constant 50, as the other curve ends at 48.
  EXPECT_EQ(f.Chart1.LeftAxis.Minimum(), 21 - 2);
  EXPECT_EQ(f.Chart1.LeftAxis.Maximum(), 52);
  // heating steps up at the row that first shows it: row 1 off, row 2 on
  const std::vector<TChartPoint>& heating = f.Series3.Points();
  const auto on = std::find_if(heating.begin(), heating.end(), [](const TChartPoint& p) { return p.y == 1; });
  ASSERT_TRUE(on != heating.end() && on != heating.begin());
  EXPECT_EQ(on->x, *LogRowTime(u"21.12.2026"_s, u"10:02:00"_s));
  // The step is two points of one time, 0 and then 1, so the line rises vertically instead of
  // slanting across the minute before.
  EXPECT_EQ(std::prev(on)->x, on->x);
  EXPECT_EQ(std::prev(on)->y, 0);
  EXPECT_EQ(heating.front().y, 0);
  EXPECT_EQ(heating.back().x, *LogRowTime(u"21.12.2026"_s, u"10:28:00"_s));
  EXPECT_TRUE(f.Button24->Enabled());
  EXPECT_FALSE(f.Button19->Enabled());
}

TEST(LogView, ZoomAndScrollButtonsFollowTheWindow) {
  Kettle k(Kettle::Live);
  WriteLog(k, u"log\\Test-Log.log"_s, LogOfLines(101));
  TForm1& f = *k.form;
  f.PageControl1Change();
  f.Button24->Click();
  EXPECT_EQ(f.ChartFirstRow, 26);
  EXPECT_EQ(f.ChartEndRow, 75);
  // 75 - 26 = 49 rows, one point for each: a window this short is not thinned.
  EXPECT_EQ(f.Series1.Points().size(), 49u);
  EXPECT_TRUE(f.Button19->Enabled());
  f.BitBtn14->Click();
  // Half of 49 rounds to 24, and 26 + 24 = 50.
  EXPECT_EQ(f.ChartFirstRow, 50);
  // The first step out is stopped by the last row, and the second brings back the full window.
  f.Button19->Click();
  f.Button19->Click();
  EXPECT_EQ(f.ChartFirstRow, 1);
  EXPECT_EQ(f.ChartEndRow, 100);
  EXPECT_FALSE(f.Button19->Enabled());
  f.Button24->Click();
  f.PageControl1Change();  // a refresh resets the full view
  EXPECT_EQ(f.ChartEndRow, 100);
  EXPECT_FALSE(f.BitBtn14->Enabled());
}

TEST(LogView, MissingOrTinyLogsDrawNothing) {
  struct Case {
    const char* name;
    std::optional<QByteArray> demo;
  };
  const Case cases[] = {{"missing", std::nullopt}, {"empty", QByteArray()}, {"one line", LogOfLines(1)}};
  for (const Case& c : cases) {
    // A Kettle for each case, so that no series or grid content from the case before can show up
    // in the next.
    Kettle k(Kettle::Live);
    // No value means that there is no file at all, so one already in the folder has to be removed;
    // an empty array writes a file of zero bytes. The log of one line has just row 0, which is not
    // drawn.
    if (c.demo)
      WriteLog(k, u"log\\Test-Log.log"_s, *c.demo);
    else
      QFile::remove(k.path(u"log\\Test-Log.log"_s));
    k.form->PageControl1Change();
    EXPECT_TRUE(k.form->Series1.Points().empty()) << c.name;
  }
}

TEST(LogView, LoadingAChosenLogUsesItsOwnFilterAndRestoresTheRecipeOne) {
  Kettle k(Kettle::Live);
  WriteLog(k, u"log\\brew.log"_s, LogOfLines(40));
  TForm1& f = *k.form;
  // The answer is queued before the click, because the handler asks for the file while the click
  // is still running.
  k.fileDialogs.Answer(k.path(u"log\\brew.log"_s));
  f.BitBtn12->Click();
  ASSERT_EQ(k.fileDialogs.shown.size(), 1u);
  EXPECT_EQ(k.fileDialogs.shown[0].request.filter, u"Log-Datei|*.log|Alle Dateien|*.*"_s);
  EXPECT_EQ(f.StringGrid1.RowCount(), 40);
  EXPECT_EQ(f.ChartEndRow, 39);
  // The dialog is shared with the recipes, so the log filter may stay in it just for this one
  // question.
  EXPECT_EQ(f.OpenDialog1->Filter, u"Rezept-Datei|*.rzt|Alle Dateien|*.*"_s);
  k.fileDialogs.Answer(std::nullopt);
  f.BitBtn12->Click();  // cancelled: the table stays and is redrawn in full
  EXPECT_EQ(f.StringGrid1.RowCount(), 40);
}

TEST(LogView, AutoUpdateRefreshesEveryThirtySeconds) {
  Kettle k(Kettle::Live);
  TForm1& f = *k.form;
  // Enabled by hand so that the click is sure to reach the handler.
  f.Button23->SetEnabled(true);
  f.Button23->Click();
  // The caption names what the next click will do, so it reads "Aus" while the timer runs.
  EXPECT_EQ(f.Button23->Caption(), u"AutoUpdate Aus"_s);
  EXPECT_TRUE(f.LogUpdateTimer->Enabled());
  // Written after the timer was started and with no refresh called by the test, so the 30 rows can
  // come from nothing but the timer.
  WriteLog(k, u"log\\Test-Log.log"_s, LogOfLines(30));
  k.advance(30s);
  EXPECT_EQ(f.StringGrid1.RowCount(), 30);
  f.Button23->Click();
  EXPECT_EQ(f.Button23->Caption(), u"AutoUpdate Ein"_s);
  EXPECT_FALSE(f.LogUpdateTimer->Enabled());
}

TEST(LogView, ChannelFourSeriesTitleFollowsTheRoleSelector) {
  Kettle k(Kettle::Live);
  TForm1& f = *k.form;
  f.ComboBox28->UserPick(u"Heizung, Rührwerk, Kühlung, Alarm"_s);
  // Titles are padded with blanks to twelve characters, whichever role is chosen.
  EXPECT_EQ(f.Series5.Title, u"Kühlung     "_s);
  f.ComboBox28->UserPick(u"Heizung, Rührwerk, Pumpe, Alarm"_s);
  EXPECT_EQ(f.Series5.Title, u"Pumpe       "_s);
  // the next refresh shows it, though nothing else changed
  f.PageControl1Change();
  // Picking a role changes the model's title at once; the pieces in the view take it over with the
  // refresh that follows.
  f.ComboBox28->UserPick(u"Heizung, Rührwerk, Kühlung, Alarm"_s);
  f.PageControl1Change();
  // Without a filled piece the loop below would check nothing and still pass.
  ASSERT_FALSE(f.ChartViews[3]->ShownSeries(0).fill.empty());
  for (const QAreaSeries* piece : f.ChartViews[3]->ShownSeries(0).fill) EXPECT_EQ(piece->name(), u"Kühlung     "_s);
}

TEST(LogViewOnScreen, TheFiveChartsShowWhatTheirModelsHold) {
  Kettle k;
  TForm1& f = *k.form;
  f.PageControl1->UserSelect(f.TabSheet2);  // the demo log is drawn on the first visit
  ASSERT_FALSE(f.Series1.Points().empty());
  // Chart 1 holds two curves and the other charts one trace each, in the order in which the views
  // number their series.
  const std::array<std::vector<const TChartSeries*>, 5> expected{
      {{&f.Series1, &f.Series2}, {&f.Series3}, {&f.Series4}, {&f.Series5}, {&f.Series6}}};
  for (int i = 0; i < 5; ++i) {
    const TChartView& v = *f.ChartViews[i];
    for (size_t s = 0; s < expected[i].size(); ++s) {
      const TChartSeries& model = *expected[i][s];
      const TChartView::Shown& shown = v.ShownSeries(s);
      const bool area = i > 0;
      EXPECT_EQ(shown.fill.empty(), !area) << "chart " << i + 1;
      // a line holds the model's points, an area's outline goes round them from the bottom of
      // the plot and back; Series5 has no outline
      ASSERT_EQ(shown.line != nullptr, i != 3) << "chart " << i + 1;
      if (shown.line) {
        EXPECT_EQ(shown.line->name(), model.Title);
        const QList<QPointF> line = shown.line->points();
        // An area's outline starts with one extra point below the trace, so the model's point p is
        // found at p + 1; it ends with two more, which makes three in all.
        const qsizetype round = area ? 1 : 0;
        ASSERT_EQ(line.size(), qsizetype(model.Points().size()) + 3 * round) << "chart " << i + 1;
        for (size_t p = 0; p < model.Points().size(); ++p)
          EXPECT_EQ(line[qsizetype(p) + round], QPointF(model.Points()[p].x * 86400, model.Points()[p].y));
        if (area) {
          // -0.05 lies just below a trace's 0, so the outline's foot stays apart from a trace that
          // is off.
          EXPECT_EQ(line.front(), QPointF(line[1].x(), -0.05));
          EXPECT_EQ(line[line.size() - 2], QPointF(line[line.size() - 3].x(), -0.05));
          EXPECT_EQ(line.back(), line.front());
        }
      }
      // the filled pieces run from the trace's first time to its last, each meeting the next
      double end = model.Points().empty() ? 0 : model.Points().front().x * 86400;
      for (const QAreaSeries* piece : shown.fill) {
        EXPECT_EQ(piece->name(), model.Title);
        EXPECT_TRUE(piece->pen().style() == Qt::NoPen);
        // Hidden pieces are passed over; those shown still have to meet without a gap, so end
        // moves on with visible pieces alone.
        if (!piece->isVisible()) continue;
        const QList<QPointF> points = piece->upperSeries()->points();
        ASSERT_FALSE(points.isEmpty());
        EXPECT_DOUBLE_EQ(points.front().x(), end) << "chart " << i + 1;
        end = points.back().x();
      }
      if (area) {
        // Together with the meeting ends above, this shows that the fill covers the trace's whole
        // time span.
        EXPECT_DOUBLE_EQ(end, model.Points().back().x * 86400) << "chart " << i + 1;
      }
    }
  }
}

TEST(LogViewOnScreen, PlotAreasShareOneTimeAxisAndOnlyChartOneIsLabelled) {
  // times are shown as written, whatever the zone the machine is set to
  const QByteArray zone = qgetenv("TZ");
  // A zone with a half-hour offset, so that a conversion to local time anywhere on the way would
  // move the labels visibly. tzset makes the C library take the new value up.
  qputenv("TZ", "America/St_Johns");
  tzset();
  // The destructor puts the zone back even when a failed ASSERT leaves the test early. It is
  // declared before the Kettle and so runs after the form is gone.
  struct Restore {
    QByteArray zone;
    ~Restore() {
      // A zone that was not set reads as empty and is removed again rather than set to an empty
      // text.
      if (zone.isEmpty())
        qunsetenv("TZ");
      else
        qputenv("TZ", zone);
      tzset();
    }
  } restore{zone};
  Kettle k;
  TForm1& f = *k.form;
  WriteLog(k, u"log\\Test-Log.log"_s, LogOfLines(30));
  f.PageControl1->UserSelect(f.TabSheet2);
  const QRectF first = f.ChartViews[0]->PlotArea();
  for (int i = 1; i < 5; ++i) {
    TChartView& v = *f.ChartViews[i];
    // Each view has its own scene, so left edges can be compared just after mapping them to the
    // screen.
    EXPECT_EQ(v.mapToGlobal(v.mapFromScene(v.PlotArea().topLeft())).x(),
              f.ChartViews[0]->mapToGlobal(f.ChartViews[0]->mapFromScene(first.topLeft())).x())
        << "chart " << i + 1;
    EXPECT_EQ(v.PlotArea().width(), first.width()) << "chart " << i + 1;
    EXPECT_EQ(v.BottomAxis()->min(), f.ChartViews[0]->BottomAxis()->min());
    EXPECT_EQ(v.BottomAxis()->max(), f.ChartViews[0]->BottomAxis()->max());
    EXPECT_FALSE(v.LeftAxis()->labelsVisible());
    EXPECT_FALSE(v.BottomAxis()->labelsVisible());
    EXPECT_TRUE(v.TimeLabels().empty());
  }
  EXPECT_EQ(f.ChartViews[0]->BottomAxis()->minorTickCount(), 4);
  // 10:01 .. 10:28 over the plot: a label every two minutes, rotated, at its own time
  const std::vector<TChartView::TimeLabel> labels = f.ChartViews[0]->TimeLabels();
  ASSERT_FALSE(labels.empty());
  EXPECT_EQ(labels.front().text, u"10:02:00"_s);
  EXPECT_EQ(labels.back().text, u"10:28:00"_s);
  // Row 1 at 10:01 stands at the left edge and row 28 at 10:28 at the right, 27 minutes apart; a
  // label's distance from the edge is therefore its minute less one.
  const double perMinute = first.width() / 27;
  for (const auto& l : labels) {
    EXPECT_EQ(std::abs(l.rotation), 90);
    const int minute = l.text.mid(3, 2).toInt();
    // Half a pixel is allowed, which still ties every label to its own minute.
    EXPECT_NEAR(l.x, first.left() + (minute - 1) * perMinute, 0.5) << l.text.toStdString();
  }
}

TEST(LogViewOnScreen, TemperatureLabelsNameTheirGridLines) {
  struct Case {
    const char* name;
    double low, high;  // of the log's actual temperatures
  };
  // The three cases need different tick steps and decimals, and the cold one takes the axis below
  // zero.
  const Case cases[] = {{"a mash", 20, 78}, {"a narrow window", 63.2, 63.9}, {"cold", -3, 4}};
  for (const Case& c : cases) {
    Kettle k;
    TForm1& f = *k.form;
    QByteArray log;
    for (int i = 0; i < 30; ++i)
      log += QStringLiteral("01.01.2000;10:%1:00;0;0;0;0;%2;%3;\r\n")
                 .arg(i, 2, 10, QChar(u'0'))
                 .arg(c.low + (c.high - c.low) * i / 29)
                 .arg(c.low)
                 .toLatin1();
    WriteLog(k, u"log\\Test-Log.log"_s, log);
    f.PageControl1->UserSelect(f.TabSheet2);
    const QValueAxis& y = *f.ChartViews[0]->LeftAxis();
    // Dynamic ticks are counted from an anchor by an interval, so with the anchor at 0 each grid
    // line is a multiple of the interval, wherever the range begins.
    ASSERT_EQ(y.tickType(), QValueAxis::TicksDynamic) << c.name;
    EXPECT_EQ(y.min(), f.Chart1.LeftAxis.Minimum()) << c.name;
    EXPECT_EQ(y.tickAnchor(), 0) << c.name;
    int lines = 0;
    // Starts at the first multiple not below the minimum; rounding up also finds it for a negative
    // minimum.
    for (long long n = std::llround(std::ceil(y.min() / y.tickInterval())); n * y.tickInterval() <= y.max();
         ++n, ++lines) {
      // the line at v is labelled with v itself
      const double v = n * y.tickInterval();
      const QString label = QString::asprintf(y.labelFormat().toLatin1().constData(), v);
      // Reading the label back must give the line's own value: a format with too few decimals
      // would show 63.5 as 64 and fail here.
      EXPECT_NEAR(label.toDouble(), v, 1e-9) << c.name << ' ' << label.toStdString();
    }
    EXPECT_GE(lines, 2) << c.name;
  }
}

TEST(LogViewOnScreen, ChartOnePansVerticallyUntilTheNextRefresh) {
  Kettle k;
  TForm1& f = *k.form;
  WriteLog(k, u"log\\Test-Log.log"_s, LogOfLines(30));
  f.show();
  f.PageControl1->UserSelect(f.TabSheet2);
  TChartView& v = *f.ChartViews[0];
  const double min = v.LeftAxis()->min(), max = v.LeftAxis()->max(), x0 = v.BottomAxis()->min();
  auto mouse = [&](QEvent::Type type, int y, Qt::MouseButton button) {
    // The move is sent with no button reported as held, so the pan has to go by the press that
    // came before it.
    QMouseEvent e(type, QPointF(300, y), v.viewport()->mapToGlobal(QPointF(300, y)), button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
    QCoreApplication::sendEvent(v.viewport(), &e);
  };
  mouse(QEvent::MouseButtonPress, 50, Qt::LeftButton);
  mouse(QEvent::MouseMove, 90, Qt::NoButton);
  mouse(QEvent::MouseButtonRelease, 90, Qt::LeftButton);
  // Dragging down by 90 - 50 = 40 pixels pulls the curve down with the mouse, so both limits rise
  // by 40 times the degrees per pixel.
  const double shift = (max - min) / v.PlotArea().height() * 40;
  EXPECT_NEAR(v.LeftAxis()->min(), min + shift, 1e-9);
  EXPECT_NEAR(v.LeftAxis()->max(), max + shift, 1e-9);
  EXPECT_EQ(v.BottomAxis()->min(), x0);  // never across
  // the model stays; a refresh with nothing changed sets the left axis again
  EXPECT_EQ(f.Chart1.LeftAxis.Minimum(), min);
  f.Button18Click();
  EXPECT_EQ(v.LeftAxis()->min(), min);
  EXPECT_EQ(v.LeftAxis()->max(), max);
  // the traces do not pan
  TChartView& trace = *f.ChartViews[1];
  const double traceMin = trace.LeftAxis()->min();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(300, 30), trace.viewport()->mapToGlobal(QPointF(300, 30)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(trace.viewport(), &press);
  QMouseEvent move(QEvent::MouseMove, QPointF(300, 60), trace.viewport()->mapToGlobal(QPointF(300, 60)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(trace.viewport(), &move);
  EXPECT_EQ(trace.LeftAxis()->min(), traceMin);
}

namespace {
// Runs the event loop until the shown window has painted what is pending: the scenes' queued
// updates, then the paints they ask for.
void Painted() {
  // Several rounds, because handling one event can post the next; the fixed count keeps the wait
  // bounded.
  for (int i = 0; i < 6; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

// The window shown with a log of 101 lines on the log tab, painted.
struct ShownCharts {
  ShownCharts() : f(*k.form) {
    // The log must be in place before the tab is selected, since selecting it loads the file. The
    // closing Painted lets a test take its first counts from a finished picture.
    WriteLog(k, u"log\\Test-Log.log"_s, LogOfLines(101));
    f.show();
    f.PageControl1->UserSelect(f.TabSheet2);
    Painted();
  }
  // k has to stand before f: members are set up in the order of their declaration, and f refers to
  // the form that k owns.
  Kettle k;
  TForm1& f;
};

std::array<int, 5> Pictures(const TForm1& f) {
  std::array<int, 5> n{};
  for (int i = 0; i < 5; ++i) n[size_t(i)] = f.ChartViews[size_t(i)]->Pictures();
  return n;
}

// Sends press, move and release to the viewport at a fixed x, so the drag is purely vertical; the
// move reports the left button as held.
void Drag(TChartView& v, int fromY, int toY) {
  auto mouse = [&](QEvent::Type type, int y, Qt::MouseButton button) {
    QMouseEvent e(type, QPointF(300, y), v.viewport()->mapToGlobal(QPointF(300, y)), button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton), Qt::NoModifier);
    QCoreApplication::sendEvent(v.viewport(), &e);
  };
  mouse(QEvent::MouseButtonPress, fromY, Qt::LeftButton);
  mouse(QEvent::MouseMove, toY, Qt::NoButton);
  mouse(QEvent::MouseButtonRelease, toY, Qt::LeftButton);
}
}  // namespace

TEST(LogViewOnScreen, AnUnchangedRefreshOrVisitOfTheTabPaintsNoChartAgain) {
  ShownCharts shown;
  TForm1& f = shown.f;
  const std::array<int, 5> first = Pictures(f);
  // With counts of 0 the comparisons below would pass without any chart ever having been drawn.
  for (int n : first) ASSERT_GT(n, 0);
  f.Button18Click();  // "Aktualisieren"
  Painted();
  EXPECT_EQ(Pictures(f), first) << "refresh";
  f.PageControl1->UserSelect(f.TabSheet1);
  Painted();
  f.PageControl1->UserSelect(f.TabSheet2);
  Painted();
  EXPECT_EQ(Pictures(f), first) << "the tab shown again";
  // repaint paints before it returns, so no event loop is needed here; the chart has to answer
  // from the picture it already has.
  f.ChartViews[2]->viewport()->repaint();  // as when a window over it goes away
  EXPECT_EQ(Pictures(f), first) << "uncovered";
}

TEST(LogViewOnScreen, AChangedWindowSizeOrPanPaintsTheChartsAgain) {
  ShownCharts shown;
  TForm1& f = shown.f;
  // Tells for each chart whether its count has grown since the earlier reading; before is read
  // anew ahead of each action, so one action's paints are not counted for the next.
  auto painted = [&](const std::array<int, 5>& before) {
    std::array<bool, 5> again{};
    const std::array<int, 5> now = Pictures(f);
    for (size_t i = 0; i < 5; ++i) again[i] = now[i] > before[i];
    return again;
  };
  std::array<int, 5> before = Pictures(f);
  f.Button24->Click();  // zoom in: a new window of rows
  Painted();
  EXPECT_EQ(painted(before), (std::array<bool, 5>{true, true, true, true, true})) << "zoom";
  before = Pictures(f);
  f.BitBtn14->Click();  // scroll right
  Painted();
  EXPECT_EQ(painted(before), (std::array<bool, 5>{true, true, true, true, true})) << "scroll";
  before = Pictures(f);
  Drag(*f.ChartViews[0], 50, 90);  // chart 1 panned
  Painted();
  // The traces share only the time axis with chart 1, and a vertical pan does not touch that.
  EXPECT_EQ(painted(before), (std::array<bool, 5>{true, false, false, false, false})) << "pan";
  before = Pictures(f);
  f.Button18Click();  // the refresh sets the pan back, and the full view
  Painted();
  // All five paint, not just the panned one, because the window was still zoomed and scrolled and
  // the refresh changes its rows.
  EXPECT_EQ(painted(before), (std::array<bool, 5>{true, true, true, true, true})) << "refresh";
  before = Pictures(f);
  f.ChartViews[1]->SetBounds(2, 222, 700, 92);  // one chart of another size
  Painted();
  EXPECT_EQ(painted(before), (std::array<bool, 5>{false, true, false, false, false})) << "size";
}

TEST(LogViewOnScreen, ScrollButtonsShowPicturesInsteadOfText) {
  Kettle k;
  for (TBitBtn* b : {k.form->BitBtn15, k.form->BitBtn14}) {
    EXPECT_TRUE(b->Caption().isEmpty());
    EXPECT_FALSE(b->icon().isNull());
  }
}

TEST(LogView, LongLogsGiveAtMostFourPointsPerColumnAndKeepEveryPeakAndSwitch) {
  Kettle k(Kettle::Live);
  TForm1& f = *k.form;
  // 10,000 rows at 5 s; a single hot row and a single heating pulse hide among them
  QByteArray log;
  for (int i = 0; i < 10000; ++i) {
    // Seconds of the day from 10:00:00 on. The last row is at 36000 + 49995 = 85995, which is
    // 23:53:15, so one date serves for all rows.
    const int t = 36000 + 5 * i;
    log += QStringLiteral("01.01.2000;%1:%2:%3;%4;0;0;0;%5;50;\r\n")
               .arg(t / 3600, 2, 10, QChar(u'0'))
               .arg(t / 60 % 60, 2, 10, QChar(u'0'))
               .arg(t % 60, 2, 10, QChar(u'0'))
               .arg(i == 7001 ? 1 : 0)
               .arg(i == 4321 ? 99.5 : 40 + i % 3)
               .toLatin1();
  }
  WriteLog(k, u"log\\Test-Log.log"_s, log);
  f.PageControl1Change();
  const size_t most = 4 * size_t(f.ChartColumns);
  for (const TChartSeries* s : {&f.Series1, &f.Series2, &f.Series3, &f.Series4, &f.Series5, &f.Series6}) {
    // A column keeps at most four points, so the size of a series depends on the chart's width and
    // not on the length of the log.
    EXPECT_LE(s->Points().size(), most) << s->Title.toStdString();
    EXPECT_TRUE(std::is_sorted(s->Points().begin(), s->Points().end(),
                               [](const TChartPoint& a, const TChartPoint& b) { return a.x < b.x; }));
  }
  const auto& actual = f.Series1.Points();
  EXPECT_TRUE(std::any_of(actual.begin(), actual.end(), [](const TChartPoint& p) { return p.y == 99.5; }));
  // The single hot row sets the axis: 99.5 + 2.
  EXPECT_EQ(f.Chart1.LeftAxis.Maximum(), 101.5);
  // the pulse keeps its rise and its fall: off before it and after it within its column
  const double on = *LogRowTime(u"01.01.2000"_s, u"19:43:25"_s);
  // Width of one column in days. The pulse is in row 7001, at 36000 + 35005 = 71005 seconds, which
  // is 19:43:25.
  const double column = (f.Chart1.BottomAxis.Maximum() - f.Chart1.BottomAxis.Minimum()) / f.ChartColumns;
  const auto& heating = f.Series3.Points();
  const auto high = std::find_if(heating.begin(), heating.end(), [](const TChartPoint& p) { return p.y == 1; });
  // Stops the test before the points on either side are read, as they exist just when the pulse is
  // neither first nor last.
  ASSERT_TRUE(high != heating.end() && high != heating.begin() && high + 1 != heating.end());
  EXPECT_NEAR(high->x, on, 1e-9);
  EXPECT_EQ(std::prev(high)->y, 0);
  EXPECT_EQ(std::next(high)->y, 0);
  EXPECT_LT(std::next(high)->x - std::prev(high)->x, column);
  // One point at 1 for the whole pulse: its rise and fall are folded into a single edge there and
  // back.
  EXPECT_EQ(std::count_if(heating.begin(), heating.end(), [](const TChartPoint& p) { return p.y == 1; }), 1);
  // zoomed in, the window's rows are drawn one by one again
  for (int i = 0; i < 6; ++i) f.Button24->Click();
  // Each zoom halves the window, so six bring 9998 rows down to about 156, few enough for one
  // point per row.
  EXPECT_EQ(f.Series1.Points().size(), size_t(f.ChartEndRow - f.ChartFirstRow));
}

TEST(LogView, TheFirstUnreadableCellEndsTheDrawingWithWhatWasDrawn) {
  Kettle k(Kettle::Live);
  TForm1& f = *k.form;
  WriteLog(k, u"log\\Test-Log.log"_s, LogOfLines(30));
  f.PageControl1Change();
  // A copy, not a reference, as the next load could change the series and the comparison would
  // then be of the series with itself.
  const std::vector<TChartPoint> heating = f.Series3.Points();
  // row 12's target cannot be read: Series1 is complete, Series2 ends before row 12, and the
  // traces, not reached, keep what they held
  QByteArray log = LogOfLines(30);
  // The text matches row 12 alone, by its time and its 32.0, and spoils column 7 while column 6
  // stays readable.
  log.replace("10:12:00;1;0;0;0;32.0;50.0;", "10:12:00;1;0;0;0;32.0;x;");
  WriteLog(k, u"log\\other.log"_s, log);
  k.fileDialogs.Answer(k.path(u"log\\other.log"_s));
  f.BitBtn12->Click();
  EXPECT_EQ(f.Series1.Points().size(), 28u);
  // Rows 1 to 11 were drawn before the unreadable one. The series is not emptied, and the view
  // must show this shorter curve too.
  EXPECT_EQ(f.Series2.Points().size(), 11u);
  EXPECT_EQ(f.Series3.Points().size(), heating.size());
  // Confirms the type that the static_cast below relies on.
  EXPECT_EQ(f.ChartViews[0]->chart()->series()[1]->type(), QAbstractSeries::SeriesTypeLine);
  EXPECT_EQ(static_cast<QLineSeries*>(f.ChartViews[0]->chart()->series()[1])->count(), 11);
}

TEST(LogView, ARefreshWithNothingChangedLeavesTheChartsAsAFullRedrawWould) {
  Kettle k(Kettle::Live);
  TForm1& f = *k.form;
  WriteLog(k, u"log\\Test-Log.log"_s, LogOfLines(101));
  f.PageControl1Change();
  // Takes the points of all six series and the axis ranges of all five views, so a refresh that
  // left either out of step would show.
  auto snapshot = [&] {
    std::vector<std::vector<std::pair<double, double>>> all;
    for (const TChartSeries* s : {&f.Series1, &f.Series2, &f.Series3, &f.Series4, &f.Series5, &f.Series6}) {
      all.emplace_back();
      for (const TChartPoint& p : s->Points()) all.back().emplace_back(p.x, p.y);
    }
    for (TChartView* v : f.ChartViews)
      all.push_back({{v->LeftAxis()->min(), v->LeftAxis()->max()}, {v->BottomAxis()->min(), v->BottomAxis()->max()}});
    return all;
  };
  const auto full = snapshot();
  f.Button24->Click();  // a zoom, then a refresh: back to the full view
  f.PageControl1Change();
  EXPECT_EQ(snapshot(), full);
  f.PageControl1Change();
  EXPECT_EQ(snapshot(), full);
  // a changed table is drawn again, though its window is the same
  f.StringGrid1.SetCell(6, 50, u"200"_s);
  f.PageControl1Change();
  EXPECT_NE(snapshot(), full);
  EXPECT_EQ(f.Chart1.LeftAxis.Maximum(), 202);
}

TEST(LogView, ARefreshDuringALoggedRunViewsACopyOfTheRunningLog) {
  Kettle k(Kettle::Live);
  TForm1& f = *k.form;
  // The three together make a logged run: the process running, logging ticked and the name of the
  // file being written.
  f.ProcessRunning = true;
  f.CheckBox32->SetChecked(true);
  f.LogFileName = k.path(u"log\\log_Pils_01012000093005.log"_s);
  // The half line has one delimiter, so it yields the date and no time, yet it counts as a row.
  WriteLog(k, u"log\\log_Pils_01012000093005.log"_s, LogOfLines(12) + "21.12.2026;10:12:0");  // a line half written
  // The gauges are counted from 1. Progress is set on the hidden ones as well, to show that
  // visibility and progress are carried over separately.
  for (int i = 1; i <= 10; ++i) {
    f.RestGauge[i]->SetVisible(i <= 3);
    f.RestGauge[i]->SetProgress(i * 10);
  }
  f.PageControl1Change();
  // The copy is byte for byte, with the half line included.
  EXPECT_EQ(FileBytes(k.path(u"log\\temp.log"_s)), LogOfLines(12) + "21.12.2026;10:12:0");
  EXPECT_EQ(f.StringGrid1.RowCount(), 13);
  EXPECT_EQ(f.ChartFirstRow, 1);
  EXPECT_EQ(f.ChartEndRow, 12);  // the partial line is never drawn
  // Of the 13 rows, row 0 and the last are left out, which gives rows 1 to 11 and keeps the half
  // line away from the drawing.
  EXPECT_EQ(f.Series1.Points().size(), 11u);
  EXPECT_TRUE(f.Label61->Visible());
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(f.ProgressBar[i]->Visible(), i <= 3) << i;
    EXPECT_EQ(f.ProgressBar[i]->Progress(), i * 10) << i;
  }
  EXPECT_FALSE(f.Button24->Enabled());  // 13 rows
  // the next refresh takes a fresh copy; a copy of one line is not drawn
  WriteLog(k, u"log\\log_Pils_01012000093005.log"_s, LogOfLines(1));
  f.PageControl1Change();
  EXPECT_EQ(FileBytes(k.path(u"log\\temp.log"_s)), LogOfLines(1));
  EXPECT_EQ(f.StringGrid1.RowCount(), 1);
  // The grid already holds the new copy, while the series still has the 11 points of the drawing
  // before.
  EXPECT_EQ(f.Series1.Points().size(), 11u);
  // after the run the view goes back to the demo log, as the copy has fewer than 10 rows
  f.ProcessRunning = false;
  WriteLog(k, u"log\\Test-Log.log"_s, LogOfLines(30));
  f.PageControl1Change();
  EXPECT_EQ(f.StringGrid1.RowCount(), 30);
  // The label and the progress bars belong to the running view and must go when the demo log comes
  // back.
  EXPECT_FALSE(f.Label61->Visible());
  EXPECT_FALSE(f.ProgressBar[1]->Visible());
}
