// The automatic and manual views of the process tab, the hint display time and the help page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QHelpEvent>
#include <QToolTip>
#include <functional>
#include <optional>

#include "rest_helpers.h"
#include "ui/hint_rules.h"

namespace {

struct Views : ::testing::Test {
  Kettle k;
  TForm1& f = *k.form;

  // Start with rest 1 as the only rest; the process then runs.
  void StartARun() {
    SetRest(f, 1, "65", "60");
    f.BitBtn1->Click();
    ASSERT_TRUE(f.ProcessRunning);
  }
  // A hint request as the mouse resting on the control raises it.
  static void Hover(QWidget* w) {
    QHelpEvent e(QEvent::ToolTip, QPoint(5, 5), w->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(w, &e);
  }
};

// Each control of the view switch: shown or hidden by each view, nothing where the view
// leaves it as it was.
struct ViewRow {
  const char* name;
  std::function<QWidget*(TForm1&)> control;
  std::optional<bool> manual, automatic;
};

const std::vector<ViewRow>& ViewTable() {
  static const std::vector<ViewRow> rows = {
      {"Panel6", [](TForm1& f) { return f.Panel6; }, false, true},
      {"Panel8", [](TForm1& f) { return f.Panel8; }, false, false},
      {"Panel10", [](TForm1& f) { return f.Panel10; }, false, false},
      {"Panel12", [](TForm1& f) { return f.Panel12; }, true, false},
      {"Panel13", [](TForm1& f) { return f.Panel13; }, false, true},
      {"Panel15", [](TForm1& f) { return f.Panel15; }, false, std::nullopt},
      {"Button29", [](TForm1& f) { return f.Button29; }, std::nullopt, true},
      {"Button30", [](TForm1& f) { return f.Button30; }, std::nullopt, false},
      {"BitBtn10", [](TForm1& f) { return f.BitBtn10; }, false, true},
      {"BitBtn11", [](TForm1& f) { return f.BitBtn11; }, true, false},
      // Always shown: the switch does not touch them.
      {"Panel2", [](TForm1& f) { return f.Panel2; }, std::nullopt, std::nullopt},
      {"Panel7", [](TForm1& f) { return f.Panel7; }, std::nullopt, std::nullopt},
      {"Panel9", [](TForm1& f) { return f.Panel9; }, std::nullopt, std::nullopt},
      {"Panel11", [](TForm1& f) { return f.Panel11; }, std::nullopt, std::nullopt},
  };
  return rows;
}

// While a process runs the automatic view leaves Panel15 alone too, so every row shows.
TEST_F(Views, EachViewShowsAndHidesExactlyItsControls) {
  StartARun();
  for (bool before : {false, true}) {
    for (bool manual : {true, false}) {
      for (const ViewRow& row : ViewTable()) row.control(f)->setVisible(before);
      manual ? f.BitBtn10Click() : f.BitBtn11Click();
      for (const ViewRow& row : ViewTable()) {
        const std::optional<bool> set = manual ? row.manual : row.automatic;
        EXPECT_EQ(!row.control(f)->isHidden(), set.value_or(before))
            << row.name << (manual ? " in the manual view" : " in the automatic view") << ", before " << before;
      }
    }
  }
}

TEST_F(Views, TheWindowOpensInTheAutomaticViewAndTheViewButtonsSwapInOnePlace) {
  EXPECT_TRUE(f.BitBtn10->Visible());
  EXPECT_FALSE(f.BitBtn11->Visible());
  EXPECT_TRUE(f.Panel6->Visible());
  EXPECT_TRUE(f.Panel13->Visible());
  EXPECT_FALSE(f.Panel12->Visible());
  EXPECT_EQ(f.BitBtn10->Caption(), "  Manuell  ");
  EXPECT_EQ(f.BitBtn11->Caption(), "Automatik ");
  EXPECT_EQ(f.BitBtn10->geometry(), f.BitBtn11->geometry());
  EXPECT_EQ(f.BitBtn10->parentWidget(), f.Panel7);

  f.BitBtn10->Click();
  EXPECT_FALSE(f.BitBtn10->Visible());
  EXPECT_TRUE(f.BitBtn11->Visible());
  EXPECT_TRUE(f.Panel12->Visible());
  f.BitBtn11->Click();
  EXPECT_TRUE(f.BitBtn10->Visible());
  EXPECT_FALSE(f.BitBtn11->Visible());
  EXPECT_FALSE(f.Panel12->Visible());
}

// Back in the automatic view the rest-start mode is applied again, and the settings saved,
// only while no process runs; a paused process counts as not running.
TEST(ViewSwitch, TheAutomaticViewReappliesTheRestStartModeUnlessAProcessRuns) {
  enum State { Idle, Paused, Running };
  struct Case {
    State state;
    const char* mode;
    bool perRestModesShown, saved;
  };
  const Case cases[] = {
      {Idle, "Rastspezifisch", true, true},
      {Idle, "Temperaturunabhängig", false, true},
      {Paused, "Rastspezifisch", true, true},
      {Running, "Rastspezifisch", false, false},
  };
  for (const Case& c : cases) {
    Kettle fresh;
    TForm1& g = *fresh.form;
    PickStartMode(g, QString::fromUtf8(c.mode));
    if (c.state != Idle) {
      SetRest(g, 1, "65", "60");
      g.BitBtn1->Click();
      ASSERT_TRUE(g.Panel15->isHidden()) << "a run hides the per-rest start modes";
    }
    if (c.state == Paused) {  // the flags as Pause leaves them
      g.ProcessRunning = false;
      g.ProcessPaused = true;
      g.ProcessStopped = false;
    }
    g.BitBtn10->Click();
    EXPECT_TRUE(g.Panel15->isHidden());
    ASSERT_TRUE(QFile::remove(fresh.path("Setup/Setup.txt")));
    g.BitBtn11->Click();
    EXPECT_EQ(!g.Panel15->isHidden(), c.perRestModesShown) << c.mode << " in state " << c.state;
    EXPECT_EQ(QFile::exists(fresh.path("Setup/Setup.txt")), c.saved) << c.mode << " in state " << c.state;
  }
}

// The view switch closes the text editors without taking the names over into the captions;
// that waits for the next press of "Rasteinstellungen".
TEST_F(Views, TheSwitchClosesTheTextEditorsAndLeavesTheCaptions) {
  f.Button29->Click();
  f.Edit73->UserType("Einmaischen");
  f.BitBtn10->Click();
  f.BitBtn11->Click();
  EXPECT_TRUE(f.Button29->Visible());
  EXPECT_FALSE(f.Button30->Visible());
  EXPECT_FALSE(f.Panel8->Visible());
  EXPECT_FALSE(f.Panel10->Visible());
  EXPECT_EQ(f.CheckBox1->Caption(), "Rast 1");
  f.Button29->Click();
  f.Button30->Click();
  EXPECT_EQ(f.CheckBox1->Caption(), "Einmaischen");
}

TEST(HintTime, FiftyMillisecondsPerCharacterWithALineBreakAsTwo) {
  struct Case {
    const char* hint;
    int ms;
  };
  const Case cases[] = {
      {"Timergesteuerter Start", 1100},
      {"", 0},
      {"a\r\nb", 200},
      {"a\nb", 200},  // a lone LF is still a line break of two
      {"a\rb", 200},
      {"\r\n\r\n", 200},
      {"Größe", 250},  // an umlaut is one character
      {"Umschaltung zwischen:\r\nRasteinstellungen\r\nRast- und Brauerruf Texten", 3400},
  };
  for (const Case& c : cases) EXPECT_EQ(HintHideTimeout(QString::fromUtf8(c.hint)), c.ms) << c.hint;
}

TEST_F(Views, TheViewButtonsHintIsTwoLinesOfSeventyFiveCharacters) {
  for (TBitBtn* b : {f.BitBtn10, f.BitBtn11}) {
    EXPECT_EQ(b->Hint().count(QStringLiteral("\r\n")), 1);
    EXPECT_EQ(HintHideTimeout(b->Hint()), 3750);
  }
  EXPECT_EQ(f.BitBtn8->Hint(), "Rezept laden");
  EXPECT_EQ(f.BitBtn9->Hint(), "Rezept speichern");
}

// A hint request reaching a control passes the hint event, which sets how long it stays.
struct Hints : Views {
  struct Shown {
    QString text;
    THintInfo info;
  };
  std::vector<Shown> shown;
  Hints() {
    f.ApplicationEvents1->ShowHintWindow = [this](const QString& text, const THintInfo& info) {
      shown.push_back({text, info});
    };
  }
};

TEST_F(Hints, EveryHintStaysFiftyMillisecondsPerCharacter) {
  struct Case {
    TButton* control;
    int ms;
  };
  for (const Case& c : {Case{f.BitBtn16, 1100}, Case{f.BitBtn10, 3750}, Case{f.BitBtn1, 1750}}) {
    shown.clear();
    Hover(c.control);
    ASSERT_EQ(shown.size(), 1u) << c.control->Hint().toStdString();
    EXPECT_EQ(shown[0].text, c.control->Hint());
    EXPECT_EQ(shown[0].info.HideTimeout, c.ms) << c.control->Hint().toStdString();
    EXPECT_EQ(shown[0].info.HintControl, c.control);
  }
}

// A control without a hint of its own shows its parent's, as Qt hands the request on.
TEST_F(Hints, AControlWithoutAHintShowsItsParentsHint) {
  f.Panel7->SetHint(QStringLiteral("Rezept"));
  auto* bare = new TLabel(f.Panel7, QStringLiteral("x"));
  Hover(bare);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Rezept");
  EXPECT_EQ(shown[0].info.HintControl, f.Panel7);
  EXPECT_EQ(shown[0].info.HideTimeout, 300);
}

TEST_F(Views, TheHintWindowBreaksLinesAtCrLf) {
  Hover(f.BitBtn1);
  ASSERT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), "Start-Button:\nBrauprozeß beginnen.");
  QToolTip::hideText();
}

TEST_F(Views, EveryPageChangeShowsTheHelpPage) {
  f.PageControl1->UserSelect(f.TabSheet3);
  EXPECT_TRUE(f.WebBrowser1->LocationURL().endsWith("/Help/Help.html")) << f.WebBrowser1->LocationURL().toStdString();
  const QString text = f.WebBrowser1->toPlainText();
  EXPECT_TRUE(text.contains("Zymatron – Hilfe"));
  for (const char* word : {"Rührwerk", "Brauerruf", "Sensordatei", "Relais-Schnittstellen", "KMTronic", "BATCH"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word;
  EXPECT_EQ(f.WebBrowser1->parentWidget(), f.TabSheet3);

  // The page is loaded anew at every change, also when it is the one shown.
  QFile page(k.path("Help/Help.html"));
  ASSERT_TRUE(page.open(QIODevice::WriteOnly | QIODevice::Truncate));
  page.write("<html><body><p>Neue Seite</p></body></html>");
  page.close();
  f.PageControl1->UserSelect(f.TabSheet1);
  EXPECT_EQ(f.WebBrowser1->toPlainText().trimmed(), "Neue Seite");
}

TEST_F(Views, AMissingHelpPageIsNoError) {
  f.PageControl1->UserSelect(f.TabSheet3);
  ASSERT_TRUE(QFile::remove(k.path("Help/Help.html")));
  f.PageControl1->UserSelect(f.TabSheet2);
  f.PageControl1->UserSelect(f.TabSheet3);
  EXPECT_TRUE(k.dialogs.shown.empty());
  EXPECT_EQ(f.PageControl1->ActivePage(), f.TabSheet3);
}

}  // namespace
