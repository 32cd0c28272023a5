// What the general music page shows of the NUVO status texts the dispatcher
// hands it, and what the music status records take meanwhile.
#include "audio/music/nuvo_status_view.h"
#include "core/bus/bus_state.h"
#include "core/bus/dispatcher.h"
#include "core/bus/frame.h"
#include "core/bus/operations.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// The sender subnet and device that every frame built by Send carries.
constexpr uint8_t S = 1, D = 50;

// The general music page as the handler sees it; every call is written down.
class FakeMusicPage : public music::NuvoStatusView {
  public:
    // Each answer the page gives the handler can be set per test; each call it receives is stored
    // as text in calls, in order.
    bool visible = true;
    int zone = 1, source = 1;
    QStringList calls;

    bool NuvoPanelVisible() const override { return visible; }
    int CurrentZoneID() const override { return zone; }
    int CurrentSourceID() const override { return source; }
    void SelectSourceByID(int id) override {
        source = id;
        calls << QStringLiteral("select %1").arg(id);
    }
    void ClearSongInfo() override { calls << QStringLiteral("clear"); }
    void ShowZoneState(const QString& t) override { calls << QStringLiteral("zone ") + t; }
    void ShowVolumeGauge(int p) override { calls << QStringLiteral("volume %1").arg(p); }
    void ShowSongText(int line, const QString& t) override {
        calls << QStringLiteral("line%1 ").arg(line) + t;
    }
    void ShowPlayGauge(int p) override { calls << QStringLiteral("play %1").arg(p); }
    void ShowPlayTimes(const QString& total, const QString& cur) override {
        calls << QStringLiteral("times ") + total + ' ' + cur;
    }
    void ShowPlayStatus(const QString& t) override { calls << QStringLiteral("status ") + t; }
};

class Nuvo : public ::testing::Test {
  protected:
    void SetUp() override {
        bus::ResetBusState();
        // Looks up the language text for a section and key and returns the fallback when no lookup
        // is set or the text is empty; this is how the status texts get their words.
        hook.emplace(page, [this](const QString& section, const QString& key, const QString& fallback) {
            const QString found = language ? language(section, key) : QString();
            return found.isEmpty() ? fallback : found;
        });
    }
    // The handler the hook installed is cleared after each test, so it is never called for a page
    // that no longer exists.
    void TearDown() override { bus::Hooks() = {}; }
    // The status text as the gateway forwards it, through the dispatcher.
    void Send(const std::string& text) {
        // The frame is built as the gateway at S/D would send it to the panel, with the raw text
        // as payload, and it goes through the dispatcher as a received frame would.
        bus::FrameHeader h;
        h.senderIP = {127, 0, 0, 11};
        h.senderSubnet = S;
        h.senderDevice = D;
        h.deviceType = 0x0258;
        h.operation = opNuvoStatus;
        h.targetSubnet = 1;
        h.targetDevice = bus::kPanelDevice;
        const auto d = bus::BuildDatagram(h, std::vector<uint8_t>(text.begin(), text.end()), false);
        DispatchBusFrame(bus::FrameView(d.begin() + bus::kViewOffset, d.end()));
    }

    FakeMusicPage page;
    // The language file's NUVO texts; none unless a test gives them.
    std::function<QString(const QString& section, const QString& key)> language;
    // While this is set, the hook routes status texts to page; ClosedPageIsNoLongerCalled shows
    // that destroying a hook removes its handler.
    std::optional<music::NuvoStatusHook> hook; // the page is open
};

TEST_F(Nuvo, ZoneStatusOfTheCurrentZone) {
    MusicState.ZoneStatusRead.ZoneID = 1;
    Send("#Z1,ON,SRC1,VOL5,DND0\r");
    // The volume gauge runs opposite to the reported number: 0 gives 100, 79 gives 0, and 5 gives
    // 93.
    EXPECT_EQ(page.calls, (QStringList{"zone ON", "volume 93"}));
    const auto& z = MusicState.ZoneStatusRead;
    EXPECT_EQ(z.Updated, 1);
    EXPECT_EQ(z.Power, 1);
    EXPECT_EQ(z.Source, 1);
    EXPECT_EQ(z.SourceUpdated, 1);
    EXPECT_EQ(z.Volume, 5);
    EXPECT_EQ(z.VolumeUpdated, 1);
}

TEST_F(Nuvo, OtherZoneLeavesTheStateLabelButMovesTheGauge) {
    MusicState.ZoneStatusRead.ZoneID = 1;
    Send("#Z2,ON,SRC1,VOL0,DND0\r");
    // A text for another zone still moves the gauge but skips the state label and the record.
    EXPECT_EQ(page.calls, (QStringList{"volume 100"}));
    EXPECT_EQ(MusicState.ZoneStatusRead.Updated, 0); // another zone is being read
}

TEST_F(Nuvo, OtherSourceWhileOneIsChosenDropsTheFrame) {
    MusicState.ZoneStatusRead.ZoneID = 1;
    Send("#Z1,ON,SRC2,VOL5,DND0\r");
    // The page has source 1 chosen and the text reports source 2, so handling stops after the
    // state label and the record is not touched.
    EXPECT_EQ(page.calls, (QStringList{"zone ON"}));
    EXPECT_EQ(MusicState.ZoneStatusRead.Updated, 0);
}

TEST_F(Nuvo, NoSourceChosenSelectsTheReportedOne) {
    page.source = 0;
    Send("#Z1,ON,SRC3,VOL79,DND0\r");
    // With no source chosen, the reported source 3 is selected on the page before the gauge is
    // set.
    EXPECT_EQ(page.calls, (QStringList{"zone ON", "select 3", "volume 0"}));
}

TEST_F(Nuvo, VolumeThatIsNotANumberReadsAsQuietest) {
    MusicState.ZoneStatusRead.ZoneID = 1;
    Send("#Z1,ON,SRC1,VOLMUTE,DND0\r");
    // A volume that is not a number is stored as 79, the quietest, and shows 0 on the gauge.
    EXPECT_EQ(MusicState.ZoneStatusRead.Volume, 79);
    EXPECT_EQ(page.calls.last(), QStringLiteral("volume 0"));
}

TEST_F(Nuvo, ZoneOffUsesTheLanguageTexts) {
    language = [](const QString& section, const QString& key) {
        return section == "NUVO" && key == "00023" ? QStringLiteral("Aus") : QString();
    };
    MusicState.ZoneStatusRead.ZoneID = 1;
    MusicState.ZoneStatusRead.Power = 1;
    // An "off" text names no source: with a source chosen on the page the
    // frame ends after the state label.
    Send("#Z1,OFF\r");
    // NUVO key 00023 supplies the word for "off".
    EXPECT_EQ(page.calls, (QStringList{"zone Aus"}));
    EXPECT_EQ(MusicState.ZoneStatusRead.Updated, 0);
    page.visible = false;
    Send("#Z1,OFF\r");
    // With the panel hidden no source check applies, so the off text clears power and source and
    // sets the volume to quietest.
    EXPECT_EQ(MusicState.ZoneStatusRead.Power, 0);
    EXPECT_EQ(MusicState.ZoneStatusRead.Source, 0);
    EXPECT_EQ(MusicState.ZoneStatusRead.Volume, 79);
}

TEST_F(Nuvo, HiddenPanelStillFeedsTheStatusReaders) {
    page.visible = false;
    MusicState.ZoneStatusRead.ZoneID = 4;
    MusicState.SourceStatusRead.SourceID = 2;
    Send("#Z4,ON,SRC2,VOL12,DND0\r");
    Send("#S2DISPINFO,DUR100,POS50,STATUS3\r");
    // The page gets no calls, yet both status records are updated.
    EXPECT_TRUE(page.calls.isEmpty());
    EXPECT_EQ(MusicState.ZoneStatusRead.Source, 2);
    EXPECT_EQ(MusicState.ZoneStatusRead.Volume, 12);
    EXPECT_EQ(MusicState.SourceStatusRead.Updated, 1);
    EXPECT_EQ(MusicState.SourceStatusRead.PlayStatus, 3);
}

TEST_F(Nuvo, SourceInfoShowsTimesProgressAndStatus) {
    language = [](const QString& section, const QString& key) {
        return section == "NUVO" && key == "00014" ? QStringLiteral("Playing") : QString();
    };
    MusicState.SourceStatusRead.SourceID = 1;
    Send("#S1DISPINFO,DUR2450,POS1255,STATUS2\r");
    // 1255 of 2450 fills the gauge to 51; 2450 tenths show as 04:05, 1255 tenths (125.5 s) as
    // 02:06, and status 2 takes the NUVO text 00014.
    EXPECT_EQ(page.calls, (QStringList{"play 51", "times 04:05 02:06", "status Playing"}));
    EXPECT_EQ(MusicState.SourceStatusRead.PlayStatus, 2);
}

TEST_F(Nuvo, StartedSecondCountsWhole) {
    Send("#S1DISPINFO,DUR595,POS0,STATUS9\r");
    // 595 tenths is 59.5 s; the started second counts whole, so it shows 00:60 and is not carried
    // into minutes. Status 9 has no text, so the status shows empty.
    EXPECT_EQ(page.calls, (QStringList{"play 0", "times 00:60 00:00", "status "}));
}

TEST_F(Nuvo, PlayGaugeStaysWithinItsRangeForAnyNumber) {
    MusicState.SourceStatusRead.SourceID = 1;
    Send("#S1DISPINFO,DUR999999999,POS999999999,STATUS1\r");
    Send("#S1DISPINFO,DUR100,POS250,STATUS1\r"); // a position past the end fills the gauge
    // 999999999 tenths show as 1666666:40, and a position of 250 against a duration of 100 is
    // capped at a full gauge of 100.
    EXPECT_EQ(page.calls, (QStringList{"play 100", "times 1666666:40 1666666:40", "status ", "play 100",
                                       "times 00:10 00:25", "status "}));
    // More than nine digits is not a time the gateway sends: the text is
    // malformed (a product of such numbers would overflow).
    page.calls.clear();
    // The record is reset so that Updated can show that none of the texts below were taken.
    MusicState.SourceStatusRead = {};
    MusicState.SourceStatusRead.SourceID = 1;
    Send("#S1DISPINFO,DUR1000000000,POS1,STATUS1\r");
    Send("#S1DISPINFO,DUR100000000000000000,POS100000000000000000,STATUS1\r");
    // Thirteen digits are refused even when leading zeros keep the value small, so the count of
    // digits decides, not the value.
    Send("#S1DISPINFO,DUR10,POS0000000000001,STATUS1\r");
    EXPECT_TRUE(page.calls.isEmpty()) << qPrintable(page.calls.join('|'));
    EXPECT_EQ(MusicState.SourceStatusRead.Updated, 0);
}

TEST_F(Nuvo, SongLinesWorkWithoutDuration) {
    Send("#S1DISPLINE1,\"12/40\"\r");
    Send("#S1DISPLINE2,\"Blue Album\"\r");
    Send("#S1DISPLINE3,\"Singer\"\r");
    Send("#S1DISPLINE4,\"Song\"\r");
    // The clear is recorded once, before the first song line.
    EXPECT_EQ(page.calls,
              (QStringList{"clear", "line1 12/40", "line2 Blue Album", "line3 Singer", "line4 Song"}));
}

TEST_F(Nuvo, StatusWithoutOrWithZeroDurationChangesNothing) {
    MusicState.SourceStatusRead.SourceID = 1;
    Send("#S1DISPINFO,POS10,STATUS2\r");
    Send("#S1DISPINFO,DUR0,POS10,STATUS2\r");
    Send("#S1DISPINFO,DUR,POS10,STATUS2\r");
    // A duration that is missing, zero or empty leaves both the page and the record unchanged.
    EXPECT_TRUE(page.calls.isEmpty());
    EXPECT_EQ(MusicState.SourceStatusRead.Updated, 0);
}

TEST_F(Nuvo, MalformedTextsAreIgnored) {
    MusicState.ZoneStatusRead.ZoneID = 1;
    // With no source chosen, a bad source that got through would show up as "select 0".
    page.source = 0;
    // The texts lack the leading '#', have an unknown letter, a zone or source that is not a
    // number, a short or bare text, a bad duration or status, or a source that is not a number.
    for (const char* text : {"Z1,ON,SRC1,VOL5", "#X1,ON", "#ZA,ON,SRC1,VOL5", "#Z1,ON,SRCx,VOL5", "#Z1,O",
                             "#", "#S1DISPINFO,DURxx,POS1,STATUS1", "#S1DISPINFO,DUR10,POS1,STATUSx", "#SX"})
        Send(text);
    EXPECT_EQ(MusicState.ZoneStatusRead.Updated, 0);
    EXPECT_EQ(MusicState.SourceStatusRead.Updated, 0);
    EXPECT_FALSE(page.calls.contains(QStringLiteral("select 0")));
}

TEST_F(Nuvo, ClosingProgramIgnoresStatusTexts) {
    MusicState.ZoneStatusRead.ZoneID = 1;
    // While the program is closing, status texts reach neither the page nor the record.
    BusCloseFlags.AppClosing = true;
    Send("#Z1,ON,SRC1,VOL5,DND0\r");
    EXPECT_TRUE(page.calls.isEmpty());
    EXPECT_EQ(MusicState.ZoneStatusRead.Updated, 0);
}

TEST_F(Nuvo, ClosedPageIsNoLongerCalled) {
    MusicState.ZoneStatusRead.ZoneID = 1;
    {
        FakeMusicPage other;
        music::NuvoStatusHook otherHook(other, {});
        Send("#Z1,ON,SRC1,VOL5,DND0\r");
        EXPECT_EQ(other.calls, (QStringList{"zone ON", "volume 93"}));
    }
    // Destroying the inner hook cleared the dispatcher's handler, even though the fixture's hook
    // was made earlier.
    EXPECT_FALSE(bus::Hooks().HandleNuvoStatus);
    MusicState.ZoneStatusRead = {};
    MusicState.ZoneStatusRead.ZoneID = 1;
    Send("#Z1,ON,SRC2,VOL5,DND0\r"); // no page: nothing drops it
    // With no page to report a chosen source, the record takes source 2.
    EXPECT_EQ(MusicState.ZoneStatusRead.Source, 2);
}

TEST(NuvoTime, TenthsAsMinutesAndSeconds) {
    struct Case {
        qint64 tenths;
        const char* shown;
    };
    // Tenths are rounded up to whole seconds: 1 and 10 both show 00:01, 595 shows 00:60, and 600
    // shows 01:00.
    for (const Case& c : {Case{0, "00:00"}, Case{1, "00:01"}, Case{10, "00:01"}, Case{595, "00:60"},
                          Case{600, "01:00"}, Case{2450, "04:05"}, Case{999999999, "1666666:40"}})
        EXPECT_EQ(music::NuvoTime(c.tenths), QString::fromLatin1(c.shown)) << c.tenths;
}

} // namespace
