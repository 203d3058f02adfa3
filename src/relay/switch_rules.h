#pragma once
// Rules of the pulse timers, the alarm signal mode and the manual buttons that need no
// window: the modes and their alarm phases, indicator picture names, manual captions.
#include <QString>
#include <optional>

// An alarm signal mode: the caption of the alarm-mode button that names it and the
// intervals of the alarm's pulse pair.
struct TAlarmSignalMode {
  QString Caption;
  unsigned OffPhaseMs;  // TimerAEin
  unsigned OnPhaseMs;   // TimerAAus
};

// The mode a caption names, compared exactly; nothing for any other text.
std::optional<TAlarmSignalMode> AlarmSignalMode(const QString& caption);
// The mode a press of the alarm-mode button leads to; nothing for a caption that names no
// mode, which a press leaves as it is.
std::optional<TAlarmSignalMode> NextAlarmSignalMode(const QString& caption);

// A channel's indicator picture below AppDir: "Graphics\" + name + "-ein.bmp" or "-aus.bmp".
QString IndicatorPicture(const QString& name, bool on);

// A press of a manual button. Only the exact caption while off (name + " Ein") switches
// on; any other caption switches off, so a caption that a process run left behind comes
// back in step with the next press.
struct TManualPress {
  bool On;
  QString Caption;  // the caption after the press
};
TManualPress ManualPress(const QString& caption, const QString& channelName);
