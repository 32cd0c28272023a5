// What the panel puts on the bus for the multi-zone player: every text
// command's bytes, the path encoding, the open and read payloads.
#include "audio/player/player_commands.h"
#include "player_fixture.h"

#include <functional>
#include <gtest/gtest.h>

using namespace player;

namespace {

// ---- Text commands ------------------------------------------------------------------

struct TextCase {
    const char* name;
    // Text builders return either a plain QByteArray or an optional one; wrapping each in a lambda
    // converts both kinds to one type, so a single table holds them all.
    std::function<std::optional<QByteArray>()> build;
    const char* text; // nullptr: refused
};

// Printing only the name keeps gtest's failure messages readable instead of dumping the case's
// bytes.
std::ostream& operator<<(std::ostream& os, const TextCase& c) {
    return os << c.name;
}

// Source digits are '1' for SD, '2' for FTP and '6' for Audio In. List and song numbers are padded
// to three digits, 0 to 999, so "*S1LIST005,SONG120\r" comes from (SD, 5, 120). Volume takes two
// digits, 0 to 99, and 100 or -1 is refused.
const TextCase kTextCases[] = {
    {"ZoneStatusQuery", [] { return ZoneStatusQueryText(kZoneCode); }, "*Z1STATUS?\r"},
    {"PlayModeQueryFtp", [] { return PlayModeQueryText(kSourceFTP); }, "*Z2PLAYMODE?\r"},
    {"PlaySong", [] { return PlaySongText(kSourceSD, 5, 120); }, "*S1LIST005,SONG120\r"},
    {"PlaySongLimits", [] { return PlaySongText(kSourceFTP, 0, 999); }, "*S2LIST000,SONG999\r"},
    {"PlaySongListTooBig", [] { return PlaySongText(kSourceSD, 1000, 1); }, nullptr},
    {"PlaySongNegative", [] { return PlaySongText(kSourceSD, 1, -1); }, nullptr},
    {"Play", [] { return SourceCommandText(kSourceSD, SourceAction::Play); }, "*S1PLAY\r"},
    {"Stop", [] { return SourceCommandText(kSourceFTP, SourceAction::Stop); }, "*S2STOP\r"},
    {"Next", [] { return SourceCommandText(kSourceSD, SourceAction::Next); }, "*S1NEXT\r"},
    {"Prev", [] { return SourceCommandText(kSourceAudioIn, SourceAction::Prev); }, "*S6PREV\r"},
    {"ModeUp", [] { return SourceCommandText(kSourceSD, SourceAction::ModeUp); }, "*S1MODE+\r"},
    {"ModeDown", [] { return SourceCommandText(kSourceFTP, SourceAction::ModeDown); }, "*S2MODE-\r"},
    {"UpdateList", [] { return SourceCommandText(kSourceFTP, SourceAction::UpdateList); }, "*S2UPDATELIST\r"},
    {"Volume5", [] { return ZoneVolumeText(kZoneCode, 5); }, "*Z1VOL05\r"},
    {"Volume79", [] { return ZoneVolumeText(kZoneCode, 79); }, "*Z1VOL79\r"},
    {"Volume0", [] { return ZoneVolumeText(kZoneCode, 0); }, "*Z1VOL00\r"},
    {"Volume99", [] { return ZoneVolumeText(kZoneCode, 99); }, "*Z1VOL99\r"},
    {"Volume100Refused", [] { return ZoneVolumeText(kZoneCode, 100); }, nullptr},
    {"VolumeNegativeRefused", [] { return ZoneVolumeText(kZoneCode, -1); }, nullptr},
};

class TextCommands : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextCommands, Bytes) {
    const auto text = GetParam().build();
    // A refused case must give an empty optional. Every other case must match its bytes exactly,
    // including the closing carriage return.
    if (!GetParam().text) {
        EXPECT_FALSE(text.has_value());
        return;
    }
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, QByteArray(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Player, TextCommands, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextCommandLengths, AsTheSendersPromise) {
    // "*Z1STATUS?\r" is 11 bytes and "*S1LIST001,SONG001\r" is 19. "*S1PLAY\r" is 8, "*Z1VOL40\r"
    // 9, and "*S1UPDATELIST\r" 14.
    EXPECT_EQ(ZoneStatusQueryText('1').size(), 11);
    EXPECT_EQ(PlayModeQueryText('1').size(), 13);
    EXPECT_EQ(PlaySongText('1', 1, 1)->size(), 19);
    EXPECT_EQ(SourceCommandText('1', SourceAction::Play).size(), 8);
    EXPECT_EQ(SourceCommandText('1', SourceAction::ModeUp).size(), 9);
    EXPECT_EQ(ZoneVolumeText('1', 40)->size(), 9);
    EXPECT_EQ(SourceCommandText('1', SourceAction::UpdateList).size(), 14);
}

TEST(SourceCodes, KindsAndNames) {
    // SD lists are of kind 1, while FTP and Audio In both read as kind 2. For files, Audio In
    // gives kind 0, and an unknown source has an empty name.
    EXPECT_EQ(ListKind('1'), 1);
    EXPECT_EQ(ListKind('2'), 2);
    EXPECT_EQ(ListKind('6'), 2);
    EXPECT_EQ(FileListKind('1'), 1);
    EXPECT_EQ(FileListKind('2'), 2);
    EXPECT_EQ(FileListKind('6'), 0);
    EXPECT_EQ(SourceName('1'), QStringLiteral("SD Card"));
    EXPECT_EQ(SourceName('2'), QStringLiteral("FTP"));
    EXPECT_EQ(SourceName('6'), QStringLiteral("Audio In"));
    EXPECT_EQ(SourceName('9'), QString());
}

// ---- Path encoding ----------------------------------------------------------------------

struct PathCase {
    const char* name;
    QString path;
    QByteArray encoded;
};

std::ostream& operator<<(std::ostream& os, const PathCase& c) {
    return os << c.name;
}

// Each backslash is sent as a backslash and a zero byte, and a segment of odd length before a
// backslash gets one zero of padding. "\FTP_PLS\Rock.PLS" gives 2 + (7+1) + 2 + 8 = 20 bytes; the
// last segment is never padded, and a character beyond Latin-1 becomes '?'.
const PathCase kPathCases[] = {
    {"Example", QStringLiteral("\\FTP_PLS\\Rock.PLS"), QByteArray("\\\0FTP_PLS\0\\\0Rock.PLS", 20)},
    {"NoBackslash", QStringLiteral("Rock.PLS"), QByteArray("Rock.PLS")},
    {"EvenSegmentNoPad", QStringLiteral("AB\\C"), QByteArray("AB\\\0C", 5)},
    {"OddSegmentPadded", QStringLiteral("ABC\\D"), QByteArray("ABC\0\\\0D", 7)},
    {"TrailingBackslash", QStringLiteral("A\\"), QByteArray("A\0\\\0", 4)},
    {"DoubleBackslash", QStringLiteral("\\\\X"), QByteArray("\\\0\\\0X", 5)},
    {"LastSegmentOddNotPadded", QStringLiteral("\\ABC"), QByteArray("\\\0ABC", 5)},
    {"Empty", QString(), QByteArray()},
    {"BeyondLatin1", QStringLiteral("A\u0416"), QByteArray("A?")},
};

class PathEncoding : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathEncoding, Bytes) {
    // The expected arrays are built with explicit lengths, because their embedded zero bytes would
    // end a C string.
    EXPECT_EQ(EncodePlayerPath(GetParam().path), GetParam().encoded);
}

INSTANTIATE_TEST_SUITE_P(Player, PathEncoding, ::testing::ValuesIn(kPathCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Transfer payloads ------------------------------------------------------------------

TEST(TransferPayloads, OpenByName) {
    const auto p = OpenByNamePayload(QStringLiteral("Rock.PLS"), 7, 9);
    ASSERT_TRUE(p);
    // The payload is a zero byte, the two given bytes, the name's length (8), then the name's
    // bytes.
    EXPECT_EQ(*p, (std::vector<uint8_t>{0, 7, 9, 8, 'R', 'o', 'c', 'k', '.', 'P', 'L', 'S'}));
}

TEST(TransferPayloads, OpenByPathExample) {
    const auto p = OpenByPathPayload(QStringLiteral("\\FTP_PLS\\Rock.PLS"), 0xF8, 1);
    ASSERT_TRUE(p);
    // The payload holds a zero byte, 0xF8, 1, the encoded length 20, the 20 encoded bytes and two
    // trailing zeros: 26 in all.
    ASSERT_EQ(p->size(), 26u);
    std::vector<uint8_t> expected{0, 0xF8, 1, 20};
    const QByteArray encoded("\\\0FTP_PLS\0\\\0Rock.PLS", 20);
    expected.insert(expected.end(), encoded.begin(), encoded.end());
    expected.insert(expected.end(), {0, 0});
    EXPECT_EQ(*p, expected);
}

// An open that would need a long frame (a payload of 70 bytes or more) is
// refused; 69 bytes still go as a short frame.
TEST(TransferPayloads, OpensStopShortOfALongFrame) {
    // The name payload adds 4 bytes to the name, so 65 characters make 69 and 66 characters make
    // 70, which is refused.
    EXPECT_EQ(OpenByNamePayload(QString(65, u'n'), 1, 2)->size(), 69u);
    EXPECT_FALSE(OpenByNamePayload(QString(66, u'n'), 1, 2));
    EXPECT_FALSE(OpenByNamePayload(QString(300, u'n'), 1, 2)); // its length would not fit its byte either
    // The path payload adds 4 leading and 2 trailing bytes: 63 characters make 69, and 64 would
    // make 70.
    EXPECT_EQ(OpenByPathPayload(QString(63, u'p'), 1, 2)->size(), 69u);
    EXPECT_FALSE(OpenByPathPayload(QString(64, u'p'), 1, 2));
    // "\" + 61 characters encodes to 2 + 61 = 63 bytes; one more backslash
    // and the odd segment's pad make 66.
    EXPECT_EQ(OpenByPathPayload(QStringLiteral("\\") + QString(61, u'p'), 1, 2)->size(), 69u);
    EXPECT_FALSE(OpenByPathPayload(QStringLiteral("\\") + QString(61, u'p') + QStringLiteral("\\"), 1, 2));
}

TEST(TransferPayloads, ReadRequest) {
    // The payload is 1, the two given bytes, the third argument as four bytes with the high byte
    // first, then the fourth as two bytes with the high byte first. For example, 2048 gives
    // 0,0,8,0 and 452 gives 0x01,0xC4.
    EXPECT_EQ(ReadRequestPayload(0x11, 0x22, 0x01020304, 1024),
              (std::vector<uint8_t>{1, 0x11, 0x22, 1, 2, 3, 4, 0x04, 0x00}));
    EXPECT_EQ(ReadRequestPayload(0, 0, 2048, 452), (std::vector<uint8_t>{1, 0, 0, 0, 0, 8, 0, 0x01, 0xC4}));
}

} // namespace
