// The macro button settings: the buttons' store, the list with the chosen
// button's command rows, and the button dialog.
#include "../settings_test.h"

#include "core/ui/language_files.h"
#include "core/ui/widgets.h"
#include "settings/features/macro_button_dialog.h"
#include "settings/features/macro_button_settings.h"
#include "settings/features/macro_button_store.h"
#include "settings/objects/command_rows_panel.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

using settingstest::SettingsTest;

namespace {

// Every test starts from two buttons: ID 4 with OrderID 2 and icon tv.jpg, which has two command
// rows, and ID 7 with OrderID 1 and icon light.jpg, which has one. Three icons are stored, and
// names are kept in the names file.
class MacroButtonSettings : public SettingsTest {
  protected:
    void SetUp() override {
        SettingsTest::SetUp();
        // The icon table is made by the start-up upgrade.
        Sql("create table if not exists Macro_Buttons_Icon(ID INTEGER PRIMARY KEY AUTOINCREMENT, PicName "
            "TEXT)");
        // The three tables are emptied so each test sees only the buttons, rows and icons inserted
        // below.
        SqlAll({"delete from Macro_Buttons", "delete from Macro_Buttons_Objects",
                "delete from Macro_Buttons_Icon"});
        Sql("insert into Macro_Buttons (ID, OrderID, PicName) values (4, 2, 'tv.jpg'), (7, 1, 'light.jpg')");
        AddCommandRows("Macro_Buttons_Objects", {"MacroButtonsID"}, {4},
                       {{1, 12, 4, 1, 100}, {1, 13, 4, 1, 0}});
        AddCommandRows("Macro_Buttons_Objects", {"MacroButtonsID"}, {7}, {{1, 14, 0, 3}});
        // The plain key wins over an older five-digit key of the same button.
        LanguageFiles.NamesIni.WriteString("MacroButtonsName", "7", "Evening");
        // Button 4 has only the five-digit key, and the page still shows it as Cinema, so that
        // form is read when no plain key exists.
        LanguageFiles.NamesIni.WriteString("MacroButtonsName", "00007", "Old evening");
        LanguageFiles.NamesIni.WriteString("MacroButtonsName", "00004", "Cinema");
        // The icons are inserted in the order a, b, c, which is the order the icon table lists
        // them in by ID.
        for (const char* icon : {"a.jpg", "b.jpg", "c.jpg"})
            Sql("insert into Macro_Buttons_Icon (PicName) values (?)", {icon});
    }
    // Gives each button as "ID|OrderID|PicName", ordered by ID.
    QStringList Buttons() { return SelectRows("Macro_Buttons", "ID, OrderID, PicName", "ID"); }
    // Gives each command row as "MacroButtonsID|ObjectID", ordered by those two columns.
    QStringList RowOwners() {
        return SelectRows("Macro_Buttons_Objects", "MacroButtonsID, ObjectID", "1, 2");
    }
};

TEST_F(MacroButtonSettings, StoreNumbersButtonsAndDeletesThemWithTheirRows) {
    // This trigger makes the delete of button 7 fail inside DeleteMacroButton.
    Sql("create trigger refuse before delete on Macro_Buttons when old.ID = 7 "
        "begin select raise(abort, 'refused'); end");
    EXPECT_FALSE(settings::DeleteMacroButton(PanelDb(), 7));
    // The failed delete left button 7's row in place, so its rows and the button are removed
    // together or not at all.
    EXPECT_EQ(RowOwners(), (QStringList{"4|1", "4|2", "7|1"})); // the rows came back
    EXPECT_TRUE(settings::DeleteMacroButton(PanelDb(), 4));
    EXPECT_EQ(RowOwners(), QStringList{"7|1"});
    Sql("drop trigger refuse");
    EXPECT_TRUE(settings::DeleteMacroButton(PanelDb(), 7));
    // With no buttons left, the next order is 1.
    EXPECT_EQ(settings::NextMacroButtonOrder(PanelDb()), 1);
    // ID 0 is passed and the new ID 1 is returned. The quote in the file name is stored as given.
    EXPECT_EQ(settings::InsertMacroButton(PanelDb(), {0, 1, "a'b.jpg"}), 1);
    EXPECT_EQ(Buttons(), QStringList{"1|1|a'b.jpg"});
    // Updating button 5, which does not exist, reports failure.
    EXPECT_FALSE(settings::UpdateMacroButton(PanelDb(), {5, 1, "x.jpg"}));
}

TEST_F(MacroButtonSettings, ThePageListsButtonsInOrderWithTheChosenButtonsRows) {
    auto& p = Open<TfrmSettings_Macro_buttons>();
    // Buttons are listed by OrderID, so button 7, with OrderID 1, is the first row even though its
    // ID is larger.
    EXPECT_EQ(p.strgrid->item(1, 1)->text(), "7");
    EXPECT_EQ(p.strgrid->item(1, 3)->text(), "Evening");
    EXPECT_EQ(p.strgrid->item(2, 3)->text(), "Cinema");
    EXPECT_EQ(p.lblTotalMacro->text(), "2");
    EXPECT_EQ(p.rows->ListedIDs(), std::vector<int>{1});
    p.strgrid->setCurrentCell(2, 1);
    // Choosing grid row 2 reloads the rows panel with button 4's two command rows.
    EXPECT_EQ(p.rows->ListedIDs(), (std::vector<int>{1, 2}));
    notifier.answer = ui::kIdYes;
    // The delete acts on the chosen button, names it in the question, and removes its command rows
    // with it.
    p.imgDeleteClick();
    EXPECT_TRUE(notifier.texts.last().contains("(Cinema)")) << notifier.texts.last().toStdString();
    EXPECT_EQ(RowOwners(), QStringList{"7|1"});
    // The current row moves to the remaining button, so a second delete empties the table, the
    // total and the rows panel.
    p.imgDeleteClick();
    EXPECT_EQ(Buttons(), QStringList{});
    EXPECT_EQ(p.lblTotalMacro->text(), "0");
    EXPECT_TRUE(p.rows->ListedIDs().empty());
}

TEST_F(MacroButtonSettings, TheDialogChecksTheOrderAndAddsAButton) {
    auto& p = Open<TfrmSettings_Macro_buttons>();
    WhenShown<Tfrmsettings_Macro_buttons_setup>([](Tfrmsettings_Macro_buttons_setup& d) {
        // With OrderIDs 1 and 2 stored, the dialog proposes order 3.
        EXPECT_EQ(d.editOrder->text(), "3");
        d.editName->setText("Evening"); // two buttons may share a name
        // Picks the icon at index 1, which is b.jpg, the second stored icon.
        d.img1Click(1);
        // Letters, negative numbers and an empty text are each refused; the loop ends with order
        // 0, which is accepted.
        for (const char* bad : {"x", "-1", ""}) {
            d.editOrder->setText(bad);
            EXPECT_FALSE(d.Save()) << bad;
        }
        d.editOrder->setText("0");
        EXPECT_TRUE(d.Save());
    });
    p.imgAddClick();
    // The new button gets ID 8 after the largest stored ID 7, and its name is written under the
    // plain key "8".
    EXPECT_EQ(Buttons().last(), "8|0|b.jpg");
    EXPECT_EQ(LanguageFiles.NamesIni.ReadString("MacroButtonsName", "8", {}), "Evening");
    EXPECT_EQ(p.lblTotalMacro->text(), "3");
}

TEST_F(MacroButtonSettings, TheDialogModifiesAButtonWithAnUploadedIconOnce) {
    WritePicture("upload/b.jpg", Qt::green);
    // The same upload is saved twice. The second round first loads the name written by the first,
    // and the icon table must still hold just its three rows afterwards.
    for (int round = 0; round < 2; ++round) {
        auto& d = Open<Tfrmsettings_Macro_buttons_setup>();
        d.Load(4);
        EXPECT_EQ(d.editName->text(), round == 0 ? "Cinema" : "Home cinema");
        d.editName->setText("Home cinema");
        d.ChooseUploadFile(Path("upload/b.jpg"));
        EXPECT_TRUE(d.Save()) << d.memo->toPlainText().toStdString();
    }
    EXPECT_EQ(Buttons().first(), "4|2|b.jpg");
    EXPECT_EQ(Rows("Macro_Buttons_Icon", {"PicName"}, "ID"), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
    // The upload is copied into the My Icons folder under its own file name.
    EXPECT_TRUE(QFile::exists(Path("Database/My Icons/Macro buttons/b.jpg")));
    EXPECT_EQ(LanguageFiles.NamesIni.ReadString("MacroButtonsName", "4", {}), "Home cinema");
}

TEST_F(MacroButtonSettings, UploadingAnIconThatLiesInATargetFolderKeepsItAndSaves) {
    // The skin's icon folder and My Icons are each tried as the place the uploaded file already
    // lies in.
    const QString skin = QStringLiteral("ScreenPic%1/ByMacro/MacroButtons").arg(SkinState.SkinNumber);
    const QString mine = QStringLiteral("Database/My Icons/Macro buttons");
    for (const QString& place : {skin, mine}) {
        SCOPED_TRACE(place.toStdString());
        for (const QString& folder : {skin, mine})
            QDir(Path(folder)).removeRecursively();
        WritePicture(place + "/b.jpg", Qt::green);
        const QByteArray content = ReadFile(place + "/b.jpg");
        auto& d = Open<Tfrmsettings_Macro_buttons_setup>();
        d.Load(4);
        d.ChooseUploadFile(Path(place + "/b.jpg"));
        EXPECT_TRUE(d.Save()) << d.memo->toPlainText().toStdString();
        // After saving, both folders hold the same bytes as the original, so a file chosen from a
        // target folder is kept and not replaced.
        for (const QString& folder : {skin, mine})
            EXPECT_EQ(ReadFile(folder + "/b.jpg"), content) << folder.toStdString();
        EXPECT_EQ(Buttons().first(), "4|2|b.jpg");
        // Puts the button's icon back so the next pass starts from tv.jpg.
        Sql("update Macro_Buttons set PicName = 'tv.jpg' where ID = 4");
    }
}

TEST_F(MacroButtonSettings, AnUploadThatCannotBeCopiedKeepsTheButtonsIcon) {
    WritePicture("upload/d.jpg", Qt::green);
    // A folder with the copy's file name blocks the copy.
    QDir().mkpath(Path("Database/My Icons/Macro buttons/d.jpg")); // a folder where the copy should go
    auto& d = Open<Tfrmsettings_Macro_buttons_setup>();
    d.Load(4);
    d.ChooseUploadFile(Path("upload/d.jpg"));
    EXPECT_FALSE(d.Save());
    EXPECT_TRUE(d.memo->toPlainText().contains("could not be copied")) << d.memo->toPlainText().toStdString();
    // The failed copy leaves both the button's icon and the icon table unchanged.
    EXPECT_EQ(Buttons().first(), "4|2|tv.jpg");
    EXPECT_EQ(Rows("Macro_Buttons_Icon", {"PicName"}, "ID"), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
}

TEST_F(MacroButtonSettings, AnUploadWithAFileNameTooLongForTheIconTableIsRefused) {
    // 47 letters plus ".jpg" give a 51-character name, which the save refuses with a "too long"
    // memo, writing nothing.
    const QString name = QString(47, 'x') + ".jpg"; // 51 characters
    WritePicture("upload/" + name, Qt::green);
    auto& d = Open<Tfrmsettings_Macro_buttons_setup>();
    d.Load(4);
    d.ChooseUploadFile(Path("upload/" + name));
    EXPECT_FALSE(d.Save());
    EXPECT_TRUE(d.memo->toPlainText().contains("too long"));
    EXPECT_EQ(Buttons().first(), "4|2|tv.jpg");
    EXPECT_EQ(Rows("Macro_Buttons_Icon", {"PicName"}, "ID").size(), 3);
}

} // namespace
