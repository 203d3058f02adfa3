// Least bodies of handlers whose subsystems are not built yet; each moves to its owner's
// folder, with its whole behaviour, when that subsystem is built.
#include "form1.h"

void TForm1::RunBatchOutputs() {}

void TForm1::WriteKmtronicOutputs() {}

void TForm1::WriteDenkoviOutputs() {}

// One-shot: it fires once after start-up.
void TForm1::StartTimerTimer() { StartTimer->SetEnabled(false); }
