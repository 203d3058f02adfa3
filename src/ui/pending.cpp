// Least bodies of handlers whose subsystems are not built yet; each moves to its owner's
// folder, with its whole behaviour, when that subsystem is built.
#include "form1.h"

void TForm1::RunBatchOutputs() {}

void TForm1::WriteKmtronicOutputs() {}

void TForm1::WriteDenkoviOutputs() {}

// Each settings handler ends in SaveSetupAndApply.
void TForm1::ComboBox1Change() { SaveSetupAndApply(); }

void TForm1::ComboBox2Change() { SaveSetupAndApply(); }

void TForm1::ComboBox28Change() { SaveSetupAndApply(); }

void TForm1::ComboBox30Change() { SaveSetupAndApply(); }

void TForm1::ComboBox32Change() { SaveSetupAndApply(); }

void TForm1::ComboBox33Change() { SaveSetupAndApply(); }

