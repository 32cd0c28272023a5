// CRC-16/XMODEM (polynomial 0x1021, initial value 0, no reflection, no final
// XOR), computed by table, as every bus frame carries it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace bus {
uint16_t Crc16(const uint8_t* bytes, size_t count);
}

// The CRC of the first count bytes. (The frame sender keeps the CRC bytes of
// the last datagram it sent in PanelNetwork.CrcHigh / CrcLow.)
uint16_t pblPackCRC(const uint8_t* bytes, size_t count);

// True when the CRC of the first count bytes equals the two bytes that follow
// them (high byte first). The caller guarantees count + 2 readable bytes.
bool pblCheckCRC(const uint8_t* bytes, size_t count);
