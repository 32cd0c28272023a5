// The camera settings: adding, choosing, modifying and deleting local and
// internet cameras, and their names in the names file.
#include "../settings_test.h"

#include "core/ui/language_files.h"
#include "settings/features/camera_settings.h"
#include "settings/features/camera_store.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>

using settingstest::SettingsTest;

namespace {

// Tests the camera settings page against a Camera table reset to three cameras, with names for IDs
// 1 to 3 in the CameraCityName section of the names file. Each test opens the page and works its
// local and internet sheets through their widgets and the AddClick, SaveClick and DeleteClick
// calls, each taking the sheet index. It then compares the table, read back by Cameras(), and the
// names file with what the page should have written.
class CameraSettings : public SettingsTest {
  protected:
    void SetUp() override {
        SettingsTest::SetUp();
        // The table is emptied first so that the IDs the tests check start from exactly these
        // three rows.
        Sql("delete from Camera");
        // Rows 1 and 2 have LocationTypeID 1 and appear on the local sheet; row 3 has 0 and
        // appears on the internet sheet. TypeID 1 makes row 2 an application camera, whose address
        // column shows RemoteIPAddr instead of CameraURL.
        Sql("insert into Camera (ID, LocationTypeID, TypeID, CityName, CameraURL, RemoteIPAddr) values "
            "(1, 1, 0, 'Door', 'http://127.0.0.30/', ''), (2, 1, 1, 'Yard', '', '127.0.0.31'), "
            "(3, 0, 0, 'Harbour', 'http://example.invalid/cam', '')");
        const support::TestsOwnWrite own;
        // Camera 1's name differs from its CityName 'Door', so the list test can tell that shown
        // names come from the names file.
        LanguageFiles.NamesIni.WriteString("CameraCityName", "1", "Front door");
        LanguageFiles.NamesIni.WriteString("CameraCityName", "2", "Yard");
        LanguageFiles.NamesIni.WriteString("CameraCityName", "3", "Harbour");
    }
    using Page = Tfrmsettings_camera;
    // One string per camera in ID order, with its columns joined by '|'. An empty RemoteIPAddr
    // leaves the string ending in a bare '|'.
    QStringList Cameras() {
        return SelectRows("Camera", "ID, LocationTypeID, TypeID, CityName, CameraURL, RemoteIPAddr", "ID");
    }
};

// Data rows start at row 1, with the name in column 2 and the address in column 3. Opening chooses
// the first local camera, so idValue reads 1 before any click.
TEST_F(CameraSettings, ListsShowNamesFromTheNamesFileAndTheRightAddress) {
    auto& p = Open<Page>();
    QTableWidget* local = p.sheets[Page::kLocal].list;
    EXPECT_EQ(local->item(1, 2)->text(), "Front door");
    EXPECT_EQ(local->item(1, 3)->text(), "http://127.0.0.30/");
    EXPECT_EQ(local->item(2, 3)->text(), "127.0.0.31"); // an application camera shows its IP address
    EXPECT_EQ(p.sheets[Page::kInternet].list->item(1, 2)->text(), "Harbour");
    EXPECT_EQ(p.sheets[Page::kLocal].idValue->text(), "1");
    // Choosing row 2 loads camera 2 into the edit fields: the application button is checked and
    // the address field shows the remote IP.
    local->setCurrentCell(2, 1);
    EXPECT_TRUE(p.sheets[Page::kLocal].application->isChecked());
    EXPECT_EQ(p.sheets[Page::kLocal].address->text(), "127.0.0.31");
}

// A name without an address is refused, and so is an address without a name; neither adds a row.
// After the second refusal the memo text splits into two lines.
TEST_F(CameraSettings, AddingNeedsNameAndAddressAndTakesTheNextID) {
    auto& p = Open<Page>();
    auto& s = p.sheets[Page::kInternet];
    s.addAddress->setText("http://x.invalid/");
    p.AddClick(Page::kInternet);
    EXPECT_EQ(Cameras().size(), 3);
    s.addName->setText("Pier 'north'");
    s.addAddress->clear();
    p.AddClick(Page::kInternet);
    EXPECT_EQ(Cameras().size(), 3);
    EXPECT_EQ(p.memo->toPlainText().split('\n').size(), 2);
    s.addAddress->setText("http://x.invalid/");
    p.AddClick(Page::kInternet);
    // The new internet camera takes ID 4, one past the highest, with LocationTypeID 0 and TypeID
    // 0. Its quoted name reaches both the table and the names file unchanged.
    EXPECT_EQ(Cameras().last(), "4|0|0|Pier 'north'|http://x.invalid/|");
    EXPECT_EQ(LanguageFiles.NamesIni.ReadString("CameraCityName", "4", {}), "Pier 'north'");
    // Row 0 plus the two internet cameras.
    EXPECT_EQ(s.list->rowCount(), 3);
}

// The edited address goes to CameraURL (fifth field), while RemoteIPAddr keeps 127.0.0.31. The
// saved row stays chosen. Checking the web button and saving again changes only TypeID, from 1 to
// 0.
TEST_F(CameraSettings, ModifyingKeepsTheRemoteAddressAndTheChosenEntry) {
    auto& p = Open<Page>();
    auto& s = p.sheets[Page::kLocal];
    s.list->setCurrentCell(2, 1);
    s.name->setText("Back yard");
    s.address->setText("127.0.0.32");
    p.SaveClick(Page::kLocal);
    EXPECT_EQ(Cameras()[1], "2|1|1|Back yard|127.0.0.32|127.0.0.31");
    EXPECT_EQ(LanguageFiles.NamesIni.ReadString("CameraCityName", "2", {}), "Back yard");
    EXPECT_EQ(s.list->currentRow(), 2);
    s.web->setChecked(true);
    p.SaveClick(Page::kLocal);
    EXPECT_EQ(Cameras()[1], "2|1|0|Back yard|127.0.0.32|127.0.0.31");
}

// Answering No leaves all three rows. Answering Yes removes camera 2 and moves the choice to row
// 1, now the last local entry, camera 1.
TEST_F(CameraSettings, DeletingAsksThenChoosesTheNewLastEntryAndTheIDIsGivenAgain) {
    auto& p = Open<Page>();
    auto& s = p.sheets[Page::kLocal];
    s.list->setCurrentCell(2, 1);
    notifier.answer = ui::kIdNo;
    p.DeleteClick(Page::kLocal);
    EXPECT_EQ(Cameras().size(), 3);
    notifier.answer = ui::kIdYes;
    p.DeleteClick(Page::kLocal);
    EXPECT_EQ(Cameras().size(), 2);
    EXPECT_EQ(s.list->currentRow(), 1);
    EXPECT_EQ(s.idValue->text(), "1");
    // With cameras 2 and 3 gone only ID 1 remains, so InsertCamera returns 2. The next ID is one
    // past the highest remaining, so a freed ID is used again.
    Sql("delete from Camera where ID = 3");
    const support::TestsOwnWrite own;
    EXPECT_EQ(settings::InsertCamera(PanelDb(), {}), 2);
}

} // namespace
