// The command rows of one owner on a settings page (a lighting macro level, a
// macro button, a security mode ...): a list with a tick on every row (a touch
// on any cell of a row toggles it, a double touch ticks it and opens the
// editor), its count, and the buttons to add blank rows, edit the ticked rows
// in the command-row editor, delete them (after a question), tick or untick
// all, copy the ticked rows to the command clipboard and paste the clipboard.
// Adding and editing follow the data-changed protocol: the page's result
// is cleared before the page opens and the list is read again when it was set.
#pragma once

#include "command_row_store.h"

#include "core/page/page.h"
#include "core/page/record_list.h"

#include <QStringList>
#include <optional>
#include <vector>

class QLabel;
class QTableWidget;

namespace ui {
class TouchButton;
}

namespace settings {

class CommandRowsPanel : public page::Panel {
    Q_OBJECT
  public:
    CommandRowsPanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place);

    // The owner whose rows are listed (none: an empty list), its key texts
    // and, for a TV or DVD key, the key's picture file (the add dialog and
    // the editor show it).
    void SetOwner(std::optional<CommandOwner> owner, const QStringList& keyTexts = {},
                  const QString& keyPicture = {});
    const std::optional<CommandOwner>& Owner() const { return owner_; }
    // Reads the owner's rows again.
    void Reload();

    // The ObjectIDs of the listed and of the ticked rows, in list order.
    std::vector<int> ListedIDs() const;
    std::vector<int> CheckedIDs() const;

    // ---- Handlers ------------------------------------------------------------
    void imgAddInObjectClick();
    void imgModifyInObjectClick();
    void imgDeleteInObjectClick();
    void imgSelAllObjectClick();
    void imgDeselectAllObjectClick();
    void imgCopyClick();
    void imgPasteClick();
    page::RecordList* objects = nullptr; // the rows, keyed by ObjectID, each with a tick
    QTableWidget* lsvObject = nullptr;   // its grid
    QLabel* lblTotalObjects = nullptr;
    QLabel* lblTotalObjectsValue = nullptr;
    ui::TouchButton* btnAdd = nullptr;
    ui::TouchButton* btnModify = nullptr;
    ui::TouchButton* btnDelete = nullptr;
    ui::TouchButton* btnSelAll = nullptr;
    ui::TouchButton* btnDeselectAll = nullptr;
    ui::TouchButton* btnCopy = nullptr;
    ui::TouchButton* btnPaste = nullptr;

    // The blank-button pictures (the page's creation step).
    void LoadPictures();

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void LoadTexts() override;

  private:
    QString ZoneText(const char* key, const char* fallback) const;
    std::optional<CommandOwner> owner_;
    QStringList keyTexts_;
    QString keyPicture_;
};

} // namespace settings
