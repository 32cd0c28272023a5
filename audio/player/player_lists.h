// The player's list reads: the category and song blocks of a source, read
// with the request routines (0x02E0 .. 0x02E6, three sends of 500 ms each),
// and the handler of their replies (0x02E1 .. 0x02E7).
#pragma once

#include "core/bus/frame.h"
#include "player_records.h"

#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace player {

// Takes a list reply from the awaited player with the awaited items into
// MelvaneState.Lists and records it as the last reply; drops anything else.
// A record keeps the bytes its length names, no more than the payload has.
void HandleListReply(const bus::FrameView& view);

// Takes one record as it is read; false stops the reading.
using RecordSink = std::function<bool(const QByteArray& record)>;

// The category records of a source: the block count (0x02E0), then each
// block (0x02E2), handed to take one by one. True when every block was read
// and taken; false at the first failed read or refused record.
bool ReadCategoryRecords(uint8_t subnet, uint8_t device, char source, const RecordSink& take);
// The song records of one category (0x02E4, then each block 0x02E6), the
// same way.
bool ReadSongRecords(uint8_t subnet, uint8_t device, char source, uint8_t category, const RecordSink& take);

template <class T> struct TListRead {
    std::vector<T> Items;
    bool Complete = false; // every block was read; false: stopped at the first failed read
};

// The categories of a source: the block count, then each block. What was
// read before a failed read is kept.
TListRead<TCategoryEntry> ReadCategories(uint8_t subnet, uint8_t device, char source);
// The song names of one category, the same way.
TListRead<QString> ReadSongs(uint8_t subnet, uint8_t device, char source, uint8_t category);

} // namespace player
