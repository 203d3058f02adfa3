#pragma once
// What the two USB relay boards are sent, needing no device. The channels come in the fixed
// order stirrer, heating, alarm, channel 4; a channel is on when its output is not 0.
#include <QByteArray>
#include <array>
#include <cstdint>

using TChannelValues = std::array<int, 4>;
using TChannelRelays = std::array<uint8_t, 4>;

// The sum of the Denkovi bits of the channels that are on. Two channels on one relay carry
// into the neighbouring bit, as the board's byte has always been formed.
int DenkoviOutputSumOf(const TChannelValues& denkoviBits, const TChannelValues& outputs);

// The byte the Denkovi board gets: the low 8 bits of the sum.
uint8_t DenkoviDataByte(int outputSum);

// One KMTronic command per channel, in channel order: 0xFF, the relay number unchanged,
// 0x01 for on or 0x00 for off.
std::array<QByteArray, 4> KmtronicCommands(const TChannelRelays& relays, const TChannelValues& outputs);
