// The AC panel and water heater of a room: the store's upserts, the AC list
// kept in step with the rooms' panels (a pair shared by two rooms stays
// listed), values out of 0-254 refused, and the two panels of the device
// configuration page with their range message and saved line.
#include "../settings_test.h"

#include "settings/features/ac_panel.h"
#include "settings/features/device_config_page.h"
#include "settings/features/room_climate_store.h"
#include "settings/features/water_heater_panel.h"

#include "core/ui/touch_button.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

using settings::AcPanelAddress;
using settings::WaterHeaterAddress;
using settingstest::SettingsTest;

namespace {

class RoomClimate : public SettingsTest {
  protected:
    void SetUp() override {
        SettingsTest::SetUp();
        OpenLanguageText(settingstest::kTexts + "[Schedule]\n00020=Saved.\n[DBSystem]\n00001=Lighting\n"
                                                "00019=AC\n00020=Water heater\n",
                         "[DBRoom]\n00001=Hall\n00002=Den\n");
        SqlAll({"insert into Room (ID, PicName, OrderID, RemarkLanguage1) values (1, 'a.jpg', 1, 'Hall'), "
                "(2, 'b.jpg', 2, 'Den')",
                "insert into System_Of_Room (RoomID, SystemID) values (1, 1), (1, 19), (1, 20), (2, 19)"});
    }
    QStringList AcList() {
        return SelectRows("Macro_AC_Device_Addr", "SubNetID, DeviceID", "SubNetID, DeviceID");
    }
    QStringList RoomPanels() {
        return Rows("Address_Panel_with_AC_Of_Room", {"RoomID", "SubNetID", "DeviceID"}, "RoomID");
    }
    TfrmSettingsForZoneConfig& ShowKind(const QString& room, const QString& kind) {
        auto& p = Open<TfrmSettingsForZoneConfig>();
        p.cboZoneName->setCurrentIndex(p.cboZoneName->findText(room));
        p.cboZoneNameClick();
        p.cboDevice->setCurrentIndex(p.cboDevice->findText(kind));
        p.cboDeviceClick();
        return p;
    }
    QStringList MemoLines(QWidget* p) {
        return Find<QPlainTextEdit>(p, "memo")->toPlainText().split('\n', Qt::SkipEmptyParts);
    }
};

// ---- The store -------------------------------------------------------------------------

TEST_F(RoomClimate, AcPanelInsertsThenUpdatesTheRoomRowAndListsThePair) {
    // The read is empty while room 1 has no row yet, so the first save must take the insert path.
    const QSqlDatabase db = PanelDb();
    EXPECT_FALSE(settings::ReadAcPanelAddress(db, 1));
    // An AC address is given as {subnet, device}. Rows come back as "room|subnet|device", and list
    // entries as "subnet|device".
    ASSERT_TRUE(settings::SaveAcPanelAddress(db, 1, {1, 20}));
    EXPECT_EQ(RoomPanels(), QStringList({"1|1|20"}));
    EXPECT_EQ(AcList(), QStringList({"1|20"}));
    // The same address again: one room row, the list unchanged.
    ASSERT_TRUE(settings::SaveAcPanelAddress(db, 1, {1, 20}));
    EXPECT_EQ(RoomPanels(), QStringList({"1|1|20"}));
    EXPECT_EQ(AcList(), QStringList({"1|20"}));
    // A new address replaces the old pair in the list.
    ASSERT_TRUE(settings::SaveAcPanelAddress(db, 1, {1, 21}));
    EXPECT_EQ(RoomPanels(), QStringList({"1|1|21"}));
    EXPECT_EQ(AcList(), QStringList({"1|21"}));
    // The read returns the address of the latest update, not of the first insert.
    EXPECT_EQ(settings::ReadAcPanelAddress(db, 1), (AcPanelAddress{1, 21}));
}

// The pair (3, 9) is listed before any room uses it. It shows that a move only removes the pair
// the moving room left, and only once no room row still holds that pair.
TEST_F(RoomClimate, AnOldPairLeavesTheListOnlyWhenNoOtherRoomUsesIt) {
    const QSqlDatabase db = PanelDb();
    Sql("insert into Macro_AC_Device_Addr (SubNetID, DeviceID) values (3, 9)");
    ASSERT_TRUE(settings::SaveAcPanelAddress(db, 1, {1, 20}));
    ASSERT_TRUE(settings::SaveAcPanelAddress(db, 2, {1, 20}));
    // Room 1 moves: room 2 still has (1, 20), so it stays listed.
    ASSERT_TRUE(settings::SaveAcPanelAddress(db, 1, {1, 21}));
    // The list is ordered by SubNetID and then DeviceID, so (1, 20) from room 2 sits between
    // nothing and room 1's new (1, 21), ahead of (3, 9).
    EXPECT_EQ(AcList(), QStringList({"1|20", "1|21", "3|9"}));
    // Room 2 moves as well: now nobody uses (1, 20).
    ASSERT_TRUE(settings::SaveAcPanelAddress(db, 2, {1, 22}));
    EXPECT_EQ(AcList(), QStringList({"1|21", "1|22", "3|9"}));
    // Moving onto a pair listed already adds nothing twice.
    ASSERT_TRUE(settings::SaveAcPanelAddress(db, 2, {3, 9}));
    // Room 2 leaving (1, 22) drops that pair, because no room is left on it. (3, 9) still appears
    // once.
    EXPECT_EQ(AcList(), QStringList({"1|21", "3|9"}));
    EXPECT_EQ(RoomPanels(), QStringList({"1|1|21", "2|3|9"}));
}

// Room 1 already has a row, so the save takes the update path, and the trigger aborts that update.
TEST_F(RoomClimate, AFailedRoomRowLeavesTheAcListAsItWas) {
    Sql("insert into Address_Panel_with_AC_Of_Room (RoomID, SubNetID, DeviceID) values (1, 1, 20)");
    Sql("insert into Macro_AC_Device_Addr (SubNetID, DeviceID) values (1, 20)");
    // The room row cannot be written: the list must not have moved either.
    Sql("create trigger no_update before update on Address_Panel_with_AC_Of_Room "
        "begin select raise(abort, 'refused'); end");
    EXPECT_FALSE(settings::SaveAcPanelAddress(PanelDb(), 1, {1, 30}));
    // The list still holds (1, 20) and has not gained (1, 30). The list change and the room row
    // either both take effect or neither does.
    EXPECT_EQ(AcList(), QStringList({"1|20"}));
    EXPECT_EQ(RoomPanels(), QStringList({"1|1|20"}));
}

// Each case pairs a bad AC address with a bad water heater address. Between them the cases put 255
// and -1 into every field, including the channel. Each call must return false.
TEST_F(RoomClimate, ValuesOutOfRangeAreRefusedAndWriteNothing) {
    const QSqlDatabase db = PanelDb();
    const struct {
        AcPanelAddress ac;
        WaterHeaterAddress heater;
    } cases[] = {
        {{255, 1}, {255, 1, 1}}, {{1, 255}, {1, 255, 1}}, {{-1, 1}, {1, 1, 255}}, {{1, -1}, {1, 1, -1}}};
    for (const auto& c : cases) {
        EXPECT_FALSE(settings::SaveAcPanelAddress(db, 1, c.ac));
        EXPECT_FALSE(settings::SaveWaterHeaterAddress(db, 1, c.heater));
    }
    // None of the three tables gained a row, so a refused value writes nothing at all, not even a
    // partial row.
    EXPECT_TRUE(RoomPanels().isEmpty());
    EXPECT_TRUE(AcList().isEmpty());
    EXPECT_TRUE(Rows("Address_WaterHeater_Of_Room", {"RoomID"}).isEmpty());
    // The edges are fine.
    EXPECT_TRUE(settings::SaveWaterHeaterAddress(db, 1, {0, 254, 254}));
    EXPECT_TRUE(settings::SaveAcPanelAddress(db, 1, {254, 0}));
}

// There are three saves for two rooms. The third save updates room 1's row in place, channel 1 to
// 3, instead of adding a second row.
TEST_F(RoomClimate, WaterHeaterInsertsThenUpdatesOneRowPerRoom) {
    const QSqlDatabase db = PanelDb();
    EXPECT_FALSE(settings::ReadWaterHeaterAddress(db, 1));
    ASSERT_TRUE(settings::SaveWaterHeaterAddress(db, 1, {1, 14, 1}));
    ASSERT_TRUE(settings::SaveWaterHeaterAddress(db, 2, {1, 15, 2}));
    ASSERT_TRUE(settings::SaveWaterHeaterAddress(db, 1, {1, 14, 3}));
    EXPECT_EQ(Rows("Address_WaterHeater_Of_Room", {"RoomID", "SubNetID", "DeviceID", "Channel"}, "RoomID"),
              QStringList({"1|1|14|3", "2|1|15|2"}));
    EXPECT_EQ(settings::ReadWaterHeaterAddress(db, 2), (WaterHeaterAddress{1, 15, 2}));
}

// ---- The panels ------------------------------------------------------------------------

TEST_F(RoomClimate, AcPanelShowsZerosThenSavesAndSaysSo) {
    auto& p = ShowKind("Hall", "AC");
    // Hall has no AC row yet, so both fields open at "0".
    ASSERT_TRUE(p.panAC->isVisible());
    EXPECT_EQ(p.panAC->seSubnetID_AC->text(), "0");
    EXPECT_EQ(p.panAC->seDeviceID_AC->text(), "0");
    p.panAC->seSubnetID_AC->setText("1");
    p.panAC->seDeviceID_AC->setText("20");
    p.panAC->btnSave->Click();
    EXPECT_EQ(RoomPanels(), QStringList({"1|1|20"}));
    EXPECT_EQ(AcList(), QStringList({"1|20"}));
    // The save adds exactly one memo line, ending with the [Schedule] 00020 text from SetUp.
    EXPECT_EQ(MemoLines(&p).size(), 1);
    EXPECT_TRUE(MemoLines(&p).first().endsWith("Saved."));
    // Den has no panel yet; back in the hall the saved address shows.
    p.cboZoneName->setCurrentIndex(p.cboZoneName->findText("Den"));
    p.cboZoneNameClick();
    // Den has no row, so the field falls back to "0" instead of keeping Hall's "20".
    EXPECT_EQ(p.panAC->seDeviceID_AC->text(), "0");
    p.cboZoneName->setCurrentIndex(p.cboZoneName->findText("Hall"));
    p.cboZoneNameClick();
    EXPECT_EQ(p.panAC->seDeviceID_AC->text(), "20");
}

// The bad texts are: above the range, not a number, empty, negative, and far above the range. For
// each one the field keeps the typed text and the newest memo line, which is first, carries the
// range message.
TEST_F(RoomClimate, BadAddressesGetTheRangeMessageAndKeepWhatWasTyped) {
    auto& p = ShowKind("Hall", "AC");
    const char* const bad[] = {"255", "1a", "", "-1", "300"};
    for (const char* text : bad) {
        p.panAC->seSubnetID_AC->setText("1");
        p.panAC->seDeviceID_AC->setText(text);
        p.panAC->btnSave->Click();
        EXPECT_EQ(p.panAC->seDeviceID_AC->text(), text);
        EXPECT_TRUE(MemoLines(&p).first().endsWith("Please enter a whole number from 0 to 254.")) << text;
    }
    // Every refused attempt adds its own line, so five attempts give five lines.
    EXPECT_EQ(MemoLines(&p).size(), int(std::size(bad)));
    EXPECT_TRUE(RoomPanels().isEmpty());
    EXPECT_TRUE(AcList().isEmpty());
}

// The stored row fills all three fields. Channel 255 is then refused while the row keeps channel
// 1. Channel 2 is accepted and updates that same single row.
TEST_F(RoomClimate, WaterHeaterPanelRefusesChannel255AndSavesAGoodOne) {
    Sql("insert into Address_WaterHeater_Of_Room (RoomID, SubNetID, DeviceID, Channel) values (1, 1, 14, 1)");
    auto& p = ShowKind("Hall", "Water heater");
    settings::WaterHeaterPanel& w = *p.panWaterHeater;
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(QStringList({w.seSubnetID_WaterHeater->text(), w.seDeviceID_WaterHeater->text(),
                           w.seCH_WaterHeater->text()}),
              QStringList({"1", "14", "1"}));
    w.seCH_WaterHeater->setText("255");
    w.btnSave->Click();
    // Only the channel is selected here. Its value is still 1, so the refused save changed
    // nothing.
    EXPECT_EQ(Rows("Address_WaterHeater_Of_Room", {"Channel"}), QStringList({"1"}));
    EXPECT_TRUE(MemoLines(&p).first().endsWith("from 0 to 254."));
    w.seCH_WaterHeater->setText("2");
    w.btnSave->Click();
    EXPECT_EQ(Rows("Address_WaterHeater_Of_Room", {"RoomID", "SubNetID", "DeviceID", "Channel"}),
              QStringList({"1|1|14|2"}));
    EXPECT_TRUE(MemoLines(&p).first().endsWith("Saved."));
}

} // namespace
