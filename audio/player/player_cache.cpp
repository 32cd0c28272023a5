#include "player_cache.h"

#include "player_lists.h"
#include "player_replies.h"
#include "player_transfer.h"

#include "core/data/data_root.h"
#include "core/data/failure_note.h"
#include "core/data/file_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <map>
#include <utility>

namespace player {

namespace {

constexpr int kDeletedCategories = 48; // songs files 0..48 go with a zone's cache

QString Stem(int zone, char source) {
    return QString::number(zone) + u'_' + QString::number(int(uint8_t(source)));
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

QByteArray Encode(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += CacheLine(line).toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

// One file's new contents.
struct NewContent {
    QString path;
    QByteArray bytes;
};

NewContent Appended(const QString& path, const QStringList& lines) {
    return {path, ReadAll(path) + Encode(lines)};
}

// Replaces the files all or none (data::FileSet): each new content is
// written beside its file and flushed to the disk; once all are there, each
// replaces its old file (a rename, which needs no room and readers see whole
// or not at all), and then the files in gone that are there are deleted. A
// failed write (a full disk, also one a file system reports only as the data
// is flushed) replaces and deletes none of them. A failure is logged: the
// cache is no file a user asked to save, so it is not taken for the failure
// of a write a user started either.
bool WriteAll(const std::vector<NewContent>& files, const QStringList& gone = {}) {
    const data::UnwatchedStep onTheWay;
    data::FileSet set;
    for (const NewContent& c : files)
        set.Add(c.path, c.bytes);
    for (const QString& path : gone)
        if (PlayerCache::CacheFileExists(path)) set.Remove(path);
    if (!set.Prepare()) {
        qCWarning(lcPlayer).noquote()
            << "Lists from the player not kept, the playlist cache stays as it was:" << set.ErrorString();
        return false;
    }
    if (!set.Commit()) {
        qCWarning(lcPlayer).noquote() << "The playlist cache could not replace a file:" << set.ErrorString();
        return false;
    }
    return true;
}

// A list replacing a file: its lines, or, for an empty list, the file goes.
void Replacing(std::vector<NewContent>& files, QStringList& gone, const QString& path,
               const QStringList& lines) {
    if (lines.isEmpty())
        gone << path;
    else
        files.push_back({path, Encode(lines)});
}

} // namespace

QString CacheLine(QString name) {
    for (QChar& c : name)
        if (c.category() == QChar::Other_Control) c = u' ';
    return name;
}

QStringList CacheLines(const QByteArray& bytes) {
    QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast(); // after the last line end
    for (QString& line : lines)
        if (line.endsWith(u'\r')) line.chop(1);
    return lines;
}

PlayerCache::PlayerCache(QString folder) : folder_(std::move(folder)) {}

QString PlayerCache::DefaultFolder() {
    return data::RootPath(QStringLiteral("Melvane Cache"));
}

bool PlayerCache::CreateCacheFolder() const {
    return QDir().mkpath(folder_);
}

QString PlayerCache::FileName(const QString& name) const {
    // Names made of numbers only: always joined.
    return data::SafeJoin(folder_, name).value_or(QString());
}

QString PlayerCache::CategoriesPath(int zone, char source) const {
    return FileName(Stem(zone, source) + QStringLiteral(".txt"));
}

QString PlayerCache::SequencePath(int zone, char source) const {
    return FileName(Stem(zone, source) + QStringLiteral("_Seq.txt"));
}

QString PlayerCache::SongsPath(int zone, char source, int category) const {
    return FileName(Stem(zone, source) + u'_' + QString::number(category) + QStringLiteral(".txt"));
}

bool PlayerCache::CacheFileExists(const QString& path) {
    return QFileInfo(path).isFile();
}

bool PlayerCache::StoreCategories(int zone, char source, const std::vector<TCategoryEntry>& entries) {
    QStringList names, numbers;
    for (const TCategoryEntry& e : entries) {
        names << e.Name;
        numbers << QString::number(e.Number);
    }
    std::lock_guard lock(mutex_);
    return WriteAll(
        {Appended(CategoriesPath(zone, source), names), Appended(SequencePath(zone, source), numbers)});
}

bool PlayerCache::StoreCategoryRecord(int zone, char source, const QByteArray& record) {
    const std::vector<TCategoryEntry> entries = DecodeCategoryRecord(record);
    return entries.empty() || StoreCategories(zone, source, entries);
}

bool PlayerCache::StoreSongRecord(int zone, char source, const QByteArray& record, int category) {
    const QStringList songs = DecodeSongRecord(record);
    return songs.isEmpty() || StoreSongs(zone, source, category, songs);
}

bool PlayerCache::StoreSongs(int zone, char source, int category, const QStringList& songs) {
    std::lock_guard lock(mutex_);
    return WriteAll({Appended(SongsPath(zone, source, category), songs)});
}

bool PlayerCache::StorePlaylist(int zone, char source, const TPlaylistFile& playlist) {
    if (playlist.Category < 0) return true; // no header: nothing to keep
    std::lock_guard lock(mutex_);
    return WriteAll({Appended(CategoriesPath(zone, source), {playlist.Name}),
                     Appended(SequencePath(zone, source), {QString::number(playlist.Category)}),
                     Appended(SongsPath(zone, source, playlist.Category), playlist.Songs)});
}

QStringList PlayerCache::DroppedSongsPaths(int zone, char source) const {
    QStringList paths;
    for (int category = 0; category <= kDeletedCategories; ++category)
        paths << SongsPath(zone, source, category);
    return paths;
}

bool PlayerCache::ReplaceCategoryLists(int zone, char source, const std::vector<TCategoryEntry>& entries,
                                       OldSongs oldSongs) {
    QStringList names, numbers;
    for (const TCategoryEntry& e : entries) {
        names << e.Name;
        numbers << QString::number(e.Number);
    }
    std::vector<NewContent> files;
    QStringList gone;
    Replacing(files, gone, CategoriesPath(zone, source), names);
    Replacing(files, gone, SequencePath(zone, source), numbers);
    if (oldSongs == OldSongs::Drop) gone << DroppedSongsPaths(zone, source);
    std::lock_guard lock(mutex_);
    return WriteAll(files, gone);
}

bool PlayerCache::ReplaceSongs(int zone, char source, int category, const QStringList& songs) {
    std::vector<NewContent> files;
    QStringList gone;
    Replacing(files, gone, SongsPath(zone, source, category), songs);
    std::lock_guard lock(mutex_);
    return WriteAll(files, gone);
}

bool PlayerCache::ReplaceZoneCache(int zone, char source, const std::vector<TPlaylistFile>& playlists) {
    QStringList names, numbers;
    std::map<int, QStringList> songs; // a playlist's songs file is written even without songs
    for (const TPlaylistFile& p : playlists) {
        if (p.Category < 0) continue; // no header: nothing to keep
        names << p.Name;
        numbers << QString::number(p.Category);
        songs[p.Category] << p.Songs;
    }
    std::vector<NewContent> files;
    QStringList gone;
    Replacing(files, gone, CategoriesPath(zone, source), names);
    Replacing(files, gone, SequencePath(zone, source), numbers);
    for (const auto& [category, list] : songs)
        files.push_back({SongsPath(zone, source, category), Encode(list)});
    for (const QString& path : DroppedSongsPaths(zone, source))
        if (std::none_of(files.begin(), files.end(), [&](const NewContent& c) { return c.path == path; }))
            gone << path;
    std::lock_guard lock(mutex_);
    return WriteAll(files, gone);
}

void PlayerCache::DeleteCache(int zone, char source) {
    std::lock_guard lock(mutex_);
    const QStringList paths = QStringList{CategoriesPath(zone, source), SequencePath(zone, source)}
                              << DroppedSongsPaths(zone, source);
    WriteAll({}, paths);
}

TCategoryLists PlayerCache::LoadCategoryLists(int zone, char source) const {
    std::lock_guard lock(mutex_);
    const QString categories = CategoriesPath(zone, source);
    if (!CacheFileExists(categories)) return {};
    return {CacheLines(ReadAll(categories)), CacheLines(ReadAll(SequencePath(zone, source)))};
}

QStringList PlayerCache::LoadSongList(int zone, char source, int category) const {
    std::lock_guard lock(mutex_);
    return CacheLines(ReadAll(SongsPath(zone, source, category)));
}

// ---- Reads from the player -------------------------------------------------------------

TPlaylistRead ReadPlaylist(PlayerTransfer& transfer, const QString& nameOrPath, uint8_t subnet,
                           uint8_t device, int waitMs) {
    TPlaylistRead read;
    if (!transfer.Open(nameOrPath, subnet, device)) return read; // no header: adds nothing
    read.Complete = transfer.WaitDone(waitMs);
    if (transfer.Status().State == TransferState::Cancelled) { // its owner is closing
        read.Cancelled = true;
        return read;
    }
    if (!read.Complete) transfer.Cancel(); // still running: it ends here, what came is kept
    read.File = transfer.Result();
    return read;
}

bool ReadPlaylistToCache(PlayerTransfer& transfer, PlayerCache& cache, int zone, char source,
                         const QString& nameOrPath, uint8_t subnet, uint8_t device, int waitMs) {
    const TPlaylistRead read = ReadPlaylist(transfer, nameOrPath, subnet, device, waitMs);
    return !read.Cancelled && cache.StorePlaylist(zone, source, read.File) && read.Complete;
}

TCategoriesRead LoadCategoriesFromPlayer(PlayerCache& cache, int zone, char source, uint8_t subnet,
                                         uint8_t device, PlayerCache::OldSongs oldSongs) {
    const TListRead<TCategoryEntry> read = ReadCategories(subnet, device, source);
    TCategoriesRead result;
    result.Complete = read.Complete;
    for (const TCategoryEntry& e : read.Items) {
        result.Lists.Names << CacheLine(e.Name);
        result.Lists.Numbers << QString::number(e.Number);
    }
    result.Kept = cache.ReplaceCategoryLists(zone, source, read.Items, oldSongs);
    return result;
}

TSongsRead ReadSongsFromPlayer(char source, int category, uint8_t subnet, uint8_t device) {
    TSongsRead result;
    if (category < 0 || category > 255) return result; // the read names it in one byte
    const TListRead<QString> read = ReadSongs(subnet, device, source, uint8_t(category));
    result.Complete = read.Complete;
    for (const QString& song : read.Items)
        result.Songs << CacheLine(song);
    return result;
}

TSongsRead LoadSongsFromPlayer(PlayerCache& cache, int zone, char source, int category, uint8_t subnet,
                               uint8_t device) {
    TSongsRead result = ReadSongsFromPlayer(source, category, subnet, device);
    // A category the read cannot name has nothing to keep.
    result.Kept = category < 0 || category > 255 || cache.ReplaceSongs(zone, source, category, result.Songs);
    return result;
}

} // namespace player
