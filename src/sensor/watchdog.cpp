// The sensor watchdog: while a process runs on measured values, it warns when the sensor
// file's last line has not changed since the previous check. It only warns; the outputs
// and the process are left as they are.
#include "form1.h"
#include "platform/dialogs.h"

void TForm1::UeberwachungstimerTimer() {
  if (!ProcessRunning || !CheckBox33->Checked() || SimulationTimer->Enabled()) return;
  if (WatchdogPreviousLine == LastTemperatureLine) {
    const int answer = MessageDlgPos(QStringLiteral("Seit min. 1 Minute kein neuer Temperaturmesswert"), mtWarning,
                                     {mbOK, mbAbort}, Left() + 350, Top() + 250);
    if (answer == mrAbort) CheckBox33->SetChecked(false);
  }
  WatchdogPreviousLine = LastTemperatureLine;
}
