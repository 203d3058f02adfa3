/*
 * Looks up a sensor script in a fixed table and turns the simulation's slider position into a line
 * for the sensor file.
 */
#include "platform/runtime.h"
#include "sensor/sensor_script_rules.h"

const TSensorScript* SensorScript(int batch) {
  static constexpr TSensorScript scripts[] = {
      {"Digitemp\\Digitemp.bat", ProcessLauncher::Minimize},
      {"Digitemp\\Digitemp_variabel.bat", ProcessLauncher::ShowNormal},
      {"Digitemp\\Externe_Sensorsoftware.bat", ProcessLauncher::Minimize},
  };
  // Numbers start at 1, the table at 0, so sbExternalSoftware (3) takes index 2.
  return batch >= sbDigitemp && batch <= sbExternalSoftware ? &scripts[batch - 1] : nullptr;
}

// Position 790 gives (1000 - 790) / 10 = 21.0.
long double SimulatedTemperatureAt(int trackBarPosition) { return (1000 - trackBarPosition) / 10.0L; }

QString SimulationLine(long double simulatedTemperature) {
  return QStringLiteral("Simulation;") + FormatFloatFixed(simulatedTemperature, 1);
}
