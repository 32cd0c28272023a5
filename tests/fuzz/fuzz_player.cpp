// Fuzz target: the multi-zone player's decoders. The input is one text reply
// for every text parser, a category and a song record, a file list, and a
// playlist file fed in chunks whose sizes come from the input's first byte.
// Nothing may be read past the bytes given; a parsed value keeps its range.
#include "audio/player/player_records.h"
#include "audio/player/player_text.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace player;
    const Bytes bytes(data, size);
    if (const auto info = ParseDispInfo(bytes);
        info && (info->DurationTenths < 0 || info->PositionTenths < 0))
        __builtin_trap();
    ParseZoneStatus(bytes, '1', '1');
    ParseDispMode(bytes, '1');
    ParseOtherSourceStatus(bytes, '1');
    ParseDispUpdate(bytes, '1');
    ParseDispLine1(bytes);
    ParseDispLine2(bytes, '1');
    ParseDispLine3(bytes);
    ParseDispLine4(bytes, '1');

    const QByteArray record(reinterpret_cast<const char*>(data), int(size));
    DecodeCategoryRecord(record);
    DecodeSongRecord(record);
    DecodeFileList(bytes);

    for (PlaylistKind kind : {PlaylistKind::ByName, PlaylistKind::ByPath}) {
        PlaylistDecoder decoder(kind);
        const size_t chunk = size ? 1 + data[0] % 200 : 1;
        for (size_t at = 0; at < size; at += chunk)
            if (decoder.Feed(bytes.subspan(at, std::min(chunk, size - at))) != PlaylistDecoder::Result::More)
                break;
        if (decoder.File().Songs.size() > kMaxPlaylistSongs) __builtin_trap();
    }
    return 0;
}
