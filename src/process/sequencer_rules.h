#pragma once
// The rules of the rest sequencer and of the process start that need no window: unit
// factors, start rules, remaining time and progress, pulse band, display texts.
#include <QColor>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "platform/runtime.h"

// Rest-time factor: 1 for "Minuten", 60 for any other text (hours).
int RestTimeFactor(const QString& unitText);
// Stirrer-time factor: 1 for "Sekunden", 60 for "Minuten", 3600 for any other text (hours).
int StirrerTimeFactor(const QString& unitText);

// A rest's own start mode from the text of its box: 1 exceeding, 0 independent, 2 falling
// below; nothing for any other text, which leaves the mode in force.
std::optional<int> RestStartModeFromText(const QString& text);
// Whether a rest's time starts under `mode` at the actual temperature; mode 3 (per rest,
// not yet resolved) never starts one.
bool StartRuleMet(int mode, long double actual, int restTemperature);

// Rest duration in milliseconds: units × 60000 × p, held within the 32-bit signed range
// (in hours only up to 596 fit exactly; longer rests are held at the largest time).
int32_t RestDurationMs(int units, int p);
// Remaining time in whole rest-time units, rounded up, "0" once at most 1 ms remains;
// never below 0.
int RemainingUnits(int32_t durationMs, int32_t elapsedMs, int p);
// Progress in percent, half to even; a duration of 0 that is not a waiting zero rest is
// over at once.
int RestProgressPercent(int32_t elapsedMs, int32_t durationMs);
// Timer interval of a stirrer phase: time × 1000 × q ms plus 100 ms; a negative time counts
// as 0 and the result is held within the 32-bit signed range.
unsigned StirrerPhaseMs(int time, int q);

// Heating pulse band for a target temperature: 0 below 60 °C, 1 below 70, 2 below 80,
// 3 below 90, 4 from 90 up.
int PulseBandIndex(long double target);
// The target display: one decimal, then " °C".
QString TargetCaption(long double target);
// Back colour of a rest gauge in per-rest mode, by the text of the rest's start-mode box.
QColor StartModeColour(const QString& modeText);

// The sum of integer texts (the remaining times); a text that is no integer raises the
// conversion error. Held within the 32-bit signed range.
int SumOfIntegerTexts(const QStringList& texts);

// The process log below AppDir: "log\log_<recipe>_<ddmmyyyyhhnnss>.log".
QString ProcessLogRelativePath(const QString& recipeName, TDateTime pressed);
