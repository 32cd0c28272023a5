// The sensor panels of the device configuration page: the room's contacts
// of multi-sensor modules (panSensor) or inputs of four-input modules
// (pan4inputSensor) with their texts, addresses and alarm options, and
// adding, modifying and deleting them through the sensor dialogs.
#pragma once

#include "core/page/page.h"
#include "core/page/record_list.h"

class QTableWidget;

namespace ui {
class TouchButton;
}

namespace settings {

class SensorPanel : public page::Panel {
    Q_OBJECT
  public:
    // sensorType: kMultiSensorType or kFourInputType.
    SensorPanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place, int sensorType);

    void LoadSensors(int roomID, const QString& roomName, int systemID, const QString& kindName);
    void imgAddClick();
    void imgModifyClick();
    void imgDeleteClick();
    // The sensor of the chosen row, 0 when none.
    int SelectedSensor() const;
    int SensorType() const { return type_; }

    page::RecordList* sensors = nullptr;
    QTableWidget* grid = nullptr; // its grid: strgridForSensor or strgrid_4_input_sensor
    ui::TouchButton* btnAdd = nullptr;
    ui::TouchButton* btnModify = nullptr;
    ui::TouchButton* btnDelete = nullptr;

    void LoadPictures();

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void LoadTexts() override;

  private:
    void OpenDialog(int mode, int sensorID);
    std::vector<ui::GridRow> SensorRows() const;
    int type_;
    int roomID_ = 0, systemID_ = 0;
    QString roomName_, kindName_;
};

} // namespace settings
