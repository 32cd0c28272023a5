// The device configuration page: a room, then one of the room's device kinds,
// and the panel of that kind: lighting (the channels with their dialog, the
// scenes with their dialog and the chosen scene's command rows), TV and DVD
// (the remote's keys and the chosen key's command rows), curtains, the on/off
// devices of every generic kind, and sensors. The chosen kind stays on screen
// when another room that has it is chosen, and the TV and DVD key choices
// stay across rooms. Kinds whose panels are not here show a line saying so.
#pragma once

#include "core/page/page.h"
#include "core/page/record_list.h"

#include <QStringList>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QTabWidget;
class QTableWidget;

namespace ui {
class SelectionFrame;
class TImage;
class TouchButton;
} // namespace ui

namespace settings {
class CommandRowsPanel;
class AcPanel;
class WaterHeaterPanel;
class RoomMusicPanel;
class CurtainPanel;
class OnOffPanel;
class SensorPanel;
} // namespace settings

class TfrmSettingsForZoneConfig : public page::Page {
    Q_OBJECT
  public:
    // One key of the TV or DVD remote: its ID (the stored key number), its
    // caption (none for a picture key), its picture under the skin folder
    // (none: the blank button) and where the language file keeps the caption
    // (none: the caption is fixed, the digits and "AV").
    struct RemoteKey {
        int id;
        const char* caption;
        const char* picture;
        const char* section = nullptr;
        const char* textKey = nullptr;
    };
    static const std::vector<RemoteKey>& TVKeys();
    static const std::vector<RemoteKey>& DVDKeys();

    explicit TfrmSettingsForZoneConfig(const page::PageContext& context, QWidget* parent = nullptr);
    ~TfrmSettingsForZoneConfig() override;

    void LoadRoomPicker();
    void cboZoneNameClick();
    void cboDeviceClick();
    void ShowDeviceKind(int roomID, int systemID);
    void HideKindPanels();

    // Lighting.
    void LoadLightChannels();
    void LoadScenes();
    void LoadSceneObjects();
    void imgAddInChnsClick();
    void imgModifyInChnsClick();
    void imgDeleteInChnsClick();
    void imgAddInSceneClick();
    void imgModifyInSceneClick();
    void imgDeleteInSceneClick();

    // TV and DVD: choosing a key by its ID (nothing for an unknown ID).
    void TVKeyClick(int id);
    void DVDKeyClick(int id);
    // True when a TV key is chosen; otherwise says so in the memo box.
    bool CheckTVKeySelected();
    int TVKey = 0; // the chosen key, 0 when none
    int DVDKey = 0;

    int CurrentRoomID = -1;
    int CurrentSystemID = -1;
    QString CurrentRoomName;

    QComboBox* cboZoneName = nullptr;
    QComboBox* cboDevice = nullptr;
    QWidget* panLighting = nullptr;
    QTabWidget* pageLighting = nullptr;
    page::RecordList* channels = nullptr;
    QTableWidget* strgrdChns = nullptr; // its grid
    QLabel* lblTotalValue = nullptr;
    page::RecordList* scenes = nullptr;  // choosing a scene shows its command rows
    QTableWidget* strgrdScene = nullptr; // its grid
    settings::CommandRowsPanel* sceneRows = nullptr;
    QWidget* panTV = nullptr;
    settings::CommandRowsPanel* tvRows = nullptr;
    std::vector<ui::TImage*> tvKeyImages;
    QWidget* panDVD = nullptr;
    settings::CommandRowsPanel* dvdRows = nullptr;
    std::vector<ui::TImage*> dvdKeyImages;
    QLabel* lblNoPanel = nullptr;
    // Music (7), the AC panel (19) and the water heater (20).
    settings::RoomMusicPanel* panMusic = nullptr;
    settings::AcPanel* panAC = nullptr;
    settings::WaterHeaterPanel* panWaterHeater = nullptr;
    // Curtains, on/off devices and sensors.
    settings::CurtainPanel* panCurtain = nullptr;
    settings::OnOffPanel* panOther_device = nullptr;
    settings::SensorPanel* panSensor = nullptr;
    settings::SensorPanel* pan4inputSensor = nullptr;

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;

  private:
    struct Picked {
        int id;
        QString name;
    };
    std::vector<Picked> rooms_, kinds_;
    std::unique_ptr<ui::SelectionFrame> tvFrame_, dvdFrame_;
    std::vector<ui::TouchButton*> actionButtons_;
    QWidget* BuildRemote(QWidget* parent, const std::vector<RemoteKey>& keys,
                         std::vector<ui::TImage*>& images, bool tv);
    int SelectedLight() const;
    int SelectedScene() const;
    std::vector<ui::GridRow> LightRows() const;
    std::vector<ui::GridRow> SceneRows() const;
    int lightingRoom_ = -1; // the room whose channels and scenes are listed
    // The key's caption from the language file ([TV], [DVD]; empty for a
    // picture key) and its picture file (the blank button under a caption).
    QString KeyCaption(const std::vector<RemoteKey>& keys, int id) const;
    static QString KeyPictureFile(const std::vector<RemoteKey>& keys, int id);
};
