// A list page: a store's rows in a string grid, with add, modify and delete
// (after a confirmation), the row arrows, and a "changed" result for the
// opener (the data-changed protocol: the page closes with result::kDataChanged
// when a row was added, modified or deleted during the visit).
//
// A list page says what its rows are, how they are edited and deleted; the
// grid, the buttons and their handlers are the kit's:
//
//   class TfrmRoomLights : public page::ListPage {
//     protected:
//       std::vector<ui::GridRow> ReadRows() override;            // the store's rows as texts
//       bool EditRow(std::optional<int> key) override;           // opens the form page
//       bool DeleteRow(int key) override;                        // the store's delete
//       QString DeleteQuestion() const override;                 // the confirmation's text
//   };
//
// The grid is the kit's list of records (record_list.h): the chosen row is
// kept by its key across a refill, RowChosen reports every change of it, the
// arrows stop at the ends or wrap round (SetRules before Build), and the
// delete question names the chosen entry (List()->SetNameColumn).
#pragma once

#include "page.h"
#include "record_list.h"

#include "core/ui/string_grid.h"

#include <optional>
#include <vector>

class QLabel;
class QTableWidget;

namespace ui {
class TImage;
class TouchButton;
} // namespace ui

namespace page {

class ListPage : public Page {
    Q_OBJECT
  public:
    // The grid's columns, column 0 (the narrow fixed one) included.
    struct Columns {
        QStringList headers;        // of columns 1..
        std::vector<double> shares; // of the width left of column 0, per column (index 0 unused)
        int pixelSize = 13;
    };

    ListPage(const PageContext& context, const QString& formName, const Chrome& chrome, Columns columns,
             QWidget* parent);
    ~ListPage() override;

    // Reads the rows again; the chosen row stays chosen by its key (a deleted
    // row leaves its place to the row now there), unless the rules say
    // otherwise.
    void FillGrid();
    // The key of the chosen row; nothing for the header or the empty row.
    std::optional<int> SelectedKey() const;
    // The list under the grid.
    RecordList* List() const { return list_; }

    bool Changed = false; // a row was added, modified or deleted

    // ---- Controls (named as in the form design) -----------------------------
    // lblTitle is the chrome's title.
    QTableWidget* strgrid = nullptr;
    ui::TImage* imgAdd = nullptr;
    QLabel* lblAdd = nullptr;
    ui::TImage* imgModify = nullptr;
    QLabel* lblModify = nullptr;
    ui::TImage* imgDelete = nullptr;
    QLabel* lblDelete = nullptr;
    ui::TImage* Image3 = nullptr; // the row above
    ui::TImage* Image4 = nullptr; // the row below

    // ---- Handlers ---------------------------------------------------------------
    void imgAddClick();
    void imgModifyClick(); // also a double touch on a row
    void imgDeleteClick();
    void Image3Click();
    void Image4Click();

  protected:
    // The rows to show, from the page's store.
    virtual std::vector<ui::GridRow> ReadRows() = 0;
    // Opens the editor to add a row (no key) or to modify one; true when it saved.
    virtual bool EditRow(std::optional<int> key) = 0;
    // Deletes the row through the store; true when it was deleted.
    virtual bool DeleteRow(int key) = 0;
    // The question asked before a delete; the list adds the chosen entry's
    // name (its name column, see RecordList::NamedQuestion).
    virtual QString DeleteQuestion() const = 0;
    // The memo line of a delete with no row chosen (none by default).
    virtual QString NothingChosenText() const { return {}; }
    // The chosen row changed, or the rows were read again (the chosen row
    // may show another record now): a page that shows the chosen row's
    // details shows them here.
    virtual void RowChosen() {}
    // The result the page closes with after a change.
    virtual int ChangedResult() const;
    // The list's rules (arrows that wrap, the first row after a refill, the
    // added row after an add); set in the constructor, before Build.
    void SetRules(ListRules rules) { rules_ = rules; }

    // The grid and the buttons; a page adds its own controls after calling it.
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    // The header and the column widths (after the design positions); a page
    // sets its captions after calling it.
    void LoadTexts() override;
    void done(int result) override;

  private:
    Columns columns_;
    ListRules rules_;
    RecordList* list_ = nullptr;
};

} // namespace page
