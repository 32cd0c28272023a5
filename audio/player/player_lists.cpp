/*
 * Answers the player's list requests and runs the list reads over them. HandleListReply keeps a
 * reply only when its sender and echoed items match the pending request in BusReplyState. It
 * stores the reply's count or record in MelvaneState.Lists and sets LastReplyOp. The reads send a
 * count request, then blocks 1 up to the stored count, taking each stored record after its send
 * succeeds. ReadCategories and ReadSongs decode the records and gather the entries.
 */
#include "player_lists.h"

#include "player_commands.h"
#include "player_state.h"

#include "core/bus/requests.h"
#include "core/bus/bus_state.h"

#include <algorithm>

namespace player {

namespace {

// Keeps the length that bytes 0-1 state, high byte first, bounded by the payload: a stated 0x0020
// keeps 32 of 40 received bytes, but only 20 of 20. Callers first check that the payload holds
// both length bytes.
QByteArray Record(const uint8_t* p, size_t n) {
    const size_t stated = size_t(p[0]) << 8 | p[1];
    return QByteArray(reinterpret_cast<const char*>(p), qsizetype(std::min(stated, n)));
}

} // namespace

void HandleListReply(const bus::FrameView& v) {
    if (v.size() < bus::view::Payload + 2) return;
    const auto& r = BusReplyState;
    if (v[bus::view::SenderSubnet] != r.PendingSubnet || v[bus::view::SenderDevice] != r.PendingDevice)
        return;
    const uint16_t op = bus::ViewOperation(v);
    const uint8_t* p = v.data() + bus::view::Payload;
    const size_t n = bus::ReceivedPayloadLength(v);
    TPlayerListResults& lists = MelvaneState.Lists;
    // Each case first checks that the payload reaches every byte it compares with the pending
    // items; a short or mismatched reply returns before LastReplyOp is set.
    switch (op) {
    case 0x02E1:
        if (n < 2 || p[0] != r.PendingItem) return;
        lists.CategoryBlockCount = p[1];
        break;
    case 0x02E3:
        if (n < 3 || p[2] != r.PendingItem) return;
        lists.CategoryRecord = Record(p, n);
        break;
    case 0x02E5:
        if (n < 3 || p[0] != r.PendingItem || p[1] != r.PendingItem2) return;
        lists.SongBlockCount = p[2];
        break;
    case 0x02E7:
        if (n < 5 || p[2] != r.PendingItem || p[3] != r.PendingItem2 || p[4] != r.PendingItem3) return;
        lists.SongRecord = Record(p, n);
        break;
    default:
        return;
    }
    BusReplyState.LastReplyOp = op;
}

bool ReadCategoryRecords(uint8_t subnet, uint8_t device, char source, const RecordSink& take) {
    const uint8_t kind = ListKind(source);
    if (!SendWaitOp02E0(subnet, device, kind)) return false;
    // A count of 0 reads no blocks and still returns true; blocks are numbered from 1.
    const int blocks = MelvaneState.Lists.CategoryBlockCount;
    for (int b = 1; b <= blocks; ++b)
        if (!SendWaitOp02E2(subnet, device, kind, uint8_t(b)) || !take(MelvaneState.Lists.CategoryRecord))
            return false;
    return true;
}

bool ReadSongRecords(uint8_t subnet, uint8_t device, char source, uint8_t category, const RecordSink& take) {
    const uint8_t kind = ListKind(source);
    if (!SendWaitOp02E4(subnet, device, kind, category)) return false;
    const int blocks = MelvaneState.Lists.SongBlockCount;
    for (int b = 1; b <= blocks; ++b)
        if (!SendWaitOp02E6(subnet, device, kind, category, uint8_t(b)) ||
            !take(MelvaneState.Lists.SongRecord))
            return false;
    return true;
}

TListRead<TCategoryEntry> ReadCategories(uint8_t subnet, uint8_t device, char source) {
    TListRead<TCategoryEntry> read;
    // This sink never refuses, so Complete is false only after a failed send, and the entries of
    // the blocks read before it are kept.
    read.Complete = ReadCategoryRecords(subnet, device, source, [&](const QByteArray& record) {
        const auto entries = DecodeCategoryRecord(record);
        read.Items.insert(read.Items.end(), entries.begin(), entries.end());
        return true;
    });
    return read;
}

TListRead<QString> ReadSongs(uint8_t subnet, uint8_t device, char source, uint8_t category) {
    TListRead<QString> read;
    read.Complete = ReadSongRecords(subnet, device, source, category, [&](const QByteArray& record) {
        const QStringList songs = DecodeSongRecord(record);
        read.Items.insert(read.Items.end(), songs.begin(), songs.end());
        return true;
    });
    return read;
}

} // namespace player
