// The RS232 gateway groups of the music settings page's Backup and Restore
// tabs, on a small host page, against a simulated gateway.
#include "../../support/full_disk.h"
#include "../../support/harness.h"
#include "tests/support/build_paths.h"

#include "core/bus/bus_state.h"
#include "core/bus/rs232_gateway.h"
#include "core/ui/touch_button.h"
#include "core/ui/ui_state.h"
#include "settings/music/rs232_panels.h"
#include "tools/busdev/rs232_model.h"
#include "tools/skingen/skin_pictures.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>

using settings::music::RS232BackupPanel;
using settings::music::RS232RestorePanel;

namespace {

// Addresses the simulated gateway is added with. The tests type the same values, "1" and "76",
// into each panel's address fields, and Requests counts only journal entries whose target device
// equals G.
constexpr uint8_t S = 1, G = 76;

// The two groups as the page holds them, one above the other.
class Host : public page::Page {
  public:
    // Tests use backup and restore right after OpenPage returns, so both pointers must be set by
    // the end of construction.
    explicit Host(const page::PageContext& context)
        : page::Page(context, QStringLiteral("frmsettings_Music"), page::Chrome::FullPage(), nullptr) {
        Build();
    }
    RS232BackupPanel* backup = nullptr;
    RS232RestorePanel* restore = nullptr;

  protected:
    void CreateControls() override {
        // Both groups have the same size and left edge. The restore group sits 300 pixels below
        // the backup group.
        backup = page::AddPanel<RS232BackupPanel>(this, this, QStringLiteral("grpRS232_Backup"),
                                                  QRect({22, 80}, settings::music::kRS232PanelSize));
        restore = page::AddPanel<RS232RestorePanel>(this, this, QStringLiteral("grpRS232_Restore"),
                                                    QRect({22, 380}, settings::music::kRS232PanelSize));
        // Each group locks the other while it runs. The first test checks that the restore group
        // is disabled during a backup and enabled again afterwards.
        backup->LockWhileRunning({restore});
        restore->LockWhileRunning({backup});
    }
};

// Message 00001 holds X and Y placeholders, and the refusal cases expect them filled in as 0 and
// 254. The other entries are the exact memo and question texts the tests search for.
const QByteArray kTexts = "[MSG_New]\n00001=Please enter a whole number from X to Y.\n00042=No backup file.\n"
                          "00043=Start the backup?\n00044=Backup done.\n00045=Backup failed.\n"
                          "00046=No restore file.\n00047=Start the restore?\n00048=Restore done.\n"
                          "00049=Restore failed.\n"
                          "[frmSettings_Channel_Setup]\n00008=Please enter a whole number.\n";

class RS232Panels : public support::Harness {
  protected:
    // The language text is opened before the bus starts. The gateway is added before the devices
    // start, and its configuration is edited under the device lock before the page opens and reads
    // anything.
    void SetUp() override {
        Harness::SetUp();
        OpenLanguageText(kTexts);
        StartBus();
        gateway = &Devices().Add<busdev::Rs232Gateway>(S, G);
        StartDevices();
        {
            auto lock = Devices().Lock();
            // Mode 4 and the remark of switch 3 are the values the first test expects to find in
            // the backup file and to see restored.
            gateway->config.mode = 4;
            gateway->config.Switch(3).remark = {'P', 'o', 'r', 'c', 'h'};
        }
        host = &OpenPage(new Host(Context()));
        // Replacing chooseFile means no dialog opens. It records whether a save was asked for
        // (true for backup, false for restore) and returns the path padded with two spaces on each
        // side, which the panel must trim.
        host->backup->chooseFile = [this](bool save) {
            asked.push_back(save);
            return QStringLiteral("  %1  ").arg(Path("gw.ini"));
        };
        // The restore panel shares the same function, so asked collects the requests of both
        // panels in click order.
        host->restore->chooseFile = host->backup->chooseFile;
    }
    void TearDown() override {
        // One test shortens the gateway timing, so it is reset here and never leaks into the next
        // test.
        bus::RS232Timing() = {};
        Harness::TearDown();
    }

    static void Click(QWidget* panel, const char* name) {
        ui::FindTouchButton(panel, QLatin1String(name))->Click();
    }
    QString Memo() const { return host->memo->toPlainText(); }
    // Flush runs first so that traffic still pending is in the journal before counting.
    size_t Requests() {
        Flush();
        size_t n = 0;
        for (const auto& r : Devices().Journal())
            if (r.targetDevice == G) ++n;
        return n;
    }

    busdev::Rs232Gateway* gateway = nullptr;
    Host* host = nullptr;
    std::vector<bool> asked;
};

TEST_F(RS232Panels, BackupAndRestoreFromTheTabs) {
    RS232BackupPanel& b = *host->backup;
    b.SetAddress("1", "76");
    Click(&b, "imgSavePath_232");
    EXPECT_EQ(asked, std::vector<bool>{true});
    EXPECT_EQ(b.PathField()->text(), Path("gw.ini")); // trimmed
    EXPECT_TRUE(b.rdobtnFastBackup->isChecked());
    EXPECT_TRUE(b.Gauge()->isHidden());

    // While it runs: the gauge, counter and hint show, the choices take no touch.
    // (The first event processing after the click is the first request's wait.)
    bool seen = false;
    // A zero-delay timer fires at the first event processing, which happens during the run's first
    // wait. Its checks therefore see the panel mid-run.
    QTimer::singleShot(0, [&] {
        seen = true;
        EXPECT_TRUE(b.Gauge()->isVisible());
        EXPECT_TRUE(b.Hint()->isVisible());
        EXPECT_TRUE(b.Counter()->text().endsWith("/2180"));
        EXPECT_FALSE(b.rdobtnFastBackup->isEnabled());
        EXPECT_FALSE(b.rdobtnFullBackup->isEnabled());
        EXPECT_FALSE(host->restore->isEnabled()); // no second gateway run meanwhile
    });
    Click(&b, "imgBackup_RS232");
    // If seen is still false, the run never processed events, and none of the mid-run checks ran.
    EXPECT_TRUE(seen);
    EXPECT_TRUE(notifier.texts.contains("Start the backup?"));
    EXPECT_TRUE(Memo().contains("Backup done."));
    EXPECT_EQ(b.Counter()->text(), "2180/2180");
    EXPECT_EQ(b.Gauge()->value(), 100);
    EXPECT_TRUE(b.Gauge()->isHidden());
    EXPECT_TRUE(b.Counter()->isHidden());
    EXPECT_TRUE(b.rdobtnFastBackup->isEnabled());
    EXPECT_TRUE(host->restore->isEnabled());
    // The file uses CRLF line endings, and its first section is the mode.
    const QByteArray file = ReadFile("gw.ini");
    EXPECT_TRUE(file.startsWith("[Mode]\r\nMode=4\r\n"));
    EXPECT_TRUE(file.contains("[3-Remark]\r\nRemark=Porch\r\n"));

    // Into the same gateway after it changed: the file's configuration is back.
    {
        auto lock = Devices().Lock();
        // The configuration is cleared so that mode 4 and the remark can only come back from the
        // file.
        gateway->config = {};
    }
    RS232RestorePanel& r = *host->restore;
    r.SetAddress("1", "76");
    Click(&r, "imgOpenPath_Restore_232");
    EXPECT_EQ(asked, (std::vector<bool>{true, false}));
    // The path field already holds the chosen path from the open-path click, so the caption click
    // starts the restore with it.
    Click(&r, "Label88"); // the caption starts it too
    EXPECT_TRUE(notifier.texts.contains("Start the restore?"));
    EXPECT_TRUE(Memo().contains("Restore done."));
    EXPECT_EQ(r.Counter()->text(), "2180/2180");
    EXPECT_TRUE(r.Gauge()->isHidden());
    // The lock is held to the end of the test while the configuration is read.
    auto lock = Devices().Lock();
    EXPECT_EQ(gateway->config.mode, 4);
    // The remark is a 20-byte array padded with zeros after the five letters.
    const std::array<uint8_t, 20> porch{'P', 'o', 'r', 'c', 'h'};
    EXPECT_EQ(gateway->config.Switch(3).remark, porch);
}

TEST_F(RS232Panels, FullBackupReadsEveryTarget) {
    RS232BackupPanel& b = *host->backup;
    b.SetAddress("1", "76");
    b.PathField()->setText(Path("full.ini"));
    b.rdobtnFullBackup->setChecked(true);
    Click(&b, "imgBackup_RS232");
    EXPECT_TRUE(Memo().contains("Backup done."));
    // A full backup must send 99 × 20 = 1980 requests with this operation.
    EXPECT_EQ(Sent(0xE424).size(), 99u * 20);
}

// What stops a click before anything is sent.
struct Refusal {
    const char* name;
    const char* subnet;
    const char* device;
    bool withPath;
    int answer;
    const char* message; // a message box, or a memo line
    bool box;
    const char* focused; // the field that takes the focus
};

// Device 255 and subnet 300 both get the range message, so the accepted range is 0 to 254 for
// either field.
const Refusal kRefusals[] = {
    {"subnet not a number", "x", "76", true, ui::kIdYes, "Please enter a whole number.", true, "subnet"},
    {"device not a number", "1", "", true, ui::kIdYes, "Please enter a whole number.", true, "device"},
    {"device 255", "1", "255", true, ui::kIdYes, "Please enter a whole number from 0 to 254.", true,
     "device"},
    {"subnet above 255", "300", "76", true, ui::kIdYes, "Please enter a whole number from 0 to 254.", true,
     "subnet"},
    {"no file", "1", "76", false, ui::kIdYes, nullptr, false, nullptr},
    {"answered No", "1", "76", true, ui::kIdNo, nullptr, false, nullptr},
};

// in.ini gives the restore a file to read. out.ini must never come into being for any case.
TEST_F(RS232Panels, RefusedClicksSendNothing) {
    WriteFile("in.ini", "[1-Remark]\r\n");
    for (const Refusal& c : kRefusals) {
        for (bool backup : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (backup ? " backup" : " restore"));
            settings::music::RS232Panel* panel =
                backup ? static_cast<settings::music::RS232Panel*>(host->backup) : host->restore;
            // The notifier and memo are reset each pass, so the checks see only this click's
            // output.
            notifier.texts.clear();
            notifier.answer = c.answer;
            host->memo->clear();
            panel->SetAddress(c.subnet, c.device);
            // A path of two spaces stands for no file once trimmed.
            panel->PathField()->setText(c.withPath ? Path(backup ? "out.ini" : "in.ini")
                                                   : QStringLiteral("  "));
            Click(panel, backup ? "imgBackup_RS232" : "imgRestore232");
            if (c.box) {
                EXPECT_EQ(notifier.texts, QStringList{c.message});
                QLineEdit* field =
                    QString(c.focused) == "subnet" ? panel->SubnetField() : panel->DeviceField();
                EXPECT_TRUE(field->hasFocus());
                // The whole text of the bad field is selected, ready to be typed over.
                EXPECT_EQ(field->selectedText(), field->text());
            } else if (!c.withPath) {
                EXPECT_TRUE(notifier.texts.isEmpty());
                EXPECT_TRUE(Memo().contains(backup ? "No backup file." : "No restore file."));
            } else {
                // Answering No leaves just the question and writes nothing to the memo.
                EXPECT_EQ(notifier.texts.size(), 1); // the question
                EXPECT_TRUE(Memo().isEmpty());
            }
            EXPECT_TRUE(panel->Gauge()->isHidden());
            EXPECT_FALSE(QFile::exists(Path("out.ini")));
        }
    }
    // Across all twelve clicks (six cases, each on both panels), not one request reaches the
    // gateway.
    EXPECT_EQ(Requests(), 0u);
}

TEST_F(RS232Panels, AGatewayThatDoesNotAnswerFails) {
    // The second value matches the three sends each run makes before failing, six in all for the
    // two runs checked below.
    bus::RS232Timing() = {50, 3};
    gateway->behaviour = busdev::Behaviour::Silent;
    WriteFile("in.ini", "[1-Remark]\r\n");
    host->backup->SetAddress("1", "76");
    host->backup->PathField()->setText(Path("out.ini"));
    Click(host->backup, "imgBackup_RS232");
    EXPECT_TRUE(Memo().contains("Backup failed: "));
    host->restore->SetAddress("1", "76");
    host->restore->PathField()->setText(Path("in.ini"));
    Click(host->restore, "imgRestore232");
    EXPECT_TRUE(Memo().contains("Restore failed: "));
    EXPECT_TRUE(host->restore->Gauge()->isHidden());
    EXPECT_EQ(Requests(), 6u); // three sends each
}

// The backup file never takes the place of the panel's own databases (the
// path field is typed): refused before the question, nothing sent.
TEST_F(RS232Panels, TheLiveDatabasesAreRefusedAsTheBackupFile) {
    // The database files are read before the clicks so they can be compared byte for byte
    // afterwards.
    OpenDatabases();
    const QByteArray panel = ReadFile("Database/DB.db"), media = ReadFile("Database/Video/Video.db");
    ASSERT_FALSE(panel.isEmpty());
    ASSERT_TRUE(QFile::link(Path("Database/DB.db"), Path("link.ini")));
    RS232BackupPanel& b = *host->backup;
    b.SetAddress("1", "76");
    // The paths are the database itself, the media database, a path through "..", and a symbolic
    // link. Each must resolve to the same refusal.
    for (const QString& path : {Path("Database/DB.db"), Path("Database/Video/Video.db"),
                                Path("Database/../Database/DB.db"), Path("link.ini")}) {
        SCOPED_TRACE(path.toStdString());
        host->memo->clear();
        b.PathField()->setText(path);
        Click(&b, "imgBackup_RS232");
        EXPECT_TRUE(Memo().contains("The panel's own database cannot be used as a gateway backup file."));
        EXPECT_TRUE(notifier.texts.isEmpty());
    }
    EXPECT_EQ(ReadFile("Database/DB.db"), panel);
    EXPECT_EQ(ReadFile("Database/Video/Video.db"), media);
    EXPECT_EQ(Requests(), 0u);
}

// A run that fails half-way leaves the chosen file as it was and says where
// the part it read is kept.
TEST_F(RS232Panels, AFailedBackupKeepsTheOldFileAndNamesThePartItRead) {
    // When a request with this operation and a first payload byte of 2 arrives, the gateway starts
    // failing. The run therefore stops after it has already read some data.
    Devices().onReceive = [this](const busdev::Received& r) {
        if (r.op == 0xE428 && r.payload.at(0) == 2) gateway->behaviour = busdev::Behaviour::Fail;
    };
    WriteFile("gw.ini", "old");
    host->backup->SetAddress("1", "76");
    host->backup->PathField()->setText(Path("gw.ini"));
    Click(host->backup, "imgBackup_RS232");
    EXPECT_TRUE(Memo().contains("Backup failed: "));
    EXPECT_TRUE(
        Memo().contains("What was read before the failure is kept in " + Path("gw.partial.ini") + "."))
        << Memo().toStdString();
    EXPECT_EQ(ReadFile("gw.ini"), "old");
    // The partial file is written next to the chosen one, and it holds what was read before the
    // failure.
    EXPECT_TRUE(ReadFile("gw.partial.ini").contains("[1-Config]"));
}

// On a full disk the page says the backup failed (not that it is done), and
// the old file keeps every byte.
TEST_F(RS232Panels, OnAFullDiskTheBackupSaysItFailedAndKeepsTheOldFile) {
    // The old file is over 18000 bytes long, so the check below proves that every byte survived
    // the failed write.
    const QByteArray old = "[Mode]\r\nMode=1\r\n\r\n\r\n" + QByteArray(18000, ';') + "\r\n";
    WriteFile("gw.ini", old);
    host->backup->SetAddress("1", "76");
    host->backup->PathField()->setText(Path("gw.ini"));
    {
        // The full disk lasts only for the click's scope, so the file reads that follow work
        // again.
        const support::FullDisk full;
        Click(host->backup, "imgBackup_RS232");
    }
    EXPECT_TRUE(Memo().contains("Backup failed: cannot write gw.ini: File too large"))
        << Memo().toStdString();
    EXPECT_FALSE(Memo().contains("Backup done."));
    EXPECT_FALSE(Memo().contains("is kept in"));
    EXPECT_EQ(ReadFile("gw.ini"), old);
    // 2 + 198 + 99 = 299 requests: the gateway was read to the end, and only the file write
    // failed.
    EXPECT_EQ(Requests(), 2u + 99 * 2 + 99); // the whole gateway was read
}

TEST_F(RS232Panels, ClosingThePageStopsTheRunWithFailure) {
    host->backup->SetAddress("1", "76");
    host->backup->PathField()->setText(Path("out.ini"));
    // The page closes once the run is under way.
    QTimer::singleShot(0, [&] { host->reject(); });
    Click(host->backup, "imgBackup_RS232");
    EXPECT_TRUE(Memo().contains("Backup failed: "));
    EXPECT_FALSE(Memo().contains("Backup done."));
    EXPECT_LT(Requests(), 10u);
}

TEST_F(RS232Panels, Screenshot) {
    QString error;
    // Skins are generated into the test directory, and a new host is opened over the one from
    // SetUp so that it draws with them.
    ASSERT_TRUE(skingen::GenerateSkins(dir.path(), {0}, &error)) << error.toStdString();
    SkinState.BackgroundColor = 0x00B27021;
    host = &OpenPage(new Host(Context()));
    host->backup->SetAddress("1", "76");
    host->backup->PathField()->setText("/home/installer/gateway.ini");
    // The progress is set by hand to 915 of 2180, so the screenshot shows the gauge and counter
    // mid-run.
    host->backup->ShowProgress(915, 2180);
    host->restore->SetAddress("1", "76");
    const QImage shot = SaveScreenshot(host, support::BuildPath(MUSIC_ARTIFACT_DIR), "rs232_panels.png");
    // Only a non-null image is checked. The picture is kept as a build artifact.
    EXPECT_FALSE(shot.isNull());
}

} // namespace
