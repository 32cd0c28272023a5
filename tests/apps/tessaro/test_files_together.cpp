// The actions that write several files (an uploaded icon into every skin
// and the installer's icons, a sensor's alarm sound, a video's cover and
// information picture, a voice message) write them all or none, with their
// rows and names: when the database refuses the rows, and on a disk that
// fills at each of their files in turn, every file of the data root stays
// byte for byte, the rows of both databases stay as they were, and the
// page's line says why, naming the file from the data root; with room,
// every file is written and the rows are stored.
#include "media/video/library_page.h"
#include "pages/message/voice_messages.h"
#include "settings/features/appliance_dialog.h"
#include "settings/features/macro_button_dialog.h"
#include "settings/features/security_mode_dialog.h"
#include "settings/features/sensor_dialogs.h"
#include "settings/rooms/room_dialog.h"

#include "../../pages/demo_house.h"

#include "core/data/db_dump.h"
#include "core/data/file_save.h"
#include "core/data/files_with_rows.h"
#include "core/home/startup.h"
#include "core/ui/language_files.h"
#include "core/ui/widgets.h"
#include "tests/support/full_disk.h"
#include "tests/support/harness.h"
#include "tests/support/tree_path.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <cstring>
#include <functional>
#include <map>
#include <utility>

namespace {

class FilesTogether : public support::Harness {
  public:
    void SetUp() override {
        Harness::SetUp();
        OpenDatabases(Schema::Upgraded);
        demohouse::ApplyHouse();
        demohouse::OpenTexts(root);
        demohouse::ApplyMediaLibrary();
        clock.Set(QDateTime(QDate(2012, 3, 5), QTime(9, 7, 3)));
    }

    // Every file under the data root but the databases, with its bytes.
    std::map<QString, QByteArray> Files() const {
        std::map<QString, QByteArray> files;
        for (QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
            const QString relative = QDir(root).relativeFilePath(it.next());
            if (!relative.contains(QRegularExpression("\\.db(-journal|-wal|-shm)?$")))
                files[relative] = ReadFile(relative);
        }
        return files;
    }
    // Every row of both databases.
    std::pair<data::DatabaseDump, data::DatabaseDump> AllRows() const {
        return {data::DumpDatabase(PanelDb()), data::DumpDatabase(MediaDb())};
    }
};

constexpr char kNames[] = "Database/Config/English.ini";

// One action a user starts that writes several files.
struct Action {
    const char* name;
    // What lies in the data root before: the old files the action replaces,
    // the file to upload.
    std::function<void(FilesTogether&)> scene;
    // Opens the page and fills it in (a recording begun); the touch that
    // writes comes next.
    std::function<page::Page*(FilesTogether&)> open;
    // The touch that writes (Save, Stop).
    std::function<void(page::Page&)> touch;
    // Every file the action writes, relative to the data root, and for the
    // copies the file whose bytes each gets.
    QStringList files;
    std::map<QString, QString> copies;
    // Checks the rows and names stored once it went through.
    std::function<void(FilesTogether&)> stored;
};

void PrintTo(const Action& action, std::ostream* out) {
    *out << action.name;
}

// An icon dialog modifying its first button with an uploaded icon.
template <class Dialog> page::Page* UploadIcon(FilesTogether& t, int id, const QString& upload) {
    auto& d = t.Open<Dialog>();
    d.Load(id);
    d.editName->setText("Renamed");
    d.ChooseUploadFile(t.Path(upload));
    return &d;
}

void SaveForm(page::Page& p) {
    static_cast<page::FormPage&>(p).Save();
}

// Old pictures of that name in the places an upload goes, each its own.
void OldPictures(FilesTogether& t, const QStringList& files) {
    for (const QString& file : files)
        t.WriteFile(file, "old picture in " + file.toUtf8());
}

const Action kActions[] = {
    {"RoomAddedWithAnUploadedIcon",
     [](FilesTogether& t) {
         // The Kitchen room's icon has the upload's name (four skins here).
         OldPictures(t, {"ScreenPic0/ByZone/Zone/Kitchen.jpg", "ScreenPic1/ByZone/Zone/Kitchen.jpg",
                         "ScreenPic2/ByZone/Zone/Kitchen.jpg", "ScreenPic3/ByZone/Zone/Kitchen.jpg",
                         "Database/My Icons/Rooms/Kitchen.jpg"});
         t.WritePicture("upload/Kitchen.jpg", Qt::red);
     },
     [](FilesTogether& t) -> page::Page* {
         auto& d = t.Open<TfrmSettings_Setup_Room>();
         d.PrepareRoomDialog(TfrmSettings_Setup_Room::kAdd, 0, {});
         d.chooseFile = [&t] { return t.Path("upload/Kitchen.jpg"); };
         d.rdobtnUploadPic->click();
         d.imgOpenPicClick();
         d.editRoomName->setText("Pantry");
         return &d;
     },
     SaveForm,
     {"ScreenPic0/ByZone/Zone/Kitchen.jpg", "ScreenPic1/ByZone/Zone/Kitchen.jpg",
      "ScreenPic2/ByZone/Zone/Kitchen.jpg", "ScreenPic3/ByZone/Zone/Kitchen.jpg",
      "Database/My Icons/Rooms/Kitchen.jpg", kNames},
     {{"ScreenPic0/ByZone/Zone/Kitchen.jpg", "upload/Kitchen.jpg"},
      {"ScreenPic1/ByZone/Zone/Kitchen.jpg", "upload/Kitchen.jpg"},
      {"ScreenPic2/ByZone/Zone/Kitchen.jpg", "upload/Kitchen.jpg"},
      {"ScreenPic3/ByZone/Zone/Kitchen.jpg", "upload/Kitchen.jpg"},
      {"Database/My Icons/Rooms/Kitchen.jpg", "upload/Kitchen.jpg"}},
     [](FilesTogether& t) {
         EXPECT_EQ(t.SelectRows("Room where ID = 5", "PicName"), QStringList{"Kitchen.jpg"});
         EXPECT_EQ(t.SelectRows("Room_Default_Icon where PicName = 'Kitchen.jpg'", "PicName").size(), 1);
         EXPECT_EQ(t.Context().Name("DBRoom", "00005"), "Pantry");
     }},
    {"MacroButtonWithAnUploadedIcon",
     [](FilesTogether& t) {
         OldPictures(
             t, {"ScreenPic0/ByMacro/MacroButtons/Party.jpg", "Database/My Icons/Macro buttons/Party.jpg"});
         t.WritePicture("upload/Party.jpg", Qt::green);
     },
     [](FilesTogether& t) { return UploadIcon<Tfrmsettings_Macro_buttons_setup>(t, 2, "upload/Party.jpg"); },
     SaveForm,
     {"ScreenPic0/ByMacro/MacroButtons/Party.jpg", "Database/My Icons/Macro buttons/Party.jpg", kNames},
     {{"ScreenPic0/ByMacro/MacroButtons/Party.jpg", "upload/Party.jpg"},
      {"Database/My Icons/Macro buttons/Party.jpg", "upload/Party.jpg"}},
     [](FilesTogether& t) {
         EXPECT_EQ(t.SelectRows("Macro_Buttons where ID = 2", "PicName"), QStringList{"Party.jpg"});
         EXPECT_EQ(t.SelectRows("Macro_Buttons_Icon where PicName = 'Party.jpg'", "PicName").size(), 1);
         EXPECT_EQ(t.Context().Name("MacroButtonsName", "2"), "Renamed");
     }},
    {"SecurityModeWithAnUploadedIcon",
     [](FilesTogether& t) {
         OldPictures(t,
                     {"ScreenPic0/ByMacro/Security/Away.jpg", "Database/My Icons/Security Alarm/Away.jpg"});
         t.WritePicture("upload/Away.jpg", Qt::blue);
     },
     [](FilesTogether& t) { return UploadIcon<TfrmSettings_Security_Setup_Mode>(t, 1, "upload/Away.jpg"); },
     SaveForm,
     {"ScreenPic0/ByMacro/Security/Away.jpg", "Database/My Icons/Security Alarm/Away.jpg", kNames},
     {{"ScreenPic0/ByMacro/Security/Away.jpg", "upload/Away.jpg"},
      {"Database/My Icons/Security Alarm/Away.jpg", "upload/Away.jpg"}},
     [](FilesTogether& t) {
         EXPECT_EQ(t.SelectRows("Macro_Security_Mode_New where ID = 1", "PicNameOfButton"),
                   QStringList{"Away.jpg"});
         EXPECT_EQ(t.SelectRows("Macro_Security_ICON where PicName = 'Away.jpg'", "PicName").size(), 1);
         EXPECT_EQ(t.Context().Name("MacroSecurityButtonName", "1"), "Renamed");
     }},
    {"ApplianceWithAnUploadedIcon",
     [](FilesTogether& t) {
         OldPictures(t, {"ScreenPic0/ByMacro/Appliance/Kettle.jpg"});
         t.WritePicture("upload/Kettle.jpg", Qt::cyan);
     },
     [](FilesTogether& t) { return UploadIcon<Tfrmsettings_appliance_setup>(t, 1, "upload/Kettle.jpg"); },
     SaveForm,
     {"ScreenPic0/ByMacro/Appliance/Kettle.jpg", kNames},
     {{"ScreenPic0/ByMacro/Appliance/Kettle.jpg", "upload/Kettle.jpg"}},
     [](FilesTogether& t) {
         EXPECT_EQ(t.SelectRows("Macro_Appliance where ApplianceID = 1", "PicName"),
                   QStringList{"Kettle.jpg"});
         EXPECT_EQ(t.Context().Name("DBMacroAppliance", "1"), "Renamed");
     }},
    {"SensorAddedWithItsAlarmSound",
     [](FilesTogether& t) {
         t.WriteFile("wav/bell.wav", "the old bell");
         t.WriteFile("in/bell.wav", "a new bell");
     },
     [](FilesTogether& t) -> page::Page* {
         auto& d = t.Open<TfrmSetupSensor>();
         d.InitDialog(SensorDialog::kAdd, 2, 0, "Sensor", "Kitchen", 21);
         for (QLineEdit* e : {d.editSubnetID, d.editDeviceID, d.editContactNo})
             e->setText("7");
         d.editControlledDeviceName->setText("Back door");
         d.chkEnabledVOLAlarm->setChecked(true);
         d.ChooseFile = [&t] { return t.Path("in/bell.wav"); };
         d.imgOpenFileClick();
         return &d;
     },
     SaveForm,
     {"wav/bell.wav", kNames},
     {{"wav/bell.wav", "in/bell.wav"}},
     [](FilesTogether& t) {
         EXPECT_EQ(
             t.SelectRows("Address_Sensor_Of_Room where RoomID = 2 and ID = 3", "DeviceID, EnabledVOLAlarm"),
             QStringList{"7|1"});
         EXPECT_EQ(t.Context().Name("alarm_vol_file_name_five_in_one", "2-3"), "bell.wav");
         EXPECT_EQ(t.Context().Name("SensorNameOfRoom", "2-3"), "Back door");
     }},
    {"VideoSavedWithANewCoverAndInformationPicture",
     [](FilesTogether& t) {
         t.WritePicture("incoming/poster.jpg", Qt::yellow, QSize(100, 150));
         t.WritePicture("incoming/scene.jpg", Qt::magenta, QSize(150, 100));
     },
     [](FilesTogether& t) -> page::Page* {
         auto& p = t.Open<TfrmSettings_Video_new>();
         support::ChooseTreeNode(p.trvVideo, {"Movies", "Drama", "Harbour Lights"});
         QStringList chosen{t.Path("incoming/poster.jpg"), t.Path("incoming/scene.jpg")};
         p.ChooseFiles = [chosen](const QString&, bool, const QString&) mutable {
             return QStringList{chosen.takeFirst()};
         };
         p.imgOpenPicClick();
         p.imgLoadPicOfInfoClick();
         return &p;
     },
     [](page::Page& p) { static_cast<TfrmSettings_Video_new&>(p).imgSave_videoClick(); },
     {"Video/pic/poster.jpg", "Video/pic/scene.jpg"},
     {{"Video/pic/poster.jpg", "incoming/poster.jpg"}, {"Video/pic/scene.jpg", "incoming/scene.jpg"}},
     [](FilesTogether& t) {
         EXPECT_TRUE(t.MediaRows("Video_Info", {"VideoName", "PicNetPath", "PicNameOfInfo"})
                         .contains("Harbour Lights|poster.jpg|scene.jpg"));
     }},
    {"VoiceMessageRecorded",
     [](FilesTogether&) {},
     [](FilesTogether& t) -> page::Page* {
         auto& p = t.Open<TfrmMessage>();
         FilesTogether::Click(p.imgRecord);
         EXPECT_EQ(p.CurrentMode(), TfrmMessage::kRecording);
         return &p;
     },
     [](page::Page& p) { FilesTogether::Click(static_cast<TfrmMessage&>(p).imgStop); },
     {"Message/2012-3-5 9.7.3.wav"},
     {},
     [](FilesTogether& t) {
         EXPECT_TRUE(t.SelectRows("Message", "VOLFileName").contains("2012-3-5 9.7.3.wav"));
         EXPECT_EQ(t.ReadFile("Message/2012-3-5 9.7.3.wav").size(), 44 + 6); // the samples and a pad byte
     }},
};

class FilesOfOneAction : public FilesTogether, public testing::WithParamInterface<Action> {
  protected:
    // The data root and the rows as the action found them.
    void Keep() {
        filesBefore_ = Files();
        rowsBefore_ = AllRows();
    }
    void ExpectUnchanged() {
        const std::map<QString, QByteArray> filesAfter = Files();
        for (const auto& [file, bytes] : filesAfter)
            if (!filesBefore_.contains(file) || filesBefore_.at(file) != bytes)
                ADD_FAILURE() << "changed or left beside the old files: " << file.toStdString();
        for (const auto& [file, bytes] : filesBefore_)
            if (!filesAfter.contains(file)) ADD_FAILURE() << "gone: " << file.toStdString();
        EXPECT_TRUE(AllRows() == rowsBefore_) << "a row changed";
    }

  private:
    std::map<QString, QByteArray> filesBefore_;
    std::pair<data::DatabaseDump, data::DatabaseDump> rowsBefore_;
};

// The database refuses the rows: no file changes either. Then the disk
// fills at the first file, then at the second ... : each time nothing
// changes and the line says why; once every file was written, the action
// went through.
TEST_P(FilesOfOneAction, AreWrittenAllOrNoneWithTheirRows) {
    const Action& action = GetParam();
    action.scene(*this);
    Keep();
    {
        SCOPED_TRACE("the database refuses the rows");
        page::Page* page = action.open(*this);
        ASSERT_TRUE(page);
        Sql("pragma query_only=1");
        MediaSql("pragma query_only=1");
        action.touch(*page);
        Sql("pragma query_only=0");
        MediaSql("pragma query_only=0");
        EXPECT_TRUE(page->memo->toPlainText().contains("attempt to write a readonly database"))
            << page->memo->toPlainText().toStdString();
        ExpectUnchanged();
    }
    const QRegularExpression reason("cannot write ([^:]+): File too large");
    for (int n = 1;; ++n) {
        SCOPED_TRACE(testing::Message() << "the disk fills at file " << n);
        ASSERT_LE(n, action.files.size() + 1) << "the action went on writing files";
        page::Page* page = action.open(*this);
        ASSERT_TRUE(page);
        bool filled = false;
        int started = 0;
        {
            const support::DiskFillsAtFile disk(n);
            action.touch(*page);
            filled = disk.Filled();
            started = disk.Files();
        }
        const QString memo = page->memo->toPlainText();
        if (!filled) {
            // With room: every file written, the rows and names stored.
            EXPECT_EQ(started, action.files.size()) << "the files it wrote: " << started;
            for (const auto& [target, source] : action.copies)
                EXPECT_EQ(ReadFile(target), ReadFile(source)) << target.toStdString();
            action.stored(*this);
            break;
        }
        const QRegularExpressionMatch said = reason.match(memo);
        EXPECT_TRUE(said.hasMatch() && action.files.contains(said.captured(1))) << memo.toStdString();
        ExpectUnchanged();
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, FilesOfOneAction, testing::ValuesIn(kActions),
                         [](const auto& info) { return std::string(info.param.name); });

// The rows committed, a file's rename refused (a folder stands in its place
// by then): the page says the save is stored and the file is put in place at
// the next start, and what to do (it said "The save failed" and dropped the
// prepared file, so that the rows stayed new and the file old for good).
// The cause is still there at the next start (the user restarts first, as
// one would): that start says which file cannot be put in place and why,
// and keeps it with its record (it cleared the record and its clean removed
// the prepared file); once the cause is gone, the start after puts it there.
// For each action's first file, and the names file of the sensor's save.
namespace {
QString blockedAtRename;
void BlockAtRename(const char* call, int) {
    if (std::strcmp(call, "rename") != 0 || blockedAtRename.isEmpty()) return;
    QFile::remove(blockedAtRename);
    QDir().mkpath(std::exchange(blockedAtRename, QString()));
}
} // namespace

TEST_P(FilesOfOneAction, AFileNotPutInPlaceAfterTheCommitStaysUntilAStartCanPutItThere) {
    const Action& action = GetParam();
    QStringList blockedFiles{action.files.first()};
    if (std::string(action.name) == "SensorAddedWithItsAlarmSound") blockedFiles << kNames;
    for (const QString& blocked : blockedFiles) {
        SCOPED_TRACE(blocked.toStdString());
        action.scene(*this);
        page::Page* page = action.open(*this);
        ASSERT_TRUE(page);
        notifier.texts.clear();
        blockedAtRename = Path(blocked);
        data::SetFileCallHook(&BlockAtRename);
        action.touch(*page);
        data::SetFileCallHook(nullptr);
        ASSERT_TRUE(blockedAtRename.isEmpty()) << "no file was put in place";
        const QString said = notifier.texts.join('\n') + page->memo->toPlainText();
        EXPECT_TRUE(said.contains(
            QStringLiteral("Saved; %1 is put in place at the next start: cannot write %1: ").arg(blocked)))
            << said.toStdString();
        EXPECT_TRUE(said.contains("then restart the panel")) << "what to do: " << said.toStdString();
        EXPECT_FALSE(said.contains("failed")) << said.toStdString();

        // The next start, with the cause still there.
        notifier.texts.clear();
        const data::CutOffFiles second = home::FinishCutOffSaves();
        EXPECT_EQ(second.kept.size(), 1) << second.problems.join('\n').toStdString();
        EXPECT_TRUE(second.kept.join('\n').startsWith(blocked + " cannot be put in place yet: cannot write " +
                                                      blocked + ": "))
            << second.kept.join('\n').toStdString();
        EXPECT_TRUE(second.cleared.isEmpty()) << second.cleared.join('\n').toStdString();
        const QString box = notifier.texts.join('\n');
        EXPECT_TRUE(box.contains("not in place yet") && box.contains(blocked)) << box.toStdString();
        EXPECT_FALSE(box.contains("cut off by a stop")) << box.toStdString();
        EXPECT_EQ(QDir(QFileInfo(Path(blocked)).absolutePath())
                      .entryList({"." + QFileInfo(blocked).fileName() + ".tessaro-save-*"},
                                 QDir::Files | QDir::Hidden)
                      .size(),
                  1)
            << "the prepared file was removed";

        // The cause is gone by the start after.
        ASSERT_TRUE(QDir().rmdir(Path(blocked)));
        const data::CutOffFiles third = home::FinishCutOffSaves();
        EXPECT_TRUE(third.problems.isEmpty()) << third.problems.join('\n').toStdString();
        EXPECT_TRUE(third.placed.contains(blocked)) << third.placed.join(' ').toStdString();
        for (const auto& [target, source] : action.copies)
            EXPECT_EQ(ReadFile(target), ReadFile(source)) << target.toStdString();
        action.stored(*this);
        for (const auto& [file, bytes] : Files())
            EXPECT_FALSE(file.contains(".tessaro-save-")) << "left: " << file.toStdString();
        EXPECT_EQ(Rows("Prepared_File", {"ID"}), QStringList());
        EXPECT_EQ(MediaRows("Prepared_File", {"ID"}), QStringList());
        if (std::string(action.name) != "SensorAddedWithItsAlarmSound") continue;
        // The sensor and its names go before the next round.
        Sql("delete from Address_Sensor_Of_Room where RoomID = 2 and ID = 3");
        const support::TestsOwnWrite own;
        LanguageFiles.NamesIni.DeleteKey("SensorNameOfRoom", "2-3");
        LanguageFiles.NamesIni.DeleteKey("alarm_vol_file_name_five_in_one", "2-3");
    }
}

// What a save killed before its commit prepared beside the files it
// replaces goes at the next start, in every folder such saves write into;
// the files themselves stay.
TEST_F(FilesTogether, AStartDropsWhatSavesCutOffBeforeTheirCommitPrepared) {
    const QStringList folders{"Database/Config",
                              "ScreenPic0/ByZone/Zone",
                              "ScreenPic9/ByZone/Zone",
                              "ScreenPic0/ByMacro/MacroButtons",
                              "ScreenPic0/ByMacro/Security",
                              "ScreenPic0/ByMacro/Appliance",
                              "Database/My Icons/Rooms",
                              "Database/My Icons/Macro buttons",
                              "Database/My Icons/Security Alarm",
                              "wav",
                              "Message",
                              "Melvane Cache"};
    for (const QString& folder : folders) {
        WriteFile(folder + "/Kept.jpg", "kept");
        WriteFile(folder + "/.Kept.jpg.tessaro-save-Abc123", "prepared, never committed");
    }
    home::FinishCutOffSaves();
    for (const QString& folder : folders) {
        EXPECT_EQ(QDir(Path(folder)).entryList({"*.tessaro-save-*"}, QDir::Files | QDir::Hidden),
                  QStringList())
            << folder.toStdString();
        EXPECT_EQ(ReadFile(folder + "/Kept.jpg"), "kept");
    }
}

} // namespace
