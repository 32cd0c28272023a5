// The video send-out codec: the bytes of every request and reply, round
// trips, the page packing and the names' rules.
#include "core/bus/sendout_codec.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace bus::sendout;

namespace {

// Each int is cut to its low eight bits, so expected frames can be written as small numbers and
// character literals.
Bytes B(std::initializer_list<int> bytes) {
    Bytes out;
    for (int b : bytes)
        out.push_back(uint8_t(b));
    return out;
}

// Wraps a NUL-terminated literal, so the array holds the characters before the terminator.
QByteArray Q(const char* text) {
    return QByteArray(text);
}

// ---- Requests: exact bytes and round trips -------------------------------------

struct RequestCase {
    std::string name;
    Bytes encoded;
    Bytes expected;
    // Decodes the given bytes and compares them with the request that was encoded; it returns
    // false when decoding fails.
    std::function<bool(const Bytes&)> roundTrips;
    friend void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<RequestCase> RequestCases() {
    SendItemRequest send{0x01020304, kActionPlay, 1,  Q("//nas/v/a.mp4"), Q("Alpha"), 1, 90,
                         1,          0,           40, kOnlineTV};
    DeleteRequest del{0, Q("Ab"), kVideo};
    TransportRequest transport{kCodePlay, 1, kTargetNamed, Q("Ab"), kOnlineTV};
    // Each expected frame starts with a two-byte big-endian total length and a two-byte
    // sub-command, then the fields. For ReadPage, 2 is two bytes, 0x10203 is four bytes (0,1,2,3)
    // and 0 is one byte: 4 + 2 + 4 + 1 = 11.
    return {
        {"ReadPageCount", Encode(PageCountRequest{3}), B({0, 5, 0, 1, 3}),
         [](const Bytes& b) { return DecodePageCountRequest(b.data(), b.size()) == PageCountRequest{3}; }},
        {"ReadPage", Encode(PageRequest{2, 0x10203, 0}), B({0, 11, 0, 3, 0, 2, 0, 1, 2, 3, 0}),
         [](const Bytes& b) {
             return DecodePageRequest(b.data(), b.size()) == PageRequest{2, 0x10203, 0};
         }},
        {"SetRepeat", Encode(RepeatRequest{2}), B({0, 5, 0, 5, 2}),
         [](const Bytes& b) { return DecodeRepeatRequest(b.data(), b.size()) == RepeatRequest{2}; }},
        {"SendItem", Encode(send),
         B({0,   13 + 5 + 23, 0,   7,   1,   2,   3,   4,   3,   1,   0,   13, '/', '/',
            'n', 'a',         's', '/', 'v', '/', 'a', '.', 'm', 'p', '4', 0,  5,   'A',
            'l', 'p',         'h', 'a', 1,   0,   0,   0,   90,  1,   0,   40, 3}),
         [send](const Bytes& b) { return DecodeSendItemRequest(b.data(), b.size()) == send; }},
        {"DeleteEntry", Encode(del), B({0, 10, 0, 9, 0, 0, 2, 'A', 'b', 0}),
         [del](const Bytes& b) { return DecodeDeleteRequest(b.data(), b.size()) == del; }},
        {"Transport", Encode(transport), B({0, 12, 0, 11, 3, 1, 2, 0, 2, 'A', 'b', 3}),
         [transport](const Bytes& b) { return DecodeTransportRequest(b.data(), b.size()) == transport; }},
        {"ReadStatus", EncodeStatusRequest(), B({0, 4, 0, 13}),
         [](const Bytes& b) { return DecodeStatusRequest(b.data(), b.size()); }},
        {"SetVolume", Encode(VolumeRequest{0, 35}), B({0, 6, 0, 16, 0, 35}),
         [](const Bytes& b) {
             return DecodeVolumeRequest(b.data(), b.size()) == VolumeRequest{0, 35};
         }},
    };
}

class Requests : public ::testing::TestWithParam<RequestCase> {};

// Each case must match its literal bytes, decode back to its value, and refuse every truncated
// copy of itself.
TEST_P(Requests, BytesAndRoundTrip) {
    const RequestCase& c = GetParam();
    EXPECT_EQ(c.encoded, c.expected);
    EXPECT_TRUE(c.roundTrips(c.encoded));
    // Every shorter payload (declared length kept honest) is refused.
    for (size_t n = 0; n < c.encoded.size(); ++n) {
        // Slices are taken at every length from 0 to one byte short. Only slices of two or more
        // bytes have room for a length field.
        Bytes cut(c.encoded.begin(), c.encoded.begin() + long(n));
        if (n >= 2) {
            // The declared length is rewritten to match the cut, so each decoder is tested on the
            // missing fields themselves rather than on a length mismatch.
            cut[0] = uint8_t(n >> 8);
            cut[1] = uint8_t(n);
        }
        EXPECT_FALSE(c.roundTrips(cut)) << "cut to " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(SendOut, Requests, ::testing::ValuesIn(RequestCases()),
                         [](const auto& info) { return info.param.name; });

TEST(SendOutRequests, DeclaredLengthBoundsTheReadNotTheBuffer) {
    // A text length that runs past the declared length is refused even when
    // more bytes follow in the buffer (a long frame's zero padding).
    Bytes b = Encode(DeleteRequest{0, Q("Ab"), 0});
    // The zero padding makes the buffer longer than the 10 declared bytes.
    b.resize(40, 0);
    b[6] = 30; // name length 30: beyond the 10 declared bytes
    EXPECT_FALSE(DecodeDeleteRequest(b.data(), b.size()));
    // Another sub-command, or a declared length below 4: not this request.
    Bytes other = Encode(RepeatRequest{1});
    EXPECT_FALSE(DecodePageCountRequest(other.data(), other.size()));
    // A declared length of 3 is shorter than the four bytes of length and sub-command, so even the
    // sub-command is not read.
    other[1] = 3;
    EXPECT_FALSE(DecodeRepeatRequest(other.data(), other.size()));
    EXPECT_FALSE(SubCommandOf(other.data(), other.size()));
    EXPECT_FALSE(SubCommandOf(nullptr, 0));
}

// ---- Replies ----------------------------------------------------------------------

TEST(SendOutReplies, FixedLayouts) {
    // Each reply carries the sub-command that follows its request's (1→2, 5→6, 7→8, 9→10, 16→17),
    // then a status byte: kDone is 0xF8 and kFailed is 0xF5.
    EXPECT_EQ(Encode(PageCountReply{kDone, 0x0102, 1}), B({0, 8, 0, 2, 0xF8, 1, 2, 1}));
    EXPECT_EQ(Encode(RepeatReply{kFailed, 3}), B({0, 6, 0, 6, 0xF5, 3}));
    EXPECT_EQ(Encode(SendItemReply{0xA0B0C0D0, kDone, 100, 3}),
              B({0, 11, 0, 8, 0xA0, 0xB0, 0xC0, 0xD0, 0xF8, 100, 3}));
    EXPECT_EQ(EncodeDeleteReply(kDone), B({0, 5, 0, 10, 0xF8}));
    // The status reply writes its first field as the sub-command. The name takes 2 + 2 bytes, so
    // 12 fixed bytes + 2 = 14.
    EXPECT_EQ(Encode(StatusReply{12, kDone, 2, 3, Q("Ab"), 1, 40, 3}),
              B({0, 14, 0, 12, 0xF8, 2, 3, 0, 2, 'A', 'b', 1, 40, 3}));
    // An empty name is sent as a zero length with no text.
    EXPECT_EQ(Encode(StatusReply{14, kDone, 0, 1, {}, 0, 20, 0}),
              B({0, 12, 0, 14, 0xF8, 0, 1, 0, 0, 0, 20, 0}));
    EXPECT_EQ(Encode(VolumeReply{kDone, 1, 30}), B({0, 7, 0, 17, 0xF8, 1, 30}));
}

TEST(SendOutReplies, RoundTrips) {
    const PageCountReply count{kDone, 7, 3};
    const auto a = Encode(count);
    EXPECT_EQ(DecodePageCountReply(a.data(), a.size()), count);
    const StatusReply status{14, kDone, 1, 3, Q("Chan"), 0, 55, 3};
    const auto b = Encode(status);
    EXPECT_EQ(DecodeStatusReply(b.data(), b.size()), status);
    const SendItemReply item{9, kFailed, 3, 0};
    const auto c = Encode(item);
    EXPECT_EQ(DecodeSendItemReply(c.data(), c.size()), item);
    const auto d = EncodeDeleteReply(kDone);
    EXPECT_EQ(DecodeDeleteReply(d.data(), d.size()), kDone);
    const VolumeReply volume{kDone, 0, 80};
    const auto e = Encode(volume);
    EXPECT_EQ(DecodeVolumeReply(e.data(), e.size()), volume);
    const RepeatReply repeat{kDone, 1};
    const auto f = Encode(repeat);
    EXPECT_EQ(DecodeRepeatReply(f.data(), f.size()), repeat);
}

TEST(SendOutReplies, PageLayoutAndPadding) {
    PageReply page{kDone, 2, 1, 3, 0, 20, 5, 6, Q("Sel"), {Q("a"), Q("bc")}};
    const Bytes bytes = Encode(page);
    // Layout: 21 bytes up to the selected name's length field, 3 for "Sel", a 2-byte entry count,
    // and a 1100-byte entry area. 21 + 3 + 2 + 1100 = 1126 = 0x0466, which is also the declared
    // length.
    ASSERT_EQ(bytes.size(), 3u + 1123u); // N + 1123
    const Bytes head(bytes.begin(), bytes.begin() + 33);
    EXPECT_EQ(head, B({0x04, 0x66, 0, 4, 0xF8, 0,   2,   1, 3, 0, 20, 0,   0, 0, 5,   0,  0,
                       0,    6,    0, 3, 'S',  'e', 'l', 0, 2, 0, 1,  'a', 0, 2, 'b', 'c'}));
    // Entries fill only 2 + 1 + 2 + 2 of the area, and the rest stays zero.
    EXPECT_TRUE(std::all_of(bytes.begin() + 33, bytes.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(DecodePageReply(bytes.data(), bytes.size()), page);
}

TEST(SendOutReplies, NamesAreCutToFitOneDatagram) {
    // One byte per character: a cut keeps whole characters whatever the bytes.
    const QByteArray selected(200, char(0xE9));
    PageReply page{kDone, 1, 0, 0, 0, 0, 0, 0, selected, {}};
    const Bytes bytes = Encode(page);
    // 1123 + 150 equals kMaxPayload, so a 150-byte selected name is the longest one that fits.
    EXPECT_EQ(bytes.size(), kMaxPayload);
    const auto back = DecodePageReply(bytes.data(), bytes.size());
    ASSERT_TRUE(back);
    // Bytes are cut one per character, so the cut text is simply the first 150 bytes, with no
    // regard to what the byte values are.
    EXPECT_EQ(back->selected, selected.left(150));
    EXPECT_EQ(NameText(back->selected), QString(150, QChar(0xE9)));

    const QByteArray longName(1300, 'x');
    const Bytes status = Encode(StatusReply{12, kDone, 0, 0, longName, 0, 0, 0});
    EXPECT_EQ(status.size(), kMaxPayload);
    const auto decoded = DecodeStatusReply(status.data(), status.size());
    ASSERT_TRUE(decoded);
    // The status reply has 12 fixed bytes, and 12 + 1261 reaches the same kMaxPayload as the page.
    EXPECT_EQ(decoded->name, longName.left(1261));
}

TEST(SendOutReplies, PageDecoderStaysInsideThePayload) {
    PageReply page{kDone, 1, 0, 0, 0, 0, 0, 0, {}, {Q("abc")}};
    Bytes bytes = Encode(page);
    bytes[21] = 0xFF; // entry count far beyond what the page holds
    bytes[22] = 0xFF;
    // Bytes 21 and 22 are the entry count, since the selected name here is empty.
    EXPECT_FALSE(DecodePageReply(bytes.data(), bytes.size()));
    bytes[21] = 0;
    bytes[22] = 1;
    bytes[23] = 0x7F; // the entry's length runs past the payload
    // Byte 23 is the high byte of the first entry's length, which makes it 0x7F03.
    EXPECT_FALSE(DecodePageReply(bytes.data(), bytes.size()));
}

// ---- Packing ----------------------------------------------------------------------

TEST(SendOutPages, ExactlyElevenHundredBytesFitOnePageOneMoreMakesTwo) {
    // 10 names of 108 bytes: 10 × 110 = 1100.
    std::vector<size_t> lengths(10, 108);
    // Each name costs its length plus a two-byte length field. The result is {names carried, index
    // of the last one}.
    EXPECT_EQ(PackPage(lengths, 0), (PagePacking{10, 9}));
    EXPECT_EQ(PageCount(lengths), 1);
    lengths.back() = 109;
    // 9 × 110 + 111 = 1101, which is one byte over, so the tenth name moves to the next page.
    EXPECT_EQ(PackPage(lengths, 0), (PagePacking{9, 8}));
    // A page that starts at index 9 carries the last name alone.
    EXPECT_EQ(PackPage(lengths, 9), (PagePacking{1, 9}));
    EXPECT_EQ(PageCount(lengths), 2);
}

TEST(SendOutPages, CountFollowsThePackingSoNoNameIsLost) {
    // 7 × 402 = 2814 bytes: a division by 1100 says 3 pages, but only two
    // 402-byte entries fit a page, so the list takes 4.
    std::vector<size_t> lengths(7, 400);
    EXPECT_EQ(PageCount(lengths), 4);
    size_t listed = 0;
    uint32_t start = 0;
    for (int page = 0; page < PageCount(lengths); ++page) {
        const PagePacking p = PackPage(lengths, start);
        listed += p.count;
        // The next page begins right after the previous page's last name. Because the count and
        // the packing agree, the loop lists every name exactly once.
        start = p.last + 1;
    }
    EXPECT_EQ(listed, lengths.size());
    // An empty list has no pages.
    EXPECT_EQ(PageCount({}), 0);
}

TEST(SendOutPages, StartBeyondTheListCarriesNothing) {
    EXPECT_EQ(PackPage({5, 5}, 2), (PagePacking{0, kNoLastIndex}));
    // 0xFFFFFFFF checks a start at the top of the index range, where adding one would wrap.
    EXPECT_EQ(PackPage({5, 5}, 0xFFFFFFFF), (PagePacking{0, kNoLastIndex}));
}

// ---- Names ------------------------------------------------------------------------

// One 8-bit character per byte, Latin-1, in both directions.
struct NameCase {
    const char* name;
    QString text;
    QByteArray bytes; // what the text goes out as
    QString back;     // what those bytes read as
    friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
};

class NameBytesAndText : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameBytesAndText, OneCharacterPerByte) {
    const NameCase& c = GetParam();
    // Comparing hex text keeps a failing byte readable in the test output.
    EXPECT_EQ(NameBytes(c.text).toHex(' '), c.bytes.toHex(' '));
    // The wire length is one byte per character, so a surrogate pair counts as one.
    EXPECT_EQ(NameLength(c.text), size_t(c.bytes.size()));
    EXPECT_EQ(NameText(c.bytes), c.back);
}

INSTANTIATE_TEST_SUITE_P(
    SendOutNames, NameBytesAndText,
    ::testing::Values(
        NameCase{"Ascii", QStringLiteral("Movie 1"), QByteArray("Movie 1"), QStringLiteral("Movie 1")},
        NameCase{"Latin1", QStringLiteral("Café"), QByteArray("\x43\x61\x66\xE9"), QStringLiteral("Café")},
        NameCase{"LastLatin1Character", QStringLiteral("ÿ×"), QByteArray("\xFF\xD7"), QStringLiteral("ÿ×")},
        NameCase{"OutsideLatin1", QStringLiteral("日本"), QByteArray("??"), QStringLiteral("??")},
        NameCase{"EuroSign", QStringLiteral("5 €"), QByteArray("5 ?"), QStringLiteral("5 ?")},
        NameCase{"SurrogatePairIsOneCharacter", QStringLiteral("a😀b"), QByteArray("a?b"),
                 QStringLiteral("a?b")},
        NameCase{"LoneSurrogate", QString(QChar(0xD800)) + 'x', QByteArray("?x"), QStringLiteral("?x")},
        NameCase{"Empty", QString(), QByteArray(), QString()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SendOutNames, BytesReadAsTheirLatin1CharactersEvenWhenTheyLookLikeUtf8) {
    // C3 and A9 each read as their own Latin-1 character; they are not joined as UTF-8.
    EXPECT_EQ(NameText(QByteArray("caf\xC3\xA9")), QStringLiteral("cafÃ©"));
    // Every byte value reads as one character and goes out as the same byte.
    QByteArray all;
    // All 256 byte values go through NameText and back unchanged.
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = NameText(all);
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(NameBytes(text), all);
    EXPECT_EQ(NameText(NameBytes(text)), text);
}

TEST(SendOutNames, NamesInRequestsAndRepliesTravelOneBytePerCharacter) {
    // The panel's send-out of "Café" as a client reads it, and the client's
    // status reply naming it as the panel reads it.
    const Bytes request = Encode(SendItemRequest{1, kActionPlay, 1, NameBytes(QStringLiteral("http://h/é")),
                                                 NameBytes(QStringLiteral("Café")), 0, 0, 0, 0, 0, 0});
    // Each character is one byte on the wire: ten bytes for the url, four for the name, plus the
    // 23 fixed bytes.
    EXPECT_EQ(request.size(), 10u + 4u + 23u);
    // Offset 22 follows the 4-byte header, the 4-byte id, two one-byte fields and the 2 + 10 bytes
    // of the url.
    const Bytes name(request.begin() + 22, request.begin() + 28);
    EXPECT_EQ(name, B({0, 4, 0x43, 0x61, 0x66, 0xE9}));
    const auto decoded = DecodeSendItemRequest(request.data(), request.size());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(FiledName(decoded->name), QStringLiteral("Café"));
    EXPECT_EQ(NameText(decoded->url), QStringLiteral("http://h/é"));

    // The same four bytes come back in the reply: 12 fixed bytes + 4 = 16.
    const Bytes reply = Encode(StatusReply{14, kDone, 0, 3, NameBytes(FiledName(decoded->name)), 0, 20, 0});
    EXPECT_EQ(reply, B({0, 16, 0, 14, 0xF8, 0, 3, 0, 4, 0x43, 0x61, 0x66, 0xE9, 0, 20, 0}));
}

TEST(SendOutNames, FiledNamesAreTrimmedAndCappedAt255Characters) {
    EXPECT_EQ(FiledName(QStringLiteral("  Movie \t")), QStringLiteral("Movie"));
    EXPECT_EQ(FiledName(QString(300, QChar(0xE9))), QString(255, QChar(0xE9)));
    // A character outside Latin-1 is one byte on the wire too; a surrogate
    // pair is never split.
    QString faces;
    for (int i = 0; i < 300; ++i)
        faces += QStringLiteral("😀");
    const QString filed = FiledName(faces);
    // 255 pairs are 510 UTF-16 units but only 255 wire bytes, so the cut is counted in characters,
    // not in units.
    EXPECT_EQ(NameLength(filed), 255u);
    EXPECT_EQ(filed, faces.left(510));
    // Filing a name that is already filed changes nothing.
    EXPECT_EQ(FiledName(filed), filed);
    // The euro sign is kept as itself in the filed name; it becomes '?' only when turned into
    // bytes.
    EXPECT_EQ(FiledName(QString(300, QChar(0x20AC))), QString(255, QChar(0x20AC)));
    // A cut that leaves a blank at the end is trimmed again.
    EXPECT_EQ(FiledName(QString(254, 'a') + QStringLiteral(" bcd")), QString(254, 'a'));
    // The byte-array form reads each byte as its Latin-1 character before the cap is applied.
    EXPECT_EQ(FiledName(QByteArray(300, char(0xE9))), QString(255, QChar(0xE9)));
}

} // namespace
