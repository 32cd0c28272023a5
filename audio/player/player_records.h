// The player's lists as the panel reads them: the category and song records
// of the list reads, the playlist file list, and the playlist files that the
// file transfer brings in chunks.
//
// Every length and count comes from the player and is bounded by the bytes
// at hand: an entry or record that runs past them ends decoding.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace player {

// ---- List-read records ----------------------------------------------------------
// A record: bytes 0-1 its length L (high first, counting themselves); only
// the first L bytes (and no more than there are) belong to it. A record
// shorter than 14 bytes carries no entries.

struct TCategoryEntry {
    int Number = 0;
    QString Name; // as shown: the extension cut off
    bool operator==(const TCategoryEntry&) const = default;
};

// Entries from byte 5: [number][n][name: n bytes UTF-16 big-endian]. Entries
// numbered 0 are skipped. The name loses its last two characters and then
// a trailing ".P" ("Rock.PLS" -> "Rock"); a name of fewer than four
// characters is kept whole.
std::vector<TCategoryEntry> DecodeCategoryRecord(const QByteArray& record);
// The ".P" removal on a name already cut by two characters: only a trailing
// one, in any letter case, once ("My.Party.P" -> "My.Party").
QString CleanCategoryName(QString name);

// Entries from byte 7: [-][n][name: n bytes UTF-16 big-endian][-]; empty
// names are kept.
QStringList DecodeSongRecord(const QByteArray& record);

// ---- Playlist file list (reply 0x0217) --------------------------------------------

struct TFileListEntry {
    QString Name;
    QString Extension;
    bool operator==(const TFileListEntry&) const = default;
};
// Byte 2 kind, byte 3 status (0xF8 success), byte 4 entry count, entries
// from byte 6 in 21-byte slots: 20 characters whose last three (blanks
// trimmed) are the extension, the rest the name (a "." that ends the name
// goes: "Rock.PLS" and "Rock PLS" both give "Rock" and "PLS"). Nothing
// unless the status is success; entries beyond the payload are not there.
std::optional<std::vector<TFileListEntry>> DecodeFileList(std::span<const uint8_t> payload);

// ---- Playlist files ------------------------------------------------------------------
// A playlist file is a run of 128-byte records: a header, then one record
// per song. The transfer hands the data in chunks of any size; a record is
// taken once its 128th byte has arrived, the rest waits for the next chunk.

enum class PlaylistKind { ByName, ByPath };

constexpr int kPlaylistRecord = 128;
constexpr int64_t kMaxPlaylistSongs = 8192; // larger song counts are refused
// The header and the most songs: larger files are refused.
constexpr int64_t kMaxPlaylistFileSize = (kMaxPlaylistSongs + 1) * kPlaylistRecord;

struct TPlaylistFile {
    int Category = -1;      // the header's category number; -1 until a header is kept
    QString FileName;       // the header's name, "Rock.PLS"
    QString Name;           // shown: without its extension
    int64_t SongCount = -1; // by path only: the header's count
    QStringList Songs;
    bool operator==(const TPlaylistFile&) const = default;
};

class PlaylistDecoder {
  public:
    enum class Result {
        More,    // taken; more may follow
        Special, // by name: the header names "SPECIAL.PLS": nothing is kept, the transfer ends
        Refused, // by path: the header's song count is above the bound
    };
    explicit PlaylistDecoder(PlaylistKind kind) : kind_(kind) {}

    Result Feed(std::span<const uint8_t> data);
    const TPlaylistFile& File() const { return file_; }

  private:
    void TakeRecord(const uint8_t* record);
    Result HeaderByName(const uint8_t* record);
    Result HeaderByPath(const uint8_t* record);

    PlaylistKind kind_;
    QByteArray pending_; // the start of a record not complete yet
    int64_t records_ = 0;
    bool ended_ = false; // by path: the last song has been taken
    bool stopped_ = false;
    TPlaylistFile file_;
};

// UTF-16 little-endian units from record bytes [from, to) up to the first 0.
QString LittleEndianName(const uint8_t* record, int from, int to);

} // namespace player
