// The settings gate, the hub and the settings password page.
#include "../settings_test.h"

#include "core/data/password.h"
#include "core/data/upgrade.h"
#include "core/page/page_ids.h"
#include "core/ui/ini_file.h"
#include "core/ui/touch_button.h"
#include "settings/hub/settings_hub_page.h"
#include "settings/hub/settings_password_page.h"
#include "settings/hub/settings_pin_page.h"

#include "core/ui/widgets.h"
#include <QFile>
#include <QLabel>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <algorithm>

using settingstest::SettingsTest;

namespace {

class SettingsGate : public SettingsTest {
  protected:
    void SetUp() override {
        SettingsTest::SetUp();
        ASSERT_TRUE(data::StorePassword(PanelDb(), data::PasswordTable::Settings, "2468", 10));
    }
    static void Press(TfrmPassword_for_settings& p, const QString& digits) {
        for (QChar d : digits)
            Click(p.keypad->Image[size_t(d.digitValue())]);
    }
};

TEST_F(SettingsGate, KeypadSequences) {
    auto& p = Open<TfrmPassword_for_settings>();
    EXPECT_TRUE(p.editPSW->echoMode() == QLineEdit::Password && p.editPSW->maxLength() == 4);
    // Three digits decide nothing.
    Press(p, "246");
    EXPECT_EQ(p.editPSW->text(), "246");
    EXPECT_TRUE(p.isVisible());
    // A wrong fourth digit empties the field; the gate stays.
    Press(p, "9");
    EXPECT_EQ(p.editPSW->text(), "");
    EXPECT_TRUE(p.isVisible());
    EXPECT_FALSE(SettingsFlags.SettingsUnlocked);
    // Clear (and the digit labels type as their images do).
    Click(p.keypad->lbl[2]);
    Click(p.keypad->imgClear);
    EXPECT_EQ(p.editPSW->text(), "");
    // Attempts are not limited; the right PIN opens.
    Press(p, "1111");
    Press(p, "2468");
    EXPECT_EQ(p.result(), QDialog::Accepted);
    EXPECT_TRUE(SettingsFlags.SettingsUnlocked);
}

TEST_F(SettingsGate, BackOpensNothing) {
    auto& p = Open<TfrmPassword_for_settings>();
    Press(p, "24");
    Click(p.imgClose);
    EXPECT_EQ(p.result(), QDialog::Rejected);
    EXPECT_FALSE(SettingsFlags.SettingsUnlocked);
}

TEST_F(SettingsGate, NoStoredPinNothingOpens) {
    Sql("delete from p_for_settings");
    auto& p = Open<TfrmPassword_for_settings>();
    Press(p, "0000");
    EXPECT_TRUE(p.isVisible());
    EXPECT_FALSE(SettingsFlags.SettingsUnlocked);
}

// A PIN an older program stored in clear is replaced by its hash when the gate
// reads it, and still opens the gate.
TEST_F(SettingsGate, AnOldClearPinIsHashedAndStillOpens) {
    Sql("update p_for_settings set PSW=' 1357 '");
    auto& p = Open<TfrmPassword_for_settings>();
    EXPECT_TRUE(data::IsPasswordHash(SqlValue("select PSW from p_for_settings").toString()));
    Press(p, "1357");
    EXPECT_EQ(p.result(), QDialog::Accepted);
}

// The start-up upgrade hashes a PIN it finds in clear: afterwards it is
// nowhere in the database file, and the gate still opens with it.
TEST_F(SettingsGate, TheUpgradeHashesAClearPin) {
    Sql("update p_for_settings set PSW='7913'");
    ASSERT_TRUE(data::UpgradePasswords());
    EXPECT_TRUE(data::IsPasswordHash(SqlValue("select PSW from p_for_settings").toString()));
    QFile file(Path("Database/DB.db"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("7913"));
    auto& p = Open<TfrmPassword_for_settings>();
    Press(p, "7913");
    EXPECT_EQ(p.result(), QDialog::Accepted);
}

class SettingsPassword : public SettingsGate {
  protected:
    Tfrmsettings_change_psw_of_settings& OpenPage() { return Open<Tfrmsettings_change_psw_of_settings>(); }
    static void Fill(Tfrmsettings_change_psw_of_settings& p, const QString& cur, const QString& fresh,
                     const QString& confirm) {
        p.editcurpsw->setText(cur);
        p.editNewpsw->setText(fresh);
        p.editconfirmpsw->setText(confirm);
    }
    bool GateOpensWith(const QString& pin) {
        SettingsFlags.SettingsUnlocked = false;
        TfrmPassword_for_settings gate(Context());
        gate.editPSW->setText(pin);
        return SettingsFlags.SettingsUnlocked;
    }
};

TEST_F(SettingsPassword, ChangeMessages) {
    struct Case {
        const char* cur;
        const char* fresh;
        const char* confirm;
        const char* message;
    };
    const Case refused[] = {
        {"1111", "1357", "1357", "The current password is wrong."},
        {"", "1357", "1357", "The current password is wrong."},
        {"2468", "135", "135", "The password must have 4 digits."},
        {"2468", "1357", "135", "The password must have 4 digits."},
        {"2468", "1357", "1358", "The passwords differ."},
    };
    auto& p = OpenPage();
    for (const Case& c : refused) {
        SCOPED_TRACE(c.message);
        p.memo->clear();
        Fill(p, c.cur, c.fresh, c.confirm);
        p.imgSavePSWClick();
        EXPECT_TRUE(p.memo->toPlainText().contains(c.message)) << p.memo->toPlainText().toStdString();
        // The fields stay for correcting; nothing is stored.
        EXPECT_EQ(p.editNewpsw->text(), c.fresh);
        EXPECT_TRUE(GateOpensWith("2468"));
    }
    p.memo->clear();
    Fill(p, "2468", "1357", "1357");
    p.imgSavePSWClick();
    EXPECT_TRUE(p.memo->toPlainText().contains("Saved."));
    EXPECT_TRUE(p.isVisible());
    EXPECT_EQ(p.editcurpsw->text() + p.editNewpsw->text() + p.editconfirmpsw->text(), "");
    EXPECT_TRUE(GateOpensWith("1357"));
    EXPECT_FALSE(GateOpensWith("2468"));
}

// The PIN is kept as a salted hash only: neither the new nor the old PIN is
// anywhere in the database file.
TEST_F(SettingsPassword, TheStoredPinIsNotInClearInTheDatabaseFile) {
    auto& p = OpenPage();
    Fill(p, "2468", "9753", "9753");
    p.imgSavePSWClick();
    ASSERT_TRUE(GateOpensWith("9753"));
    PanelDb().close();
    for (const QString& file :
         {Path("Database/DB.db"), Path("Database/DB.db-wal"), Path("Database/DB.db-journal")}) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = f.readAll();
        EXPECT_FALSE(bytes.contains("9753")) << file.toStdString();
        EXPECT_FALSE(bytes.contains("2468")) << file.toStdString();
    }
}

// Without a row (an empty table) the current field is left empty; the row is
// written and only then "saved" is reported.
TEST_F(SettingsPassword, AMissingRowIsWritten) {
    Sql("delete from p_for_settings");
    auto& p = OpenPage();
    Fill(p, "", "4321", "4321");
    p.imgSavePSWClick();
    EXPECT_TRUE(p.memo->toPlainText().contains("Saved."));
    EXPECT_EQ(SqlValue("select count(*) from p_for_settings").toInt(), 1);
    EXPECT_TRUE(GateOpensWith("4321"));
}

TEST_F(SettingsPassword, TheKeypadTypesIntoTheTargetAndMovesOn) {
    auto& p = OpenPage();
    for (int d : {1, 2, 3, 4, 5})
        p.image1Click(d);
    EXPECT_EQ(p.editcurpsw->text(), "1234");
    EXPECT_EQ(p.Target(), p.editNewpsw); // the fifth digit moved on without typing
    EXPECT_EQ(p.editNewpsw->text(), "");
    p.image1Click(6);
    EXPECT_EQ(p.editNewpsw->text(), "6");
    p.imgClearClick();
    EXPECT_EQ(p.editNewpsw->text(), "");
    // A letter on a hardware keyboard does not appear.
    p.editconfirmpsw->setFocus();
    QTest::keyClicks(p.editconfirmpsw, "a1b2");
    EXPECT_EQ(p.editconfirmpsw->text(), "12");
    EXPECT_EQ(p.Target(), p.editconfirmpsw);
}

class SettingsHub : public SettingsTest {
  protected:
    // A stand-in page that counts its openings and closes with result.
    void Fake(const char* id, int* opened, int result = QDialog::Rejected, std::function<void()> run = {}) {
        registry.Add(QString::fromLatin1(id),
                     [opened, result, run](const page::PageContext&, QWidget*, const page::PageArgs&) {
                         ++*opened;
                         if (run) run();
                         return result;
                     });
    }
};

TEST_F(SettingsHub, SeventeenTilesAndAMissingPageOpensNothing) {
    auto& hub = Open<TfrmSettingsZone>();
    ASSERT_EQ(TfrmSettingsZone::Tiles().size(), 17u);
    EXPECT_EQ(hub.tileLabel[11]->text(), "Password of settings");
    int rooms = 0;
    Fake(page::id::kSettingsRooms, &rooms);
    Click(hub.tileImage[0]);
    Click(hub.tileLabel[0]);
    EXPECT_EQ(rooms, 2);
    // Not registered: nothing happens.
    Click(hub.tileImage[1]);
    EXPECT_TRUE(hub.isVisible());
    // The cursor tile opens from its picture only.
    int cursor = 0;
    Fake(page::id::kSettingsCursor, &cursor);
    Click(hub.tileLabel[12]);
    EXPECT_EQ(cursor, 0);
    Click(hub.tileImage[12]);
    EXPECT_EQ(cursor, 1);
}

TEST_F(SettingsHub, TheMusicTileAsksForTheMusicSystemFirst) {
    struct Case {
        int choice;
        int multiZone, music;
    };
    for (const Case& c : {Case{page::result::kMusicNone, 0, 0}, Case{page::result::kMusicMultiZone, 1, 0},
                          Case{page::result::kMusicOther, 0, 1}}) {
        SCOPED_TRACE(c.choice);
        int choice = 0, multiZone = 0, music = 0;
        Fake(page::id::kSettingsMusicChoice, &choice, c.choice);
        Fake(page::id::kSettingsMultiZoneMusic, &multiZone);
        Fake(page::id::kSettingsMusic, &music);
        auto& hub = Open<TfrmSettingsZone>();
        Click(hub.tileImage[8]);
        EXPECT_EQ(choice, 1);
        EXPECT_EQ(multiZone, c.multiZone);
        EXPECT_EQ(music, c.music);
    }
}

TEST_F(SettingsHub, ThePowerMeterReloadsTheHomePagesMeterOnlyAfterASave) {
    int reloads = 0, opened = 0;
    bool saves = false;
    // The page's result says whether it saved (closed accepted is no save).
    registry.Add(QString::fromLatin1(page::id::kSettingsPowerMeter),
                 [&opened, &saves](const page::PageContext&, QWidget*, const page::PageArgs&) {
                     ++opened;
                     return saves ? page::result::kDataChanged : int(QDialog::Accepted);
                 });
    page::PageContext context = Context();
    context.meterSettingsSaved = [&reloads] { ++reloads; };
    TfrmSettingsZone hub(context);
    hub.TileClick(15);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(reloads, 0);
    saves = true;
    hub.TileClick(15);
    EXPECT_EQ(reloads, 1);
}

// A tile's design caption (shown where no language file has its text) is the
// shipped English text of its caption.
TEST(SettingsHubTiles, DesignCaptionsAreTheShippedEnglishOnes) {
    const ui::IniFile english(QStringLiteral(TESSARO_SOURCE_DIR "/assets/language/English.ini"));
    ASSERT_TRUE(english.SectionExists("frmSettingsZone"));
    for (const TfrmSettingsZone::Tile& t : TfrmSettingsZone::Tiles()) {
        const QString shipped = t.textSection ? english.ReadString(t.textSection, t.textKey)
                                              : english.ReadString("frmSettingsZone", t.caption);
        if (!shipped.isEmpty()) {
            EXPECT_EQ(std::string(t.designCaption), shipped.toStdString()) << t.caption;
        }
    }
}

// The hub knows its tiles by name and page: a tile added before the others
// leaves the music tile asking for the music system, the power meter tile
// reloading the meter after a save, and the captions read from their own
// texts.
TEST_F(SettingsHub, ATileAddedFirstChangesNoOther) {
    std::vector<TfrmSettingsZone::Tile> tiles = TfrmSettingsZone::Tiles();
    tiles.insert(tiles.begin(),
                 {"imgNew", "lblNew", "PublicPic/SETTING.jpg", "New", true, "settings.new", 1});
    SetText("MSG_New", "00161", "Mouse pointer");
    SetText("20100407", "00025", "Show and hide");
    int fresh = 0, choice = 0, meter = 0;
    int reloads = 0;
    Fake("settings.new", &fresh);
    Fake(page::id::kSettingsMusicChoice, &choice, page::result::kMusicNone);
    Fake(page::id::kSettingsPowerMeter, &meter, page::result::kDataChanged);
    page::PageContext context = Context();
    context.meterSettingsSaved = [&reloads] { ++reloads; };
    auto& hub = OpenPage(new TfrmSettingsZone(context, nullptr, tiles));
    const auto tile = [&hub](const char* caption) {
        const int k = hub.TileIndex(QString::fromLatin1(caption));
        EXPECT_GE(k, 0) << caption;
        return size_t(std::max(k, 0));
    };
    ASSERT_EQ(hub.tileImage.size(), 18u);
    EXPECT_EQ(hub.tileLabel[tile("lblCursor")]->text(), "Mouse pointer");
    EXPECT_EQ(hub.tileLabel[tile("lblCustomization")]->text(), "Show and hide");
    EXPECT_EQ(hub.tileLabel[tile("lblNew")]->text(), "New");
    Click(hub.tileImage[tile("lblNew")]);
    EXPECT_EQ(fresh, 1);
    Click(hub.tileImage[tile("lblMacro_Music")]);
    EXPECT_EQ(choice, 1);
    Click(hub.tileImage[tile("lblPowerMeter")]);
    EXPECT_EQ(meter, 1);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(fresh, 1);
    EXPECT_EQ(choice, 1);
}

TEST_F(SettingsHub, ThePasswordTileOpensThePasswordPage) {
    auto& hub = Open<TfrmSettingsZone>();
    bool shown = false;
    WhenShown<Tfrmsettings_change_psw_of_settings>([&shown](Tfrmsettings_change_psw_of_settings& p) {
        shown = true;
        p.reject();
    });
    Click(hub.tileImage[11]);
    EXPECT_TRUE(shown);
}

} // namespace
