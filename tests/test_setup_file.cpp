// The setup file through the main window: what the reader puts into the controls and the
// variables, what the writer writes, and the settings-tab handlers the reader sets off.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>
#include <map>

#include "kettle.h"
#include "platform/errors.h"
#include "platform/runtime.h"
#include "platform/textfile.h"

using namespace Qt::Literals::StringLiterals;

// GoogleTest looks this function up through the namespace of QString, which is the global one, so
// it stands outside the unnamed namespace below. Without it a failed comparison would print the
// string as a sequence of characters instead of readable text.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Builds the path from the source directory fixed at compile time, so the tests find the shipped
// files whatever the working directory is. The macro has to expand to a string literal, because it
// is joined with "/data/" by literal concatenation.
QString SourceFile(const char* relative) {
  return QStringLiteral(ZYMATRON_SOURCE_DIR "/data/") + QLatin1String(relative);
}

// Gives the lines without their ends, decoded from Windows-1252. Only CR LF separates lines; a
// file with bare LF ends would come back as a single line.
QStringList LinesOf(const QByteArray& bytes) {
  QStringList lines = FromCp1252(bytes).split(u"\r\n"_s);
  // A file that ends with CR LF leaves one empty piece after the split. Dropping it makes the size
  // equal the number of lines, and empty input gives an empty list.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// The inverse of LinesOf: the last line gets its CR LF too, and an empty list gives a file of zero
// bytes, which the short-file test uses.
QByteArray BytesOf(const QStringList& lines) {
  QByteArray out;
  for (const QString& l : lines) out += ToCp1252(l) + "\r\n";
  return out;
}

const QStringList& Standard() {
  // Read once, on the first call, from the source tree. The tests write only to folders of their
  // own, so the cached lines stay valid for the whole run.
  static const QStringList lines = LinesOf(FileBytes(SourceFile("Setup/Standard_Setup.txt")));
  return lines;
}

// The key of line n as the writer writes it, ";" included.
QString Key(int n) {
  const QString& l = Standard()[n - 1];
  return l.left(l.lastIndexOf(u';') + 1);
}

// The standard lines with some values replaced.
QStringList With(std::map<int, QString> values, QStringList lines = Standard()) {
  // The key comes from the standard file even if the caller passes lines of its own; only the
  // lines named in the map are rebuilt. Each number has to lie within both lists, as neither index
  // is checked here.
  for (const auto& [n, v] : values) lines[n - 1] = Key(n) + v;
  return lines;
}

// Runs the call and turns the program's own Exception into its message, so that success and
// failure can both be compared as text. An empty result stands for "no error". Other exception
// types pass through and fail the test.
template <class F>
QString ErrorOf(F&& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.Message();
  }
  return {};
}

// Compares real values as the text the program's own formatting gives, so 2.0 is expected as "2"
// and 0.7 as "0.7" with no tolerance to choose.
QString Real(long double v) { return FloatToStr(v); }

// GoogleTest builds a new fixture for each test, so no test sees the controls or files of another.
// Within one test the window stays the same over several loads, and many tests use that: what a
// control shows after a bad line is what the load before it left there.
struct SetupFile : ::testing::Test {
  // Has to stay the first member: members are initialized in the order of declaration, and both
  // the form reference and the file path below are taken from it.
  Kettle k{Kettle::FormOnly};
  TForm1& f = *k.form;
  const QString file = k.path("Setup/Setup.txt");

  void Write(const QStringList& lines) { WriteFileBytes(file, BytesOf(lines)); }
  // Replaces the setup file and reads it into the form. The result is the error message, or empty
  // if the load went through; on an error the lines read before it have already taken effect.
  QString Load(const QStringList& lines) {
    Write(lines);
    return ErrorOf([&] { f.LoadSetupFile(file); });
  }
  // Reads the file again on each call, so it shows the state after the latest save.
  QStringList Saved() const { return LinesOf(FileBytes(file)); }
  // What the caller's save after a load writes: the load itself writes no file.
  QStringList SavedAfterLoad() {
    f.SaveSetupAndApply();
    return Saved();
  }
};

// ---- the standard settings

TEST_F(SetupFile, StandardFilesLoadAndSaveToTheSameBytes) {
  for (const char* name : {"Setup/Setup.txt", "Setup/Standard_Setup.txt"}) {
    const QByteArray original = FileBytes(SourceFile(name));
    ASSERT_EQ(LinesOf(original).size(), 47) << name;
    // The round trip runs on a copy, so that the program's own Setup.txt can serve as the witness
    // that a load leaves it alone.
    const QString copy = k.path(u"Setup/copy.txt"_s);
    WriteFileBytes(copy, original);
    const QByteArray setupBefore = FileBytes(file);
    f.LoadSetupFile(copy);
    EXPECT_EQ(FileBytes(file), setupBefore) << name << ": a load writes no file";
    f.SaveSetupFile(copy);
    // Comparing bytes rather than lines also covers the encoding, the line ends and the escaped
    // blanks.
    EXPECT_EQ(FileBytes(copy), original) << name;
  }
  EXPECT_EQ(f.ComboBox16->Text(), "0");
  EXPECT_EQ(f.ComboBox33->Text(), "5 Sekunden");
  // Relay 3 stands for bit 32 on the Denkovi card; this value is derived on loading and has no
  // line of its own in the file.
  EXPECT_EQ(f.Setup.DenkoviPumpBit, 32);
}

TEST_F(SetupFile, FormDefaultsAreTheStandardExceptDeviceIndexAndRelayNumbers) {
  // The form leaves the device index empty, so the take-over after writing fails on it.
  EXPECT_EQ(ErrorOf([&] { f.SaveSetupFile(file); }), "'' ist kein gültiger Integerwert");
  // The complete file is there although the call failed, because writing comes before the
  // take-over into the variables. The three relay lines read "1" since the form starts with that
  // number in each of their controls.
  EXPECT_EQ(Saved(), With({{9, u""_s}, {12, u"1"_s}, {13, u"1"_s}, {14, u"1"_s}}));
  const QByteArray bytes = FileBytes(file);
  // The literal is broken after \xFC because a hex escape takes in as many hex digits as follow,
  // and the "b" of "über" is one. The same goes for the breaks before "F", "E" and "1" in the path
  // checks further down.
  EXPECT_TRUE(
      bytes.startsWith("Installationsverzeichnis;Standard\r\n"
                       "Steuerung \xFC"
                       "ber \"BATCH\", \"USB oder \"LPT\";USB\r\n"));
  EXPECT_TRUE(bytes.contains("\r\nUSB-Karten-Typ \"Denkovi\" oder \"KMTronic\";Denkovi\r\n"));
  // Byte 0x80 is the euro sign in Windows-1252, and three of them stand for one blank in the
  // values that are escaped.
  EXPECT_TRUE(bytes.endsWith("\r\nLogging-Takt;5\x80\x80\x80Sekunden\r\n"));
}

// ---- fallbacks

using Getter = std::function<QString(TForm1&)>;

// Every value differs from its line's fallback, so a fallback shows.
QStringList Distinct() {
  std::map<int, QString> v{{2, u"BATCH"_s},    {3, u"632"_s},
                           {4, u"4"_s},        {5, u"16"_s},
                           {6, u"32"_s},       {7, u"64"_s},
                           {8, u"KMTronic"_s}, {9, u"3"_s},
                           {10, u"COM5"_s},    {11, u"2"_s},
                           {12, u"3"_s},       {13, u"4"_s},
                           {14, u"1"_s},       {23, u"1.5"_s},
                           {34, u"1.2"_s},     {35, u"1.3"_s},
                           {36, u"1"_s},       {37, u"sensor.txt"_s},
                           {40, u"1"_s},       {41, u"2.5"_s},
                           {42, u"Pumpe"_s},   {43, u"1.7"_s},
                           {44, u"2"_s},       {45, u"Stunden"_s},
                           {46, u"Minuten"_s}, {47, u"30€€€Sekunden"_s}};
  // The line number is part of each path, so a value that lands in the wrong one of the eight
  // variables shows up as well.
  for (int n = 15; n <= 22; ++n) v[n] = u"/opt/Brau€€€Skripte/%1.sh"_s.arg(n);
  // 7 is the fallback of none of the ten pulse lines, whose fallbacks are 0, 5, 8 and 10.
  for (int n = 24; n <= 33; ++n) v[n] = u"7"_s;
  return With(v);
}

TEST_F(SetupFile, AnUnusableLineGivesItsFallbackAndTheControlKeepsAUsableText) {
  struct Case {
    int line;
    QString text;  // the whole line
    Getter value;  // the variable, or the control for lines without one
    QString fallback;
    // Left empty where value already looks at the control itself; the check of the kept text is
    // then skipped.
    Getter control = {};
    QString kept = {};  // the control's text from before
  };
  // These helpers turn a pointer to member into a Getter. The form is passed in only when the
  // Getter is called, so the table can be built once and read after each load.
  auto combo = [](TComboBox* TForm1::*c) { return Getter([c](TForm1& f) { return (f.*c)->Text(); }); };
  auto edit = [](TEdit* TForm1::*e) { return Getter([e](TForm1& f) { return (f.*e)->Text(); }); };
  auto box = [](TCheckBox* TForm1::*b) {
    return Getter([b](TForm1& f) { return (f.*b)->Checked() ? u"ticked"_s : u"clear"_s; });
  };
  auto text = [](QString TSetupParameters::*v) { return Getter([v](TForm1& f) { return f.Setup.*v; }); };
  // The generic parameter lets one helper serve all integer members, whatever their width; the
  // comparison is made on the decimal text.
  auto integer = [](auto TSetupParameters::*v) {
    return Getter([v](TForm1& f) { return QString::number(f.Setup.*v); });
  };
  auto real = [](long double TSetupParameters::*v) { return Getter([v](TForm1& f) { return Real(f.Setup.*v); }); };
  using S = TSetupParameters;
  using F = TForm1;
  // The numeric lines are broken in different ways: no value, letters, "2.0" where an integer is
  // due, a number too large for 32 bits, and "2,0" with a comma. Text lines are blanked as a
  // whole, because an empty text after the key is a usable value. For the temperature file a path
  // that climbs out of its folder or starts at the root counts as unusable too.
  std::vector<Case> cases{
      {1, u""_s, [](F& f) { return f.AppDir == f.platform.appDir ? u"unchanged"_s : f.AppDir; }, u"unchanged"_s},
      {2, u""_s, text(&S::HardwareInterface), u"LPT"_s, combo(&F::ComboBox1), u"BATCH"_s},
      {3, u"LPT-Port;abc"_s, integer(&S::LptPort), u"888"_s, combo(&F::ComboBox8), u"632"_s},
      {4, u"LPT-Heizung;"_s, integer(&S::LptHeatingBit), u"1"_s, combo(&F::ComboBox9), u"4"_s},
      {5, u"LPT-Ruehrwerk;2.0"_s, integer(&S::LptStirrerBit), u"2"_s, combo(&F::ComboBox10), u"16"_s},
      {6, u"LPT-Pumpe;x"_s, integer(&S::LptPumpBit), u"8"_s, combo(&F::ComboBox11), u"32"_s},
      {7, u"LPT-Alarm;99999999999"_s, integer(&S::LptAlarmBit), u"128"_s, combo(&F::ComboBox12), u"64"_s},
      {8, u"   "_s, text(&S::UsbCardType), u"Denkovi"_s, combo(&F::ComboBox2), u"KMTronic"_s},
      {9, u"Denkovi-Device-Index;"_s, integer(&S::DenkoviDeviceIndex), u"0"_s, combo(&F::ComboBox16), u"3"_s},
      {10, u""_s, text(&S::KmtronicComPort), u"COM3"_s, combo(&F::ComboBox7), u"COM5"_s},
      {11, u"USB-Heizung;"_s, integer(&S::UsbHeatingRelay), u"1"_s, combo(&F::ComboBox3), u"2"_s},
      {12, u"USB-Ruehrwerk;"_s, integer(&S::UsbStirrerRelay), u"2"_s, combo(&F::ComboBox4), u"3"_s},
      {13, u"USB-Pumpe;"_s, integer(&S::UsbPumpRelay), u"3"_s, combo(&F::ComboBox5), u"4"_s},
      {14, u"USB-Alarm;"_s, integer(&S::UsbAlarmRelay), u"4"_s, combo(&F::ComboBox6), u"1"_s},
      {15, u""_s, text(&S::BatchHeatingOnFile), u"none"_s, edit(&F::Edit54), u"/opt/Brau Skripte/15.sh"_s},
      {16, u""_s, text(&S::BatchHeatingOffFile), u"none"_s, edit(&F::Edit55), u"/opt/Brau Skripte/16.sh"_s},
      {17, u""_s, text(&S::BatchStirrerOnFile), u"none"_s, edit(&F::Edit56), u"/opt/Brau Skripte/17.sh"_s},
      {18, u""_s, text(&S::BatchStirrerOffFile), u"none"_s, edit(&F::Edit57), u"/opt/Brau Skripte/18.sh"_s},
      {19, u""_s, text(&S::BatchPumpOnFile), u"none"_s, edit(&F::Edit58), u"/opt/Brau Skripte/19.sh"_s},
      {20, u""_s, text(&S::BatchPumpOffFile), u"none"_s, edit(&F::Edit59), u"/opt/Brau Skripte/20.sh"_s},
      {21, u""_s, text(&S::BatchAlarmOnFile), u"none"_s, edit(&F::Edit60), u"/opt/Brau Skripte/21.sh"_s},
      {22, u""_s, text(&S::BatchAlarmOffFile), u"none"_s, edit(&F::Edit61), u"/opt/Brau Skripte/22.sh"_s},
      {23, u"Taktungstemperatur;2,0"_s, real(&S::PulseBand), u"2"_s, combo(&F::ComboBox13), u"1.5"_s},
      {24, u"Einschaltpuls bis 60°C;"_s, integer(&S::PulseOn60), u"5"_s, combo(&F::ComboBox14), u"7"_s},
      {25, u"Ausschaltpuls bis 60°C;"_s, integer(&S::PulseOff60), u"10"_s, combo(&F::ComboBox15), u"7"_s},
      {26, u"Einschaltpuls bis 70°C;"_s, integer(&S::PulseOn70), u"8"_s, combo(&F::ComboBox17), u"7"_s},
      {27, u"Ausschaltpuls bis 70°C;"_s, integer(&S::PulseOff70), u"10"_s, combo(&F::ComboBox18), u"7"_s},
      {28, u"Einschaltpuls bis 80°C;"_s, integer(&S::PulseOn80), u"10"_s, combo(&F::ComboBox19), u"7"_s},
      {29, u"Ausschaltpuls bis 80°C;"_s, integer(&S::PulseOff80), u"10"_s, combo(&F::ComboBox20), u"7"_s},
      {30, u"Einschaltpuls bis 90°C;"_s, integer(&S::PulseOn90), u"10"_s, combo(&F::ComboBox21), u"7"_s},
      {31, u"Ausschaltpuls bis 90°C;"_s, integer(&S::PulseOff90), u"5"_s, combo(&F::ComboBox22), u"7"_s},
      {32, u"Einschaltpuls bis 100°C;"_s, integer(&S::PulseOn100), u"10"_s, combo(&F::ComboBox24), u"7"_s},
      {33, u"Ausschaltpuls bis 100°C;"_s, integer(&S::PulseOff100), u"0"_s, combo(&F::ComboBox23), u"7"_s},
      {34, u"Überschwingungsdämpfung;"_s, real(&S::GradientLimitSetting), u"0.5"_s, combo(&F::ComboBox25), u"1.2"_s},
      {35, u"Schalthysterese Heizung;-"_s, real(&S::HeatingHysteresis), u"0.5"_s, combo(&F::ComboBox26), u"1.3"_s},
      {36, u"Batchwiederholung;ja"_s, box(&F::CheckBox35), u"clear"_s},
      {37, u""_s, text(&S::TemperatureFileName), u"none"_s, edit(&F::Edit62), u"sensor.txt"_s},
      {37, u"Temperatur-Textdatei;..\\Setup\\Setup.txt"_s, text(&S::TemperatureFileName), u"none"_s, edit(&F::Edit62),
       u"sensor.txt"_s},
      {37, u"Temperatur-Textdatei;/etc/passwd"_s, text(&S::TemperatureFileName), u"none"_s, edit(&F::Edit62),
       u"sensor.txt"_s},
      {40, u"Autostart Externe_Sensorsoftware.bat;"_s, box(&F::CheckBox40), u"clear"_s},
      {41, u"Aufheizrate pro Minute;x"_s, real(&S::HeatingRatePerMinute), u"1"_s, combo(&F::ComboBox27), u"2.5"_s},
      {42, u""_s, [](F& f) { return f.Relay4Role + u" / "_s + f.ComboBox28->Text(); },
       u"Kühlung / Heizung, Rührwerk, Kühlung, Alarm"_s},
      {43, u"Schalthysterese Kühlung;"_s, real(&S::CoolingHysteresis), u"1"_s, combo(&F::ComboBox29), u"1.7"_s},
      {44, u"Rastbegin temperaturabhängig;zwei"_s,
       [](F& f) { return f.ComboBox31->Text() + u" / "_s + QString::number(f.RestStartMode); },
       u"Bei Rasttemperaturüberschreitung / 1"_s},
      {45, u""_s, combo(&F::ComboBox30), u"Minuten"_s},
      {46, u""_s, combo(&F::ComboBox32), u"Sekunden"_s},
      {47, u" "_s, combo(&F::ComboBox33), u"5 Sekunden"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    SCOPED_TRACE(c.text.toStdString());
    // Also undoes the case before: the controls and variables are back at their distinct values
    // before the next line is broken.
    ASSERT_EQ(Load(Distinct()), "") << "every line usable: sets every control and variable";
    // Up to line 43 the file ends before the save after line 44, which would take every
    // setting over from its control again.
    QStringList broken = Distinct().mid(0, std::max(43, c.line));
    broken[c.line - 1] = c.text;
    const QString error = Load(broken);
    EXPECT_EQ(error, c.line == 47 ? u""_s : u"Listenindex überschreitet das Maximum (%1)"_s.arg(broken.size()));
    EXPECT_EQ(c.value(f), c.fallback);
    // Variable and control differ at this point: the variable has the fallback, the control still
    // shows the value of the load before.
    if (c.control) {
      EXPECT_EQ(c.control(f), c.kept);
    }
  }
}

TEST_F(SetupFile, AfterTheSaveOfTheLoadTheVariablesFollowTheirControls) {
  EXPECT_EQ(Load(With({{3, u"abc"_s}})), "");
  EXPECT_EQ(f.Setup.LptPort, 888);
  EXPECT_EQ(f.ComboBox8->Text(), "888");

  f.ComboBox8->SetText(u"632"_s);
  // Two bad lines at once, one with a control changed by hand and one with a control left as
  // loaded, show that the controls win in both cases.
  EXPECT_EQ(Load(With({{3, u"abc"_s}, {25, u""_s}})), "");
  EXPECT_EQ(f.Setup.LptPort, 632) << "the fallback 888 lasted only until the save after line 44";
  EXPECT_EQ(f.Setup.PulseOff60, 5);
  EXPECT_EQ(SavedAfterLoad()[2], "LPT-Port;632");
}

// A control that holds no usable text gets the fallback too; otherwise the save in the
// load fails on it and the file is written back with the same unusable line.
TEST_F(SetupFile, AnUnusableControlTextIsReplacedByTheFallbackSoTheLoadCompletes) {
  // One of combo and edit is set in each row and the other is null; both the preparation and the
  // check choose by that.
  struct Case {
    int line;
    QString value;
    TComboBox* TForm1::*combo;
    TEdit* TForm1::*edit;
    QString before, after;
  };
  // In most rows the control is unusable beforehand as well, so there is no earlier text to keep.
  // The fallback is written in the control's own notation: "2,0" is not a number here and becomes
  // "2.0", with a point.
  const std::vector<Case> cases{
      {9, u""_s, &TForm1::ComboBox16, nullptr, u""_s, u"0"_s},  // the form default of the device index
      {9, u"x"_s, &TForm1::ComboBox16, nullptr, u""_s, u"0"_s},
      {3, u"abc"_s, &TForm1::ComboBox8, nullptr, u"abc"_s, u"888"_s},
      {23, u""_s, &TForm1::ComboBox13, nullptr, u"2,0"_s, u"2.0"_s},
      {41, u"x"_s, &TForm1::ComboBox27, nullptr, u""_s, u"1.0"_s},
      {11, u""_s, &TForm1::ComboBox3, nullptr, u""_s, u"1"_s},
      {37, u"../x"_s, nullptr, &TForm1::Edit62, u"/etc/x"_s, u"none"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    if (c.combo) (f.*c.combo)->SetText(c.before);
    if (c.edit) (f.*c.edit)->SetText(c.before);
    ASSERT_EQ(Load(With({{c.line, c.value}})), "");
    EXPECT_EQ(c.combo ? (f.*c.combo)->Text() : (f.*c.edit)->Text(), c.after);
    // The whole file is compared, so the repair has to show in its own line and leave the other 46
    // at the standard.
    EXPECT_EQ(SavedAfterLoad(), With({{c.line, c.after}}));
  }
}

TEST_F(SetupFile, AnEmptyDeviceIndexNoLongerStopsEveryLaterStart) {
  Write(With({{9, u""_s}}));
  // Each Kettle has a folder of its own, so the setup file is copied in before the load and back
  // out after the save. The second round therefore reads what the first one left behind.
  for (int start = 0; start < 2; ++start) {
    Kettle next{Kettle::FormOnly};  // a fresh window each start, its device index empty
    WriteFileBytes(next.path("Setup/Setup.txt"), FileBytes(file));
    ASSERT_EQ(ErrorOf([&] { next.form->LoadSetupFile(next.path("Setup/Setup.txt")); }), "") << start;
    EXPECT_EQ(next.form->Setup.DenkoviDeviceIndex, 0);
    next.form->SaveSetupAndApply();  // as the start-up does after the load
    WriteFileBytes(file, FileBytes(next.path("Setup/Setup.txt")));
  }
  EXPECT_EQ(Saved()[8], "Denkovi-Device-Index;0");
}

TEST_F(SetupFile, AWronglyTypedValueIsStillReportedByTheSave) {
  ASSERT_EQ(Load(Standard()), "");
  f.ComboBox16->SetText(u"x"_s);  // as typed; its own change handler is not wired yet
  f.CheckBox35->Click();
  ASSERT_EQ(k.dialogs.shown.size(), 1u);
  EXPECT_EQ(k.dialogs.shown[0].request.text, "'x' ist kein gültiger Integerwert.");
  EXPECT_EQ(Saved()[8], "Denkovi-Device-Index;x") << "the file is written before the take-over";
  // The box is ticked before its handler saves, so the new state is already in the file although
  // the take-over failed.
  EXPECT_EQ(Saved()[35], "Batchwiederholung;1");
}

// ---- single lines

TEST_F(SetupFile, KeysAreNotCheckedOnlyPositionsCount) {
  EXPECT_EQ(Load(With({{3, u"632"_s}}, With({}).replaceInStrings(u"LPT-Port;"_s, u"Irgendwas;"_s))), "");
  EXPECT_EQ(f.ComboBox8->Text(), "632");
  QStringList lines = Standard();
  // A blank separates key and value just as ";" does, so 956 is found in a line without any
  // semicolon.
  lines[2] = u"LPT-Port 956"_s;
  EXPECT_EQ(Load(lines), "");
  EXPECT_EQ(f.Setup.LptPort, 956);

  lines = With({{3, u"632"_s}});
  lines.insert(2, u""_s);  // 48 lines: every later value moves one line down, the last is ignored
  EXPECT_EQ(Load(lines), "");
  EXPECT_EQ(f.ComboBox8->Text(), "956") << "the blank line 3 is unusable, the control keeps its text";
  EXPECT_EQ(f.ComboBox9->Text(), "632");
  EXPECT_EQ(f.ComboBox33->Text(), "Sekunden") << "line 47 now holds the stirrer unit";
}

TEST_F(SetupFile, AnEmptyTextIsTaken) {
  EXPECT_EQ(Load(With({{2, u""_s}, {42, u""_s}})), "");
  EXPECT_EQ(f.Setup.HardwareInterface, "");
  EXPECT_EQ(f.ComboBox1->Text(), "");
  EXPECT_EQ(f.Relay4Role, "");
  // The role of relay 4 is the third entry of this text, so an empty role leaves a gap between the
  // two commas.
  EXPECT_EQ(f.ComboBox28->Text(), "Heizung, Rührwerk, , Alarm");
}

TEST_F(SetupFile, TheFirstLineMovesTheBaseDirectoryAsWritten) {
  struct Case {
    QString line;
    QString appDir;  // "*" for unchanged
  };
  const std::vector<Case> cases{
      {u"Installationsverzeichnis;Standard"_s, u"*"_s},
      {u"Installationsverzeichnis;standard"_s, u"standard"_s},
      {u"Installationsverzeichnis;"_s, u""_s},
      {u"Installationsverzeichnis;C:\\Brauen\\"_s, u"C:\\Brauen\\"_s},
      {u"Installationsverzeichnis;/srv/brau€€€haus/"_s, u"/srv/brau€€€haus/"_s},  // not unescaped
      {u""_s, u"*"_s},
  };
  // A base directory as written may be relative: what the load leaves there (the folder
  // lock) lands in a folder of the test's own.
  QTemporaryDir cwd;
  // The working directory belongs to the whole process and has to be put back for the tests that
  // follow. The loop uses EXPECT for that reason: a failed ASSERT would return at once and skip
  // the restore at the end.
  const QString formerCwd = QDir::currentPath();
  QDir::setCurrent(cwd.path());
  for (const Case& c : cases) {
    // A case before may have moved the base directory, and the cases marked "*" are only
    // meaningful from the known start.
    f.AppDir = k.appDir;
    QStringList lines = Standard().mid(0, 43);  // no save: the paths need not exist
    lines[0] = c.line;
    EXPECT_EQ(Load(lines), "Listenindex überschreitet das Maximum (43)");
    EXPECT_EQ(f.AppDir, c.appDir == "*" ? k.appDir : c.appDir) << c.line.toStdString();
  }
  QDir::setCurrent(formerCwd);
}

TEST_F(SetupFile, ABaseDirectoryElsewhereTakesEverySaveThereWithLineOneStandard) {
  QTemporaryDir other;
  // The folder is made beforehand because the save expects to find Setup below the new base
  // directory.
  QDir().mkpath(other.path() + u"/Setup"_s);
  // The closing slash matters: the path of the file is the base directory and "Setup/Setup.txt"
  // put together with nothing in between.
  const QString otherDir = other.path() + u'/';
  const QByteArray before = BytesOf(With({{1, otherDir}}));
  WriteFileBytes(file, before);
  f.LoadSetupFile(file);
  EXPECT_EQ(f.AppDir, otherDir);
  f.SaveSetupAndApply();
  EXPECT_EQ(FileBytes(file), before) << "the program's own file stays as it was";
  EXPECT_EQ(FileBytes(otherDir + u"Setup/Setup.txt"_s), FileBytes(SourceFile("Setup/Standard_Setup.txt")));
}

TEST_F(SetupFile, RelayNumbersTakeTheFirstDigitAndGiveTheDenkoviBits) {
  struct Case {
    QString value;
    int relay, bit;
  };
  // Relay n gives bit 2^(2n-1) for the numbers 1 to 3: 2, 8 and 32. "12" is cut to its first digit
  // and gives 2. The 9 is stored as it is but yields 128.
  for (const Case& c : std::vector<Case>{{u"3"_s, 3, 32}, {u"12"_s, 1, 2}, {u"9"_s, 9, 128}, {u"2"_s, 2, 8}}) {
    ASSERT_EQ(Load(With({{11, c.value}})), "");
    EXPECT_EQ(f.Setup.UsbHeatingRelay, c.relay) << c.value.toStdString();
    EXPECT_EQ(f.Setup.DenkoviHeatingBit, c.bit) << c.value.toStdString();
    EXPECT_EQ(f.ComboBox3->Text(), c.value) << "the control shows the value whole";
  }
  // Pump and alarm are told apart although their lines come in the other order.
  ASSERT_EQ(Load(With({{13, u"1"_s}, {14, u"2"_s}})), "");
  EXPECT_EQ(f.Setup.DenkoviPumpBit, 2);
  EXPECT_EQ(f.Setup.DenkoviAlarmBit, 8);
}

TEST_F(SetupFile, BlanksOfPathsAndTheLogIntervalTravelEscapedOtherLinesPlain) {
  f.Edit54->SetText(u"C:\\Program Files\\Brau\\Heizung Ein.bat"_s);
  f.Edit62->SetText(u"Kessel 1\\log.txt"_s);
  f.ComboBox33->SetText(u"30 Sekunden"_s);
  f.ComboBox7->SetText(u"COM 3"_s);
  // The form starts with an empty device index, on which the take-over would stop with an
  // exception. Tests that save without a load before it set the index first.
  f.ComboBox16->SetText(u"0"_s);
  f.SaveSetupFile(file);
  const QByteArray bytes = FileBytes(file);
  EXPECT_TRUE(
      bytes.contains("\r\nBatch-Heizung-Ein;C:\\Program\x80\x80\x80"
                     "Files\\Brau\\Heizung\x80\x80\x80"
                     "Ein.bat\r\n"));
  EXPECT_TRUE(
      bytes.contains("\r\nTemperatur-Textdatei;Kessel\x80\x80\x80"
                     "1\\log.txt\r\n"));
  EXPECT_TRUE(bytes.contains("\r\nLogging-Takt;30\x80\x80\x80Sekunden\r\n"));
  EXPECT_TRUE(bytes.contains("\r\nUSB-Port;COM 3\r\n"));
  // The escape exists only in the file; after the save the variable holds the path with its plain
  // blanks.
  EXPECT_EQ(f.Setup.BatchHeatingOnFile, "C:\\Program Files\\Brau\\Heizung Ein.bat");

  // Clearing the control makes sure that the text checked next comes out of the file and is not
  // simply left over.
  f.Edit54->SetText(u""_s);
  f.LoadSetupFile(file);
  EXPECT_EQ(f.Edit54->Text(), "C:\\Program Files\\Brau\\Heizung Ein.bat");
  EXPECT_EQ(f.Edit62->Text(), "Kessel 1\\log.txt");
  EXPECT_EQ(f.ComboBox33->Text(), "30 Sekunden");
  EXPECT_EQ(f.ComboBox7->Text(), "3") << "an unescaped blank splits the value";

  struct Case {
    int line;
    QString value;
    TEdit* TForm1::*edit;
    QString shown;
  };
  // Six euro signs become two blanks. Quotes keep a path with plain blanks together and are
  // dropped on reading. A tab separates like a blank, so only the last piece, "b.bat", arrives.
  const std::vector<Case> cases{
      {15, u"a€€€€€€b"_s, &TForm1::Edit54, u"a  b"_s},
      {16, u"\"C:\\Meine Dateien\\aus.bat\""_s, &TForm1::Edit55, u"C:\\Meine Dateien\\aus.bat"_s},
      {17, u"C:\\a\tb.bat"_s, &TForm1::Edit56, u"b.bat"_s},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Load(With({{c.line, c.value}})), "");
    EXPECT_EQ((f.*c.edit)->Text(), c.shown) << c.line;
  }
  ASSERT_EQ(Load(With({{47, u"5 Sekunden"_s}})), "");
  EXPECT_EQ(f.ComboBox33->Text(), "Sekunden") << "written by hand with a plain blank";
}

TEST_F(SetupFile, RestStartModeIsReadAsANumberAndAppliedThroughItsSelector) {
  struct Case {
    QString value;
    QString text;
    int mode;
  };
  // Numbers without an entry of their own, such as 7, give mode 0, whereas text that is no number
  // gives the fallback 1.
  const std::vector<Case> cases{{u"1"_s, u"Bei Rasttemperaturüberschreitung"_s, 1},
                                {u"2"_s, u"Bei Rasttemperaturunterschreitung"_s, 2},
                                {u"3"_s, u"Rastspezifisch"_s, 3},
                                {u"0"_s, u"Temperaturunabhängig"_s, 0},
                                {u"7"_s, u"Temperaturunabhängig"_s, 0},
                                {u"abc"_s, u"Bei Rasttemperaturüberschreitung"_s, 1}};
  for (const Case& c : cases) {
    // Starts from a mode other than the fallback, so a result of 1 for "abc" has to come from this
    // load.
    f.RestStartMode = 2;
    ASSERT_EQ(Load(With({{44, c.value}})), "");
    EXPECT_EQ(f.ComboBox31->Text(), c.text) << c.value.toStdString();
    EXPECT_EQ(f.RestStartMode, c.mode) << c.value.toStdString();
    // The mode is written back as derived from the selector's text, so a 7 in the file becomes 0
    // with the next save.
    EXPECT_EQ(SavedAfterLoad()[43], u"Rastbegin temperaturabhängig;%1"_s.arg(c.mode));
  }
}

TEST_F(SetupFile, OfSeveralAutostartLinesTheLastWins) {
  ASSERT_EQ(Load(With({{38, u"1"_s}, {39, u"1"_s}, {40, u"1"_s}})), "");
  EXPECT_FALSE(f.CheckBox38->Checked());
  EXPECT_FALSE(f.CheckBox39->Checked());
  EXPECT_TRUE(f.CheckBox40->Checked());
  EXPECT_EQ(SavedAfterLoad().mid(37, 3), With({{40, u"1"_s}}).mid(37, 3));
  ASSERT_EQ(Load(With({{38, u"1"_s}, {40, u"TRUE"_s}})), "") << "only exactly \"1\" ticks";
  EXPECT_TRUE(f.CheckBox38->Checked());
  EXPECT_FALSE(f.CheckBox40->Checked());
}

TEST_F(SetupFile, LineThirtyFourAndThirtyFiveSetTheirOwnVariable) {
  // Both lines have the fallback 0.5, so two different values, neither of them 0.5, are needed to
  // tell the variables apart.
  ASSERT_EQ(Load(With({{34, u"0.7"_s}, {35, u"1.1"_s}})), "");
  EXPECT_EQ(Real(f.Setup.GradientLimitSetting), "0.7");
  EXPECT_EQ(Real(f.Setup.HeatingHysteresis), "1.1");
}

// ---- whole file

TEST_F(SetupFile, AShortFileAppliesItsLinesThenFailsWithoutDerivedValues) {
  // A value that no line of this file holds. If it is still there after the load, the step that
  // derives the current pulse times did not run.
  f.Setup.CurrentPulseOn = 99;
  QStringList lines = With({{24, u"20"_s}, {45, u"Stunden"_s}, {46, u"Minuten"_s}}).mid(0, 46);
  EXPECT_EQ(Load(lines), "Listenindex überschreitet das Maximum (46)");
  EXPECT_EQ(f.ComboBox32->Text(), "Minuten");
  EXPECT_EQ(f.Setup.PulseOn60, 20);
  EXPECT_EQ(f.Setup.CurrentPulseOn, 99);
  EXPECT_EQ(FileBytes(file), BytesOf(lines)) << "nothing written, not even the lines before the missing one";

  // An existing file without lines fails on the first access, with 0 in the message; a file that
  // does not exist is a different error.
  EXPECT_EQ(Load({}), "Listenindex überschreitet das Maximum (0)");
  EXPECT_EQ(ErrorOf([&] { f.LoadSetupFile(k.path("Setup/fehlt.txt")); }), "Datei nicht gefunden");
}

TEST_F(SetupFile, TheReaderSetsTheFirstPulseBandAndTheResendTimerOfItsInterface) {
  ASSERT_EQ(Load(With({{24, u"12"_s}, {25, u"34"_s}, {2, u"LPT"_s}})), "");
  EXPECT_EQ(f.Setup.CurrentPulseOn, 12);
  EXPECT_EQ(f.Setup.CurrentPulseOff, 34);
  EXPECT_FALSE(f.USB_Update_Tmr->Enabled());
  EXPECT_FALSE(f.Batch_Update_Tmr->Enabled());
  ASSERT_EQ(Load(With({{2, u"BATCH"_s}})), "");
  EXPECT_TRUE(f.Batch_Update_Tmr->Enabled());
  EXPECT_FALSE(f.USB_Update_Tmr->Enabled());
}

// ---- writing and the take-over

TEST_F(SetupFile, TheSaveEnablesTheResendTimerOfItsInterfaceAndDisablesNone) {
  struct Case {
    QString interface;
    bool usb, batch;
  };
  for (const Case& c : std::vector<Case>{
           {u"USB"_s, true, false}, {u"BATCH"_s, false, true}, {u"LPT"_s, false, false}, {u"usb"_s, false, false}}) {
    // Cleared for each case because a save only switches a timer on; one left running by the case
    // before would hide a missing switch.
    f.USB_Update_Tmr->SetEnabled(false);  // as their own handlers leave them
    f.Batch_Update_Tmr->SetEnabled(false);
    f.ComboBox16->SetText(u"0"_s);
    f.ComboBox1->SetText(c.interface);
    f.SaveSetupFile(file);
    EXPECT_EQ(f.USB_Update_Tmr->Enabled(), c.usb) << c.interface.toStdString();
    EXPECT_EQ(f.Batch_Update_Tmr->Enabled(), c.batch) << c.interface.toStdString();
    // Changing to LPT and saving again leaves a running timer running, so the expectations stay
    // the same as before. The lower-case "usb" starts none, as the name is compared exactly.
    f.ComboBox1->SetText(u"LPT"_s);
    f.SaveSetupFile(file);
    EXPECT_EQ(f.USB_Update_Tmr->Enabled(), c.usb);
    EXPECT_EQ(f.Batch_Update_Tmr->Enabled(), c.batch);
  }
}

TEST_F(SetupFile, TheTakeOverStopsAtTheFirstUnusableTextAfterTheFileIsWritten) {
  struct Case {
    std::function<void(TForm1&)> type;
    QString error;
    // The pair brackets the failing step: the first has the new value, the second still the
    // standard one although its control was changed too.
    Getter updated, notUpdated;  // a variable taken over before the failing step, one after it
    QString updatedValue, notUpdatedValue;
  };
  const std::vector<Case> cases{
      {[](TForm1& f) { f.ComboBox13->SetText(u"x"_s); }, u"'x' ist kein gültiger Gleitkommawert"_s,
       [](TForm1& f) { return f.Setup.TemperatureFileName; },
       [](TForm1& f) { return QString::number(f.Setup.PulseOn60); }, u"neu.txt"_s, u"5"_s},
      {[](TForm1& f) { f.Edit62->SetText(u"../Setup/Setup.txt"_s); },
       u"'../Setup/Setup.txt' ist kein gültiger Dateiname"_s, [](TForm1& f) { return f.Setup.BatchAlarmOffFile; },
       [](TForm1& f) { return Real(f.Setup.PulseBand); }, u"neu.bat"_s, u"2"_s},
      {[](TForm1& f) { f.Edit62->SetText(u"C:\\Temp\\log.txt"_s); },
       u"'C:\\Temp\\log.txt' ist kein gültiger Dateiname"_s, [](TForm1& f) { return f.Setup.BatchAlarmOffFile; },
       [](TForm1& f) { return Real(f.Setup.PulseBand); }, u"neu.bat"_s, u"2"_s},
      {[](TForm1& f) { f.ComboBox3->SetText(u""_s); }, u"'' ist kein gültiger Integerwert"_s,
       [](TForm1& f) { return f.Setup.KmtronicComPort; },
       [](TForm1& f) { return QString::number(f.Setup.UsbHeatingRelay); }, u"COM7"_s, u"1"_s},
      {[](TForm1& f) { f.ComboBox8->SetText(u"0x"_s); }, u"'0x' ist kein gültiger Integerwert"_s,
       [](TForm1& f) { return f.Setup.HardwareInterface; },
       [](TForm1& f) { return QString::number(f.Setup.LptHeatingBit); }, u"BATCH"_s, u"1"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error.toStdString());
    // Brings all variables back to the standard values, against which notUpdatedValue is compared.
    ASSERT_EQ(Load(Standard()), "");
    f.Batch_Update_Tmr->SetEnabled(false);
    f.ComboBox1->SetText(u"BATCH"_s);
    f.ComboBox7->SetText(u"COM7"_s);
    f.Edit61->SetText(u"neu.bat"_s);
    f.Edit62->SetText(u"neu.txt"_s);
    f.ComboBox14->SetText(u"9"_s);
    f.ComboBox13->SetText(u"0.5"_s);
    f.ComboBox9->SetText(u"4"_s);
    f.ComboBox3->SetText(u"3"_s);
    // Runs last, because it overwrites one of the usable texts set above with the unusable one.
    c.type(f);
    EXPECT_EQ(ErrorOf([&] { f.SaveSetupAndApply(); }), c.error);
    EXPECT_EQ(c.updated(f), c.updatedValue);
    EXPECT_EQ(c.notUpdated(f), c.notUpdatedValue);
    EXPECT_FALSE(f.Batch_Update_Tmr->Enabled()) << "the resend timers come after the take-over";
    EXPECT_EQ(Saved()[1], Key(2) + u"BATCH"_s) << "the file was written first";
  }
}

TEST_F(SetupFile, TheTakeOverLeavesRoleRestStartModeAndBandInForceAlone) {
  ASSERT_EQ(Load(Standard()), "");
  f.ComboBox28->SetText(u"Heizung, Rührwerk, Pumpe, Alarm"_s);
  f.ComboBox31->SetText(u"Rastspezifisch"_s);
  // Neither this pulse time nor the mode below matches what the controls or the file would give,
  // so a take-over that touched them would show.
  f.Setup.CurrentPulseOn = 42;
  f.RestStartMode = 2;  // as the sequencer sets it while a process runs
  f.ComboBox3->SetText(u"3"_s);
  f.SaveSetupAndApply();
  EXPECT_EQ(f.Relay4Role, "Kühlung");
  EXPECT_EQ(f.RestStartMode, 2);
  EXPECT_EQ(f.Setup.CurrentPulseOn, 42);
  EXPECT_EQ(f.Setup.DenkoviHeatingBit, 32) << "a new relay number reaches the board with the next output";
  EXPECT_EQ(Saved()[41], "Relais4;Kühlung");
  EXPECT_EQ(Saved()[43], "Rastbegin temperaturabhängig;3") << "the brewer's choice, not the running rest's mode";
}

TEST_F(SetupFile, AFileThatCannotBeWrittenFailsBeforeTheTakeOver) {
  f.ComboBox16->SetText(u"0"_s);
  f.ComboBox8->SetText(u"632"_s);
  // The folder does not exist, so the write itself fails. All control texts are usable at this
  // point, which leaves the missing folder as the only cause.
  EXPECT_EQ(ErrorOf([&] { f.SaveSetupFile(k.path("fehlt/Setup.txt")); }), "Ungültiger Dateiname");
  // Still the form's default: the 632 in the control was not taken over.
  EXPECT_EQ(f.Setup.LptPort, 888);
}

// ---- settings-tab handlers the reader relies on

TEST_F(SetupFile, AtMostOneAutostartBoxIsTickedAndEveryClickSaves) {
  ASSERT_EQ(Load(Standard()), "");
  auto flags = [&] { return Saved().mid(37, 3).join(u'|').remove(QRegularExpression(u"[^01|]"_s)); };
  f.CheckBox38->Click();
  EXPECT_EQ(flags(), "1|0|0");
  f.CheckBox39->Click();
  EXPECT_FALSE(f.CheckBox38->Checked());
  EXPECT_TRUE(f.CheckBox39->Checked());
  EXPECT_EQ(flags(), "0|1|0");
  // A second click on the ticked box clears it and ticks no other, so having none ticked is a
  // valid state.
  f.CheckBox39->Click();
  EXPECT_EQ(flags(), "0|0|0");
  EXPECT_FALSE(f.CheckBox38->Checked() || f.CheckBox39->Checked() || f.CheckBox40->Checked());
  f.CheckBox35->Click();
  EXPECT_EQ(Saved()[35], "Batchwiederholung;1");
  // Errors of a save made by a click would appear as message boxes, so an empty list means that
  // each of them went through.
  EXPECT_TRUE(k.dialogs.shown.empty());
}

TEST_F(SetupFile, TheRestStartSelectorSetsTheModeFromItsExactTextAndSaves) {
  ASSERT_EQ(Load(Standard()), "");
  // The last text is only the common beginning of two entries and matches neither, so it falls to
  // mode 0.
  const std::vector<std::pair<QString, int>> cases{{u"Rastspezifisch"_s, 3},
                                                   {u"Bei Rasttemperaturunterschreitung"_s, 2},
                                                   {u"Temperaturunabhängig"_s, 0},
                                                   {u"Bei Rasttemperaturüberschreitung"_s, 1},
                                                   {u"Bei Rasttemperatur"_s, 0}};
  for (const auto& [text, mode] : cases) {
    f.ComboBox31->UserType(text);
    EXPECT_EQ(f.RestStartMode, mode) << text.toStdString();
    EXPECT_EQ(Saved()[43], u"Rastbegin temperaturabhängig;%1"_s.arg(mode));
  }
  // The position in the list is not the mode: the first entry stands for 1 and the second for 0.
  // Changing the wording of an entry would therefore change the mode it gives.
  EXPECT_EQ(f.ComboBox31->Items(), QStringList({u"Bei Rasttemperaturüberschreitung"_s, u"Temperaturunabhängig"_s,
                                                u"Bei Rasttemperaturunterschreitung"_s, u"Rastspezifisch"_s}));
}

// ---- the tab

TEST_F(SetupFile, TheInterfaceGroupsShareOnePlaceAndTheTopRightStaysFree) {
  EXPECT_EQ(f.GroupBox1->geometry(), f.GroupBox2->geometry());
  EXPECT_EQ(f.GroupBox3->geometry(), f.GroupBox2->geometry());
  // Adding up the three flags checks that exactly one group shows; as they cover the same place,
  // two visible groups would overlap.
  EXPECT_EQ(int(f.GroupBox1->Visible()) + int(f.GroupBox2->Visible()) + int(f.GroupBox3->Visible()), 1);
  EXPECT_TRUE(f.GroupBox2->Visible()) << "the form's interface is USB";
  // The device index and the COM port belong to different USB cards, so exactly one of the two is
  // to be seen.
  EXPECT_NE(f.ComboBox16->Visible(), f.ComboBox7->Visible());
  EXPECT_FALSE(f.Panel14->Visible());
  for (TComboBox* c : {f.ComboBox30, f.ComboBox31, f.ComboBox32, f.ComboBox33}) EXPECT_EQ(c->parentWidget(), f.Panel14);
  const QRect portStatus(600, 4, 361, 57);
  // Only direct children are checked, because a widget's geometry is relative to its parent and
  // the rectangle is given in the coordinates of the tab. Hidden widgets are included.
  for (QWidget* w : f.TabSheet4->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    EXPECT_FALSE(w->geometry().intersects(portStatus)) << w->metaObject()->className();
}

}  // namespace

// During a "Rastspezifisch" run the sequencer holds each rest's own mode; the file keeps the
// brewer's choice, so a page change during the run and then the end of the program bring
// back "Rastspezifisch" at the next start.
TEST(SetupLine44, KeepsTheBrewersChoiceThroughARun) {
  Kettle k;
  TForm1& f = *k.form;
  // The rest gets a mode of its own that differs from the general choice, so that the two can be
  // told apart during the run.
  f.RestEnabled[1]->SetChecked(true);
  f.RestTemperature[1]->SetText(u"80"_s);
  f.RestDuration[1]->SetText(u"30"_s);
  f.RestModeBox[1]->SetText(u"Temperaturunabhängig"_s);
  f.ComboBox31->UserPick(u"Rastspezifisch"_s);
  f.BitBtn1->Click();
  k.advance(2s);
  // The test proves something only if the mode in force has really moved away from 3 by now, hence
  // ASSERT.
  ASSERT_EQ(f.RestStartMode, 0) << "the running rest's own mode";
  f.PageControl1Change();  // a look at another tab saves the setup file
  // value() gives an empty string if the file is too short, so the comparison fails cleanly
  // instead of reading past the end.
  const QString line44 = FromCp1252(FileBytes(k.path("Setup/Setup.txt"))).split(u"\r\n"_s).value(43);
  EXPECT_EQ(line44, u"Rastbegin temperaturabhängig;3"_s);
  k.dialogs.Answer(mrOk);
  f.close();

  // Created without a window, so that the saved file can be put in place before the start-up reads
  // it.
  Kettle next(Kettle::NoWindow);
  WriteFileBytes(next.path("Setup/Setup.txt"), FileBytes(k.path("Setup/Setup.txt")));
  next.Create(Kettle::Started);
  EXPECT_EQ(next.form->ComboBox31->Text(), "Rastspezifisch");
  EXPECT_EQ(next.form->RestStartMode, 3);
}
