#pragma once
// The recipe file and the start-up settings file as lines of text, free of any control:
// a recipe is ten rests stored field by field, the settings file adds the process options.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

// One rest as the rest table holds it. Numbers stay texts: the file carries the fields'
// texts unchecked, and the entry checks run only when the brewer leaves a field.
struct TRest {
  QString Temperature, Duration, StirrerOnTime, StirrerOffTime;
  bool Enabled = false, BrewerCall = false, StirrerEnabled = false;
  QString BrewerCallText, Name, StartMode;
};
using TRecipe = std::array<TRest, 10>;  // rest i at index i - 1

inline constexpr int kRecipeLineCount = 100;
inline constexpr int kProcessOptionLineCount = 11;
// Lines 71-100 fall back to a default when they cannot be read; the lines before do not.
inline constexpr int kRecipeLinesWithoutFallback = 70;

QString DefaultRestName(int rest);  // "Rast 1" .. "Rast 10"
QString DefaultRestStartMode();     // "Bei Rasttemperaturüberschreitung"
QString BoolLine(bool ticked);      // "TRUE" / "FALSE"

// The 100 lines in file order: temperature and duration alternating rest by rest, then
// each further field for rests 1 to 10.
QStringList RecipeLines(const TRecipe& recipe);

// The recipe of 100 lines as read; a line that could not be read is nothing. A bad boolean
// on lines 41-70 raises EConvertError; empty names and start modes take their defaults.
TRecipe ParseRecipe(const std::vector<std::optional<QString>>& lines);

// The recipe's name: the file name without folder and its last extension.
QString RecipeNameOf(const QString& path);
QString RecipeCaption(const QString& recipeName);  // "Zymatron V01.52 - " + name

// Lines 101-111 of the start-up settings file.
struct TProcessOptions {
  QString AlarmSignalMode;
  bool LogEnabled = true, SensorWatch = true, HeatingPulsed = true, HeatingGradient = true;
  bool TemperatureHysteresis = true;
  QString TotalsView;
  std::array<bool, 3> TimedStartScripts{};  // "Digitemp.bat", "Digitemp_variabel.bat", "Externe_Sensorsoftware.bat"
  QString TimedStartLeadTime;
};
QStringList ProcessOptionLines(const TProcessOptions& options);
// Eleven lines; the first bad boolean raises EConvertError.
TProcessOptions ParseProcessOptions(const QStringList& lines);
// The sensor script the timed start is to run, 1..3, the last ticked one winning; 0 for none.
int TimedStartSensorOf(const TProcessOptions& options);
