// Least bodies of handlers whose subsystems are not built yet; each moves to its owner's
// folder, with its whole behaviour, when that subsystem is built.
#include "form1.h"

void TForm1::RunBatchOutputs() {}

void TForm1::WriteKmtronicOutputs() {}

void TForm1::WriteDenkoviOutputs() {}

// A pulse handler sets its output, writes the outputs and hands over to its partner timer.
void TForm1::TimerREinTimer() {
  Outputs.StirrerOut = Setup.LptStirrerBit;
  WriteOutputs();
  TimerREin->SetEnabled(false);
  TimerRAus->SetEnabled(true);
}

void TForm1::TimerRAusTimer() {
  Outputs.StirrerOut = 0;
  WriteOutputs();
  TimerRAus->SetEnabled(false);
  TimerREin->SetEnabled(true);
}

void TForm1::TimerHEinTimer() {
  Outputs.HeatingOut = Setup.LptHeatingBit;
  WriteOutputs();
  TimerHEin->SetEnabled(false);
  TimerHAus->SetEnabled(true);
}

void TForm1::TimerHAusTimer() {
  Outputs.HeatingOut = 0;
  WriteOutputs();
  TimerHAus->SetEnabled(false);
  TimerHEin->SetEnabled(true);
}

void TForm1::TimerAEinTimer() {
  Outputs.AlarmOut = Setup.LptAlarmBit;
  WriteOutputs();
  TimerAEin->SetEnabled(false);
  TimerAAus->SetEnabled(true);
}

void TForm1::TimerAAusTimer() {
  Outputs.AlarmOut = 0;
  WriteOutputs();
  TimerAAus->SetEnabled(false);
  TimerAEin->SetEnabled(true);
}

void TForm1::TimerKEinTimer() {
  Outputs.Relay4Out = Setup.LptPumpBit;
  WriteOutputs();
  TimerKEin->SetEnabled(false);
  TimerKAus->SetEnabled(true);
}

void TForm1::TimerKAusTimer() {
  Outputs.Relay4Out = 0;
  WriteOutputs();
  TimerKAus->SetEnabled(false);
  TimerKEin->SetEnabled(true);
}

void TForm1::GesUpdateTimerTimer() {}

void TForm1::BitBtn2Click() {}

void TForm1::BitBtn3Click() {}

void TForm1::PageControl1Change() {}



