/*
 * Turns recipes and process options into lines of text and back. A line carries no field name: its
 * position alone tells what it is, so RecipeLines and ParseRecipe must keep the same order, and so
 * must ProcessOptionLines and ParseProcessOptions. An error from StrToBool leaves a parser before
 * it returns, so the caller gets a whole result or none.
 */
#include "settings/recipe_rules.h"

#include "platform/runtime.h"

using namespace Qt::Literals::StringLiterals;

QString DefaultRestName(int rest) { return u"Rast "_s + QString::number(rest); }

QString DefaultRestStartMode() { return u"Bei Rasttemperaturüberschreitung"_s; }

QString BoolLine(bool ticked) { return ticked ? u"TRUE"_s : u"FALSE"_s; }

QStringList RecipeLines(const TRecipe& recipe) {
  QStringList lines;
  for (const TRest& r : recipe) lines << r.Temperature << r.Duration;
  for (const TRest& r : recipe) lines << r.StirrerOnTime;
  for (const TRest& r : recipe) lines << r.StirrerOffTime;
  for (const TRest& r : recipe) lines << BoolLine(r.Enabled);
  for (const TRest& r : recipe) lines << BoolLine(r.BrewerCall);
  for (const TRest& r : recipe) lines << BoolLine(r.StirrerEnabled);
  for (const TRest& r : recipe) lines << r.BrewerCallText;
  for (const TRest& r : recipe) lines << r.Name;
  for (const TRest& r : recipe) lines << r.StartMode;
  return lines;
}

TRecipe ParseRecipe(const std::vector<std::optional<QString>>& lines) {
  // Behind the end of the file every line reads empty.
  const auto line = [&](int number) -> std::optional<QString> {
    return number <= static_cast<int>(lines.size()) ? lines[number - 1] : std::optional<QString>(QString());
  };
  // A line that could not be read and an empty one become the same empty text here, so orDefault
  // treats both alike.
  const auto text = [&](int number) { return line(number).value_or(QString()); };
  const auto orDefault = [&](int number, const QString& fallback) {
    const QString t = text(number);
    return t.isEmpty() ? fallback : t;
  };
  TRecipe recipe;
  for (int i = 1; i <= 10; ++i) {
    TRest& r = recipe[i - 1];
    r.Temperature = text(2 * i - 1);
    r.Duration = text(2 * i);
  }
  for (int i = 1; i <= 10; ++i) recipe[i - 1].StirrerOnTime = text(20 + i);
  for (int i = 1; i <= 10; ++i) recipe[i - 1].StirrerOffTime = text(30 + i);
  for (int i = 1; i <= 10; ++i) recipe[i - 1].Enabled = StrToBool(text(40 + i));
  for (int i = 1; i <= 10; ++i) recipe[i - 1].BrewerCall = StrToBool(text(50 + i));
  for (int i = 1; i <= 10; ++i) recipe[i - 1].StirrerEnabled = StrToBool(text(60 + i));
  for (int i = 1; i <= 10; ++i) recipe[i - 1].BrewerCallText = text(70 + i);
  for (int i = 1; i <= 10; ++i) recipe[i - 1].Name = orDefault(80 + i, DefaultRestName(i));
  for (int i = 1; i <= 10; ++i) recipe[i - 1].StartMode = orDefault(90 + i, DefaultRestStartMode());
  return recipe;
}

QString RecipeNameOf(const QString& path) {
  // Without a '/' lastIndexOf gives -1, so mid starts at 0 and keeps the whole text.
  QString name = path.mid(path.lastIndexOf(u'/') + 1);
  const qsizetype dot = name.lastIndexOf(u'.');
  // Only the last dot counts: "Pils.v2.txt" becomes "Pils.v2".
  if (dot >= 0) name.truncate(dot);
  return name;
}

QString RecipeCaption(const QString& recipeName) { return u"Zymatron V01.52 - "_s + recipeName; }

QStringList ProcessOptionLines(const TProcessOptions& o) {
  return {o.AlarmSignalMode,
          BoolLine(o.LogEnabled),
          BoolLine(o.SensorWatch),
          BoolLine(o.HeatingPulsed),
          BoolLine(o.HeatingGradient),
          BoolLine(o.TemperatureHysteresis),
          o.TotalsView,
          BoolLine(o.TimedStartScripts[0]),
          BoolLine(o.TimedStartScripts[1]),
          BoolLine(o.TimedStartScripts[2]),
          o.TimedStartLeadTime};
}

TProcessOptions ParseProcessOptions(const QStringList& lines) {
  const auto text = [&](int index) { return index < lines.size() ? lines[index] : QString(); };
  TProcessOptions o;
  o.AlarmSignalMode = text(0);
  o.LogEnabled = StrToBool(text(1));
  o.SensorWatch = StrToBool(text(2));
  o.HeatingPulsed = StrToBool(text(3));
  o.HeatingGradient = StrToBool(text(4));
  o.TemperatureHysteresis = StrToBool(text(5));
  o.TotalsView = text(6);
  for (int i = 0; i < 3; ++i) o.TimedStartScripts[i] = StrToBool(text(7 + i));
  o.TimedStartLeadTime = text(10);
  return o;
}

int TimedStartSensorOf(const TProcessOptions& options) {
  int sensor = 0;
  // No break at the first ticked script: with the first and third ticked, the result goes from 1
  // to 3.
  for (int i = 0; i < 3; ++i)
    if (options.TimedStartScripts[i]) sensor = i + 1;
  return sensor;
}
