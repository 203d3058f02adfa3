// The setup file: 47 lines read by position, each a key and a value. The controls of the
// settings tab are the store that is saved; the variables are what the logic reads.
#include <QScopeGuard>
#include <array>
#include <variant>

#include "form1.h"
#include "platform/errors.h"
#include "platform/runtime.h"
#include "platform/textfile.h"
#include "settings/setup_lines.h"

using namespace Qt::Literals::StringLiterals;

namespace {

enum class ValueKind {
  Base,  // line 1: the base directory, always written "Standard"
  Text,
  Path,        // text whose blanks travel escaped
  SensorFile,  // a path that must stay under "Temperatur\"
  Integer,
  Real,
  Relay,  // relay digit
  Flag,
  StartMode,  // the selector's choice as its number; a run puts each rest's own mode into RestStartMode
};

using Control = std::variant<std::monostate, TComboBox*, TEdit*, TCheckBox*>;
using Variable = std::variant<std::monostate, QString*, int*, uint16_t*, uint8_t*, long double*>;
using Value = std::variant<QString, int, uint8_t, long double>;

struct SetupLine {
  QString key;
  ValueKind kind;
  Control control;    // none: written from the variable
  Variable variable;  // none: the control alone keeps the setting
  QString fallback;   // in the form of the line
};

using SetupTable = std::array<SetupLine, kSetupLineCount>;

SetupTable Lines(TForm1& f) {
  TSetupParameters& s = f.Setup;
  return {{
      {u"Installationsverzeichnis;"_s, ValueKind::Base, {}, &f.AppDir, {}},
      {u"Steuerung über \"BATCH\", \"USB oder \"LPT\";"_s, ValueKind::Text, f.ComboBox1, &s.HardwareInterface,
       u"LPT"_s},
      {u"LPT-Port;"_s, ValueKind::Integer, f.ComboBox8, &s.LptPort, u"888"_s},
      {u"LPT-Heizung;"_s, ValueKind::Integer, f.ComboBox9, &s.LptHeatingBit, u"1"_s},
      {u"LPT-Ruehrwerk;"_s, ValueKind::Integer, f.ComboBox10, &s.LptStirrerBit, u"2"_s},
      {u"LPT-Pumpe;"_s, ValueKind::Integer, f.ComboBox11, &s.LptPumpBit, u"8"_s},
      {u"LPT-Alarm;"_s, ValueKind::Integer, f.ComboBox12, &s.LptAlarmBit, u"128"_s},
      {u"USB-Karten-Typ \"Denkovi\" oder \"KMTronic\";"_s, ValueKind::Text, f.ComboBox2, &s.UsbCardType, u"Denkovi"_s},
      {u"Denkovi-Device-Index;"_s, ValueKind::Integer, f.ComboBox16, &s.DenkoviDeviceIndex, u"0"_s},
      {u"USB-Port;"_s, ValueKind::Text, f.ComboBox7, &s.KmtronicComPort, u"COM3"_s},
      {u"USB-Heizung;"_s, ValueKind::Relay, f.ComboBox3, &s.UsbHeatingRelay, u"1"_s},
      {u"USB-Ruehrwerk;"_s, ValueKind::Relay, f.ComboBox4, &s.UsbStirrerRelay, u"2"_s},
      {u"USB-Pumpe;"_s, ValueKind::Relay, f.ComboBox5, &s.UsbPumpRelay, u"3"_s},
      {u"USB-Alarm;"_s, ValueKind::Relay, f.ComboBox6, &s.UsbAlarmRelay, u"4"_s},
      {u"Batch-Heizung-Ein;"_s, ValueKind::Path, f.Edit54, &s.BatchHeatingOnFile, u"none"_s},
      {u"Batch-Heizung-Aus;"_s, ValueKind::Path, f.Edit55, &s.BatchHeatingOffFile, u"none"_s},
      {u"Batch-Ruehrwerk-Ein;"_s, ValueKind::Path, f.Edit56, &s.BatchStirrerOnFile, u"none"_s},
      {u"Batch-Ruehrwerk-Aus;"_s, ValueKind::Path, f.Edit57, &s.BatchStirrerOffFile, u"none"_s},
      {u"Batch-Pumpe-Ein;"_s, ValueKind::Path, f.Edit58, &s.BatchPumpOnFile, u"none"_s},
      {u"Batch-Pumpe-Aus;"_s, ValueKind::Path, f.Edit59, &s.BatchPumpOffFile, u"none"_s},
      {u"Batch-Alarm-Ein;"_s, ValueKind::Path, f.Edit60, &s.BatchAlarmOnFile, u"none"_s},
      {u"Batch-Alarm-Aus;"_s, ValueKind::Path, f.Edit61, &s.BatchAlarmOffFile, u"none"_s},
      {u"Taktungstemperatur;"_s, ValueKind::Real, f.ComboBox13, &s.PulseBand, u"2.0"_s},
      {u"Einschaltpuls bis 60°C;"_s, ValueKind::Integer, f.ComboBox14, &s.PulseOn60, u"5"_s},
      {u"Ausschaltpuls bis 60°C;"_s, ValueKind::Integer, f.ComboBox15, &s.PulseOff60, u"10"_s},
      {u"Einschaltpuls bis 70°C;"_s, ValueKind::Integer, f.ComboBox17, &s.PulseOn70, u"8"_s},
      {u"Ausschaltpuls bis 70°C;"_s, ValueKind::Integer, f.ComboBox18, &s.PulseOff70, u"10"_s},
      {u"Einschaltpuls bis 80°C;"_s, ValueKind::Integer, f.ComboBox19, &s.PulseOn80, u"10"_s},
      {u"Ausschaltpuls bis 80°C;"_s, ValueKind::Integer, f.ComboBox20, &s.PulseOff80, u"10"_s},
      {u"Einschaltpuls bis 90°C;"_s, ValueKind::Integer, f.ComboBox21, &s.PulseOn90, u"10"_s},
      {u"Ausschaltpuls bis 90°C;"_s, ValueKind::Integer, f.ComboBox22, &s.PulseOff90, u"5"_s},
      {u"Einschaltpuls bis 100°C;"_s, ValueKind::Integer, f.ComboBox24, &s.PulseOn100, u"10"_s},
      {u"Ausschaltpuls bis 100°C;"_s, ValueKind::Integer, f.ComboBox23, &s.PulseOff100, u"0"_s},
      {u"Überschwingungsdämpfung;"_s, ValueKind::Real, f.ComboBox25, &s.GradientLimitSetting, u"0.5"_s},
      {u"Schalthysterese Heizung;"_s, ValueKind::Real, f.ComboBox26, &s.HeatingHysteresis, u"0.5"_s},
      {u"Batchwiederholung;"_s, ValueKind::Flag, f.CheckBox35, {}, {}},
      {u"Temperatur-Textdatei;"_s, ValueKind::SensorFile, f.Edit62, &s.TemperatureFileName, u"none"_s},
      {u"Autostart Digitemp.bat;"_s, ValueKind::Flag, f.CheckBox38, {}, {}},
      {u"Autostart Digitemp_variabel.bat;"_s, ValueKind::Flag, f.CheckBox39, {}, {}},
      {u"Autostart Externe_Sensorsoftware.bat;"_s, ValueKind::Flag, f.CheckBox40, {}, {}},
      {u"Aufheizrate pro Minute;"_s, ValueKind::Real, f.ComboBox27, &s.HeatingRatePerMinute, u"1.0"_s},
      {u"Relais4;"_s, ValueKind::Text, {}, &f.Relay4Role, u"Kühlung"_s},
      {u"Schalthysterese Kühlung;"_s, ValueKind::Real, f.ComboBox29, &s.CoolingHysteresis, u"1.0"_s},
      {u"Rastbegin temperaturabhängig;"_s, ValueKind::StartMode, f.ComboBox31, &f.RestStartMode, RestStartModeText(1)},
      {u"Rastzeiteinheit;"_s, ValueKind::Text, f.ComboBox30, {}, u"Minuten"_s},
      {u"Rührzeiteinheit;"_s, ValueKind::Text, f.ComboBox32, {}, u"Sekunden"_s},
      {u"Logging-Takt;"_s, ValueKind::Path, f.ComboBox33, {}, u"5 Sekunden"_s},
  }};
}

// The take-over runs in this order, line numbers of the table above.
constexpr int kTakeOverOrder[] = {2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                  21, 22, 37, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 43, 41};

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;  // clang 14 deduces no aggregate without it

bool Escaped(ValueKind kind) { return kind == ValueKind::Path || kind == ValueKind::SensorFile; }
bool HasControl(const SetupLine& l) { return !std::holds_alternative<std::monostate>(l.control); }
bool HasVariable(const SetupLine& l) { return !std::holds_alternative<std::monostate>(l.variable); }

// A box that takes a typed text only once it is complete counts with the text in effect.
QString TextOf(const Control& c) {
  if (auto* combo = std::get_if<TComboBox*>(&c)) return (*combo)->AppliedText();
  return std::get<TEdit*>(c)->Text();
}

void SetTextOf(const Control& c, const QString& text) {
  if (auto* combo = std::get_if<TComboBox*>(&c))
    (*combo)->SetText(text);
  else if (auto* edit = std::get_if<TEdit*>(&c))
    (*edit)->SetText(text);
}

// A text as the line's variable takes it; an unusable text raises a conversion error.
Value Convert(ValueKind kind, const QString& text) {
  switch (kind) {
    case ValueKind::Integer:
    case ValueKind::StartMode:
      return StrToInt(text);
    case ValueKind::Real:
      return StrToFloat(text);
    case ValueKind::Relay:
      if (const auto digit = RelayDigit(text)) return *digit;
      throw EConvertError(u"'%1' ist kein gültiger Integerwert"_s.arg(text));
    case ValueKind::SensorFile:
      if (!IsSensorFileNameInside(text)) throw EConvertError(u"'%1' ist kein gültiger Dateiname"_s.arg(text));
      return text;
    default:
      return text;
  }
}

bool Converts(ValueKind kind, const QString& text) {
  try {
    Convert(kind, text);
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

void Assign(const Variable& variable, const Value& value) {
  std::visit(Overloaded{[](std::monostate) {}, [&](QString* p) { *p = std::get<QString>(value); },
                        [&](int* p) { *p = std::get<int>(value); },
                        [&](uint16_t* p) { *p = static_cast<uint16_t>(std::get<int>(value)); },
                        [&](uint8_t* p) { *p = std::get<uint8_t>(value); },
                        [&](long double* p) { *p = std::get<long double>(value); }},
             variable);
}

QString WrittenValue(const SetupLine& l) {
  switch (l.kind) {
    case ValueKind::Base:
      return u"Standard"_s;
    case ValueKind::Flag:
      return std::get<TCheckBox*>(l.control)->Checked() ? u"1"_s : u"0"_s;
    case ValueKind::StartMode:
      return IntToStr(RestStartModeOf(std::get<TComboBox*>(l.control)->Text()));
    default:
      break;
  }
  const QString value = HasControl(l) ? TextOf(l.control) : *std::get<QString*>(l.variable);
  return Escaped(l.kind) ? EscapeBlanks(value) : value;
}

void SetDenkoviBits(TSetupParameters& s) {
  s.DenkoviHeatingBit = DenkoviBit(s.UsbHeatingRelay);
  s.DenkoviStirrerBit = DenkoviBit(s.UsbStirrerRelay);
  s.DenkoviAlarmBit = DenkoviBit(s.UsbAlarmRelay);
  s.DenkoviPumpBit = DenkoviBit(s.UsbPumpRelay);
}

// Only ever switched on here: the other interface's resend stops itself.
void EnableResendTimer(TForm1& f) {
  if (f.Setup.HardwareInterface == u"USB"_s) f.USB_Update_Tmr->SetEnabled(true);
  if (f.Setup.HardwareInterface == u"BATCH"_s) f.Batch_Update_Tmr->SetEnabled(true);
}

// Guarded by the caller: any error here means the line cannot be used. A check box's
// click handler runs (and saves) when its state changes.
void ApplyValue(TForm1& f, const SetupLine& l, const QString& value) {
  switch (l.kind) {
    case ValueKind::Base:
      if (value != u"Standard"_s) f.MoveBaseDirectory(value);
      return;
    case ValueKind::Flag:
      std::get<TCheckBox*>(l.control)->SetChecked(value == u"1"_s);
      return;
    case ValueKind::StartMode:
      Assign(l.variable, Convert(l.kind, value));
      f.ComboBox31->SetText(RestStartModeText(f.RestStartMode));
      return;
    default: {
      const QString text = Escaped(l.kind) ? UnescapeBlanks(value) : value;
      Assign(l.variable, Convert(l.kind, text));  // first, so a failing conversion leaves the control
      SetTextOf(l.control, text);
    }
  }
}

// Not guarded: a click handler that fails here ends the load.
void ApplyFallback(TForm1& f, const SetupLine& l) {
  switch (l.kind) {
    case ValueKind::Base:
      return;
    case ValueKind::Flag:
      std::get<TCheckBox*>(l.control)->SetChecked(false);
      return;
    case ValueKind::StartMode:
      f.ComboBox31->SetText(l.fallback);
      return;
    default:
      break;
  }
  if (!HasVariable(l)) {
    SetTextOf(l.control, l.fallback);
    return;
  }
  Assign(l.variable, Convert(l.kind, l.fallback));
  // The next save converts the control's text; one that cannot be converted would fail
  // every save and be written back into the file, so it gets the fallback too.
  if (HasControl(l) && !Converts(l.kind, TextOf(l.control))) SetTextOf(l.control, l.fallback);
}

}  // namespace

void TForm1::SaveSetupFile(const QString& path) {
  const SetupTable lines = Lines(*this);
  // A file written half-way through a load would hold the window's values for the lines not
  // read yet, and a kill or a full disk could leave it so.
  if (!SetupLoading) {
    QString text;
    for (const SetupLine& l : lines) text += l.key + WrittenValue(l) + u"\r\n"_s;
    // Replaced whole, so a save cut off leaves the old file, never a short one. Most saves
    // (every page change) write what is there already and leave the file alone.
    ReplaceFileBytes(path, ToCp1252(text));
  }

  for (int n : kTakeOverOrder) {
    const SetupLine& l = lines[n - 1];
    Assign(l.variable, Convert(l.kind, TextOf(l.control)));
  }
  SetDenkoviBits(Setup);
  EnableResendTimer(*this);
}

void TForm1::LoadSetupFile(const QString& path) {
  const QStringList fileLines = SplitSetupLines(FromCp1252(LoadFileBytes(path)));
  const SetupTable lines = Lines(*this);
  SetupLoading = true;
  const auto loaded = qScopeGuard([this] { SetupLoading = false; });
  for (int i = 0; i < int(lines.size()); ++i) {
    if (i >= fileLines.size()) throw EListError::IndexTooLarge(i);
    const std::optional<QString> value = SetupValue(fileLines[i]);
    bool applied = false;
    if (value) {
      try {
        ApplyValue(*this, lines[i], *value);
        applied = true;
      } catch (const std::exception&) {
        // unusable: its fallback below
      }
    }
    if (!applied) ApplyFallback(*this, lines[i]);
    if (i + 1 == 42) ComboBox28->SetText(u"Heizung, Rührwerk, "_s + Relay4Role + u", Alarm"_s);
    if (i + 1 == 44) ComboBox31Change();
  }

  Setup.CurrentPulseOn = Setup.PulseOn60;
  Setup.CurrentPulseOff = Setup.PulseOff60;
  EnableResendTimer(*this);
  SetDenkoviBits(Setup);
}
