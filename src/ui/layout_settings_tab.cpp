// The settings tab "Einstellungen": relay interface (its three groups share one place),
// pulse and gradient, hystereses, heating rate, sensor file, process parameters, and the
// sensor scripts along the bottom. The top right (x 600..960, y 4..60) holds the port
// status fields of the relay output.
#include <utility>

#include "form1.h"
#include "settings/setup_lines.h"

using namespace Qt::Literals::StringLiterals;

namespace {
// Both ends are included: Numbers(0, 5) gives the six texts "0" to "5", Numbers(1, 4) gives four.
// With from above to the loop never runs and the list is empty.
QStringList Numbers(int from, int to) {
  QStringList out;
  for (int i = from; i <= to; ++i) out << QString::number(i);
  return out;
}

// "0.0" .. "3.0" in steps of 0.1.
QStringList Tenths() {
  QStringList out;
  // Counts whole tenths, so no floating-point rounding gets into the texts: i = 17 gives 17 / 10 =
  // 1 and 17 % 10 = 7, hence "1.7". The point is part of the pattern and does not follow the
  // system's locale.
  for (int i = 0; i <= 30; ++i) out << u"%1.%2"_s.arg(i / 10).arg(i % 10);
  return out;
}

// Takes the y of the row, the same value its input field gets. The returned label matters only
// where a member keeps it; the other calls drop it.
TLabel* LabelAt(QWidget* parent, const QString& text, int x, int y, int w) {
  auto* l = new TLabel(parent, text);
  // A label is 16 high and a combo box 22, so 3 down centres the text on the box beside it.
  l->SetBounds(x, y + 3, w, 16);
  return l;
}

// Sets no OnChange: the handlers are attached near the end of LayoutSettingsTab, when the start
// texts are already in place, so filling the tab runs none of them. Without a hint argument
// SetHint is not called.
TComboBox* Combo(QWidget* parent, const QStringList& items, const QString& text, int x, int y, int w,
                 const QString& hint = {}) {
  auto* c = new TComboBox(parent, items, text);
  c->SetBounds(x, y, w, 22);
  if (!hint.isEmpty()) c->SetHint(hint);
  return c;
}

TGroupBox* Group(QWidget* parent, const QString& caption, int x, int y, int w, int h) {
  auto* g = new TGroupBox(parent, caption);
  g->SetBounds(x, y, w, h);
  return g;
}
}  // namespace

// Each member pointer is set at the moment its control is made, and the tables further down copy
// or dereference these members. A control must therefore be created before the table or the call
// that names it.
void TForm1::LayoutSettingsTab() {
  QWidget* tab = TabSheet4;
  LabelAt(tab, u"Hardwaresteuerung:"_s, 12, 12, 124);
  ComboBox1 =
      Combo(tab, {u"USB"_s, u"LPT"_s, u"BATCH"_s}, u"USB"_s, 140, 12, 100, u"Schalt-Hardware angesteuert über..."_s);
  Button2 = new TButton(tab, u"Zurücksetzen"_s);
  Button2->SetBounds(470, 10, 120, 26);
  Button2->SetHint(u"Alle Einstellungen auf Auslieferzustand \r\nzurücksetzen."_s);

  // Relay interface: three groups in one place, the one of ComboBox1 shown.
  const int gx = 8, gy = 66, gw = 320, gh = 300, lx = 12, cx = 160, cw = 148;
  // Stays visible, to agree with the start text "USB" of ComboBox1; the two groups that share its
  // place are hidden once they are filled.
  GroupBox2 = Group(tab, u"USB-Steuerung"_s, gx, gy, gw, gh);
  LabelAt(GroupBox2, u"USB-Katen-Typ:"_s, lx, 28, 140);
  ComboBox2 = Combo(GroupBox2, {u"KMTronic"_s, u"Denkovi"_s}, u"Denkovi"_s, cx, 28, cw, u"USB-Schalthardware-Typ"_s);
  // Device index and COM port share a row: ComboBox2 shows the one its board needs.
  LabelDeviceIndex = LabelAt(GroupBox2, u"Device-Index:"_s, lx, 60, 140);
  // The device index counts from 0, unlike the relay numbers below, which count from 1.
  ComboBox16 = Combo(GroupBox2, Numbers(0, 5), {}, cx, 60, cw,
                     u"Der Device-Index muss ggf. angepasst werden, wenn \r\nTemperatur- oder andere Hardware benutzt "
                     u"wird die\r\nden gleichen Chip benutzt wie die Denkovi-Relais-\r\nKarte."_s);
  LabelComPort = LabelAt(GroupBox2, u"USB-COM-Port:"_s, lx, 60, 140);
  QStringList ports;
  // Runs to COM10, so one entry begins with the whole text of another, "COM1"; that is why this
  // box is among those set to SetApplyWhenComplete below.
  for (int i = 1; i <= 10; ++i) ports << u"COM%1"_s.arg(i);
  ComboBox7 = Combo(GroupBox2, ports, u"COM1"_s, cx, 60, cw, u"COM-Port der USB-Hardware"_s);
  // "Denkovi" is the start text of ComboBox2 and takes the device index, so the COM port pair,
  // which lies on the same spot, begins hidden.
  LabelComPort->SetVisible(false);
  ComboBox7->SetVisible(false);
  const QString relayHint = u"Verwendete Nummers Relais"_s;
  LabelAt(GroupBox2, u"Heizung Relais:"_s, lx, 100, 140);
  ComboBox3 = Combo(GroupBox2, Numbers(1, 4), u"1"_s, cx, 100, cw, relayHint);
  LabelAt(GroupBox2, u"Rührwerk Relais:"_s, lx, 132, 140);
  ComboBox4 = Combo(GroupBox2, Numbers(1, 4), u"1"_s, cx, 132, cw, relayHint);
  // The pump's caption is kept in a member, as Label83, Label69 and Label70 are in the other two
  // groups, while the captions of heating, stirrer and alarm are not.
  Label78 = LabelAt(GroupBox2, u"Pumpe Relais:"_s, lx, 164, 140);
  ComboBox5 = Combo(GroupBox2, Numbers(1, 4), u"1"_s, cx, 164, cw, relayHint);
  LabelAt(GroupBox2, u"Alarm Relais:"_s, lx, 196, 140);
  ComboBox6 = Combo(GroupBox2, Numbers(1, 4), u"1"_s, cx, 196, cw, relayHint);

  GroupBox3 = Group(tab, u"LPT-Steuerung"_s, gx, gy, gw, gh);
  // Each text is the value of a single bit, from 1 for bit 0 to 128 for bit 7. The start values 1,
  // 2, 8 and 128 differ, so no two outputs begin on the same line.
  const QStringList bits{u"1"_s, u"2"_s, u"4"_s, u"8"_s, u"16"_s, u"32"_s, u"64"_s, u"128"_s};
  const QString bitHint = u"Pin zum Schalten (dezimal, 1, 2, 4, 8, 16, 32, 64, 128)"_s;
  LabelAt(GroupBox3, u"LPT Port:"_s, lx, 28, 140);
  // Port addresses in decimal: 888 is 378 hex, 632 is 278 hex and 956 is 3BC hex.
  ComboBox8 =
      Combo(GroupBox3, {u"888"_s, u"632"_s, u"956"_s}, u"888"_s, cx, 28, cw, u"Nummer des LPT-Ports (dezimal)"_s);
  LabelAt(GroupBox3, u"Heizung Relais:"_s, lx, 68, 140);
  ComboBox9 = Combo(GroupBox3, bits, u"1"_s, cx, 68, cw, bitHint);
  LabelAt(GroupBox3, u"Rührwerk Relais:"_s, lx, 100, 140);
  ComboBox10 = Combo(GroupBox3, bits, u"2"_s, cx, 100, cw, bitHint);
  Label83 = LabelAt(GroupBox3, u"Pumpe Relais:"_s, lx, 132, 140);
  ComboBox11 = Combo(GroupBox3, bits, u"8"_s, cx, 132, cw, bitHint);
  LabelAt(GroupBox3, u"Alarm Relais:"_s, lx, 164, 140);
  ComboBox12 = Combo(GroupBox3, bits, u"128"_s, cx, 164, cw, bitHint);

  GroupBox1 = Group(tab, u"Batch-Datei-Steuerung"_s, gx, gy, gw, gh);
  struct BatchRow {
    // A reference to the form's member, so that the loop's assignment sets Edit54 and its fellows
    // themselves. A plain pointer would receive the new field and leave the member unset.
    TEdit*& edit;
    // A pointer to the member and not a reference, because it may be null: only the two pump rows
    // keep their label.
    TLabel** label;
    QString caption, file;
  };
  const BatchRow batch[] = {
      {Edit54, nullptr, u"Heizung Ein:"_s, u"Heizung-Ein"_s},
      {Edit55, nullptr, u"Heizung Aus:"_s, u"Heizung-Aus"_s},
      {Edit56, nullptr, u"Rührwerk Ein:"_s, u"Ruehrwerk-Ein"_s},
      {Edit57, nullptr, u"Rührwerk Aus:"_s, u"Ruehrwerk-Aus"_s},
      {Edit58, &Label69, u"Pumpe Ein:"_s, u"Pumpe-Ein"_s},
      {Edit59, &Label70, u"Pumpe Aus:"_s, u"Pumpe-Aus"_s},
      {Edit60, nullptr, u"Alarm Ein:"_s, u"Alarm-Ein"_s},
      {Edit61, nullptr, u"Alarm Aus:"_s, u"Alarm-Aus"_s},
  };
  int y = 28;
  // Rows go from top to bottom in table order, 30 apart: the first at y = 28, the eighth at 238.
  for (const BatchRow& row : batch) {
    TLabel* l = LabelAt(GroupBox1, row.caption, lx, y, 96);
    if (row.label) *row.label = l;
    // The table holds the bare file name: "Heizung-Ein" becomes C:\Zymatron\Batch\Heizung-Ein.bat.
    row.edit = new TEdit(GroupBox1, u"C:\\Zymatron\\Batch\\%1.bat"_s.arg(row.file));
    row.edit->SetBounds(110, y, 198, 22);
    row.edit->SetHint(u"Pfad und Datei-Name der verwendeten Batch-Datei "_s);
    y += 30;
  }
  // y has run past the last row here, to 28 + 8 * 30 = 268, so the box lies at 274 and ends at
  // 294, just inside the group's height of 300. A further row would need a taller group.
  CheckBox35 = new TCheckBox(GroupBox1, u"Batchausgabe zyklisch wiederholen"_s);
  CheckBox35->SetBounds(lx, y + 6, 296, 20);
  CheckBox35->SetHint(u"Zyklisches wiederholen der Batch-Dateien "_s);
  GroupBox3->SetVisible(false);
  GroupBox1->SetVisible(false);

  // Heating pulses by target temperature, in columns "Ein" and "Aus".
  GroupBox4 = Group(tab, u"Puls / Gradient"_s, 336, gy, 300, gh);
  // The x positions of the columns. In the pulse loop below, row.on and row.off are combo boxes,
  // while the bare on and off are these numbers.
  const int on = 132, off = 196, unit = 262;
  LabelAt(GroupBox4, u"Puls- / Gradientbereich:"_s, lx, 28, 180);
  ComboBox13 =
      Combo(GroupBox4, Tenths(), u"2.0"_s, off, 28, 60,
            u"In dem hier definierten Bereich, vor erreichen der\r\nZieltemperatur wirkt die Gradientbegrenzung "
            u"und/oder \r\ndas Takten"_s);
  LabelAt(GroupBox4, u"K"_s, unit, 28, 30);
  LabelAt(GroupBox4, u"Ein"_s, on + 4, 62, 50);
  LabelAt(GroupBox4, u"Aus"_s, off + 4, 62, 50);
  struct PulseRow {
    // References again, so that the loop fills the form's own members.
    TComboBox*& on;
    TComboBox*& off;
    QString caption;
  };
  // The first box of a row is the "Ein" time, the second the "Aus" time. In the 100°C row these
  // are ComboBox24 and ComboBox23, against the rising numbers of the other rows, so go by this
  // table and not by the numbering.
  const PulseRow pulses[] = {{ComboBox14, ComboBox15, u"Puls bis 60°C:"_s},
                             {ComboBox17, ComboBox18, u"Puls bis 70°C:"_s},
                             {ComboBox19, ComboBox20, u"Puls bis 80°C:"_s},
                             {ComboBox21, ComboBox22, u"Puls bis 90°C:"_s},
                             {ComboBox24, ComboBox23, u"Puls bis 100°C:"_s}};
  // Built once and handed to all ten pulse boxes.
  const QStringList seconds = Numbers(1, 300);
  const QString pulseHint = u"Pulsweite im Temperaturbereich"_s;
  y = 84;
  for (const PulseRow& row : pulses) {
    LabelAt(GroupBox4, row.caption, lx, y, 118);
    row.on = Combo(GroupBox4, seconds, u"5"_s, on, y, 60, pulseHint);
    row.off = Combo(GroupBox4, seconds, u"5"_s, off, y, 60, pulseHint);
    LabelAt(GroupBox4, u"sek."_s, unit, y, 34);
    y += 32;
  }
  // After five rows y is 84 + 5 * 32 = 244; the extra 8 sets the gradient row apart at 252.
  LabelAt(GroupBox4, u"Zulässiger Gradient:"_s, lx, y + 8, 180);
  ComboBox25 = Combo(GroupBox4, Tenths(), u"2.0"_s, off, y + 8, 60,
                     u"Wird der Gradient überschritten, wird die Heizung\r\nbereits vor erreichen der Zieltemperatur "
                     u"audgeschaltet."_s);
  LabelAt(GroupBox4, u"K"_s, unit, y + 8, 30);

  // Right column, below the port status fields.
  const int rx = 644, rw = 320, rc = 200, ru = 266;
  // The groups of this column are stacked with gaps of 6: this one ends at 66 + 88 = 154 and the
  // next begins at 160. Changing one height means moving those below it.
  GroupBox7 = Group(tab, u"Hysterese"_s, rx, 66, rw, 88);
  LabelAt(GroupBox7, u"Heizungshysterese:"_s, lx, 26, 180);
  ComboBox26 =
      Combo(GroupBox7, Tenths(), u"2.0"_s, rc, 26, 60,
            u"Das Heizungsrelais wird beim erreichen der Zieltemperatur\r\nausgeschaltet. Eingeschaltet wird erst "
            u"wieder nach \r\nUnterschreitung der Ziel-Temperatur um den hier definierten \r\nHysterese-Wert."_s);
  LabelAt(GroupBox7, u"K"_s, ru, 26, 30);
  LabelAt(GroupBox7, u"Kühlungshysterese:"_s, lx, 56, 180);
  ComboBox29 = Combo(GroupBox7, Tenths(), u"2.0"_s, rc, 56, 60);
  LabelAt(GroupBox7, u"K"_s, ru, 56, 30);

  GroupBox6 = Group(tab, u"Heizkurven-Information"_s, rx, 160, rw, 58);
  GroupBox6->SetHint(u"Eingabefeld für die Aufheizrate die zur Berechnung \r\nder ETA verwendet wird."_s);
  LabelAt(GroupBox6, u"Aufheizrate pro Minute:"_s, lx, 26, 180);
  ComboBox27 = Combo(GroupBox6, Tenths(), u"2.0"_s, rc, 26, 60);
  LabelAt(GroupBox6, u"K"_s, ru, 26, 30);

  GroupBox5 = Group(tab, u"Name der Temperatur-Textdatei"_s, rx, 224, rw, 58);
  Edit62 = new TEdit(GroupBox5, u"log.txt"_s);
  Edit62->SetBounds(lx, 26, 296, 22);

  GroupBox8 = Group(tab, u"Steuerungsparameter"_s, rx, 288, rw, 282);
  LabelAt(GroupBox8, u"Relaisverwendung:"_s, lx, 24, 200);
  // The choices differ in the third component only, cooling or pump. The start text agrees with
  // the role "Kühlung" that FormCreate gives relay 4.
  ComboBox28 = Combo(GroupBox8, {u"Heizung, Rührwerk, Kühlung, Alarm"_s, u"Heizung, Rührwerk, Pumpe, Alarm"_s},
                     u"Heizung, Rührwerk, Kühlung, Alarm"_s, lx, 44, 296, u"Auswahl möglicher Hardwarekomponenten"_s);
  CheckBox31 = new TCheckBox(GroupBox8, u"Erweiterte Parameter"_s);
  CheckBox31->SetBounds(lx, 76, 296, 20);
  CheckBox31->SetHint(u"Erweiterte Einstellungen zur Rast- und Logging-Steuerung"_s);

  // Shown only while "Erweiterte Parameter" is ticked.
  Panel14 = new TPanel(GroupBox8);
  Panel14->SetBounds(lx, 102, 296, 170);
  // These four boxes are made without Combo, since their places and hints come from the selectors
  // table below.
  ComboBox30 = new TComboBox(Panel14, {u"Minuten"_s, u"Stunden"_s}, u"Minuten"_s);
  // The list shows the modes in the order 1, 0, 2, 3, so a position in it is not the mode's
  // number: the first entry is mode 1. Texts come from RestStartModeText, for the list as for the
  // start value.
  ComboBox31 =
      new TComboBox(Panel14, {RestStartModeText(1), RestStartModeText(0), RestStartModeText(2), RestStartModeText(3)},
                    RestStartModeText(1));
  ComboBox32 = new TComboBox(Panel14, {u"Sekunden"_s, u"Minuten"_s, u"Stunden"_s}, u"Sekunden"_s);
  ComboBox33 =
      new TComboBox(Panel14, {u"5 Sekunden"_s, u"30 Sekunden"_s, u"1 Minute"_s, u"5 Minuten"_s}, u"5 Sekunden"_s);
  struct SelectorRow {
    // A plain copy of the pointer is enough, as the boxes exist already; they must be made before
    // this table is.
    TComboBox* combo;
    QString caption, hint;
  };
  const SelectorRow selectors[] = {
      {ComboBox30, u"Rastzeit-Einheit:"_s, u"Einstellung für die Einheit der Rastzeit "_s},
      {ComboBox31, u"Rastzeit-Start:"_s,
       u"Bei Rasttemperaturüberschreitung:\r\nDie Rastzeit startet, wenn die Temperatur zum\r\nersten mal "
       u"größer/gleich der Rasttemperatur ist.\r\nTemperaturunabhängig:\r\nDie Rastzeit startet unmittelbar, "
       u"unabhängig von\r\nder Temperatur.\r\nBei Rasttemperaturunterschreitung:\r\nDie Rastzeit startet, wenn die "
       u"Temperatur zum\r\nersten mal kleiner/gleich der Rasttemperatur ist.\r\nRastspezifisch:\r\nDas Verhalten wird "
       u"für jede Rast individuell im \r\nReiter Brauprozess eingestellt."_s},
      {ComboBox32, u"Rührzeit-Einheit:"_s, u"Einstellung für die Einheit des\r\nRührwerk-Takts. "_s},
      {ComboBox33, u"Logging-Takt:"_s, u"Takt in dem der Prozessstatus im Log-File \r\ngeloggt wird."_s},
  };
  y = 4;
  // Each selector takes 40: the caption at y, its box 18 below. The fourth begins at 124 and its
  // box ends at 164, within the panel's 170.
  for (const SelectorRow& row : selectors) {
    LabelAt(Panel14, row.caption, 8, y, 200);
    row.combo->SetBounds(8, y + 18, 280, 22);
    row.combo->SetHint(row.hint);
    y += 40;
  }
  Panel14->SetVisible(false);

  // Sensor scripts, each with its autostart box underneath.
  struct ScriptColumn {
    TButton*& button;
    TCheckBox*& autostart;
    QString caption;
    // The handler of the autostart box. The button's own is set in LayoutSensorScripts.
    void (TForm1::*click)();
    int width;
  };
  const ScriptColumn scripts[] = {
      {Button26, CheckBox38, u"Digitemp.bat starten"_s, &TForm1::CheckBox38Click, 198},
      {Button27, CheckBox39, u"Digitemp_variabel.bat starten"_s, &TForm1::CheckBox39Click, 202},
      {Button28, CheckBox40, u"Externe_Sensorsoftware.bat starten"_s, &TForm1::CheckBox40Click, 224},
  };
  int x = 8;
  // The columns start at x = 8, 208 and 412, each 2 after the one before. The last ends at 636,
  // left of the right column at 644, whose lowest group reaches down to 570 and so beside these
  // buttons.
  for (const ScriptColumn& s : scripts) {
    s.button = new TButton(tab, s.caption);
    s.button->SetBounds(x, 530, s.width, 28);
    s.autostart = new TCheckBox(tab, u"Autostart bei Programmstart"_s);
    s.autostart->SetBounds(x, 564, s.width, 20);
    s.autostart->SetHint(u"Startet die zugeordnete Batch-Datei beim Start."_s);
    // Copies the member pointer into the closure. The table is gone when this function returns,
    // long before a click, so a captured reference to s would dangle.
    s.autostart->OnClick = [this, click = s.click] { (this->*click)(); };
    x += s.width + 2;
  }

  // Every change of the tab runs its handler; the path fields save when focus leaves them.
  using Handler = void (TForm1::*)();
  // Holds copies of the pointers, so every box named here must have been created above. A new
  // combo box needs its own entry, or its changes reach no handler.
  const std::pair<TComboBox*, Handler> combos[] = {
      {ComboBox1, &TForm1::ComboBox1Change},   {ComboBox2, &TForm1::ComboBox2Change},
      {ComboBox3, &TForm1::ComboBox3Change},   {ComboBox4, &TForm1::ComboBox4Change},
      {ComboBox5, &TForm1::ComboBox5Change},   {ComboBox6, &TForm1::ComboBox6Change},
      {ComboBox7, &TForm1::ComboBox7Change},   {ComboBox8, &TForm1::ComboBox8Change},
      {ComboBox9, &TForm1::ComboBox9Change},   {ComboBox10, &TForm1::ComboBox10Change},
      {ComboBox11, &TForm1::ComboBox11Change}, {ComboBox12, &TForm1::ComboBox12Change},
      {ComboBox13, &TForm1::ComboBox13Change}, {ComboBox14, &TForm1::ComboBox14Change},
      {ComboBox15, &TForm1::ComboBox15Change}, {ComboBox16, &TForm1::ComboBox16Change},
      {ComboBox17, &TForm1::ComboBox17Change}, {ComboBox18, &TForm1::ComboBox18Change},
      {ComboBox19, &TForm1::ComboBox19Change}, {ComboBox20, &TForm1::ComboBox20Change},
      {ComboBox21, &TForm1::ComboBox21Change}, {ComboBox22, &TForm1::ComboBox22Change},
      {ComboBox23, &TForm1::ComboBox23Change}, {ComboBox24, &TForm1::ComboBox24Change},
      {ComboBox25, &TForm1::ComboBox25Change}, {ComboBox26, &TForm1::ComboBox26Change},
      {ComboBox27, &TForm1::ComboBox27Change}, {ComboBox28, &TForm1::ComboBox28Change},
      {ComboBox29, &TForm1::ComboBox29Change}, {ComboBox30, &TForm1::ComboBox30Change},
      {ComboBox31, &TForm1::ComboBox31Change}, {ComboBox32, &TForm1::ComboBox32Change},
      {ComboBox33, &TForm1::ComboBox33Change},
  };
  // h is a copy of the row's handler, since the closure outlives the table.
  for (const auto& [combo, handler] : combos) combo->OnChange = [this, h = handler] { (this->*h)(); };
  // On the way to "COM10" the port box would pass COM1, on the way to "16" the line list would
  // pass the heating's line 1, on the way to "10" the device index would pass device 1.
  for (TComboBox* device : {ComboBox7, ComboBox16, ComboBox9, ComboBox10, ComboBox11, ComboBox12})
    device->SetApplyWhenComplete(true);
  // Wired to OnExit, so a handler meets the text as it was left and not each half-typed path.
  const std::pair<TEdit*, Handler> edits[] = {
      {Edit54, &TForm1::Edit54Exit}, {Edit55, &TForm1::Edit55Exit}, {Edit56, &TForm1::Edit56Exit},
      {Edit57, &TForm1::Edit57Exit}, {Edit58, &TForm1::Edit58Exit}, {Edit59, &TForm1::Edit59Exit},
      {Edit60, &TForm1::Edit60Exit}, {Edit61, &TForm1::Edit61Exit}, {Edit62, &TForm1::Edit62Exit},
  };
  for (const auto& [edit, handler] : edits) edit->OnExit = [this, h = handler] { (this->*h)(); };
  CheckBox35->OnClick = [this] { CheckBox35Click(); };
  CheckBox31->OnClick = [this] { CheckBox31Click(); };
  Button2->OnClick = [this] { Button2Click(); };
  // Comes last because it sets OnClick on Button26, Button27 and Button28, which the script loop
  // above creates. It also uses Image1, Panel2 and Panel12, which are not made here, so they must
  // exist before this function is called.
  LayoutSensorScripts();
}
