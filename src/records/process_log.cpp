#include "form1.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "records/log_line.h"

#include <utility>

using namespace Qt::Literals::StringLiterals;

// The line is formed whole before it is written, so that a failing write never leaves half
// a line for the next tick to run on into. Each line goes to the disk at once: a crash loses
// at most the line being written, and the view's copy holds every line so far. A failure
// ends nothing: the run and the regulators go on, and the text file keeps what it could not
// write for the next tick's write to take along. The brewer learns of it once per run.
void TForm1::LogTimerTimer() {
  if (!LogTextFile.IsOpen()) return;  // a start that could not create the file
  try {
    LogTextFile.WriteLn(ProcessLogLine({Now(), Outputs.HeatingOut, Outputs.StirrerOut, Outputs.Relay4Out,
                                        BrewerCallPending, ActualTemperature, TargetTemperature}));
    LogTextFile.Flush();
  } catch (const Exception& e) {
    if (std::exchange(LogWriteErrorShown, true)) return;
    throw Exception(u"Log-Datei kann nicht geschrieben werden: "_s + e.Message());
  }
}
