// Handlers of the settings tab: every change ends in SaveSetupAndApply, so the file always
// mirrors the controls and the outputs follow a changed interface at once.
#include "form1.h"
#include "settings/setup_lines.h"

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

void TForm1::SaveSetupAndApply() {
  SaveSetupFile(DataPath(QStringLiteral("Setup\\Setup.txt")));
  WriteOutputs();
}

void TForm1::CheckBox35Click() { SaveSetupAndApply(); }
void TForm1::CheckBox38Click() { AutostartClicked(*this, CheckBox38); }
void TForm1::CheckBox39Click() { AutostartClicked(*this, CheckBox39); }
void TForm1::CheckBox40Click() { AutostartClicked(*this, CheckBox40); }

void TForm1::ComboBox31Change() {
  RestStartMode = RestStartModeOf(ComboBox31->Text());
  Panel15->SetVisible(RestStartMode == 3);
  // The heating and process views mean something only while the rest clocks wait for the heating.
  Panel3->SetEnabled(RestStartMode == 1);
  Button31->SetCaption(TotalsViewCaption(TTotalsView::tvEta));
  Button31Click();  // from "ETA" on to "Gesamtrast"
  SaveSetupAndApply();
}
