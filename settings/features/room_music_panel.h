// The music kind of the device configuration page: tabs for the music
// sources (add, rename, delete; names in the names file), the room's command
// rows per source, per volume type, per play-control type and per on/off type
// (that tab is kept but not shown), the copy of a music zone's rows into the
// room, and the NUVO zone number the room uses.
#pragma once

#include "core/page/page.h"
#include "core/page/record_list.h"

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QTabWidget;

namespace ui {
class TImage;
class TouchButton;
} // namespace ui

namespace settings {

class CommandRowsPanel;

class RoomMusicPanel : public page::Panel {
    Q_OBJECT
  public:
    RoomMusicPanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place);

    // The type lists and zones (once, at the page's creation) and the pictures.
    void SetupMusicTab();
    // Shows the room: its NUVO zone and every list.
    void ShowRoom(int roomID, const QString& roomName);
    void RefreshMusicPanel();

    // ---- Handlers ------------------------------------------------------------
    void lsvSourceClick();
    void imgAdd_SourceClick();
    void imgSave_SourceClick();
    void imgDelete_sourceClick();
    void LoadSourceObjects();
    void LoadVolumeObjects();
    void LoadPlayControlObjects();
    void LoadMusicOnOffObjects();
    void imgCopyDataClick();
    void imgSave_in_ZoneIDClick();

    // True when a source in the list has exactly this name (case-sensitive),
    // leaving out the source ignoredID (0: none).
    bool IsSourceNameUsed(const QString& name, int ignoredID = 0) const;

    QTabWidget* pagemusic = nullptr;
    // The lists; each keeps its chosen row across a refill and shows it.
    // lsvSource, its arrows wrap round; the Modify group shows the source
    // last touched (or the chosen one after a refill), not the arrows' choice.
    page::RecordList* sources = nullptr;
    page::RecordList* zoneSources = nullptr; // lsvSource_ZS
    page::RecordList* volumeTypes = nullptr; // lsvVolume_Type
    page::RecordList* playTypes = nullptr;   // lsvControlType
    QTableWidget* lsvSource = nullptr;
    ui::TImage* imgPrevios_source = nullptr;
    ui::TImage* imgNext_Source = nullptr;
    QLineEdit* editSourceName_add = nullptr;
    QLabel* lblSourceIDValue = nullptr;
    QLineEdit* editSourceName_modify = nullptr;
    QTableWidget* lsvSource_ZS = nullptr;
    CommandRowsPanel* sourceRows = nullptr;
    QTableWidget* lsvVolume_Type = nullptr;
    CommandRowsPanel* volumeRows = nullptr;
    QTableWidget* lsvControlType = nullptr;
    CommandRowsPanel* playRows = nullptr;
    QComboBox* cboonOff = nullptr;
    CommandRowsPanel* onOffRows = nullptr;
    QComboBox* cboZone_of_copy = nullptr;
    QLineEdit* editZoneID = nullptr;
    static constexpr int kOnOffTab = 4;

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void LoadTexts() override;

  private:
    struct Named {
        int id;
        QString name;
    };
    QString Text(const char* key, const char* fallback) const;
    QString SourceName(int id) const;
    std::vector<ui::GridRow> SourceRows() const;
    std::vector<ui::GridRow> TypeRows(const std::vector<int>& ids, const char* section) const;
    void LoadRows(CommandRowsPanel* rows, int kind, const page::RecordList* list);
    // The source arrows: the list's choice one up or down, wrapping round.
    void MoveSourceChoice(int step);

    int roomID_ = 0;
    QString roomName_;
    bool movingByArrow_ = false;
    std::vector<Named> sources_, onOffTypes_, zones_;
    std::vector<int> volumeTypeIDs_, playTypeIDs_;
    std::vector<ui::TouchButton*> buttons_;
};

} // namespace settings
