// The process-parameter selectors of the settings tab: each turns its text into the
// parameter, brings the window into line with it and saves.
#include "form1.h"
#include "relay/switch_rules.h"
#include "settings/selector_rules.h"
#include "settings/setup_lines.h"

using namespace Qt::Literals::StringLiterals;

namespace {
// A changed rest unit or start mode changes what the totals mean: back to "Gesamtrast".
void ShowRestTotal(TForm1& f) {
  f.Button31->SetCaption(TotalsViewCaption(TTotalsView::tvEta));
  f.Button31Click();  // from "ETA" on to "Gesamtrast"
}
}  // namespace

// The picture and the manual button keep the channel's state, under the new name.
void TForm1::ComboBox28Change() {
  Relay4Role = Relay4RoleOf(ComboBox28->Text());
  const bool on = Outputs.Relay4Out != 0;
  ShowIndicator(Image4, IndicatorPicture(Relay4Role, on));
  Button10->SetCaption(Relay4Role + (on ? u" Aus"_s : u" Ein"_s));
  Label69->SetCaption(Relay4Role + u" Ein:"_s);
  Label70->SetCaption(Relay4Role + u" Aus:"_s);
  Label78->SetCaption(Relay4Role + u" Relais:"_s);
  Label83->SetCaption(Relay4Role + u" Relais:"_s);
  Series5.Title = Relay4Role.leftJustified(12);  // "Kühlung     " or "Pumpe       "
  SaveSetupAndApply();
}

void TForm1::ComboBox30Change() {
  const QString unit = RestTimeUnitLabel(ComboBox30->Text());
  for (int i = 1; i <= 10; ++i) {
    RestDurationUnit[i]->SetCaption(unit);
    RestRemainingUnit[i]->SetCaption(unit);
  }
  Label60->SetCaption(unit);
  ShowRestTotal(*this);
  SaveSetupAndApply();
}

void TForm1::ComboBox31Change() {
  RestStartMode = RestStartModeOf(ComboBox31->Text());
  Panel15->SetVisible(RestStartMode == 3);
  // The heating and process views mean something only while the rest clocks wait for the heating.
  Panel3->SetEnabled(RestStartMode == 1);
  ShowRestTotal(*this);
  SaveSetupAndApply();
}

void TForm1::ComboBox32Change() {
  const QString unit = StirrerTimeUnitLabel(ComboBox32->Text());
  for (int i = 1; i <= 10; ++i) RestStirrerUnit[i]->SetCaption(unit);
  SaveSetupAndApply();
}

// Only the period: the timer runs while a log is written.
void TForm1::ComboBox33Change() {
  LogTimer->SetInterval(LogIntervalMs(ComboBox33->Text()));
  SaveSetupAndApply();
}
