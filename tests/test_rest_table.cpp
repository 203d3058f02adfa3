// The rest table: the entry check of its numeric fields and its two views.
#include <gtest/gtest.h>

#include "rest_helpers.h"
#include "settings/rest_table.h"

namespace {

// Both bounds count as allowed: with 0 to 100, the texts "0" and "100" pass while "-1" and "101"
// fail. A text that does not convert at all, such as "" or "abc", is refused whatever the bounds
// are.
TEST(RestTableRules, EntryCheckAcceptsIntegerTextsWithinTheBounds) {
  struct Case {
    const char* text;
    int min, max;
    bool accepted;
  };
  // "$10" converts to 16, which lies within 0 to 9999. "99999999999" does not fit an int and must
  // be refused, not wrapped into some number that happens to be in range. Blanks are accepted
  // before the digits but not after them.
  for (const Case& c : std::vector<Case>{{"100", 0, 100, true},
                                         {"0", 0, 100, true},
                                         {"101", 0, 100, false},
                                         {"-1", 0, 100, false},
                                         {"", 0, 100, false},
                                         {"9999", 0, 9999, true},
                                         {"10000", 0, 9999, false},
                                         {" 5", 0, 9999, true},
                                         {"+5", 0, 9999, true},
                                         {"007", 0, 9999, true},
                                         {"$10", 0, 9999, true},  // the common conversion reads hex
                                         {"5 ", 0, 9999, false},
                                         {"5.5", 0, 9999, false},
                                         {"abc", 0, 9999, false},
                                         {"99999999999", 0, 9999, false}})
    EXPECT_EQ(IntEntryAccepted(QString::fromUtf8(c.text), c.min, c.max), c.accepted) << '"' << c.text << '"';
}

// Each test gets a fresh Kettle, so dialogs and field texts never carry over from one test to the
// next. k has to be declared before f, because f is initialised from k.form.
struct RestTable : ::testing::Test {
  Kettle k;
  TForm1& f = *k.form;
};

// Typed into a field and left: the text the field keeps and whether one message came.
TEST_F(RestTable, LeavingANumericFieldChecksTheEntry) {
  // For a refused entry, kept is the default of that column; otherwise it is the typed text
  // unchanged, so " 5" keeps its blank and "+5" its sign.
  struct Entry {
    const char* column;
    const char* typed;
    const char* kept;
    bool refused;
  };
  // Any name other than the first three ends at Edit41, so a new column needs its own line here or
  // its rows would test the wrong field.
  auto field = [&](const std::string& column) -> TEdit* {
    if (column == "temperature") return f.Edit1;
    if (column == "duration") return f.Edit2;
    if (column == "stirrer on") return f.Edit31;
    return f.Edit41;
  };
  // The ranges differ by column: a temperature of 101 is refused and goes back to 20, while a
  // duration may be as high as 9999 and goes back to 60 only from 10000.
  for (const Entry& e : std::vector<Entry>{{"temperature", "100", "100", false},
                                           {"temperature", "101", "20", true},
                                           {"temperature", "-1", "20", true},
                                           {"temperature", "", "20", true},
                                           {"duration", "9999", "9999", false},
                                           {"duration", "10000", "60", true},
                                           {"duration", "0", "0", false},
                                           {"stirrer on", "abc", "60", true},
                                           {"stirrer off", " 5", " 5", false},
                                           {"stirrer off", "+5", "+5", false},
                                           {"stirrer off", "5 ", "60", true},
                                           {"stirrer off", "5.5", "60", true}}) {
    SCOPED_TRACE(std::string(e.column) + " \"" + e.typed + "\"");
    // All rows use the same form and the messages pile up in one list, so each row compares
    // against the count it started with.
    const size_t before = k.dialogs.shown.size();
    TEdit* edit = field(e.column);
    edit->UserType(QString::fromUtf8(e.typed));
    edit->Leave();
    EXPECT_EQ(edit->Text(), QString::fromUtf8(e.kept));
    // This must be an ASSERT: if no message had come, back() below would read an empty list or the
    // message of an earlier row.
    ASSERT_EQ(k.dialogs.shown.size(), before + (e.refused ? 1 : 0));
    if (!e.refused) continue;
    const DialogRequest& r = k.dialogs.shown.back().request;
    EXPECT_EQ(r.text, "Unerlaubte Eingabe!");
    EXPECT_EQ(r.title, "Zymatron");
    EXPECT_EQ(r.icon, DialogIcon::None);
    EXPECT_EQ(r.Captions(), QStringList{"OK"});
    // The message is placed relative to the form's own corner, so the expected position is
    // computed from it and holds wherever the form stands.
    EXPECT_EQ(r.x, f.Left() + 350);
    EXPECT_EQ(r.y, f.Top() + 250);
  }
}

TEST_F(RestTable, EveryNumericFieldOfEveryRestIsChecked) {
  // The arrays are used from 1 to 10, so the index is also the number of the rest.
  for (int i = 1; i <= 10; ++i) {
    const std::pair<TEdit*, const char*> fields[] = {{f.RestTemperature[i], "20"},
                                                     {f.RestDuration[i], "60"},
                                                     {f.RestStirrerOn[i], "60"},
                                                     {f.RestStirrerOff[i], "60"}};
    for (auto [edit, reset] : fields) {
      // "x" does not convert to a number, so every field must fall back to its own default
      // whatever its range.
      edit->UserType("x");
      edit->Leave();
      EXPECT_EQ(edit->Text(), reset) << "rest " << i;
    }
  }
  // Ten rests with four fields each give 40 refused entries. The count also catches a field that
  // resets its text silently or shows its message twice.
  EXPECT_EQ(k.dialogs.shown.size(), 40u);
}

TEST_F(RestTable, LeavingAFieldUnchangedChecksWhatAFilePutThere) {
  // SetText stands in for a change without typing. Leave has to check the text as it stands; a
  // check tied to typing would let "warm" remain.
  f.Edit3->SetText("warm");  // as a recipe file may leave it
  f.Edit3->Leave();
  EXPECT_EQ(f.Edit3->Text(), "20");
  EXPECT_EQ(k.dialogs.shown.size(), 1u);
}

TEST_F(RestTable, FormDefaults) {
  for (int i = 1; i <= 10; ++i) {
    SCOPED_TRACE(i);
    // These starting texts, 20 and 60, are the same ones a refused entry goes back to in the tests
    // above.
    EXPECT_EQ(f.RestTemperature[i]->Text(), "20");
    EXPECT_EQ(f.RestDuration[i]->Text(), "60");
    EXPECT_EQ(f.RestStirrerOn[i]->Text(), "60");
    EXPECT_EQ(f.RestStirrerOff[i]->Text(), "60");
    EXPECT_EQ(f.RestRemaining[i]->Text(), "60");
    EXPECT_TRUE(f.RestRemaining[i]->ReadOnly());
    EXPECT_FALSE(f.RestEnabled[i]->Checked());
    EXPECT_FALSE(f.RestBrewerCall[i]->Checked());
    EXPECT_FALSE(f.RestStirrer[i]->Checked());
    EXPECT_EQ(f.RestCallText[i]->Text(), "");
    EXPECT_EQ(f.RestName[i]->Text(), QStringLiteral("Rast %1").arg(i));
    EXPECT_EQ(f.RestEnabled[i]->Caption(), QStringLiteral("Rast %1").arg(i));
    EXPECT_EQ(f.RestModeBox[i]->Text(), "Bei Rasttemperaturüberschreitung");
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // macro arguments.
    EXPECT_EQ(f.RestModeBox[i]->Items(), (QStringList{"Bei Rasttemperaturüberschreitung", "Temperaturunabhängig",
                                                      "Bei Rasttemperaturunterschreitung"}));
    EXPECT_EQ(f.RestDegreeLabel[i]->Caption(), "°C");
    EXPECT_EQ(f.RestBrewerCall[i]->Caption(), "");
  }
  // These compare pointers: the numbered member and the array element must be the very same
  // widget. Checking the last rest exposes an array that was filled with a shift.
  EXPECT_EQ(f.Edit19, f.RestTemperature[10]);
  EXPECT_EQ(f.Edit82, f.RestName[10]);
  EXPECT_EQ(f.ComboBox43, f.RestModeBox[10]);
  EXPECT_EQ(f.Label22, f.RestDurationUnit[10]);
  EXPECT_TRUE(f.Panel15->isHidden());
  EXPECT_TRUE(f.Panel12->isHidden());
  EXPECT_EQ(f.Panel4->Caption(), "78.0 °C");
}

TEST_F(RestTable, TheTwoViews) {
  // isHidden asks about the widget's own state. isVisible would also be false whenever a parent is
  // not shown, and so could not tell the two views apart here.
  EXPECT_FALSE(f.Button29->isHidden());
  EXPECT_TRUE(f.Button30->isHidden());
  EXPECT_TRUE(f.Panel8->isHidden());
  EXPECT_TRUE(f.Panel10->isHidden());
  EXPECT_EQ(f.Button29->Hint(), "Umschaltung zwischen:\r\nRasteinstellungen\r\nRast- und Brauerruf Texten");
  EXPECT_EQ(f.Button30->Hint(), f.Button29->Hint());

  // The two buttons replace each other: Button29 opens both panels and gives way to Button30,
  // which closes them again and only then copies the edited names to the check box captions.
  f.Button29->Click();
  EXPECT_TRUE(f.Button29->isHidden());
  EXPECT_FALSE(f.Button30->isHidden());
  EXPECT_FALSE(f.Panel8->isHidden());
  EXPECT_FALSE(f.Panel10->isHidden());
  f.Edit73->UserType("Eiweißrast");
  f.Edit75->UserType("");
  EXPECT_EQ(f.CheckBox1->Caption(), "Rast 1") << "nothing is copied while editing";

  f.Button30->Click();
  EXPECT_FALSE(f.Button29->isHidden());
  EXPECT_TRUE(f.Button30->isHidden());
  EXPECT_TRUE(f.Panel8->isHidden());
  EXPECT_TRUE(f.Panel10->isHidden());
  // Three cases of copying: an edited name is taken over, an untouched one stays "Rast 2", and an
  // emptied one gives an empty caption, not the default name.
  EXPECT_EQ(f.CheckBox1->Caption(), "Eiweißrast");
  EXPECT_EQ(f.CheckBox2->Caption(), "Rast 2");
  EXPECT_EQ(f.CheckBox3->Caption(), "");
}

TEST_F(RestTable, StartClosesTheEditorsOnlyWhenARestIsEnabled) {
  f.Button29->Click();
  f.Edit74->UserType("Maltoserast");
  // No rest is enabled yet, so Start must leave the panels open, the typed name uncopied and
  // Timer2 off.
  f.BitBtn1->Click();
  EXPECT_FALSE(f.Panel8->isHidden()) << "with no rest enabled, Start changes nothing";
  EXPECT_EQ(f.CheckBox2->Caption(), "Rast 2");
  EXPECT_FALSE(f.Timer2->Enabled());

  SetRest(f, 2, "63", "40");
  f.BitBtn1->Click();
  EXPECT_TRUE(f.Panel8->isHidden());
  EXPECT_TRUE(f.Panel10->isHidden());
  EXPECT_FALSE(f.Button29->isHidden());
  // A Start that takes effect also copies the typed names, just as Button30 does, so an open
  // editor does not lose its text.
  EXPECT_EQ(f.CheckBox2->Caption(), "Maltoserast");
  EXPECT_TRUE(f.ProcessRunning);
}

TEST_F(RestTable, TheEditorsStayUsableDuringARun) {
  SetRest(f, 1, "63", "40");
  f.BitBtn1->Click();
  EXPECT_FALSE(f.Panel11->isEnabled());
  EXPECT_FALSE(f.Panel9->isEnabled());
  f.Button29->Click();
  // In Qt a widget counts as disabled when any parent is. These checks therefore also show that
  // the editors do not sit inside the panels that the run disables.
  EXPECT_TRUE(f.Edit73->isEnabled());
  EXPECT_TRUE(f.Edit63->isEnabled());
}

}  // namespace
