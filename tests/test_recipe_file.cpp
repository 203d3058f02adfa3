// Recipe files: the line order, the booleans and defaults of the reader, the recipe name,
// and the save and load buttons as a brewer uses them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "kettle.h"
#include "platform/errors.h"
#include "settings/recipe_rules.h"

namespace {

// The bytes reach the disk unchanged because the file is opened without text mode, so a caller
// supplies its own CR and LF. Truncate drops what an earlier file of that name held. ASSERT_TRUE
// needs a function returning void, and a failed open ends this helper but not the calling test.
void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// Cuts at the line feed alone, so a line keeps its carriage return and is compared with texts such
// as "66\r". Only the empty piece behind the last line feed is dropped. An empty recipe line
// survives as a lone "\r".
QList<QByteArray> Lines(const QString& path) {
  QList<QByteArray> lines = FileBytes(path).split('\n');
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
  return lines;
}

// The first-start recipe as file lines, without line ends.
QList<QByteArray> FirstStartLines() {
  QList<QByteArray> l;
  for (int i = 0; i < 10; ++i)
    l << "20"
      << "60";
  for (int i = 0; i < 20; ++i) l << "60";
  for (int i = 0; i < 30; ++i) l << "FALSE";
  for (int i = 0; i < 10; ++i) l << "";
  for (int i = 1; i <= 10; ++i) l << "Rast " + QByteArray::number(i);
  // QString decodes the UTF-8 literal and toLatin1 turns the umlaut into a single byte, the
  // encoding in which saved files are compared byte for byte.
  for (int i = 0; i < 10; ++i) l << QString("Bei Rasttemperaturüberschreitung").toLatin1();
  return l;
}

// The last line gets its CR and LF too, so 100 entries make 100 terminated lines.
QByteArray FileOf(const QList<QByteArray>& lines) {
  QByteArray out;
  for (const QByteArray& l : lines) out += l + "\r\n";
  return out;
}

// ParseRecipe takes optional texts, where an empty optional stands for a line that could not be
// read. This helper fills in a value for each line, and a test that wants a failed read resets
// single entries afterwards.
std::vector<std::optional<QString>> Read(const QList<QByteArray>& lines) {
  std::vector<std::optional<QString>> out;
  for (const QByteArray& l : lines) out.emplace_back(QString::fromLatin1(l));
  return out;
}

// Notices such as the one about an overwritten recipe are left out, so an empty result means no
// error even where a message was shown. The texts become std::string so that a failed comparison
// prints them readably.
std::vector<std::string> ErrorBoxes(const Kettle& k) {
  std::vector<std::string> out;
  for (const auto& s : k.dialogs.shown)
    if (s.request.isErrorBox) out.push_back(s.request.text.toStdString());
  return out;
}

}  // namespace

TEST(RecipeLines, ReadBooleansInAnyCaseAndAsNumbers) {
  struct Case {
    const char* text;
    bool ticked;
  };
  for (auto [text, ticked] : std::vector<Case>{{"TRUE", true},
                                               {"True", true},
                                               {"true", true},
                                               {"1", true},
                                               {"-2.5", true},
                                               {"0", false},
                                               {"FALSE", false},
                                               {"false", false}}) {
    QList<QByteArray> lines = FirstStartLines();
    lines[40] = text;
    EXPECT_EQ(ParseRecipe(Read(lines))[0].Enabled, ticked) << text;
  }
}

// The four lines are the first and last of the first boolean block and the first and last of the
// third. An empty text and a trailing blank are refused like a foreign word, so the reader neither
// trims nor assumes FALSE.
TEST(RecipeLines, ABadBooleanNamesTheLineText) {
  struct Case {
    int line;
    const char* text;
  };
  for (auto [line, text] : std::vector<Case>{{41, ""}, {50, "ja"}, {61, "TRUE "}, {70, "wahr"}}) {
    QList<QByteArray> lines = FirstStartLines();
    lines[line - 1] = text;
    try {
      ParseRecipe(Read(lines));
      ADD_FAILURE() << "line " << line << " accepted";
    } catch (const EConvertError& e) {
      // The exception text has no full stop, whereas the error box checked further down shows the
      // same sentence with one.
      EXPECT_EQ(e.Message(), QString("'%1' ist kein gültiger boolescher Wert").arg(text)) << line;
    }
  }
}

// Two different gaps are covered: a list that ends after the booleans, and a full list with
// unreadable entries. Neither may raise an error, unlike a bad boolean.
TEST(RecipeLines, MissingAndUnreadableTextsTakeTheirDefaults) {
  QList<QByteArray> lines = FirstStartLines().mid(0, 70);  // a file of 70 lines
  std::vector<std::optional<QString>> read = Read(lines);
  TRecipe r = ParseRecipe(read);
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(r[i - 1].BrewerCallText, "");
    EXPECT_EQ(r[i - 1].Name, QString("Rast %1").arg(i));
    EXPECT_EQ(r[i - 1].StartMode, "Bei Rasttemperaturüberschreitung");
  }
  // Lines that fail to read: a text comes back empty, a name and a start mode as default.
  read = Read(FirstStartLines());
  // Entries 70, 80 and 90 are the first lines of the last three blocks: call text, name and start
  // mode of rest 1.
  read[70] = std::nullopt;
  read[80] = std::nullopt;
  read[90] = std::nullopt;
  r = ParseRecipe(read);
  EXPECT_EQ(r[0].BrewerCallText, "");
  EXPECT_EQ(r[0].Name, "Rast 1");
  EXPECT_EQ(r[0].StartMode, "Bei Rasttemperaturüberschreitung");
}

// Each text carries a letter for its field and the number of its rest, so a swapped field or a
// shifted block shows up in the failing line.
TEST(RecipeLines, TemperatureAndDurationAlternateThenFieldByField) {
  TRecipe r;
  for (int i = 1; i <= 10; ++i) {
    TRest& x = r[i - 1];
    x = {QString("T%1").arg(i),
         QString("D%1").arg(i),
         QString("N%1").arg(i),
         QString("F%1").arg(i),
         i == 1,
         i == 2,
         i == 3,
         QString("C%1").arg(i),
         QString("R%1").arg(i),
         QString("M%1").arg(i)};
  }
  const QStringList lines = RecipeLines(r);
  // An assertion rather than an expectation, because the table below indexes up to entry 99.
  ASSERT_EQ(lines.size(), 100);
  struct Case {
    int line;
    const char* text;
  };
  for (auto [line, text] : std::vector<Case>{{1, "T1"},
                                             {2, "D1"},
                                             {3, "T2"},
                                             {20, "D10"},
                                             {21, "N1"},
                                             {31, "F1"},
                                             {41, "TRUE"},
                                             {42, "FALSE"},
                                             {52, "TRUE"},
                                             {63, "TRUE"},
                                             {71, "C1"},
                                             {90, "R10"},
                                             {100, "M10"}})
    EXPECT_EQ(lines[line - 1], text) << line;
  EXPECT_EQ(ParseRecipe(std::vector<std::optional<QString>>(lines.begin(), lines.end()))[4].Name, "R5");
}

// Only the last dot of the file name itself counts. A dot in a folder name, as in "/x.y/Ohne",
// must not cut anything.
TEST(RecipeName, IsTheFileNameWithoutFolderAndLastExtension) {
  struct Case {
    const char* path;
    const char* name;
  };
  for (auto [path, name] : std::vector<Case>{{"/x/Rezepte/Helles.rzt", "Helles"},
                                             {"/x/Weizen.hell.rzt", "Weizen.hell"},
                                             {"/x/Ohne", "Ohne"},
                                             {"/x.y/Ohne", "Ohne"},
                                             {"Märzen.txt", "Märzen"}})
    EXPECT_EQ(RecipeNameOf(QString::fromUtf8(path)), QString::fromUtf8(name)) << path;
}

struct RecipeButtons : ::testing::Test {
  // Must stay declared before the reference below, which is bound to the form of this kettle
  // during construction.
  Kettle k;
  TForm1& f = *k.form;
  QString Recipe(const char* name) const { return k.path(QString("Rezepte/") + name); }
  // The answer has to be in place before the click, because the button's handler asks for the path
  // while the click is still running. The same holds for Load.
  void Save(const QString& path) {
    k.fileDialogs.Answer(path);
    f.BitBtn9->Click();
  }
  void Load(const QString& path) {
    k.fileDialogs.Answer(path);
    f.BitBtn8->Click();
  }
};

TEST_F(RecipeButtons, TheFirstStartTableIsSavedLineByLine) {
  Save(Recipe("Neu.rzt"));
  // Comparing whole files also covers the line ends and the encoding, not just the texts.
  EXPECT_EQ(FileBytes(Recipe("Neu.rzt")), FileOf(FirstStartLines()));
  EXPECT_TRUE(k.dialogs.shown.empty()) << "a new name asks nothing";
  EXPECT_EQ(f.RecipeName, "Neu");
  EXPECT_EQ(f.Caption(), "Zymatron V01.52 - Neu");
  EXPECT_FALSE(QFile::exists(Recipe("Neu.rzt.tmp")));
}

TEST_F(RecipeButtons, TheDialogsOfferTheRecipeFolderAndFilter) {
  Save(Recipe("A.rzt"));
  Load(Recipe("A.rzt"));
  ASSERT_EQ(k.fileDialogs.shown.size(), 2u);
  for (const auto& s : k.fileDialogs.shown) {
    // Both paths are cleaned so that a trailing or doubled slash makes no difference.
    EXPECT_EQ(QDir::cleanPath(s.request.initialDir), QDir::cleanPath(k.path("Rezepte")));
    EXPECT_EQ(s.request.filter, "Rezept-Datei|*.rzt|Alle Dateien|*.*");
    EXPECT_EQ(s.request.defaultExt, "rzt");
  }
  EXPECT_EQ(k.fileDialogs.shown[1].request.fileName, "") << "the load offers no name";
}

// Only once the new file is in place: a save that fails must not say that it replaced the old.
TEST_F(RecipeButtons, SavingOverAFileSaysSoOnceTheNewOneIsInPlace) {
  Write(Recipe("Alt.rzt"), "alt\r\n");
  QByteArray whileAsked;
  // Reads the file at the moment the box appears. If that content equals the final one, the
  // replacement was finished before the message was shown.
  k.dialogs.onShow = [&](const DialogRequest&) { whileAsked = FileBytes(Recipe("Alt.rzt")); };
  f.Edit1->SetText("66");
  Save(Recipe("Alt.rzt"));
  ASSERT_EQ(k.dialogs.shown.size(), 1u);
  const DialogRequest& r = k.dialogs.shown[0].request;
  EXPECT_EQ(r.text, "Rezept wurde überschrieben !");
  EXPECT_EQ(r.title, "Informationen");
  EXPECT_EQ(r.Captions(), QStringList({"OK"}));
  EXPECT_EQ(r.x, f.Left() + 350);
  EXPECT_EQ(r.y, f.Top() + 250);
  EXPECT_EQ(whileAsked, FileBytes(Recipe("Alt.rzt")));
  // Equality alone would also hold if nothing had been written, so the first line must be the new
  // temperature.
  EXPECT_EQ(Lines(Recipe("Alt.rzt")).value(0), "66\r");
}

TEST_F(RecipeButtons, ARecipeComesBackAsItWasSaved) {
  f.RestEnabled[2]->SetChecked(true);
  f.RestBrewerCall[3]->SetChecked(true);
  f.RestStirrer[10]->SetChecked(true);
  f.RestTemperature[2]->SetText("63");
  f.RestDuration[2]->SetText("45");
  f.RestStirrerOn[4]->SetText("30");
  f.RestStirrerOff[4]->SetText("90");
  f.RestCallText[3]->SetText(" Jodprobe; ok? ");
  f.RestName[2]->SetText("Maltoserast");
  f.RestName[5]->SetText("");  // saved empty, loaded as the default
  f.RestModeBox[6]->SetText("Rastspezifisch");
  Save(Recipe("Runde.rzt"));
  EXPECT_EQ(Lines(Recipe("Runde.rzt")).value(84), "\r");

  // A second kettle starts with its own first-start table, so the values checked below can only
  // have come from the file.
  Kettle other;
  TForm1& g = *other.form;
  other.fileDialogs.Answer(Recipe("Runde.rzt"));
  g.BitBtn8->Click();
  EXPECT_TRUE(ErrorBoxes(other).empty());
  EXPECT_TRUE(g.RestEnabled[2]->Checked());
  EXPECT_FALSE(g.RestEnabled[1]->Checked());
  EXPECT_TRUE(g.RestBrewerCall[3]->Checked());
  EXPECT_TRUE(g.RestStirrer[10]->Checked());
  EXPECT_EQ(g.RestTemperature[2]->Text(), "63");
  EXPECT_EQ(g.RestDuration[2]->Text(), "45");
  EXPECT_EQ(g.RestStirrerOn[4]->Text(), "30");
  EXPECT_EQ(g.RestStirrerOff[4]->Text(), "90");
  EXPECT_EQ(g.RestCallText[3]->Text(), " Jodprobe; ok? ");
  EXPECT_EQ(g.RestName[2]->Text(), "Maltoserast");
  EXPECT_EQ(g.RestEnabled[2]->Caption(), "Maltoserast");
  EXPECT_EQ(g.RestName[5]->Text(), "Rast 5");
  EXPECT_EQ(g.RestModeBox[6]->Text(), "Rastspezifisch");
  EXPECT_EQ(g.Caption(), "Zymatron V01.52 - Runde");
}

// No field cuts what it holds: a name longer than Qt's default limit of 32,767 characters is
// saved whole and comes back whole.
TEST_F(RecipeButtons, ALongNameOrTextIsSavedAndLoadedWhole) {
  // Two different halves make up the text, so a cut or a mixed-up part would be noticed as well as
  // a wrong length.
  const QString name(40000, u'n'), text = QString(20000, u'x') + QString(20000, u'y');
  f.RestName[1]->SetText(name);
  f.RestCallText[1]->SetText(text);
  Save(Recipe("Lang.rzt"));
  EXPECT_EQ(Lines(Recipe("Lang.rzt")).value(80).size(), 40001) << "the name and its CR";
  Kettle other;
  other.fileDialogs.Answer(Recipe("Lang.rzt"));
  other.form->BitBtn8->Click();
  EXPECT_EQ(other.form->RestName[1]->Text(), name);
  EXPECT_EQ(other.form->RestCallText[1]->Text(), text);
}

TEST_F(RecipeButtons, TheSampleRecipesLoadFromAnyFolder) {
  const QString elsewhere = k.path("log/Helles.rzt");
  QFile::copy(QStringLiteral(ZYMATRON_SOURCE_DIR "/data/Rezepte/Helles.rzt"), elsewhere);
  Load(elsewhere);
  EXPECT_TRUE(ErrorBoxes(k).empty());
  EXPECT_EQ(f.RecipeName, "Helles");
  EXPECT_EQ(f.Caption(), "Zymatron V01.52 - Helles");
  EXPECT_EQ(f.RestName[2]->Text(), "Eiweißrast");
  EXPECT_TRUE(f.RestEnabled[5]->Checked());
  EXPECT_FALSE(f.RestEnabled[6]->Checked());

  Load(QStringLiteral(ZYMATRON_SOURCE_DIR "/data/Rezepte/Weizen.rzt"));
  EXPECT_TRUE(ErrorBoxes(k).empty());
  EXPECT_EQ(f.RestName[2]->Text(), "Ferulasäurerast");
  EXPECT_TRUE(f.RestEnabled[6]->Checked());
  // Written exactly as the program writes them.
  for (const char* name : {"Helles.rzt", "Weizen.rzt"}) {
    const QString shipped = QStringLiteral(ZYMATRON_SOURCE_DIR "/data/Rezepte/") + name;
    Load(shipped);
    Save(Recipe("Kopie.rzt"));
    // Loading and saving must reproduce the shipped bytes, so a change of line order, line ends,
    // encoding or boolean spelling fails here.
    EXPECT_EQ(FileBytes(Recipe("Kopie.rzt")), FileBytes(shipped)) << name;
  }
}

TEST_F(RecipeButtons, ABadFileLeavesTheTableAndTheNameAsTheyWere) {
  f.RestTemperature[1]->SetText("55");
  f.RestEnabled[1]->SetChecked(true);
  QList<QByteArray> lines = FirstStartLines().mid(0, 40);  // stops at line 41, empty
  // A marker for partial loading: if the table were filled before the booleans are parsed, rest 1
  // would show 99 instead of 55.
  lines[0] = "99";
  Write(Recipe("Kurz.rzt"), FileOf(lines));
  Load(Recipe("Kurz.rzt"));
  EXPECT_EQ(ErrorBoxes(k), std::vector<std::string>{"'' ist kein gültiger boolescher Wert."});
  EXPECT_EQ(f.RestTemperature[1]->Text(), "55");
  EXPECT_TRUE(f.RestEnabled[1]->Checked());
  EXPECT_EQ(f.RecipeName, "noname");
  EXPECT_FALSE(f.WorkTextFile.IsOpen());

  Load(Recipe("Gibtsnicht.rzt"));
  EXPECT_EQ(ErrorBoxes(k).back(), "Datei nicht gefunden.");
  EXPECT_EQ(f.RecipeName, "noname");
}

TEST_F(RecipeButtons, ASettingsFileLoadsAsARecipe) {
  QList<QByteArray> lines = FirstStartLines();
  // Entry 80 is the name of rest 1. The eleven options appended next make 111 lines, of which the
  // recipe reader uses the first 100.
  lines[80] = "Einmaischen";
  for (const char* option :
       {"Alarm still", "FALSE", "FALSE", "FALSE", "FALSE", "FALSE", "ETA", "TRUE", "FALSE", "FALSE", "20"})
    lines << option;
  Write(k.path("Setup/settings.txt"), FileOf(lines));
  Load(k.path("Setup/settings.txt"));
  EXPECT_TRUE(ErrorBoxes(k).empty());
  EXPECT_EQ(f.RestName[1]->Text(), "Einmaischen");
  EXPECT_EQ(f.Button1->Caption(), "Alarm pulsen") << "the options are not read";
  EXPECT_TRUE(f.CheckBox32->Checked());
  EXPECT_EQ(f.RecipeName, "settings");
}

TEST_F(RecipeButtons, CancellingChangesNothing) {
  f.RestTemperature[1]->SetText("55");
  const QStringList before = QDir(k.path("Rezepte")).entryList(QDir::Files);
  // An empty optional is the cancelled dialog, once for saving and once for loading.
  k.fileDialogs.Answer(std::nullopt);
  f.BitBtn9->Click();
  k.fileDialogs.Answer(std::nullopt);
  f.BitBtn8->Click();
  EXPECT_EQ(f.RestTemperature[1]->Text(), "55");
  EXPECT_EQ(f.RecipeName, "noname");
  EXPECT_EQ(f.Caption(), "Zymatron V01.52");
  EXPECT_EQ(QDir(k.path("Rezepte")).entryList(QDir::Files), before);
  EXPECT_TRUE(k.dialogs.shown.empty());
}

TEST_F(RecipeButtons, ASaveThatFailsKeepsTheNameAndLeavesNoPartialFile) {
  // The folder "Fehlt" has not been created, so the file cannot be written there.
  Save(k.path("Fehlt/Neu.rzt"));
  ASSERT_EQ(ErrorBoxes(k).size(), 1u);
  EXPECT_EQ(f.RecipeName, "noname");
  EXPECT_EQ(f.Caption(), "Zymatron V01.52");
  EXPECT_FALSE(f.WorkTextFile.IsOpen());

  // A file that cannot be replaced stays as it was, and nothing is left beside it.
  QDir().mkpath(Recipe("Ordner.rzt"));
  // A folder now occupies the target name, so the new file cannot take its place.
  Save(Recipe("Ordner.rzt"));
  // The list still holds the box of the first failed save, hence two.
  EXPECT_EQ(ErrorBoxes(k).size(), 2u);
  EXPECT_TRUE(QFileInfo(Recipe("Ordner.rzt")).isDir());
  EXPECT_FALSE(QFile::exists(Recipe("Ordner.rzt.tmp")));
  EXPECT_EQ(f.RecipeName, "noname");
}
