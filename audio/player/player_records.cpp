/*
 * Decodes the player's list records, the playlist file list and playlist files. The list-read
 * decoders walk length-prefixed entries inside the length a record states, while DecodeFileList
 * reads fixed slots. PlaylistDecoder gathers chunks into 128-byte records, takes the first as the
 * header and the rest as songs, and stops for good once a header ends the file. Names are UTF-16,
 * big-endian in the list records and little-endian in playlist files.
 */
#include "player_records.h"

#include <algorithm>

namespace player {

namespace {

const uint8_t* Data(const QByteArray& bytes) {
    return reinterpret_cast<const uint8_t*>(bytes.constData());
}

// The record's length: bytes 0-1, bounded by the bytes there are.
size_t RecordLength(const QByteArray& record) {
    // A record without both length bytes has length 0, so the decoders return nothing for it.
    if (record.size() < 2) return 0;
    const size_t stated = size_t(Data(record)[0]) << 8 | Data(record)[1];
    return std::min(stated, size_t(record.size()));
}

// The non-zero UTF-16 big-endian units of count bytes (an odd last byte is
// not a unit).
QString BigEndianName(const uint8_t* bytes, size_t count) {
    QString name;
    // Zero units are skipped rather than ending the name: bytes 00 41 00 00 00 42 give "AB".
    for (size_t i = 0; i + 1 < count; i += 2) {
        const char16_t unit = char16_t(bytes[i] << 8 | bytes[i + 1]);
        if (unit != 0) name.append(QChar(unit));
    }
    return name;
}

// The characters above blank of record bytes [from, to).
QString PrintableBytes(const uint8_t* record, int from, int to) {
    QString text;
    for (int i = from; i < to; ++i)
        if (record[i] > 0x20) text.append(QChar(record[i]));
    return text;
}

// A playlist's shown name: without its extension (the last four
// characters); a name of fewer than four characters is kept whole.
QString WithoutExtension(const QString& name) {
    return name.size() < 4 ? name : name.chopped(4);
}

} // namespace

QString LittleEndianName(const uint8_t* record, int from, int to) {
    QString name;
    // Unlike BigEndianName, this stops at the first zero unit: bytes 41 00 00 00 42 00 give "A".
    for (int i = from; i + 1 < to; i += 2) {
        const char16_t unit = char16_t(record[i] | record[i + 1] << 8);
        if (unit == 0) break;
        name.append(QChar(unit));
    }
    return name;
}

// ---- List-read records ----------------------------------------------------------

QString CleanCategoryName(QString name) {
    if (name.endsWith(QStringLiteral(".P"), Qt::CaseInsensitive)) name.chop(2);
    return name;
}

std::vector<TCategoryEntry> DecodeCategoryRecord(const QByteArray& record) {
    const size_t length = RecordLength(record);
    std::vector<TCategoryEntry> entries;
    if (length < 14) return entries;
    const uint8_t* p = Data(record);
    // Example: at start 5, p[5]=3 and p[6]=16 give entry 3 from bytes 7..22, and the next entry
    // starts at 23.
    for (size_t start = 5; start < length;) {
        if (length - start < 2) break;
        const int number = p[start];
        const size_t n = p[start + 1];
        if (n > length - start - 2) break; // the name runs past the record
        if (number != 0) {
            // The last two characters (the rest of the extension) go, unless
            // the name is too short to have them.
            const size_t kept = n / 2 < 4 ? n : n - 4;
            entries.push_back({number, CleanCategoryName(BigEndianName(p + start + 2, kept))});
        }
        start += n + 2;
    }
    return entries;
}

QStringList DecodeSongRecord(const QByteArray& record) {
    const size_t length = RecordLength(record);
    QStringList songs;
    if (length < 14) return songs;
    const uint8_t* p = Data(record);
    // Each entry has one byte before its length and one after its name, hence the step of n + 3: n
    // = 10 at start 7 takes bytes 9..18 and moves on to 20.
    for (size_t start = 7; start < length;) {
        if (length - start < 2) break;
        const size_t n = p[start + 1];
        if (n > length - start - 2) break;
        songs.append(BigEndianName(p + start + 2, n));
        start += n + 3;
    }
    return songs;
}

// ---- Playlist file list ------------------------------------------------------------

std::optional<std::vector<TFileListEntry>> DecodeFileList(std::span<const uint8_t> p) {
    constexpr size_t kSlot = 21, kText = 20, kFirst = 6;
    // A payload too short to hold the status byte, or a status other than success, gives no list
    // at all; the kind in byte 2 is not checked.
    if (p.size() < 5 || p[3] != 0xF8) return std::nullopt;
    std::vector<TFileListEntry> entries;
    for (size_t i = 0; i < p[4]; ++i) {
        const size_t slot = kFirst + i * kSlot;
        // A slot whose 20 text bytes run past the payload ends the list; the slot's 21st byte is
        // never read.
        if (slot + kText > p.size()) break;
        QString text;
        for (size_t k = 0; k < kText; ++k)
            text.append(p[slot + k] == 0 ? QChar(u' ') : QChar(p[slot + k]));
        text = text.trimmed();
        // Zero bytes became blanks before trimming; "Jazz Mix.M3U" gives the name "Jazz Mix" and
        // the extension "M3U", and a text of three characters or fewer gives an empty name.
        QString name = text.left(std::max<qsizetype>(text.size() - 3, 0)).trimmed();
        if (name.endsWith(u'.')) name.chop(1);
        entries.push_back({name, text.right(3)});
    }
    return entries;
}

// ---- Playlist files ------------------------------------------------------------------

PlaylistDecoder::Result PlaylistDecoder::Feed(std::span<const uint8_t> data) {
    // After a stop, new data is ignored and the stop's result repeats: Special for by name,
    // Refused for by path, the only stop each header can give.
    if (stopped_) return kind_ == PlaylistKind::ByName ? Result::Special : Result::Refused;
    pending_.append(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()));
    qsizetype used = 0;
    Result result = Result::More;
    // Only whole records are taken: 300 bytes into an empty buffer take two records and keep 44
    // bytes for the next chunk.
    while (pending_.size() - used >= kPlaylistRecord) {
        const uint8_t* record = Data(pending_) + used;
        used += kPlaylistRecord;
        // The first record ever fed is the header; every later one is a song.
        if (records_++ == 0)
            result = kind_ == PlaylistKind::ByName ? HeaderByName(record) : HeaderByPath(record);
        else
            TakeRecord(record);
        if (result != Result::More) {
            stopped_ = true;
            pending_.clear();
            return result;
        }
    }
    // Consumed records are removed only after the loop, so the record pointers into pending_ stay
    // valid while it runs.
    pending_.remove(0, used);
    return result;
}

PlaylistDecoder::Result PlaylistDecoder::HeaderByName(const uint8_t* record) {
    const QString name = LittleEndianName(record, 48, 102);
    if (name.compare(QStringLiteral("SPECIAL.PLS"), Qt::CaseInsensitive) == 0) {
        file_ = {};
        return Result::Special;
    }
    file_.Category = record[10];
    file_.FileName = name;
    file_.Name = WithoutExtension(name);
    return Result::More;
}

PlaylistDecoder::Result PlaylistDecoder::HeaderByPath(const uint8_t* record) {
    // Bytes 1 to 4 hold the song count, high byte first; byte 0 is the category.
    const int64_t count = int64_t(record[1]) << 24 | record[2] << 16 | record[3] << 8 | record[4];
    if (count > kMaxPlaylistSongs) {
        file_ = {};
        return Result::Refused;
    }
    file_.SongCount = count;
    if (count == 0) { // the count is reached before the first song: nothing is kept
        ended_ = true;
        return Result::More;
    }
    file_.Category = record[0];
    file_.FileName = LittleEndianName(record, 8, kPlaylistRecord);
    file_.Name = WithoutExtension(file_.FileName);
    return Result::More;
}

void PlaylistDecoder::TakeRecord(const uint8_t* record) {
    if (kind_ == PlaylistKind::ByName) {
        QString name = LittleEndianName(record, 2, 56);
        if (name.isEmpty()) // the short name: 8 characters, ".", 3 characters
            name = PrintableBytes(record, 56, 64) + u'.' + PrintableBytes(record, 64, 67);
        file_.Songs.append(name);
        return;
    }
    // By path, records after the one numbered SongCount, or any record after a count of 0, are
    // ignored.
    if (ended_) return;
    const int number = record[0] << 8 | record[1];
    const QString name = LittleEndianName(record, 2, 122);
    // An empty name is kept as "." so that every song record still takes a place in Songs.
    file_.Songs.append(name.isEmpty() ? QStringLiteral(".") : name);
    if (number == file_.SongCount) ended_ = true;
}

} // namespace player
