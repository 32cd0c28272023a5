// The music settings of the installer: which music system the building uses
// (Audio.ini [MusicSystem] MusicSystem: 2 the multi-zone player, 1 a system
// driven by command lists), and the player's zones - their names and the bus
// address of the player serving each - as a list with an editor over the
// zone store.
#pragma once

#include "melvane_zone_store.h"

#include "audio/player/pages/melvane_set_select_parent.h"
#include "core/page/form_page.h"
#include "core/page/list_page.h"

#include <optional>

class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace music {

// The music system choice. Next stores the choice at once (MusicState and
// Audio.ini) and ends the dialog. However it ends, its result is the option
// chosen: 1 the player, 2 another system, 0 neither (the opposite order
// from the stored value: the hub opens the zone settings for 1).
class TfrmMusiceSettingSelect : public player::TfrmMelvaneSetSelectParent {
    Q_OBJECT
  public:
    enum Choice { kNone = 0, kMelvane = 1, kOther = 2 };
    explicit TfrmMusiceSettingSelect(const page::PageContext& context, QWidget* parent = nullptr);

    int ChosenOption() const;
    void imgGoToDetailSettingClick();

    QGroupBox* gbMusicSettingSelect = nullptr;
    QRadioButton* rbMelvaneSetting = nullptr;
    QRadioButton* rbOtherMusicSetting = nullptr;
    ui::TImage* imgGoToDetailSetting = nullptr;
    QLabel* lblGoToDetailSetting = nullptr;

  protected:
    void CreateItems() override;
    void LoadButtonPictures() override;
    void ShowItems() override;
    void done(int result) override;
};

// Shows the choice over owner; its result as above.
int SelectMusicSystem(page::Page& owner);

// The player's zones: ZoneID, name, SubNetID, DeviceID a row.
class TfrmMelvaneSetting : public page::ListPage {
    Q_OBJECT
  public:
    explicit TfrmMelvaneSetting(const page::PageContext& context, QWidget* parent = nullptr);

  protected:
    std::vector<ui::GridRow> ReadRows() override;
    bool EditRow(std::optional<int> key) override;
    bool DeleteRow(int key) override;
    QString DeleteQuestion() const override;
    void LoadTexts() override;
};

// What the zone list opens the editor with: the zone, none to add one.
struct MelvaneZoneEditArgs {
    std::optional<int> zoneID;
};

// The editor of one zone: its name and its player's SubNetID and DeviceID.
class TfrmMelvaneZoneEdit : public page::FormPage {
    Q_OBJECT
  public:
    explicit TfrmMelvaneZoneEdit(const page::PageContext& context, QWidget* parent = nullptr);
    void Load(const page::PageArgs& args) override;
    QString CheckInput() const override;

    std::optional<int> EditedZone;
    QLabel *lblZoneIDCaption = nullptr, *lblZoneID = nullptr;
    QLabel *lblZoneName = nullptr, *lblSubNetID = nullptr, *lblDeviceID = nullptr;
    QLineEdit *edtZoneName = nullptr, *edtSubNetID = nullptr, *edtDeviceID = nullptr;
    ui::TImage* imgSave = nullptr;
    QLabel* lblSave = nullptr;

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    bool SaveRecord() override;

  private:
    MelvaneZoneInput Input() const;
};

// The names the pages show for the zones (names file [MacroMusic_ZoneName],
// the ZoneID when it has none).
std::vector<ShownZoneName> ShownZoneNames(const QSqlDatabase& db, const page::PageContext& context);
QString ZoneNameKey(int zoneID);

} // namespace music
