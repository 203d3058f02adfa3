#pragma once
// Setting up the rest table as a brewer would before pressing Start, and a pause by hand.
#include "kettle.h"
#include "platform/clock.h"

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

// What Pause leaves behind (the Pause button is built on its own): the relay and regulator
// timers that ran are recorded and stopped, the stirrer is off, the moment is noted.
inline void PauseByHand(Kettle& k) {
  TForm1& f = *k.form;
  TForm1::TPausedTimers& p = f.PausedTimers;
  const std::pair<bool*, TTimer*> timers[] = {
      {&p.TimerHEin, f.TimerHEin}, {&p.TimerHAus, f.TimerHAus}, {&p.TimerHSet, f.TimerHSet},
      {&p.TimerREin, f.TimerREin}, {&p.TimerRAus, f.TimerRAus}, {&p.TimerKEin, f.TimerKEin},
      {&p.TimerKAus, f.TimerKAus}, {&p.TimerKSet, f.TimerKSet}};
  for (auto [flag, timer] : timers) {
    *flag = timer->Enabled();
    timer->SetEnabled(false);
  }
  f.Outputs.StirrerOut = 0;
  f.PauseTick = GetTickCount();
  f.Timer2->SetEnabled(false);
  f.ProcessStopped = false;
  f.ProcessPaused = true;
  f.ProcessRunning = false;
  f.Image5->LoadFromFile(k.path("Graphics/Automatik-pause.bmp"));
}
