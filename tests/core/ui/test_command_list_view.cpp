// The command-list view: columns, cell texts, check marks, and copying the
// checked rows to the clipboard.
#include "core/ui/command_list_view.h"
#include "core/ui/definition_lists.h"
#include "tests/support/harness.h"

#include "core/data/records.h"
#include "core/ui/ui_state.h"

#include <QTreeWidget>

namespace {

// Each test starts from the harness's command databases and a language text with captions "P1" to
// "P12" for the parameter keys, a name for control type 4 and hand-set definition lists. Row
// inserts one Scene_Control_Objects row and Fill loads one scene into the view, so every expected
// cell below follows from these values.
class CommandListViewTest : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        OpenCommandDatabases();
        OpenLanguageText({});
        // The key is k padded to five digits with zeros and the text is "P" and k, so k=7 gives
        // key "00007" with text "P7", shown in cells as "(P7)".
        for (int k = 1; k <= 12; ++k)
            SetText("ParameterOfControlType", QStringLiteral("%1").arg(k, 5, 10, QChar('0')),
                 QStringLiteral("P%1").arg(k));
        // Only type 4 has a name, so the type column reads "Single channel" for type 4 and the
        // bare number for every other type.
        SetText("ControlType", "4", "Single channel");
        // The lists are assigned, not loaded, so the cells read these names: switch status 1 is
        // "On", curtain 2 is "Close", mode 2 is "Away" and the alarm whose value is 1024 is
        // "Fire".
        DefinitionLists.SwitchStatuses = {{0, "Off"}, {1, "On"}};
        DefinitionLists.CurtainStatuses = {{1, "Open"}, {2, "Close"}};
        DefinitionLists.SecurityModes = {{2, "Away"}};
        DefinitionLists.SecurityAlarmTypes = {{1, "Fire", 1024}};
    }
    // Room, subnet and device are fixed at 1, 1 and 12, OrderID is ten times the object and Remark
    // is "r" and the object, so object 3 gets OrderID 30 and remark "r3". The delay goes into the
    // statement unquoted, which lets a caller pass "''" for an empty string.
    void Row(int scene, int object, int type, int p1, int p2, int p3,
             const QString& delay = QStringLiteral("0")) {
        Sql(QStringLiteral(
                 "insert into Scene_Control_Objects(RoomID,SceneID,ObjectID,OrderID,Remark,SubNetID,DeviceID,"
                 "CommandTypeID,FirstParameter,SecondParameter,ThirdParameter,DelayMS) "
                 "values(1,%1,%2,%3,'r%2',1,12,%4,%5,%6,%7,%8)")
                 .arg(scene)
                 .arg(object)
                 .arg(object * 10)
                 .arg(type)
                 .arg(p1)
                 .arg(p2)
                 .arg(p3)
                 .arg(delay));
    }
    // One row of the view as the list of its kCommandListColumns cell texts, so a whole row is
    // compared at once.
    QStringList Cells(int item) {
        QStringList cells;
        for (int c = 0; c < kCommandListColumns; ++c)
            cells << view.topLevelItem(item)->text(c);
        return cells;
    }
    // Binds the scene to the statement's one placeholder; ordering by OrderID makes item i the row
    // of object i+1 in these tests.
    void Fill(int scene) {
        FillCommandListView(
            &view, QStringLiteral("select * from Scene_Control_Objects where SceneID=? order by OrderID"),
            {scene});
    }

    QTreeWidget view;
};

// The captions come from section "public" keys 00023 to 00031 for the first nine columns and
// MSG_New 00097 for the tenth; the stale item shows that setting up the columns also empties the
// view.
TEST_F(CommandListViewTest, ColumnsTakeTheirCaptionsAndWidths) {
    // For two-digit k the key is "000" and k, so 23 to 31 give "00023" to "00031".
    for (int k = 23; k <= 31; ++k)
        SetText("public", QStringLiteral("000%1").arg(k), QStringLiteral("c%1").arg(k));
    SetText("MSG_New", "00097", "Delay");
    view.resize(1000, 300);
    new QTreeWidgetItem(&view, QStringList{"stale"});
    SetupCommandListColumns(&view);
    EXPECT_EQ(view.topLevelItemCount(), 0);
    ASSERT_EQ(view.columnCount(), 10);
    EXPECT_EQ(view.headerItem()->text(0), "c23");
    EXPECT_EQ(view.headerItem()->text(8), "c31");
    EXPECT_EQ(view.headerItem()->text(9), "Delay");
    const int widths[] = {100, 120, 120, 90, 90, 230, 150, 150, 220, 200};
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(view.columnWidth(c), widths[c]) << c;
}

TEST_F(CommandListViewTest, CellTextsByCommandType) {
    Row(1, 1, 4, 3, 100, 125);
    Row(1, 2, 6, 9, 50, 60, "250");
    Row(1, 3, 0, 2, 5, 0);
    Row(1, 4, 2, 7, 1, 0);
    Row(1, 5, 5, 1, 6, 0);
    Row(1, 6, 7, 1, 2, 0);
    Row(1, 7, 11, 1, 2, 0);
    Row(1, 8, 12, 1, 1024, 0);
    Row(1, 9, 9, 3, 4, 5);
    // Worked numbers for the third cell: 125 shows as "2:5" and 60 as "1:0", a count of 60s and a
    // remainder, so 65535 gives 1092 with 15 left, "1092:15". The delay "''" stores an empty
    // string, which the last cell shows as "0".
    Row(1, 10, 4, 1, 100, 65535, "''");
    Fill(1);
    ASSERT_EQ(view.topLevelItemCount(), 10);
    struct Expected {
        QStringList cells;
    } expected[] = {
        {{"1", "10", "r1", "1", "12", "Single channel", "3(P6)", "100(P7)", "2:5(P8)", "0"}},
        {{"2", "20", "r2", "1", "12", "6", "P10", "50(P7)", "1:0(P8)", "250"}},
        {{"3", "30", "r3", "1", "12", "0", "2(P1)", "5(P2)", "N/A", "0"}},
        {{"4", "40", "r4", "1", "12", "2", "7(P4)", "On(P5)", "N/A", "0"}},
        {{"5", "50", "r5", "1", "12", "5", "P9", "6(P2)", "N/A", "0"}},
        {{"6", "60", "r6", "1", "12", "7", "1(P4)", "Close(P5)", "N/A", "0"}},
        {{"7", "70", "r7", "1", "12", "11", "1(P1)", "Away(P12)", "N/A", "0"}},
        {{"8", "80", "r8", "1", "12", "12", "1(P1)", "Fire(P11)", "N/A", "0"}},
        {{"9", "90", "r9", "1", "12", "9", "3", "4", "N/A", "0"}},
        {{"10", "100", "r10", "1", "12", "Single channel", "1(P6)", "100(P7)", "1092:15(P8)", "0"}},
    };
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Cells(i), expected[i].cells) << i;
    // Several rows: no item carries the check mark, though each can take one.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(view.topLevelItem(i)->checkState(0), Qt::Unchecked);
        EXPECT_TRUE(view.topLevelItem(i)->flags() & Qt::ItemIsUserCheckable);
    }
}

// One row from the query comes checked, two come unchecked, and a statement that fails still
// clears the previous items.
TEST_F(CommandListViewTest, OnlyASingleRowComesChecked) {
    Row(1, 1, 0, 1, 1, 0);
    Row(2, 2, 0, 1, 1, 0);
    Row(2, 3, 0, 1, 1, 0);
    Fill(1);
    ASSERT_EQ(view.topLevelItemCount(), 1);
    EXPECT_EQ(view.topLevelItem(0)->checkState(0), Qt::Checked);
    // Refilling replaces scene 1's one checked item with scene 2's two rows.
    Fill(2);
    ASSERT_EQ(view.topLevelItemCount(), 2);
    EXPECT_EQ(view.topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(view.topLevelItem(1)->checkState(0), Qt::Unchecked);
    // A failing statement leaves an empty view.
    FillCommandListView(&view, QStringLiteral("select * from NoSuchTable"));
    EXPECT_EQ(view.topLevelItemCount(), 0);
}

// The checked items choose the rows, but the clipboard gets them in the order of the statement
// passed here, descending ObjectID, not in the view's order.
TEST_F(CommandListViewTest, CheckedRowsGoToTheClipboardInQueryOrder) {
    Row(1, 1, 4, 3, 100, 125, "500");
    Row(1, 2, 0, 2, 5, 0);
    Row(1, 3, 7, 1, 2, 0);
    Fill(1);
    const QString select =
        QStringLiteral("select * from Scene_Control_Objects where SceneID=? order by ObjectID desc");

    // A record with ObjectID 99 marks the clipboard's old content, so a call that leaves it
    // unchanged is told apart from one that refills it.
    TControlObject previous;
    previous.ObjectID = 99;
    CommandClipboard = {previous};
    LoadCheckedControlObjects(&view, select, {1}); // nothing checked
    ASSERT_EQ(CommandClipboard.size(), 1u);
    EXPECT_EQ(CommandClipboard[0].ObjectID, 99);

    // The view is ordered by OrderID, so items 0 and 2 are objects 1 and 3, of types 4 and 7.
    view.topLevelItem(0)->setCheckState(0, Qt::Checked);
    view.topLevelItem(2)->setCheckState(0, Qt::Checked);
    LoadCheckedControlObjects(&view, QStringLiteral("select * from NoSuchTable")); // failed: unchanged
    ASSERT_EQ(CommandClipboard.size(), 1u);

    LoadCheckedControlObjects(&view, select, {1});
    ASSERT_EQ(CommandClipboard.size(), 2u);
    EXPECT_EQ(CommandClipboard[0].ObjectID, 3); // the query's order
    EXPECT_EQ(CommandClipboard[0].CommandTypeID, 7);
    const TControlObject& first = CommandClipboard[1];
    EXPECT_EQ(first.ObjectID, 1);
    // Object 1's OrderID is 10, ten times its ObjectID, and every field of its row comes over, the
    // delay of 500 included.
    EXPECT_EQ(first.OrderID, 10);
    EXPECT_EQ(first.Remark, "r1");
    EXPECT_EQ(first.SubNetID, 1);
    EXPECT_EQ(first.DeviceID, 12);
    EXPECT_EQ(first.CommandTypeID, 4);
    EXPECT_EQ(first.FirstParameter, 3);
    EXPECT_EQ(first.SecondParameter, 100);
    EXPECT_EQ(first.ThirdParameter, 125);
    EXPECT_EQ(first.DelayMS, 500);

    // Checked items whose rows are gone copy nothing for them: no blank rows.
    Sql(QStringLiteral("delete from Scene_Control_Objects where ObjectID=3"));
    // Only object 1 is still both checked and present, so the clipboard now holds that single
    // record; the previous two are replaced, not kept.
    LoadCheckedControlObjects(&view, select, {1});
    ASSERT_EQ(CommandClipboard.size(), 1u);
    EXPECT_EQ(CommandClipboard[0].ObjectID, 1);
}

} // namespace
