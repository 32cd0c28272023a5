// The zone names tab and the source names tab of the music settings: the list
// of (ID, name) with previous/next, a name to add, the selected item's name
// to change, and its deletion. Names live in the names file under the ID
// written "%.5d"; an item without a name shows its ID. Two items never share
// a name (compared exactly, as shown).
#pragma once

#include "music_rows_tab.h"

#include "core/page/page.h"
#include "core/page/record_list.h"

class QLabel;
class QLineEdit;
class QTableWidget;

namespace ui {
class TouchButton;
} // namespace ui

namespace settings::music {

enum class NamesKind { Zones, Sources };

class MusicNamesPanel : public page::Panel {
    Q_OBJECT
  public:
    MusicNamesPanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place,
                    NamesKind kind);

    // Shows the items; the chosen item stays chosen (a deleted one leaves its
    // place to the item now there), the first when none was.
    void SetItems(const NamedList& items);
    std::optional<Named> Selected() const;

    // ---- Handlers ------------------------------------------------------------
    void lsvClick();
    void imgPreviousClick();
    void imgNextClick();
    void imgAddClick();
    void imgSaveClick();
    void imgDeleteClick();

    page::RecordList* names = nullptr; // the arrows wrap round
    QTableWidget* lsv = nullptr;       // its grid
    QLineEdit* editName_add = nullptr;
    QLineEdit* editName_modify = nullptr;
    QLabel* lblIDValue = nullptr;
    ui::TouchButton* btnPrevious = nullptr;
    ui::TouchButton* btnNext = nullptr;
    ui::TouchButton* btnAdd = nullptr;
    ui::TouchButton* btnSave = nullptr;
    ui::TouchButton* btnDelete = nullptr;

    void LoadPictures();

  signals:
    // A name was added, changed or deleted: the page reloads its lists.
    void changed();

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void LoadTexts() override;

  private:
    QString Text(const QString& key, const QString& fallback) const;
    QString NameSection() const;
    bool NameUsed(const QString& name, std::optional<int> except) const;
    NamesKind kind_;
    NamedList items_;
    QLabel* lblAddCaption_ = nullptr;
    QLabel* lblModifyCaption_ = nullptr;
    QLabel* lblIDCaption_ = nullptr;
};

// The name of a zone or source: the names file's entry, or the ID itself.
QString MusicName(const page::PageContext& context, const QString& section, int id);

} // namespace settings::music
