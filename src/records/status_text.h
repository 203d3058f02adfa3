#pragma once
// The status file "Display\display.txt", read by other programs such as an outside display.
#include <QStringList>

struct TDisplayStatus {
  QString ActualCaption, TargetCaption;  // as the two temperature displays show them
  int HeatingOut = 0, StirrerOut = 0, Relay4Out = 0, AlarmOut = 0;
  bool ProcessRunning = false, ProcessStopped = false, ProcessPaused = false;
};

// One value per line: the two temperatures as shown less their unit " °C", heating, stirrer,
// channel 4 and alarm relay as "1"/"0", then "aktiv", "inaktiv", "pausiert" for each process
// flag that is set, in that order.
QStringList DisplayStatusLines(const TDisplayStatus& status);
