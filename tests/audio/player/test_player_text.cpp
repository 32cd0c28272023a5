// The player's text replies: each parser's accepted and refused forms, the
// bounds of every parser on every cut of an accepted reply, and the numbers
// shown from the replies.
#include "audio/player/player_text.h"

#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace player;

namespace {

using Raw = std::vector<uint8_t>;

// Copies the characters byte for byte, with no terminating zero.
Raw Ascii(const std::string& s) {
    return {s.begin(), s.end()};
}

// A display line: the head, 0x02, the prefix as units, the text UTF-16 big
// endian, then the tail bytes (00 03 CR unless told otherwise).
Raw Line(const std::string& head, const char* prefix, const QString& text, Raw tail = {0x00, 0x03, '\r'}) {
    // The head is plain ASCII, then a 0x02 byte; the rest is made of two-byte big-endian units.
    Raw p = Ascii(head);
    p.push_back(0x02);
    for (const char* c = prefix; *c; ++c)
        p.insert(p.end(), {0, uint8_t(*c)});
    for (QChar c : text)
        p.insert(p.end(), {uint8_t(c.unicode() >> 8), uint8_t(c.unicode())});
    // The tail is appended as given, so a case can leave the end marker out or put it off a unit
    // boundary.
    p.insert(p.end(), tail.begin(), tail.end());
    return p;
}

// Turns an optional result into text, with "none" for a refusal, so every case compares plain
// strings.
std::string Show(const std::optional<QString>& text) {
    return text ? text->toStdString() : "none";
}
std::string Show(const std::optional<int>& n) {
    return n ? std::to_string(*n) : "none";
}

// Each parser with the page's source '1' and zone '1', its result as text.
using Parser = std::function<std::string(Bytes)>;
// Prints all four fields, so a case checks the source, status, duration and position at once.
const Parser kDispInfo = [](Bytes p) {
    const auto i = ParseDispInfo(p);
    if (!i) return std::string("none");
    return std::string("src=") + i->Source + " st=" + i->Status +
           " dur=" + std::to_string(i->DurationTenths) + " pos=" + std::to_string(i->PositionTenths);
};
const Parser kZone = [](Bytes p) { return Show(ParseZoneStatus(p, '1', '1')); };
const Parser kMode = [](Bytes p) { return Show(ParseDispMode(p, '1')); };
const Parser kOther = [](Bytes p) { return std::string(ParseOtherSourceStatus(p, '1') ? "yes" : "none"); };
const Parser kUpdate = [](Bytes p) { return Show(ParseDispUpdate(p, '1')); };
const Parser kLine1 = [](Bytes p) { return Show(ParseDispLine1(p)); };
const Parser kLine2 = [](Bytes p) { return Show(ParseDispLine2(p, '1')); };
const Parser kLine3 = [](Bytes p) { return Show(ParseDispLine3(p)); };
const Parser kLine4 = [](Bytes p) { return Show(ParseDispLine4(p, '1')); };
// Every parser, used by the bounds test on every case, including inputs meant for other parsers.
const Parser kAllParsers[] = {kDispInfo, kZone, kMode, kOther, kUpdate, kLine1, kLine2, kLine3, kLine4};

struct ParseCase {
    const char* name;
    Parser parse;
    Raw text;
    std::string expected;
};

std::ostream& operator<<(std::ostream& os, const ParseCase& c) {
    return os << c.name;
}

// An accepted empty line gives "" while a refusal gives "none". A three-digit volume is refused.
// An unknown mode number such as 7 is still returned, and the caller turns it into text.
const ParseCase kParseCases[] = {
    // DISPINFO: the source is not compared; numbers up to the next ","
    {"InfoExample", kDispInfo, Ascii("#S1DISPINFO,DUR2450,POS1250,STATUS2\r"),
     "src=1 st=2 dur=2450 pos=1250"},
    {"InfoShortest", kDispInfo, Ascii("#S1DISPINFO,DUR0,POS0,STATUS1\r"), "src=1 st=1 dur=0 pos=0"},
    {"InfoOtherSource", kDispInfo, Ascii("#S9DISPINFO,DUR10,POS5,STATUS3\r"), "src=9 st=3 dur=10 pos=5"},
    {"InfoBelowMinimum", kDispInfo, Ascii("#S1DISPINFO,DUR0,POS0,STATUS1"), "none"},
    {"InfoLetterInDuration", kDispInfo, Ascii("#S1DISPINFO,DUR24x0,POS1250,STATUS2\r"), "none"},
    {"InfoEmptyDuration", kDispInfo, Ascii("#S1DISPINFO,DUR,POS1250,STATUS2\r"), "none"},
    {"InfoPositionWithoutComma", kDispInfo, Ascii("#S1DISPINFO,DUR2450,POS1250STATUS2\r"), "none"},
    {"InfoDigitsToTheEnd", kDispInfo, Ascii("#S1DISPINFO,DUR24501234567890123"), "none"},
    {"InfoTenDigits", kDispInfo, Ascii("#S1DISPINFO,DUR1234567890,POS1,STATUS2\r"), "none"},
    {"InfoNoStatusCharacter", kDispInfo, Ascii("#S1DISPINFO,DUR2450,POS1250,STATUS"), "none"},
    // Zone status: zone and source compared, one or two digits of volume
    {"ZoneOneDigitThenCr", kZone, Ascii("#Z1,ON,SRC1,VOL5\r"), "5"},
    {"ZoneOneDigitThenComma", kZone, Ascii("#Z1,ON,SRC1,VOL5,DND0,LOCK0\r"), "5"},
    {"ZoneTwoDigits", kZone, Ascii("#Z1,ON,SRC1,VOL45,DND0\r"), "45"},
    {"ZoneQuietest", kZone, Ascii("#Z1,ON,SRC1,VOL79\r"), "79"},
    {"ZoneThreeDigitsRefused", kZone, Ascii("#Z1,ON,SRC1,VOL123\r"), "none"},
    {"ZoneOtherSource", kZone, Ascii("#Z1,ON,SRC2,VOL5\r"), "none"},
    {"ZoneOtherZone", kZone, Ascii("#Z2,ON,SRC1,VOL5\r"), "none"},
    {"ZoneNotADigit", kZone, Ascii("#Z1,ON,SRC1,VOLx\r"), "none"},
    {"ZoneBelowMinimum", kZone, Ascii("#Z1,ON,SRC1,VOL5"), "none"},
    {"ZoneOff", kZone, Ascii("#Z1,OFF\r"), "none"},
    {"OtherSourceStatus", kOther, Ascii("#Z1,ON,SRC2,VOL5\r"), "yes"},
    {"OtherSourceStatusOtherZone", kOther, Ascii("#Z2,ON,SRC2,VOL5\r"), "none"},
    {"OtherSourceStatusNoVolume", kOther, Ascii("#Z1,ON,SRC2,DND0\r"), "none"},
    // DISPMODE and DISPUPDATE: source compared
    {"Mode", kMode, Ascii("#S1DISPMODE,STATUS3\r"), "3"},
    {"ModeUnknown", kMode, Ascii("#S1DISPMODE,STATUS7\r"), "7"},
    {"ModeOtherSource", kMode, Ascii("#S2DISPMODE,STATUS3\r"), "none"},
    {"ModeNotADigit", kMode, Ascii("#S1DISPMODE,STATUSx\r"), "none"},
    {"ModeBelowMinimum", kMode, Ascii("#S1DISPMODE,STATUS3"), "none"},
    {"UpdateStarted", kUpdate, Ascii("#S1DISPUPDATE,STATUS1\r"), "1"},
    {"UpdateDone", kUpdate, Ascii("#S1DISPUPDATE,STATUS2\r"), "2"},
    {"UpdateWithoutCr", kUpdate, Ascii("#S1DISPUPDATE,STATUS2X"), "none"},
    {"UpdateOtherSource", kUpdate, Ascii("#S2DISPUPDATE,STATUS2\r"), "none"},
    // Display lines: 00 03 on a unit boundary, then CR
    {"Line2", kLine2, Line("#S1DISPLINE2,", "", QStringLiteral("Rock")), "Rock"},
    {"Line2Empty", kLine2, Line("#S1DISPLINE2,", "", QString()), ""},
    {"Line2OtherSource", kLine2, Line("#S2DISPLINE2,", "", QStringLiteral("Rock")), "none"},
    {"Line2NoCrAfterEnd", kLine2, Line("#S1DISPLINE2,", "", QStringLiteral("Rock"), {0x00, 0x03, 'x'}),
     "none"},
    {"Line2EndMissing", kLine2, Line("#S1DISPLINE2,", "", QStringLiteral("Rock"), {}), "none"},
    {"Line2EndOffUnitBoundary", kLine2, Line("#S1DISPLINE2,", "", QString(), {0x41, 0x00, 0x03, '\r'}),
     "none"},
    {"Line2OddTail", kLine2, Line("#S1DISPLINE2,", "", QStringLiteral("Rock"), {0x00}), "none"},
    {"Line1AnySource", kLine1, Line("#S9DISPLINE1,", "L:", QStringLiteral("2/5")), "2/5"},
    {"Line1WithoutPrefix", kLine1, Line("#S1DISPLINE1,", "", QStringLiteral("2/5")), "none"},
    {"Line1WrongPrefix", kLine1, Line("#S1DISPLINE1,", "S:", QStringLiteral("2/5")), "none"},
    {"Line3OtherSource", kLine3, Line("#S2DISPLINE3,", "S:", QStringLiteral("3/12")), "3/12"},
    {"Line3WrongPrefix", kLine3, Line("#S1DISPLINE3,", "L:", QStringLiteral("3/12")), "none"},
    {"Line3PrefixCut", kLine3, Line("#S1DISPLINE3,", "", QString(), {0, 'S'}), "none"},
    {"Line4Unicode", kLine4, Line("#S1DISPLINE4,", "", QStringLiteral("Caf\u00e9 \u0416")),
     "Caf\u00e9 \u0416"},
    {"Line4OtherSource", kLine4, Line("#S2DISPLINE4,", "", QStringLiteral("Song")), "none"},
    {"Line4NotLine2", kLine4, Line("#S1DISPLINE2,", "", QStringLiteral("Song")), "none"},
};

class TextReplies : public ::testing::TestWithParam<ParseCase> {};

TEST_P(TextReplies, Parse) {
    // Only this case's own parser runs here; the bounds test below runs all of them.
    const ParseCase& c = GetParam();
    // An exact-size copy on the heap, so a read past its end is caught.
    auto copy = std::make_unique<uint8_t[]>(c.text.size());
    std::copy(c.text.begin(), c.text.end(), copy.get());
    // Bytes views exactly the copied size, so the parser sees no terminator or spare capacity.
    EXPECT_EQ(c.parse(Bytes(copy.get(), c.text.size())), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Player, TextReplies, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every parser on every cut of every case's text reads nothing beyond it.
TEST(TextReplyBounds, EveryParserOnEveryCut) {
    for (const ParseCase& c : kParseCases) {
        // Cuts run from 0 bytes up to the whole text, so every possible truncation is fed in.
        for (size_t n = 0; n <= c.text.size(); ++n) {
            // At least one byte is allocated so even an empty cut has a real buffer, while only n
            // bytes are passed.
            auto cut = std::make_unique<uint8_t[]>(std::max<size_t>(n, 1));
            std::copy_n(c.text.begin(), n, cut.get());
            // Results are thrown away; the test fails only if a parser reads past the cut or
            // crashes.
            for (const Parser& parse : kAllParsers)
                parse(Bytes(cut.get(), n));
        }
    }
}

TEST(DigitValue, DigitsAndOthers) {
    EXPECT_EQ(DigitValue('0'), 0);
    EXPECT_EQ(DigitValue('7'), 7);
    // Anything other than a digit counts as 0, the same as '0'.
    EXPECT_EQ(DigitValue('x'), 0);
    EXPECT_EQ(DigitValue('\r'), 0);
}

// ---- Numbers ------------------------------------------------------------------------------

TEST(VolumeConversion, PlayerVolumeToPercent) {
    EXPECT_EQ(PercentFromPlayerVolume(5), 94);
    EXPECT_EQ(PercentFromPlayerVolume(79), 0);
    EXPECT_EQ(PercentFromPlayerVolume(0), 100);
    EXPECT_EQ(PercentFromPlayerVolume(40), 49); // 49.37
    // Only player volumes 0 to 79 convert; anything outside gives no value.
    EXPECT_EQ(PercentFromPlayerVolume(80), std::nullopt);
    EXPECT_EQ(PercentFromPlayerVolume(-1), std::nullopt);
}

TEST(VolumeConversion, PercentToPlayerVolumeHalvesToEven) {
    // 50 % gives 39.5, and halves round to the even neighbour, 40.
    EXPECT_EQ(PlayerVolumeFromPercent(50), 40); // 39.5
    EXPECT_EQ(PlayerVolumeFromPercent(100), 0);
    EXPECT_EQ(PlayerVolumeFromPercent(0), 79);
    EXPECT_EQ(PlayerVolumeFromPercent(30), 55); // 55.3
    EXPECT_EQ(PlayerVolumeFromPercent(94), 5);  // 4.74
    EXPECT_EQ(PlayerVolumeFromPercent(101), std::nullopt);
    EXPECT_EQ(PlayerVolumeFromPercent(-1), std::nullopt);
    // Every player volume must survive the trip to percent and back, so the two roundings never
    // drift apart.
    for (int v = 0; v <= 79; ++v)
        EXPECT_EQ(PlayerVolumeFromPercent(*PercentFromPlayerVolume(v)), v) << v;
}

TEST(PlayTimes, WholeSecondsUnpadded) {
    // 2450 tenths are 245 s, that is 4 minutes 5 seconds, with no zero padding.
    EXPECT_EQ(PlayTimeText(2450), QStringLiteral("4 : 5"));
    EXPECT_EQ(PlayTimeText(1250), QStringLiteral("2 : 5"));
    EXPECT_EQ(PlayTimeText(599), QStringLiteral("0 : 59")); // 59.9 s: a started second is not counted
    EXPECT_EQ(PlayTimeText(0), QStringLiteral("0 : 0"));
    // 36000 tenths are 3600 s; minutes are not folded into hours.
    EXPECT_EQ(PlayTimeText(36000), QStringLiteral("60 : 0"));
}

TEST(PlayTimes, ProgressRoundsHalvesToEven) {
    // 1250 of 2450 is 51.02 %, shown as 51.
    EXPECT_EQ(PlayProgress(1250, 2450), 51);
    EXPECT_EQ(PlayProgress(1, 8), 12); // 12.5
    EXPECT_EQ(PlayProgress(3, 8), 38); // 37.5
    // A zero duration gives 0 instead of dividing by it.
    EXPECT_EQ(PlayProgress(5, 0), 0);
    EXPECT_EQ(PlayProgress(0, 10), 0);
    // A position past the duration is held at 100.
    EXPECT_EQ(PlayProgress(30, 10), 100);
    // A position whose hundredfold is beyond 32-bit range still gives 100.
    EXPECT_EQ(PlayProgress(999999999, 1), 100);
}

TEST(ShownTexts, NumbersModesStatuses) {
    // The digits before the slash, or the whole text when there is no slash; an empty or
    // non-numeric leading part gives -1.
    EXPECT_EQ(NumberBeforeSlash(QStringLiteral("3/12")), 3);
    EXPECT_EQ(NumberBeforeSlash(QStringLiteral("12")), 12);
    EXPECT_EQ(NumberBeforeSlash(QStringLiteral("/12")), -1);
    EXPECT_EQ(NumberBeforeSlash(QStringLiteral("x/12")), -1);
    EXPECT_EQ(NumberBeforeSlash(QString()), -1);
    EXPECT_EQ(PlayModeText(1), QStringLiteral("Play one"));
    EXPECT_EQ(PlayModeText(4), QStringLiteral("Repeat all"));
    // Mode numbers outside the known set share one fixed text.
    EXPECT_EQ(PlayModeText(7), QStringLiteral("Unknow mode"));
    EXPECT_EQ(PlayStatusText('1'), QStringLiteral("Stop"));
    EXPECT_EQ(PlayStatusText('3'), QStringLiteral("Pause"));
    // A status character without a name gives an empty string.
    EXPECT_EQ(PlayStatusText('4'), QString());
}

} // namespace
