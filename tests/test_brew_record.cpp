#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>

#include "form1.h"
#include "kettle.h"
#include "records/brew_record_rules.h"

using namespace Qt::StringLiterals;

TEST(BrewRecordRules, PageAndChartsAtSixHundredDpi) {
  const PageMetrics m{4960, 7016, 100, 120, 600, 600};
  const QRect page = BrewRecordPage(m);
  EXPECT_EQ(page.left(), 400);
  EXPECT_EQ(page.top(), 420);
  EXPECT_EQ(page.right() + 1, 4960 - 300 + 100);
  const std::array<QSize, 5> sizes{QSize(769, 393), QSize(769, 25), QSize(769, 25), QSize(769, 25),
                                   QSize(769, 25)};
  const auto c = BrewRecordCharts(page, 1000, 600, sizes);
  const int width = page.right() + 1 - 60 - 400;
  EXPECT_EQ(c[0].width(), width);
  EXPECT_EQ(c[0].height(), qRound(393.0 / 769 * width));
  EXPECT_EQ(c[1].top(), c[0].bottom() + 1 + 60);  // gap of dx div 10
  EXPECT_EQ(c[4].height(), qRound(25.0 / 769 * width));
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
  k.fileDialogs.Answer(std::nullopt);
  f.BitBtn13->Click();
  EXPECT_FALSE(QFile::exists(pdf));
  k.fileDialogs.Answer(QString());
  f.BitBtn13->Click();
  EXPECT_TRUE(QFile::exists(pdf));
  EXPECT_GT(QFileInfo(pdf).size(), 0);
  f.PrintDialog1->Printer = nullptr;
}
