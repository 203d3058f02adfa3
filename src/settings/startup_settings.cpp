// The start-up settings file: the rest table as a recipe followed by the process options.
// Only "Settings speichern" writes it; start-up reads it when it exists.
#include <QFileInfo>

#include "form1.h"
#include "form2.h"
#include "relay/switch_rules.h"
#include "settings/recipe_file.h"
#include "settings/recipe_rules.h"

using namespace Qt::Literals::StringLiterals;

// The timed start's lines come from its dialog, which copies the globals in only when opened.
void TForm1::SaveRecipeAppendix() {
  TProcessOptions o;
  o.AlarmSignalMode = Button1->Caption();
  o.LogEnabled = CheckBox32->Checked();
  o.SensorWatch = CheckBox33->Checked();
  o.HeatingPulsed = CheckBox34->Checked();
  o.HeatingGradient = CheckBox36->Checked();
  o.TemperatureHysteresis = CheckBox37->Checked();
  o.TotalsView = Button31->Caption();
  o.TimedStartScripts = {Form2->CheckBox1->Checked(), Form2->CheckBox2->Checked(), Form2->CheckBox3->Checked()};
  o.TimedStartLeadTime = Form2->Edit2->Text();
  for (const QString& line : ProcessOptionLines(o)) WorkTextFile.WriteLn(line);
}

// All eleven lines are read and checked before anything changes.
void TForm1::LoadRecipeAppendix() {
  TimedStartSensor = 0;
  QStringList lines;
  for (int n = 0; n < kProcessOptionLineCount; ++n) {
    LineBuffer = WorkTextFile.ReadLn();
    lines << LineBuffer;
  }
  const TProcessOptions o = ParseProcessOptions(lines);
  Button1->SetCaption(o.AlarmSignalMode);
  // A caption that names no mode keeps the alarm audible: it pulses as at first start.
  const TAlarmSignalMode mode = AlarmSignalMode(o.AlarmSignalMode).value_or(*AlarmSignalMode(u"Alarm pulsen"_s));
  TimerAEin->SetInterval(mode.OffPhaseMs);
  TimerAAus->SetInterval(mode.OnPhaseMs);
  CheckBox32->SetChecked(o.LogEnabled);
  CheckBox33->SetChecked(o.SensorWatch);
  CheckBox34->SetChecked(o.HeatingPulsed);
  CheckBox36->SetChecked(o.HeatingGradient);
  CheckBox37->SetChecked(o.TemperatureHysteresis);
  Button31->SetCaption(o.TotalsView);
  TimedStartSensor = TimedStartSensorOf(o);
  TimedStartLeadTime = o.TimedStartLeadTime;
  UpdateEtaDisplay();
}

void TForm1::LoadStartupSettings() {
  const QString path = DataPath(u"Setup\\settings.txt"_s);
  if (!QFileInfo(path).isFile()) return;
  RunWorkTextJob(*this, [&] {
    LoadRecipe(path);
    LoadRecipeAppendix();
    CloseWorkTextFile();
  });
}

void TForm1::Button17Click() {
  const QString path = DataPath(u"Setup\\settings.txt"_s);
  ReportOverwrite(*this, path, u"Settings wurden überschrieben !"_s);
  RunWorkTextJob(*this, [&] {
    SaveRecipe(path);
    SaveRecipeAppendix();
    CloseWorkTextFile();
  });
}
