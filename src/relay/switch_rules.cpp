#include "relay/switch_rules.h"

#include <array>

namespace {

// In the order a press steps through them, the last leading back to the first.
const std::array<TAlarmSignalMode, 3>& AlarmModes() {
  static const std::array<TAlarmSignalMode, 3> modes{{
      {QStringLiteral("Alarm pulsen"), 4000, 1000},  // on 1 s, off 4 s
      {QStringLiteral("Alarm still"), 9999999, 1},   // on for the shortest period, then off
      {QStringLiteral("Alarm aktiv"), 1, 9999999},   // on, and stays on
  }};
  return modes;
}

std::optional<size_t> AlarmModeIndex(const QString& caption) {
  for (size_t i = 0; i < AlarmModes().size(); ++i)
    if (AlarmModes()[i].Caption == caption) return i;
  return std::nullopt;
}

}  // namespace

std::optional<TAlarmSignalMode> AlarmSignalMode(const QString& caption) {
  if (const std::optional<size_t> i = AlarmModeIndex(caption)) return AlarmModes()[*i];
  return std::nullopt;
}

std::optional<TAlarmSignalMode> NextAlarmSignalMode(const QString& caption) {
  if (const std::optional<size_t> i = AlarmModeIndex(caption)) return AlarmModes()[(*i + 1) % AlarmModes().size()];
  return std::nullopt;
}

QString IndicatorPicture(const QString& name, bool on) {
  return QStringLiteral("Graphics\\") + name + (on ? QStringLiteral("-ein.bmp") : QStringLiteral("-aus.bmp"));
}

TManualPress ManualPress(const QString& caption, const QString& channelName) {
  const bool on = caption == channelName + QStringLiteral(" Ein");
  return {on, channelName + (on ? QStringLiteral(" Aus") : QStringLiteral(" Ein"))};
}
