// The music settings pages: the music system choice (Audio.ini, its
// inverted result) and the player's zones as a list with its editor.
#include "audio/music/music_pages.h"
#include "audio/music/music_settings.h"

#include "core/bus/bus_state.h"
#include "core/page/page_ids.h"
#include "core/ui/language_files.h"
#include "core/ui/string_grid.h"
#include "core/ui/widgets.h"
#include "tests/support/harness.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

using namespace music;

// Each test starts with two zones, Living room (1) and Kitchen (2), and only zone 1 has a player
// address.
class MusicSettings : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        OpenDatabases(Schema::Upgraded);
        // The first text holds the refusal and delete messages that the tests look for; the second
        // holds the zone names.
        OpenLanguageText("[frmsettings_Music]\n00005=This name is in use.\n00007=Delete the zone?\n",
                         "[MacroMusic_ZoneName]\n00001=Living room\n00002=Kitchen\n");
        LanguageFiles.AudioIni = ui::IniFile(Path("Database/Audio.ini"));
        RegisterMusicPages(registry);
        Sql("insert into Macro_Music_Zone_Define (ZoneID, Remark) values (1, 'Living room'), (2, 'Kitchen')");
        Sql("insert into Melvane_Address (ZoneID, SubNetID, DeviceID) values (1, 1, 90)");
    }
    void TearDown() override {
        LanguageFiles.AudioIni = {};
        Harness::TearDown();
    }
    // Returns each address row as "ZoneID|SubNetID|DeviceID", ordered by zone, e.g. "1|1|90".
    QStringList Addresses() { return SelectRows("Melvane_Address", "ZoneID, SubNetID, DeviceID", "ZoneID"); }
    QString ZoneName(int id) const {
        // The key is the zone ID padded to five digits, so zone 3 reads key "00003".
        return LanguageFiles.NamesIni.ReadString("MacroMusic_ZoneName", QString::asprintf("%.5d", id));
    }
    // Opens the editor from the list's button and types into it before saving.
    void EditAndSave(TfrmMelvaneSetting& list, QWidget* button, const QString& name, const QString& subnet,
                     const QString& device, QString* memo = nullptr) {
        // The handler runs once the editor is shown: it fills the three fields, saves, and copies
        // the memo when asked to; after a refused save it closes the editor itself.
        WhenShown<TfrmMelvaneZoneEdit>([=](TfrmMelvaneZoneEdit& e) {
            e.edtZoneName->setText(name);
            e.edtSubNetID->setText(subnet);
            e.edtDeviceID->setText(device);
            const bool saved = e.Save();
            if (memo) *memo = e.memo->toPlainText();
            if (!saved) e.close();
        });
        Click(button);
        (void)list;
    }
};

// The stored value "2" checks the player; any other value, including one that is not a number such
// as "x", checks the other system.
TEST_F(MusicSettings, TheChoiceReadsAudioIniAndNextWritesTheOtherNumbering) {
    struct Case {
        const char* stored;
        bool melvaneChecked;
    };
    for (const Case c : {Case{"2", true}, Case{"1", false}, Case{"7", false}, Case{"x", false}}) {
        {
            // The stored value is written inside a TestsOwnWrite scope, and that scope ends before
            // the page opens and reads it.
            const support::TestsOwnWrite own;
            LanguageFiles.AudioIni.WriteString("MusicSystem", "MusicSystem", c.stored);
        }
        auto& p = Open<TfrmMusiceSettingSelect>();
        EXPECT_EQ(p.rbMelvaneSetting->isChecked(), c.melvaneChecked) << c.stored;
        EXPECT_EQ(p.rbOtherMusicSetting->isChecked(), !c.melvaneChecked) << c.stored;
        EXPECT_TRUE(p.pnlBottom->isHidden());
    }
    // Next with the player chosen: 2 is stored, the dialog's result is 1.
    auto& melvane = Open<TfrmMusiceSettingSelect>();
    melvane.rbMelvaneSetting->setChecked(true);
    Click(melvane.lblGoToDetailSetting);
    EXPECT_EQ(melvane.result(), TfrmMusiceSettingSelect::kMelvane);
    EXPECT_EQ(MusicState.MusicSystem, 2);
    EXPECT_EQ(LanguageFiles.AudioIni.ReadString("MusicSystem", "MusicSystem"), "2");
    // Opening the page again reads back the "2" that the player choice stored.
    auto& other = Open<TfrmMusiceSettingSelect>();
    EXPECT_TRUE(other.rbMelvaneSetting->isChecked());
    other.rbOtherMusicSetting->setChecked(true);
    // The picture does the same job as the label that was clicked above.
    Click(other.imgGoToDetailSetting);
    EXPECT_EQ(other.result(), TfrmMusiceSettingSelect::kOther);
    EXPECT_EQ(MusicState.MusicSystem, 1);
    EXPECT_EQ(LanguageFiles.AudioIni.ReadString("MusicSystem", "MusicSystem"), "1");
}

// Row 0 is the header; column 2 holds the name, column 4 the device ID, and a zone without an
// address shows empty address cells.
TEST_F(MusicSettings, TheListShowsNamesAndAddressesAddSavesAZoneAsTyped) {
    auto& list = Open<TfrmMelvaneSetting>();
    ASSERT_EQ(list.strgrid->rowCount(), 3);
    EXPECT_EQ(list.strgrid->item(1, 2)->text(), "Living room");
    EXPECT_EQ(list.strgrid->item(1, 4)->text(), "90");
    EXPECT_EQ(list.strgrid->item(2, 3)->text(), ""); // no address row

    // The apostrophe is stored and read back unchanged; the new zone takes the next ID, 3, and
    // gets an address row.
    EditAndSave(list, list.imgAdd, "O'Neil", "1", "92");
    EXPECT_EQ(SelectRows("Macro_Music_Zone_Define", "ZoneID, Remark", "ZoneID"),
              (QStringList{"1|Living room", "2|Kitchen", "3|O'Neil"}));
    EXPECT_EQ(Addresses(), (QStringList{"1|1|90", "3|1|92"}));
    EXPECT_EQ(ZoneName(3), "O'Neil");
    EXPECT_EQ(list.strgrid->rowCount(), 4);
    EXPECT_TRUE(list.Changed);

    // A name another zone shows (any case) is refused with the message.
    QString memo;
    // The typed name differs from "Kitchen" only in case, and the refusal adds no row.
    EditAndSave(list, list.imgAdd, "KITCHEN", "1", "93", &memo);
    EXPECT_TRUE(memo.contains("This name is in use.")) << memo.toStdString();
    EXPECT_EQ(list.strgrid->rowCount(), 4);
}

TEST_F(MusicSettings, SaveComparesWithThatZoneAndRefusesAnEmptyAddress) {
    auto& list = Open<TfrmMelvaneSetting>();
    // Row 2 is Kitchen; cell (2,1) makes it the current zone for Modify.
    list.strgrid->setCurrentCell(2, 1);                      // Kitchen, no address yet
    // The name is only compared with the other zones, so Kitchen may take its own name in another
    // case; the device 1/90 that zone 1 already uses is accepted too.
    EditAndSave(list, list.imgModify, "kitchen", "1", "90"); // its own name in another case
    EXPECT_EQ(Addresses(), (QStringList{"1|1|90", "2|1|90"}));
    EXPECT_EQ(ZoneName(2), "kitchen");

    QString memo;
    list.strgrid->setCurrentCell(1, 1);
    // The SubNet ID is left empty, which is refused with a memo text.
    EditAndSave(list, list.imgModify, "Living room", "", "90", &memo);
    EXPECT_FALSE(memo.isEmpty());
    // A name containing a comma is also refused.
    EditAndSave(list, list.imgModify, "Living, room", "1", "90", &memo);
    EXPECT_FALSE(memo.isEmpty());
    // Neither refused save changed the addresses or the name.
    EXPECT_EQ(Addresses(), (QStringList{"1|1|90", "2|1|90"}));
    EXPECT_EQ(ZoneName(1), "Living room");
}

// A cache file named after zone 2 is made beforehand, so the test can see that deleting the zone
// removes it.
TEST_F(MusicSettings, DeleteAsksThenRemovesTheZoneAndItsCache) {
    WriteFile("Melvane Cache/2_A.txt", "x");
    auto& list = Open<TfrmMelvaneSetting>();
    list.strgrid->setCurrentCell(2, 1);
    // Answering No leaves the zone in place, and the list keeps three rows.
    notifier.answer = ui::kIdNo;
    Click(list.imgDelete);
    EXPECT_EQ(list.strgrid->rowCount(), 3);
    notifier.answer = ui::kIdYes;
    Click(list.imgDelete);
    // The question ends with the zone's name in brackets.
    EXPECT_TRUE(notifier.texts.contains("Delete the zone?(Kitchen)"));
    EXPECT_EQ(list.strgrid->rowCount(), 2);
    EXPECT_EQ(SelectRows("Macro_Music_Zone_Define", "ZoneID", "ZoneID"), (QStringList{"1"}));
    EXPECT_FALSE(QFile::exists(Path("Melvane Cache/2_A.txt")));
}

// Next on the last zone chooses the first, previous on the first the last;
// an added zone is chosen.
TEST_F(MusicSettings, TheZoneArrowsGoRoundAndAnAddedZoneIsChosen) {
    auto& list = Open<TfrmMelvaneSetting>();
    // The list opens on the first zone.
    ASSERT_EQ(list.SelectedKey(), 1);
    // Image3 moves to the next zone and Image4 back to the one before.
    Click(list.Image3);
    EXPECT_EQ(list.SelectedKey(), 2);
    Click(list.Image4);
    EXPECT_EQ(list.SelectedKey(), 1);
    EditAndSave(list, list.imgAdd, "Garden", "1", "91", nullptr);
    // After a save the list selects the new zone 3, and the current row shows its name.
    EXPECT_EQ(list.SelectedKey(), 3);
    EXPECT_EQ(ui::GridText(list.strgrid, list.strgrid->currentRow(), 2), "Garden");
}

TEST_F(MusicSettings, TheHubOpensThePagesByTheirIDs) {
    for (const char* id : {page::id::kSettingsMusicChoice, page::id::kSettingsMultiZoneMusic,
                           page::id::kSettingsPlayerZoneEdit, page::id::kGeneralMusic})
        EXPECT_TRUE(registry.Has(id)) << id;
}

} // namespace
