// The security settings: the modes' store, the module address, the security
// password, and the mode dialog with its icons and uploads.
#include "../settings_test.h"

#include "core/data/password.h"
#include "core/page/page_ids.h"
#include "core/ui/drawn_tabs.h"
#include "core/ui/form_layout.h"
#include "core/ui/language_files.h"
#include "core/ui/widgets.h"
#include "settings/features/security_mode_dialog.h"
#include "settings/features/security_settings.h"
#include "settings/features/security_settings_store.h"
#include "settings/objects/command_rows_panel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTreeWidget>

using settingstest::SettingsTest;

namespace {

// Each test starts from one module address (1/65), two modes with their command rows, and the two
// mode names in the names file.
class SecuritySettings : public SettingsTest {
  protected:
    void SetUp() override {
        SettingsTest::SetUp();
        SqlAll({"delete from Macro_Security_Mode_New", "delete from Macro_Security_Object_New",
                "delete from Macro_Security_Address", "delete from Macro_Security_ICON"});
        // Command rows that use this address are the ones moved when the address changes; rows at
        // other addresses stay.
        Sql("insert into Macro_Security_Address (SubnetID, DeviceID) values (1, 65)");
        // Mode 1 "Away" (order 2, password), mode 2 "Night" (order 1, dialog).
        Sql("insert into Macro_Security_Mode_New (ID, ConfirmTypeID, OrderID, PicNameOfButton) values "
            "(1, 0, 2, 'away.jpg'), (2, 1, 1, 'night.jpg')");
        // Read back through CommandRows, mode 1 gets two rows: object 1 at 1/65 and object 2 at
        // 1/12. Mode 2 gets one row, object 1 at 1/65.
        AddCommandRows("Macro_Security_Object_New", {"ModeID"}, {1}, {{1, 65, 11, 2}, {1, 12, 4, 1, 100}});
        AddCommandRows("Macro_Security_Object_New", {"ModeID"}, {2}, {{1, 65, 11, 3}});
        // Mode names are kept in the names file, keyed by mode ID, not in the mode table.
        LanguageFiles.NamesIni.WriteString("MacroSecurityButtonName", "1", "Away");
        LanguageFiles.NamesIni.WriteString("MacroSecurityButtonName", "2", "Night");
    }
    // Icons are inserted as icon1.jpg to iconN.jpg in order, so the Nth icon inserted is named
    // iconN.jpg.
    void AddIcons(int count) {
        for (int i = 1; i <= count; ++i)
            Sql("insert into Macro_Security_ICON (PicName) values (?)",
                {QStringLiteral("icon%1.jpg").arg(i)});
    }
    // Each row reads "ID|ConfirmTypeID|OrderID|PicNameOfButton", ordered by ID.
    QStringList ModeRows() {
        return SelectRows("Macro_Security_Mode_New", "ID, ConfirmTypeID, OrderID, PicNameOfButton", "ID");
    }
    // Each row reads "ModeID|ObjectID|SubNetID|DeviceID", ordered by mode and then object.
    QStringList CommandRows() {
        return SelectRows("Macro_Security_Object_New", "ModeID, ObjectID, SubNetID, DeviceID",
                          "ModeID, ObjectID");
    }
};

TEST_F(SecuritySettings, StoreReadsInButtonOrderAndNumbersNewModes) {
    const auto modes = settings::ReadSecurityModes(PanelDb());
    ASSERT_EQ(modes.size(), 2u);
    // Modes come in button order: Night has OrderID 1, so it comes first although its ID is 2.
    EXPECT_EQ(modes[0].ID, 2);
    EXPECT_EQ(modes[1].ID, 1);
    // With orders 1 and 2 taken, the next order offered is 3.
    EXPECT_EQ(settings::NextSecurityOrder(PanelDb()), 3);
    settings::SecurityMode mode;
    mode.OrderID = 3;
    mode.PicName = "it's.jpg"; // a quote in a name is a value, not SQL
    // The new row gets ID 3, the next after the two existing modes.
    EXPECT_EQ(settings::InsertSecurityMode(PanelDb(), mode), 3);
    EXPECT_EQ(ModeRows().last(), "3|1|3|it's.jpg"); // no confirmation chosen: a dialog
    mode.ID = 9;
    // Updating an ID that no row has changes nothing, so the update is reported as failed.
    EXPECT_FALSE(settings::UpdateSecurityMode(PanelDb(), mode)); // no such mode
}

// The trigger aborts any delete of mode 2's command rows. Deleting mode 2 must then keep its mode
// row too, leaving two modes and three command rows.
TEST_F(SecuritySettings, DeletingAModeTakesItsRowsOrNothing) {
    Sql("create trigger refuse before delete on Macro_Security_Object_New when old.ModeID = 2 "
        "begin select raise(abort, 'refused'); end");
    EXPECT_FALSE(settings::DeleteSecurityMode(PanelDb(), 2));
    EXPECT_EQ(ModeRows().size(), 2);
    EXPECT_EQ(CommandRows().size(), 3);
    // Mode 1 has no blocking trigger, so its mode row and both of its command rows go together.
    EXPECT_TRUE(settings::DeleteSecurityMode(PanelDb(), 1));
    EXPECT_EQ(ModeRows(), QStringList{"2|1|1|night.jpg"});
    EXPECT_EQ(CommandRows(), QStringList{"2|1|1|65"});
}

TEST_F(SecuritySettings, TheModuleAddressMovesOnlyTheRowsOfTheOldAddress) {
    // Subnet 255 and device -1 are refused before anything is written, and the command rows stay
    // where they were.
    EXPECT_FALSE(settings::SaveSecurityAddress(PanelDb(), {255, 20}));
    EXPECT_FALSE(settings::SaveSecurityAddress(PanelDb(), {2, -1}));
    EXPECT_EQ(CommandRows(), (QStringList{"1|1|1|65", "1|2|1|12", "2|1|1|65"}));
    EXPECT_TRUE(settings::SaveSecurityAddress(PanelDb(), {2, 20}));
    EXPECT_EQ(Rows("Macro_Security_Address", {"SubnetID", "DeviceID"}), QStringList{"2|20"});
    // Both rows at the old 1/65 move to 2/20, one from each mode; the row at 1/12 stays.
    EXPECT_EQ(CommandRows(), (QStringList{"1|1|2|20", "1|2|1|12", "2|1|2|20"}));
    // Without an address row the row is written and no command row moves.
    Sql("delete from Macro_Security_Address");
    EXPECT_TRUE(settings::SaveSecurityAddress(PanelDb(), {3, 30}));
    EXPECT_EQ(Rows("Macro_Security_Address", {"SubnetID", "DeviceID"}), QStringList{"3|30"});
    // The rows at 2/20 and 1/12 are unchanged, because there was no old address to match.
    EXPECT_EQ(CommandRows(), (QStringList{"1|1|2|20", "1|2|1|12", "2|1|2|20"}));
}

TEST_F(SecuritySettings, ThePageListsModesAndTheChosenModesRows) {
    auto& p = Open<TfrmSettings_Security_Show>();
    // The page opens on its first tab.
    EXPECT_EQ(p.pageModeAndAlarm->currentIndex(), 0);
    EXPECT_EQ(p.seSubnetID->text(), "1");
    EXPECT_EQ(p.seDeviceID->text(), "65");
    // Row 1 is the first mode in button order. Column 2 holds the name from the names file, and
    // column 3 the confirmation: ConfirmTypeID 1 shows as Dialog, 0 as Password.
    EXPECT_EQ(p.strgrid->item(1, 2)->text(), "Night");
    EXPECT_EQ(p.strgrid->item(1, 3)->text(), "Dialog");
    EXPECT_EQ(p.strgrid->item(2, 3)->text(), "Password");
    EXPECT_EQ(p.lblTotalModeValue->text(), "2");
    // The first listed mode is chosen at the start, so the row list shows mode 2's only object.
    EXPECT_EQ(p.CurrentMode(), 2);
    EXPECT_EQ(p.rows->ListedIDs(), std::vector<int>{1});
    // Choosing grid row 2 selects Away: its name fills the label and the row list switches to its
    // objects 1 and 2.
    p.strgrid->setCurrentCell(2, 1);
    EXPECT_EQ(p.lblRemark_Alarm->text(), "Away");
    EXPECT_EQ(p.rows->ListedIDs(), (std::vector<int>{1, 2}));
    // Deleting the chosen mode after Yes removes its rows with it.
    notifier.answer = ui::kIdYes;
    p.imgDeleteClick();
    EXPECT_EQ(ModeRows(), QStringList{"2|1|1|night.jpg"});
    EXPECT_EQ(CommandRows(), QStringList{"2|1|1|65"});
    EXPECT_EQ(p.lblTotalModeValue->text(), "1");
    // The last mode: the grid keeps its first row, now empty, and so does the row list.
    p.imgDeleteClick();
    EXPECT_TRUE(p.rows->ListedIDs().empty());
    EXPECT_TRUE(p.lblRemark_Alarm->text().isEmpty());
}

// The modes' tab shows only its own controls, each whole, as installed: no
// row arrow of the kit lies under the command rows (the modes are chosen by
// touch), and the centre of every picture shown is that picture's or its
// caption's.
TEST_F(SecuritySettings, TheModesTabShowsEveryControlWholeAndNoRowArrows) {
    // The screen size is overridden before the page is opened as installed, so each pass lays out
    // for that size.
    for (const QSize screen : {QSize(1024, 768), QSize(800, 480)}) {
        SCOPED_TRACE(screen.width());
        ui::SetScreenSizeOverride(screen);
        auto& p = OpenAsInstalled<TfrmSettings_Security_Show>();
        ShowActive(&p);
        // Index 1 is the modes tab; its controls are checked while it is shown.
        p.pageModeAndAlarm->setCurrentIndex(1);
        EXPECT_FALSE(p.Image3->isVisible());
        EXPECT_FALSE(p.Image4->isVisible());
        for (ui::TImage* image : p.TabSheet2->findChildren<ui::TImage*>()) {
            if (!image->isVisible()) continue;
            // Tests what sits at the centre of each visible picture. It counts as the picture's
            // own if it is the picture, a child of it, or any label, such as its caption.
            QWidget* there = p.childAt(image->mapTo(&p, image->rect().center()));
            const bool own =
                there == image || (there && there->parentWidget() == image) || qobject_cast<QLabel*>(there);
            EXPECT_TRUE(own) << image->objectName().toStdString() << " lies under "
                             << (there ? there->objectName().toStdString() : "nothing");
        }
        // Closed before the next size, so each pass opens a page of its own.
        p.close();
    }
}

TEST_F(SecuritySettings, TheModuleAddressIsSavedFromItsTab) {
    auto& p = Open<TfrmSettings_Security_Show>();
    p.seSubnetID->setText("255");
    p.imgSaveClick(); // refused without a message
    EXPECT_EQ(Rows("Macro_Security_Address", {"SubnetID", "DeviceID"}), QStringList{"1|65"});
    // An empty memo shows the refusal gave no message.
    EXPECT_TRUE(p.memo->toPlainText().isEmpty());
    p.seSubnetID->setText("2");
    p.seDeviceID->setText("20");
    p.imgSaveClick();
    EXPECT_EQ(Rows("Macro_Security_Address", {"SubnetID", "DeviceID"}), QStringList{"2|20"});
    EXPECT_EQ(CommandRows(), (QStringList{"1|1|2|20", "1|2|1|12", "2|1|2|20"}));
    // The save reports in the memo, unlike the refusal above.
    EXPECT_FALSE(p.memo->toPlainText().isEmpty());
}

TEST_F(SecuritySettings, ThePasswordIsCheckedAndStoredAsAHash) {
    // The PIN is stored with blanks around it, which checks that the page trims or ignores them
    // when comparing.
    ASSERT_TRUE(data::StorePassword(PanelDb(), data::PasswordTable::Security, " 1234 ", 10));
    auto& p = Open<TfrmSettings_Security_Show>();
    struct Case {
        const char *current, *fresh, *confirm, *says;
    };
    // Each case breaks one rule: a wrong current PIN, a three-digit new PIN, a two-digit
    // confirmation, and two PINs that differ. The memo must name the rule.
    const Case cases[] = {{"1235", "5678", "5678", "wrong"},
                          {"1234", "567", "5678", "4 digits"},
                          {"1234", "5678", "56", "4 digits"},
                          {"1234", "5678", "5679", "differ"}};
    for (const Case& c : cases) {
        p.memo->clear();
        p.editcurpsw->setText(c.current);
        p.editNewpsw->setText(c.fresh);
        p.editconfirmpsw->setText(c.confirm);
        p.imgSavePSWClick();
        EXPECT_TRUE(p.memo->toPlainText().contains(c.says))
            << c.fresh << " " << p.memo->toPlainText().toStdString();
        // After every refused case the stored hash still verifies 1234, so no refused save wrote
        // anything.
        EXPECT_TRUE(
            data::VerifyPassword("1234", data::ReadStoredPassword(PanelDb(), data::PasswordTable::Security)));
    }
    p.editcurpsw->setText("1234"); // the stored blanks do not count
    p.editNewpsw->setText("5678");
    p.editconfirmpsw->setText("5678");
    p.imgSavePSWClick();
    const QString stored = SqlValue("select PSW from Macro_Security_PSW").toString();
    EXPECT_TRUE(data::IsPasswordHash(stored));
    EXPECT_TRUE(data::VerifyPassword("5678", stored));
    // After a successful save the current field is emptied.
    EXPECT_TRUE(p.editcurpsw->text().isEmpty());
}

TEST_F(SecuritySettings, TheDialogAddsAModeWithItsNameAndIcon) {
    AddIcons(9);
    auto& p = Open<TfrmSettings_Security_Show>();
    WhenShown<TfrmSettings_Security_Setup_Mode>([](TfrmSettings_Security_Setup_Mode& d) {
        // The order field is preset to 3, the next free order.
        EXPECT_EQ(d.editOrder->text(), "3");
        // Nine icons make two pages, and the first slot of page 2 holds icon9.jpg, so a page holds
        // eight icons.
        EXPECT_EQ(d.IconPages(), 2);
        // The previous-page arrow is hidden on page 1, and the next-page arrow on the last page.
        EXPECT_FALSE(d.imgLastPage->isVisibleTo(&d));
        d.imgNextPageClick();
        EXPECT_EQ(d.IconPage, 2);
        EXPECT_FALSE(d.imgNextPage->isVisibleTo(&d));
        // Page 2 has only icon9.jpg, in slot 0, so slot 3 is empty.
        d.img1Click(3); // an empty place selects nothing
        EXPECT_TRUE(d.CurrentIcon.isEmpty());
        d.editName->setText("Holiday");
        // With a name but no icon the save is refused and the dialog stays open.
        d.imgSaveClick(); // no icon yet
        EXPECT_TRUE(d.isVisible());
        d.img1Click(0);
        EXPECT_EQ(d.CurrentIcon, "icon9.jpg");
        d.imgSaveClick();
    });
    // The WhenShown callback runs while the dialog opened by this click is shown; after it saves,
    // the page lists the third mode.
    p.imgAddClick();
    EXPECT_EQ(ModeRows().last(), "3|1|3|icon9.jpg");
    EXPECT_EQ(LanguageFiles.NamesIni.ReadString("MacroSecurityButtonName", "3", {}), "Holiday");
    EXPECT_EQ(p.lblTotalModeValue->text(), "3");
}

TEST_F(SecuritySettings, TheDialogModifiesAModeAndUploadsAnIconOnce) {
    AddIcons(2);
    WritePicture("upload/icon2.jpg", Qt::red);
    for (int round = 0; round < 2; ++round) {
        auto& d = Open<TfrmSettings_Security_Setup_Mode>();
        // Loads mode 1, Away, which is confirmed by password before the first round.
        d.Load(1);
        EXPECT_EQ(d.editName->text(), round == 0 ? "Away" : "Away home");
        // Round 0 finds the password confirmation from setup; round 1 finds the dialog
        // confirmation that round 0 saved.
        EXPECT_TRUE((round == 0 ? d.rdobtnPassword : d.rdobtnDialog)->isChecked());
        d.editName->setText("Away home");
        d.rdobtnDialog->setChecked(true);
        d.ChooseUploadFile(Path("upload/icon2.jpg"));
        EXPECT_TRUE(d.Save()) << d.memo->toPlainText().toStdString();
    }
    // Mode 1 keeps its order 2 but now has a dialog confirmation and the uploaded icon.
    EXPECT_EQ(ModeRows().first(), "1|1|2|icon2.jpg");
    // The upload was done twice with a name already in the icon table, yet the table still has
    // just its two rows.
    EXPECT_EQ(Rows("Macro_Security_ICON", {"PicName"}, "ID"), (QStringList{"icon1.jpg", "icon2.jpg"}));
    // The uploaded picture is copied into the security icons folder under its own name.
    EXPECT_TRUE(QFile::exists(Path("Database/My Icons/Security Alarm/icon2.jpg")));
    EXPECT_EQ(LanguageFiles.NamesIni.ReadString("MacroSecurityButtonName", "1", {}), "Away home");
}

} // namespace
