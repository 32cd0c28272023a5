// The room list ("Room Settings"): every room but the reserved room 0 by its
// Order ID, with the chosen room's name and picture, add, modify and delete.
// Deleting a room removes every row that belongs to it (room_store.h). The
// list closes with page::result::kDataChanged when a room changed.
#pragma once

#include "room_store.h"

#include "core/page/list_page.h"

class TfrmSettingsForRoom : public page::ListPage {
    Q_OBJECT
  public:
    explicit TfrmSettingsForRoom(const page::PageContext& context, QWidget* parent = nullptr);

    // The listed rooms (ID and names-file name), for the dialog's check.
    std::vector<settings::RoomName> RoomNames;

    // Shows the name and picture of the chosen room (both empty when none
    // is chosen).
    void ShowRoomRow();

    QLabel* lblCurRoomName = nullptr;
    ui::TImage* imgCurZoom = nullptr;

  protected:
    void CreateControls() override;
    void LoadTexts() override;
    void RowChosen() override;
    std::vector<ui::GridRow> ReadRows() override;
    bool EditRow(std::optional<int> key) override;
    bool DeleteRow(int key) override;
    QString DeleteQuestion() const override;
};
