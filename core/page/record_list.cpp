/*
 * Wraps a string grid whose row 0 is the header and whose rows 1 and on hold records, each found
 * by the key ui::GridRowKey reads from it. The reader supplies the rows at every refill, and Fill
 * then picks the row to choose from the wanted key, the list's rules and the row chosen before.
 * Grid clicks and selection changes become the key-based signals rowChosen, rowTouched,
 * tickToggled and rowActivated. Each row's mark is kept as a number in kMarkRole on the mark
 * column's cell, next to its picture. DeleteChosen ties the list to its page's notifier, memo box
 * and Write.
 */
#include "record_list.h"

#include "page.h"

#include "core/ui/chosen_row.h"
#include "core/ui/notifier.h"

#include <QEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTableWidget>
#include <algorithm>

namespace page {

namespace {

// A row's mark, kept on the cell that shows it.
constexpr int kMarkRole = Qt::UserRole + 20;

// The header row takes no touch: a touch there would leave no row chosen.
class HeaderGuard : public QObject {
  public:
    // Parented to the grid so it is freed with it; it filters the viewport because mouse events
    // reach the cells there.
    explicit HeaderGuard(QTableWidget* grid) : QObject(grid), grid_(grid) {
        grid->viewport()->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            // Returning true swallows presses, releases and double clicks on row 0, so no click
            // signal or selection change comes from the header.
            return grid_->rowAt(static_cast<QMouseEvent*>(event)->position().toPoint().y()) == 0;
        default:
            return false;
        }
    }

  private:
    QTableWidget* grid_;
};

} // namespace

// With "%", every "%" is replaced, even by an empty name; "Delete %?" with "Hall" gives "Delete
// Hall?", while "Delete?" with "Hall" gives "Delete?(Hall)".
QString QuestionNaming(const QString& question, const QString& name) {
    if (question.contains(QLatin1Char('%'))) return QString(question).replace(QLatin1Char('%'), name);
    if (name.isEmpty()) return question;
    return question + QLatin1Char('(') + name + QLatin1Char(')');
}

RecordList::RecordList(const Page& page, QWidget* parent, const QString& name, const QRect& place,
                       int columns, int pixelSize, ListRules rules, int rowHeight)
    : QObject(parent), page_(page), rules_(rules) {
    grid_ = ui::MakeStringGrid(parent, name, place, columns, pixelSize, rowHeight);
    if (rules_.ticks) ui::SetGridTicks(grid_); // rows as high as the whole mark needs
    new HeaderGuard(grid_);
    // The chosen row is the one shown selected; the grid's focus mark alone
    // chooses nothing.
    connect(grid_, &QTableWidget::itemSelectionChanged, this, [this] {
        // Fill sets filling_ so the selection changes it makes stay silent; it emits a single
        // rowChosen of its own at the end.
        if (!filling_) emit rowChosen();
    });
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int) { Touched(row); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { DoubleTouched(row); });
}

void RecordList::SetReader(Reader reader) {
    reader_ = std::move(reader);
}

void RecordList::SetColumns(const QStringList& headers, const std::vector<double>& shares, bool hideColumn0) {
    ui::SetGridHeader(grid_, headers);
    ui::SizeGridColumns(grid_, shares, hideColumn0); // without column 0, shares of the whole width
}

void RecordList::SetNameColumn(int column) {
    nameColumn_ = column;
}

void RecordList::SetEntryName(std::function<QString(int key)> nameOf) {
    nameOf_ = std::move(nameOf);
}

void RecordList::Refill() {
    Fill(std::nullopt, false);
}

void RecordList::RefillAfterAdd() {
    Fill(std::nullopt, true);
}

void RecordList::RefillChoosing(int key) {
    Fill(key, false);
}

void RecordList::Fill(std::optional<int> wanted, bool added) {
    // The chosen key, its row and all old keys are taken before FillGridRows rewrites the grid;
    // later steps compare against them.
    const std::optional<int> before = ChosenKey();
    const int beforeRow = ui::ChosenRow(grid_);
    const std::vector<int> oldKeys = Keys();
    const std::vector<ui::GridRow> rows = reader_ ? reader_() : std::vector<ui::GridRow>{};
    {
        filling_ = true;
        const QSignalBlocker quiet(grid_);
        ui::FillGridRows(grid_, rows);
        if (rules_.ticks) {
            // With tickSingleRow, a one-row list comes ticked; otherwise every refill clears all
            // ticks.
            const bool single = rules_.tickSingleRow && rows.size() == 1;
            for (int r = 1; r <= int(rows.size()); ++r)
                if (QTableWidgetItem* item = grid_->item(r, 1))
                    item->setData(Qt::CheckStateRole, single ? Qt::Checked : Qt::Unchecked);
        }
        for (int r = 1; r <= int(rows.size()); ++r)
            ShowMark(r, rows[size_t(r - 1)].mark);
        // The choice order is: the wanted key, the first key not in oldKeys (after an add with
        // chooseAdded), row 1 (firstRowAfterFill), the previous key, the previous row's place, and
        // finally row 1.
        int row = wanted ? RowOf(*wanted) : -1;
        // Computed before the other rules, so noneAfterFill leaves nothing chosen whenever the
        // wanted key is absent, whatever they would have picked.
        const bool none = row < 0 && rules_.noneAfterFill;
        if (row < 0 && added && rules_.chooseAdded) {
            for (const ui::GridRow& r : rows)
                if (std::find(oldKeys.begin(), oldKeys.end(), r.key) == oldKeys.end()) {
                    row = RowOf(r.key);
                    break;
                }
        }
        if (row < 0 && rules_.firstRowAfterFill) row = 1;
        if (row < 0 && before) {
            row = RowOf(*before);
            // A row that is gone leaves its place to the row now there.
            if (row < 0) row = std::clamp(beforeRow, 1, std::max(1, int(rows.size())));
        }
        if (row < 0) row = 1;
        if (none)
            ui::ChooseNone(grid_);
        else
            ui::ChooseGridRow(grid_, row);
        filling_ = false;
    }
    // Emitted outside the blocker even when the same row stays chosen, because that row may now
    // show another record.
    emit rowChosen();
}

std::optional<int> RecordList::ChosenKey() const {
    int key = 0;
    if (!ui::GridRowKey(grid_, ui::ChosenRow(grid_), &key)) return std::nullopt;
    return key;
}

int RecordList::ChosenRow() const {
    // A selected row that carries no key counts as nothing chosen.
    return ChosenKey() ? ui::ChosenRow(grid_) : -1;
}

QString RecordList::ChosenText(int column) const {
    const int row = ChosenRow();
    return row < 1 ? QString() : ui::GridText(grid_, row, column);
}

QString RecordList::ChosenName() const {
    const std::optional<int> key = ChosenKey();
    if (!key) return {};
    if (nameOf_) return nameOf_(*key);
    return nameColumn_ > 0 ? ChosenText(nameColumn_) : QString();
}

bool RecordList::Choose(int key) {
    const int row = RowOf(key);
    if (row < 0) return false;
    ChooseRow(row);
    return true;
}

void RecordList::ChooseFirst() {
    if (Count() > 0) ChooseRow(1);
}

void RecordList::ChooseRow(int row) {
    // Compared before the blocked call; rowChosen is emitted only when the row really changes.
    const bool changed = row != ui::ChosenRow(grid_);
    {
        const QSignalBlocker quiet(grid_);
        ui::ChooseGridRow(grid_, row);
    }
    if (changed) emit rowChosen();
}

void RecordList::MoveUp() {
    Move(-1);
}

void RecordList::MoveDown() {
    Move(+1);
}

// Example with 4 rows: down from row 4 makes 5, which wraps to (5 - 1 + 4) % 4 + 1 = 1 or clamps
// to 4; up from row 1 makes 0, which wraps to 4.
void RecordList::Move(int step) {
    const int count = Count();
    if (count == 0) return;
    int next = 0;
    const int chosen = ChosenRow();
    if (chosen < 1 && rules_.arrowEntry == ListRules::ArrowEntry::AtEnds)
        next = step > 0 ? 1 : count;
    else if (chosen < 1 && rules_.arrowEntry == ListRules::ArrowEntry::AtFirstRow)
        next = 1;
    else
        // Otherwise with no row chosen the arrows start from the first row.
        next = std::max(1, chosen) + step;
    // Row numbers start at 1, so the value is shifted to 0-based for the modulo and shifted back.
    if (rules_.wrapArrows)
        next = (next - 1 + count) % count + 1;
    else
        next = std::clamp(next, 1, count);
    if (next != ChosenRow()) ChooseRow(next);
}

std::vector<int> RecordList::Keys() const {
    std::vector<int> keys;
    int key = 0;
    // Rows whose key cannot be read are skipped, so Keys may hold fewer entries than rowCount
    // minus the header.
    for (int r = 1; r < grid_->rowCount(); ++r)
        if (ui::GridRowKey(grid_, r, &key)) keys.push_back(key);
    return keys;
}

int RecordList::Count() const {
    return ui::GridFilledRows(grid_);
}

int RecordList::RowOf(int key) const {
    int k = 0;
    // A linear scan that answers the first row carrying the key.
    for (int r = 1; r < grid_->rowCount(); ++r)
        if (ui::GridRowKey(grid_, r, &k) && k == key) return r;
    return -1;
}

QString RecordList::Text(int key, int column) const {
    const int row = RowOf(key);
    return row < 0 ? QString() : ui::GridText(grid_, row, column);
}

std::vector<int> RecordList::TickedKeys() const {
    std::vector<int> keys;
    for (const int key : Keys())
        if (IsTicked(key)) keys.push_back(key);
    return keys;
}

bool RecordList::IsTicked(int key) const {
    const int row = RowOf(key);
    const QTableWidgetItem* item = row < 0 ? nullptr : grid_->item(row, 1);
    return item && item->data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

void RecordList::SetTicked(int key, bool ticked) {
    const int row = RowOf(key);
    // Does nothing without the ticks rule or for an unlisted key; IsTicked still reads column 1
    // either way.
    if (QTableWidgetItem* item = row < 0 || !rules_.ticks ? nullptr : grid_->item(row, 1))
        item->setData(Qt::CheckStateRole, ticked ? Qt::Checked : Qt::Unchecked);
}

void RecordList::SetAllTicked(bool ticked) {
    for (const int key : Keys())
        SetTicked(key, ticked);
}

void RecordList::Touched(int row) {
    int key = 0;
    // A touch on a row without a key emits nothing.
    if (!ui::GridRowKey(grid_, row, &key)) return;
    if (rules_.ticks) {
        // The tick is toggled before tickToggled, then rowTouched follows, so handlers of either
        // signal see the new state.
        SetTicked(key, !IsTicked(key));
        emit tickToggled(key);
    }
    emit rowTouched(key);
}

void RecordList::DoubleTouched(int row) {
    int key = 0;
    if (!ui::GridRowKey(grid_, row, &key)) return;
    if (rules_.ticks) SetTicked(key, true);
    emit rowActivated(key);
}

void RecordList::SetMarks(int column, std::vector<QIcon> pictures) {
    markColumn_ = column;
    marks_ = std::move(pictures);
    // The grid takes its icon size from the first picture that has any size available.
    for (const QIcon& picture : marks_)
        if (!picture.availableSizes().isEmpty()) {
            grid_->setIconSize(picture.availableSizes().first());
            break;
        }
    // Rows listed already show their marks in the new pictures.
    for (const int key : Keys())
        SetMark(key, Mark(key));
}

int RecordList::Mark(int key) const {
    const int row = RowOf(key);
    const QTableWidgetItem* item = row < 0 ? nullptr : grid_->item(row, markColumn_);
    // Without kMarkRole data the row has no mark, which answers -1 like an unlisted key.
    return item && item->data(kMarkRole).isValid() ? item->data(kMarkRole).toInt() : -1;
}

void RecordList::SetMark(int key, int mark) {
    const int row = RowOf(key);
    if (row >= 0) ShowMark(row, mark);
}

void RecordList::ShowMark(int row, int mark) {
    QTableWidgetItem* item = grid_->item(row, markColumn_);
    if (!item) return;
    if (mark < 0) {
        item->setData(kMarkRole, QVariant());
        item->setIcon(QIcon());
        return;
    }
    item->setData(kMarkRole, mark);
    // A mark past the end of the pictures keeps its number but shows no picture, so a later
    // SetMarks can still draw it.
    item->setIcon(size_t(mark) < marks_.size() ? marks_[size_t(mark)] : QIcon());
}

QString RecordList::NamedQuestion(const QString& question) const {
    return QuestionNaming(question, ChosenName());
}

bool RecordList::DeleteChosen(const QString& question, const std::function<bool(int key)>& remove,
                              const QString& nothingChosen) {
    const std::optional<int> key = ChosenKey();
    // The memo is written only when a nothingChosen text is given; nothing is asked and nothing is
    // deleted.
    if (!key) {
        if (!nothingChosen.isEmpty()) page_.AddMemo(nothingChosen);
        return false;
    }
    if (page_.Context().Notify().MsgDlg(NamedQuestion(question)) != ui::kIdYes) return false;
    // A failed or refused remove answers false without a refill; after success, Refill chooses the
    // row now at the deleted row's place.
    if (!page_.Write([&] { return remove(*key); }, page_.DeleteFailedLine())) return false;
    Refill();
    return true;
}

} // namespace page
