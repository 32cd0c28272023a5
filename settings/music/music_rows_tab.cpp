/*
 * Builds one command-row tab: an optional combo on top and an optional record list below it, in a
 * 320-pixel column, with a command-rows panel to their right. The page fills the pickers through
 * SetComboItems and SetListItems. Refresh asks the OwnerOf function for the owner of the current
 * picks and hands it to the rows panel, or clears the panel. SetComboItems ends in Refresh, and so
 * does each user choice in the combo or the list.
 */
#include "music_rows_tab.h"

#include "core/ui/controls.h"
#include "core/ui/form_layout.h"
#include "core/ui/widgets.h"
#include "settings/objects/command_rows_panel.h"

#include <QComboBox>

namespace settings::music {

MusicRowsTab::MusicRowsTab(page::Page* page, QWidget* parent, const QString& name, const QRect& place,
                           const QString& comboName, const QString& listName, OwnerOf ownerOf)
    : page::Panel(page, parent, name, place), comboName_(comboName), listName_(listName),
      ownerOf_(std::move(ownerOf)) {}

// With a combo, the list starts 56 pixels down (44 for the combo plus a 12-pixel gap) and takes
// the rest of the height. Without one, it starts at 0. Example: a 524-high tab with both pickers
// gets a list at y 56, 468 high.
void MusicRowsTab::CreateControls() {
    const int h = geometry().height();
    int y = 0;
    if (!comboName_.isEmpty()) {
        combo = new QComboBox(this);
        combo->setObjectName(comboName_);
        combo->setGeometry(0, 0, 320, 44);
        ui::SetDesignFont(combo, ui::DesignFont(18, true));
        y = 56;
    }
    if (!listName_.isEmpty()) {
        items = new page::RecordList(OwnerPage(), this, listName_, {0, y, 320, h - y}, 3, 15);
        // The reader reads listItems_ on every refill, so SetListItems only swaps the vector. Each
        // row is keyed by the item's ID, which ListItem later matches.
        items->SetReader([this] {
            std::vector<ui::GridRow> rows;
            for (const Named& item : listItems_)
                rows.push_back({item.first, {QString::number(item.first), item.second}});
            return rows;
        });
        list = items->Grid();
    }
    // The rows panel starts 12 pixels right of the 320-wide pickers and takes the remaining width.
    // It is made even when the tab has no pickers.
    rows =
        page::AddPanel<settings::CommandRowsPanel>(&OwnerPage(), this, objectName() + QStringLiteral("_rows"),
                                                   QRect(332, 0, geometry().width() - 332, h));
}

void MusicRowsTab::ConnectHandlers() {
    // activated fires only on a user's choice, so the programmatic index set in SetComboItems does
    // not reach this; it calls Refresh itself.
    if (combo) connect(combo, &QComboBox::activated, this, [this](int) { Refresh(); });
    if (items) connect(items, &page::RecordList::rowChosen, this, [this] { Refresh(); });
}

void MusicRowsTab::LoadPictures() {
    rows->LoadPictures();
}

void MusicRowsTab::SetListHeader(const QString& nameCaption) {
    if (items) items->SetColumns({QStringLiteral("ID"), nameCaption}, {0, 0.20, 0.78}, true);
}

// Example: previous index 4 with a new list of 3 entries gives index 0, while index 1 stays 1. An
// empty list leaves the index at -1, so ComboItem is empty and Refresh clears the rows. The
// blocker keeps clear and addItem from signalling while the entries are rebuilt.
void MusicRowsTab::SetComboItems(const NamedList& items) {
    if (!combo) return;
    const int previous = combo->currentIndex();
    comboItems_ = items;
    const QSignalBlocker block(combo);
    combo->clear();
    for (const Named& item : items)
        combo->addItem(item.second, item.first);
    if (!items.empty()) combo->setCurrentIndex(previous >= 0 && previous < int(items.size()) ? previous : 0);
    Refresh();
}

void MusicRowsTab::SetListItems(const NamedList& named) {
    if (!items) return;
    listItems_ = named;
    items->Refill(); // the rows follow the chosen item
}

// Reads comboItems_ by index, not the combo's item data. This works because SetComboItems adds the
// entries in the same order.
std::optional<Named> MusicRowsTab::ComboItem() const {
    if (!combo) return std::nullopt;
    const int index = combo->currentIndex();
    if (index < 0 || index >= int(comboItems_.size())) return std::nullopt;
    return comboItems_[size_t(index)];
}

// A chosen key that is no longer in listItems_ gives nothing, as does a tab without a list.
std::optional<Named> MusicRowsTab::ListItem() const {
    const std::optional<int> key = items ? items->ChosenKey() : std::nullopt;
    if (!key) return std::nullopt;
    for (const Named& item : listItems_)
        if (item.first == *key) return item;
    return std::nullopt;
}

// A picker that exists but has nothing chosen clears the rows before OwnerOf is called. So OwnerOf
// sees a missing pick only for a picker the tab does not have. A tab without OwnerOf always
// clears.
void MusicRowsTab::Refresh() {
    if ((combo && !ComboItem()) || (items && !ListItem())) {
        rows->SetOwner(std::nullopt);
        return;
    }
    const auto owner = ownerOf_ ? ownerOf_(ComboItem(), ListItem()) : std::nullopt;
    if (!owner) {
        rows->SetOwner(std::nullopt);
        return;
    }
    rows->SetOwner(owner->first, owner->second);
}

} // namespace settings::music
