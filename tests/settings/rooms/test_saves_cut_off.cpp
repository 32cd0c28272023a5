// Rows and their names across a kill and a power cut: a save with names (a
// room added, renamed or deleted, a room added with an uploaded icon, a light
// added) is cut just before each of its calls that change a file in turn, in
// a process of its own (this test program again), and the panel is then
// started on what the cut left. A kill ends the process there (SIGKILL); a
// power cut keeps of the save only what it had synced (support::SyncRecorder
// records one run of the save, and the data root is made again for each cut
// from what it synced before that call). After every cut the rooms (or
// lights), their names in the names file and the room icons in every skin
// are all as they were or all as saved, and nothing the save prepared is
// left beside the names file or the icons.
#include "tests/support/cut_at_call.h"
#include "tests/support/cut_child.h"
#include "tests/support/harness.h"
#include "tests/support/power_cut.h"

#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/ui/ini_file.h"
#include "core/ui/language_files.h"
#include "core/ui/string_grid.h"
#include "settings/features/features_pages.h"
#include "settings/features/light_dialogs.h"
#include "settings/rooms/room_dialog.h"
#include "settings/rooms/room_list_page.h"
#include "settings/rooms/rooms_pages.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

struct Save {
    const char* name;
    // The rows and the names section that must agree.
    const char* table;
    const char* rowColumns;
    const char* namesSection;
};

const Save kSaves[] = {
    {"RoomAdded", "Room", "ID || '|' || PicName || '|' || RemarkLanguage1", "DBRoom"},
    {"RoomRenamed", "Room", "ID || '|' || PicName || '|' || RemarkLanguage1", "DBRoom"},
    {"RoomDeleted", "Room", "ID || '|' || PicName || '|' || RemarkLanguage1", "DBRoom"},
    {"RoomAddedWithAnUploadedIcon", "Room", "ID || '|' || PicName || '|' || RemarkLanguage1", "DBRoom"},
    {"LightAdded", "Address_Light_Of_Room", "RoomID || '-' || LightID || '|' || Channel", "LightRemark"},
};

void PrintTo(const Save& save, std::ostream* out) {
    *out << save.name;
}

class SavesCutOff : public support::Harness, public testing::WithParamInterface<Save> {
  protected:
    // The rows and names as a start finds them, one line each.
    QStringList State() const {
        QStringList state;
        const QString connection = QStringLiteral("cut-state");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(Path(QStringLiteral("Database/DB.db")));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(
                QStringLiteral("select %1 from %2 order by 1").arg(GetParam().rowColumns, GetParam().table)));
            while (q.next())
                state << QStringLiteral("row ") + q.value(0).toString();
        }
        QSqlDatabase::removeDatabase(connection);
        const ui::IniFile names(Path(QStringLiteral("Database/Config/English.ini")));
        for (const QString& key : names.ReadSection(GetParam().namesSection))
            state << QStringLiteral("name %1=%2").arg(key, names.ReadString(GetParam().namesSection, key));
        for (const QString& folder : kIconFolders)
            for (const QString& file : QDir(Path(folder)).entryList(QDir::Files))
                state << QStringLiteral("icon %1/%2=%3")
                             .arg(folder, file, QString::fromLatin1(ReadFile(folder + '/' + file).left(12)));
        return state;
    }
    // What the save prepared and left beside the names file or the icons.
    QStringList Leftovers() const {
        QStringList left;
        for (const QString& folder : QStringList{QStringLiteral("Database/Config")} + kIconFolders)
            for (const QString& file :
                 QDir(Path(folder))
                     .entryList({QStringLiteral("*.tessaro-save-*")}, QDir::Files | QDir::Hidden))
                left << folder + '/' + file;
        return left;
    }
    // The room icons of two skins and the installer's.
    inline static const QStringList kIconFolders{QStringLiteral("ScreenPic0/ByZone/Zone"),
                                                 QStringLiteral("ScreenPic1/ByZone/Zone"),
                                                 QStringLiteral("Database/My Icons/Rooms")};
    // The small house the saves change, and its files before them.
    QMap<QString, QByteArray> MakeHouse() {
        PrepareStartup();
        CreateDatabaseFiles();
        CreateLanguageFiles("[DBRoom]\n00001=Hall\n00002=Kitchen\n[LightRemark]\n1-1=Ceiling\n");
        SqlAll(
            {"insert into Room (ID, PicName, OrderID, RemarkLanguage1) values (1, 'Living room.jpg', 1, "
             "'Hall'), (2, 'Kitchen.jpg', 2, 'Kitchen')",
             "insert into System_Of_Room (RoomID, SystemID) values (1, 1)",
             "insert into Address_Light_Of_Room (RoomID, LightID, SubNetID, DeviceID, Channel, LightLevel, "
             "OrderID, CanDimming) values (1, 1, 1, 12, 1, 80, 1, 1)"});
        for (const QString& folder : kIconFolders)
            WriteFile(folder + QStringLiteral("/Kitchen.jpg"), "old kitchen icon");
        WriteFile(QStringLiteral("upload/Kitchen.jpg"), "uploaded icon");
        return support::RootFiles(*this);
    }
    // What a start after a cut found: the rows, names and icons as they
    // were (before) or as saved, a failure when they disagree; and nothing
    // the save prepared left beside them.
    void CountStart(support::CutTally& tally) {
        tally.Count(State());
        EXPECT_EQ(Leftovers(), QStringList()) << "left beside the names file or the icons";
    }
    // This test again in a process of its own, killed at the given call (or,
    // with record given, writing its syncs there); its count of calls when
    // it was not killed, -1 when it was.
    int RunChild(int cutAt, const QString& record = {}) {
        return support::RunCutChild(root, cutAt, record, "the save");
    }

    // ---- The child: the save itself ------------------------------------------------------
    void UseChildRoot() {
        root = support::CutChildRoot();
        data::SetDataRoot(root);
    }
    // The save, its calls counted by cut (a support::CutAtCall or
    // support::SyncRecorder, made before the connections are opened) from
    // when the user starts it.
    template <typename Watch> void SaveInChild(Watch& cut) {
        ASSERT_TRUE(data::OpenDatabase(Path(QStringLiteral("Database/DB.db"))));
        ASSERT_TRUE(data::OpenMediaDatabase(Path(QStringLiteral("Database/Video/Video.db"))));
        ASSERT_TRUE(ui::OpenLanguageFiles());
        RegisterRoomsPages(registry);
        RegisterFeaturesPages(registry);
        notifier.answer = ui::kIdYes;
        const std::string save = GetParam().name;
        if (save == "LightAdded") {
            auto& d = Open<TfrmSettings_Channel_Setup>();
            d.InitDialog(TfrmSettings_Channel_Setup::kAdd, 1, 0, QStringLiteral("Hall"));
            d.editSubnetID->setText(QStringLiteral("1"));
            d.editDeviceID->setText(QStringLiteral("13"));
            d.editChns->setText(QStringLiteral("7"));
            d.editLightRemark->setText(QStringLiteral("Cut light"));
            cut.Arm();
            EXPECT_TRUE(d.Save());
        } else {
            auto& p = Open<TfrmSettingsForRoom>();
            if (save != "RoomAdded") ui::ChooseGridRow(p.strgrid, 2);
            WhenShown<TfrmSettings_Setup_Room>([&](TfrmSettings_Setup_Room& d) {
                if (save == "RoomAdded") {
                    d.editRoomName->setText(QStringLiteral("Cut room"));
                    d.imgRoomClick(2);
                } else if (save == "RoomAddedWithAnUploadedIcon") {
                    // Named as the Kitchen's icon, which it replaces in every skin.
                    d.editRoomName->setText(QStringLiteral("Cut room"));
                    d.chooseFile = [this] { return Path(QStringLiteral("upload/Kitchen.jpg")); };
                    d.rdobtnUploadPic->click();
                    d.imgOpenPicClick();
                } else {
                    d.editRoomName->setText(QStringLiteral("Cut room name"));
                }
                cut.Arm();
                d.imgSaveClick();
                if (d.isVisible()) d.close();
            });
            if (save == "RoomAdded" || save == "RoomAddedWithAnUploadedIcon") p.imgAddClick();
            if (save == "RoomRenamed") p.imgModifyClick();
            if (save == "RoomDeleted") {
                cut.Arm();
                p.imgDeleteClick();
            }
        }
        support::PrintCutCalls(cut.Calls());
    }
};

} // namespace

TEST_P(SavesCutOff, RowsAndNamesAreBothOldOrBothNewAfterEveryCut) {
    if (support::IsCutChild()) {
        UseChildRoot();
        support::CutAtCall cut(support::CutChildAt());
        SaveInChild(cut);
        return;
    }
    const QMap<QString, QByteArray> before = MakeHouse();
    const QStringList old = State();

    // Uncut, the save changes both.
    const int calls = RunChild(0);
    support::StartPanel(TESSARO_PATH, root, port);
    const QStringList saved = State();
    ASSERT_NE(saved, old) << "the save changed nothing";
    ASSERT_GT(calls, 0);

    support::CutTally tally{.before = old, .changed = saved, .disagree = "rows, names and icons disagree"};
    for (int cut = 1; cut <= calls; ++cut) {
        SCOPED_TRACE("cut before call " + std::to_string(cut) + " of " + std::to_string(calls));
        support::PutBackRoot(*this, before);
        ASSERT_EQ(RunChild(cut), -1) << "not cut";
        support::StartPanel(TESSARO_PATH, root, port);
        CountStart(tally);
    }
    // The cuts fell on both sides of the commit.
    EXPECT_GT(tally.asBefore, 0);
    EXPECT_GT(tally.asChanged, 0);
    std::printf("%s: %d calls, %d cuts kept the old rows and names, %d the saved ones\n", GetParam().name,
                calls, tally.asBefore, tally.asChanged);
}

// A power cut may undo more than a kill: what the save wrote or renamed and
// did not sync yet. The rows' commit must be on the disk before the files
// that follow it are put in place.
TEST_P(SavesCutOff, RowsAndNamesAreBothOldOrBothNewAfterEveryPowerCut) {
    if (support::IsCutChild()) {
        UseChildRoot();
        support::SyncRecorder record(root);
        SaveInChild(record);
        ASSERT_TRUE(record.Save(support::CutChildRecord()));
        return;
    }
    MakeHouse();
    const QStringList old = State();

    // One run of the save, its syncs recorded.
    QTemporaryDir records;
    ASSERT_TRUE(records.isValid());
    const QString recordFile = records.filePath(QStringLiteral("syncs"));
    const int calls = RunChild(0, recordFile);
    support::StartPanel(TESSARO_PATH, root, port);
    const QStringList saved = State();
    ASSERT_NE(saved, old) << "the save changed nothing";
    support::SyncRecord record;
    ASSERT_TRUE(record.Load(recordFile));
    ASSERT_GT(calls, 0);
    ASSERT_EQ(record.Calls(), calls);

    // A cut before each call, and one after the last.
    support::CutTally tally{.before = old, .changed = saved, .disagree = "rows, names and icons disagree"};
    for (int cut = 1; cut <= calls + 1; ++cut) {
        SCOPED_TRACE("power cut before call " + std::to_string(cut) + " of " + std::to_string(calls));
        const support::SyncRecord::Root kept = record.KeptAt(cut);
        support::PutBackRoot(*this, kept.files, kept.folders);
        support::StartPanel(TESSARO_PATH, root, port);
        CountStart(tally);
    }
    EXPECT_GT(tally.asBefore, 0);
    EXPECT_GT(tally.asChanged, 0);
    std::printf("%s: %d power cuts, %d kept the old rows and names, %d the saved ones\n", GetParam().name,
                calls + 1, tally.asBefore, tally.asChanged);
}

INSTANTIATE_TEST_SUITE_P(Saves, SavesCutOff, testing::ValuesIn(kSaves),
                         [](const testing::TestParamInfo<Save>& info) {
                             return std::string(info.param.name);
                         });
