// The main window driven through Qt's own input events, so that the wiring from a click,
// a keystroke or a focus change to its handler is what is tested.
#include <QApplication>
#include <QTest>
#include <functional>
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

// During a run the settings page is hidden, and no key of the page control brings it back:
// one keystroke there would reach the relay interface of a running brew.
TEST_F(RealInput, NoKeyShowsTheHiddenSettingsPageDuringARun) {
  Click(f.BitBtn1);
  ASSERT_TRUE(f.ProcessRunning);
  ASSERT_FALSE(f.TabSheet4->TabVisible());
  int changes = 0;
  f.PageControl1->OnChange = [&] { ++changes; };
  struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  for (const Key& k : {Key{Qt::Key_Tab, Qt::ControlModifier}, Key{Qt::Key_PageDown, Qt::ControlModifier},
                       Key{Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
                       Key{Qt::Key_PageUp, Qt::ControlModifier}, Key{Qt::Key_Right, {}}, Key{Qt::Key_Left, {}}}) {
    for (QWidget* target : {static_cast<QWidget*>(f.PageControl1), static_cast<QWidget*>(f.PageControl1->tabBar())}) {
      target->setFocus(Qt::TabFocusReason);
      for (int press = 0; press < 5; ++press) {
        QTest::keyClick(target, k.key, k.modifiers);
        EXPECT_NE(f.PageControl1->ActivePage(), f.TabSheet4) << k.key << " pressed " << press + 1 << " times";
      }
    }
  }
  EXPECT_GT(changes, 0) << "the keys do switch between the pages offered";
  f.PageControl1->SetActivePage(f.TabSheet1);
  Click(f.BitBtn3);  // Stop: the page is offered again
  k.dialogs.Answer(mrOk);
  EXPECT_TRUE(f.TabSheet4->TabVisible());
}

// A port, device index or data line typed key by key takes effect once it is complete: on the
// way to "COM10" nothing reaches COM1, on the way to "16" nothing reaches line 1.
TEST_F(RealInput, ATypedDeviceTakesEffectOnlyWhenComplete) {
  struct Recorder : SerialPort {
    void Connect(const QString& name) override { names.push_back(name); }
    void Config(int, int, char, int, bool, bool) override {}
    void SendString(const QByteArray&) override {}
    void CloseSocket() override {}
    int LastError() const override { return 0; }
    std::vector<QString> names;
  } serial;
  f.platform.serial = &serial;
  f.PageControl1->setCurrentWidget(f.TabSheet4);
  f.ComboBox1->UserPick(u"USB"_s);
  f.ComboBox2->UserPick(u"KMTronic"_s);
  f.ComboBox7->UserPick(u"COM3"_s);
  Click(f.BitBtn10);
  f.PageControl1->setCurrentWidget(f.TabSheet1);
  Click(f.Button9);  // "Heizung Ein"
  f.PageControl1->setCurrentWidget(f.TabSheet4);
  serial.names.clear();
  TypeAndTab(f.ComboBox7, u"COM10"_s);
  EXPECT_EQ(serial.names, (std::vector<QString>{u"COM3"_s, u"COM10"_s})) << "the port left off, then the new one";
  EXPECT_EQ(f.Setup.KmtronicComPort, "COM10");

  f.ComboBox7->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(f.ComboBox7, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(f.ComboBox7, u"COM4"_s);
  QTest::keyClick(f.ComboBox7, Qt::Key_Return);
  EXPECT_EQ(f.Setup.KmtronicComPort, "COM4") << "Enter applies it as well";

  // Key by key, as the keystrokes come: the setting in force never passes the partial text.
  const auto typeKeyByKey = [](TComboBox* box, const QString& text, const std::function<void()>& afterEachKey) {
    box->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    for (QChar c : text) {
      QTest::keyClicks(box, QString(c));
      afterEachKey();
    }
    QTest::keyClick(box, Qt::Key_Tab);
  };
  f.ComboBox1->UserPick(u"LPT"_s);
  typeKeyByKey(f.ComboBox10, u"16"_s, [&] { EXPECT_NE(f.Setup.LptStirrerBit, 1) << "the heating's line"; });
  EXPECT_EQ(f.Setup.LptStirrerBit, 16);

  f.ComboBox1->UserPick(u"USB"_s);
  f.ComboBox2->UserPick(u"Denkovi"_s);
  k.ftdi.boards = {0, 1, 10};
  k.ftdi.bytes.clear();
  typeKeyByKey(f.ComboBox16, u"10"_s, [&] { EXPECT_NE(f.Setup.DenkoviDeviceIndex, 1); });
  for (const auto& [index, byte] : k.ftdi.bytes) EXPECT_NE(index, 1) << "device 1 on the way to 10";
  EXPECT_EQ(f.Setup.DenkoviDeviceIndex, 10);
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
