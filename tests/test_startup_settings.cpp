// The start-up settings file: "Settings speichern", and what start-up takes from the file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "form2.h"
#include "kettle.h"
#include "settings/recipe_rules.h"

namespace {

// The bytes are cut at each LF and the empty piece behind a closing LF is dropped, so "a\r\nb\r\n"
// gives a and b, and an empty file gives an empty list. The last byte of each piece is removed
// unchecked, so the lines must all end in CR LF.
QList<QByteArray> Lines(const QString& path) {
  QList<QByteArray> lines = FileBytes(path).split('\n');
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
  for (QByteArray& l : lines) l.chop(1);  // the CR
  return lines;
}

// A recipe of the first-start table with eleven option lines behind it.
QByteArray SettingsFile(const QList<QByteArray>& options) {
  TRecipe recipe;
  for (int i = 1; i <= 10; ++i)
    recipe[i - 1] = {"20", "60", "60", "60", false, false, false, "", DefaultRestName(i), DefaultRestStartMode()};
  // Rest 1 gets values other than the first-start "Rast 1" and "20", so that a test can tell
  // whether the table was taken from the file.
  recipe[0].Name = "Einmaischen";
  recipe[0].Temperature = "45";
  QByteArray out;
  for (const QString& l : RecipeLines(recipe)) out += l.toLatin1() + "\r\n";
  for (const QByteArray& l : options) out += l + "\r\n";
  return out;
}

const QList<QByteArray> kDefaults = {"Alarm pulsen", "TRUE",  "TRUE",  "TRUE",  "TRUE", "TRUE",
                                     "Gesamtrast",   "FALSE", "FALSE", "FALSE", "10"};

std::vector<std::string> ErrorBoxes(const Kettle& k) {
  std::vector<std::string> out;
  for (const auto& s : k.dialogs.shown)
    if (s.request.isErrorBox) out.push_back(s.request.text.toStdString());
  return out;
}

// A program folder with a settings file, started as the program comes up.
struct WithSettings {
  // NoWindow provides the folder before there is a form. The settings file must be written and
  // closed before Create, because start-up reads it there; f() may be used only after that.
  Kettle k{Kettle::NoWindow};
  explicit WithSettings(const QByteArray& file) {
    QFile f(k.path("Setup/settings.txt"));
    f.open(QIODevice::WriteOnly);
    f.write(file);
    f.close();
    k.Create(Kettle::Live);
  }
  TForm1& f() { return *k.form; }
};

QList<QByteArray> With(int line, const QByteArray& value) {
  QList<QByteArray> o = kDefaults;
  o[line - 101] = value;
  return o;
}

}  // namespace

TEST(SettingsSave, WritesTheTableAndTheOptionsAndSaysWhenItReplacesAFile) {
  Kettle k;
  TForm1& f = *k.form;
  const QString file = k.path("Setup/settings.txt");
  f.RestName[1]->SetText("Einmaischen");
  f.CheckBox33->SetChecked(false);
  f.CheckBox36->SetChecked(false);
  f.Button1->Click();  // "Alarm still"
  f.Button17->Click();
  EXPECT_TRUE(k.dialogs.shown.empty()) << "no file yet";
  const QList<QByteArray> lines = Lines(file);
  // 100 recipe lines and 11 option lines.
  ASSERT_EQ(lines.size(), 111);
  EXPECT_EQ(lines[80], "Einmaischen");
  // CheckBox33 and CheckBox36 were cleared, which shows as FALSE at option indexes 2 and 4. The
  // lead time is written as 10 although none was chosen yet.
  EXPECT_EQ(lines.mid(100), QList<QByteArray>({f.Button1->Caption().toLatin1(), "TRUE", "FALSE", "TRUE", "FALSE",
                                               "TRUE", "Gesamtrast", "FALSE", "FALSE", "FALSE", "10"}));
  EXPECT_EQ(f.RecipeName, "noname");
  EXPECT_EQ(f.Caption(), "Zymatron V01.52");

  f.BitBtn16->Click();  // the timed-start dialog, closed with its choices
  f.Form2->CheckBox2->SetChecked(true);
  f.Form2->Edit2->SetText("25");
  f.Form2->BitBtn2->Click();
  k.advance(1s);
  f.Button17->Click();
  ASSERT_EQ(k.dialogs.shown.size(), 1u);
  EXPECT_EQ(k.dialogs.shown[0].request.text, "Settings wurden überschrieben !");
  EXPECT_EQ(k.dialogs.shown[0].request.title, "Informationen");
  EXPECT_EQ(Lines(file).mid(107), QList<QByteArray>({"FALSE", "TRUE", "FALSE", "25"}));
}

TEST(SettingsSave, TheTimedStartLinesKeepWhatTheLoadOrTheDialogLeft) {
  struct Case {
    const char* what;
    QList<QByteArray> loaded;
    QList<QByteArray> saved;
  };
  // An empty lead time is saved as 10, but a text such as "abc" is kept as it is. Ticks may be
  // read as "true" or "1" and are written back as TRUE; with scripts 1 and 2 both ticked, just
  // script 2 stays ticked.
  const std::vector<Case> cases{
      {"script 3, 40 s", {"FALSE", "FALSE", "TRUE", "40"}, {"FALSE", "FALSE", "TRUE", "40"}},
      {"script 1, no lead time", {"TRUE", "FALSE", "FALSE", ""}, {"TRUE", "FALSE", "FALSE", "10"}},
      {"two ticked: the last wins", {"true", "1", "FALSE", "7"}, {"FALSE", "TRUE", "FALSE", "7"}},
      {"none, a lead time out of range", {"FALSE", "FALSE", "FALSE", "abc"}, {"FALSE", "FALSE", "FALSE", "abc"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QList<QByteArray> o = kDefaults;
    for (int i = 0; i < 4; ++i) o[7 + i] = c.loaded[i];
    // Declared outside the block so that the bytes outlive the first kettle, which is gone before
    // the second one starts from them.
    QByteArray once;
    {
      WithSettings s(SettingsFile(o));
      const QString file = s.k.path("Setup/settings.txt");
      s.f().Button17->Click();  // before the dialog was ever opened
      EXPECT_EQ(Lines(file).mid(107), c.saved);
      once = FileBytes(file);
    }
    // Loaded again and saved again, the file stays byte for byte.
    WithSettings again(once);
    again.f().Button17->Click();
    EXPECT_EQ(FileBytes(again.k.path("Setup/settings.txt")), once);
  }

  // The dialog's choice counts from the moment it closes.
  WithSettings s(SettingsFile(With(110, "TRUE")));
  TForm1& f = s.f();
  f.BitBtn16->Click();
  f.Form2->CheckBox1->SetChecked(true);
  f.Form2->Edit2->SetText("25");
  f.Form2->BitBtn2->Click();  // cancelled: still closed with these choices
  s.k.advance(1s);
  f.Button17->Click();
  EXPECT_EQ(Lines(s.k.path("Setup/settings.txt")).mid(107), QList<QByteArray>({"TRUE", "FALSE", "FALSE", "25"}));
}

// The failed save must surface as a single error box and must not leave WorkTextFile open.
TEST(SettingsSave, WithoutTheSetupFolderItEndsWithTheError) {
  Kettle k;
  QDir(k.path("Setup")).removeRecursively();
  k.form->Button17->Click();
  EXPECT_EQ(ErrorBoxes(k).size(), 1u);
  EXPECT_FALSE(k.form->WorkTextFile.IsOpen());
}

TEST(SettingsLoad, TheLastTickedTimedStartScriptWins) {
  struct Case {
    const char *a, *b, *c;
    int sensor;
  };
  // Each row gives the three script lines and the resulting number: TRUE, FALSE, TRUE yields 3,
  // because a later tick overrides an earlier one, and no tick yields 0.
  for (auto [a, b, c, sensor] : std::vector<Case>{{"TRUE", "FALSE", "TRUE", 3},
                                                  {"FALSE", "TRUE", "FALSE", 2},
                                                  {"FALSE", "FALSE", "FALSE", 0},
                                                  {"true", "0", "0", 1}}) {
    QList<QByteArray> o = kDefaults;
    o[7] = a, o[8] = b, o[9] = c;
    // The rule is checked without a window: the option bytes are turned into a string list,
    // parsed, and reduced to the script number.
    EXPECT_EQ(TimedStartSensorOf(ParseProcessOptions([&] {
                QStringList l;
                for (const QByteArray& x : o) l << QString::fromLatin1(x);
                return l;
              }())),
              sensor)
        << a << b << c;
  }
}

TEST(SettingsLoad, StartUpTakesTheTableAndTheOptions) {
  QList<QByteArray> o = {"Alarm still", "FALSE", "FALSE", "FALSE", "TRUE", "FALSE",
                         "Gesamtrast",  "FALSE", "TRUE",  "FALSE", "33"};
  WithSettings s(SettingsFile(o));
  TForm1& f = s.f();
  EXPECT_TRUE(ErrorBoxes(s.k).empty());
  EXPECT_EQ(f.RestTemperature[1]->Text(), "45");
  EXPECT_EQ(f.RestEnabled[1]->Caption(), "Einmaischen") << "the names become the captions";
  EXPECT_EQ(f.Button1->Caption(), "Alarm still");
  // "Alarm still" sets these two intervals, where the pulsing alarm has 4000 and 1000.
  EXPECT_EQ(f.TimerAEin->Interval(), 9999999u);
  EXPECT_EQ(f.TimerAAus->Interval(), 1u);
  EXPECT_FALSE(f.CheckBox32->Checked());
  EXPECT_FALSE(f.CheckBox33->Checked());
  EXPECT_FALSE(f.CheckBox34->Checked());
  EXPECT_TRUE(f.CheckBox36->Checked());
  EXPECT_FALSE(f.CheckBox37->Checked());
  // The TRUE at option index 8 is the second script line.
  EXPECT_EQ(f.TimedStartSensor, 2);
  EXPECT_EQ(f.TimedStartLeadTime, "33");
  // Loading the settings does not count as opening a recipe, so the name stays "noname".
  EXPECT_EQ(f.RecipeName, "noname");
  EXPECT_EQ(f.Caption(), "Zymatron V01.52");
  EXPECT_TRUE(f.Timer1->Enabled()) << "start-up went on";
}

TEST(SettingsLoad, WithoutAFileTheFirstStartValuesStay) {
  Kettle k(Kettle::Live);
  TForm1& f = *k.form;
  EXPECT_EQ(f.Button1->Caption(), "Alarm pulsen");
  for (TCheckBox* box : {f.CheckBox32, f.CheckBox33, f.CheckBox34, f.CheckBox36, f.CheckBox37})
    EXPECT_TRUE(box->Checked());
  EXPECT_EQ(f.Button31->Caption(), "Gesamtrast");
  EXPECT_EQ(f.TimedStartSensor, 0);
  // Without a file the lead time is empty in the form; the 10 appears when the settings are saved.
  EXPECT_EQ(f.TimedStartLeadTime, "");
}

// Loaded "if it exists": a folder of that name is passed over as a missing file is.
TEST(SettingsLoad, AFolderInPlaceOfTheFileIsPassedOverAsAMissingFile) {
  Kettle k(Kettle::NoWindow);
  // The folder has to exist before Create, since start-up looks for the settings file there.
  ASSERT_TRUE(QDir().mkdir(k.path("Setup/settings.txt")));
  k.Create(Kettle::Live);
  EXPECT_TRUE(k.dialogs.shown.empty());
  EXPECT_EQ(k.form->Caption(), "Zymatron V01.52");
  EXPECT_EQ(k.form->RestName[1]->Text(), "Rast 1");
  EXPECT_TRUE(k.form->Timer1->Enabled());
}

TEST(SettingsLoad, TheTotalsViewEtaShowsTheEndTimePanel) {
  Kettle k(Kettle::FormOnly);
  QFile file(k.path("Setup/settings.txt"));
  file.open(QIODevice::WriteOnly);
  file.write(SettingsFile(With(107, "ETA")));
  file.close();
  // Called directly, because FormOnly has not run the loading as part of start-up.
  k.form->LoadStartupSettings();
  EXPECT_EQ(k.form->Button31->Caption(), "ETA");
  // isVisibleTo tells whether the panel would show if the form did, so the check does not depend
  // on the form being on screen.
  EXPECT_TRUE(k.form->Panel5->isVisibleTo(k.form));
  EXPECT_FALSE(k.form->Gauge11->isVisibleTo(k.form));
}

TEST(SettingsLoad, ACaptionThatNamesNoAlarmModeKeepsTheAlarmPulsing) {
  WithSettings s(SettingsFile(With(101, "Alarm laut")));
  // The unknown caption is still taken over as it stands; just the intervals fall back to those of
  // the pulsing alarm.
  EXPECT_EQ(s.f().Button1->Caption(), "Alarm laut");
  EXPECT_EQ(s.f().TimerAEin->Interval(), 4000u);
  EXPECT_EQ(s.f().TimerAAus->Interval(), 1000u);
}

TEST(SettingsLoad, AFileCutShortEndsTheStartUpWithNothingOfItTaken) {
  struct Case {
    int lines;
    const char* box;
  };
  // 107 lines end just before the timed-start scripts, 103 end among the check boxes and 40 end
  // inside the recipe table. All three fail on an empty boolean.
  for (auto [count, box] : std::vector<Case>{{107, "'' ist kein gültiger boolescher Wert."},
                                             {103, "'' ist kein gültiger boolescher Wert."},
                                             {40, "'' ist kein gültiger boolescher Wert."}}) {
    QByteArray file = SettingsFile(With(101, "Alarm still"));
    // Finds the offset just behind the LF numbered count, so the kept part ends with a complete
    // line: for "a\r\nb\r\n" and a count of 1, at becomes 3.
    file = file.left([&] {
      qsizetype at = 0;
      for (int i = 0; i < count; ++i) at = file.indexOf('\n', at) + 1;
      return at;
    }());
    WithSettings s(file);
    TForm1& f = s.f();
    EXPECT_EQ(ErrorBoxes(s.k), std::vector<std::string>{box}) << count;
    EXPECT_FALSE(f.Timer1->Enabled()) << "start-up ended at the settings file";
    // The caption gets its version only when start-up passes the settings file, so the bare name
    // shows that it stopped there.
    EXPECT_EQ(f.Caption(), "Zymatron");
    // The file said "Alarm still" in a line that was present in two of the cases. The old caption
    // shows that options are not applied one by one before the failure.
    EXPECT_EQ(f.Button1->Caption(), "Alarm pulsen") << count;
    EXPECT_EQ(f.RestName[1]->Text(), "Rast 1") << "the rest table stays too";
    EXPECT_EQ(f.RestTemperature[1]->Text(), "20");
    EXPECT_FALSE(f.WorkTextFile.IsOpen());
  }
}
