// The zone page's mood tab and its dialogs against simulated devices: the
// command panels' fixture with the mood tables, the NUVO zone tables, and a
// NUVO gateway whose status-read, source, play and volume rows the tests add.
#pragma once

#include "zone_commands_test.h"

#include "core/data/music_status.h"
#include "pages/zone/zone_moods.h"

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace zonetest {

// The NUVO gateway's address and the codes of its rows (see busdev::NuvoGateway).
constexpr uint8_t kNuvoGateway = 95;
using Nuvo = busdev::NuvoGateway;

class ZoneMoodsTest : public ZoneCommandsTest {
  protected:
    void SetUp() override {
        ZoneCommandsTest::SetUp();
        ASSERT_TRUE(data::UpgradeMoods());
        ASSERT_TRUE(data::UpgradeNuvoZones());
        zone::RegisterMoodDialogs(registry);
        data::MusicRead().StatusWaitMs = kAnsweredReplyMs; // the gateway answers
        Room(1, 1);
        Room(2, 2);
        Systems(1, {1});
    }

    void AddMood(int room, int mood, const QString& name, int order = 0) {
        Sql("insert into Mood (RoomID, MoodID, MoodName, OrderID, IsRecordMood) values (?, ?, ?, ?, 1)",
            {room, mood, name, order ? order : mood});
    }
    void AddMoodRow(int room, int mood, int objectID, const CommandRow& r) {
        AddRow("Mood_Commands", {"RoomID", "MoodID"}, {room, mood}, objectID, r);
    }
    void AddMoodMusic(int room, int mood, int zone, int power, int source, int volume, int playStatus) {
        Sql("insert into Mood_Music_Record (RoomID, MoodID, ZoneID, ZonePowerStatus, SourceID, VOL, "
            "PlayStatus)"
            " values (?, ?, ?, ?, ?, ?, ?)",
            {room, mood, zone, power, source, volume, playStatus});
    }

    // A row of one of the zone tables (keyed by ZoneID and TypeID) that sends
    // a gateway code with 0xE3D4.
    void ZoneRow(const QString& table, int zone, int typeID, int code, int argument = 0) {
        AddRow(table, {"ZoneID", "TypeID"}, {zone, typeID}, 1,
               {.device = kNuvoGateway, .type = 9, .p1 = code, .p2 = argument});
    }
    // Room 1 plays NUVO zone 1: its status row, the status rows of sources
    // 1..3, the rows selecting them, play/pause and (with volume) the volume
    // rows.
    void NuvoTables(bool volume = true) {
        Sql("insert into Address_Music_Using_ZoneID_Of_NUVO (RoomID, UsingZoneID) values (1, 1)");
        AddRow("Macro_Music_Read_Zone_Status", {"ZoneID"}, {1}, 1,
               {.device = kNuvoGateway, .type = 9, .p1 = Nuvo::kZoneStatus});
        for (int source = 1; source <= 3; ++source) {
            AddRow("Macro_Music_Read_Source_Status", {"SourceID"}, {source}, 1,
                   {.device = kNuvoGateway, .type = 9, .p1 = Nuvo::kSourceStatus, .p2 = source});
            ZoneRow("Macro_Music_Zone_Source", 1, source, Nuvo::kSelectSource + source);
        }
        ZoneRow("Macro_Music_Play_Control", 1, 3, Nuvo::kPlayPause);
        if (volume) {
            ZoneRow("Macro_Music_Zone_Volume", 1, 1, Nuvo::kVolumeUp);
            ZoneRow("Macro_Music_Zone_Volume", 1, 2, Nuvo::kVolumeDown);
        }
    }
    Nuvo& Gateway() { return sim->Add<Nuvo>(kSubnet, kNuvoGateway); }
    // The codes the gateway received, in order.
    std::vector<uint8_t> Codes(const Nuvo& gateway) {
        auto lock = sim->Lock();
        return gateway.codes;
    }

    // Opens room 1 on its mood tab.
    void OpenMoods(int room = 1) {
        Open(room);
        page->pageLighting->setCurrentWidget(page->TabSheet3);
        Moods().VolumeTiming = {6, 2, 4};
    }
    zone::MoodPanel& Moods() const { return *static_cast<zone::MoodPanel*>(page->moodPanel); }
    // The names on the visible tiles, in tile order.
    QStringList VisibleMoods() const {
        QStringList names;
        for (int k = 0; k < zone::MoodPanel::kMoodsPerPage; ++k)
            if (!Moods().lblMood[size_t(k)]->isHidden()) names << Moods().lblMood[size_t(k)]->text();
        return names;
    }
    QString MoodOutcome() const { return Moods().lblHint_of_mood->text(); }
    // The rows of the three mood tables, "table:RoomID|MoodID", sorted.
    QStringList MoodKeys() const {
        QStringList keys;
        for (const char* table : {"Mood", "Mood_Commands", "Mood_Music_Record"})
            for (const QString& row : Rows(table, {"RoomID", "MoodID"}, "RoomID, MoodID"))
                keys << QString(table) + ":" + row;
        keys.sort();
        return keys;
    }
};

} // namespace zonetest
