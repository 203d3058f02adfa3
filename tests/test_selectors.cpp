// The process-parameter selectors: their text rules, and what each change does to the
// window, the log timer and the setup file.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "kettle.h"
#include "platform/textfile.h"
#include "settings/selector_rules.h"

using namespace Qt::Literals::StringLiterals;

// The table test feeds texts straight to the rule functions. The fixture tests change a combo box
// as a user would and then look at captions, pictures, the log timer and the setup file read back
// from disk, so they also prove that the change was saved during the call. The start-up test runs
// the other way round and edits the file before the window exists, and the last test provokes a
// failing save. PrintTo makes gtest show a QString as quoted text; it stands outside the unnamed
// namespace because gtest finds it by argument-dependent lookup in the namespace of QString.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString kCoolingItem = u"Heizung, Rührwerk, Kühlung, Alarm"_s;
const QString kPumpItem = u"Heizung, Rührwerk, Pumpe, Alarm"_s;

// Every row goes through all four functions, also those its text is not meant for, which pins the
// fallbacks Pumpe, min., sek. and 5000 ms. A wrong capital or a trailing blank is enough to fall
// back: "Stunden " gives min. and sek., not std.
TEST(SelectorRules, TextsCompareWholeAndExactly) {
  struct Case {
    QString text, role, restUnit, stirrerUnit;
    unsigned logMs;
  };
  for (const Case& c : std::vector<Case>{
           {kCoolingItem, u"Kühlung"_s, u"min."_s, u"sek."_s, 5000},
           {kPumpItem, u"Pumpe"_s, u"min."_s, u"sek."_s, 5000},
           {u"Heizung, Rührwerk, K"_s, u"Pumpe"_s, u"min."_s, u"sek."_s, 5000},
           {u"Kühlung"_s, u"Pumpe"_s, u"min."_s, u"sek."_s, 5000},
           {u"Sekunden"_s, u"Pumpe"_s, u"min."_s, u"sek."_s, 5000},
           {u"Minuten"_s, u"Pumpe"_s, u"min."_s, u"min."_s, 5000},
           {u"Stunden"_s, u"Pumpe"_s, u"std."_s, u"std."_s, 5000},
           {u"stunden"_s, u"Pumpe"_s, u"min."_s, u"sek."_s, 5000},
           {u"Stunden "_s, u"Pumpe"_s, u"min."_s, u"sek."_s, 5000},
           {u""_s, u"Pumpe"_s, u"min."_s, u"sek."_s, 5000},
           {u"5 Sekunden"_s, u"Pumpe"_s, u"min."_s, u"sek."_s, 5000},
           {u"30 Sekunden"_s, u"Pumpe"_s, u"min."_s, u"sek."_s, 30000},
           {u"1 Minute"_s, u"Pumpe"_s, u"min."_s, u"sek."_s, 60000},
           {u"5 Minuten"_s, u"Pumpe"_s, u"min."_s, u"sek."_s, 300000},
           {u"5 minuten"_s, u"Pumpe"_s, u"min."_s, u"sek."_s, 5000},
           {u"1 Minuten"_s, u"Pumpe"_s, u"min."_s, u"sek."_s, 5000},
       }) {
    // The four expectations look alike for all rows, so the trace is what tells which text failed.
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(Relay4RoleOf(c.text), c.role);
    EXPECT_EQ(RestTimeUnitLabel(c.text), c.restUnit);
    EXPECT_EQ(StirrerTimeUnitLabel(c.text), c.stirrerUnit);
    EXPECT_EQ(LogIntervalMs(c.text), c.logMs);
  }
}

struct Selectors : ::testing::Test {
  Kettle k;
  // Bound while the fixture is constructed, so k has to stay declared above it.
  TForm1& f = *k.form;
  // Reads the file anew on each call, so it shows what is on disk at that moment. If the file
  // can't be opened the list is empty, and the comparison in the test fails instead of the access.
  QStringList Saved() const {
    QFile file(k.path("Setup/Setup.txt"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return FromCp1252(file.readAll()).split(u"\r\n"_s);
  }
  // Lines count from 1 here, while the list counts from 0. The value is what follows the last
  // semicolon, so "Relais4;Pumpe" gives "Pumpe"; a line past the end gives an empty text.
  QString SavedValue(int line) const { return Saved().value(line - 1).section(u';', -1); }
  static QString Picture(const TImage* image) { return QFileInfo(image->FileName()).fileName(); }
  std::vector<QString> ErrorBoxes() const {
    std::vector<QString> texts;
    for (const ScriptedDialogs::Shown& s : k.dialogs.shown)
      if (s.request.isErrorBox) texts.push_back(s.request.text);
    return texts;
  }
  void ExpectRoleShown(const QString& role, bool on) {
    EXPECT_EQ(f.Relay4Role, role);
    EXPECT_EQ(Picture(f.Image4), role + (on ? u"-ein.bmp"_s : u"-aus.bmp"_s));
    EXPECT_EQ(f.Button10->Caption(), role + (on ? u" Aus"_s : u" Ein"_s));
    EXPECT_EQ(f.Label69->Caption(), role + u" Ein:"_s);
    EXPECT_EQ(f.Label70->Caption(), role + u" Aus:"_s);
    EXPECT_EQ(f.Label78->Caption(), role + u" Relais:"_s);
    EXPECT_EQ(f.Label83->Caption(), role + u" Relais:"_s);
    EXPECT_EQ(SavedValue(42), role);
  }
};

// ---- relay-4 role

TEST_F(Selectors, ThePumpItemRenamesChannelFourEverywhereWhileItIsOff) {
  // Fixes the starting point; without it the test would also pass if the window came up with the
  // pump role.
  ExpectRoleShown(u"Kühlung"_s, false);
  f.ComboBox28->UserPick(kPumpItem);
  ExpectRoleShown(u"Pumpe"_s, false);
  // ExpectRoleShown compares the bare file name, so the folder is checked here.
  EXPECT_EQ(f.Image4->FileName(), f.DataPath(u"Graphics\\Pumpe-aus.bmp"_s));
  EXPECT_TRUE(ErrorBoxes().empty());
}

TEST_F(Selectors, ARenamedChannelThatIsOnStaysOnAndItsButtonSwitchesItOff) {
  f.Button10->Click();  // "Kühlung Ein" by hand
  // With the output off the rest of the test would prove nothing about a running channel, hence
  // the assertion.
  ASSERT_NE(f.Outputs.Relay4Out, 0);
  f.ComboBox28->UserPick(kPumpItem);
  ExpectRoleShown(u"Pumpe"_s, true);
  EXPECT_NE(f.Outputs.Relay4Out, 0);
  // One press must be enough after the renaming: the button has to follow the output and not the
  // old caption.
  f.Button10->Click();
  EXPECT_EQ(f.Outputs.Relay4Out, 0);
  EXPECT_EQ(f.Button10->Caption(), "Pumpe Ein");
}

TEST_F(Selectors, WhileTypingTheCoolingItemTheRoleIsPumpUntilTheTextIsWhole) {
  // The role starts as Kühlung, falls to Pumpe on the partial text and comes back with the whole
  // one. Each stage is also expected in the file.
  f.ComboBox28->UserType(u"Heizung, Rührwerk, Kü"_s);
  ExpectRoleShown(u"Pumpe"_s, false);
  f.ComboBox28->UserType(kCoolingItem);
  ExpectRoleShown(u"Kühlung"_s, false);
}

// ---- units

TEST_F(Selectors, TheRestUnitChangesItsTwentyOneLabelsAndNoStirrerLabel) {
  // Puts the stirrer labels at min., so that a rest unit leaking into them would show as std. in
  // the first step.
  f.ComboBox32->UserPick(u"Minuten"_s);
  for (const auto& [text, label] : std::vector<std::pair<QString, QString>>{
           {u"Stunden"_s, u"std."_s}, {u"Minuten"_s, u"min."_s}, {u"Stunde"_s, u"min."_s}}) {
    SCOPED_TRACE(text.toStdString());
    f.ComboBox30->UserType(text);
    // Ten duration labels and ten remaining labels, counted from 1, plus Label60 make the
    // twenty-one.
    for (int i = 1; i <= 10; ++i) {
      EXPECT_EQ(f.RestDurationUnit[i]->Caption(), label) << i;
      EXPECT_EQ(f.RestRemainingUnit[i]->Caption(), label) << i;
      EXPECT_EQ(f.RestStirrerUnit[i]->Caption(), "min.") << i;
    }
    EXPECT_EQ(f.Label60->Caption(), label);
    EXPECT_EQ(SavedValue(45), text);
  }
}

TEST_F(Selectors, TheStirrerUnitChangesOnlyTheStirrerLabels) {
  for (const auto& [text, label] : std::vector<std::pair<QString, QString>>{
           {u"Stunden"_s, u"std."_s}, {u"Minuten"_s, u"min."_s}, {u"Sekunden"_s, u"sek."_s}, {u"Min"_s, u"sek."_s}}) {
    SCOPED_TRACE(text.toStdString());
    f.ComboBox32->UserType(text);
    for (int i = 1; i <= 10; ++i) {
      EXPECT_EQ(f.RestStirrerUnit[i]->Caption(), label) << i;
      EXPECT_EQ(f.RestDurationUnit[i]->Caption(), "min.") << i;
    }
    // The file keeps the text as typed and not the unit applied: "Min" is saved although the
    // labels fall back to sek.
    EXPECT_EQ(SavedValue(46), text);
  }
}

TEST_F(Selectors, AChangedRestUnitBringsTheTotalsBackToTheRestTotal) {
  for (const char* before : {"Gesamtrast", "Gesamtheizzeit", "Gesamtprozeß", "ETA"}) {
    // The two units alternate, so from the second pick on the unit really differs from the one
    // before.
    for (const QString& unit : {u"Stunden"_s, u"Minuten"_s}) {
      SCOPED_TRACE(std::string(before) + " " + unit.toStdString());
      f.Button31->SetCaption(QString::fromUtf8(before));
      f.ComboBox30->UserPick(unit);
      EXPECT_EQ(f.Button31->Caption(), "Gesamtrast");
      EXPECT_TRUE(f.Edit53->Visible());
      EXPECT_FALSE(f.Panel5->Visible());
    }
  }
}

// ---- rest-start mode

TEST_F(Selectors, PerRestModesShowTheirBoxesOnlyForRastspezifisch) {
  // Panel15 and Panel3 move in opposite directions; leaving the mode again checks that both
  // return.
  f.ComboBox31->UserPick(u"Rastspezifisch"_s);
  EXPECT_TRUE(f.Panel15->Visible());
  EXPECT_FALSE(f.Panel3->Enabled());
  f.ComboBox31->UserPick(u"Bei Rasttemperaturüberschreitung"_s);
  EXPECT_FALSE(f.Panel15->Visible());
  EXPECT_TRUE(f.Panel3->Enabled());
}

// ---- log interval

TEST_F(Selectors, TheLogIntervalSetsOnlyThePeriodOfTheLogTimer) {
  // Run with the timer stopped and running, since setting the period must neither start a stopped
  // timer nor stop a running one.
  for (bool running : {false, true}) {
    f.LogTimer->SetEnabled(running);
    for (const auto& [text, ms] : std::vector<std::pair<QString, unsigned>>{{u"30 Sekunden"_s, 30000},
                                                                            {u"1 Minute"_s, 60000},
                                                                            {u"5 Minuten"_s, 300000},
                                                                            {u"5 Sekunden"_s, 5000},
                                                                            {u"2 Minuten"_s, 5000}}) {
      SCOPED_TRACE(text.toStdString());
      f.ComboBox33->UserType(text);
      EXPECT_EQ(f.LogTimer->Interval(), ms);
      EXPECT_EQ(f.LogTimer->Enabled(), running);
      // Blanks are stored as three euro signs, so "30 Sekunden" is saved as "30€€€Sekunden". The
      // copy is needed because replace changes the string it is called on.
      EXPECT_EQ(SavedValue(47), QString(text).replace(u' ', u"€€€"_s));
    }
  }
}

// ---- what the start-up applies

TEST(SelectorStartUp, TheLoadedSelectionsReachEveryLabelTheButtonAndTheLogTimer) {
  // Without a window nothing has been loaded yet, so the file can be changed before Create reads
  // it.
  Kettle k(Kettle::NoWindow);
  QFile file(k.path("Setup/Setup.txt"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QStringList lines = FromCp1252(file.readAll()).split(u"\r\n"_s);
  file.close();
  lines[41] = u"Relais4;Pumpx"_s;  // any role other than cooling is the pump
  lines[44] = u"Rastzeiteinheit;Stunden"_s;
  lines[45] = u"Rührzeiteinheit;Minuten"_s;
  lines[46] = u"Logging-Takt;1€€€Minute"_s;
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(ToCp1252(lines.join(u"\r\n"_s)));
  // Closing writes out the buffered text; Create must find the complete file.
  file.close();

  k.Create(Kettle::Started);
  TForm1& f = *k.form;
  // The box is filled from the saved word, while the role applied comes from the rule, so Pumpx
  // and Pumpe differ here on purpose.
  EXPECT_EQ(f.ComboBox28->Text(), "Heizung, Rührwerk, Pumpx, Alarm");
  EXPECT_EQ(f.Relay4Role, "Pumpe");
  EXPECT_EQ(f.Button10->Caption(), "Pumpe Ein");
  EXPECT_EQ(f.Label83->Caption(), "Pumpe Relais:");
  EXPECT_EQ(f.Label4->Caption(), "std.");
  EXPECT_EQ(f.Label35->Caption(), "std.");
  EXPECT_EQ(f.Label60->Caption(), "std.");
  EXPECT_EQ(f.Label46->Caption(), "min.");
  EXPECT_EQ(f.LogTimer->Interval(), 60000u);
}

// ---- a save that fails

TEST_F(Selectors, AFailingSaveLeavesTheStepsBeforeItInForce) {
  // Makes the port receive writes. Otherwise the count would stay at zero and the comparison at
  // the end would hold for no reason.
  f.ComboBox1->UserPick(u"LPT"_s);
  const size_t writes = k.port.writes.size();
  ASSERT_GT(writes, 0u);
  f.ComboBox14->SetText(u"fünf"_s);
  f.ComboBox33->UserPick(u"30 Sekunden"_s);
  EXPECT_EQ(f.LogTimer->Interval(), 30000u);
  f.ComboBox30->UserPick(u"Stunden"_s);
  EXPECT_EQ(f.Label4->Caption(), "std.");
  // One box for each of the two picks: both try to save and both stumble over the same field.
  EXPECT_EQ(ErrorBoxes(), (std::vector<QString>(2, u"'fünf' ist kein gültiger Integerwert."_s)));
  EXPECT_EQ(k.port.writes.size(), writes) << "the outputs are not sent after a failed save";
}

}  // namespace
