// The sensor watchdog: once a minute, while a process runs, a sensor file whose last line has
// not changed since the previous check is reported.
#include <gtest/gtest.h>

#include <QFile>

#include "kettle.h"
#include "platform/dialogs.h"
#include "rest_helpers.h"

namespace {

constexpr char kWarning[] = "Seit min. 1 Minute kein neuer Temperaturmesswert";

// A window with a long rest ready to start, the temperature tick reading the sensor file.
struct Brew {
  Brew() {
    f.Timer1->SetEnabled(true);
    SetRest(f, 1, "20", "600");
    PickStartMode(f, QStringLiteral("Temperaturunabhängig"));
  }
  void Start() {
    f.BitBtn1->Click();
    ASSERT_TRUE(f.ProcessRunning);
  }
  // Lets `span` pass, the sensor software appending a fresh line every second when `fed`.
  void Run(std::chrono::seconds span, bool fed = false) {
    for (int s = 0; s < span.count(); ++s) {
      if (fed) {
        QFile file(k.path("Temperatur/log.txt"));
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(QStringLiteral("01-01-2000 00:%1:%2;20.5\r\n").arg(s / 60).arg(s % 60).toLatin1());
      }
      k.advance(1s);
    }
  }
  int Warnings() const {
    int n = 0;
    for (const QString& t : k.dialogs.Texts()) n += t == QString::fromUtf8(kWarning);
    return n;
  }
  Kettle k;
  TForm1& f = *k.form;
};

TEST(Watchdog, AStillSensorIsReportedAtTheSecondCheckAndAbortSwitchesTheWatchdogOff) {
  Brew b;
  Kettle& k = b.k;
  TForm1& f = b.f;
  EXPECT_TRUE(f.Ueberwachungstimer->Enabled());
  EXPECT_EQ(f.Ueberwachungstimer->Interval(), 60000u);
  EXPECT_TRUE(f.CheckBox33->Checked());
  b.Start();
  b.Run(60s);
  EXPECT_EQ(b.Warnings(), 0) << "the first check only records the line";
  EXPECT_EQ(f.WatchdogPreviousLine, f.LastTemperatureLine);
  k.dialogs.Answer(mrAbort);
  b.Run(60s);
  ASSERT_EQ(k.dialogs.shown.size(), 1u);
  const DialogRequest& r = k.dialogs.shown[0].request;
  EXPECT_EQ(r.text, QString::fromUtf8(kWarning));
  EXPECT_EQ(r.icon, DialogIcon::Warning);
  EXPECT_EQ(r.Captions(), (QStringList{"OK", "&Abbrechen"}));
  EXPECT_EQ(r.x, f.Left() + 350);
  EXPECT_EQ(r.y, f.Top() + 250);
  EXPECT_FALSE(f.CheckBox33->Checked());
  b.Run(300s);
  EXPECT_EQ(b.Warnings(), 1);
  EXPECT_TRUE(f.ProcessRunning) << "the watchdog only warns";
}

TEST(Watchdog, OkKeepsItWatching) {
  Brew b;
  Kettle& k = b.k;
  TForm1& f = b.f;
  b.Start();
  for (int answer : {mrOk, mrCancel}) k.dialogs.Answer(answer);  // OK, and Esc or the close box
  b.Run(180s);
  EXPECT_EQ(b.Warnings(), 2);
  EXPECT_TRUE(f.CheckBox33->Checked());
}

TEST(Watchdog, AFedSensorIsNeverReported) {
  Brew b;
  Kettle& k = b.k;
  b.Start();
  b.Run(240s, true);
  EXPECT_EQ(b.Warnings(), 0);
  EXPECT_TRUE(k.dialogs.shown.empty());
}

// Inactive checks neither warn nor record: once active again, the first check records.
TEST(Watchdog, ChecksOnlyWhileARunGoesOnWatchedAndOnMeasuredValues) {
  struct Case {
    const char* what;
    std::function<void(Brew&)> setUp, undo;
  };
  const std::vector<Case> cases = {
      {"idle", [](Brew&) {}, [](Brew& t) { t.Start(); }},
      {"unticked",
       [](Brew& t) {
         t.Start();
         t.f.CheckBox33->Click();
       },
       [](Brew& t) { t.f.CheckBox33->Click(); }},
      {"simulating",
       [](Brew& t) {
         t.Start();
         t.f.Button20->Click();
       },
       [](Brew& t) { t.f.Button20->Click(); }},
      {"paused",
       [](Brew& t) {
         t.Start();
         t.f.BitBtn2->Click();
       },
       [](Brew& t) { t.f.BitBtn1->Click(); }},
  };
  for (const Case& c : cases) {
    Brew t;
    c.setUp(t);
    t.Run(180s);
    EXPECT_EQ(t.Warnings(), 0) << c.what;
    EXPECT_EQ(t.f.WatchdogPreviousLine, "") << c.what;
    c.undo(t);
    t.Run(60s);
    EXPECT_EQ(t.Warnings(), 0) << c.what;
    EXPECT_EQ(t.f.WatchdogPreviousLine, t.f.LastTemperatureLine) << c.what;
    t.Run(60s);
    EXPECT_EQ(t.Warnings(), 1) << c.what;
  }
}

TEST(Watchdog, TheLastLineOfOneRunIsComparedAtTheFirstCheckOfTheNext) {
  Brew b;
  Kettle& k = b.k;
  TForm1& f = b.f;
  b.Start();
  b.Run(59s, true);
  b.Run(1s);  // the check records the line that stays last
  EXPECT_EQ(b.Warnings(), 0);
  k.dialogs.Answer(mrOk);
  f.BitBtn3->Click();
  b.Run(120s);
  b.Start();
  b.Run(60s);
  EXPECT_EQ(b.Warnings(), 1);
}

// While the warning is open the other timers go on, and the watchdog does not check again.
TEST(Watchdog, WhileTheWarningIsOpenTheRunGoesOnAndNoSecondWarningOpens) {
  Brew b;
  Kettle& k = b.k;
  TForm1& f = b.f;
  b.Start();
  b.Run(60s);
  const QString remaining = f.Edit21->Text();
  k.dialogs.Answer(mrOk, 150s);
  b.Run(60s);
  EXPECT_EQ(b.Warnings(), 1);
  EXPECT_NE(f.Edit21->Text(), remaining) << "the rest counted down meanwhile";
  b.Run(60s);
  EXPECT_EQ(b.Warnings(), 2) << "the check after the warning closed";
}

}  // namespace
