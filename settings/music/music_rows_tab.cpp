#include "music_rows_tab.h"

#include "core/ui/controls.h"
#include "core/ui/form_layout.h"
#include "core/ui/widgets.h"
#include "settings/objects/command_rows_panel.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTreeWidget>

namespace settings::music {

MusicRowsTab::MusicRowsTab(page::Page* page, QWidget* parent, const QString& name, const QRect& place,
                           const QString& comboName, const QString& listName, OwnerOf ownerOf)
    : page::Panel(page, parent, name, place), comboName_(comboName), listName_(listName),
      ownerOf_(std::move(ownerOf)) {}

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
        list = ui::MakeReportList(this, listName_, {0, y, 320, h - y});
        list->setColumnCount(2);
        list->setHeaderLabels({QStringLiteral("ID"), QString()});
        ui::FitColumns(list, {0.20f, 0.78f});
    }
    rows =
        page::AddPanel<settings::CommandRowsPanel>(&OwnerPage(), this, objectName() + QStringLiteral("_rows"),
                                                   QRect(332, 0, geometry().width() - 332, h));
}

void MusicRowsTab::ConnectHandlers() {
    if (combo) connect(combo, &QComboBox::activated, this, [this](int) { Refresh(); });
    if (list) connect(list, &QTreeWidget::itemSelectionChanged, this, [this] { Refresh(); });
}

void MusicRowsTab::LoadPictures() {
    rows->LoadPictures();
}

void MusicRowsTab::SetListHeader(const QString& nameCaption) {
    if (list) list->setHeaderLabels({QStringLiteral("ID"), nameCaption});
}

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

void MusicRowsTab::SetListItems(const NamedList& items) {
    if (!list) return;
    const QTreeWidgetItem* current = list->currentItem();
    const int previous = current ? list->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(current)) : -1;
    listItems_ = items;
    {
        const QSignalBlocker block(list);
        list->clear();
        for (const Named& item : items)
            new QTreeWidgetItem(list, {QString::number(item.first), item.second});
        if (!items.empty()) {
            const int index = previous < 0 ? 0 : std::min(previous, int(items.size()) - 1);
            list->setCurrentItem(list->topLevelItem(index));
        }
    }
    Refresh();
}

std::optional<Named> MusicRowsTab::ComboItem() const {
    if (!combo) return std::nullopt;
    const int index = combo->currentIndex();
    if (index < 0 || index >= int(comboItems_.size())) return std::nullopt;
    return comboItems_[size_t(index)];
}

std::optional<Named> MusicRowsTab::ListItem() const {
    if (!list || !list->currentItem() || !list->currentItem()->isSelected()) return std::nullopt;
    const int index = list->indexOfTopLevelItem(list->currentItem());
    if (index < 0 || index >= int(listItems_.size())) return std::nullopt;
    return listItems_[size_t(index)];
}

void MusicRowsTab::Refresh() {
    if ((combo && !ComboItem()) || (list && !ListItem())) {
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
