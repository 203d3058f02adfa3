// The main window driven through Qt's own input events, so that the wiring from a click,
// a keystroke or a focus change to its handler is what is tested.
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "form2.h"
#include "kettle.h"
#include "platform/clock.h"
#include "rest_helpers.h"
#include "ui/timed_start_rules.h"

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

// The timed-start dialog as a brewer meets it: opened by its button, then keys and clicks.
struct TimedStartDialog : RealInput {
  TForm2& d = *f.Form2;
  const TDateTime now = EncodeDateTime(2026, 3, 5, 12, 30, 45, 0);
  void SetUp() override {
    RealInput::SetUp();
    k.clock.SetNow(now);
    Open();
  }
  void TearDown() override {
    d.hide();
    RealInput::TearDown();
  }
  void Open() {
    Click(f.BitBtn16);
    ASSERT_TRUE(d.isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d)) << "the keys go to the dialog";
  }
  // Keys go where the focus is, as they do from a keyboard.
  static void Key(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
  static void Type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
  // One click on the character at `index` of the picker's text, which starts a few pixels in.
  static void ClickAt(TDateTimePicker* picker, int index) {
    auto* field = picker->findChild<QLineEdit*>();
    ASSERT_TRUE(field);
    const QFontMetrics fm(field->font());
    const QString text = field->text();
    const int x = 4 + fm.horizontalAdvance(text.left(index)) + fm.horizontalAdvance(text.at(index)) / 2;
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(x, field->height() / 2));
  }
};

TEST_F(TimedStartDialog, EnterArmsEscDisarmsAndTheCloseBoxLeavesItAsItWas) {
  d.DateTimePicker1->SetDateTime(now + 1);  // tomorrow: nothing fires meanwhile
  Key(Qt::Key_Return);
  EXPECT_FALSE(d.isVisible());
  k.advance(200ms);
  EXPECT_EQ(d.Label5->Caption(), "true");
  EXPECT_TRUE(f.TimerTimer->Enabled());
  EXPECT_TRUE(f.isEnabled());
  EXPECT_FALSE(f.BitBtn1->isEnabled());

  Open();
  d.close();
  k.advance(200ms);
  EXPECT_EQ(d.Label5->Caption(), "true");
  EXPECT_TRUE(f.TimerTimer->Enabled());

  Open();
  Key(Qt::Key_Escape);
  EXPECT_FALSE(d.isVisible());
  k.advance(200ms);
  EXPECT_EQ(d.Label5->Caption(), "false");
  EXPECT_FALSE(f.TimerTimer->Enabled());
  EXPECT_TRUE(f.Image5->FileName().endsWith("Automatik-inaktiv.bmp"));
  EXPECT_TRUE(f.BitBtn1->isEnabled());
}

TEST_F(TimedStartDialog, OneClickIntoASectionAndTypedDigitsReplaceIt) {
  struct Case {
    const char* name;
    TDateTimePicker* picker;
    int index;  // a character of the section clicked
    QString typed, shown;
  };
  for (const Case& c : {Case{"hour", d.DateTimePicker2, 0, u"21"_s, u"21:30:45"_s},
                        Case{"minute", d.DateTimePicker2, 3, u"05"_s, u"12:05:45"_s},
                        Case{"second", d.DateTimePicker2, 7, u"59"_s, u"12:30:59"_s},
                        Case{"day", d.DateTimePicker1, 0, u"07"_s, u"07.03.2026"_s},
                        Case{"month", d.DateTimePicker1, 4, u"11"_s, u"05.11.2026"_s}}) {
    SCOPED_TRACE(c.name);
    ClickAt(c.picker, c.index);
    Type(c.typed);
    EXPECT_EQ(c.picker->findChild<QLineEdit*>()->text(), c.shown);
    Key(Qt::Key_Escape);
    k.advance(200ms);
    Open();  // disarmed: the pickers show the current moment again
  }
}

TEST_F(TimedStartDialog, TheHourTypedIsTheHourArmed) {
  ClickAt(d.DateTimePicker2, 1);
  Type(u"21"_s);
  Key(Qt::Key_Return);
  k.advance(200ms);
  EXPECT_EQ(d.Label5->Caption(), "true");
  EXPECT_NEAR(d.DateTimePicker1->DateTime(), EncodeDateTime(2026, 3, 5, 21, 30, 45, 0), 1e-6);
  k.advance(3600s);
  EXPECT_FALSE(f.ProcessRunning) << "not before 21:30:45";
}

}  // namespace
