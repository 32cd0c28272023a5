// The device kinds of a room ("Devices settings of room"): a room chosen from
// the rooms list, its kinds by name with the chosen kind's picture, adding
// kinds (TfrmSettings_Setup_Device) and deleting one kind with the room's
// device rows of that kind (kind_store.h).
#pragma once

#include "kind_store.h"

#include "core/page/form_page.h"
#include "core/page/list_page.h"

#include <QMetaType>

class QComboBox;
class QTableWidget;

class TfrmSettings_Device_Of_Room : public page::ListPage {
    Q_OBJECT
  public:
    explicit TfrmSettings_Device_Of_Room(const page::PageContext& context, QWidget* parent = nullptr);

    void LoadRoomCombo();
    void cboRoomClick();
    // Shows the picture and name of the chosen kind.
    void lsvClick();

    int RoomID = 0; // the chosen room, 0 when none
    QString RoomName;

    QComboBox* cboRoom = nullptr;
    QLabel* lblCurRoom = nullptr;
    ui::TImage* imgRoom = nullptr;
    QLabel* lblCurDeviceTitle = nullptr;
    ui::TImage* imgCurDevice = nullptr;
    QLabel* lblCurDevice = nullptr;
    QLabel* lblHint = nullptr;

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    std::vector<ui::GridRow> ReadRows() override;
    bool EditRow(std::optional<int> key) override;
    bool DeleteRow(int key) override;
    QString DeleteQuestion() const override;
    void RowChosen() override;
};

namespace settings {
// What the kinds page opens the add dialog with.
struct AddKindsArgs {
    int roomID = 0;
    QString roomName;
};
} // namespace settings
Q_DECLARE_METATYPE(settings::AddKindsArgs)

// Adds the checked kinds (those the room does not have) to the room.
class TfrmSettings_Setup_Device : public page::FormPage {
    Q_OBJECT
  public:
    explicit TfrmSettings_Setup_Device(const page::PageContext& context, QWidget* parent = nullptr);

    void Load(const page::PageArgs& args) override;
    void PrepareDeviceDialog(int roomID, const QString& roomName);
    QString CheckInput() const override;
    // The checked kinds, in list order.
    std::vector<int> CheckedKinds() const;
    // The kinds the room does not have.
    std::vector<ui::GridRow> AvailableKinds() const;

    int RoomID = 0;
    QLabel* lblCurRoomName = nullptr;
    QLabel* lblCurRoomNameValue = nullptr;
    page::RecordList* kinds = nullptr; // the kinds the room does not have, each with a tick
    QTableWidget* lsv = nullptr;       // its grid
    ui::TImage* imgSave = nullptr;
    QLabel* lblSave = nullptr;

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    bool SaveRecord() override;
};
