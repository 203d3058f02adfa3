// Handlers of the settings tab: every change ends in SaveSetupAndApply, so the file always
// mirrors the controls and the outputs follow a changed interface at once.
#include "form1.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/textfile.h"
#include "platform/runtime.h"
#include "settings/selector_rules.h"
#include "settings/setup_lines.h"

using namespace Qt::Literals::StringLiterals;

namespace {
// At most one sensor script starts automatically. Clearing a ticked box runs its own
// handler, which then only saves.
void AutostartClicked(TForm1& f, TCheckBox* box) {
  if (box->Checked())
    for (TCheckBox* other : {f.CheckBox38, f.CheckBox39, f.CheckBox40})
      if (other != box) other->SetChecked(false);
  f.SaveSetupAndApply();
}
}  // namespace

// A changed port, board or file set is switched off by the write itself (WriteOutputs), before
// the new one gets the state.
void TForm1::SaveSetupAndApply() {
  SaveSetupFile(DataPath(u"Setup\\Setup.txt"_s));
  WriteOutputs();
}

void TForm1::ComboBox3Change() { SaveSetupAndApply(); }
void TForm1::ComboBox4Change() { SaveSetupAndApply(); }
void TForm1::ComboBox5Change() { SaveSetupAndApply(); }
void TForm1::ComboBox6Change() { SaveSetupAndApply(); }
void TForm1::ComboBox7Change() { SaveSetupAndApply(); }
void TForm1::ComboBox8Change() { SaveSetupAndApply(); }
void TForm1::ComboBox9Change() { SaveSetupAndApply(); }
void TForm1::ComboBox10Change() { SaveSetupAndApply(); }
void TForm1::ComboBox11Change() { SaveSetupAndApply(); }
void TForm1::ComboBox12Change() { SaveSetupAndApply(); }
void TForm1::ComboBox13Change() { SaveSetupAndApply(); }
void TForm1::ComboBox14Change() { SaveSetupAndApply(); }
void TForm1::ComboBox15Change() { SaveSetupAndApply(); }
void TForm1::ComboBox16Change() { SaveSetupAndApply(); }
void TForm1::ComboBox17Change() { SaveSetupAndApply(); }
void TForm1::ComboBox18Change() { SaveSetupAndApply(); }
void TForm1::ComboBox19Change() { SaveSetupAndApply(); }
void TForm1::ComboBox20Change() { SaveSetupAndApply(); }
void TForm1::ComboBox21Change() { SaveSetupAndApply(); }
void TForm1::ComboBox22Change() { SaveSetupAndApply(); }
void TForm1::ComboBox23Change() { SaveSetupAndApply(); }
void TForm1::ComboBox24Change() { SaveSetupAndApply(); }
void TForm1::ComboBox25Change() { SaveSetupAndApply(); }
void TForm1::ComboBox27Change() { SaveSetupAndApply(); }
void TForm1::Edit54Exit() { SaveSetupAndApply(); }
void TForm1::Edit55Exit() { SaveSetupAndApply(); }
void TForm1::Edit56Exit() { SaveSetupAndApply(); }
void TForm1::Edit57Exit() { SaveSetupAndApply(); }
void TForm1::Edit58Exit() { SaveSetupAndApply(); }
void TForm1::Edit59Exit() { SaveSetupAndApply(); }
void TForm1::Edit60Exit() { SaveSetupAndApply(); }
void TForm1::Edit61Exit() { SaveSetupAndApply(); }
void TForm1::Edit62Exit() { SaveSetupAndApply(); }
void TForm1::CheckBox35Click() { SaveSetupAndApply(); }
void TForm1::CheckBox38Click() { AutostartClicked(*this, CheckBox38); }
void TForm1::CheckBox39Click() { AutostartClicked(*this, CheckBox39); }
void TForm1::CheckBox40Click() { AutostartClicked(*this, CheckBox40); }

void TForm1::ComboBox1Change() {
  const TInterfaceGroup group = InterfaceGroupOf(ComboBox1->Text());
  GroupBox2->SetVisible(group == TInterfaceGroup::igUsb);
  GroupBox3->SetVisible(group == TInterfaceGroup::igLpt);
  GroupBox1->SetVisible(group == TInterfaceGroup::igBatch);
  SaveSetupAndApply();
}

// Only the field the board needs: the Denkovi board is found by index, the KMTronic
// board by its COM port.
void TForm1::ComboBox2Change() {
  const bool denkovi = ComboBox2->Text() == u"Denkovi"_s;
  LabelDeviceIndex->SetVisible(denkovi);
  ComboBox16->SetVisible(denkovi);
  LabelComPort->SetVisible(!denkovi);
  ComboBox7->SetVisible(!denkovi);
  SaveSetupAndApply();
}

// A text that is no number fails the save, so the hysteresis keeps its value.
void TForm1::ComboBox26Change() {
  SaveSetupAndApply();
  Setup.HeatingHysteresis = StrToFloat(ComboBox26->Text());
}

void TForm1::ComboBox29Change() {
  SaveSetupAndApply();
  Setup.CoolingHysteresis = StrToFloat(ComboBox29->Text());
}

// Not saved: the panel is hidden at every start.
void TForm1::CheckBox31Click() {
  if (!CheckBox31->Checked()) {
    Panel14->SetVisible(false);
    return;
  }
  Panel14->SetVisible(true);
  ShowMessagePos(u"    Im normalen Maischeprozeß sind hier keine Änderungen erforderlich !!!    "_s, Left() + 30,
                 Top() + 450);
}

// The standard settings are applied as the start-up applies the loaded ones; the page
// refresh applies the interface and saves them into the setup file.
void TForm1::Button2Click() {
  // A standard file that would fail part-way is refused whole: a load that stops at a missing
  // line leaves a mix of standard and old values in the controls, which the next save writes.
  const QString standard = DataPath(u"Setup\\Standard_Setup.txt"_s);
  if (const qsizetype lines = SplitSetupLines(FromCp1252(LoadFileBytes(standard))).size(); lines < kSetupLineCount)
    throw EListError::IndexTooLarge(int(lines));
  if (MessageDlgPos(u"Einstellungen auf Standardeinstellungen zurücksetzen?"_s, mtWarning, {mbOK, mbAbort},
                    Left() + 350, Top() + 250) != mrOk)
    return;
  LoadSetupFile(standard);
  PageControl1Change();
  ComboBox2Change();
  ComboBox28Change();
  ComboBox30Change();
  ComboBox32Change();
  ComboBox33Change();
  CheckBox31->SetChecked(false);
  CheckBox31Click();
}
