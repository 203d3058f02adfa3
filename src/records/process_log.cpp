#include "form1.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "records/log_line.h"

// The line is formed whole before it is written, so that a failing write never leaves half
// a line for the next tick to run on into. A failure is not reported and ends nothing: the
// run and the regulators go on, and the text file keeps what it could not write for the
// next tick's write to take along.
void TForm1::LogTimerTimer() {
  if (!LogTextFile.IsOpen()) return;  // a start that could not create the file
  try {
    LogTextFile.WriteLn(ProcessLogLine({Now(), Outputs.HeatingOut, Outputs.StirrerOut, Outputs.Relay4Out,
                                        BrewerCallPending, ActualTemperature, TargetTemperature}));
  } catch (const Exception&) {
  }
}
