#include "crc.h"

#include "socket.h"

#include <QCoreApplication>
#include <QThread>
#include <array>

namespace {
constexpr std::array<uint16_t, 256> MakeTable() {
    std::array<uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        uint16_t crc = static_cast<uint16_t>(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
        table[i] = crc;
    }
    return table;
}
constexpr auto kTable = MakeTable();
static_assert(kTable[1] == 0x1021 && kTable[255] == 0x1EF0);
}  // namespace

namespace bus {
uint16_t Crc16(const uint8_t* bytes, size_t count) {
    uint16_t crc = 0;
    for (size_t i = 0; i < count; ++i)
        crc = static_cast<uint16_t>((crc << 8) ^ kTable[((crc >> 8) ^ bytes[i]) & 0xFF]);
    return crc;
}
}  // namespace bus

uint16_t pblPackCRC(const uint8_t* bytes, size_t count) {
    const uint16_t crc = bus::Crc16(bytes, count);
    if (bus::OnMainThread()) {
        PanelNetwork.CrcHigh = static_cast<uint8_t>(crc >> 8);
        PanelNetwork.CrcLow = static_cast<uint8_t>(crc & 0xFF);
    }
    return crc;
}

bool pblCheckCRC(const uint8_t* bytes, size_t count) {
    const uint16_t crc = bus::Crc16(bytes, count);
    return bytes[count] == (crc >> 8) && bytes[count + 1] == (crc & 0xFF);
}
