// The simulation: for dry runs, the slider's temperature is appended to the sensor file
// once a second, and the temperature tick reads it as it reads a measured value.

#include "form1.h"
#include "platform/file_utils.h"
#include "sensor/sensor_file.h"
#include "sensor/sensor_script_rules.h"

void TForm1::Button20Click() {
  const bool on = Button20->Caption() == QStringLiteral("Simulation Ein");
  Button20->SetCaption(on ? QStringLiteral("Simulation Aus") : QStringLiteral("Simulation Ein"));
  SimulationTimer->SetEnabled(on);
  Label66->SetVisible(on);
  TrackBar1->SetVisible(on);
}

// A line that cannot be written (the file locked, the folder missing) is lost, quietly:
// the next second brings the next one.
void TForm1::SimulationTimerTimer() {
  const QString file = DataPath(QStringLiteral("Temperatur\\") + Setup.TemperatureFileName);
  try {
    if (!PathExists(file)) RewriteSensorFile(file, QString::fromLatin1(kSensorPlaceholderLine));
    SimulatedTemperature = SimulatedTemperatureAt(TrackBar1->Position());
    SimulationTextFile.AssignFile(file);
    SimulationTextFile.Append();
    SimulationTextFile.WriteLn(SimulationLine(SimulatedTemperature));
    SimulationTextFile.CloseFile();
  } catch (...) {
    SimulationTextFile.AssignFile(QString());  // leaves no file open
  }
}
