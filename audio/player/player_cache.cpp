#include "player_cache.h"

#include "player_lists.h"
#include "player_transfer.h"

#include "core/data/data_root.h"
#include "core/data/file_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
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

// One file's new contents: what it holds now and the lines added.
struct Append {
    QString path;
    QByteArray bytes;
};

Append Appended(const QString& path, const QStringList& lines) {
    return {path, ReadAll(path) + Encode(lines)};
}

// Writes each file's new content beside it (data::FileWriter); once all are
// written, each replaces its old file (a rename, which readers see whole or
// not at all). A failed write (a full disk) replaces none of them.
bool WriteAll(const std::vector<Append>& files) {
    std::vector<std::unique_ptr<data::FileWriter>> writers;
    for (const Append& a : files) {
        auto writer = std::make_unique<data::FileWriter>(a.path);
        if (!writer->Open() || !writer->Write(a.bytes)) return false;
        writers.push_back(std::move(writer));
    }
    bool ok = true;
    for (const auto& writer : writers)
        ok = writer->Commit() && ok;
    return ok;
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

void PlayerCache::DeleteCache(int zone, char source) {
    std::lock_guard lock(mutex_);
    QStringList paths{CategoriesPath(zone, source), SequencePath(zone, source)};
    for (int category = 0; category <= kDeletedCategories; ++category)
        paths << SongsPath(zone, source, category);
    for (const QString& path : paths)
        if (CacheFileExists(path)) QFile::remove(path);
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

bool ReadPlaylistToCache(PlayerTransfer& transfer, PlayerCache& cache, int zone, char source,
                         const QString& nameOrPath, uint8_t subnet, uint8_t device, int waitMs) {
    if (!transfer.Open(nameOrPath, subnet, device)) return false;
    const bool complete = transfer.WaitDone(waitMs);
    if (transfer.Status().State == TransferState::Cancelled) return false; // its owner is closing
    if (!complete) transfer.Cancel(); // still running: it ends here, what came is kept
    return cache.StorePlaylist(zone, source, transfer.Result()) && complete;
}

bool LoadCategoriesFromPlayer(PlayerCache& cache, int zone, char source, uint8_t subnet, uint8_t device) {
    return ReadCategoryRecords(subnet, device, source, [&](const QByteArray& record) {
        return cache.StoreCategoryRecord(zone, source, record);
    });
}

bool LoadSongsFromPlayer(PlayerCache& cache, int zone, char source, int category, uint8_t subnet,
                         uint8_t device) {
    if (category < 0 || category > 255) return false; // the read names it in one byte
    return ReadSongRecords(subnet, device, source, uint8_t(category), [&](const QByteArray& record) {
        return cache.StoreSongRecord(zone, source, record, category);
    });
}

} // namespace player
