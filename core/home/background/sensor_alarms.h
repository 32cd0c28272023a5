// The home page's sensor alarm poll: every 50 s one 0xDB00 status read per
// distinct address of a sensor with an alarm option, and the alarms of the
// contacts that report a fault (sound, memo line, Alarm_History row).
#pragma once

#include "core/data/records.h"
#include "core/home/background/home_lists.h"
#include "home_env.h"

#include <QObject>
#include <QTimer>
#include <array>
#include <optional>

namespace home {

using SensorReply = std::array<uint8_t, 100>;

// Whether a contact reporting state is OK. Contact 4 is OK only at 0; any
// other contact is OK when (state = 1) equals (NC = 1): a normally closed
// contact must report 1, a normally open one anything but 1.
bool ContactOk(uint8_t contactNo, uint8_t nc, uint8_t state);

// The state byte of a contact in a status reply copied from its length byte
// on (b[9] is payload byte 1), or nothing when that byte is not a payload byte
// of this reply or lies past the buffer: contact numbers below 1, beyond the
// reply's payload or above 91 are not evaluated.
std::optional<uint8_t> ContactState(const SensorReply& b, uint8_t contactNo);

// The date-time stamp of a sensor memo line, in the system's short date and
// long time format.
QString AlarmStamp(const QDateTime& when);

class SensorAlarmPoll : public QObject {
    Q_OBJECT
  public:
    static constexpr int kPollMs = 50000;
    static constexpr int kIdleMs = 10000; // the design interval; the handler returns at once then

    explicit SensorAlarmPoll(HomeEnv env, QObject* parent = nullptr);

    // Fills HomeLists.SensorDevices from Address_Sensor_Of_Room: one device
    // per distinct address of a sensor with any alarm option, with every
    // contact of that address. The timer goes off, and on at 50 s when a
    // device was found.
    void LoadSensorAlarmList();
    // Start-up: switches the timer on with the interval it has.
    void StartTimer() { timerReadSensorStatus_->start(); }
    void StopTimer() { timerReadSensorStatus_->stop(); }

    // One poll: a status read per device, without retry, and its contacts
    // judged when the reply came.
    void timerReadSensorStatusTimer();
    // Judges the contacts of device deviceIndex against a copy of its reply.
    void CheckSensorAlarms(SensorReply b, size_t deviceIndex);

    QTimer* timerReadSensorStatus() const { return timerReadSensorStatus_; }

  private:
    void RaiseAlarm(const TSensorContactNo& contact);

    HomeEnv env_;
    QTimer* timerReadSensorStatus_;
};

} // namespace home
