// The lighting macro settings: the levels, their command rows, and the rows'
// add dialog, editor, delete, copy and paste.
#include "../settings_test.h"

#include "core/page/page_ids.h"
#include "settings/features/lighting_macro_settings.h"
#include "settings/objects/add_rows_page.h"
#include "settings/objects/command_editor_page.h"
#include "settings/objects/command_rows_panel.h"

#include "core/ui/string_grid.h"
#include "core/ui/widgets.h"
#include <QLabel>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTreeWidget>

using settingstest::SettingsTest;

namespace {

// Level 1 gets three command rows and level 3 gets one. The SelectRows results of the paste test
// show the second number of each tuple ending up as DeviceID, so the level 1 rows carry DeviceIDs
// 12, 13 and 14. The fixture's SetUp runs before every test below.
class LightingMacroSettings : public SettingsTest {
  protected:
    void SetUp() override {
        SettingsTest::SetUp();
        AddCommandRows("Macro_Lighting_Object", {"LightLevelID"}, {1},
                       {{1, 12, 4, 1, 100}, {1, 13, 4, 1, 100}, {1, 14, 0, 1, 1}});
        // Level 1's OrderIDs become 11, 12 and 13, which differ from their ObjectIDs 1, 2 and 3.
        // This lets the paste test tell kept OrderIDs from renumbered ones.
        Sql("update Macro_Lighting_Object set OrderID = 10 + ObjectID where LightLevelID = 1");
        AddCommandRows("Macro_Lighting_Object", {"LightLevelID"}, {3}, {{1, 12, 4, 1, 50}});
    }
    // Indexes are positions in the listed rows, turned into row IDs before ticking. Each index
    // must be below the number of listed rows.
    static void Tick(settings::CommandRowsPanel* rows, std::initializer_list<int> indexes) {
        for (int i : indexes)
            rows->objects->SetTicked(rows->ListedIDs()[size_t(i)], true);
    }
    // Row 0 of strgrd is the header, so row r chooses level r. For example, row 3 lists level 3's
    // single row.
    static void ChooseLevel(Tfrmsettings_lighting_macro& p, int row) { p.strgrd->setCurrentCell(row, 1); }
};

TEST_F(LightingMacroSettings, OpeningShowsTheFirstLevelsRows) {
    auto& p = Open<Tfrmsettings_lighting_macro>();
    EXPECT_EQ(p.strgrd->rowCount(), 6); // header + five levels
    EXPECT_EQ(p.strgrd->item(1, 2)->text(), "All on");
    EXPECT_EQ(p.strgrd->item(3, 2)->text(), ""); // no name in the names file
    EXPECT_EQ(p.CurrentLevel(), 1);
    // The opening level is level 1, whose three rows appear both in the list and in the total
    // label.
    EXPECT_EQ(p.rows->objects->Count(), 3);
    EXPECT_EQ(p.rows->lblTotalObjectsValue->text(), "3");
    ChooseLevel(p, 3);
    EXPECT_EQ(p.rows->ListedIDs(), std::vector<int>{1});
    // Level 3 has one row, and it comes ticked without a touch.
    EXPECT_EQ(p.rows->CheckedIDs(), p.rows->ListedIDs()); // a single row comes ticked
}

// A touch on any cell of a command row, its first included, toggles the
// row's tick; a double touch ticks it and opens the editor with it.
TEST_F(LightingMacroSettings, ATouchOnAnyCellOfARowTogglesItsTick) {
    // Columns 1, 3 and 10 are tried in turn. Each pair of touches on row 2 ticks and then unticks
    // command row ID 2, so the tick does not depend on the column touched.
    auto& p = Open<Tfrmsettings_lighting_macro>();
    QTableWidget* list = p.rows->lsvObject;
    ASSERT_EQ(p.rows->ListedIDs(), (std::vector<int>{1, 2, 3}));
    for (int column : {1, 3, 10}) {
        SCOPED_TRACE(column);
        TouchCell(list, 2, column);
        EXPECT_EQ(p.rows->CheckedIDs(), std::vector<int>{2});
        TouchCell(list, 2, column);
        EXPECT_TRUE(p.rows->CheckedIDs().empty());
    }
    std::vector<int> given;
    // The callback runs when the editor is shown. It collects the ID in the first cell of each
    // editor row (rows 1..RowCount) and closes the editor without saving.
    WhenShown<TfrmSettings_Object_Of_Scene_Setup>([&given](TfrmSettings_Object_Of_Scene_Setup& editor) {
        for (int r = 1; r <= editor.RowCount(); ++r)
            given.push_back(editor.Cells(r)[0].toInt());
        editor.close();
    });
    // The final true makes this a double touch, which leaves only row 3 ticked and hands just that
    // row to the editor.
    TouchCell(list, 3, 1, true);
    EXPECT_EQ(p.rows->CheckedIDs(), std::vector<int>{3});
    EXPECT_EQ(given, std::vector<int>{3});
}

TEST_F(LightingMacroSettings, EditingWithNothingTickedOpensNothing) {
    auto& p = Open<Tfrmsettings_lighting_macro>();
    bool opened = false;
    // The editor page is replaced by a stub that only records being opened, so any attempt to open
    // it would show up in opened.
    registry.Add(page::id::kSettingsCommandEditor,
                 [&opened](const page::PageContext&, QWidget*, const page::PageArgs&) {
                     opened = true;
                     return 0;
                 });
    p.rows->imgModifyInObjectClick();
    EXPECT_FALSE(opened);
    EXPECT_TRUE(p.memo->toPlainText().contains("Please tick the rows to modify first."));
}

TEST_F(LightingMacroSettings, TickedRowsGoToTheEditorAndTheListIsReadAgain) {
    auto& p = Open<Tfrmsettings_lighting_macro>();
    // Positions 0 and 2 are row IDs 1 and 3, which is what the editor is expected to receive.
    Tick(p.rows, {0, 2});
    std::vector<int> given;
    WhenShown<TfrmSettings_Object_Of_Scene_Setup>([&given](TfrmSettings_Object_Of_Scene_Setup& editor) {
        for (int r = 1; r <= editor.RowCount(); ++r)
            given.push_back(editor.Cells(r)[0].toInt());
        // The editor selects its first row, changes its remark and saves. The page must then read
        // its list again so that column 3 of row 1 shows the new remark.
        editor.strgrdSelectCell(1);
        editor.editRemark->setText("porch");
        editor.SaveObjects();
    });
    p.rows->imgModifyInObjectClick();
    EXPECT_EQ(given, (std::vector<int>{1, 3}));
    EXPECT_EQ(ui::GridText(p.rows->lsvObject, 1, 3), "porch");
}

TEST_F(LightingMacroSettings, TheAddDialogAddsRowsToTheChosenLevel) {
    auto& p = Open<Tfrmsettings_lighting_macro>();
    // Level 2 starts with no rows, and the add dialog is expected to show the level's name,
    // Dimmed.
    ChooseLevel(p, 2);
    WhenShown<TfrmSettings_Add_object>([](TfrmSettings_Add_object& dialog) {
        EXPECT_EQ(dialog.lblFirstParaValue->text(), "Dimmed");
        // Asking for 2 rows adds ObjectIDs 1 and 2 to level 2.
        dialog.spineditObjects->setText("2");
        dialog.imgAddClick();
    });
    p.rows->imgAddInObjectClick();
    EXPECT_EQ(p.rows->ListedIDs(), (std::vector<int>{1, 2}));
}

TEST_F(LightingMacroSettings, DeleteAsksAndRemovesTheTickedRows) {
    auto& p = Open<Tfrmsettings_lighting_macro>();
    // With nothing ticked, delete only writes a memo line and asks nothing.
    p.rows->imgDeleteInObjectClick();
    EXPECT_TRUE(p.memo->toPlainText().contains("Please tick the rows to delete first."));
    Tick(p.rows, {0, 1});
    // The stubbed notifier answers No, so the ticked rows 1 and 2 all stay.
    notifier.answer = ui::kIdNo;
    p.rows->imgDeleteInObjectClick();
    EXPECT_EQ(p.rows->ListedIDs().size(), 3u);
    // After Yes, rows 1 and 2 are deleted and only row 3 stays; the notifier's last text must
    // contain 2.
    notifier.answer = ui::kIdYes;
    p.rows->imgDeleteInObjectClick();
    EXPECT_TRUE(notifier.texts.last().contains("2")) << notifier.texts.last().toStdString();
    EXPECT_EQ(p.rows->ListedIDs(), std::vector<int>{3});
}

// Into a level without rows the copied Order IDs stay; into one with rows
// they follow the new ObjectIDs. Copying with nothing ticked keeps the
// clipboard.
TEST_F(LightingMacroSettings, CopyAndPasteBetweenLevels) {
    // Rows 1 and 3 of level 1, with OrderIDs 11 and 13 and DeviceIDs 12 and 14, go to the
    // clipboard.
    auto& p = Open<Tfrmsettings_lighting_macro>();
    Tick(p.rows, {0, 2});
    p.rows->imgCopyClick();
    ASSERT_EQ(CommandClipboard.size(), 2u);
    ChooseLevel(p, 2);
    // Level 2 has no rows, so nothing can be ticked, and the copy leaves the two rows already on
    // the clipboard.
    p.rows->imgCopyClick(); // nothing listed, nothing ticked
    ASSERT_EQ(CommandClipboard.size(), 2u);
    // Into the empty level 2 the rows get ObjectIDs 1 and 2 but keep their OrderIDs 11 and 13.
    p.rows->imgPasteClick();
    EXPECT_EQ(
        SelectRows("Macro_Lighting_Object where LightLevelID=2", "ObjectID, OrderID, DeviceID", "ObjectID"),
        (QStringList{"1|11|12", "2|13|14"}));
    ChooseLevel(p, 3);
    // Level 3 already holds ObjectID 1 with OrderID 1, so the pasted rows become ObjectIDs 2 and 3
    // and their OrderIDs follow them as 2 and 3.
    p.rows->imgPasteClick();
    EXPECT_EQ(
        SelectRows("Macro_Lighting_Object where LightLevelID=3", "ObjectID, OrderID, DeviceID", "ObjectID"),
        (QStringList{"1|1|12", "2|2|12", "3|3|14"}));
    EXPECT_EQ(p.rows->lblTotalObjectsValue->text(), "3");
}

} // namespace
