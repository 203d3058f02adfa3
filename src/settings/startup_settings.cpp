// The start-up settings file: the rest table as a recipe followed by the process options.
// Only "Settings speichern" writes it; start-up reads it when it exists.

#include "form1.h"
#include "platform/file_utils.h"
#include "form2.h"
#include "relay/switch_rules.h"
#include "settings/recipe_file.h"
#include "settings/recipe_rules.h"

using namespace Qt::Literals::StringLiterals;

// The timed start's lines come from what the load or the dialog's last close left, so that a
// save before the dialog was ever opened keeps the loaded choice.
void TForm1::SaveRecipeAppendix() {
  TProcessOptions o;
  o.AlarmSignalMode = Button1->Caption();
  o.LogEnabled = CheckBox32->Checked();
  o.SensorWatch = CheckBox33->Checked();
  o.HeatingPulsed = CheckBox34->Checked();
  o.HeatingGradient = CheckBox36->Checked();
  o.TemperatureHysteresis = CheckBox37->Checked();
  o.TotalsView = Button31->Caption();
  o.TimedStartScripts = {TimedStartSensor == 1, TimedStartSensor == 2, TimedStartSensor == 3};
  o.TimedStartLeadTime = TimedStartLeadTime.isEmpty() ? u"10"_s : TimedStartLeadTime;
  for (const QString& line : ProcessOptionLines(o)) WorkTextFile.WriteLn(line);
}

namespace {
TProcessOptions ReadProcessOptions(TForm1& f) {
  QStringList lines;
  for (int n = 0; n < kProcessOptionLineCount; ++n) {
    f.LineBuffer = f.WorkTextFile.ReadLn();
    lines << f.LineBuffer;
  }
  return ParseProcessOptions(lines);
}
}  // namespace

// All eleven lines are read and checked before anything changes.
void TForm1::LoadRecipeAppendix() { ApplyProcessOptions(ReadProcessOptions(*this)); }

void TForm1::ApplyProcessOptions(const TProcessOptions& o) {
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
  // Loaded "if it exists": a folder of that name is no file and is passed over as a missing
  // one; anything else there is read, so a pipe is refused with an error.
  if (!PathExists(path) || DirectoryExists(path)) return;
  // All 111 lines are read and checked before anything changes: a file that fails in its
  // options leaves the rest table as well as the options as they were.
  RunWorkTextJob(*this, [&] {
    const TRecipe recipe = ReadRecipe(*this, path);
    const TProcessOptions options = ReadProcessOptions(*this);
    CloseWorkTextFile();
    ApplyRecipe(*this, recipe);
    ApplyProcessOptions(options);
  });
}

void TForm1::Button17Click() {
  const QString path = DataPath(u"Setup\\settings.txt"_s);
  SaveTellingOverwrite(*this, path, u"Settings wurden überschrieben !"_s, [&] {
    SaveRecipe(path);
    SaveRecipeAppendix();
    CloseWorkTextFile();
  });
}
