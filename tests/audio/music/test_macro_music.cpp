// The general music page against a simulated NUVO gateway: zones and sources
// paged six at a time, the source rows 300 ms apart, every other row kind
// once in OrderID order, a close request ending a row loop, the poll idling
// while a source choice runs (zones and sources taking no touch meanwhile),
// and the status texts on the panel.
#include "audio/music/macro_music.h"

#include "core/bus/bus_state.h"
#include "core/bus/commands.h"
#include "core/bus/requests.h"
#include "core/ui/controls.h"
#include "core/ui/widgets.h"
#include "tests/support/harness.h"
#include "tools/busdev/models.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using music::TfrmMacroMusic;
constexpr uint8_t kGateway = 75;

class MacroMusic : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        OpenCommandDatabases();
        OpenLanguageText(
            "[MacroMusic]\n00000=Music\n00001=All on\n00002=All off\n"
            "[20090401]\n00001=Please choose a zone first.\n"
            "[Macro_muisc_20090615]\n00001=Status\n00002=Zone\n00003=Zone status\n00004=Source\n"
            "00005=Volume\n00006=Album\n00007=Singer\n00008=Song\n00009=Duration\n00010=Play status\n"
            "[NUVO]\n00014=Playing\n00022=On\n",
            "[MacroMusic_ZoneName]\n00001=Living room\n00002=Kitchen\n"
            "[MusicButton1To6]\n00001=Radio\n00002=CD\n00003=Server\n");
        MusicState.MusicSystem = 1;
        StartBus();
        gateway = &Devices().Add<busdev::NuvoGateway>(1, kGateway);
        StartDevices();
    }

    void AddZones(std::initializer_list<int> ids) {
        for (int id : ids)
            Sql("insert into Macro_Music_Zone_Define (ZoneID, Remark) values (?, ?)",
                {id, QString("Zone %1").arg(id)});
    }
    void AddSources(std::initializer_list<int> ids) {
        for (int id : ids)
            Sql("insert into Define_Source_of_music (SourceID) values (?)", {id});
    }
    // A row of one of the music tables to the gateway, its code in p1.
    void AddRow(const QString& table, const QStringList& owner, const QVariantList& values, int objectID,
                int orderID, int code, int p2 = 0) {
        QStringList columns = owner;
        columns << "ObjectID"
                << "OrderID"
                << "SubNetID"
                << "DeviceID"
                << "CommandTypeID"
                << "FirstParameter"
                << "SecondParameter";
        QVariantList all = values;
        all << objectID << orderID << 1 << kGateway << 9 << code << p2;
        QStringList marks;
        for (int i = 0; i < int(all.size()); ++i)
            marks << "?";
        Sql(QString("insert into %1 (%2) values (%3)").arg(table, columns.join(','), marks.join(',')), all);
    }
    // The codes the gateway received once every frame sent so far arrived.
    std::vector<uint8_t> Codes() {
        Flush();
        return gateway->codes;
    }
    int Visible(const std::array<ui::TImage*, 6>& images) const {
        int n = 0;
        for (ui::TImage* i : images)
            n += !i->isHidden();
        return n;
    }

    busdev::NuvoGateway* gateway = nullptr;
};

TEST_F(MacroMusic, SevenZonesPageSixThenOneAndTheFirstZoneIsCurrent) {
    AddZones({1, 2, 3, 4, 5, 6, 7});
    auto& p = Open<TfrmMacroMusic>();
    EXPECT_EQ(Visible(p.imgZone), 6);
    EXPECT_FALSE(p.imgNextZone->isHidden());
    EXPECT_TRUE(p.imgPreviousZone->isHidden());
    EXPECT_EQ(p.CurrentZoneID(), 1);
    EXPECT_EQ(p.CurrentZonePosition(), 1);
    EXPECT_EQ(p.lblZoneName[0]->text(), "Living room"); // names file, five-digit key
    EXPECT_EQ(p.lblZoneName[2]->text(), "3");           // no name: the ZoneID
    EXPECT_EQ(p.lblCurZoneName->text(), "Living room");
    EXPECT_TRUE(p.ZoneFrameShown());

    Click(p.imgNextZone);
    EXPECT_EQ(Visible(p.imgZone), 1);
    EXPECT_EQ(p.ZoneAt(0), 7);
    EXPECT_TRUE(p.imgNextZone->isHidden());
    EXPECT_FALSE(p.imgPreviousZone->isHidden());
    EXPECT_FALSE(p.ZoneFrameShown()); // the current zone is on page 1
    Click(p.imgPreviousZone);
    EXPECT_EQ(Visible(p.imgZone), 6);
    EXPECT_TRUE(p.ZoneFrameShown());
}

TEST_F(MacroMusic, TheFramesSitAtTheirButtonsOnAnInstalledLayout) {
    // The design-position file holds the frames where the empty page had them.
    WriteDesignPositionsOf<TfrmMacroMusic>();
    AddZones({1, 2});
    AddSources({1, 2});
    // The first zone is framed at creation, before the layout is applied.
    auto& q = Open<TfrmMacroMusic>();
    q.SelectSourceByID(2);
    for (auto [shape, image] :
         {std::pair{"shpZoneL", q.imgZone[0]}, std::pair{"shpSourceL", q.imgSource[1]}}) {
        const QRect line = Find<QWidget>(&q, shape)->geometry(), button = image->geometry();
        EXPECT_FALSE(Find<QWidget>(&q, shape)->isHidden()) << shape;
        EXPECT_EQ(line.right() + 1, button.left()) << shape;
        EXPECT_LE(line.top(), button.top()) << shape;
        EXPECT_GE(line.bottom(), button.bottom()) << shape;
    }
}

TEST_F(MacroMusic, WithoutZonesNothingIsSentAndPlayControlAsksForAZone) {
    AddSources({1});
    AddRow("Macro_Music_Zone_Volume", {"ZoneID", "TypeID"}, {1, 1}, 1, 1, 153);
    auto& p = Open<TfrmMacroMusic>();
    EXPECT_EQ(Visible(p.imgZone), 0);
    EXPECT_EQ(p.CurrentZoneID(), -1);
    p.VolumeClick(TfrmMacroMusic::kPlus);
    p.SourceClick(0);
    p.PlayClick(TfrmMacroMusic::kPlayPause);
    EXPECT_TRUE(Codes().empty());
    EXPECT_TRUE(p.memo->toPlainText().contains("Please choose a zone first."));
    // The source's name is shown, but no frame: no zone was current.
    EXPECT_EQ(p.lblSourceNameValue->text(), "Radio");
    EXPECT_FALSE(p.SourceFrameShown());
}

TEST_F(MacroMusic, ASourceIsFoundByCountOnItsPage) {
    AddZones({1});
    AddSources({1, 2, 5, 9, 12, 14, 20});
    auto& p = Open<TfrmMacroMusic>();
    EXPECT_EQ(ui::Tag(p.imgNextSource), 1);
    p.SelectSourceByID(20); // the seventh source: page 2
    EXPECT_EQ(ui::Tag(p.imgNextSource), 2);
    EXPECT_EQ(p.SourceAt(0), 20);
    EXPECT_EQ(p.CurrentSourceID(), 20);
    EXPECT_EQ(p.CurrentSourcePosition(), 1);
    EXPECT_TRUE(p.SourceFrameShown());
    p.SelectSourceByID(5); // back on page 1, third button
    EXPECT_EQ(ui::Tag(p.imgNextSource), 1);
    EXPECT_EQ(p.CurrentSourcePosition(), 3);
    // A source that is not defined changes nothing.
    p.SelectSourceByID(6);
    EXPECT_EQ(p.CurrentSourceID(), 5);
    EXPECT_EQ(ui::Tag(p.imgNextSource), 1);
}

TEST_F(MacroMusic, SourceRowsGoOut300msApartAndThePollIdlesMeanwhile) {
    AddZones({1});
    AddSources({1, 2});
    // Inserted against their order: OrderID decides.
    AddRow("Macro_Music_Zone_Source", {"ZoneID", "TypeID"}, {1, 2}, 1, 3, 173);
    AddRow("Macro_Music_Zone_Source", {"ZoneID", "TypeID"}, {1, 2}, 2, 1, 171);
    AddRow("Macro_Music_Zone_Source", {"ZoneID", "TypeID"}, {1, 2}, 3, 2, 172);
    AddRow("Macro_Music_Read_Source_Status", {"SourceID"}, {2}, 1, 1, 151, 2);
    auto& p = Open<TfrmMacroMusic>();
    EXPECT_TRUE(p.timerReadSourceStatus->isActive());
    EXPECT_EQ(p.timerReadSourceStatus->interval(), 800);
    // Each pause: which rows the gateway had by then, and whether the poll sends now.
    std::vector<std::pair<int, std::vector<uint8_t>>> pauses;
    p.PauseFor = [&](int ms) {
        pauses.push_back({ms, Codes()});
        EXPECT_TRUE(p.Busy());
        EXPECT_FALSE(p.timerReadSourceStatus->isActive());
        p.timerReadSourceStatusTimer(); // a tick meanwhile sends nothing
        clock.Advance(ms);
    };
    p.SourceClick(1);
    ASSERT_EQ(pauses.size(), 3u);
    const std::vector<uint8_t> first{171}, two{171, 172}, all{171, 172, 173};
    EXPECT_EQ(pauses[0], (std::pair{300, first}));
    EXPECT_EQ(pauses[1], (std::pair{300, two}));
    EXPECT_EQ(pauses[2], (std::pair{300, all}));
    EXPECT_EQ(Codes(), all);
    EXPECT_FALSE(p.Busy());
    EXPECT_TRUE(p.SourceFrameShown());
    EXPECT_EQ(p.lblSourceNameValue->text(), "CD");
    // The poll runs again and sends the source's status-read row.
    EXPECT_TRUE(p.timerReadSourceStatus->isActive());
    p.timerReadSourceStatusTimer();
    EXPECT_EQ(Codes().back(), 151);
    EXPECT_TRUE(p.timerReadSourceStatus->isActive());
}

TEST_F(MacroMusic, ZonesAndSourcesTakeNoTouchWhileASourcesRowsGoOut) {
    AddZones({1, 2, 3, 4, 5, 6, 7});
    AddSources({1, 2});
    AddRow("Macro_Music_Zone_Source", {"ZoneID", "TypeID"}, {1, 2}, 1, 1, 161);
    AddRow("Macro_Music_Zone_Source", {"ZoneID", "TypeID"}, {1, 2}, 2, 2, 162);
    AddRow("Macro_Music_Zone_Source", {"ZoneID", "TypeID"}, {2, 1}, 1, 1, 171);
    AddRow("Macro_Music_Read_Zone_Status", {"ZoneID"}, {2}, 1, 1, 150);
    auto& p = Open<TfrmMacroMusic>();
    gateway->codes.clear();
    // During the first pause the installer touches another zone, another
    // source (its picture and its caption) and the zone page's arrow.
    int pauses = 0;
    p.PauseFor = [&](int ms) {
        if (++pauses == 1) {
            for (QWidget* w : std::initializer_list<QWidget*>{p.imgZone[1], p.lblZoneName[1], p.imgSource[0],
                                                              p.lblSourceName[0], p.imgNextZone}) {
                EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
                Click(w);
            }
        }
        clock.Advance(ms);
    };
    Click(p.imgSource[1]);
    EXPECT_EQ(pauses, 2);
    EXPECT_EQ(Codes(), (std::vector<uint8_t>{161, 162})); // the chosen source's rows alone
    EXPECT_EQ(p.CurrentZoneID(), 1);
    EXPECT_EQ(p.CurrentSourceID(), 2);
    EXPECT_EQ(p.lblSourceNameValue->text(), "CD");
    EXPECT_EQ(ui::Tag(p.imgNextZone), 1); // still zone page 1
    EXPECT_TRUE(p.SourceFrameShown());
    // Afterwards they answer again.
    for (QWidget* w : std::initializer_list<QWidget*>{p.imgZone[1], p.lblZoneName[1], p.imgSource[0],
                                                      p.lblSourceName[0], p.imgNextZone})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    Click(p.lblZoneName[1]);
    EXPECT_EQ(p.CurrentZoneID(), 2);
    EXPECT_EQ(Codes().back(), 150);
}

TEST_F(MacroMusic, EveryOtherRowKindGoesOutOnceInOrderIDOrder) {
    AddZones({1, 2});
    // Table, owner, rows (ObjectID, OrderID, code) inserted against their order.
    struct Case {
        const char* table;
        QStringList owner;
        QVariantList values;
        std::function<void(TfrmMacroMusic&)> touch;
    };
    const std::vector<Case> cases = {
        {"Macro_Music_Zone_Volume",
         {"ZoneID", "TypeID"},
         {1, 3},
         [](TfrmMacroMusic& p) { p.VolumeClick(TfrmMacroMusic::kMax); }},
        {"Macro_Music_Zone_Volume",
         {"ZoneID", "TypeID"},
         {1, 4},
         [](TfrmMacroMusic& p) { Click(p.lblVolumeButton[3]); }}, // the "45%" caption
        {"Macro_Music_Play_Control",
         {"ZoneID", "TypeID"},
         {1, 3},
         [](TfrmMacroMusic& p) { Click(p.imgPlayPause); }},
        {"Macro_Music_AllonOff", {"TypeID"}, {1}, [](TfrmMacroMusic& p) { Click(p.imgAllON); }},
        {"Macro_Music_AllonOff", {"TypeID"}, {0}, [](TfrmMacroMusic& p) { Click(p.lblAllOff); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + QString::number(c.values.last().toInt()).toStdString());
        SqlAll({QString("delete from %1").arg(c.table)});
        AddRow(c.table, c.owner, c.values, 1, 2, 182);
        AddRow(c.table, c.owner, c.values, 2, 1, 181);
        // Another code's row, and the other zone's, never go out.
        QVariantList other = c.values;
        other.last() = other.last().toInt() == 0 ? 7 : other.last().toInt() + 10;
        AddRow(c.table, c.owner, other, 3, 1, 199);
        if (c.owner.size() == 2) AddRow(c.table, c.owner, {2, c.values.last()}, 4, 1, 198);
        auto& p = Open<TfrmMacroMusic>();
        gateway->codes.clear();
        c.touch(p);
        EXPECT_EQ(Codes(), (std::vector<uint8_t>{181, 182}));
    }
    auto& p = Open<TfrmMacroMusic>();
    EXPECT_EQ(p.lblVolumeButton[3]->text(), "45%");
    EXPECT_TRUE(p.imgVolume[4]->isHidden()); // 50%
    EXPECT_TRUE(p.imgVolume[5]->isHidden()); // 25%
}

TEST_F(MacroMusic, AllOnImageReturnsTheSourceToNoneAndAsksTheZone) {
    AddZones({1});
    AddSources({1, 2});
    AddRow("Macro_Music_Read_Zone_Status", {"ZoneID"}, {1}, 1, 1, 150);
    auto& p = Open<TfrmMacroMusic>();
    EXPECT_EQ(Codes(), (std::vector<uint8_t>{150})); // the first zone was asked at once
    p.SelectSourceByID(2);
    ASSERT_EQ(p.CurrentSourceID(), 2);
    Click(p.lblAllOn); // the caption: the source stays
    EXPECT_EQ(p.CurrentSourceID(), 2);
    Click(p.imgAllON);
    EXPECT_EQ(p.CurrentSourceID(), -1);
    EXPECT_FALSE(p.SourceFrameShown());
    EXPECT_EQ(Codes(), (std::vector<uint8_t>{150, 150}));
}

TEST_F(MacroMusic, ChoosingAnotherZoneClearsTheSourceTheSameZoneKeepsIt) {
    AddZones({1, 2});
    AddSources({1});
    auto& p = Open<TfrmMacroMusic>();
    p.SelectSourceByID(1);
    p.ShowSongText(3, "Singer");
    Click(p.imgZone[0]);
    EXPECT_EQ(p.CurrentSourceID(), 1);
    EXPECT_EQ(p.lblSingerName->text(), "Singer");
    Click(p.lblZoneName[1]);
    EXPECT_EQ(p.CurrentZoneID(), 2);
    EXPECT_EQ(p.CurrentSourceID(), -1);
    EXPECT_TRUE(p.lblSingerName->text().isEmpty());
    EXPECT_EQ(p.lblCurZoneName->text(), "Kitchen");
    EXPECT_EQ(ui::Tag(p.lblCurZoneName), 2);
}

TEST_F(MacroMusic, ClosingStopsASourceLoopAtItsNextRow) {
    AddZones({1});
    AddSources({1});
    for (int i = 1; i <= 4; ++i)
        AddRow("Macro_Music_Zone_Source", {"ZoneID", "TypeID"}, {1, 1}, i, i, 170 + i);
    auto& p = Open<TfrmMacroMusic>();
    int pauses = 0;
    p.PauseFor = [&](int) {
        if (++pauses == 2) p.close(); // Back touched while the second row's pause runs
    };
    p.SourceClick(0);
    EXPECT_EQ(Codes(), (std::vector<uint8_t>{171, 172}));
    EXPECT_FALSE(p.timerReadSourceStatus->isActive()); // the poll stays stopped
}

TEST_F(MacroMusic, ThePollSendsNothingWithoutASourceAndStopsAtClose) {
    AddZones({1});
    AddSources({1});
    AddRow("Macro_Music_Read_Source_Status", {"SourceID"}, {1}, 1, 1, 151, 1);
    auto& p = Open<TfrmMacroMusic>();
    gateway->codes.clear();
    p.timerReadSourceStatusTimer();
    EXPECT_TRUE(Codes().empty());
    EXPECT_TRUE(p.timerReadSourceStatus->isActive()); // it keeps running
    p.close();
    EXPECT_FALSE(p.timerReadSourceStatus->isActive());
}

TEST_F(MacroMusic, AnotherMusicSystemHidesThePageAndLeavesThePollOff) {
    MusicState.MusicSystem = 2;
    AddZones({1});
    auto& p = Open<TfrmMacroMusic>();
    EXPECT_TRUE(p.PanNuvoBig->isHidden());
    EXPECT_FALSE(p.timerReadSourceStatus->isActive());
    EXPECT_FALSE(p.NuvoPanelVisible());
}

TEST_F(MacroMusic, StatusTextsFromThePollAndTheZoneFillThePanel) {
    AddZones({1});
    AddSources({1, 2, 3});
    AddRow("Macro_Music_Read_Zone_Status", {"ZoneID"}, {1}, 1, 1, 150);
    AddRow("Macro_Music_Read_Source_Status", {"SourceID"}, {3}, 1, 1, 151, 3);
    MusicState.ZoneStatusRead.ZoneID = 1;
    gateway->source = 3;
    gateway->volume = 0;
    // Opening asks zone 1; its answer (source 3) chooses the source.
    auto& p = Open<TfrmMacroMusic>();
    ASSERT_TRUE(Until([&] { return p.CurrentSourceID() == 3; }));
    EXPECT_EQ(p.lblSourceNameValue->text(), "Server");
    EXPECT_TRUE(p.SourceFrameShown());
    EXPECT_FALSE(p.gaugeVOL->isHidden());
    EXPECT_EQ(p.gaugeVOL->value(), 100);
    EXPECT_EQ(p.lblZoneStatusNote->text(), "On");
    // The poll asks source 3; its text brings the times and the play gauge.
    p.timerReadSourceStatusTimer();
    ASSERT_TRUE(Until([&] { return !p.lblTotalTime->text().isEmpty(); }));
    EXPECT_EQ(p.lblTotalTime->text(), "04:05");
    EXPECT_EQ(p.lblCurTime->text(), "02:05");
    EXPECT_FALSE(p.gaugePlaytime->isHidden());
    EXPECT_EQ(p.gaugePlaytime->value(), 51);
    EXPECT_EQ(p.lblPlayStatus->text(), "Playing");
    // Once closed the hook is gone: a text changes nothing.
    p.close();
    EXPECT_FALSE(bus::Hooks().HandleNuvoStatus);
}

} // namespace
