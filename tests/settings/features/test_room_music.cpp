// The music of a room: the type lists, the NUVO zone number kept in one row
// per room, the copy of a music zone's rows into a room (every column, the
// delay too, in one transaction), deleting a source with its rows, and the
// music panel of the device configuration page (source names, command rows
// per source and type, copy, zone number).
#include "../settings_test.h"

#include "core/ui/language_files.h"
#include "core/ui/string_grid.h"
#include "core/ui/widgets.h"
#include "settings/features/device_config_page.h"
#include "settings/features/room_music_panel.h"
#include "settings/features/room_music_store.h"
#include "settings/objects/command_rows_panel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

using settingstest::SettingsTest;

namespace {

// RoomRows selects the columns in this order. In "1|1|4|x|2|1|76|3|4|5|6|0" that means RoomID 1,
// TypeID 1, ObjectID 4, Remark x, OrderID 2, SubNetID 1, DeviceID 76, CommandTypeID 3, the three
// parameters 4, 5, 6, and DelayMS 0.
const QString kColumns = "RoomID, TypeID, ObjectID, Remark, OrderID, SubNetID, DeviceID, CommandTypeID, "
                         "FirstParameter, SecondParameter, ThirdParameter, DelayMS";
// These are the four tables a room's music rows live in. A copy from a zone refills the first
// three and leaves the on/off table empty.
const char* const kRoomTables[] = {"Address_Music_source_of_room", "Address_Music_VOL_Of_Room",
                                   "Address_Music_PlayControl_of_Room", "Address_Music_onoff_of_Room"};

class RoomMusic : public SettingsTest {
  protected:
    void SetUp() override {
        SettingsTest::SetUp();
        // The first string adds the page's messages, the volume type names and the Music caption
        // the device combo is searched by. The second string names the rooms, sources 1 and 2 and
        // the two zones. Source 3 has no name.
        OpenLanguageText(settingstest::kTexts +
                             "[frmSettingsForZoneConfig]\n00006=The name exists.\n00007=Delete this source?\n"
                             "[Volume_Value_define]\n1=Up\n2=Down\n[DBSystem]\n00007=Music\n",
                         "[DBRoom]\n00001=Hall\n00002=Den\n[MusicButton1To6]\n00001=Radio\n00002=CD\n"
                         "[MacroMusic_ZoneName]\n00001=Lounge\n00002=Terrace\n");
        // Sections the shared texts hold already take their lines one by one.
        for (const auto& [section, key, text] :
             {std::tuple{"MSG_New", "00036", "Choose a zone."}, std::tuple{"MSG_New", "00037", "Copied."},
              std::tuple{"MSG_New", "00038", "Copy failed."}, std::tuple{"Public", "00004", "Failed."},
              std::tuple{"Public", "00011", "Saved."}})
            SetText(section, key, text);
        // Both rooms carry system 7, the Music caption, so the device combo offers Music for
        // either of them. There are three sources and two zones, and only zone 1 gets rows.
        SqlAll({"insert into Room (ID, PicName, OrderID, RemarkLanguage1) values (1, 'a.jpg', 1, 'Hall'), "
                "(2, 'b.jpg', 2, 'Den')",
                "insert into System_Of_Room (RoomID, SystemID) values (1, 7), (2, 7)",
                "insert into Define_Source_of_music (SourceID) values (1), (2), (3)",
                "insert into Macro_Music_Zone_Define (ZoneID, Remark) values (1, 'Lounge'), (2, 'Terrace')"});
        // Zone 1's rows, with remarks and delays of their own.
        for (const char* table :
             {"Macro_Music_Zone_Source", "Macro_Music_Zone_Volume", "Macro_Music_Play_Control"})
            Sql(QStringLiteral(
                    "insert into %1 (ZoneID, TypeID, ObjectID, OrderID, Remark, SubNetID, DeviceID, "
                    "CommandTypeID, FirstParameter, SecondParameter, ThirdParameter, DelayMS) values "
                    "(1, 2, 1, 1, 'it''s on', 1, 75, 9, 1, 2, 3, 250), "
                    "(1, 1, 4, 2, 'x', 1, 76, 3, 4, 5, 6, 0)")
                    .arg(table));
        // The rooms' own rows.
        for (const char* table : kRoomTables)
            Sql(QStringLiteral(
                    "insert into %1 (RoomID, TypeID, ObjectID, OrderID, SubNetID, DeviceID, DelayMS) "
                    "values (1, 1, 1, 1, 1, 99, 0), (1, 3, 1, 1, 1, 98, 0), (2, 1, 1, 1, 1, 97, 5)")
                    .arg(table));
    }
    // Rows are filtered on the room number followed by a bar, anchored at the start. So room 1
    // keeps "1|..." rows but would not keep "12|..." rows, and RoomID's place as the first column
    // of kColumns matters.
    QStringList RoomRows(const char* table, int room) {
        return SelectRows(table, kColumns, "RoomID, TypeID, ObjectID")
            .filter(QRegularExpression(QStringLiteral("^%1\\|").arg(room)));
    }
    // The room is chosen before Music, and each handler is called by hand after its combo index is
    // set.
    TfrmSettingsForZoneConfig& ShowMusic(const QString& room = "Hall") {
        auto& p = Open<TfrmSettingsForZoneConfig>();
        p.cboZoneName->setCurrentIndex(p.cboZoneName->findText(room));
        p.cboZoneNameClick();
        p.cboDevice->setCurrentIndex(p.cboDevice->findText("Music"));
        p.cboDeviceClick();
        return p;
    }
    QStringList MemoLines(QWidget* p) {
        return Find<QPlainTextEdit>(p, "memo")->toPlainText().split('\n', Qt::SkipEmptyParts);
    }
    // Collecting starts at row 1 and leaves row 0 out. This matches the tests, where
    // setCurrentCell(1, ...) picks the first listed source.
    static QStringList Captions(const QTableWidget* list, int column) {
        QStringList texts;
        for (int row = 1; row < list->rowCount(); ++row)
            texts << ui::GridText(list, row, column);
        return texts;
    }
};

// ---- The store -------------------------------------------------------------------------

TEST_F(RoomMusic, TypeListsAndZones) {
    const QSqlDatabase db = PanelDb();
    // The lists of volume, play control and on/off types are fixed. Zones come from
    // Macro_Music_Zone_Define and sources from Define_Source_of_music, both ordered by ID.
    EXPECT_EQ(settings::ReadMusicVolumeTypes(db), (std::vector<int>{1, 2, 3, 4, 7})); // never 5 and 6
    EXPECT_EQ(settings::ReadMusicPlayControlTypes(db), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(settings::ReadMusicOnOffTypes(db), (std::vector<int>{0, 1}));
    EXPECT_EQ(settings::ReadMusicZones(db), (std::vector<int>{1, 2}));
    EXPECT_EQ(settings::ReadMusicSources(db), (std::vector<int>{1, 2, 3}));
}

// Room 1 is saved with 3 and then with 5, and that updates the one row. Zero is accepted for room
// 2. -1 is refused and leaves room 1 at 5.
TEST_F(RoomMusic, NuvoZoneIsAddedOnceThenUpdated) {
    const QSqlDatabase db = PanelDb();
    EXPECT_FALSE(settings::ReadNuvoZone(db, 1));
    ASSERT_TRUE(settings::SaveNuvoZone(db, 1, 3));
    ASSERT_TRUE(settings::SaveNuvoZone(db, 2, 0));
    ASSERT_TRUE(settings::SaveNuvoZone(db, 1, 5));
    EXPECT_FALSE(settings::SaveNuvoZone(db, 1, -1));
    EXPECT_EQ(Rows("Address_Music_Using_ZoneID_Of_NUVO", {"RoomID", "UsingZoneID"}, "RoomID"),
              QStringList({"1|5", "2|0"}));
    EXPECT_EQ(settings::ReadNuvoZone(db, 1), 5);
}

// Zone 1's two rows in each of the three tables become room 1's rows, ordered by TypeID. The quote
// in "it's on" and the 250 ms delay survive the copy. Room 1's old rows of types 1 and 3 are gone.
// The on/off table has no zone rows, so it is only emptied.
TEST_F(RoomMusic, CopyFromZoneReplacesTheRoomsRowsWithEveryColumn) {
    ASSERT_TRUE(settings::CopyMusicFromZone(PanelDb(), 1, 1));
    const QStringList copied = {"1|1|4|x|2|1|76|3|4|5|6|0", "1|2|1|it's on|1|1|75|9|1|2|3|250"};
    EXPECT_EQ(RoomRows("Address_Music_source_of_room", 1), copied);
    EXPECT_EQ(RoomRows("Address_Music_VOL_Of_Room", 1), copied);
    EXPECT_EQ(RoomRows("Address_Music_PlayControl_of_Room", 1), copied);
    EXPECT_TRUE(RoomRows("Address_Music_onoff_of_Room", 1).isEmpty());
    // The other room keeps its rows.
    for (const char* table : kRoomTables)
        EXPECT_EQ(RoomRows(table, 2), QStringList({"2|1|1||1|1|97|3|0|0|0|5"})) << table;
    // A zone without rows empties the room.
    ASSERT_TRUE(settings::CopyMusicFromZone(PanelDb(), 1, 2));
    // Zone 2 has no rows, so the copy clears room 1 in all four tables. In room 2's untouched
    // rows, the columns the fixture never set read back as an empty remark, a 3 and zeros.
    for (const char* table : kRoomTables)
        EXPECT_TRUE(RoomRows(table, 1).isEmpty()) << table;
}

// A snapshot of all four tables is taken before the copy. The copy removes room 1's rows before
// inserting, so matching the snapshot afterwards shows that those removals were undone along with
// the refused insert.
TEST_F(RoomMusic, AFailedCopyLeavesTheRoomAsItWas) {
    QStringList before;
    for (const char* table : kRoomTables)
        before << RoomRows(table, 1);
    // The last of the three copies fails.
    Sql("create trigger no_volume before insert on Address_Music_VOL_Of_Room "
        "begin select raise(abort, 'refused'); end");
    EXPECT_FALSE(settings::CopyMusicFromZone(PanelDb(), 1, 1));
    QStringList after;
    for (const char* table : kRoomTables)
        after << RoomRows(table, 1);
    EXPECT_EQ(after, before);
}

// Source 3 has rows in the status table, in zone 1's source rows and in both rooms' source rows of
// type 3. Source 1 keeps its own status row, which must survive.
TEST_F(RoomMusic, DeletingASourceDeletesItsRowsEverywhere) {
    Sql("insert into Macro_Music_Read_Source_Status (SourceID, ObjectID, OrderID) values (3, 1, 1), (1, 1, "
        "1)");
    Sql("insert into Macro_Music_Zone_Source (ZoneID, TypeID, ObjectID, OrderID) values (1, 3, 1, 1)");
    ASSERT_TRUE(settings::DeleteMusicSource(PanelDb(), 3));
    EXPECT_EQ(settings::ReadMusicSources(PanelDb()), (std::vector<int>{1, 2}));
    EXPECT_EQ(SelectRows("Address_Music_source_of_room", "RoomID, TypeID", "RoomID, TypeID"),
              QStringList({"1|1", "2|1"}));
    // Zone 1 keeps its types 1 and 2 from SetUp, and only the added type 3 row is gone.
    EXPECT_EQ(Rows("Macro_Music_Zone_Source", {"TypeID"}, "TypeID"), QStringList({"1", "2"}));
    EXPECT_EQ(Rows("Macro_Music_Read_Source_Status", {"SourceID"}), QStringList({"1"}));
    // Type 3 of the volume list is not a source: it stays.
    EXPECT_EQ(RoomRows("Address_Music_VOL_Of_Room", 1).size(), 2);
    // The next source takes the ID again and starts without rows.
    EXPECT_EQ(settings::InsertMusicSource(PanelDb()), 3);
    // The count reads the table directly. Zero means the old type 3 rows were deleted, not merely
    // left unlisted.
    EXPECT_EQ(SqlValue("select count(*) from Address_Music_source_of_room where TypeID = 3").toInt(), 0);
}

// ---- The panel -------------------------------------------------------------------------

TEST_F(RoomMusic, PanelListsSourcesTypesAndTheChosenOwnersRows) {
    auto& p = ShowMusic();
    settings::RoomMusicPanel& m = *p.panMusic;
    ASSERT_TRUE(m.isVisible());
    // The on/off tab is hidden, yet onOffRows still follows the room, as checked below.
    EXPECT_FALSE(m.pagemusic->isTabVisible(settings::RoomMusicPanel::kOnOffTab));
    EXPECT_EQ(Captions(m.lsvSource, 2), QStringList({"Radio", "CD", "3"})); // no name: the ID
    EXPECT_EQ(Captions(m.lsvVolume_Type, 1), QStringList({"1", "2", "3", "4", "7"}));
    // Column 2 names volume type 1 from [Volume_Value_define], while column 1 holds the raw type
    // numbers.
    EXPECT_EQ(Captions(m.lsvVolume_Type, 2).first(), "Up");
    EXPECT_EQ(m.lblSourceIDValue->text(), "1");
    EXPECT_EQ(m.editSourceName_modify->text(), "Radio");
    // The arrows wrap round and move the list's choice only: the Modify
    // group keeps its source (the one Save and Delete act on).
    Click(m.imgPrevios_source);
    // Previous from the first row wraps to row 3, the last of the three sources, and Next from row
    // 3 wraps back to row 1.
    EXPECT_EQ(m.lsvSource->currentRow(), 3);
    Click(m.imgNext_Source);
    EXPECT_EQ(m.lsvSource->currentRow(), 1);
    Click(m.imgNext_Source);
    EXPECT_EQ(m.lsvSource->currentRow(), 2);
    EXPECT_EQ(m.lblSourceIDValue->text(), "1");
    EXPECT_EQ(m.editSourceName_modify->text(), "Radio");
    // The first source's rows of this room; choosing another source shows its own.
    EXPECT_EQ(m.sourceRows->Owner(), (settings::CommandOwner{15, {1, 1}}));
    EXPECT_EQ(m.sourceRows->ListedIDs().size(), 1u);
    m.lsvSource_ZS->setCurrentCell(2, 1);
    EXPECT_EQ(m.sourceRows->Owner(), (settings::CommandOwner{15, {1, 2}}));
    EXPECT_TRUE(m.sourceRows->ListedIDs().empty());
    // Play control type 3 is chosen. The source list, still on type 2, shows no objects. The
    // on/off owner starts at type 0, the first on/off type.
    m.lsvControlType->setCurrentCell(3, 1);
    EXPECT_EQ(m.playRows->Owner(), (settings::CommandOwner{17, {1, 3}}));
    EXPECT_EQ(m.sourceRows->objects->Count(), 0);
    EXPECT_EQ(m.onOffRows->Owner(), (settings::CommandOwner{18, {1, 0}}));
    // Another room: the same choices, its own rows.
    p.cboZoneName->setCurrentIndex(p.cboZoneName->findText("Den"));
    p.cboZoneNameClick();
    EXPECT_EQ(m.volumeRows->Owner(), (settings::CommandOwner{16, {2, 1}}));
    EXPECT_EQ(m.volumeRows->ListedIDs().size(), 1u);
}

// " Radio " matches the existing "Radio" once its spaces are trimmed, so it is refused and no
// source is added. "radio" differs only in case, so it becomes source 4, and its name goes to key
// 00004.
TEST_F(RoomMusic, SourceNamesAreUniqueAndCaseSensitive) {
    auto& p = ShowMusic();
    settings::RoomMusicPanel& m = *p.panMusic;
    m.editSourceName_add->setText(" Radio ");
    m.imgAdd_SourceClick();
    EXPECT_EQ(settings::ReadMusicSources(PanelDb()).size(), 3u);
    EXPECT_TRUE(MemoLines(&p).first().endsWith("The name exists."));
    m.editSourceName_add->setText("radio");
    m.imgAdd_SourceClick();
    EXPECT_EQ(settings::ReadMusicSources(PanelDb()), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(LanguageFiles.NamesIni.ReadString("MusicButton1To6", "00004", {}), "radio");
    EXPECT_EQ(Captions(m.lsvSource, 2).last(), "radio");
    // Renaming to its own name is fine; to another source's name is not.
    m.lsvSource->setCurrentCell(2, 1);
    ASSERT_EQ(m.lblSourceIDValue->text(), "2");
    const int lines = MemoLines(&p).size();
    m.imgSave_SourceClick();
    EXPECT_EQ(MemoLines(&p).size(), lines);
    m.editSourceName_modify->setText("Radio");
    m.imgSave_SourceClick();
    EXPECT_EQ(MemoLines(&p).size(), lines + 1);
    EXPECT_EQ(LanguageFiles.NamesIni.ReadString("MusicButton1To6", "00002", {}), "CD");
    m.editSourceName_modify->setText("Disc");
    m.imgSave_SourceClick();
    EXPECT_EQ(LanguageFiles.NamesIni.ReadString("MusicButton1To6", "00002", {}), "Disc");
    // The renamed source shows at once in the other source list as well.
    EXPECT_EQ(Captions(m.lsvSource_ZS, 2)[1], "Disc");
}

// Row 1 is source 1. With the answer No nothing is deleted. With Yes the question appends the name
// in parentheses, the source and its room rows of type 1 go, and the group moves on to source 2.
TEST_F(RoomMusic, DeletingTheChosenSourceAsksFirst) {
    auto& p = ShowMusic();
    settings::RoomMusicPanel& m = *p.panMusic;
    m.lsvSource->setCurrentCell(1, 1);
    notifier.answer = ui::kIdNo;
    m.imgDelete_sourceClick();
    EXPECT_EQ(settings::ReadMusicSources(PanelDb()).size(), 3u);
    notifier.answer = ui::kIdYes;
    m.imgDelete_sourceClick();
    EXPECT_EQ(notifier.texts.last(), "Delete this source?(Radio)");
    EXPECT_EQ(settings::ReadMusicSources(PanelDb()), (std::vector<int>{2, 3}));
    EXPECT_EQ(SqlValue("select count(*) from Address_Music_source_of_room where TypeID = 1").toInt(), 0);
    EXPECT_EQ(m.lblSourceIDValue->text(), "2");
}

// The arrows leave the Modify group as it is: Save renames and Delete
// deletes the source it shows (the question names that one), not the one
// the arrows reached; a touch on the reached row brings it into the group.
TEST_F(RoomMusic, SaveAndDeleteActOnTheModifyGroupsSourceNotTheArrowsChoice) {
    // Two Next clicks take the list from row 1 to row 3, but the group still holds source 1, so
    // Save renames source 1 to "Tuner".
    auto& p = ShowMusic();
    settings::RoomMusicPanel& m = *p.panMusic;
    ASSERT_EQ(m.lblSourceIDValue->text(), "1");
    Click(m.imgNext_Source);
    Click(m.imgNext_Source);
    ASSERT_EQ(m.lsvSource->currentRow(), 3);
    m.editSourceName_modify->setText("Tuner");
    m.imgSave_SourceClick();
    EXPECT_EQ(LanguageFiles.NamesIni.ReadString("MusicButton1To6", "00001", {}), "Tuner");
    EXPECT_EQ(Captions(m.lsvSource, 2), QStringList({"Tuner", "CD", "3"}));
    // The lists read again: the group shows the list's choice.
    EXPECT_EQ(m.lblSourceIDValue->text(), "3");

    // Previous moves the list to row 2, while the group shows source 3 after the reload. Delete
    // therefore asks about "3". After the deletion row 2 is still current and the group shows
    // source 2.
    Click(m.imgPrevios_source);
    ASSERT_EQ(m.lsvSource->currentRow(), 2);
    notifier.answer = ui::kIdNo;
    m.imgDelete_sourceClick();
    EXPECT_EQ(notifier.texts.last(), "Delete this source?(3)");
    EXPECT_EQ(settings::ReadMusicSources(PanelDb()).size(), 3u);
    notifier.answer = ui::kIdYes;
    m.imgDelete_sourceClick();
    EXPECT_EQ(settings::ReadMusicSources(PanelDb()), (std::vector<int>{1, 2}));
    EXPECT_EQ(m.lsvSource->currentRow(), 2);
    EXPECT_EQ(m.lblSourceIDValue->text(), "2");

    // A touch on the row the arrows chose shows it in the group.
    Click(m.imgPrevios_source);
    ASSERT_EQ(m.lsvSource->currentRow(), 1);
    EXPECT_EQ(m.lblSourceIDValue->text(), "2");
    // The click lands in the middle of row 1's name cell, which is what brings source 1 into the
    // group.
    const QRect cell = m.lsvSource->visualRect(m.lsvSource->model()->index(1, 2));
    Click(m.lsvSource->viewport(), cell.center());
    EXPECT_EQ(m.lblSourceIDValue->text(), "1");
    EXPECT_EQ(m.editSourceName_modify->text(), "Tuner");
}

// With no zone chosen, the memo gets two numbered lines, the newest first. Room 1's two source
// rows stay as they were.
TEST_F(RoomMusic, CopyNeedsAZoneAndReportsItsOutcome) {
    auto& p = ShowMusic();
    settings::RoomMusicPanel& m = *p.panMusic;
    m.imgCopyDataClick();
    EXPECT_EQ(MemoLines(&p).join('/'), "2.Copy failed./1.Choose a zone.");
    EXPECT_EQ(RoomRows("Address_Music_source_of_room", 1).size(), 2);
    m.cboZone_of_copy->setCurrentIndex(m.cboZone_of_copy->findText("Lounge"));
    m.imgCopyDataClick();
    EXPECT_TRUE(MemoLines(&p).first().endsWith("Copied."));
    EXPECT_EQ(RoomRows("Address_Music_VOL_Of_Room", 1).size(), 2);
    // The lists show the copied rows at once.
    m.lsvSource_ZS->setCurrentCell(2, 1);
    EXPECT_EQ(m.sourceRows->ListedIDs(), std::vector<int>{1});
}

// Hall has no NUVO row, so the field starts empty. Letters, an empty text, a negative number and a
// decimal are each refused with the message, and none of them writes a row.
TEST_F(RoomMusic, NuvoZoneNumberMustBeANumber) {
    auto& p = ShowMusic();
    settings::RoomMusicPanel& m = *p.panMusic;
    EXPECT_TRUE(m.editZoneID->text().isEmpty());
    for (const char* bad : {"abc", "", "-1", "2.5"}) {
        m.editZoneID->setText(bad);
        m.imgSave_in_ZoneIDClick();
        EXPECT_TRUE(MemoLines(&p).first().endsWith("Please enter a whole number.")) << bad;
    }
    EXPECT_TRUE(Rows("Address_Music_Using_ZoneID_Of_NUVO", {"RoomID"}).isEmpty());
    m.editZoneID->setText("3");
    m.imgSave_in_ZoneIDClick();
    // A leading space is accepted. The second save updates room 1's single row from 3 to 4.
    m.editZoneID->setText(" 4");
    m.imgSave_in_ZoneIDClick();
    EXPECT_TRUE(MemoLines(&p).first().endsWith("Saved."));
    EXPECT_EQ(Rows("Address_Music_Using_ZoneID_Of_NUVO", {"RoomID", "UsingZoneID"}), QStringList({"1|4"}));
    p.cboZoneName->setCurrentIndex(p.cboZoneName->findText("Den"));
    p.cboZoneNameClick();
    // Den has no row, so the field is emptied instead of keeping Hall's 4.
    EXPECT_TRUE(m.editZoneID->text().isEmpty());
    p.cboZoneName->setCurrentIndex(p.cboZoneName->findText("Hall"));
    p.cboZoneNameClick();
    EXPECT_EQ(m.editZoneID->text(), "4");
}

} // namespace
