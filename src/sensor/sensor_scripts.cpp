// The sensor scripts: started by their buttons, by the autostart, by a double-click on the
// thermometer and by the timed start. Each start launches another instance; the system
// keeps nothing of it but which script it tried last.
#include "form1.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "sensor/sensor_script_rules.h"

void TForm1::StartSensorBatch(int batch) {
  const TSensorScript* script = SensorScript(batch);
  if (!script) return;
  // Without a launcher nothing can be started: reported like a script that fails.
  ProcessLauncher* launcher = platform.launcher;
  const bool started = launcher && launcher->Run(DataPath(QString::fromUtf8(script->path)),
                                                 DataPath(QString::fromUtf8(kSensorScriptFolder)), script->mode);
  // Set before the message, so a double-click while it is open retries this script.
  LastSensorBatch = batch;
  if (!started) ShowMessagePos(QString::fromUtf8(kSensorScriptFailed), Left() + 350, Top() + 250);
}

void TForm1::Button26Click() { StartSensorBatch(sbDigitemp); }
void TForm1::Button27Click() { StartSensorBatch(sbDigitempVariabel); }
void TForm1::Button28Click() { StartSensorBatch(sbExternalSoftware); }

void TForm1::Image1DblClick() { StartSensorBatch(LastSensorBatch); }

// Once, half a second after start-up: every script whose autostart box is ticked.
void TForm1::StartTimerTimer() {
  StartTimer->SetEnabled(false);
  if (CheckBox38->Checked()) Button26Click();
  if (CheckBox39->Checked()) Button27Click();
  if (CheckBox40->Checked()) Button28Click();
}
