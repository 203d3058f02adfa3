#pragma once
// Rules of the output dispatcher that need no window: the output sum, the parallel-port
// byte and address, and which writer serves the selected interface.
#include <QString>
#include <cstdint>

// The writer that WriteOutputs hands the outputs to.
enum class TOutputWriter { owNone, owLpt, owBatch, owKmtronic, owDenkovi };

// Interface and card texts are compared exactly, letter case and blanks included; a text
// that matches nothing selects no writer.
TOutputWriter SelectOutputWriter(const QString& hardwareInterface, const QString& usbCardType);

// The arithmetic sum of the four outputs (not a bitwise or), wrapping like 32-bit hardware
// arithmetic when typed-in weights are huge.
int SumOutputs(int stirrer, int heating, int alarm, int relay4);

// The parallel port's data byte: the low 8 bits of the output sum.
uint8_t LptDataByte(int outputByte);

// Only the printer-port addresses the settings offer are written: while the operator types
// "956" into the editable list, the partial values 9 and 95 are system devices.
bool IsLptPortAddress(int port);
