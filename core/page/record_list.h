// The one list of records of the pages, panels and dialogs: a string grid
// (core/ui/string_grid.h) over the rows a store gives, which keeps the row the
// user chose.
//
// - The chosen row is the one shown selected (ui::ChosenRow): the grid's
//   focus mark alone chooses nothing.
// - A refill (after an add, a modify, a delete, another owner) keeps the
//   chosen row by its key; a row that is gone leaves its place to the row
//   now there (the new last row when it was the last); with nothing chosen
//   the first row is chosen. Lists whose rules say so choose the first row
//   after every refill, the added row after an add, or no row at all.
// - rowChosen() reports every change of the chosen row: a touch, an arrow,
//   and every refill (the chosen row may show another record now), so what
//   a page shows beside the list always belongs to the chosen row.
// - The row arrows (MoveUp, MoveDown) stop at the ends, or wrap round where
//   the rules say so; with no row chosen they start from the first row (or
//   choose the row the rules' arrowEntry says).
// - DeleteChosen asks the delete question naming the chosen entry, deletes
//   through the page's store and reads the rows again; with nothing chosen
//   it writes the page's "nothing chosen" line and deletes nothing.
// - A list with ticks (command rows, kinds to add) gives every row a tick: a
//   touch on any cell of a row toggles it, a double touch ticks the row and
//   activates it (rowActivated, as a double touch does in every list).
// - A list with marks (read and unread notices) shows each row's mark, a
//   small picture before the text of one column; the mark comes with the row
//   from the reader (ui::GridRow::mark), so it follows its record across a
//   refill.
//
//   list_ = new page::RecordList(*this, this, "strgrdCurtain", {0, 0, 260, 440}, 3);
//   list_->SetReader([this] { return CurtainRows(); });
//   list_->SetNameColumn(2);
//   connect(list_, &page::RecordList::rowChosen, this, [this] { ShowCurtainDetails(); });
//   connect(list_, &page::RecordList::rowActivated, this, [this] { imgModifyCurtainClick(); });
#pragma once

#include "core/ui/string_grid.h"

#include <QIcon>
#include <QObject>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QTableWidget;
class QWidget;

namespace page {

class Page;

// What a list does at its ends and after a refill; every rule is off unless
// the list's page says otherwise.
struct ListRules {
    bool wrapArrows = false;        // up from the first row goes to the last, down from the last to the first
    bool firstRowAfterFill = false; // every refill chooses the first row
    bool chooseAdded = false;       // after an add the added row is chosen
    bool ticks = false;             // every row has a tick, toggled by a touch on the row
    bool tickSingleRow = false;     // with ticks: a list of one row comes ticked
    // Every refill leaves no row chosen (a list whose rows are read anew, or
    // where choosing a row acts, as reading a notice marks it read): a touch
    // or an arrow chooses one.
    bool noneAfterFill = false;
    // What an arrow chooses while no row is chosen.
    enum class ArrowEntry {
        FromFirstRow, // it moves on from the first row, as if that were chosen
        AtEnds,       // down chooses the first row, up the last
        AtFirstRow,   // either arrow chooses the first row
    };
    ArrowEntry arrowEntry = ArrowEntry::FromFirstRow;
};

class RecordList : public QObject {
    Q_OBJECT
  public:
    using Reader = std::function<std::vector<ui::GridRow>()>;

    // A grid of that many columns (column 0, the narrow fixed one, included)
    // named name at place in parent, its text pixelSize high in rows of
    // rowHeight (with ticks, never lower than the whole mark needs); page is
    // the page it belongs to (its notifier and memo box).
    RecordList(const Page& page, QWidget* parent, const QString& name, const QRect& place, int columns,
               int pixelSize = 13, ListRules rules = {}, int rowHeight = ui::kGridRowHeight);

    QTableWidget* Grid() const { return grid_; }
    const ListRules& Rules() const { return rules_; }

    // Where the rows come from (read at every refill).
    void SetReader(Reader reader);
    // The header texts of columns 1.. and the shares of the width; column 0
    // is hidden when asked. After the design positions (it reads the width).
    void SetColumns(const QStringList& headers, const std::vector<double>& shares, bool hideColumn0 = false);
    // The column whose text names an entry in the delete question, or a
    // function giving the name of a key (it wins over the column).
    void SetNameColumn(int column);
    void SetEntryName(std::function<QString(int key)> nameOf);

    // Reads the rows again and chooses a row as the rules say; then rowChosen.
    void Refill();
    // The same after an add: with the chooseAdded rule the added row is chosen.
    void RefillAfterAdd();
    // The same choosing the row of key when it is listed.
    void RefillChoosing(int key);

    // ---- The chosen row ----------------------------------------------------------
    std::optional<int> ChosenKey() const;
    // The grid row of the chosen entry, -1 when none.
    int ChosenRow() const;
    // A cell of the chosen row, empty when none is chosen.
    QString ChosenText(int column) const;
    // The name of the chosen entry (the name column or function), empty when none.
    QString ChosenName() const;
    // Chooses the row of key (false when it is not listed); then rowChosen.
    bool Choose(int key);
    void ChooseFirst();
    // The row arrows.
    void MoveUp();
    void MoveDown();

    // ---- The rows ---------------------------------------------------------------------
    // The keys of the listed rows, in list order.
    std::vector<int> Keys() const;
    int Count() const;
    // A cell of the row of key, empty when it is not listed.
    QString Text(int key, int column) const;

    // ---- Ticks (with the ticks rule) ---------------------------------------------
    std::vector<int> TickedKeys() const;
    bool IsTicked(int key) const;
    void SetTicked(int key, bool ticked);
    void SetAllTicked(bool ticked);

    // ---- Marks --------------------------------------------------------------------
    // The pictures of marks 0, 1, ..., shown before the text of column; a
    // row's mark is ui::GridRow::mark (-1 or out of range: no picture).
    void SetMarks(int column, std::vector<QIcon> pictures);
    // The mark of the row of key, -1 when it has none or is not listed.
    int Mark(int key) const;
    // Changes the mark of a listed row in place (the store was written; the
    // rows need not be read again).
    void SetMark(int key, int mark);

    // ---- Delete ----------------------------------------------------------------------
    // question with the chosen entry's name ("%" replaced by it, or "(name)"
    // after it when the text has no "%").
    QString NamedQuestion(const QString& question) const;
    // With a chosen row: asks NamedQuestion(question); on Yes runs remove
    // with its key (a write of the page, Page::Write: a delete that fails
    // says "The delete failed: <reason>") and, when that answers true, reads
    // the rows again (the row now at the deleted row's place is chosen) and
    // answers true. With
    // none: writes nothingChosen (when given) into the page's memo box and
    // answers false, as it does after No.
    bool DeleteChosen(const QString& question, const std::function<bool(int key)>& remove,
                      const QString& nothingChosen = {});

  signals:
    // The chosen row changed, or the rows were read again.
    void rowChosen();
    // A double touch on a listed row (with ticks, the row is ticked first).
    void rowActivated(int key);
    // A tick was toggled by a touch.
    void tickToggled(int key);
    // A touch on a listed row, whether or not it was chosen before.
    void rowTouched(int key);

  private:
    void Fill(std::optional<int> wanted, bool added);
    void ChooseRow(int row);
    void Move(int step);
    int RowOf(int key) const;
    void Touched(int row);
    void DoubleTouched(int row);
    void ShowMark(int row, int mark);

    const Page& page_;
    QTableWidget* grid_ = nullptr;
    ListRules rules_;
    Reader reader_;
    int nameColumn_ = 0;
    std::function<QString(int)> nameOf_;
    bool filling_ = false;
    int markColumn_ = 1;
    std::vector<QIcon> marks_;
};

// question with name: every "%" replaced by it; a question without "%" gets
// "(name)" after it when the name is not empty.
QString QuestionNaming(const QString& question, const QString& name);

} // namespace page
