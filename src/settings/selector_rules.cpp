/*
 * Stateless lookups from selector texts to a group, role, label or period; a misspelt text raises
 * no error but quietly takes the fallback.
 */
#include "settings/selector_rules.h"

using namespace Qt::Literals::StringLiterals;

TInterfaceGroup InterfaceGroupOf(const QString& interfaceText) {
  if (interfaceText == u"USB"_s) return TInterfaceGroup::igUsb;
  if (interfaceText == u"LPT"_s) return TInterfaceGroup::igLpt;
  return TInterfaceGroup::igBatch;
}

QString Relay4RoleOf(const QString& selectorText) {
  // The result is also display text: ComboBox28Change builds its captions from it.
  return selectorText == u"Heizung, Rührwerk, Kühlung, Alarm"_s ? u"Kühlung"_s : u"Pumpe"_s;
}

QString RestTimeUnitLabel(const QString& unitText) { return unitText == u"Stunden"_s ? u"std."_s : u"min."_s; }

QString StirrerTimeUnitLabel(const QString& unitText) {
  if (unitText == u"Stunden"_s) return u"std."_s;
  if (unitText == u"Minuten"_s) return u"min."_s;
  return u"sek."_s;
}

// Goes unchanged into LogTimer's interval: five minutes are 5 * 60 * 1000 = 300000.
unsigned LogIntervalMs(const QString& text) {
  if (text == u"30 Sekunden"_s) return 30000;
  if (text == u"1 Minute"_s) return 60000;
  if (text == u"5 Minuten"_s) return 300000;
  return 5000;
}
