// The command-row editor and the add dialog on the page kit: loading the
// ticked rows, the cell editors and their ranges, changing all rows at once,
// a type change, saving (conversions, refusals, one transaction) and Back.
#include "../settings_test.h"

#include "settings/objects/add_rows_page.h"
#include "settings/objects/command_editor_page.h"
#include "settings/objects/command_row_cells.h"

#include "core/page/page_ids.h"
#include "core/ui/form_layout.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"
#include "tests/support/touch.h"
#include <QCheckBox>
#include <QComboBox>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <numeric>

using namespace settings;
using settingstest::SettingsTest;

namespace {

class CommandEditor : public SettingsTest {
  protected:
    const CommandOwner level{8, {2}};
    void SetUp() override {
        SettingsTest::SetUp();
        std::vector<CommandRow> rows;
        for (int i = 1; i <= 10; ++i)
            rows.push_back({1, 12, 4, 1, 10 * i, 90, 0});
        AddCommandRows("Macro_Lighting_Object", {"LightLevelID"}, {2}, rows);
    }
    TfrmSettings_Object_Of_Scene_Setup& OpenEditor(std::vector<int> ids) {
        auto& p = Open<TfrmSettings_Object_Of_Scene_Setup>();
        p.Load(page::MakeArgs(CommandEditorArgs{level, {"Dimmed"}, std::move(ids)}));
        return p;
    }
    static void Type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    QString Stored(const char* column, int objectID) {
        return SqlValue(
                   QStringLiteral("select %1 from Macro_Lighting_Object where LightLevelID=2 and ObjectID=?")
                       .arg(QLatin1String(column)),
                   {objectID})
            .toString();
    }
};

TEST_F(CommandEditor, ThreeTickedRowsOfTenInListOrder) {
    auto& p = OpenEditor({7, 2, 9});
    ASSERT_EQ(p.RowCount(), 3);
    EXPECT_EQ(p.strgrd->rowCount(), 4);
    EXPECT_EQ(p.strgrd->item(1, 1)->text(), "7");
    EXPECT_EQ(p.strgrd->item(2, 1)->text(), "2");
    EXPECT_EQ(p.strgrd->item(3, 1)->text(), "9");
    EXPECT_EQ(p.strgrd->item(1, 8)->text(), "70(Level)");
    EXPECT_EQ(p.strgrd->columnWidth(0), 0);
    EXPECT_EQ(p.lblFirstValue->text(), "Dimmed");
    EXPECT_FALSE(p.editSubNetID->isVisible());
    p.strgrdSelectCell(1);
    EXPECT_TRUE(p.editSubNetID->isVisible());
    EXPECT_TRUE(p.panRunTime->isVisible()); // a channel row
    EXPECT_FALSE(p.cboCurtainStatus->isVisible());
}

// The page opens as the program opens it (built, loaded, run modally, with
// its design-position file) on the design screen and on a small one, with
// twenty rows (a scroll bar): the columns are laid out before the first
// touch, so the Delay column shows at once and a second touch at the same
// place edits the cell the first one chose.
TEST_F(CommandEditor, TheGridIsLaidOutWhenThePageOpens) {
    WriteDesignPositionsOf<TfrmSettings_Object_Of_Scene_Setup>();
    AddCommandRows("Macro_Lighting_Object", {"LightLevelID"}, {2},
                   std::vector<CommandRow>(10, {1, 12, 4, 1, 50, 90, 0}), 11);
    std::vector<int> ids(20);
    std::iota(ids.begin(), ids.end(), 1);
    for (const QSize screen : {QSize(1024, 768), QSize(800, 480)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()).toStdString());
        ui::SetScreenSizeOverride(screen);
        bool shown = false;
        WhenShown<TfrmSettings_Object_Of_Scene_Setup>([&](TfrmSettings_Object_Of_Scene_Setup& p) {
            shown = true;
            const auto close = qScopeGuard([&p] { p.close(); });
            EXPECT_EQ(p.size(), screen);
            // "x+width" of each column's cell in row 2.
            const auto columns = [&p] {
                QStringList places;
                for (int c = 1; c < TfrmSettings_Object_Of_Scene_Setup::kColumns; ++c) {
                    const QRect cell = p.strgrd->visualRect(p.strgrd->model()->index(2, c));
                    places << QStringLiteral("%1+%2").arg(cell.x()).arg(cell.width());
                }
                return places.join(' ').toStdString();
            };
            const std::string before = columns();
            const QRect delay = p.strgrd->visualRect(p.strgrd->model()->index(2, 1 + kCellDelay));
            EXPECT_TRUE(p.strgrd->viewport()->rect().contains(delay))
                << before << " in a viewport of " << p.strgrd->viewport()->width();
            const QPoint at = p.strgrd->viewport()->mapTo(&p, delay.center());
            support::TouchAt(&p, at);
            EXPECT_EQ(columns(), before);
            EXPECT_EQ(p.CurrentRow(), 2);
            ASSERT_TRUE(p.editDelay->isVisible());
            EXPECT_EQ(p.editDelay->geometry(), delay);
            EXPECT_EQ(support::WidgetAt(&p, at), p.editDelay);
        });
        registry.Open(page::id::kSettingsCommandEditor, Context(), nullptr,
                      page::MakeArgs(CommandEditorArgs{level, {"Dimmed"}, ids}));
        EXPECT_TRUE(shown);
    }
    ui::SetScreenSizeOverride(QSize(1024, 768));
}

TEST_F(CommandEditor, TheFirstParameterTakes1To255) {
    auto& p = OpenEditor({1});
    p.strgrdSelectCell(1);
    for (const char* refused : {"300", "0", "x"}) {
        Type(p.editFirstPara, refused);
        p.editFirstParaExit();
        EXPECT_EQ(p.Cells(1)[kCellFirst], "1(Channel)") << refused;
    }
    EXPECT_FALSE(p.RowChanged(1));
    Type(p.editFirstPara, "255");
    p.editFirstParaExit();
    EXPECT_EQ(p.Cells(1)[kCellFirst], "255(Channel)");
    EXPECT_TRUE(p.RowChanged(1));
}

TEST_F(CommandEditor, SubnetSynchronouslyChangesEveryRowAtEachDigit) {
    auto& p = OpenEditor({1, 2, 3});
    p.chkIsSynSubNetID->setChecked(true);
    p.strgrdSelectCell(2);
    p.editSubNetID->setFocus();
    p.editSubNetID->selectAll();
    QTest::keyClicks(p.editSubNetID, "1");
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(p.Cells(r)[kCellSubNetID], "1");
    QTest::keyClicks(p.editSubNetID, "2");
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(p.Cells(r)[kCellSubNetID], "12");
        EXPECT_TRUE(p.RowChanged(r));
    }
    // Save as a finger touches it: its caption lies over the whole picture.
    support::TouchCentre(p.btnSave->Caption());
    EXPECT_EQ(p.result(), page::result::kDataChanged);
    EXPECT_EQ(Rows("Macro_Lighting_Object", {"SubNetID"}, "ObjectID").mid(0, 4),
              (QStringList{"12", "12", "12", "1"}));
}

// Changing a channel row into a curtain row turns its level into curtain
// state 0; the save writes that state's ID and an empty run time.
TEST_F(CommandEditor, ATypeChangeFromChannelToCurtainIsSavedAsAState) {
    auto& p = OpenEditor({3});
    p.strgrdSelectCell(1);
    Type(p.spineditMinute, "2");
    Type(p.spineditSecond, "30");
    p.spineditMinuteExit();
    EXPECT_EQ(p.Cells(1)[kCellRunTime], "2:30(Run time)");
    p.cboType->setCurrentIndex(p.cboType->findText("Curtain"));
    p.cboTypeChange();
    p.cboTypeExit();
    EXPECT_EQ(p.Cells(1)[kCellSecond], "Stop(State)");
    EXPECT_EQ(p.Cells(1)[kCellRunTime], "N/A");
    EXPECT_TRUE(p.cboCurtainStatus->isVisible());
    p.cboCurtainStatus->setCurrentIndex(p.cboCurtainStatus->findText("Close"));
    p.SaveObjects();
    EXPECT_EQ(p.result(), page::result::kDataChanged);
    EXPECT_EQ(Stored("CommandTypeID", 3), "7");
    EXPECT_EQ(Stored("SecondParameter", 3), "2");
    EXPECT_EQ(Stored("ThirdParameter", 3), "0");
}

// With "Modify type synchronously" every row takes the type and its
// parameters are made to fit it; with "Modify parameter 3 synchronously" the
// run time goes to every row of the chosen type.
TEST_F(CommandEditor, TypeAndRunTimeForAllRowsAtOnce) {
    auto& p = OpenEditor({1, 2, 3});
    p.strgrdSelectCell(1);
    p.chkSynKind->setChecked(true);
    p.cboType->setCurrentIndex(p.cboType->findText("Channel with run time"));
    p.cboTypeChange();
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(p.Cells(r)[kCellType], "Channel with run time");
        EXPECT_EQ(p.Cells(r)[kCellFirst], "Channel");
        EXPECT_EQ(p.Cells(r)[kCellRunTime], "1:30(Run time)"); // kept from the channel row
        EXPECT_TRUE(p.RowChanged(r));
    }
    p.chkModifyPara3->setChecked(true);
    p.spineditMinute->setText("1");
    p.spineditSecond->setText("5");
    p.spineditMinuteChange();
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(p.Cells(r)[kCellRunTime], "1:5(Run time)");
    p.SaveObjects();
    EXPECT_EQ(p.result(), page::result::kDataChanged);
    EXPECT_EQ(Rows("Macro_Lighting_Object", {"CommandTypeID", "FirstParameter", "ThirdParameter"}, "ObjectID")
                  .mid(0, 4),
              (QStringList{"6|255|65", "6|255|65", "6|255|65", "4|1|90"}));
}

// The delay is checked at every change, with a box, whether or not it goes
// to every row; only a delay of 0-60000 is taken.
TEST_F(CommandEditor, TheDelayIsCheckedAtEveryChange) {
    auto& p = OpenEditor({1, 2});
    p.strgrdSelectCell(1);
    Type(p.editDelay, "6000x");
    EXPECT_EQ(notifier.texts.last(), "Please enter a whole number.");
    Type(p.editDelay, "60001");
    EXPECT_EQ(notifier.texts.last(), "Please enter a whole number from 0 to 60000.");
    const qsizetype boxes = notifier.texts.size();
    p.chkSynDelay->setChecked(true);
    Type(p.editDelay, "250");
    EXPECT_EQ(notifier.texts.size(), boxes);
    EXPECT_EQ(p.Cells(1)[kCellDelay], "250");
    EXPECT_EQ(p.Cells(2)[kCellDelay], "250");
}

// A finger beside the grid, on the background picture or on a caption, takes
// the open editors' values and hides them; the background picture itself is
// no button.
TEST_F(CommandEditor, ATouchBesideTheGridEndsTheRowsEditing) {
    auto& p = OpenEditor({1, 2});
    EXPECT_FALSE(ui::IsTouchTarget(p.imgBG));
    const struct {
        QWidget* there;
        QPoint at;
        const char* deviceID;
    } cases[] = {{p.imgBG, {600, 630}, "44"}, {p.lblFirst, support::CentreInWindow(p.lblFirst), "45"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.there->objectName().toStdString());
        ASSERT_EQ(support::WidgetAt(&p, c.at), c.there);
        p.strgrdSelectCell(2);
        Type(p.editDeviceID, c.deviceID);
        ASSERT_TRUE(p.editDeviceID->isVisible());
        support::TouchAt(&p, c.at);
        EXPECT_EQ(p.Cells(2)[kCellDeviceID], c.deviceID);
        EXPECT_TRUE(p.RowChanged(2));
        EXPECT_FALSE(p.RowChanged(1));
        EXPECT_FALSE(p.editDeviceID->isVisible());
    }
}

TEST_F(CommandEditor, RunTimeIsSavedInSeconds) {
    auto& p = OpenEditor({4});
    p.strgrdSelectCell(1);
    Type(p.spineditMinute, "2");
    Type(p.spineditSecond, "30");
    p.SaveObjects();
    EXPECT_EQ(Stored("ThirdParameter", 4), "150");
    EXPECT_TRUE(p.DataChangedMarked());
}

TEST_F(CommandEditor, ARemarkWithAQuoteSurvivesTheEdit) {
    auto& p = OpenEditor({5});
    p.strgrdSelectCell(1);
    Type(p.editRemark, "Bob's \"lamp\"");
    p.SaveObjects();
    EXPECT_EQ(Stored("Remark", 5), "Bob's \"lamp\"");
}

// A save that cannot convert a row says which and writes none of the rows.
TEST_F(CommandEditor, ARefusedRowStopsTheWholeSave) {
    auto& p = OpenEditor({1, 2});
    p.strgrdSelectCell(1);
    Type(p.editDelay, "500");
    p.strgrdSelectCell(2);
    Type(p.seOrderID, "2x");
    p.SaveObjects();
    EXPECT_NE(p.result(), QDialog::Accepted);
    EXPECT_TRUE(p.memo->toPlainText().contains("Row 2: the order number is no whole number."))
        << p.memo->toPlainText().toStdString();
    EXPECT_EQ(Stored("DelayMS", 1), "0");
    EXPECT_FALSE(p.DataChangedMarked());
    // Corrected, the save writes every row still marked.
    p.strgrdSelectCell(2);
    Type(p.seOrderID, "20");
    p.SaveObjects();
    EXPECT_EQ(p.result(), page::result::kDataChanged);
    EXPECT_EQ(Stored("DelayMS", 1), "500");
    EXPECT_EQ(Stored("OrderID", 2), "20");
}

TEST_F(CommandEditor, SaveWithoutChangesClosesAndBackWritesNothing) {
    {
        auto& p = OpenEditor({1});
        p.SaveObjects();
        EXPECT_EQ(p.result(), page::result::kDataChanged);
        EXPECT_TRUE(p.DataChangedMarked());
    }
    auto& p = OpenEditor({1});
    p.strgrdSelectCell(1);
    Type(p.editRemark, "lost");
    p.editRemarkExit();
    Click(p.imgClose);
    EXPECT_EQ(p.result(), QDialog::Rejected);
    EXPECT_FALSE(p.DataChangedMarked());
    EXPECT_EQ(Stored("Remark", 1), "");
}

TEST_F(CommandEditor, TheAddDialogAddsTheTypedNumberOfRows) {
    auto& p = Open<TfrmSettings_Add_object>();
    p.Load(page::MakeArgs(AddRowsArgs{{19, {4}}, {"Kitchen"}}));
    EXPECT_EQ(p.lblFirstParaValue->text(), "Kitchen");
    EXPECT_FALSE(p.lblSecondPara->isVisible());
    EXPECT_EQ(p.spineditObjects->maxLength(), 2);
    EXPECT_EQ(p.btnKeyboard->Caption()->text(), "Keyboard");
    p.imgAddClick(); // empty: nothing
    EXPECT_TRUE(p.isVisible());
    Type(p.spineditObjects, "-1");
    p.imgAddClick();
    EXPECT_TRUE(p.memo->toPlainText().contains("Please enter a whole number."));
    EXPECT_TRUE(Rows("Macro_Music_Read_Zone_Status", {"ObjectID"}).isEmpty());
    Type(p.spineditObjects, "3");
    p.imgAddClick();
    EXPECT_EQ(p.result(), page::result::kDataChanged);
    EXPECT_TRUE(p.DataChangedMarked());
    EXPECT_EQ(Rows("Macro_Music_Read_Zone_Status",
                   {"ZoneID", "ObjectID", "OrderID", "CommandTypeID", "SubNetID"}, "ObjectID"),
              (QStringList{"4|1|1|3|0", "4|2|2|3|0", "4|3|3|3|0"}));
}

} // namespace
