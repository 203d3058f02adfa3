#pragma once
// The entry check of the numeric fields of the rest table.
#include <QString>

// An operator's entry passes when it is an integer text within Min..Max, both inclusive.
bool IntEntryAccepted(const QString& text, int min, int max);

// Bounds and reset text of a kind of numeric rest field.
struct TRestFieldRule {
  int Min, Max;
  const char* ResetText;
};
inline constexpr TRestFieldRule kRestTemperatureRule{0, 100, "20"};
inline constexpr TRestFieldRule kRestTimeRule{0, 9999, "60"};  // durations and stirrer times
