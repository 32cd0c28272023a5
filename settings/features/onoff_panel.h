// The on/off device panel of the device configuration page: the room's
// devices of one generic kind with their names and captions, adding,
// renaming and deleting them through the on/off device dialog, and the
// chosen device's on and off command rows on two tabs. Both lists always
// hold the rows of the device of the grid's chosen row, so the row actions
// never act on another device's rows.
#pragma once

#include "core/page/page.h"
#include "core/page/record_list.h"

class QTabWidget;
class QTableWidget;

namespace ui {
class TouchButton;
}

namespace settings {

class CommandRowsPanel;

class OnOffPanel : public page::Panel {
    Q_OBJECT
  public:
    OnOffPanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place);

    void LoadOnOffDevices(int roomID, const QString& roomName, int systemID, const QString& kindName);
    // Puts the chosen device's rows into both lists (none: both empty).
    void LoadDeviceObjects();
    void imgAddOthersClick();
    void imgModifyOthersClick();
    void imgDeleteOthersClick();
    // The device of the chosen row, 0 when none.
    int SelectedDevice() const;

    page::RecordList* devices = nullptr;
    QTableWidget* strgrdOthers = nullptr; // its grid
    QTabWidget* pageObject_onoffdevice = nullptr;
    CommandRowsPanel* onRows = nullptr;
    CommandRowsPanel* offRows = nullptr;
    ui::TouchButton* btnAdd = nullptr;
    ui::TouchButton* btnModify = nullptr;
    ui::TouchButton* btnDelete = nullptr;

    void LoadPictures();

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void LoadTexts() override;

  private:
    int roomID_ = 0, systemID_ = 0;
    QString roomName_, kindName_;
};

} // namespace settings
