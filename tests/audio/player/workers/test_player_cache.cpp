// The playlist cache: its file names, what the page's list reads and the
// playlist files write into it, names that would break its lines, deletion,
// the readers, and writers on several threads at once.
#include "audio/player/player_cache.h"
#include "audio/player/player_records.h"
#include "audio/player/player_transfer.h"
#include "core/data/failure_note.h"
#include "tests/support/full_disk.h"
#include "worker_fixture.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <thread>

using namespace player;
using namespace workertest;

namespace {

class Cache : public WorkerLoopback {
  protected:
    QStringList Files() const {
        QStringList files = QDir(cache->Folder()).entryList(QDir::Files);
        files.sort();
        return files;
    }
    void Touch(const QString& name) {
        QFile f(cache->Folder() + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x\r\n");
    }
};

// ---- File names ---------------------------------------------------------------------------

struct NameCase {
    const char* name;
    int zone;
    char source;
    int category; // -1: the categories file, -2: the sequence file
    const char* file;
};

std::ostream& operator<<(std::ostream& os, const NameCase& c) {
    return os << c.name;
}

class CacheNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(CacheNames, FromNumbersOnly) {
    const NameCase& c = GetParam();
    const PlayerCache cache(QStringLiteral("/tmp/Melvane Cache"));
    const QString path = c.category == -1   ? cache.CategoriesPath(c.zone, c.source)
                         : c.category == -2 ? cache.SequencePath(c.zone, c.source)
                                            : cache.SongsPath(c.zone, c.source, c.category);
    EXPECT_EQ(path, QStringLiteral("/tmp/Melvane Cache/") + QString::fromLatin1(c.file));
}

INSTANTIATE_TEST_SUITE_P(Player, CacheNames,
                         ::testing::Values(NameCase{"FtpCategories", 3, '2', -1, "3_50.txt"},
                                           NameCase{"FtpSequence", 3, '2', -2, "3_50_Seq.txt"},
                                           NameCase{"FtpSongs", 3, '2', 1, "3_50_1.txt"},
                                           NameCase{"SdCard", 12, '1', 48, "12_49_48.txt"},
                                           NameCase{"AudioIn", 1, '6', -1, "1_54.txt"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CacheLines, LineEnds) {
    EXPECT_EQ(CacheLines("a\r\nb\r\n"), (QStringList{"a", "b"}));
    EXPECT_EQ(CacheLines("a\nb"), (QStringList{"a", "b"}));
    EXPECT_EQ(CacheLines("a\r\n\r\nb\r\n"), (QStringList{"a", "", "b"}));
    EXPECT_EQ(CacheLines("\r\n"), (QStringList{""}));
    EXPECT_EQ(CacheLines(""), QStringList{});
    EXPECT_EQ(CacheLines("Caf\xc3\xa9\r\n"), (QStringList{QStringLiteral("Caf\u00e9")}));
}

// ---- The page's list reads ---------------------------------------------------------------

// Categories in two blocks and songs in three, from the simulated player,
// into "3_50.txt", "3_50_Seq.txt" and "3_50_7.txt".
TEST_F(Cache, CategoryListAndSongsFromPlayer) {
    busdev::MelvanePlayer& p = AddPlayer();
    StartPlayers();
    Model([&] {
        p.sources['2'].categories = {
            {1, QStringLiteral("Morning.PLS"), {QStringLiteral("Sunrise")}},
            {3, QStringLiteral("Evening.PLS"), {}},
            {4, QStringLiteral("Late.Night.pls"), {}},
            {7,
             QStringLiteral("Jazz.PLS"),
             {QStringLiteral("One"), QStringLiteral("Two"), QString(), QStringLiteral("Caf\u00e9"),
              QStringLiteral("Five"), QStringLiteral("Six"), QStringLiteral("Seven")}}};
    });

    const TCategoriesRead categories =
        LoadCategoriesFromPlayer(*cache, 3, kSourceFTP, S, FirstPlayer, PlayerCache::OldSongs::Keep);
    const TSongsRead songs = LoadSongsFromPlayer(*cache, 3, kSourceFTP, 7, S, FirstPlayer);
    EXPECT_TRUE(categories.Complete && categories.Kept);
    EXPECT_TRUE(songs.Complete && songs.Kept);

    EXPECT_EQ(Files(), (QStringList{"3_50.txt", "3_50_7.txt", "3_50_Seq.txt"}));
    EXPECT_EQ(Bytes(cache->CategoriesPath(3, '2')), "Morning\r\nEvening\r\nLate.Night\r\nJazz\r\n");
    EXPECT_EQ(Bytes(cache->SequencePath(3, '2')), "1\r\n3\r\n4\r\n7\r\n");
    EXPECT_EQ(Bytes(cache->SongsPath(3, '2', 7)),
              "One\r\nTwo\r\n\r\nCaf\xc3\xa9\r\nFive\r\nSix\r\nSeven\r\n");

    const TCategoryLists lists = cache->LoadCategoryLists(3, '2');
    EXPECT_EQ(lists.Names, (QStringList{"Morning", "Evening", "Late.Night", "Jazz"}));
    EXPECT_EQ(lists.Numbers, (QStringList{"1", "3", "4", "7"}));
    EXPECT_EQ(cache->LoadSongList(3, '2', 7).size(), 7);
    // The lists come back as the cache gives them.
    EXPECT_EQ(categories.Lists, lists);
    EXPECT_EQ(songs.Songs, cache->LoadSongList(3, '2', 7));

    // A category the player does not have: no songs, no file.
    EXPECT_TRUE(LoadSongsFromPlayer(*cache, 3, kSourceFTP, 9, S, FirstPlayer).Complete);
    EXPECT_FALSE(PlayerCache::CacheFileExists(cache->SongsPath(3, '2', 9)));
}

// A CR or LF inside a name would split its line and put every later
// category beside the wrong number: control characters become blanks.
TEST_F(Cache, NameWithCrLfKeepsThePairing) {
    busdev::MelvanePlayer& p = AddPlayer();
    StartPlayers();
    Model([&] {
        p.sources['2'].categories = {{1,
                                      QStringLiteral("Bad\r\nName.PLS"),
                                      {QStringLiteral("Line\nBreak"), QStringLiteral("Cr\rOnly")}},
                                     {2, QStringLiteral("Tab\tbed.PLS"), {}},
                                     {5, QStringLiteral("Last.PLS"), {}}};
    });
    const TCategoriesRead read =
        LoadCategoriesFromPlayer(*cache, 1, kSourceFTP, S, FirstPlayer, PlayerCache::OldSongs::Keep);
    EXPECT_TRUE(read.Complete);
    EXPECT_TRUE(LoadSongsFromPlayer(*cache, 1, kSourceFTP, 1, S, FirstPlayer).Complete);

    EXPECT_EQ(Bytes(cache->CategoriesPath(1, '2')), "Bad  Name\r\nTab bed\r\nLast\r\n");
    const TCategoryLists lists = cache->LoadCategoryLists(1, '2');
    EXPECT_EQ(lists.Names, (QStringList{"Bad  Name", "Tab bed", "Last"}));
    EXPECT_EQ(lists.Numbers, (QStringList{"1", "2", "5"}));
    EXPECT_EQ(read.Lists, lists);
    EXPECT_EQ(cache->LoadSongList(1, '2', 1), (QStringList{"Line Break", "Cr Only"}));
}

// A player that never answers the second block of its categories.
class NoSecondCategoryBlock : public busdev::MelvanePlayer {
  public:
    using MelvanePlayer::MelvanePlayer;
    std::vector<busdev::Reply> Handle(const busdev::Received& f) override {
        if (f.op == 0x02E2 && f.payload.size() >= 2 && f.payload[1] == 2) return {};
        return MelvanePlayer::Handle(f);
    }
};

// When a later block cannot be read, the records before it are what the
// cache keeps.
TEST_F(Cache, RecordsBeforeAFailedBlockStay) {
    auto& p = AddPlayer<NoSecondCategoryBlock>();
    StartPlayers();
    Model([&] {
        p.categoriesPerBlock = 2;
        p.sources['2'].categories = {{1, QStringLiteral("Morning.PLS"), {}},
                                     {3, QStringLiteral("Evening.PLS"), {}},
                                     {4, QStringLiteral("Late.PLS"), {}}};
    });
    // One wait for the first block's answer (a second) and the second block's silence.
    bus::Timing() = {1000, 1};
    EXPECT_FALSE(LoadCategoriesFromPlayer(*cache, 2, kSourceFTP, S, FirstPlayer, PlayerCache::OldSongs::Drop)
                     .Complete);
    EXPECT_EQ(Bytes(cache->CategoriesPath(2, '2')), "Morning\r\nEvening\r\n");
    EXPECT_EQ(Bytes(cache->SequencePath(2, '2')), "1\r\n3\r\n");
}

// A record's entries are appended to what the files hold; a record without
// entries writes no file.
TEST_F(Cache, RecordWritersAppendTheirEntries) {
    // [L (2), kind, 0, 0] then the category entry [number, n, "Rock.PLS" UTF-16 BE].
    QByteArray category("\0\0\x02\0\0\x07\x10", 7);
    for (char c : QByteArray("Rock.PLS"))
        category += QByteArray(1, '\0') + c;
    category[1] = char(category.size());
    // [L (2), kind, category, block, 0, 0] then the song entry [-, n, "Dusk" UTF-16 BE, -].
    QByteArray song("\0\0\x02\x07\x01\0\0\0\x08", 9);
    for (char c : QByteArray("Dusk"))
        song += QByteArray(1, '\0') + c;
    song += '\0';
    song[1] = char(song.size());
    QByteArray none(13, '\0'); // shorter than 14 bytes: no entries
    none[1] = 13;

    EXPECT_TRUE(cache->StoreCategoryRecord(1, '2', none));
    EXPECT_TRUE(cache->StoreSongRecord(1, '2', none, 7));
    EXPECT_TRUE(Files().isEmpty());
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(cache->StoreCategoryRecord(1, '2', category));
        EXPECT_TRUE(cache->StoreSongRecord(1, '2', song, 7));
    }
    EXPECT_EQ(Bytes(cache->CategoriesPath(1, '2')), "Rock\r\nRock\r\n");
    EXPECT_EQ(Bytes(cache->SequencePath(1, '2')), "7\r\n7\r\n");
    EXPECT_EQ(Bytes(cache->SongsPath(1, '2', 7)), "Dusk\r\nDusk\r\n");
}

TEST_F(Cache, SilentPlayerStoresNothing) {
    busdev::MelvanePlayer& p = AddPlayer();
    p.behaviour = busdev::Behaviour::Silent;
    StartPlayers();
    bus::Timing() = {30, 1};
    EXPECT_FALSE(LoadCategoriesFromPlayer(*cache, 1, kSourceFTP, S, FirstPlayer, PlayerCache::OldSongs::Drop)
                     .Complete);
    EXPECT_TRUE(Files().isEmpty());
}

// ---- Playlist files into the cache ----------------------------------------------------------

// The page reads by name, the workers by path; both land in the cache the
// same way. The special playlist and a playlist of no songs store nothing.
TEST_F(Cache, PlaylistFilesFromPlayer) {
    busdev::MelvanePlayer& p = AddPlayer();
    StartPlayers();
    Model([&] {
        p.maxChunk = 300; // records cut between chunks
        p.sources['2'].categories.push_back({9, QStringLiteral("Empty.PLS"), {}});
        p.files[QStringLiteral("SPECIAL.PLS")] =
            busdev::MelvanePlayer::FileByName({4, QStringLiteral("Special.pls"), {QStringLiteral("Hidden")}});
    });
    PlayerTransfer byName(PlaylistKind::ByName), byPath(PlaylistKind::ByPath);
    EXPECT_TRUE(ReadPlaylistToCache(byName, *cache, 1, kSourceFTP, QStringLiteral("Morning.PLS"), S,
                                    FirstPlayer, 5000));
    EXPECT_TRUE(ReadPlaylistToCache(byPath, *cache, 1, kSourceFTP, QStringLiteral("\\FTP_PLS\\Evening.PLS"),
                                    S, FirstPlayer, 5000));
    EXPECT_FALSE(ReadPlaylistToCache(byName, *cache, 1, kSourceFTP, QStringLiteral("SPECIAL.PLS"), S,
                                     FirstPlayer, 5000));
    // A count of 0 is reached before the first song: not even the header.
    EXPECT_TRUE(ReadPlaylistToCache(byPath, *cache, 1, kSourceFTP, QStringLiteral("\\FTP_PLS\\Empty.PLS"), S,
                                    FirstPlayer, 5000));

    EXPECT_EQ(Files(), (QStringList{"1_50.txt", "1_50_1.txt", "1_50_3.txt", "1_50_Seq.txt"}));
    EXPECT_EQ(Bytes(cache->CategoriesPath(1, '2')), "Morning\r\nEvening\r\n");
    EXPECT_EQ(Bytes(cache->SequencePath(1, '2')), "1\r\n3\r\n");
    EXPECT_EQ(Bytes(cache->SongsPath(1, '2', 1)), "Sunrise\r\nCaf\xc3\xa9\r\n");
    EXPECT_EQ(Bytes(cache->SongsPath(1, '2', 3)), "Dusk\r\n");
}

// ---- Writers and readers --------------------------------------------------------------------

// Writers append; a playlist without a header stores nothing.
TEST_F(Cache, PlaylistsAppend) {
    TPlaylistFile rock;
    rock.Category = 4;
    rock.Name = QStringLiteral("Rock");
    rock.Songs = {QStringLiteral("a"), QStringLiteral("b")};
    EXPECT_TRUE(cache->StorePlaylist(2, '2', rock));
    EXPECT_TRUE(cache->StorePlaylist(2, '2', rock));
    EXPECT_TRUE(cache->StorePlaylist(2, '2', TPlaylistFile{}));
    EXPECT_EQ(Files(), (QStringList{"2_50.txt", "2_50_4.txt", "2_50_Seq.txt"}));
    EXPECT_EQ(Bytes(cache->CategoriesPath(2, '2')), "Rock\r\nRock\r\n");
    EXPECT_EQ(Bytes(cache->SequencePath(2, '2')), "4\r\n4\r\n");
    EXPECT_EQ(Bytes(cache->SongsPath(2, '2', 4)), "a\r\nb\r\na\r\nb\r\n");
}

TEST_F(Cache, MissingFilesReadEmpty) {
    EXPECT_EQ(cache->LoadCategoryLists(1, '2'), TCategoryLists{});
    EXPECT_TRUE(cache->LoadSongList(1, '2', 1).isEmpty());
    Touch(QStringLiteral("1_50.txt")); // a categories file without its sequence file
    EXPECT_EQ(cache->LoadCategoryLists(1, '2'), (TCategoryLists{{"x"}, {}}));
}

TEST_F(Cache, WriteFailsWithoutTheFolder) {
    PlayerCache missing(dir.path() + QStringLiteral("/no such folder/Melvane Cache"));
    EXPECT_FALSE(missing.StoreCategories(1, '2', {{1, QStringLiteral("Rock")}}));
    EXPECT_FALSE(missing.StoreSongs(1, '2', 1, {QStringLiteral("a")}));
    EXPECT_TRUE(missing.CreateCacheFolder());
    EXPECT_TRUE(missing.StoreSongs(1, '2', 1, {QStringLiteral("a")}));
}

// On a full disk a store fails, and the files it would have grown stay byte
// for byte, with nothing left beside them; the categories and sequence files
// stay line for line.
TEST_F(Cache, OnAFullDiskAStoreFailsAndTheOldFilesStayByteForByte) {
    ASSERT_TRUE(cache->StoreCategories(1, '2', {{1, QStringLiteral("Rock")}}));
    ASSERT_TRUE(cache->StoreSongs(1, '2', 1, {QStringLiteral("a")}));
    const QStringList before = Files();
    {
        const support::FullDisk full;
        EXPECT_FALSE(cache->StoreCategories(1, '2', {{2, QStringLiteral("Jazz")}}));
        EXPECT_FALSE(cache->StoreSongs(1, '2', 1, {QStringLiteral("b")}));
    }
    EXPECT_EQ(Bytes(cache->CategoriesPath(1, '2')), "Rock\r\n");
    EXPECT_EQ(Bytes(cache->SequencePath(1, '2')), "1\r\n");
    EXPECT_EQ(Bytes(cache->SongsPath(1, '2', 1)), "a\r\n");
    EXPECT_EQ(QDir(cache->Folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name), before);
}

// ---- Replacing a zone's lists: whole or not at all ------------------------------------------

// One way of putting lists read from the player in the place of a zone's
// old cache, and the cache folder once it has done so with room.
struct ReplaceCase {
    const char* name;
    std::function<bool(PlayerCache&)> replace;
    std::map<QString, QByteArray> after;
};

std::ostream& operator<<(std::ostream& os, const ReplaceCase& c) {
    return os << c.name;
}

TPlaylistFile Playlist(int category, const char* name, const QStringList& songs) {
    TPlaylistFile p;
    p.Category = category;
    p.Name = QString::fromLatin1(name);
    p.Songs = songs;
    return p;
}

class FullDiskReplace : public Cache, public ::testing::WithParamInterface<ReplaceCase> {
  protected:
    // Every file of the cache folder (hidden ones too) with its bytes.
    std::map<QString, QByteArray> Folder() const {
        std::map<QString, QByteArray> files;
        for (const QString& name : QDir(cache->Folder()).entryList(QDir::Files | QDir::Hidden))
            files[name] = Bytes(cache->Folder() + u'/' + name);
        return files;
    }
};

// The zone's old cache: two categories with their songs, and the songs of
// category 49, which a zone's cache does not count as its own.
const std::map<QString, QByteArray> kOldZoneCache{{"1_50.txt", "Old A\r\nOld B\r\n"},
                                                  {"1_50_Seq.txt", "1\r\n2\r\n"},
                                                  {"1_50_1.txt", "a1\r\n"},
                                                  {"1_50_2.txt", "b1\r\n"},
                                                  {"1_50_49.txt", "x\r\n"}};

// On a full disk every replace fails, leaves the old files byte for byte
// with nothing beside them, and logs why; with room it puts the whole of
// what was read in their place (nothing appended to them).
TEST_P(FullDiskReplace, LeavesTheOldCacheWholeAndLogsThenWithRoomReplacesIt) {
    const ReplaceCase& c = GetParam();
    for (const auto& [name, bytes] : kOldZoneCache) {
        QFile f(cache->Folder() + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    }
    {
        const LoggedWarnings warnings;
        {
            // No write a user started: its log line says it, a page's watch
            // around it hears nothing.
            const data::FailureWatch page;
            const support::FullDisk full;
            EXPECT_FALSE(c.replace(*cache));
            EXPECT_EQ(page.Reason(), QString());
        }
        EXPECT_EQ(Folder(), kOldZoneCache);
        const QStringList logged = warnings.Lines().filter(QStringLiteral("tessaro.player.proto: "));
        ASSERT_EQ(logged.size(), 1) << warnings.Lines().join(u'\n').toStdString();
        EXPECT_TRUE(logged[0].contains(QStringLiteral("cannot write Melvane Cache/1_50")))
            << logged[0].toStdString();
    }
    EXPECT_TRUE(c.replace(*cache));
    EXPECT_EQ(Folder(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Player, FullDiskReplace,
    ::testing::Values(
        // A zone chosen again: its old songs files go with the old list.
        ReplaceCase{
            "ZoneSwitch",
            [](PlayerCache& cache) {
                return cache.ReplaceCategoryLists(1, '2', {{3, "Rock"}, {4, "Jazz"}},
                                                  PlayerCache::OldSongs::Drop);
            },
            {{"1_50.txt", "Rock\r\nJazz\r\n"}, {"1_50_Seq.txt", "3\r\n4\r\n"}, {"1_50_49.txt", "x\r\n"}}},
        // The page opening on a zone without its categories file.
        ReplaceCase{"Opening",
                    [](PlayerCache& cache) {
                        return cache.ReplaceCategoryLists(1, '2', {{3, "Rock"}, {4, "Jazz"}},
                                                          PlayerCache::OldSongs::Keep);
                    },
                    {{"1_50.txt", "Rock\r\nJazz\r\n"},
                     {"1_50_Seq.txt", "3\r\n4\r\n"},
                     {"1_50_1.txt", "a1\r\n"},
                     {"1_50_2.txt", "b1\r\n"},
                     {"1_50_49.txt", "x\r\n"}}},
        ReplaceCase{"SongsOfACategory",
                    [](PlayerCache& cache) {
                        return cache.ReplaceSongs(1, '2', 2, {"New 1", "New 2"});
                    },
                    {{"1_50.txt", "Old A\r\nOld B\r\n"},
                     {"1_50_Seq.txt", "1\r\n2\r\n"},
                     {"1_50_1.txt", "a1\r\n"},
                     {"1_50_2.txt", "New 1\r\nNew 2\r\n"},
                     {"1_50_49.txt", "x\r\n"}}},
        // A worker's rebuild: a playlist without songs still has its file,
        // one without a header adds nothing.
        ReplaceCase{"WorkersPlaylists",
                    [](PlayerCache& cache) {
                        return cache.ReplaceZoneCache(
                            1, '2',
                            {Playlist(2, "Rock", {"r1", "r2"}), Playlist(5, "Pop", {}), TPlaylistFile{}});
                    },
                    {{"1_50.txt", "Rock\r\nPop\r\n"},
                     {"1_50_Seq.txt", "2\r\n5\r\n"},
                     {"1_50_2.txt", "r1\r\nr2\r\n"},
                     {"1_50_5.txt", ""},
                     {"1_50_49.txt", "x\r\n"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Songs files of categories 0..48 go with a zone's cache; 49 stays, and so
// do other zones' and sources' files.
TEST_F(Cache, DeleteCoversCategories0To48) {
    for (const char* name : {"5_50.txt", "5_50_Seq.txt", "6_50.txt", "5_49.txt", "5_49_1.txt"})
        Touch(QString::fromLatin1(name));
    for (int c = 0; c <= 49; ++c)
        Touch(QStringLiteral("5_50_%1.txt").arg(c));
    cache->DeleteCache(5, '2');
    EXPECT_EQ(Files(), (QStringList{"5_49.txt", "5_49_1.txt", "5_50_49.txt", "6_50.txt"}));
}

// Workers and the page write one zone's files at once: every write is whole
// and the categories and sequence files stay line for line.
TEST_F(Cache, WritersOnSeveralThreadsKeepThePairs) {
    constexpr int kThreads = 4, kEach = 25;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                TPlaylistFile p;
                p.Category = t * kEach + i + 1;
                p.Name = QStringLiteral("P%1").arg(p.Category);
                p.Songs = {QStringLiteral("s")};
                cache->StorePlaylist(1, '2', p);
            }
        });
    int reads = 0;
    bool paired = true;
    for (; reads < 200; ++reads) {
        const TCategoryLists lists = cache->LoadCategoryLists(1, '2');
        paired = paired && lists.Names.size() == lists.Numbers.size();
    }
    for (auto& w : writers)
        w.join();
    EXPECT_TRUE(paired);
    const TCategoryLists lists = cache->LoadCategoryLists(1, '2');
    ASSERT_EQ(lists.Names.size(), kThreads * kEach);
    ASSERT_EQ(lists.Numbers.size(), kThreads * kEach);
    for (qsizetype i = 0; i < lists.Names.size(); ++i)
        EXPECT_EQ(lists.Names[i], QStringLiteral("P") + lists.Numbers[i]);
}

} // namespace
