// The playlist cache: the player's categories and songs kept in text files
// under "<data root>/Melvane Cache", one set per zone and source, so the audio
// page pages through long lists without bus traffic.
//
//   <zone>_<source>.txt             the category names, one a line
//   <zone>_<source>_Seq.txt         their numbers, line for line
//   <zone>_<source>_<category>.txt  the songs of one category, in player order
//
// The source is its character code in decimal (49 SD card, 50 FTP, 54 audio
// input). File names are built from these numbers only. Lines end in CR LF.
// A name keeps no control character (each becomes a blank), so no name can
// split a line and break the pairing of the categories and sequence files.
//
// The files are UTF-8 on purpose, unlike the names on the bus wire, which
// travel as Latin-1: the cache is this program's own file, written and read
// by it alone, and the player gives its names as UTF-16, so UTF-8 keeps
// every character of them ("Café", "Ночь") where an 8-bit code page would
// turn some into "?".
//
// The lists read from the player replace a zone's files only once they have
// all been read, as one: every new file is written beside its old one first,
// and only when all of them are written do they take the old ones' places
// (renames). A write that fails (a full disk) replaces nothing: the old
// files stay whole, the failure is logged, and the page shows the lists as
// they were read. The Store writers append: they read a file, add their
// lines and replace it the same way. Every writer and the pair's reader take
// the cache's one lock, so the page (main thread) and the workers (their
// threads) never see half a write or a pair out of step.
#pragma once

#include "player_records.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <mutex>
#include <vector>

namespace player {

// The categories of a zone and source as the page shows them: names and
// numbers, the same index in both.
struct TCategoryLists {
    QStringList Names;
    QStringList Numbers;
    bool operator==(const TCategoryLists&) const = default;
};

class PlayerCache {
  public:
    // The cache kept in folder (DefaultFolder() for the program's own).
    explicit PlayerCache(QString folder);
    PlayerCache(const PlayerCache&) = delete;
    PlayerCache& operator=(const PlayerCache&) = delete;

    // "Melvane Cache" under the data root (asked on the main thread).
    static QString DefaultFolder();
    const QString& Folder() const { return folder_; }

    // Makes the folder with any missing parents; false when it cannot (the
    // writers then fail).
    bool CreateCacheFolder() const;

    QString CategoriesPath(int zone, char source) const;
    QString SequencePath(int zone, char source) const;
    QString SongsPath(int zone, char source, int category) const;
    static bool CacheFileExists(const QString& path);

    // ---- Writers that append: false, logged, when a file cannot be written (it stays) ----

    // Each entry's name to the categories file and its number to the
    // sequence file.
    bool StoreCategories(int zone, char source, const std::vector<TCategoryEntry>& entries);
    // The entries of one category record of the list reads, as above;
    // nothing for a record without entries.
    bool StoreCategoryRecord(int zone, char source, const QByteArray& record);
    // Song names (empty ones too) to the songs file of a category.
    bool StoreSongs(int zone, char source, int category, const QStringList& songs);
    // The entries of one song record of the list reads, as above; nothing
    // for a record without entries.
    bool StoreSongRecord(int zone, char source, const QByteArray& record, int category);
    // A playlist file read from the player: its name and number to the
    // categories and sequence files, its songs to its songs file. Nothing
    // for a playlist without a header (Category -1).
    bool StorePlaylist(int zone, char source, const TPlaylistFile& playlist);

    // ---- Replacing what was read from the player: whole or not at all ----------
    // Each puts what was read in the place of the files it names, as one:
    // every new file is written before any of them replaces its old one.
    // False, with the failure logged, when a file cannot be written: then no
    // file has changed.

    // What becomes of the songs files when a zone's categories are read again.
    enum class OldSongs {
        Keep, // they stay
        Drop, // the songs files of categories 0..48 go: they were read for the old list
    };
    // The categories and sequence files of a zone and source; without
    // entries neither file stays.
    bool ReplaceCategoryLists(int zone, char source, const std::vector<TCategoryEntry>& entries,
                              OldSongs oldSongs);
    // The songs file of a category; without songs it does not stay.
    bool ReplaceSongs(int zone, char source, int category, const QStringList& songs);
    // A zone's whole cache from its playlist files: each playlist's name
    // and number to the categories and sequence files, its songs to its
    // songs file (made also without songs; playlists of one number share
    // it); the songs files of
    // categories 0..48 that no playlist has go. Playlists without a header
    // (Category -1) add nothing.
    bool ReplaceZoneCache(int zone, char source, const std::vector<TPlaylistFile>& playlists);

    // Deletes the categories and sequence files and the songs files of
    // categories 0..48 of a zone and source (the page's current ones, after
    // the player has rebuilt its play list).
    void DeleteCache(int zone, char source);

    // ---- Readers ------------------------------------------------------------------
    // Empty lists when the categories file does not exist.
    TCategoryLists LoadCategoryLists(int zone, char source) const;
    QStringList LoadSongList(int zone, char source, int category) const;

  private:
    QString FileName(const QString& name) const;
    QStringList DroppedSongsPaths(int zone, char source) const; // categories 0..48

    QString folder_;
    mutable std::mutex mutex_;
};

// A name as a cache line: control characters become blanks.
QString CacheLine(QString name);
// The lines of a cache file's bytes (CR LF, or a lone LF); a last line
// without its line end counts.
QStringList CacheLines(const QByteArray& bytes);

class PlayerTransfer;

// ---- Reads from the player ---------------------------------------------------------

struct TPlaylistRead {
    TPlaylistFile File;     // as far as it came
    bool Complete = false;  // the whole file was read
    bool Cancelled = false; // its owner is closing: nothing of it is to be kept
};
// A playlist file read from the player: by name or by path, as the
// transfer's kind; opened, then waited for up to waitMs (on the main thread
// letting events run, elsewhere on the transfer). A transfer not complete by
// then is ended, what came of it kept.
TPlaylistRead ReadPlaylist(PlayerTransfer& transfer, const QString& nameOrPath, uint8_t subnet,
                           uint8_t device, int waitMs);
// The same, stored into the cache (StorePlaylist) as far as it came; nothing
// for a cancelled one. True when the whole file was read and stored.
bool ReadPlaylistToCache(PlayerTransfer& transfer, PlayerCache& cache, int zone, char source,
                         const QString& nameOrPath, uint8_t subnet, uint8_t device, int waitMs);

// The page's list reads (main thread: they wait letting events run). Each
// reads the whole list first and then replaces the cache's files with it,
// as one; the lists are given back as read, as the cache would give them,
// for the page to show when the cache cannot keep them.

struct TCategoriesRead {
    TCategoryLists Lists;  // names and numbers, the same index in both
    bool Complete = false; // every block was read; false: stopped at the first failed read
    bool Kept = false;     // the cache holds them; false: its old files stay (the failure is logged)
};
// The categories of the zone's source from the player (0x02E0, then each
// block 0x02E2); what was read before a failed read counts.
TCategoriesRead LoadCategoriesFromPlayer(PlayerCache& cache, int zone, char source, uint8_t subnet,
                                         uint8_t device, PlayerCache::OldSongs oldSongs);

struct TSongsRead {
    QStringList Songs;
    bool Complete = false;
    bool Kept = false;
};
// The songs of one category (0x02E4, then each block 0x02E6), the same way.
TSongsRead LoadSongsFromPlayer(PlayerCache& cache, int zone, char source, int category, uint8_t subnet,
                               uint8_t device);
// The same read, kept nowhere (Kept false): the songs of a category of
// lists the cache could not keep, whose old files are to stay as they are.
TSongsRead ReadSongsFromPlayer(char source, int category, uint8_t subnet, uint8_t device);

} // namespace player
