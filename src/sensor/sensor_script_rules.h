#pragma once
// The sensor scripts that start the outside sensor software, and the line the simulation
// appends to the sensor file in its place.
#include <QString>

#include "platform/launcher.h"

enum TSensorBatch { sbNone, sbDigitemp, sbDigitempVariabel, sbExternalSoftware };

struct TSensorScript {
  const char* path;  // under AppDir
  ProcessLauncher::ShowMode mode;
};

// The script of a number 1..3; nullptr for sbNone and anything else.
const TSensorScript* SensorScript(int batch);

inline constexpr char kSensorScriptFolder[] = "Digitemp\\";
inline constexpr char kSensorScriptFailed[] = "Es ist ein Fehler beim ausführen von Digitemp aufgetreten";

// The slider of the simulation: its top end (0) is 100 °C, its bottom end (1000) 0 °C.
long double SimulatedTemperatureAt(int trackBarPosition);

// "Simulation;" and the temperature with one decimal: "Simulation;21.0".
QString SimulationLine(long double simulatedTemperature);
