#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtCharts/QLineSeries>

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
    const int m = startMinute + i;
    const QString date = m >= 1440 ? u"22.12.2026"_s : day;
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
  QDir().mkpath(QFileInfo(k.path(relative)).absolutePath());
  WriteFileBytes(k.path(relative), bytes);
}
}  // namespace

TEST(LogViewRules, ZoomAndScrollStepsOfAHundredAndOneRows) {
  struct Case {
    const char* name;
    ChartStep (*rule)(ChartWindow, int);
    ChartWindow from, to;
  };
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
  const ChartStep back = ZoomOutStep({10, 60}, 101);
  EXPECT_EQ(back.window, (ChartWindow{1, 100}));
  EXPECT_EQ(back.zoomOut, false);
  EXPECT_EQ(back.scrollLeft, false);
  EXPECT_EQ(back.scrollRight, false);
  EXPECT_EQ(ScrollRightStep({70, 95}, 101).scrollRight, false);
  EXPECT_EQ(ScrollLeftStep({5, 30}, 101).scrollLeft, false);
}

TEST(LogViewRules, NarrowOrFullWindowsDoNotStep) {
  EXPECT_FALSE(ZoomInStep({1, 21}, 22).draw);  // 20 rows: nothing happens
  EXPECT_TRUE(ZoomInStep({1, 22}, 23).draw);
  EXPECT_FALSE(ZoomOutStep({1, 100}, 101).draw);
}

TEST(LogViewRules, RowTimeRunsOnPastMidnight) {
  const auto before = LogRowTime(u"21.12.2026"_s, u"23:59:00"_s);
  const auto after = LogRowTime(u"22.12.2026"_s, u"00:01:00"_s);
  ASSERT_TRUE(before && after);
  EXPECT_NEAR(*after - *before, 2.0 / 1440, 1e-9);
  EXPECT_FALSE(LogRowTime(QString(), u"10:00:00"_s));
  EXPECT_FALSE(LogCellNumber(QString()));
  EXPECT_FALSE(LogCellNumber(u"1,5"_s));
  EXPECT_EQ(LogCellNumber(u"62.5"_s), 62.5);
}

TEST(ChartAxis, RefusesAnInvertedRange) {
  TChartAxis a;
  a.SetMaximum(10);
  EXPECT_THROW(a.SetMinimum(11), EChartError);
  a.SetMinimum(5);
  EXPECT_THROW(a.SetMaximum(4), EChartError);
  EXPECT_EQ(a.Minimum(), 5);
}

TEST(LogView, FirstVisitDrawsTheDemoLogInFull) {
  Kettle k(Kettle::Live);
  WriteLog(k, u"log\\Test-Log.log"_s, LogOfLines(30));
  TForm1& f = *k.form;
  f.PageControl1Change();
  EXPECT_EQ(f.StringGrid1.RowCount(), 30);
  EXPECT_EQ(f.ChartFirstRow, 1);
  EXPECT_EQ(f.ChartEndRow, 29);
  EXPECT_EQ(f.Series1.Points().size(), 28u);
  EXPECT_EQ(f.Chart1.LeftAxis.Minimum(), 21 - 2);
  EXPECT_EQ(f.Chart1.LeftAxis.Maximum(), 52);
  // heating steps up at the row that first shows it: row 1 off, row 2 on
  ASSERT_GE(f.Series3.Points().size(), 4u);
  EXPECT_EQ(f.Series3.Points()[2].y, 0);
  EXPECT_EQ(f.Series3.Points()[3].y, 1);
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
  EXPECT_EQ(f.Series1.Points().size(), 49u);
  EXPECT_TRUE(f.Button19->Enabled());
  f.BitBtn14->Click();
  EXPECT_EQ(f.ChartFirstRow, 50);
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
    Kettle k(Kettle::Live);
    if (c.demo) WriteLog(k, u"log\\Test-Log.log"_s, *c.demo);
    else QFile::remove(k.path(u"log\\Test-Log.log"_s));
    k.form->PageControl1Change();
    EXPECT_TRUE(k.form->Series1.Points().empty()) << c.name;
  }
}

TEST(LogView, LoadingAChosenLogUsesItsOwnFilterAndRestoresTheRecipeOne) {
  Kettle k(Kettle::Live);
  WriteLog(k, u"log\\brew.log"_s, LogOfLines(40));
  TForm1& f = *k.form;
  k.fileDialogs.Answer(k.path(u"log\\brew.log"_s));
  f.BitBtn12->Click();
  ASSERT_EQ(k.fileDialogs.shown.size(), 1u);
  EXPECT_EQ(k.fileDialogs.shown[0].request.filter, u"Log-Datei|*.log|Alle Dateien|*.*"_s);
  EXPECT_EQ(f.StringGrid1.RowCount(), 40);
  EXPECT_EQ(f.ChartEndRow, 39);
  EXPECT_EQ(f.OpenDialog1->Filter, u"Rezept-Datei|*.rzt|Alle Dateien|*.*"_s);
  k.fileDialogs.Answer(std::nullopt);
  f.BitBtn12->Click();  // cancelled: the table stays and is redrawn in full
  EXPECT_EQ(f.StringGrid1.RowCount(), 40);
}

TEST(LogView, AutoUpdateRefreshesEveryThirtySeconds) {
  Kettle k(Kettle::Live);
  TForm1& f = *k.form;
  f.Button23->SetEnabled(true);
  f.Button23->Click();
  EXPECT_EQ(f.Button23->Caption(), u"AutoUpdate Aus"_s);
  EXPECT_TRUE(f.LogUpdateTimer->Enabled());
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
  EXPECT_EQ(f.Series5.Title, u"Kühlung     "_s);
  f.ComboBox28->UserPick(u"Heizung, Rührwerk, Pumpe, Alarm"_s);
  EXPECT_EQ(f.Series5.Title, u"Pumpe       "_s);
}

TEST(LogViewOnScreen, TheFiveChartsShowWhatTheirModelsHold) {
  Kettle k;
  TForm1& f = *k.form;
  f.PageControl1->UserSelect(f.TabSheet2);  // the demo log is drawn on the first visit
  ASSERT_FALSE(f.Series1.Points().empty());
  const std::array<std::vector<const TChartSeries*>, 5> expected{
      {{&f.Series1, &f.Series2}, {&f.Series3}, {&f.Series4}, {&f.Series5}, {&f.Series6}}};
  for (int i = 0; i < 5; ++i) {
    const QList<QAbstractSeries*> shown = f.ChartViews[i]->chart()->series();
    ASSERT_EQ(shown.size(), static_cast<qsizetype>(expected[i].size())) << "chart " << i + 1;
    for (qsizetype s = 0; s < shown.size(); ++s) {
      auto* line = static_cast<QLineSeries*>(shown[s]);
      EXPECT_EQ(line->name(), expected[i][s]->Title);
      EXPECT_EQ(static_cast<size_t>(line->count()), expected[i][s]->Points().size());
    }
  }
}
