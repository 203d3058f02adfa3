#pragma once
// Setting up the rest table as a brewer would before pressing Start.
#include "kettle.h"

// Rest i ticked, with its temperature and duration texts.
inline void SetRest(TForm1& f, int i, const QString& temperature, const QString& duration) {
  f.RestEnabled[i]->SetChecked(true);
  f.RestTemperature[i]->SetText(temperature);
  f.RestDuration[i]->SetText(duration);
}

// The stirrer of rest i cycling with these on and off times.
inline void SetStirrer(TForm1& f, int i, const QString& on, const QString& off) {
  f.RestStirrer[i]->SetChecked(true);
  f.RestStirrerOn[i]->SetText(on);
  f.RestStirrerOff[i]->SetText(off);
}

// The rest-start mode, picked on the settings tab.
inline void PickStartMode(TForm1& f, const QString& mode) { f.ComboBox31->UserPick(mode); }
