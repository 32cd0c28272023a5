// The player's lists: category and song records, the playlist file list and
// the playlist files, decoded against records built here and files built by
// the simulated player's own codec.
#include "audio/player/player_records.h"
#include "tools/busdev/player_model.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

namespace player {
// Google Test finds this printer by argument lookup in namespace player, so a failed comparison
// shows each entry as number:name rather than raw bytes.
void PrintTo(const TCategoryEntry& e, std::ostream* os) {
    *os << e.Number << ':' << e.Name.toStdString();
}
} // namespace player

using namespace player;

namespace {

// One category entry to encode: the number goes out as a single byte and the name as UTF-16
// through PutName.
struct Entry {
    int number;
    QString name;
};

// Appends each UTF-16 code unit high byte first, so a name of n characters adds 2n bytes; "Rock"
// adds 8.
void PutName(QByteArray& r, const QString& name) {
    for (QChar c : name) {
        r.append(char(c.unicode() >> 8));
        r.append(char(c.unicode() & 0xFF));
    }
}

// [L (2), k, 0, 0, {number, n, name}...]; L the real length unless stated.
QByteArray CategoryRecord(const std::vector<Entry>& entries, int stated = -1) {
    // The two length bytes start as zero and are filled in only after every entry is appended,
    // once the size is known.
    QByteArray r("\0\0\x02\0\0", 5);
    for (const Entry& e : entries) {
        r.append(char(e.number));
        // The n byte counts bytes, not characters: "Rock.PLS" has 8 characters, so n is 16 and the
        // entry takes 1 + 1 + 16 = 18 bytes.
        r.append(char(e.name.size() * 2));
        PutName(r, e.name);
    }
    // A stated length lets a case claim more or fewer bytes than the record holds; by default {1,
    // "Rock.PLS"} gives 5 + 18 = 23.
    const int length = stated < 0 ? int(r.size()) : stated;
    r[0] = char(length >> 8);
    r[1] = char(length & 0xFF);
    return r;
}

// [L (2), k, c, b, 0, 0, {0, n, name, 0}...]
QByteArray SongRecord(const QStringList& names, int stated = -1) {
    // Seven header bytes, then each song takes 2n + 3 bytes: "First" takes 13 and "Second" 15, so
    // the two make a 35-byte record.
    QByteArray r("\0\0\x02\x01\x01\0\0", 7);
    for (const QString& name : names) {
        r.append('\0');
        r.append(char(name.size() * 2));
        PutName(r, name);
        // The trailing zero counts in the length, yet the LastUnusedByteMissing case still expects
        // both songs when the last song's zero is cut off.
        r.append('\0');
    }
    const int length = stated < 0 ? int(r.size()) : stated;
    r[0] = char(length >> 8);
    r[1] = char(length & 0xFF);
    return r;
}

// ---- Category records ------------------------------------------------------------------

struct CategoryCase {
    const char* name;
    QByteArray record;
    // The entries the decoder must return, in order; empty when the record is too short or states
    // length zero.
    std::vector<TCategoryEntry> expected;
};

std::ostream& operator<<(std::ostream& os, const CategoryCase& c) {
    return os << c.name;
}

// Keeps the first size bytes but leaves the stated length as it was, so the record claims more
// than it holds.
QByteArray Cut(QByteArray r, int size) {
    return r.left(size);
}

// Two "…PLS" entries make a 41-byte record whose first entry ends at byte 23; a stated 30, or a
// stated 400 cut to 30 bytes, or a cut to 24, leaves the second entry's name unfinished, so only
// Rock comes back.
const CategoryCase kCategoryCases[] = {
    {"ExtensionsGo", CategoryRecord({{1, "Rock.PLS"}, {2, "Jazz.pls"}}), {{1, "Rock"}, {2, "Jazz"}}},
    {"NumberZeroSkipped", CategoryRecord({{0, "Skip.PLS"}, {3, "Pop.PLS"}}), {{3, "Pop"}}},
    {"ShortNamesKeptWhole",
     CategoryRecord({{4, "Ab"}, {5, "Abc"}, {6, "Abcd"}}),
     {{4, "Ab"}, {5, "Abc"}, {6, "Ab"}}},
    // Only a trailing ".P" goes, once: dots inside the name stay.
    {"OnlyTrailingDotPRemoved", CategoryRecord({{1, "a.pb.Pc.PLS"}}), {{1, "a.pb.Pc"}}},
    {"DotPInsideKept", CategoryRecord({{2, "My.Party.pls"}}), {{2, "My.Party"}}},
    {"Unicode", CategoryRecord({{7, QStringLiteral("Caf\u00e9.PLS")}}), {{7, QStringLiteral("Caf\u00e9")}}},
    {"ShorterThan14", CategoryRecord({{1, "Ab"}}), {}}, // 5 + 2 + 4 = 11 bytes
    {"LengthZero", CategoryRecord({{1, "Rock.PLS"}}, 0), {}},
    {"StatedLengthBeyondBytes",
     Cut(CategoryRecord({{1, "Rock.PLS"}, {2, "Jazz.PLS"}}, 400), 30),
     {{1, "Rock"}}},
    {"StatedLengthCutsSecondEntry", CategoryRecord({{1, "Rock.PLS"}, {2, "Jazz.PLS"}}, 30), {{1, "Rock"}}},
    {"LengthByteOnlyLeft", Cut(CategoryRecord({{1, "Rock.PLS"}, {2, "Jazz.PLS"}}), 24), {{1, "Rock"}}},
    {"Empty", QByteArray(), {}},
    {"OneByte", QByteArray(1, '\x40'), {}},
};

class CategoryRecords : public ::testing::TestWithParam<CategoryCase> {};

TEST_P(CategoryRecords, Decode) {
    // A detached copy, so reading past its end is caught.
    const QByteArray record(GetParam().record.constData(), GetParam().record.size());
    EXPECT_EQ(DecodeCategoryRecord(record), GetParam().expected);
}

// The lambda turns each case's name into the test name, so names must stay unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Player, CategoryRecords, ::testing::ValuesIn(kCategoryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Song records ------------------------------------------------------------------------

struct SongCase {
    const char* name;
    QByteArray record;
    // The names expected in order; empty for the 12-byte ShorterThan14 record.
    QStringList expected;
};

std::ostream& operator<<(std::ostream& os, const SongCase& c) {
    return os << c.name;
}

// The first song ends at byte 20 and the second at 35; a stated 26, or a stated 500 cut to 25
// bytes, stops inside the second name, so only First is returned, while a cut to 34 loses only the
// second song's trailing zero.
const SongCase kSongCases[] = {
    {"Three", SongRecord({"One", "Two", "Three"}), {"One", "Two", "Three"}},
    {"EmptyNameKept", SongRecord({"One", "", "Three"}), {"One", "", "Three"}},
    {"ShorterThan14", SongRecord({"A"}), {}}, // 7 + 5 = 12 bytes
    {"NameRunsPast", SongRecord({"First", "Second"}, 26), {"First"}},
    {"LastUnusedByteMissing", Cut(SongRecord({"First", "Second"}), 34), {"First", "Second"}},
    {"StatedLengthBeyondBytes", Cut(SongRecord({"First", "Second"}, 500), 25), {"First"}},
};

class SongRecords : public ::testing::TestWithParam<SongCase> {};

TEST_P(SongRecords, Decode) {
    const QByteArray record(GetParam().record.constData(), GetParam().record.size());
    EXPECT_EQ(DecodeSongRecord(record), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Player, SongRecords, ::testing::ValuesIn(kSongCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every cut of a record decodes without reading past it.
TEST(RecordBounds, EveryCut) {
    // Both records state 0xFFFF, so any limit the decoders keep has to come from the bytes
    // actually present.
    const QByteArray categories = CategoryRecord({{1, "Rock.PLS"}, {2, "Jazz.PLS"}, {3, "Pop.PLS"}}, 0xFFFF);
    const QByteArray songs = SongRecord({"First", "Second", "Third"}, 0xFFFF);
    // Every prefix from zero bytes to the whole record is decoded; results are not checked, only
    // that each call returns.
    for (int n = 0; n <= categories.size(); ++n)
        DecodeCategoryRecord(QByteArray(categories.constData(), n));
    for (int n = 0; n <= songs.size(); ++n)
        DecodeSongRecord(QByteArray(songs.constData(), n));
}

// ---- File list ------------------------------------------------------------------------------

std::vector<uint8_t> FileListReply(uint8_t status, uint8_t count, const std::vector<std::string>& texts) {
    // Six header bytes, then each text with a zero byte after it; the tests use 20-character
    // texts, so each slot is 21 bytes.
    std::vector<uint8_t> p{0, 0, 2, status, count, 0};
    for (const std::string& text : texts) {
        p.insert(p.end(), text.begin(), text.end());
        p.push_back(0);
    }
    return p;
}

TEST(FileList, EntriesNameAndExtension) {
    // Each text is a 20-character slot: the name padded with spaces or zero bytes before a
    // three-letter extension, or the name with ".PLS" and trailing spaces.
    const auto p =
        FileListReply(0xF8, 4,
                      {"Rock             PLS", std::string("Jazz\0\0\0\0\0\0\0\0\0\0PLS\0\0\0", 20),
                       "Pop.PLS             ", "My.Mix.PLS          "});
    const auto entries = DecodeFileList(p);
    ASSERT_TRUE(entries);
    // A "." before the extension is not part of the name; one inside it is.
    EXPECT_EQ(*entries, (std::vector<TFileListEntry>{
                            {"Rock", "PLS"}, {"Jazz", "PLS"}, {"Pop", "PLS"}, {"My.Mix", "PLS"}}));
}

TEST(FileList, RefusedAndBounded) {
    // Status 0xF5 gives no list, and neither does a reply cut off before its count byte.
    EXPECT_FALSE(DecodeFileList(FileListReply(0xF5, 1, {"Rock             PLS"})));
    EXPECT_FALSE(DecodeFileList(std::vector<uint8_t>{0, 0, 2, 0xF8}));
    // A count beyond the slots there are: only those there are.
    auto p = FileListReply(0xF8, 5, {"Rock             PLS", "Jazz             PLS"});
    // The two slots take 6 + 21 + 21 = 48 bytes; removing 5 leaves the second with 16, too few for
    // a whole slot, though the count claims 5.
    p.resize(p.size() - 5); // the second slot cut short
    const auto entries = DecodeFileList(p);
    ASSERT_TRUE(entries);
    EXPECT_EQ(entries->size(), 1u);
    for (size_t n = 0; n <= p.size(); ++n)
        DecodeFileList(std::span(p.data(), n));
}

// ---- Playlist files --------------------------------------------------------------------------

busdev::MelvanePlayer::Category SampleCategory(int songs) {
    // Category 9 with songs "Song 1 é", "Song 2 é" and so on; the non-ASCII letter checks that
    // names survive the encoder and the decoder.
    busdev::MelvanePlayer::Category c{9, QStringLiteral("Rock.PLS"), {}};
    for (int i = 1; i <= songs; ++i)
        c.songs << QStringLiteral("Song %1 \u00e9").arg(i);
    return c;
}

QByteArray FileOf(PlaylistKind kind, const busdev::MelvanePlayer::Category& c) {
    return kind == PlaylistKind::ByName ? busdev::MelvanePlayer::FileByName(c)
                                        : busdev::MelvanePlayer::FileByPath(c);
}

// Feeds the file in pieces of chunk bytes, the last shorter when chunk does not divide the size,
// and returns what the decoder holds at the end; last gets the final Feed result, or More for an
// empty file.
TPlaylistFile Decode(PlaylistKind kind, const QByteArray& file, int chunk,
                     PlaylistDecoder::Result* last = nullptr) {
    PlaylistDecoder decoder(kind);
    PlaylistDecoder::Result result = PlaylistDecoder::Result::More;
    for (int at = 0; at < file.size(); at += chunk) {
        const QByteArray piece = file.mid(at, chunk); // its own buffer
        result = decoder.Feed(
            std::span(reinterpret_cast<const uint8_t*>(piece.constData()), size_t(piece.size())));
    }
    if (last) *last = result;
    return decoder.File();
}

struct SplitCase {
    PlaylistKind kind;
    int chunk;
};

std::string SplitName(const SplitCase& c) {
    return std::string(c.kind == PlaylistKind::ByName ? "ByName" : "ByPath") + "Chunk" +
           std::to_string(c.chunk);
}
std::ostream& operator<<(std::ostream& os, const SplitCase& c) {
    return os << SplitName(c);
}

class PlaylistSplits : public ::testing::TestWithParam<SplitCase> {};

// The same file in chunks of any size: a record cut by a chunk is taken
// once its last byte arrives.
TEST_P(PlaylistSplits, SameResult) {
    const auto c = SampleCategory(11);
    const TPlaylistFile file = Decode(GetParam().kind, FileOf(GetParam().kind, c), GetParam().chunk);
    EXPECT_EQ(file.Category, 9);
    EXPECT_EQ(file.FileName, QStringLiteral("Rock.PLS"));
    EXPECT_EQ(file.Name, QStringLiteral("Rock"));
    EXPECT_EQ(file.Songs, c.songs);
    // The by-path decoder reports the 11 songs as SongCount; the by-name one leaves it at -1.
    EXPECT_EQ(file.SongCount, GetParam().kind == PlaylistKind::ByPath ? 11 : -1);
}

INSTANTIATE_TEST_SUITE_P(
    Player, PlaylistSplits,
    ::testing::Values(SplitCase{PlaylistKind::ByName, 1}, SplitCase{PlaylistKind::ByName, 127},
                      SplitCase{PlaylistKind::ByName, 300}, SplitCase{PlaylistKind::ByName, 1024},
                      SplitCase{PlaylistKind::ByPath, 7}, SplitCase{PlaylistKind::ByPath, 128},
                      SplitCase{PlaylistKind::ByPath, 129}, SplitCase{PlaylistKind::ByPath, 4096}),
    [](const auto& info) { return SplitName(info.param); });

TEST(PlaylistByName, ShortNameWhenTheLongOneIsEmpty) {
    auto c = SampleCategory(2);
    // With its long name empty, the second song comes back as the short name the encoder wrote for
    // it.
    c.songs[1].clear();
    EXPECT_EQ(Decode(PlaylistKind::ByName, FileOf(PlaylistKind::ByName, c), 1024).Songs,
              (QStringList{c.songs[0], "SONG2.MP3"}));
}

TEST(PlaylistByName, SpecialPlaylistKeepsNothing) {
    auto c = SampleCategory(3);
    c.fileName = QStringLiteral("special.pls");
    PlaylistDecoder::Result last;
    // A file named "special.pls" makes the decoder report Special and keep no category, name or
    // songs.
    const TPlaylistFile file = Decode(PlaylistKind::ByName, FileOf(PlaylistKind::ByName, c), 200, &last);
    EXPECT_EQ(last, PlaylistDecoder::Result::Special);
    EXPECT_EQ(file, TPlaylistFile{});
}

TEST(PlaylistByName, PartialLastRecordNotTaken) {
    const QByteArray file = FileOf(PlaylistKind::ByName, SampleCategory(3));
    // Without its final byte the third record never completes, so only two songs are taken.
    EXPECT_EQ(Decode(PlaylistKind::ByName, file.left(file.size() - 1), 1024).Songs.size(), 2);
}

TEST(PlaylistByPath, CountZeroKeepsNotEvenTheHeader) {
    auto c = SampleCategory(2);
    QByteArray file = FileOf(PlaylistKind::ByPath, c);
    // Zeroing bytes 1 to 4, the song count, makes the decoder keep nothing, not even the category,
    // which stays -1.
    file[1] = file[2] = file[3] = file[4] = 0;
    const TPlaylistFile decoded = Decode(PlaylistKind::ByPath, file, 1024);
    EXPECT_EQ(decoded.Category, -1);
    EXPECT_TRUE(decoded.Name.isEmpty());
    EXPECT_TRUE(decoded.Songs.isEmpty());
}

TEST(PlaylistByPath, EndsAtTheSongCount) {
    QByteArray file = FileOf(PlaylistKind::ByPath, SampleCategory(4));
    file[4] = 2; // the header says two songs; the third and fourth are not taken
    EXPECT_EQ(Decode(PlaylistKind::ByPath, file, 100).Songs.size(), 2);
}

TEST(PlaylistByPath, EmptyNameIsADot) {
    auto c = SampleCategory(2);
    c.songs[0].clear();
    EXPECT_EQ(Decode(PlaylistKind::ByPath, FileOf(PlaylistKind::ByPath, c), 1024).Songs,
              (QStringList{".", c.songs[1]}));
}

TEST(PlaylistByPath, SongCountAboveBoundRefused) {
    QByteArray file = FileOf(PlaylistKind::ByPath, SampleCategory(1));
    file[1] = 0;
    file[2] = 0;
    // With bytes 1 and 2 zero, byte 3 gives 0x20 × 256 = 8192 and byte 4 adds the rest.
    file[3] = char(0x20);
    file[4] = 1; // 8193
    PlaylistDecoder::Result last;
    EXPECT_EQ(Decode(PlaylistKind::ByPath, file, 1024, &last), TPlaylistFile{});
    EXPECT_EQ(last, PlaylistDecoder::Result::Refused);
    file[3] = char(0x20);
    file[4] = 0; // 8192 is taken
    Decode(PlaylistKind::ByPath, file, 1024, &last);
    // 8192 is within the bound; with one song present of 8192 stated, the decoder still asks for
    // More.
    EXPECT_EQ(last, PlaylistDecoder::Result::More);
}

} // namespace
