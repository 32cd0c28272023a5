#include "crc.h"

#include <array>

namespace {
using Table = std::array<uint16_t, 256>;

// kTables[0] is the standard table; kTables[k][i] is the CRC of byte i
// followed by k zero bytes, so eight bytes fold in with eight lookups that do
// not wait on each other (slicing by eight).
constexpr std::array<Table, 8> MakeTables() {
    std::array<Table, 8> t{};
    for (unsigned i = 0; i < 256; ++i) {
        uint16_t crc = static_cast<uint16_t>(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
        t[0][i] = crc;
    }
    for (size_t k = 1; k < 8; ++k)
        for (unsigned i = 0; i < 256; ++i)
            t[k][i] = static_cast<uint16_t>((t[k - 1][i] << 8) ^ t[0][t[k - 1][i] >> 8]);
    return t;
}
constexpr auto kTables = MakeTables();
constexpr const Table& kTable = kTables[0];
static_assert(kTable[1] == 0x1021 && kTable[255] == 0x1EF0);
}  // namespace

namespace bus {
uint16_t Crc16(const uint8_t* bytes, size_t count) {
    uint16_t crc = 0;
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const uint8_t* b = bytes + i;
        crc = static_cast<uint16_t>(kTables[7][b[0] ^ (crc >> 8)] ^ kTables[6][b[1] ^ (crc & 0xFF)] ^
                                    kTables[5][b[2]] ^ kTables[4][b[3]] ^ kTables[3][b[4]] ^ kTables[2][b[5]] ^
                                    kTables[1][b[6]] ^ kTables[0][b[7]]);
    }
    for (; i < count; ++i)
        crc = static_cast<uint16_t>((crc << 8) ^ kTable[((crc >> 8) ^ bytes[i]) & 0xFF]);
    return crc;
}
}  // namespace bus

uint16_t pblPackCRC(const uint8_t* bytes, size_t count) { return bus::Crc16(bytes, count); }

bool pblCheckCRC(const uint8_t* bytes, size_t count) {
    const uint16_t crc = bus::Crc16(bytes, count);
    return bytes[count] == (crc >> 8) && bytes[count + 1] == (crc & 0xFF);
}
