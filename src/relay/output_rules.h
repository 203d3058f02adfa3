#pragma once
// Rules of the output dispatcher that need no window: the output sum, the parallel-port
// byte and address, and which writer serves the selected interface.
#include <QString>
#include <array>
#include <cstdint>

// The four switched channels in the fixed order every interface walks them.
enum TActuatorChannel : size_t { acStirrer, acHeating, acAlarm, acRelay4 };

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

// Where the outputs go: the writer and the settings it uses, and only those, so that a
// change of a setting the writer does not read leaves the target as it is.
struct TOutputTarget {
  TOutputWriter Writer = TOutputWriter::owNone;
  uint16_t LptPort = 0;
  int DenkoviDeviceIndex = 0;
  QString KmtronicComPort;
  std::array<uint8_t, 4> UsbRelays{};   // stirrer, heating, alarm, channel 4
  std::array<QString, 8> BatchFiles{};  // on and off file of each channel in the same order
  bool operator==(const TOutputTarget&) const = default;
};

// All settings a writer might use; OutputTargetOf keeps those of the writer given. A parallel
// port at an address not offered is no target: the writer owNone, which reaches nothing.
struct TOutputSettings {
  uint16_t LptPort = 0;
  int DenkoviDeviceIndex = 0;
  QString KmtronicComPort;
  std::array<uint8_t, 4> UsbRelays{};
  std::array<QString, 8> BatchFiles{};
};
TOutputTarget OutputTargetOf(TOutputWriter writer, const TOutputSettings& settings);
