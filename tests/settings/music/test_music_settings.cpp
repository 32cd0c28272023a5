// The music settings page: names of zones and sources, the command-row tabs,
// the status-request switch, the synchronous address, the music backup and
// restore groups and the NUVO defaults with a fake gateway stage.
#include "music_test.h"
#include "tests/support/build_paths.h"

#include "../../pages/demo_house.h"
#include "tools/busdev/rs232_model.h"
#include "tools/skingen/skin_pictures.h"

#include "core/bus/bus_state.h"
#include "core/bus/rs232_gateway.h"
#include "core/data/database.h"
#include "core/ui/drawn_tabs.h"
#include "core/ui/keyboard.h"
#include "core/ui/string_grid.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"
#include "settings/music/music_names_panel.h"
#include "settings/music/music_settings_page.h"
#include "settings/music/music_store.h"
#include "settings/music/music_transfer_panels.h"
#include "settings/music/rs232_panels.h"
#include "settings/objects/command_rows_panel.h"
#include "tests/support/full_database_disk.h"
#include "tests/support/touch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

using musictest::MusicTest;
namespace music = settings::music;

namespace {

QStringList Items(const QTableWidget* list) {
    QStringList items;
    for (int r = 1; r <= ui::GridFilledRows(list); ++r)
        items << ui::GridText(list, r, 1) + '|' + ui::GridText(list, r, 2);
    return items;
}

QStringList ComboItems(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

class MusicSettings : public MusicTest {
  protected:
    Tfrmsettings_Music& OpenMusic() { return Open<Tfrmsettings_Music>(); }
    // The memo's lines, newest first, without their numbers.
    QStringList MemoLines(const Tfrmsettings_Music& page) const {
        QStringList lines;
        for (const QString& line : Find<QPlainTextEdit>(&page, "memo")->toPlainText().split('\n'))
            lines << line.section('.', 1);
        return lines;
    }
    QString Memo(const Tfrmsettings_Music& page) const { return MemoLines(page).first(); }
    // Chooses a row (counted from 0) of a list, shown or not.
    static void SelectRow(QTableWidget* list, int row) { list->setCurrentCell(row + 1, 1); }
    static QStringList RowIDs(const music::MusicRowsTab* tab) {
        QStringList ids;
        for (int id : tab->rows->ListedIDs())
            ids << QString::number(id);
        return ids;
    }
};

TEST_F(MusicSettings, ListsShowNamesOrIDsAndLeaveOutVolumeActionsFiveAndSix) {
    Sql("insert into Macro_Music_Zone_Define (ZoneID, Remark) values (3, 'Unnamed')");
    auto& page = OpenMusic();
    EXPECT_EQ(Items(page.zoneNames->lsv), (QStringList{"1|Lounge", "2|Kitchen", "3|3"}));
    EXPECT_EQ(Items(page.sourceNames->lsv), (QStringList{"1|Radio", "2|CD"}));
    EXPECT_EQ(ComboItems(page.rowsZS->combo), (QStringList{"Lounge", "Kitchen", "3"}));
    EXPECT_EQ(Items(page.rowsReadSource->list), (QStringList{"1|Radio", "2|CD"}));
    QStringList volume;
    for (const QString& item : Items(page.rowsVolume->list))
        volume << item.section('|', 0, 0);
    EXPECT_EQ(volume, (QStringList{"1", "2", "3", "4", "7"}));
    EXPECT_EQ(ComboItems(page.rowsAllonoff->combo).size(), 2);
    // The first zone's first source shows its two rows; the address fields
    // hold the address of the first source row.
    EXPECT_EQ(RowIDs(page.rowsZS), (QStringList{"1", "2"}));
    EXPECT_EQ(page.seSubnetID->text(), "1");
    EXPECT_EQ(page.seDeviceID->text(), "75");
    // With the status requests off their lists are hidden.
    EXPECT_FALSE(page.chkIsNUVO->isChecked());
    EXPECT_TRUE(page.pageNUVO->isHidden());
}

TEST_F(MusicSettings, ZoneNamesAreUniqueAsShownAndAReusedIDStartsWithoutRows) {
    SetText("frmsettings_Music", "00005", "Name used");
    Sql("insert into Macro_Music_Zone_Define (ZoneID, Remark) values (3, '')");
    AddCommandRows("Macro_Music_Zone_Source", {"ZoneID", "TypeID"}, {3, 1}, {{1, 75, 9, 61}});
    AddCommandRows("Macro_Music_Zone_Volume", {"ZoneID", "TypeID"}, {3, 1}, {{1, 75, 9, 62}});
    AddCommandRows("Macro_Music_Play_Control", {"ZoneID", "TypeID"}, {3, 1}, {{1, 75, 9, 63}});
    AddCommandRows("Macro_Music_Read_Zone_Status", {"ZoneID"}, {3}, {{1, 75, 9, 64}});
    auto& page = OpenMusic();
    music::MusicNamesPanel& zones = *page.zoneNames;
    // Zone 3 has no name: it is shown as "3", and "3" is taken.
    for (const char* taken : {"3", " Lounge "}) {
        Find<QPlainTextEdit>(&page, "memo")->clear();
        zones.editName_add->setText(taken);
        zones.btnAdd->Click();
        EXPECT_EQ(MemoLines(page), QStringList{"Name used"}) << taken;
    }
    EXPECT_EQ(music::ReadZoneIDs(PanelDb()), (std::vector<int>{1, 2, 3}));

    // Renaming: not to another zone's name, but to its own.
    SelectRow(zones.lsv, 1);
    EXPECT_EQ(zones.lblIDValue->text(), "2");
    zones.editName_modify->setText("Lounge");
    zones.btnSave->Click();
    EXPECT_EQ(Context().Name("MacroMusic_ZoneName", "00002"), "Kitchen");
    zones.editName_modify->setText(" Dining ");
    zones.btnSave->Click();
    EXPECT_EQ(Context().Name("MacroMusic_ZoneName", "00002"), "Dining");
    EXPECT_EQ(ComboItems(page.rowsVolume->combo), (QStringList{"Lounge", "Dining", "3"}));

    // Deleting zone 3 deletes its rows with it (zone 1's stay); a new zone
    // takes ID 3 and starts without rows.
    const int zoneOneRows = SqlValue("select count(*) from Macro_Music_Zone_Source where ZoneID=1").toInt();
    SelectRow(zones.lsv, 2);
    zones.btnDelete->Click();
    EXPECT_EQ(music::ReadZoneIDs(PanelDb()), (std::vector<int>{1, 2}));
    for (const char* table : {"Macro_Music_Zone_Source", "Macro_Music_Zone_Volume",
                              "Macro_Music_Play_Control", "Macro_Music_Read_Zone_Status"})
        EXPECT_EQ(SqlValue(QStringLiteral("select count(*) from %1 where ZoneID=3").arg(table)).toInt(), 0)
            << table;
    EXPECT_EQ(SqlValue("select count(*) from Macro_Music_Zone_Source where ZoneID=1").toInt(), zoneOneRows);
    zones.editName_add->setText(" Garden ");
    zones.btnAdd->Click();
    EXPECT_EQ(SelectRows("Macro_Music_Zone_Define", "ZoneID, Remark", "ZoneID").last(), "3| Garden ");
    EXPECT_EQ(Context().Name("MacroMusic_ZoneName", "00003"), "Garden");
    page.rowsZS->combo->setCurrentIndex(2);
    page.rowsZS->Refresh();
    EXPECT_TRUE(RowIDs(page.rowsZS).isEmpty());
}

TEST_F(MusicSettings, AZoneOrSourceDeleteThatFailsHalfwayDeletesNothing) {
    // A statement in the middle fails: the owner and its earlier rows stay.
    Sql("alter table Macro_Music_Play_Control rename to Play_Control_Gone");
    Sql("alter table Macro_Music_Read_Source_Status rename to Source_Status_Gone");
    const QStringList before =
        SelectRows("Macro_Music_Zone_Source", "ZoneID, TypeID, ObjectID", "ZoneID, TypeID");
    EXPECT_FALSE(music::DeleteZone(PanelDb(), 1));
    EXPECT_FALSE(music::DeleteSource(PanelDb(), 2));
    EXPECT_EQ(music::ReadZoneIDs(PanelDb()), (std::vector<int>{1, 2}));
    EXPECT_EQ(music::ReadSourceIDs(PanelDb()), (std::vector<int>{1, 2}));
    EXPECT_EQ(SelectRows("Macro_Music_Zone_Source", "ZoneID, TypeID, ObjectID", "ZoneID, TypeID"), before);
}

TEST_F(MusicSettings, EachTabGivesItsRowsTheOwnerOfItsPickers) {
    Sql("update Macro_Music_NUVO set IsNUVO=1");
    auto& page = OpenMusic();
    EXPECT_TRUE(page.chkIsNUVO->isChecked());
    EXPECT_FALSE(page.pageNUVO->isHidden());
    // The combo keeps its place over a reload, the list its selected item.
    page.rowsZS->combo->setCurrentIndex(1);
    SelectRow(page.rowsZS->list, 1);
    page.LoadData();
    EXPECT_EQ(page.rowsZS->rows->Owner(), (settings::CommandOwner{music::kZoneSourceKind, {2, 2}}));
    EXPECT_EQ(RowIDs(page.rowsZS), QStringList{"1"});
    struct Case {
        music::MusicRowsTab* tab;
        settings::CommandOwner owner;
        int rows;
    };
    SelectRow(page.rowsPlay->list, 2);
    SelectRow(page.rowsReadSource->list, 1);
    const Case cases[] = {
        {page.rowsVolume, {music::kZoneVolumeKind, {1, 1}}, 1},
        {page.rowsPlay, {music::kPlayControlKind, {1, 3}}, 1},
        {page.rowsAllonoff, {music::kAllOnOffKind, {0}}, 0},
        {page.rowsReadZone, {music::kReadZoneStatusKind, {1}}, 1},
        {page.rowsReadSource, {music::kReadSourceStatusKind, {2}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab->objectName().toStdString());
        EXPECT_EQ(c.tab->rows->Owner(), c.owner);
        EXPECT_EQ(c.tab->rows->objects->Count(), c.rows);
    }
    // Switching the requests off hides the lists and writes the switch.
    page.chkIsNUVO->click();
    EXPECT_TRUE(page.pageNUVO->isHidden());
    EXPECT_FALSE(music::ReadStatusRequest(PanelDb()));
}

TEST_F(MusicSettings, CopiedRowsKeepTheirOrderInAnEmptyListAndFollowTheListOtherwise) {
    Sql("update Macro_Music_Zone_Source set OrderID = OrderID + 4 where ZoneID=1 and TypeID=1"); // 5, 6
    auto& page = OpenMusic();
    settings::CommandRowsPanel& rows = *page.rowsZS->rows;
    ASSERT_EQ(rows.Owner(), (settings::CommandOwner{music::kZoneSourceKind, {1, 1}}));
    for (int i = 0; i < 2; ++i)
        rows.objects->SetTicked(rows.ListedIDs()[size_t(i)], true);
    rows.btnCopy->Click();
    // Copying with nothing ticked keeps the clipboard.
    rows.btnDeselectAll->Click();
    rows.btnCopy->Click();
    // Zone 1, source 2 has no rows: the copied order stays.
    SelectRow(page.rowsZS->list, 1);
    ASSERT_EQ(rows.Owner(), (settings::CommandOwner{music::kZoneSourceKind, {1, 2}}));
    rows.btnPaste->Click();
    const QString columns = "ObjectID, OrderID, FirstParameter, Remark";
    const QString where = "Macro_Music_Zone_Source where ZoneID=1 and TypeID=2";
    EXPECT_EQ(SelectRows(where, columns, "ObjectID"), (QStringList{"1|5|1|", "2|6|2|it's \"quoted\""}));
    // Into rows already there: each new row's order is its new ObjectID.
    rows.btnPaste->Click();
    EXPECT_EQ(SelectRows(where, columns, "ObjectID"),
              (QStringList{"1|5|1|", "2|6|2|it's \"quoted\"", "3|3|1|", "4|4|2|it's \"quoted\""}));
    EXPECT_EQ(rows.lblTotalObjectsValue->text(), "4");
}

// Rows an installer put in another order than their ObjectIDs go out in
// the order they went out in again after a copy and a paste into a list with
// rows (the paste numbers them in the clipboard's order): the general music
// page sends a source's rows by OrderID, the zone and source status reads by
// ObjectID, and each tab copies its rows in that order.
TEST_F(MusicSettings, PastedRowsGoOutInTheOrderTheCopiedRowsWentOutIn) {
    // Zone 1, source 1 sends row 2 (parameter 2) before row 1 (parameter 1).
    Sql("update Macro_Music_Zone_Source set OrderID = 3 - ObjectID where ZoneID=1 and TypeID=1");
    // Zone 2's and source 1's status rows: ObjectID 1 (parameter 1, OrderID 2),
    // ObjectID 2 (parameter 2, OrderID 1), sent "1 2".
    AddCommandRows("Macro_Music_Read_Zone_Status", {"ZoneID"}, {2}, {{1, 75, 9, 1}, {1, 75, 9, 2}});
    AddCommandRows("Macro_Music_Read_Source_Status", {"SourceID"}, {1}, {{1, 75, 9, 1}, {1, 75, 9, 2}});
    Sql("update Macro_Music_Read_Zone_Status set OrderID = 3 - ObjectID where ZoneID=2");
    Sql("update Macro_Music_Read_Source_Status set OrderID = 3 - ObjectID where SourceID=1");
    Sql("update Macro_Music_NUVO set IsNUVO=1");
    auto& page = OpenMusic();
    struct Case {
        const char* name;
        music::MusicRowsTab* tab;
        const char* table;
        const char* sentBy;
        const char* source; // the owner copied from, then the owner pasted into
        const char* target;
        std::function<void()> chooseSource, chooseTarget;
        settings::CommandOwner targetOwner;
        std::string sourceSent, targetSent;
    };
    const Case cases[] = {
        {"source control",
         page.rowsZS,
         "Macro_Music_Zone_Source",
         "OrderID, ObjectID",
         "ZoneID=1 and TypeID=1",
         "ZoneID=2 and TypeID=2",
         [] {},
         [&] {
             page.rowsZS->combo->setCurrentIndex(1);
             SelectRow(page.rowsZS->list, 1);
         },
         {music::kZoneSourceKind, {2, 2}},
         "2 1",
         "32 2 1"},
        {"zone status",
         page.rowsReadZone,
         "Macro_Music_Read_Zone_Status",
         "ObjectID",
         "ZoneID=2",
         "ZoneID=1",
         [&] { SelectRow(page.rowsReadZone->list, 1); },
         [&] { SelectRow(page.rowsReadZone->list, 0); },
         {music::kReadZoneStatusKind, {1}},
         "1 2",
         "16 1 2"},
        {"source status",
         page.rowsReadSource,
         "Macro_Music_Read_Source_Status",
         "ObjectID",
         "SourceID=1",
         "SourceID=2",
         [&] { SelectRow(page.rowsReadSource->list, 0); },
         [&] { SelectRow(page.rowsReadSource->list, 1); },
         {music::kReadSourceStatusKind, {2}},
         "1 2",
         "192 1 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first parameters of an owner's rows in the order they are sent in.
        const auto sent = [&](const char* owner) {
            return SelectRows(QStringLiteral("%1 where %2").arg(c.table, owner), "FirstParameter", c.sentBy)
                .join(' ')
                .toStdString();
        };
        ASSERT_EQ(sent(c.source), c.sourceSent);
        settings::CommandRowsPanel& rows = *c.tab->rows;
        c.chooseSource();
        ASSERT_EQ(rows.objects->Count(), 2);
        rows.btnSelAll->Click();
        rows.btnCopy->Click();
        c.chooseTarget();
        ASSERT_EQ(rows.Owner(), c.targetOwner);
        rows.btnPaste->Click();
        EXPECT_EQ(sent(c.target), c.targetSent);
    }
}

TEST_F(MusicSettings, TheSynchronousAddressIsCheckedAskedForAndWrittenEverywhere) {
    auto& page = OpenMusic();
    const QStringList before = Addresses();
    struct Case {
        const char* subnet;
        const char* device;
        int answer;
        bool written;
    };
    const Case cases[] = {{"1", "255", ui::kIdYes, false},
                          {"", "20", ui::kIdYes, false},
                          {"2", "20", ui::kIdNo, false},
                          {"2", "20", ui::kIdYes, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.subnet) + "/" + c.device);
        notifier.texts.clear();
        notifier.answer = c.answer;
        page.seSubnetID->setText(c.subnet);
        page.seDeviceID->setText(c.device);
        page.btnSaveAddress->Click();
        // Refused numbers ask nothing.
        EXPECT_EQ(notifier.texts.size(), QString(c.device) == "255" || QString(c.subnet).isEmpty() ? 0 : 1);
        if (!c.written) {
            EXPECT_EQ(Addresses(), before);
        }
    }
    for (const QString& row : Addresses())
        EXPECT_TRUE(row.endsWith(":2|20")) << row.toStdString();
    EXPECT_EQ(Addresses().size(), 6);
    EXPECT_EQ(ui::GridText(page.rowsZS->rows->lsvObject, 1, 4), "2");
    EXPECT_EQ(ui::GridText(page.rowsZS->rows->lsvObject, 1, 5), "20");
}

TEST_F(MusicSettings, BackupAndRestoreGroupsAskReportAndReload) {
    SetText("MSG_New", "00042", "No backup file");
    SetText("MSG_New", "00048", "Restored");
    SetText("MSG_New", "00049", "Not restored");
    SetText("MSG_New", "00050", "Backed up");
    SetText("MSG_New", "00052", "No restore file");
    auto& page = OpenMusic();
    QStringList asked;
    const QString file = Path("music backup.db");
    page.ChooseFile = [&](bool save) {
        asked << (save ? "save" : "open");
        return " " + file + " ";
    };
    music::MusicBackupPanel& backup = *page.musicBackup;
    music::MusicRestorePanel& restore = *page.musicRestore;
    backup.btnBackup->Click();
    EXPECT_TRUE(Memo(page).startsWith("No backup file"));
    backup.btnBrowse->Click();
    EXPECT_EQ(backup.Path(), file);
    backup.btnBackup->Click();
    EXPECT_TRUE(Memo(page).startsWith("Backed up"));
    EXPECT_TRUE(music::CheckMusicFile(PanelDb(), file).isEmpty());

    restore.btnRestore->Click();
    EXPECT_TRUE(Memo(page).startsWith("No restore file"));
    restore.btnBrowse->Click();
    EXPECT_EQ(asked, (QStringList{"save", "open"}));
    EXPECT_EQ(restore.Path(), file);
    // A third zone comes and goes with the restore; No restores nothing.
    Sql("insert into Macro_Music_Zone_Define (ZoneID, Remark) values (3, '')");
    page.LoadData();
    notifier.answer = ui::kIdNo;
    restore.btnRestore->Click();
    EXPECT_TRUE(Memo(page).startsWith("Not restored"));
    EXPECT_EQ(music::ReadZoneIDs(PanelDb()).size(), 3u);
    notifier.answer = ui::kIdYes;
    page.pageMusic->setCurrentIndex(10);
    restore.btnRestore->Click();
    EXPECT_TRUE(Memo(page).startsWith("Restored"));
    EXPECT_EQ(Items(page.zoneNames->lsv), (QStringList{"1|Lounge", "2|Kitchen"}));
    EXPECT_EQ(page.pageMusic->currentIndex(), 0);

    // The panel's own database is refused as either file.
    backup.SetPath(Path("Database/DB.db"));
    backup.btnBackup->Click();
    EXPECT_TRUE(Memo(page).startsWith("The panel's own database"));
    restore.SetPath(Path("Database/DB.db"));
    restore.btnRestore->Click();
    EXPECT_TRUE(Memo(page).startsWith("Not restored"));
    EXPECT_EQ(music::ReadZoneIDs(PanelDb()).size(), 2u);
}

// The chosen files are read-only: each shows as a line on the page's colour
// (no white field that asks for typing), and a touch on it opens the file
// dialog as its browse button does; the line shows the file's name however
// long its folder.
TEST_F(MusicSettings, ATouchOnAChosenFileOpensTheFileDialog) {
    auto& page = OpenMusic();
    QStringList asked;
    const QString file = Path(QString("a folder with a long name/").repeated(4) + "music backup.db");
    page.ChooseFile = [&](bool save) {
        asked << (save ? "save" : "open");
        return file;
    };
    const struct {
        QWidget* tab;
        QLabel* box;
        const page::Panel* panel;
        const char* dialog;
    } cases[] = {{page.TabSheet11, page.musicBackup->editSave_Path_Pexo, page.musicBackup, "save"},
                 {page.TabSheet12, page.musicRestore->editPath_Music_Restore, page.musicRestore, "open"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        page.pageMusic->setCurrentWidget(c.tab);
        ASSERT_TRUE(c.box->isVisible());
        const QColor behind = page.grab().toImage().pixelColor(support::CentreInWindow(c.box));
        EXPECT_LT(behind.lightness(), 128) << behind.name().toStdString();
        EXPECT_EQ(ui::TypedField(c.box), nullptr); // no keyboard for it
        const QString memo = Find<QPlainTextEdit>(&page, "memo")->toPlainText();
        asked.clear();
        support::TouchCentre(c.box);
        EXPECT_EQ(asked, QStringList{c.dialog});
        EXPECT_EQ(Find<QPlainTextEdit>(&page, "memo")->toPlainText(), memo); // nothing said
        EXPECT_TRUE(c.box->text().endsWith("/music backup.db")) << c.box->text().toStdString();
        EXPECT_LE(c.box->fontMetrics().horizontalAdvance(c.box->text()), c.box->contentsRect().width());
        EXPECT_EQ(c.box->toolTip(), file);
    }
    EXPECT_EQ(page.musicBackup->Path(), file);
    EXPECT_EQ(page.musicRestore->Path(), file);
}

// The NUVO defaults with a gateway stage that records what it was asked.
class NuvoDefaults : public MusicSettings {
  protected:
    struct Call {
        int subnet = -1, device = -1, total = 0;
        QString ini;
        bool skip = false;
    };
    std::vector<Call> calls;
    bool gatewayAnswers = true;
    std::vector<int> progressSeen;

    void SetUp() override {
        MusicSettings::SetUp();
        SetText("MSG_New", "00054", "Missing: %");
        SetText("MSG_New", "00056", "NUVO done");
        SetText("MSG_New", "00057", "NUVO failed");
        WriteFile(QString::fromLatin1(music::kNuvoGatewayIni), "[Fixture]\nZones=6\n");
    }
    Tfrmsettings_Music& OpenWithGateway() {
        auto& page = OpenMusic();
        page.RestoreRS232 = [this, &page](int subnet, int device, const QString& ini, bool skip, int total,
                                          const std::function<void(int, int)>& progress, QString* error) {
            calls.push_back({subnet, device, total, ini, skip});
            progress(1000, total);
            progressSeen.push_back(page.nuvoDefaults->gaugeNUVO_default->value());
            EXPECT_FALSE(page.nuvoDefaults->gaugeNUVO_default->isHidden());
            if (!gatewayAnswers && error) *error = "The gateway did not answer.";
            return gatewayAnswers;
        };
        page.nuvoDefaults->seSubnetID_default->setText("1");
        page.nuvoDefaults->seDeviceID_default->setText("44");
        return page;
    }
};

TEST_F(NuvoDefaults, WritesTheGatewayLoadsTheSixZonesAndAddressesEveryRow) {
    auto& page = OpenWithGateway();
    page.nuvoDefaults->rdobtnFull_Default->setChecked(true);
    page.nuvoDefaults->btnDefaults->Click();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].subnet, 1);
    EXPECT_EQ(calls[0].device, 44);
    EXPECT_EQ(calls[0].total, 2190);
    EXPECT_FALSE(calls[0].skip); // full: every target written
    EXPECT_EQ(calls[0].ini, Path(QString::fromLatin1(music::kNuvoGatewayIni)));
    EXPECT_EQ(progressSeen, std::vector<int>{1000});
    EXPECT_TRUE(Memo(page).startsWith("NUVO done"));
    EXPECT_EQ(page.nuvoDefaults->gaugeNUVO_default->value(), 2190);
    EXPECT_TRUE(page.nuvoDefaults->gaugeNUVO_default->isHidden());
    EXPECT_EQ(music::ReadZoneIDs(PanelDb()), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(music::ReadStatusRequest(PanelDb()));
    for (const QString& row : Addresses())
        EXPECT_TRUE(row.endsWith(":1|44")) << row.toStdString();
    EXPECT_EQ(Addresses().size(), 6);
    // The address fields still show what the page opened with.
    EXPECT_EQ(page.seSubnetID->text(), "1");
    EXPECT_EQ(page.seDeviceID->text(), "75");

    // Fast (the default) skips the targets the file has no section for.
    page.nuvoDefaults->rdobtnFast_Default->setChecked(true);
    page.nuvoDefaults->btnDefaults->Click();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[1].skip);
}

TEST_F(NuvoDefaults, AFailingGatewayOrDatabaseStageLeavesTheTablesUntouched) {
    const QStringList before = MusicContent();
    {
        auto& page = OpenWithGateway();
        gatewayAnswers = false;
        page.nuvoDefaults->btnDefaults->Click();
        EXPECT_EQ(calls.size(), 1u);
        EXPECT_EQ(MemoLines(page).first(), "NUVO failed: The gateway did not answer.");
        EXPECT_EQ(MusicContent(), before);
        EXPECT_TRUE(page.nuvoDefaults->gaugeNUVO_default->isHidden());
        EXPECT_TRUE(page.nuvoDefaults->btnDefaults->Picture()->isEnabled());
    }
    // The shipped database is not a music file: the gateway is written, the tables stay.
    WriteFile(QString::fromLatin1(music::kNuvoMusicDatabase), "broken");
    gatewayAnswers = true;
    auto& page = OpenWithGateway();
    page.nuvoDefaults->btnDefaults->Click();
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_TRUE(Memo(page).startsWith("NUVO failed"));
    EXPECT_EQ(MusicContent(), before);
}

// The last stage gives every music command row the gateway's address; one
// the database refuses ends with one line: the stage, in words, and the
// database's reason. The shipped tables are in, their addresses as shipped.
TEST_F(NuvoDefaults, AnAddressStageTheDatabaseRefusesSaysWhy) {
    Sql("create trigger refuse_volume_address before update on Macro_Music_Zone_Volume "
        "begin select raise(abort, 'the zone volumes are locked'); end");
    auto& page = OpenWithGateway();
    page.nuvoDefaults->btnDefaults->Click();
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(MemoLines(page).join(" | ").toStdString(),
              "NUVO failed: the music command rows could not be given the gateway's address: "
              "the zone volumes are locked");
    EXPECT_EQ(music::ReadZoneIDs(PanelDb()), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    ASSERT_FALSE(Addresses().isEmpty());
    for (const QString& row : Addresses())
        EXPECT_FALSE(row.endsWith(":1|44")) << row.toStdString();
    EXPECT_TRUE(page.nuvoDefaults->gaugeNUVO_default->isHidden());
    EXPECT_TRUE(page.nuvoDefaults->btnDefaults->Picture()->isEnabled());
}

// On a disk that fills while the panel database is written (SQLite's own
// "database or disk is full" at the commit, the change rolled back from its
// journal; or at the first statement, as on a panel whose disk was full
// already), the NUVO defaults' database stage and a restore each end with
// one line, in words a user reads, with the database's reason: no table of
// the database named, and the music tables as they were.
TEST_F(NuvoDefaults, OnADiskThatFillsTheDatabaseStageSaysOneLineWithTheReason) {
    SetText("MSG_New", "00049", "Not restored");
    const QString file = Path("music backup.db");
    ASSERT_TRUE(
        music::BackupMusicTables(PanelDb(), Path(QString::fromLatin1(music::kBlankMusicDatabase)), file));
    const QStringList before = MusicContent();
    support::FullDatabaseDisk disk; // made before, and gone after, the connections it serves
    const auto reopen = [this] {
        const support::TestsOwnWrite own;
        data::CloseDatabase();
        ASSERT_TRUE(data::OpenDatabase(Path("Database/DB.db")));
        ASSERT_TRUE(data::OpenMediaDatabase(Path("Database/Video/Video.db")));
    };
    reopen();
    {
        auto& page = OpenWithGateway();
        page.musicRestore->SetPath(file);
        const char* full = "database or disk is full";
        const struct {
            const char* what;
            ui::TouchButton* button;
            bool atFirstStatement; // else at the commit
            std::string line;
        } cases[] = {
            {"the NUVO defaults", page.nuvoDefaults->btnDefaults, false,
             std::string(
                 "NUVO failed: the gateway was written, but the music settings could not be replaced: ") +
                 full},
            {"the NUVO defaults, the first statement refused", page.nuvoDefaults->btnDefaults, true,
             std::string(
                 "NUVO failed: the gateway was written, but the music settings could not be replaced: ") +
                 full},
            {"a restore", page.musicRestore->btnRestore, false, std::string("Not restored: ") + full},
            {"a restore, the first statement refused", page.musicRestore->btnRestore, true,
             std::string("Not restored: ") + full},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            Find<QPlainTextEdit>(&page, "memo")->clear();
            if (c.atFirstStatement)
                Sql(QStringLiteral("create trigger full_disk before delete on Define_Source_of_music begin "
                                   "select raise(abort, '%1'); end")
                        .arg(QLatin1String(full)));
            else
                disk.Arm();
            c.button->Click();
            EXPECT_EQ(disk.Failed(), !c.atFirstStatement);
            disk.Disarm();
            if (c.atFirstStatement) Sql("drop trigger full_disk");
            EXPECT_EQ(MemoLines(page).join(" | ").toStdString(), c.line);
            EXPECT_EQ(MusicContent(), before);
        }
        page.close();
    }
    data::CloseDatabase(); // before the disk goes
}

TEST_F(NuvoDefaults, ClosingTheProgramDuringTheGatewayStageWritesNoDefaults) {
    const QStringList before = MusicContent();
    auto& page = OpenWithGateway();
    auto gateway = page.RestoreRS232;
    page.RestoreRS232 = [&](int s, int d, const QString& ini, bool skip, int total,
                            const std::function<void(int, int)>& progress, QString* error) {
        const bool ok = gateway(s, d, ini, skip, total, progress, error);
        BusCloseFlags.AppClosing = true; // the program closes while the gateway loop runs
        return ok;
    };
    page.nuvoDefaults->btnDefaults->Click();
    BusCloseFlags.AppClosing = false;
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(MusicContent(), before);
    EXPECT_FALSE(MemoLines(page).contains("NUVO done"));
}

TEST_F(NuvoDefaults, TheShippedFilesReachASimulatedGatewayAndTheMusicTables) {
    // The page's own gateway stage, the shipped six-zone file and a blank
    // gateway at 1/44 on the loopback bus.
    QFile::remove(Path(QString::fromLatin1(music::kNuvoGatewayIni)));
    ShipFile(music::kNuvoGatewayIni, "RS232/RS232(Zone 1-6).ini");
    StartBus();
    auto& gateway = Devices().Add<busdev::Rs232Gateway>(1, 44);
    StartDevices();
    bus::RS232Timing() = {1000, 3};
    auto& page = OpenMusic();
    page.nuvoDefaults->seSubnetID_default->setText("1");
    page.nuvoDefaults->seDeviceID_default->setText("44");
    page.nuvoDefaults->btnDefaults->Click();
    bus::RS232Timing() = {};
    EXPECT_TRUE(Memo(page).startsWith("NUVO done")) << Memo(page).toStdString();
    {
        auto lock = Devices().Lock();
        EXPECT_TRUE(gateway.config == busdev::Rs232Config::DemoNuvo());
    }
    EXPECT_EQ(music::ReadZoneIDs(PanelDb()), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    for (const QString& row : Addresses())
        EXPECT_TRUE(row.endsWith(":1|44")) << row.toStdString();
}

// One gateway run at a time (the runs share the bus's one reply state): while
// the NUVO defaults, the RS232 backup or the RS232 restore runs, the other two
// groups take no touch, and a touch on their buttons starts nothing; once the
// run ends they are usable again.
TEST_F(NuvoDefaults, EveryGatewayRunLocksTheOtherTwo) {
    StartBus();
    Devices().Add<busdev::Rs232Gateway>(1, 44);
    StartDevices();
    auto& page = OpenMusic(); // the page's own gateway stage
    page.nuvoDefaults->seSubnetID_default->setText("1");
    page.nuvoDefaults->seDeviceID_default->setText("44");
    page.rs232Backup->SetAddress("1", "44");
    page.rs232Backup->PathField()->setText(Path("gw.ini"));
    WriteFile("in.ini", "[1-Remark]\r\nRemark=in\r\n");
    page.rs232Restore->SetAddress("1", "44");
    page.rs232Restore->PathField()->setText(Path("in.ini"));
    QWidget* nuvo = page.nuvoDefaults;
    QWidget* backup = page.rs232Backup;
    QWidget* restore = page.rs232Restore;
    struct Case {
        const char* start;
        std::vector<std::pair<QWidget*, const char*>> others; // group, its start button
        const char* done;
    };
    const Case cases[] = {
        {"imgNUVO_Default_settings", {{backup, "imgBackup_RS232"}, {restore, "imgRestore232"}}, "NUVO done"},
        {"imgBackup_RS232",
         {{nuvo, "imgNUVO_Default_settings"}, {restore, "imgRestore232"}},
         "The backup is done."},
        {"imgRestore232",
         {{nuvo, "imgNUVO_Default_settings"}, {backup, "imgBackup_RS232"}},
         "The restore is done."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        QFile::remove(Path("gw.ini"));
        bool seen = false;
        // The first event processing after the click is the run's first wait.
        QTimer::singleShot(0, [&] {
            seen = true;
            const QStringList asked = notifier.texts;
            for (const auto& [group, button] : c.others) {
                EXPECT_FALSE(group->isEnabled()) << button;
                Click(ui::FindTouchButton(&page, QLatin1String(button))->Picture());
            }
            EXPECT_EQ(notifier.texts, asked); // no second run asked its question
        });
        ui::FindTouchButton(&page, QLatin1String(c.start))->Click();
        EXPECT_TRUE(seen);
        EXPECT_TRUE(Memo(page).startsWith(c.done)) << Memo(page).toStdString();
        EXPECT_EQ(QFile::exists(Path("gw.ini")), QString(c.start) == "imgBackup_RS232");
        for (const auto& [group, button] : c.others)
            EXPECT_TRUE(group->isEnabled()) << button;
    }
}

TEST_F(NuvoDefaults, BadAddressesAndMissingFilesStopBeforeTheQuestion) {
    SetText("frmSettings_Channel_Setup", "00008", "Not a number");
    const QString ini = Path(QString::fromLatin1(music::kNuvoGatewayIni));
    const QString database = Path(QString::fromLatin1(music::kNuvoMusicDatabase));
    struct Case {
        const char* name;
        const char* subnet;
        const char* device;
        QString missing;
        QString message;
    };
    const Case cases[] = {
        {"subnet empty", "", "44", {}, "Not a number"},
        {"device not a number", "1", "x", {}, "Not a number"},
        {"device 255", "1", "255", {}, "Please enter a whole number from 0 to 254."},
        {"database missing", "1", "44", database, "Missing: " + database},
        {"ini missing", "1", "44", ini, "Missing: " + ini},
    };
    const QStringList before = MusicContent();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.missing.isEmpty()) {
            ASSERT_TRUE(QFile::remove(c.missing));
        }
        auto& page = OpenWithGateway();
        page.nuvoDefaults->seSubnetID_default->setText(c.subnet);
        page.nuvoDefaults->seDeviceID_default->setText(c.device);
        notifier.texts.clear();
        page.nuvoDefaults->btnDefaults->Click();
        EXPECT_EQ(Memo(page), c.message);
        EXPECT_TRUE(notifier.texts.isEmpty());
        EXPECT_TRUE(calls.empty());
    }
    EXPECT_EQ(MusicContent(), before);
}

// The page on the demo house with the generated skin; the pictures stay in
// this build folder (music_settings_*.png) for looking at them.
class MusicScreenshot : public settingstest::SettingsTest {
  protected:
    void SetUp() override {
        SettingsTest::SetUp();
        RegisterMusicSettingsPages(registry);
        QString error;
        ASSERT_TRUE(skingen::GenerateSkins(dir.path(), {0}, &error)) << error.toStdString();
        demohouse::ApplyHouse();
        demohouse::OpenTexts(dir.path());
        SkinState.BackgroundColor = 0x00B27021;
    }
};

TEST_F(MusicScreenshot, EveryTab) {
    Sql("update Macro_Music_NUVO set IsNUVO=1");
    auto& page = OpenAsInstalled<Tfrmsettings_Music>();
    EXPECT_EQ(page.rowsZS->rows->objects->Count(), 1);
    const QRect tabs = page.pageMusic->tabBar()->geometry();
    EXPECT_LE(page.pageMusic->tabBar()->tabRect(10).right(), tabs.width()) << "every tab is in sight";
    // A chosen file on the Restore tab, none yet on the Backup tab.
    page.musicRestore->SetPath(Path("Backups/Music settings of the house, March/music.db"));
    for (int tab = 0; tab < page.pageMusic->count(); ++tab) {
        page.pageMusic->setCurrentIndex(tab);
        const QImage shot =
            SaveScreenshot(&page, support::BuildPath(SETTINGS_ARTIFACT_DIR),
                           QStringLiteral("music_settings_%1.png").arg(tab, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(shot.size(), QSize(1024, 768));
    }
}

} // namespace
