// One command-row tab of the music settings: the owner's pickers (a combo of
// zones or actions, a list of sources or action types, or both) beside the
// owner's command rows. The page says what the pickers hold and how a chosen
// combo entry and list item make the owner; the rows are read again whenever
// the choice changes.
#pragma once

#include "settings/objects/command_row_store.h"

#include "core/page/page.h"
#include "core/page/record_list.h"

#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QComboBox;
class QTableWidget;

namespace settings {
class CommandRowsPanel;
}

namespace settings::music {

// An (ID, name) pair of a picker.
using Named = std::pair<int, QString>;
using NamedList = std::vector<Named>;

class MusicRowsTab : public page::Panel {
    Q_OBJECT
  public:
    // The owner of the chosen combo entry and list item (either missing when
    // the tab has no such picker), with the display texts of its keys;
    // nothing when no owner can be made.
    using OwnerOf = std::function<std::optional<std::pair<CommandOwner, QStringList>>(
        const std::optional<Named>& comboItem, const std::optional<Named>& listItem)>;

    MusicRowsTab(page::Page* page, QWidget* parent, const QString& name, const QRect& place,
                 const QString& comboName, const QString& listName, OwnerOf ownerOf);

    // Fills the pickers, keeping the user's place: the combo keeps its index
    // when it is still inside the list (else the first entry), the list its
    // chosen item (one that is gone leaves its place to the item now there;
    // the first when none was chosen); then the rows are read again.
    void SetComboItems(const NamedList& items);
    void SetListItems(const NamedList& named);
    void SetListHeader(const QString& nameCaption);
    // Reads the chosen owner's rows again.
    void Refresh();

    std::optional<Named> ComboItem() const;
    std::optional<Named> ListItem() const;

    QComboBox* combo = nullptr;        // nullptr when the tab has none
    page::RecordList* items = nullptr; // nullptr when the tab has none
    QTableWidget* list = nullptr;      // its grid
    settings::CommandRowsPanel* rows = nullptr;

    // The blank-button pictures (the page's creation step).
    void LoadPictures();

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;

  private:
    QString comboName_, listName_;
    OwnerOf ownerOf_;
    NamedList comboItems_, listItems_;
};

} // namespace settings::music
