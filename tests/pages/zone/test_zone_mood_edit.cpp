// The mood name dialog and the mood editing dialog: names trimmed, empty and
// duplicate names refused, the grid's Up and Down, and a delete that takes
// the mood's rows and music with it and touches no other room.
#include "zone_moods_test.h"

#include "pages/zone/zone_mood_edit.h"
#include "pages/zone/zone_mood_name.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

using namespace zonetest;

namespace {

// Every test starts with three moods in room 1, with IDs 1, 2 and 3 named Relax, Party and Cinema;
// the grid rows, the duplicate-name cases and the expected keys below all depend on these IDs and
// names.
class ZoneMoodDialogs : public ZoneMoodsTest {
  protected:
    void SetUp() override {
        ZoneMoodsTest::SetUp();
        AddMood(1, 1, "Relax");
        AddMood(1, 2, "Party");
        AddMood(1, 3, "Cinema");
    }
    void TearDown() override {
        edit.reset();
        ZoneMoodsTest::TearDown();
    }
    void OpenEdit(int room = 1) {
        edit = std::make_unique<TfrmEditMood>(Context());
        edit->InitRoom(room, "Living room");
        ShowActive(edit.get());
    }
    // A cell with no item reads as an empty string, so a check on a missing cell fails on its
    // value instead of dereferencing null.
    QString Cell(int row, int column) const {
        const QTableWidgetItem* item = edit->strgrd->item(row, column);
        return item ? item->text() : QString();
    }
    // The dialog's messages are numbered in order ("1.", "2.", …), and only the memo's first line
    // is compared as the newest.
    QString Newest() const { return edit->memo->toPlainText().section('\n', 0, 0); }
    std::unique_ptr<TfrmEditMood> edit;
};

// ---- The name dialog ----------------------------------------------------------------------

struct NameCase {
    const char* name;
    const char* typed;
    const char* hint;
    const char* stored; // mood 2's name afterwards
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class ZoneMoodName : public ZoneMoodDialogs, public ::testing::WithParamInterface<NameCase> {};

TEST_P(ZoneMoodName, SavesOrSaysWhy) {
    const NameCase& c = GetParam();
    TfrmChangeMoodName dialog(Context());
    dialog.InitMood(1, "Living room", 2, "Party");
    EXPECT_EQ(dialog.editMoodName->text(), "Party");
    // The flag starts at the old name, so each refused case expects it unchanged; only a
    // successful save with a new name moves it.
    SettingsFlags.NewMoodName = "Party";
    dialog.editMoodName->setText(c.typed);
    dialog.imgSaveClick();
    EXPECT_EQ(dialog.lblHint->text(), c.hint);
    EXPECT_EQ(SqlValue("select MoodName from Mood where RoomID=1 and MoodID=2").toString(), c.stored);
    EXPECT_EQ(SettingsFlags.NewMoodName, c.stored);
    // Typing clears the line.
    dialog.editMoodName->setText("x");
    EXPECT_EQ(dialog.lblHint->text(), "");
}

// The typed text is trimmed before it is checked: "  Dinner " is stored as "Dinner", and "Relax "
// clashes with mood 1's name. Saving a mood under its own name counts as a success, not a
// duplicate.
INSTANTIATE_TEST_SUITE_P(Names, ZoneMoodName,
                         ::testing::Values(NameCase{"NewNameTrimmed", "  Dinner ", "Success!", "Dinner"},
                                           NameCase{"OwnName", "Party", "Success!", "Party"},
                                           NameCase{"Empty", "", "Mood name can not be null!", "Party"},
                                           NameCase{"Blanks", "   ", "Mood name can not be null!", "Party"},
                                           NameCase{"AnotherMoodsName", "Relax ",
                                                    "Current mood name has already existed!", "Party"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Names need to be unique only within a room: mood 7 in room 2 is already called "Dinner", but
// mood 2 in room 1 can still take that name.
TEST_F(ZoneMoodDialogs, SameNameInAnotherRoomIsFree) {
    AddMood(2, 7, "Dinner");
    TfrmChangeMoodName dialog(Context());
    dialog.InitMood(1, "Living room", 2, "Party");
    dialog.editMoodName->setText("Dinner");
    dialog.imgSaveClick();
    EXPECT_EQ(dialog.lblHint->text(), "Success!");
}

// ---- The editing dialog ------------------------------------------------------------

TEST_F(ZoneMoodDialogs, GridListsTheRoomsMoodsAndUpDownWrap) {
    AddMood(2, 4, "Elsewhere");
    OpenEdit();
    EXPECT_EQ(edit->lblTotal->text(), "3");
    EXPECT_EQ(edit->lblCurRoomNameValue->text(), "(Living room)");
    // Row 0 holds the headers and rows 1 to 3 hold room 1's moods, with the mood ID in column 2.
    // Room 2's mood is neither listed nor counted in the total.
    EXPECT_EQ(edit->strgrd->rowCount(), 4);
    EXPECT_EQ(Cell(0, 1), "Mood Name");
    EXPECT_EQ(Cell(3, 1), "Cinema");
    EXPECT_EQ(Cell(3, 2), "3");
    EXPECT_EQ(edit->strgrd->currentRow(), 1);
    EXPECT_EQ(edit->lblCurMoodName->text(), "Relax");

    edit->imgUpClick(); // from the first to the last
    EXPECT_EQ(edit->strgrd->currentRow(), 3);
    EXPECT_EQ(edit->lblCurMoodName->text(), "Cinema");
    EXPECT_EQ(edit->editMoodName->text(), "Cinema");
    edit->imgDownClick(); // from the last to the first
    EXPECT_EQ(edit->strgrd->currentRow(), 1);
    // Down from row 1 moves to row 2, which is mood 2, Party.
    edit->imgDownClick();
    EXPECT_EQ(edit->lblCurMoodName->text(), "Party");
    // A touch on a row shows its mood.
    edit->strgrd->setCurrentCell(3, 1);
    EXPECT_EQ(edit->lblCurMoodName->text(), "Cinema");
}

TEST_F(ZoneMoodDialogs, SaveRenamesTheSelectedMood) {
    OpenEdit();
    // Row 2 is Party. " Cinema " trims to mood 3's name and is refused, a blank name is refused,
    // and only the third save changes the data and the grid.
    edit->strgrd->setCurrentCell(2, 1);
    edit->editMoodName->setText(" Cinema ");
    edit->imgSaveClick();
    EXPECT_EQ(Newest(), "1.Current mood name has already existed!");
    EXPECT_FALSE(edit->DataChangedMarked());
    edit->editMoodName->setText(" ");
    edit->imgSaveClick();
    EXPECT_EQ(Newest(), "2.Mood name can not be null!");
    edit->editMoodName->setText(" Dancing");
    edit->imgSaveClick();
    EXPECT_EQ(Newest(), "3.Success!");
    EXPECT_TRUE(edit->DataChangedMarked());
    EXPECT_EQ(Cell(2, 1), "Dancing");
    EXPECT_EQ(edit->lblCurMoodName->text(), "Dancing");
    EXPECT_EQ(SqlValue("select MoodName from Mood where RoomID=1 and MoodID=2").toString(), "Dancing");
}

TEST_F(ZoneMoodDialogs, DeleteTouchesOnlyThatRoomsMood) {
    // Room 2 gets its own mood 2 with a command row and music, and room 1's mood 1 gets a row.
    // These must all survive when room 1's mood 2 is deleted.
    for (int room : {1, 2}) {
        if (room == 2) AddMood(2, 2, "Party");
        AddMoodRow(room, 2, 1, {.device = 12, .type = 4, .p1 = 1, .p2 = 30});
        AddMoodMusic(room, 2, 1, 1, 2, 20, 2);
    }
    AddMoodRow(1, 1, 1, {.device = 12, .type = 4, .p1 = 1, .p2 = 80});
    OpenEdit();
    edit->strgrd->setCurrentCell(2, 1);
    // Answering No to the question deletes nothing, so the total stays at 3.
    notifier.answer = ui::kIdNo;
    edit->imgDeleteCurMoodClick();
    EXPECT_EQ(edit->lblTotal->text(), "3");

    notifier.answer = ui::kIdYes;
    edit->imgDeleteCurMoodClick();
    EXPECT_EQ(notifier.texts.last(), "Are you sure you want to delete current mood? (Party)");
    EXPECT_TRUE(edit->DataChangedMarked());
    // Each key reads table:room|mood. Everything of room 1's mood 2 is gone, and room 2's mood 2
    // keeps its Mood, command and music rows.
    EXPECT_EQ(MoodKeys(), (QStringList{"Mood:1|1", "Mood:1|3", "Mood:2|2", "Mood_Commands:1|1",
                                       "Mood_Commands:2|2", "Mood_Music_Record:2|2"}));
    EXPECT_EQ(edit->lblTotal->text(), "2");
    EXPECT_EQ(Cell(2, 1), "Cinema");
}

// A room with no moods still shows the header row and one empty row. Delete asks no question. Save
// refuses, and after a name is typed a second save adds no newer message, leaving only room 1's
// three moods stored.
TEST_F(ZoneMoodDialogs, RoomWithoutMoodsHasOneEmptyRow) {
    OpenEdit(2);
    EXPECT_EQ(edit->lblTotal->text(), "0");
    EXPECT_EQ(edit->strgrd->rowCount(), 2);
    edit->imgDeleteCurMoodClick();
    EXPECT_TRUE(notifier.texts.isEmpty());
    edit->imgSaveClick();
    EXPECT_EQ(Newest(), "1.Mood name can not be null!");
    edit->editMoodName->setText("Typed");
    edit->imgSaveClick();
    EXPECT_EQ(Newest(), "1.Mood name can not be null!");
    EXPECT_EQ(MoodKeys().size(), 3);
}

} // namespace
