// The sensors of the zone page's middle column: the room's sensor inputs four
// to a page, each with its name, a status picture and a status text. The
// status refresh reads every shown sensor (0xDB00 for a dry-contact sensor,
// 0x012C once per four-input device); a sensor that is not OK shows its alarm
// text and raises the alarms the installer enabled for it: a sound, a line in
// the home page's memo box and a row in the alarm history. The alarms repeat
// at every refresh while the sensor stays not OK.
#pragma once

#include "zone_panel.h"

#include "core/bus/sensor_states.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

class QFrame;
class QLabel;

namespace ui {
class TImage;
}

namespace zone {

// A shown sensor input as its status picture keeps it.
struct SensorHint {
    int ID = 0;
    uint8_t SubNetID = 0;
    uint8_t DeviceID = 0;
    int ContactNo = 0;
    int NC = 0;
    QString OKText;
    QString NotOKText;
    QString SoundFile; // under "wav"
    bool SoundAlarm = false;
    bool HistoryAlarm = false;
    QString Name;
    bool MessageAlarm = false;
    int SensorTypeID = 0; // 0 dry contact, 1 four-input
};

class SensorsPanel : public ZonePanel {
    Q_OBJECT
  public:
    static constexpr int kSensorsPerPage = 4;
    enum SensorType { kDryContact = 0, kFourInput = 1 };

    SensorsPanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place);

    // The room was chosen: its first page of sensors.
    void LoadRoom(int roomID) override;
    // Reads every shown sensor once.
    void RefreshStatus(int roomID) override;

    void LoadSensorPage(int roomID, int page);
    void RefreshSensorStatus(int roomID);
    // The replies as the dispatcher keeps them (copies of the frames).
    void EvaluateDryContact(int panel, const bus::SensorReply& reply);
    void EvaluateFourInput(const bus::SensorReply& reply);

    // The sensor a panel shows (panel 0..3), if any.
    const std::optional<SensorHint>& SensorAt(int panel) const { return sensors_[size_t(panel)]; }
    // How many pages of sensors the room has (the arrows' page count).
    int SensorPageCount() const { return pageCount_; }

    // ---- Controls (named as in the form design) -----------------------------------
    std::array<QFrame*, 4> panSensor;           // panSensor1 .. panSensor4; Tag 1 once read in a pass
    std::array<QLabel*, 4> lblSensorTitle;      // lblSensorTitle1 ..
    std::array<ui::TImage*, 4> imgSensorStatus; // imgSensorStatus1 ..
    std::array<QLabel*, 4> lblSensorStatus;     // lblSensorStatus1 ..
    ui::TImage* imgPRE_Sensor;
    ui::TImage* imgNext_Sensor;

    // ---- Handlers ---------------------------------------------------------------------
    void imgNext_SensorClick();
    void imgPRE_SensorClick();

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;

  private:
    void ShowSensorState(int panel, bool ok);
    // Sound, memo line (numbered: with the running alarm count first) and
    // history row, as the sensor's options say.
    void RaiseAlarm(const SensorHint& sensor, bool numbered);

    std::array<std::optional<SensorHint>, 4> sensors_;
    int pageCount_ = 0;
    int alarmCount_ = 0; // when the page was opened without the home page
};

} // namespace zone
