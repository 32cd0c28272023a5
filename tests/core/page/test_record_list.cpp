// The kit's list of records: the chosen row kept by its key across a refill
// (or the first row, or the added row, where the rules say so), the row
// arrows that stop or wrap round, the delete question naming the chosen entry
// and the nothing-chosen line, and the ticks of command-row lists, driven by
// touches on the grid as a finger would, their marks whole on every screen.
#include "tests/support/harness.h"
#include "tests/support/touch.h"

#include "core/page/page.h"
#include "core/page/record_list.h"
#include "core/ui/drawn_tabs.h"
#include "core/ui/form_layout.h"
#include "core/ui/touch_check.h"

#include <QHeaderView>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <algorithm>
#include <map>

namespace {

// A page holding one list over rows kept in memory, in list order.
class ListHost : public page::Page {
  public:
    ListHost(const page::PageContext& context, page::ListRules rules)
        : page::Page(context, QStringLiteral("frmListHost"), page::Chrome::FullPage(), nullptr),
          rules_(rules) {
        Build();
    }
    std::vector<std::pair<int, QString>> rows; // key, name
    std::map<int, int> marks;                  // key, mark (none when missing)
    page::RecordList* list = nullptr;

    void Set(std::vector<std::pair<int, QString>> r) {
        rows = std::move(r);
        list->Refill();
    }

  protected:
    void CreateControls() override {
        list = new page::RecordList(*this, this, QStringLiteral("strgrd"), {12, 72, 500, 400}, 3, 13, rules_);
        list->SetReader([this] {
            std::vector<ui::GridRow> grid;
            for (const auto& [key, name] : rows)
                grid.push_back({key, {QString::number(key), name}, marks.contains(key) ? marks.at(key) : -1});
            return grid;
        });
        list->SetNameColumn(2);
    }
    void LoadTexts() override { list->SetColumns({"ID", "Name"}, {0, 0.3, 0.69}, true); }

  private:
    page::ListRules rules_;
};

// A page with two lists of ticked rows as the pages have them: one of low
// rows on the page (the send-out targets, one column the whole width), one of
// design rows on a tab sheet that is lower on screen than its design (the
// command rows of the music tabs); each lists rows rows.
class TickedListsHost : public page::Page {
  public:
    explicit TickedListsHost(const page::PageContext& context, int rows = 3)
        : page::Page(context, QStringLiteral("frmTickedListsHost"), page::Chrome::FullPage(), nullptr),
          rows_(rows) {
        Build();
    }
    page::RecordList* low = nullptr;
    page::RecordList* onSheet = nullptr;

  protected:
    void CreateControls() override {
        low = new page::RecordList(*this, this, QStringLiteral("lsvTarget"), {10, 560, 420, 150}, 2, 14,
                                   {.ticks = true}, 26);
        auto* tabs = new ui::DrawnTabWidget(this);
        tabs->setObjectName(QStringLiteral("pageRows"));
        tabs->setGeometry(450, 72, 560, 330);
        onSheet = new page::RecordList(*this, tabs->AddSheet(QStringLiteral("TabSheet1")),
                                       QStringLiteral("lsvObject"), {0, 0, 540, 320}, 3, 14, {.ticks = true});
        low->SetReader([this] {
            std::vector<ui::GridRow> rows;
            for (int key = 1; key <= rows_; ++key)
                rows.push_back({key, {QStringLiteral("Machine %1 (1-%2)").arg(key).arg(59 + key)}});
            return rows;
        });
        onSheet->SetReader([this] {
            std::vector<ui::GridRow> rows;
            for (int key = 1; key <= rows_; ++key)
                rows.push_back({key, {QString::number(key), QStringLiteral("Light %1").arg(key)}});
            return rows;
        });
    }
    void LoadTexts() override {
        low->SetColumns({"Target machines"}, {0, 1.0}, true);
        onSheet->SetColumns({"ID", "Name"}, {0, 0.3, 0.69}, true);
        for (page::RecordList* list : {low, onSheet})
            list->Refill();
    }

  private:
    int rows_;
};

// The mark a grid paints in a row's first shown cell, measured in the
// picture: the box of the pixels that differ from the cell's background, from
// the cell's left up to the first column of background after them.
QRect PaintedMark(QTableWidget* grid, int row) {
    const QImage shot = grid->viewport()->grab().toImage();
    const QRect cell = grid->visualRect(grid->model()->index(row, 1));
    const QColor background = shot.pixelColor(std::max(0, cell.left()) + 1, cell.top() + 1);
    QRect mark;
    // (Only what the viewport shows of the cell.)
    for (int x = std::max(0, cell.left()); x <= std::min(cell.right(), shot.width() - 1); ++x) {
        QRect column;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            if (shot.pixelColor(x, y) != background) column |= QRect(x, y, 1, 1);
        if (column.isEmpty() && !mark.isEmpty()) break;
        mark |= column;
    }
    return mark;
}

using RowList = std::vector<std::pair<int, QString>>;

RowList Named(std::initializer_list<int> keys) {
    RowList rows;
    for (int k : keys)
        rows.emplace_back(k, QStringLiteral("N%1").arg(k));
    return rows;
}

class RecordListTest : public support::Harness {
  protected:
    ListHost& Host(page::ListRules rules, std::initializer_list<int> keys) {
        ListHost& host = OpenPage(new ListHost(Context(), rules));
        host.Set(Named(keys));
        return host;
    }
    // The row of key, as the grid shows it.
    static int RowOf(const ListHost& host, int key) {
        const std::vector<int> keys = host.list->Keys();
        const auto at = std::find(keys.begin(), keys.end(), key);
        return at == keys.end() ? -1 : int(at - keys.begin()) + 1;
    }
    static QString MemoTop(const ListHost& host) {
        // "1.text": the line without its number.
        return host.memo->toPlainText().split('\n').first().section('.', 1);
    }
};

TEST_F(RecordListTest, ARefillKeepsTheChosenRowByItsKeyOrAsTheRulesSay) {
    struct Case {
        const char* what;
        page::ListRules rules;
        std::initializer_list<int> before;
        int chosen; // touched before the change (0: none)
        std::initializer_list<int> after;
        bool add;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {"an add before the chosen row", {}, {2, 4, 6}, 4, {1, 2, 4, 6}, true, 4},
        {"an add after the chosen row", {}, {2, 4, 6}, 6, {2, 4, 6, 8}, true, 6},
        {"the added row where the rules say so", {.chooseAdded = true}, {2, 4, 6}, 6, {1, 2, 4, 6}, true, 1},
        {"a modify that moves the chosen row", {}, {2, 4, 6}, 2, {4, 6, 2}, false, 2},
        {"a modify of another row", {}, {2, 4, 6}, 4, {6, 2, 4}, false, 4},
        {"a delete of the chosen row: the row now in its place", {}, {2, 4, 6}, 4, {2, 6}, false, 6},
        {"a delete of the chosen last row: the new last", {}, {2, 4, 6}, 6, {2, 4}, false, 4},
        {"a delete of another row", {}, {2, 4, 6}, 6, {4, 6}, false, 6},
        {"a delete of the only row: nothing", {}, {2}, 2, {}, false, std::nullopt},
        {"the first row where the rules say so",
         {.firstRowAfterFill = true},
         {2, 4, 6},
         6,
         {2, 4, 6, 8},
         true,
         2},
        {"the first row of a list that was empty", {}, {}, 0, {3, 5}, true, 3},
        {"no row where the rules say so",
         {.noneAfterFill = true},
         {2, 4, 6},
         4,
         {2, 4, 6},
         false,
         std::nullopt},
        {"no row after a delete where the rules say so",
         {.noneAfterFill = true},
         {2, 4, 6},
         4,
         {2, 6},
         false,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListHost& host = Host(c.rules, c.before);
        if (c.chosen) {
            TouchCell(host.list->Grid(), RowOf(host, c.chosen), 2);
            ASSERT_EQ(host.list->ChosenKey(), c.chosen);
        }
        QSignalSpy chosen(host.list, &page::RecordList::rowChosen);
        host.rows = Named(c.after);
        if (c.add)
            host.list->RefillAfterAdd();
        else
            host.list->Refill();
        EXPECT_EQ(host.list->ChosenKey(), c.expected);
        // The chosen row is the one the grid shows chosen.
        if (c.expected) {
            EXPECT_TRUE(host.list->Grid()->item(RowOf(host, *c.expected), 2)->isSelected());
        } else if (c.rules.noneAfterFill) {
            EXPECT_TRUE(host.list->Grid()->selectedItems().isEmpty());
        }
        // Whatever was chosen, the page hears of the refill once.
        EXPECT_EQ(chosen.count(), 1);
    }
}

TEST_F(RecordListTest, RefillChoosingAKeyChoosesItAndATouchOnTheHeaderKeepsTheChosenRow) {
    ListHost& host = Host({}, {2, 4, 6});
    host.rows = Named({2, 5, 6}); // 4 changed its key to 5
    host.list->RefillChoosing(5);
    EXPECT_EQ(host.list->ChosenKey(), 5);
    TouchCell(host.list->Grid(), 0, 2);
    EXPECT_EQ(host.list->ChosenKey(), 5);
    EXPECT_EQ(host.list->ChosenName(), "N5");
    // A list that chooses no row after a refill still chooses the row asked for.
    ListHost& none = Host({.noneAfterFill = true}, {2, 4, 6});
    none.list->RefillChoosing(4);
    EXPECT_EQ(none.list->ChosenKey(), 4);
}

TEST_F(RecordListTest, TheArrowsStopAtTheEndsOrWrapRound) {
    using Entry = page::ListRules::ArrowEntry;
    struct Case {
        const char* what;
        bool wrap;
        int from; // 0: no row chosen
        int step;
        std::optional<int> expected;
        Entry entry = Entry::FromFirstRow;
    };
    const Case cases[] = {
        {"down", false, 2, +1, 3},
        {"up", false, 2, -1, 1},
        {"up from the first row stops", false, 1, -1, 1},
        {"down from the last row stops", false, 3, +1, 3},
        {"up from the first row wraps to the last", true, 1, -1, 3},
        {"down from the last row wraps to the first", true, 3, +1, 1},
        {"down with none chosen starts from the first", true, 0, +1, 2},
        {"up with none chosen starts from the first", true, 0, -1, 3},
        {"up with none chosen stops at the first", false, 0, -1, 1},
        {"down with none chosen enters at the first", true, 0, +1, 1, Entry::AtEnds},
        {"up with none chosen enters at the last", true, 0, -1, 3, Entry::AtEnds},
        {"up with none chosen chooses the first", true, 0, -1, 1, Entry::AtFirstRow},
        {"down with none chosen chooses the first", true, 0, +1, 1, Entry::AtFirstRow},
        {"the entry rule leaves a chosen row's move alone", true, 1, -1, 3, Entry::AtFirstRow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListHost& host = Host({.wrapArrows = c.wrap, .arrowEntry = c.entry}, {1, 2, 3});
        if (c.from)
            TouchCell(host.list->Grid(), c.from, 1);
        else
            host.list->Grid()->setCurrentCell(-1, -1);
        ASSERT_EQ(host.list->ChosenKey(), c.from ? std::optional(c.from) : std::nullopt);
        c.step < 0 ? host.list->MoveUp() : host.list->MoveDown();
        EXPECT_EQ(host.list->ChosenKey(), c.expected);
    }
    // An empty list has nothing to move to.
    ListHost& empty = Host({.wrapArrows = true}, {});
    empty.list->MoveDown();
    EXPECT_EQ(empty.list->ChosenKey(), std::nullopt);
}

TEST_F(RecordListTest, DeleteNamesTheChosenEntryAndWithNothingChosenSaysSoAndDeletesNothing) {
    struct Case {
        const char* what;
        QString question;
        int chosen; // 0: none
        int answer;
        QString asked; // empty: no question
        QString memo;  // the memo's top line
        RowList remaining;
    };
    const Case cases[] = {
        {"the name after the question", "Delete?", 4, ui::kIdYes, "Delete?(N4)", "", Named({2, 6})},
        {"the name in place of %", "Delete % now?", 4, ui::kIdYes, "Delete N4 now?", "", Named({2, 6})},
        {"No keeps the row", "Delete?", 4, ui::kIdYes + 1, "Delete?(N4)", "", Named({2, 4, 6})},
        {"nothing chosen", "Delete?", 0, ui::kIdYes, "", "Choose a row first.", Named({2, 4, 6})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListHost& host = Host({}, {2, 4, 6});
        if (c.chosen)
            TouchCell(host.list->Grid(), RowOf(host, c.chosen), 2);
        else
            host.list->Grid()->setCurrentCell(-1, -1);
        notifier.texts.clear();
        notifier.answer = c.answer;
        std::vector<int> removed;
        const bool deleted = host.list->DeleteChosen(
            c.question,
            [&](int key) {
                removed.push_back(key);
                host.rows.erase(std::remove_if(host.rows.begin(), host.rows.end(),
                                               [key](const auto& r) { return r.first == key; }),
                                host.rows.end());
                return true;
            },
            QStringLiteral("Choose a row first."));
        EXPECT_EQ(notifier.texts, c.asked.isEmpty() ? QStringList{} : QStringList{c.asked});
        EXPECT_EQ(MemoTop(host), c.memo);
        EXPECT_EQ(host.rows, c.remaining);
        EXPECT_EQ(deleted, !removed.empty());
        // After a delete the list shows what is left, the next row chosen.
        EXPECT_EQ(host.list->Count(), int(c.remaining.size()));
        if (deleted) {
            EXPECT_EQ(host.list->ChosenKey(), 6);
        }
    }
}

TEST_F(RecordListTest, AMarkFollowsItsRecordAcrossARefillAndEveryTouchIsReported) {
    auto picture = [](QColor colour) {
        QPixmap pixmap(12, 12);
        pixmap.fill(colour);
        return QIcon(pixmap);
    };
    const std::vector<QIcon> pictures = {picture(Qt::red), picture(Qt::green)};
    ListHost& host = OpenPage(new ListHost(Context(), {}));
    host.list->SetMarks(2, pictures);
    host.marks = {{4, 1}, {6, 0}};
    host.Set(Named({2, 4, 6}));
    auto shown = [&host](int key) { // the picture the row shows, -1 for none
        const QIcon icon = host.list->Grid()->item(RowOf(host, key), 2)->icon();
        return icon.isNull() ? -1 : icon.pixmap(12, 12).toImage().pixelColor(6, 6) == Qt::red ? 0 : 1;
    };
    EXPECT_EQ(host.list->Mark(2), -1);
    EXPECT_EQ(host.list->Mark(4), 1);
    EXPECT_EQ(host.list->Mark(6), 0);
    EXPECT_EQ(shown(2), -1);
    EXPECT_EQ(shown(4), 1);
    EXPECT_EQ(shown(6), 0);
    // The row of 4 goes: 6, now in its place, keeps its own mark.
    host.marks.erase(4);
    host.Set(Named({2, 6}));
    EXPECT_EQ(host.list->Mark(6), 0);
    EXPECT_EQ(shown(6), 0);
    // A mark changed in place, until the rows are read again.
    host.list->SetMark(6, 1);
    EXPECT_EQ(shown(6), 1);
    EXPECT_EQ(host.list->Mark(99), -1);
    host.list->Refill();
    EXPECT_EQ(host.list->Mark(6), 0);

    // A touch on the chosen row chooses nothing new but is reported.
    QSignalSpy touched(host.list, &page::RecordList::rowTouched);
    QSignalSpy chosen(host.list, &page::RecordList::rowChosen);
    TouchCell(host.list->Grid(), 2, 2);
    TouchCell(host.list->Grid(), 2, 1);
    ASSERT_EQ(touched.count(), 2);
    EXPECT_EQ(touched.at(1).first().toInt(), 6);
    EXPECT_EQ(chosen.count(), 1);
}

TEST_F(RecordListTest, ATouchOnAnyCellTogglesItsTickAndADoubleTouchTicksAndActivates) {
    ListHost& host = Host({.ticks = true, .tickSingleRow = true}, {7});
    EXPECT_EQ(host.list->TickedKeys(), std::vector<int>{7}) << "a list of one row comes ticked";
    host.Set(Named({1, 2, 3}));
    EXPECT_TRUE(host.list->TickedKeys().empty());
    QSignalSpy activated(host.list, &page::RecordList::rowActivated);
    for (int column : {1, 2}) {
        SCOPED_TRACE(column);
        TouchCell(host.list->Grid(), 2, column);
        EXPECT_EQ(host.list->TickedKeys(), std::vector<int>{2});
        TouchCell(host.list->Grid(), 2, column);
        EXPECT_TRUE(host.list->TickedKeys().empty());
    }
    TouchCell(host.list->Grid(), 3, 2, true);
    EXPECT_EQ(host.list->TickedKeys(), std::vector<int>{3}) << "a double touch leaves its row ticked";
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.first().first().toInt(), 3);
    host.list->SetAllTicked(true);
    EXPECT_EQ(host.list->TickedKeys(), (std::vector<int>{1, 2, 3}));
    // Without the ticks rule a touch only chooses.
    ListHost& plain = Host({}, {1, 2});
    TouchCell(plain.list->Grid(), 2, 2);
    EXPECT_TRUE(plain.list->TickedKeys().empty());
    EXPECT_EQ(plain.list->ChosenKey(), 2);
}

// A row's tick mark is its design size (28 pixels of the 1024x768 design),
// scaled as every control, whole on its row: in a list of low rows and in a
// list on a tab sheet lower than its design, on the design screen and on a
// small one.
TEST_F(RecordListTest, TickMarksAreTheirDesignSizeOnEveryScreen) {
    struct Case {
        QSize screen;
        int side;
    };
    const Case cases[] = {{{1024, 768}, 28}, {{800, 480}, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.width() << "x" << c.screen.height());
        ui::SetScreenSizeOverride(c.screen);
        TickedListsHost& host = OpenPage(new TickedListsHost(Context()));
        host.setGeometry(QRect(QPoint(0, 0), c.screen)); // the screen it was laid out for
        EXPECT_EQ(ui::TickMarkSide(ui::FontScaleOf(&host)), c.side);
        for (page::RecordList* list : {host.low, host.onSheet}) {
            SCOPED_TRACE(list->Grid()->objectName().toStdString());
            list->SetTicked(2, true);
            QTableWidget* grid = list->Grid();
            EXPECT_GE(grid->rowHeight(2), ui::GridTickRowHeight(grid));
            for (int row : {1, 2}) { // chosen and not ticked, ticked
                const QRect painted = PaintedMark(grid, row);
                EXPECT_EQ(painted.size(), QSize(c.side, c.side)) << "row " << row;
                EXPECT_TRUE(grid->visualRect(grid->model()->index(row, 1)).contains(painted))
                    << "row " << row;
            }
        }
    }
    ui::SetScreenSizeOverride(QSize(1024, 768));
}

// A list with more rows than fit has a vertical scroll bar: its columns share
// the room left beside the bar, so that neither the list shown with a row
// chosen nor a touch on a row (on its last column, the one that would reach
// under the bar) moves it sideways: the touched row is ticked, the header and
// the tick marks whole, on the design screen and on a small one.
TEST_F(RecordListTest, ATouchOnAListThatScrollsLeavesItsColumnsAndMarksInPlace) {
    struct Case {
        QSize screen;
        int side;
    };
    const Case cases[] = {{{1024, 768}, 28}, {{800, 480}, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.width() << "x" << c.screen.height());
        ui::SetScreenSizeOverride(c.screen);
        TickedListsHost& host = OpenPage(new TickedListsHost(Context(), 14));
        host.setGeometry(QRect(QPoint(0, 0), c.screen));
        for (page::RecordList* list : {host.low, host.onSheet}) {
            SCOPED_TRACE(list->Grid()->objectName().toStdString());
            QTableWidget* grid = list->Grid();
            ASSERT_TRUE(Until([grid] { return grid->verticalScrollBar()->isVisible(); }))
                << "more rows than fit";
            const int last = grid->columnCount() - 1;
            EXPECT_LE(grid->horizontalHeader()->length(), grid->viewport()->width())
                << "the columns end before the scroll bar";
            const QRect cell = grid->visualRect(grid->model()->index(2, last));
            ASSERT_TRUE(grid->viewport()->rect().contains(cell.center()));
            support::TouchAt(&host, grid->viewport()->mapTo(&host, cell.center()));
            EXPECT_EQ(list->TickedKeys(), std::vector<int>{2});
            // A moment after a touch (once it cannot be a double touch) the
            // view brings the touched cell into view: that, asked at once.
            ASSERT_EQ(grid->currentIndex(), grid->model()->index(2, last));
            grid->scrollTo(grid->currentIndex());
            EXPECT_EQ(grid->horizontalScrollBar()->value(), 0) << "the list stays in place";
            EXPECT_EQ(grid->visualRect(grid->model()->index(0, 1)).left(), 0) << "the header starts whole";
            for (int row : {1, 2}) { // not ticked, ticked
                const QRect painted = PaintedMark(grid, row);
                EXPECT_EQ(painted.size(), QSize(c.side, c.side)) << "row " << row;
                EXPECT_TRUE(grid->viewport()->rect().contains(painted)) << "row " << row;
            }
        }
    }
    ui::SetScreenSizeOverride(QSize(1024, 768));
}

} // namespace
