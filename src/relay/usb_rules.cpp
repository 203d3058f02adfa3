/*
 * Forms the data for both boards; the arrays are matched by index, so relays or bits and outputs
 * must share one channel order.
 */
#include "relay/usb_rules.h"

int DenkoviOutputSumOf(const TChannelValues& denkoviBits, const TChannelValues& outputs) {
  int sum = 0;
  // Bits 1, 2, 4, 8 with the first and third channel on give 5.
  for (size_t i = 0; i < outputs.size(); ++i)
    if (outputs[i] != 0) sum += denkoviBits[i];
  return sum;
}

uint8_t DenkoviDataByte(int outputSum) { return static_cast<uint8_t>(outputSum & 0xFF); }

std::array<QByteArray, 4> KmtronicCommands(const TChannelRelays& relays, const TChannelValues& outputs) {
  std::array<QByteArray, 4> commands;
  for (size_t i = 0; i < outputs.size(); ++i) {
    const char command[] = {'\xFF', static_cast<char>(relays[i]), outputs[i] != 0 ? '\x01' : '\x00'};
    // The explicit length keeps zero bytes, such as the final one of an off command.
    commands[i] = QByteArray(command, 3);
  }
  return commands;
}
