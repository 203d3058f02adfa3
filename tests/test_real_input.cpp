// The main window driven through Qt's own input events, so that the wiring from a click,
// a keystroke or a focus change to its handler is what is tested.
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "kettle.h"
#include "rest_helpers.h"

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

struct RealInput : ::testing::Test {
  Kettle k;
  TForm1& f = *k.form;

  void SetUp() override {
    f.show();
    f.activateWindow();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(f.isActiveWindow());
    SetRest(f, 1, "50", "20");
  }
  void TearDown() override { f.hide(); }

  static void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
  // Focus into the field, select all, type, then Tab away.
  static void TypeAndTab(QWidget* w, const QString& text) {
    w->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(w->hasFocus());
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w, text);
    QTest::keyClick(w, Qt::Key_Tab);
    EXPECT_FALSE(w->hasFocus());
  }
};

TEST_F(RealInput, StartPauseAndStopButtons) {
  Click(f.BitBtn1);
  EXPECT_TRUE(f.ProcessRunning);
  EXPECT_FALSE(f.BitBtn16->isEnabled());
  Click(f.BitBtn2);
  EXPECT_TRUE(f.ProcessPaused);
  Click(f.BitBtn1);
  EXPECT_TRUE(f.ProcessRunning);
  EXPECT_FALSE(f.ProcessPaused);
  Click(f.BitBtn3);
  EXPECT_FALSE(f.ProcessRunning);
  EXPECT_TRUE(f.BitBtn16->isEnabled());
  EXPECT_FALSE(k.dialogs.Texts().empty()) << "Stop after a run says so";
}

TEST_F(RealInput, AManualRelayButton) {
  Click(f.BitBtn10);
  ASSERT_TRUE(f.Panel12->isVisible());
  Click(f.Button9);
  EXPECT_NE(f.Outputs.HeatingOut, 0);
  EXPECT_EQ(f.Button9->Caption(), "Heizung Aus");
  Click(f.Button9);
  EXPECT_EQ(f.Outputs.HeatingOut, 0);
  EXPECT_EQ(f.Button9->Caption(), "Heizung Ein");
}

TEST_F(RealInput, ARestFieldIsCheckedWhenTabLeavesIt) {
  TypeAndTab(f.Edit1, u"65"_s);
  EXPECT_EQ(f.Edit1->Text(), "65");
  EXPECT_TRUE(k.dialogs.Texts().empty());
  TypeAndTab(f.Edit1, u"150"_s);
  EXPECT_EQ(f.Edit1->Text(), "20");
  EXPECT_EQ(k.dialogs.Texts(), std::vector<QString>{u"Unerlaubte Eingabe!"_s});
}

// Typed texts stay what was typed, also once the box is left: the handlers compared that
// text, and the setting in force follows it.
TEST_F(RealInput, TypedComboTextsAreKeptAsTyped) {
  f.PageControl1->setCurrentWidget(f.TabSheet4);
  Click(f.CheckBox31);  // the extended parameters, with their notice
  ASSERT_TRUE(f.Panel14->isVisible());

  TypeAndTab(f.ComboBox28, u"H"_s);
  EXPECT_EQ(f.ComboBox28->Text(), "H");
  EXPECT_EQ(f.Relay4Role, "Pumpe");
  EXPECT_EQ(f.Button10->Caption(), "Pumpe Ein");

  TypeAndTab(f.ComboBox31, u"B"_s);
  EXPECT_EQ(f.ComboBox31->Text(), "B");
  EXPECT_EQ(f.RestStartMode, 0);

  TypeAndTab(f.ComboBox1, u"usb"_s);
  EXPECT_EQ(f.ComboBox1->Text(), "usb");
  EXPECT_TRUE(f.GroupBox1->Visible()) << "the batch group for any text but the exact names";
  EXPECT_FALSE(f.GroupBox2->Visible());
}

TEST_F(RealInput, AComboChoiceByTheArrowKeys) {
  f.PageControl1->setCurrentWidget(f.TabSheet4);
  ASSERT_EQ(f.ComboBox28->currentIndex(), 0);
  f.ComboBox28->setFocus(Qt::TabFocusReason);
  QTest::keyClick(f.ComboBox28, Qt::Key_Down);
  EXPECT_EQ(f.ComboBox28->Text(), "Heizung, Rührwerk, Pumpe, Alarm");
  EXPECT_EQ(f.Relay4Role, "Pumpe");
  QTest::keyClick(f.ComboBox28, Qt::Key_Up);
  EXPECT_EQ(f.Relay4Role, "Kühlung");
  QTest::keyClick(f.ComboBox28, Qt::Key_Tab);
  EXPECT_EQ(f.ComboBox28->Text(), "Heizung, Rührwerk, Kühlung, Alarm");
  EXPECT_EQ(f.Relay4Role, "Kühlung");
}

}  // namespace
