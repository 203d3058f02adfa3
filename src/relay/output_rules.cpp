/*
 * Maps the interface texts to a writer and that writer to a comparable target, and separately adds
 * the channel outputs into the sum whose low byte the parallel port gets.
 */
#include "relay/output_rules.h"

#include <algorithm>
#include <array>

TOutputWriter SelectOutputWriter(const QString& hardwareInterface, const QString& usbCardType) {
  if (hardwareInterface == QLatin1String("LPT")) return TOutputWriter::owLpt;
  if (hardwareInterface == QLatin1String("BATCH")) return TOutputWriter::owBatch;
  // USB with an unknown card falls through to owNone.
  if (hardwareInterface == QLatin1String("USB")) {
    if (usbCardType == QLatin1String("KMTronic")) return TOutputWriter::owKmtronic;
    if (usbCardType == QLatin1String("Denkovi")) return TOutputWriter::owDenkovi;
  }
  return TOutputWriter::owNone;
}

int SumOutputs(int stirrer, int heating, int alarm, int relay4) {
  // Added in 64 bits because signed int overflow is undefined; the unsigned cast then wraps, so
  // 2147483647 + 1 gives -2147483648.
  const int64_t sum = int64_t{stirrer} + heating + alarm + relay4;
  return static_cast<int32_t>(static_cast<uint32_t>(sum));
}

// Higher bits are dropped, so a sum of 260 goes out as 4.
uint8_t LptDataByte(int outputByte) { return static_cast<uint8_t>(outputByte & 0xFF); }

bool IsLptPortAddress(int port) {
  static constexpr std::array<int, 3> kAddresses{888, 632, 956};
  return std::ranges::find(kAddresses, port) != kAddresses.end();
}

TOutputTarget OutputTargetOf(TOutputWriter writer, const TOutputSettings& settings) {
  TOutputTarget target;
  target.Writer = writer;
  switch (writer) {
    case TOutputWriter::owLpt:
      // A fresh target, because `target` already carries owLpt and would still select the parallel
      // port.
      if (!IsLptPortAddress(settings.LptPort)) return {};
      target.LptPort = settings.LptPort;
      break;
    case TOutputWriter::owDenkovi:
      // The relay numbers decide which bit each channel sets.
      target.DenkoviDeviceIndex = settings.DenkoviDeviceIndex;
      target.UsbRelays = settings.UsbRelays;
      break;
    case TOutputWriter::owKmtronic:
      target.KmtronicComPort = settings.KmtronicComPort;
      target.UsbRelays = settings.UsbRelays;
      break;
    case TOutputWriter::owBatch:
      target.BatchFiles = settings.BatchFiles;
      break;
    case TOutputWriter::owNone:
      break;
  }
  return target;
}
