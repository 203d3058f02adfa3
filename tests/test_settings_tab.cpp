// The settings tab: the controls that only save, the interface and board views, the
// hystereses, the extended-parameter panel and the reset to the standard settings.
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <functional>

#include "file_calls.h"
#include "kettle.h"
#include "platform/textfile.h"
#include "settings/selector_rules.h"

using namespace Qt::Literals::StringLiterals;

// Makes failure messages show a QString as text. GoogleTest finds it by argument-dependent lookup,
// so it has to stand in the global namespace beside QString and not in the unnamed one below.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

TEST(InterfaceGroup, OnlyTheExactNamesShowUsbOrLpt) {
  using G = TInterfaceGroup;
  // The comparison is case-sensitive and trims nothing: "usb", "LPT " with its blank and the empty
  // text all fall back to the batch group.
  for (const auto& [text, group] : std::vector<std::pair<QString, G>>{{u"USB"_s, G::igUsb},
                                                                      {u"LPT"_s, G::igLpt},
                                                                      {u"BATCH"_s, G::igBatch},
                                                                      {u"usb"_s, G::igBatch},
                                                                      {u"LPT "_s, G::igBatch},
                                                                      {u"L"_s, G::igBatch},
                                                                      {u""_s, G::igBatch}})
    EXPECT_EQ(InterfaceGroupOf(text), group) << text.toStdString();
}

struct SettingsTab : ::testing::Test {
  // Declared first because the form reference and both paths below are initialised from it.
  Kettle k;
  TForm1& f = *k.form;
  const QString setupFile = k.path("Setup/Setup.txt");
  const QString standardFile = k.path("Setup/Standard_Setup.txt");

  // A line end after the last line leaves one empty entry at the end of the list, so 47 saved
  // lines give 48 entries.
  QStringList Saved() const { return FromCp1252(FileBytes(setupFile)).split(u"\r\n"_s); }
  // Takes the line number counted from 1 and returns what follows the last semicolon, so
  // semicolons in the description do no harm. A line that does not exist gives an empty string,
  // not a crash.
  QString SavedValue(int line) const { return Saved().value(line - 1).section(u';', -1); }
  // Notices and questions are recorded in the same list, so this picks out the error boxes; they
  // stay in the order shown and back() is the latest.
  std::vector<QString> ErrorBoxes() const {
    std::vector<QString> texts;
    for (const ScriptedDialogs::Shown& s : k.dialogs.shown)
      if (s.request.isErrorBox) texts.push_back(s.request.text);
    return texts;
  }
  // Outputs sent since the count was taken go to the parallel port.
  void UseLpt() {
    f.ComboBox1->UserPick(u"LPT"_s);
    // ASSERT leaves just this helper when it fails; the calling test still runs on.
    ASSERT_TRUE(f.GroupBox3->Visible());
  }
};

// ---- controls that only save

TEST_F(SettingsTab, EveryForwardingControlSavesItsTextAndSendsTheOutputs) {
  // The outputs are counted through the recorded port writes, so the parallel port has to be the
  // selected interface before the first count.
  UseLpt();
  struct Case {
    const char* name;
    std::function<void(const QString&)> change;
    int line;
    QString value, saved;
  };
  auto combo = [](TComboBox* c) { return [c](const QString& t) { c->UserType(t); }; };
  // The boxes that reach a device take a typed text once it is complete.
  auto typedOut = [](TComboBox* c) {
    return [c](const QString& t) {
      c->UserType(t);
      c->Leave();
    };
  };
  // Path fields save when the focus leaves them, so typing alone would change nothing here.
  auto edit = [](TEdit* e) {
    return [e](const QString& t) {
      e->UserType(t);
      e->Leave();
    };
  };
  // The value is what the user enters and saved is what the file must hold. They differ for
  // Edit54, where the blank is stored as €€€, and for CheckBox35, whose lambda ignores the text
  // and clicks, which saves "1".
  const std::vector<Case> cases{
      {"ComboBox16", typedOut(f.ComboBox16), 9, u"3"_s, u"3"_s},
      {"ComboBox7", typedOut(f.ComboBox7), 10, u"COM7"_s, u"COM7"_s},
      {"ComboBox3", combo(f.ComboBox3), 11, u"4"_s, u"4"_s},
      {"ComboBox4", combo(f.ComboBox4), 12, u"3"_s, u"3"_s},
      {"ComboBox5", combo(f.ComboBox5), 13, u"2"_s, u"2"_s},
      {"ComboBox6", combo(f.ComboBox6), 14, u"1"_s, u"1"_s},
      {"ComboBox9", typedOut(f.ComboBox9), 4, u"4"_s, u"4"_s},
      {"ComboBox10", typedOut(f.ComboBox10), 5, u"16"_s, u"16"_s},
      {"ComboBox11", typedOut(f.ComboBox11), 6, u"32"_s, u"32"_s},
      {"ComboBox12", typedOut(f.ComboBox12), 7, u"64"_s, u"64"_s},
      {"Edit54", edit(f.Edit54), 15, u"/opt/b h.sh"_s, u"/opt/b€€€h.sh"_s},
      {"Edit55", edit(f.Edit55), 16, u"a"_s, u"a"_s},
      {"Edit56", edit(f.Edit56), 17, u"b"_s, u"b"_s},
      {"Edit57", edit(f.Edit57), 18, u"c"_s, u"c"_s},
      {"Edit58", edit(f.Edit58), 19, u"d"_s, u"d"_s},
      {"Edit59", edit(f.Edit59), 20, u"e"_s, u"e"_s},
      {"Edit60", edit(f.Edit60), 21, u"f"_s, u"f"_s},
      {"Edit61", edit(f.Edit61), 22, u"g"_s, u"g"_s},
      {"ComboBox13", combo(f.ComboBox13), 23, u"1.5"_s, u"1.5"_s},
      {"ComboBox14", combo(f.ComboBox14), 24, u"11"_s, u"11"_s},
      {"ComboBox15", combo(f.ComboBox15), 25, u"12"_s, u"12"_s},
      {"ComboBox17", combo(f.ComboBox17), 26, u"13"_s, u"13"_s},
      {"ComboBox18", combo(f.ComboBox18), 27, u"14"_s, u"14"_s},
      {"ComboBox19", combo(f.ComboBox19), 28, u"15"_s, u"15"_s},
      {"ComboBox20", combo(f.ComboBox20), 29, u"16"_s, u"16"_s},
      {"ComboBox21", combo(f.ComboBox21), 30, u"17"_s, u"17"_s},
      {"ComboBox22", combo(f.ComboBox22), 31, u"18"_s, u"18"_s},
      {"ComboBox24", combo(f.ComboBox24), 32, u"19"_s, u"19"_s},
      {"ComboBox23", combo(f.ComboBox23), 33, u"20"_s, u"20"_s},
      {"ComboBox25", combo(f.ComboBox25), 34, u"0.7"_s, u"0.7"_s},
      {"CheckBox35", [&](const QString&) { f.CheckBox35->Click(); }, 36, {}, u"1"_s},
      {"Edit62", edit(f.Edit62), 37, u"sensor.txt"_s, u"sensor.txt"_s},
      {"ComboBox27", combo(f.ComboBox27), 41, u"0.3"_s, u"0.3"_s},
      {"ComboBox8", combo(f.ComboBox8), 3, u"632"_s, u"632"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t writes = k.port.writes.size();
    c.change(c.value);
    EXPECT_EQ(SavedValue(c.line), c.saved);
    // Exactly one more write, also for the controls that are typed into and then left: the two
    // steps together may send the outputs once only.
    EXPECT_EQ(k.port.writes.size(), writes + 1);
  }
  EXPECT_TRUE(ErrorBoxes().empty());
  // The saved text must also reach the running settings as a number: the "11" of ComboBox14
  // arrives here, and the "632" of ComboBox8 in LptPort.
  EXPECT_EQ(f.Setup.PulseOn60, 11);
  EXPECT_EQ(f.Setup.LptPort, 632);
}

TEST_F(SettingsTab, APathFieldSavesWhenFocusLeavesNotWhileTyping) {
  const QByteArray before = FileBytes(setupFile);
  f.Edit56->UserType(u"/opt/ruehrwerk-ein.sh"_s);
  // Checked between typing and leaving, so that a half-typed path is shown never to reach the
  // file.
  EXPECT_EQ(FileBytes(setupFile), before);
  f.Edit56->Leave();
  EXPECT_EQ(SavedValue(17), "/opt/ruehrwerk-ein.sh");
  EXPECT_EQ(f.Setup.BatchStirrerOnFile, "/opt/ruehrwerk-ein.sh");
}

TEST_F(SettingsTab, ANewLptPortGetsTheCurrentOutputsAtOnce) {
  UseLpt();
  // With the heating on, the value sent is not zero, so the write to the new port can be told from
  // one that switches everything off.
  f.Button9->Click();  // heating on by hand
  ASSERT_EQ(k.port.writes.back().port, 888);
  f.ComboBox8->UserPick(u"956"_s);
  // The pick alone has to cause this write; no output changes in between that could have sent it.
  EXPECT_EQ(k.port.writes.back().port, 956);
  EXPECT_EQ(k.port.writes.back().value, f.Setup.LptHeatingBit);
}

// ---- views

TEST_F(SettingsTab, TheInterfaceShowsExactlyOneGroup) {
  struct Case {
    QString text;
    bool usb, lpt, batch;
  };
  // Each row after the first leads to another group than the row before it, so the test also
  // covers hiding the previous one. "usb" shows the batch group but is saved and kept exactly as
  // typed.
  for (const Case& c : std::vector<Case>{{u"LPT"_s, false, true, false},
                                         {u"usb"_s, false, false, true},
                                         {u"USB"_s, true, false, false},
                                         {u"BATCH"_s, false, false, true}}) {
    SCOPED_TRACE(c.text.toStdString());
    f.ComboBox1->UserType(c.text);
    EXPECT_EQ(f.GroupBox2->Visible(), c.usb);
    EXPECT_EQ(f.GroupBox3->Visible(), c.lpt);
    EXPECT_EQ(f.GroupBox1->Visible(), c.batch);
    EXPECT_EQ(SavedValue(2), c.text);
    EXPECT_EQ(f.Setup.HardwareInterface, c.text);
  }
}

TEST_F(SettingsTab, TheBoardTypeShowsTheDeviceIndexOrTheComPort) {
  // Only the exact spelling "Denkovi" swaps the COM port for the device index; "denkovi" after it
  // has to swap back.
  for (const auto& [text, denkovi] :
       std::vector<std::pair<QString, bool>>{{u"KMTronic"_s, false}, {u"Denkovi"_s, true}, {u"denkovi"_s, false}}) {
    SCOPED_TRACE(text.toStdString());
    f.ComboBox2->UserType(text);
    EXPECT_EQ(f.ComboBox16->Visible(), denkovi);
    EXPECT_EQ(f.LabelDeviceIndex->Visible(), denkovi);
    EXPECT_EQ(f.ComboBox7->Visible(), !denkovi);
    EXPECT_EQ(f.LabelComPort->Visible(), !denkovi);
    EXPECT_EQ(SavedValue(8), text);
  }
}

TEST_F(SettingsTab, EveryPageChangeRewritesTheSetupFile) {
  for (TTabSheet* page : {f.TabSheet4, f.TabSheet2, f.TabSheet1, f.TabSheet3}) {
    SCOPED_TRACE(page->Caption().toStdString());
    // With the file gone, the lines read below can only come from a write made by this page
    // change.
    ASSERT_TRUE(QFile::remove(setupFile));
    f.PageControl1->UserSelect(page);
    EXPECT_EQ(Saved().size(), 48) << "47 lines and the end of the last";
  }
}

// ---- hystereses

TEST_F(SettingsTab, AHysteresisTakesItsNumberAndKeepsItWhenTheTextIsNone) {
  struct Case {
    TComboBox* combo;
    // A pointer to member lets one loop check both hystereses against their own setting.
    long double TSetupParameters::*value;
    int line;
  };
  for (const Case& c : std::vector<Case>{{f.ComboBox26, &TSetupParameters::HeatingHysteresis, 35},
                                         {f.ComboBox29, &TSetupParameters::CoolingHysteresis, 43}}) {
    SCOPED_TRACE(c.line);
    c.combo->UserType(u"1.5"_s);
    EXPECT_EQ(f.Setup.*c.value, 1.5L);
    EXPECT_EQ(SavedValue(c.line), "1.5");
    // A text such as "1," on the way to "1,5" is no number: it raises the error box, and the 1.5
    // taken before stays in force.
    c.combo->UserType(u"1,"_s);
    EXPECT_EQ(f.Setup.*c.value, 1.5L);
    EXPECT_EQ(ErrorBoxes().back(), "'1,' ist kein gültiger Gleitkommawert.");
    // Zero is a valid hysteresis and must not be taken for a failed conversion. It also shows that
    // the box works again after the error.
    c.combo->UserType(u"0.0"_s);
    EXPECT_EQ(f.Setup.*c.value, 0.0L);
  }
}

// ---- extended parameters

TEST_F(SettingsTab, TheExtendedPanelFollowsItsBoxWithANoticeAtEachTick) {
  const QByteArray before = FileBytes(setupFile);
  ASSERT_FALSE(f.Panel14->Visible());
  // Two rounds show that the notice comes back at the second tick. The dialog count equals the
  // number of ticks, and it must not grow when the box is cleared.
  for (int tick = 1; tick <= 2; ++tick) {
    f.CheckBox31->Click();
    EXPECT_TRUE(f.Panel14->Visible());
    ASSERT_EQ(k.dialogs.shown.size(), size_t(tick));
    const DialogRequest& r = k.dialogs.shown.back().request;
    EXPECT_EQ(r.text, "    Im normalen Maischeprozeß sind hier keine Änderungen erforderlich !!!    ");
    EXPECT_EQ(r.title, "Zymatron");
    EXPECT_EQ(r.icon, DialogIcon::None);
    EXPECT_EQ(r.Captions(), QStringList{u"OK"_s});
    EXPECT_EQ(r.x, f.Left() + 30);
    EXPECT_EQ(r.y, f.Top() + 450);
    f.CheckBox31->Click();
    EXPECT_FALSE(f.Panel14->Visible());
    EXPECT_EQ(k.dialogs.shown.size(), size_t(tick));
  }
  // Neither the tick nor the panel's state is saved.
  EXPECT_EQ(FileBytes(setupFile), before);
}

// ---- reset

TEST_F(SettingsTab, AResetThatIsNotConfirmedChangesNothing) {
  // Sets an interface and a time unit by hand, so that the checks at the end would notice a reset
  // that went ahead.
  f.ComboBox1->UserPick(u"LPT"_s);
  f.ComboBox30->UserPick(u"Stunden"_s);
  const QByteArray before = FileBytes(setupFile);
  const size_t writes = k.port.writes.size();
  for (int answer : {mrAbort, mrCancel}) {
    // The answer has to be queued before the click, because the dialog opens and is answered
    // inside it. Both answers count as a refusal.
    k.dialogs.Answer(answer);
    f.Button2->Click();
    const DialogRequest& r = k.dialogs.shown.back().request;
    EXPECT_EQ(r.text, "Einstellungen auf Standardeinstellungen zurücksetzen?");
    EXPECT_EQ(r.title, "Warnung");
    EXPECT_EQ(r.Captions(), (QStringList{u"OK"_s, u"&Abbrechen"_s}));
    EXPECT_EQ(r.x, f.Left() + 350);
    EXPECT_EQ(r.y, f.Top() + 250);
  }
  EXPECT_EQ(FileBytes(setupFile), before);
  EXPECT_EQ(k.port.writes.size(), writes);
  EXPECT_EQ(f.ComboBox1->Text(), "LPT");
  EXPECT_EQ(f.Label4->Caption(), "std.");
}

TEST_F(SettingsTab, AResetAppliesEveryStandardSelection) {
  QStringList standard = FromCp1252(FileBytes(standardFile)).split(u"\r\n"_s);
  standard[1] = u"Steuerung über \"BATCH\", \"USB oder \"LPT\";LPT"_s;
  standard[7] = u"USB-Karten-Typ \"Denkovi\" oder \"KMTronic\";KMTronic"_s;
  standard[41] = u"Relais4;Pumpe"_s;
  standard[43] = u"Rastbegin temperaturabhängig;3"_s;
  standard[44] = u"Rastzeiteinheit;Stunden"_s;
  standard[45] = u"Rührzeiteinheit;Minuten"_s;
  standard[46] = u"Logging-Takt;5€€€Minuten"_s;
  const QByteArray standardBytes = ToCp1252(standard.join(u"\r\n"_s));
  WriteFileBytes(standardFile, standardBytes);
  // These two clicks come before the reset, which has to end with this box cleared, Panel14 hidden
  // and Button31 reading "Gesamtrast".
  f.CheckBox31->Click();
  f.Button31->Click();

  f.Button2->Click();
  EXPECT_TRUE(f.GroupBox3->Visible());
  EXPECT_FALSE(f.GroupBox2->Visible());
  EXPECT_TRUE(f.ComboBox7->Visible());
  EXPECT_EQ(f.Relay4Role, "Pumpe");
  EXPECT_EQ(f.Button10->Caption(), "Pumpe Ein");
  EXPECT_EQ(f.Image4->FileName(), f.DataPath(u"Graphics\\Pumpe-aus.bmp"_s));
  for (TLabel* l : {f.Label69, f.Label70, f.Label78, f.Label83}) EXPECT_TRUE(l->Caption().startsWith(u"Pumpe "_s));
  // The arrays are used from 1 to 10. Duration and remaining time follow the rest unit, here
  // hours, while the stirrer has its own unit, here minutes; mixing up the two lines would show at
  // once.
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(f.RestDurationUnit[i]->Caption(), "std.");
    EXPECT_EQ(f.RestRemainingUnit[i]->Caption(), "std.");
    EXPECT_EQ(f.RestStirrerUnit[i]->Caption(), "min.");
  }
  EXPECT_EQ(f.Label60->Caption(), "std.");
  EXPECT_EQ(f.Button31->Caption(), "Gesamtrast");
  EXPECT_EQ(f.RestStartMode, 3);
  EXPECT_TRUE(f.Panel15->Visible());
  // "5€€€Minuten" is 5 minutes with stored blanks: 5 * 60 * 1000 = 300000 ms.
  EXPECT_EQ(f.LogTimer->Interval(), 300000u);
  EXPECT_FALSE(f.CheckBox31->Checked());
  EXPECT_FALSE(f.Panel14->Visible());
  // Loading sets many controls that save when they change, so a save in the middle of the load
  // could leave old and new lines mixed in the file.
  EXPECT_EQ(Saved(), standard) << "the standard settings are saved as they are";
  EXPECT_EQ(FileBytes(standardFile), standardBytes) << "the standard file is only read";
  EXPECT_TRUE(ErrorBoxes().empty());
  EXPECT_EQ(k.port.writes.back().port, 888);
}

// A standard file that ticks an autostart box and changes the lines after it: the load writes
// nothing of its own, the refresh after it writes the standard settings once.
TEST_F(SettingsTab, AResetWritesTheSetupFileOnceWithTheStandardSettings) {
  QStringList standard = FromCp1252(FileBytes(standardFile)).split(u"\r\n"_s);
  standard[38] = u"Autostart Digitemp_variabel.bat;1"_s;
  standard[44] = u"Rastzeiteinheit;Stunden"_s;
  standard[46] = u"Logging-Takt;1€€€Minute"_s;
  WriteFileBytes(standardFile, ToCp1252(standard.join(u"\r\n"_s)));
  // Created after the standard file has been written, so it records nothing but the calls of the
  // reset.
  FileCallRecorder disk;
  disk.watched = [](const std::string& name) { return name == ".Setup.txt.tmp"; };
  f.Button2->Click();
  // A save writes the temporary file and then renames it to Setup.txt, so one rename stands for
  // one complete save.
  EXPECT_EQ(std::count(disk.calls.begin(), disk.calls.end(), "rename .Setup.txt.tmp Setup.txt"), 1);
  EXPECT_EQ(Saved(), standard);
  EXPECT_TRUE(ErrorBoxes().empty());
}

TEST_F(SettingsTab, AResetWithoutItsStandardFileStopsAtTheLoad) {
  ASSERT_TRUE(QFile::remove(standardFile));
  // A completed reset would clear this box and hide its panel. Both staying as they are shows that
  // nothing after the failed load has run.
  f.CheckBox31->Click();
  const QByteArray before = FileBytes(setupFile);
  f.Button2->Click();
  ASSERT_EQ(ErrorBoxes().size(), 1u);
  EXPECT_TRUE(f.CheckBox31->Checked());
  EXPECT_TRUE(f.Panel14->Visible());
  EXPECT_EQ(FileBytes(setupFile), before);
}

// A standard file that would stop part-way is refused whole: no control, variable or file
// takes any of its lines, although the saves of lines 36 and 44 would have run.
TEST_F(SettingsTab, AResetWithAShortStandardFileChangesNothing) {
  QStringList standard = FromCp1252(FileBytes(standardFile)).split(u"\r\n"_s);
  // The values in these lines differ from the state checked below, so a line taken over before the
  // refusal would be seen.
  standard[1] = u"Steuerung über \"BATCH\", \"USB oder \"LPT\";BATCH"_s;
  standard[35] = u"Batchwiederholung;1"_s;
  standard[43] = u"Rastbegin temperaturabhängig;0"_s;
  struct Case {
    int lines;
    const char* box;
  };
  for (auto [lines, box] : std::vector<Case>{{46, "Listenindex überschreitet das Maximum (46)"},
                                             {44, "Listenindex überschreitet das Maximum (44)"},
                                             {0, "Listenindex überschreitet das Maximum (0)"}}) {
    SCOPED_TRACE(lines);
    // A new form and new files for each case, so that nothing from one refusal can hide a change
    // in the next.
    Kettle k2;
    TForm1& g = *k2.form;
    g.ComboBox1->UserPick(u"LPT"_s);
    const QString setup = k2.path("Setup/Setup.txt");
    // No lines means a file of zero bytes: joining an empty list and adding the line end would
    // make a file with one empty line.
    WriteFileBytes(k2.path("Setup/Standard_Setup.txt"),
                   lines ? ToCp1252(standard.mid(0, lines).join(u"\r\n"_s) + u"\r\n"_s) : QByteArray());
    const QByteArray before = FileBytes(setup);
    const size_t writes = k2.port.writes.size();
    g.Button2->Click();
    EXPECT_EQ(k2.dialogs.ErrorBoxTexts(), std::vector<QString>{QString::fromUtf8(box)});
    EXPECT_EQ(FileBytes(setup), before);
    EXPECT_EQ(g.ComboBox1->Text(), "LPT");
    EXPECT_EQ(g.Setup.HardwareInterface, "LPT");
    EXPECT_FALSE(g.CheckBox35->Checked());
    EXPECT_EQ(g.ComboBox31->Text(), "Bei Rasttemperaturüberschreitung");
    EXPECT_EQ(k2.port.writes.size(), writes);
  }
}

TEST(InterfaceChange, TheInterfaceLeftBehindGetsEverythingOffFirst) {
  Kettle k;
  TForm1& f = *k.form;
  f.ComboBox1->UserPick(u"LPT"_s);
  f.Button9->Click();  // heating on by hand
  ASSERT_EQ(k.port.writes.back().value, f.Setup.LptHeatingBit);
  // Drops the earlier writes, so that what is checked next was sent by the change of interface
  // itself.
  k.port.writes.clear();
  f.ComboBox1->UserPick(u"BATCH"_s);
  ASSERT_FALSE(k.port.writes.empty());
  EXPECT_EQ(k.port.writes.back().port, 888);
  // The zero has to go out while the parallel port is still the selected interface; after the
  // change no output would reach it, and it would keep its last value.
  EXPECT_EQ(k.port.writes.back().value, 0) << "the parallel port no longer holds the heater on";
  // Switching off the old port must not alter the wanted state: the heating is still on and is now
  // carried by the new interface.
  EXPECT_GT(f.Outputs.HeatingOut, 0) << "the heating stays on, now through the batch files";
  EXPECT_EQ(f.Setup.HardwareInterface, u"BATCH"_s);
  k.port.writes.clear();
  f.ComboBox9->UserPick(u"1"_s);  // any other change writes nothing to the old port
  EXPECT_TRUE(k.port.writes.empty());
}

}  // namespace
