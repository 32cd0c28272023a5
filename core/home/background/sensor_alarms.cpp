/*
 * Polls the sensors whose contacts are set to raise alarms, and acts on each contact found not OK.
 * LoadSensorAlarmList rebuilds HomeLists.SensorDevices from Address_Sensor_Of_Room: one entry per
 * distinct address, with each contact from its first row. It starts the poll timer once any
 * address is loaded. Each tick requests each address's status in turn and checks the reply's
 * contacts. An alarm can play a sound, add a memo line and raise the counter, and write alarm
 * history, each by its own flag. Pending events run between devices and contacts, so the list may
 * change mid-pass.
 */
#include "sensor_alarms.h"

#include "core/bus/bus_state.h"
#include "core/home/background/home_lists.h"

#include "core/bus/frame.h"
#include "core/bus/requests.h"
#include "core/bus/sensor_states.h"
#include "core/data/data_root.h"
#include "core/data/definition_helpers.h"
#include "core/data/failure_note.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace home {

namespace {

QString RoomKey(int roomId, int id) {
    // Room 3 with row ID 12 gives "3-12", the key of the per-sensor texts.
    return QStringLiteral("%1-%2").arg(roomId).arg(id);
}

} // namespace

bool ContactOk(uint8_t contactNo, uint8_t nc, uint8_t state) {
    return bus::ContactOk(contactNo, nc, state);
}

std::optional<uint8_t> ContactState(const SensorReply& b, uint8_t contactNo) {
    return bus::ContactState(b, contactNo);
}

QString AlarmStamp(const QDateTime& when) {
    return ::SensorAlarmStamp(when);
}

SensorAlarmPoll::SensorAlarmPoll(HomeEnv env, QObject* parent)
    : QObject(parent), env_(std::move(env)), timerReadSensorStatus_(new QTimer(this)) {
    timerReadSensorStatus_->setObjectName(QStringLiteral("timerReadSensorStatus"));
    timerReadSensorStatus_->setInterval(kIdleMs);
    connect(timerReadSensorStatus_, &QTimer::timeout, this, &SensorAlarmPoll::timerReadSensorStatusTimer);
}

void SensorAlarmPoll::LoadSensorAlarmList() {
    // Stopped first and started again only once an address loads, so an empty or failed load
    // leaves polling off.
    timerReadSensorStatus_->stop();
    auto& devices = HomeLists.SensorDevices;
    devices.clear();
    const QSqlDatabase db = env_.Database();
    QSqlQuery addresses(db);
    addresses.setForwardOnly(true);
    if (!addresses.exec(
            QStringLiteral("select distinct SubnetID, DeviceID from Address_Sensor_Of_Room"
                           " where EnabledMsgAlarm=1 or EnabledSaveAlarmLogToDB=1 or EnabledVOLAlarm=1"))) {
        qCWarning(lcHomeWork) << "sensor alarm list not loaded:" << addresses.lastError().text();
        return;
    }
    while (addresses.next()) {
        const int subnet = addresses.value(0).toInt(), device = addresses.value(1).toInt();
        // Values outside 0..255 would not fit the byte fields, so those addresses are skipped with
        // a warning.
        if (subnet < 0 || subnet > 255 || device < 0 || device > 255) {
            qCWarning(lcHomeWork) << "sensor address out of range:" << subnet << device;
            continue;
        }
        TSensorDevice entry;
        entry.SubNetID = static_cast<uint8_t>(subnet);
        entry.DeviceID = static_cast<uint8_t>(device);

        // Every contact of the address, each from its first row.
        QSqlQuery rows(db);
        rows.setForwardOnly(true);
        rows.prepare(QStringLiteral(
            "select ContactNo, NC, RoomID, ID, EnabledMsgAlarm, EnabledSaveAlarmLogToDB, EnabledVOLAlarm"
            " from Address_Sensor_Of_Room where SubnetID=? and DeviceID=? order by rowid"));
        rows.addBindValue(subnet);
        rows.addBindValue(device);
        if (!rows.exec()) {
            qCWarning(lcHomeWork) << "sensor contacts not loaded:" << rows.lastError().text();
            // A failure here ends the load; addresses kept so far stay in the list, and the timer
            // keeps running if one was loaded.
            return;
        }
        std::vector<int> seen;
        while (rows.next()) {
            const int contactNo = rows.value(0).toInt();
            // Contact numbers outside 0..255 are skipped rather than truncated to a byte.
            if (contactNo < 0 || contactNo > 255) continue;
            if (std::find(seen.begin(), seen.end(), contactNo) != seen.end()) continue;
            seen.push_back(contactNo);
            TSensorContactNo c;
            c.ContactNo = static_cast<uint8_t>(contactNo);
            c.NC = static_cast<uint8_t>(rows.value(1).toInt());
            c.RoomID = rows.value(2).toInt();
            // The row's ID is not stored; it only forms the text key together with the room.
            const int id = rows.value(3).toInt();
            c.EnabledMsgAlarm = static_cast<uint8_t>(rows.value(4).toInt());
            c.EnabledSaveAlarmLogToDB = static_cast<uint8_t>(rows.value(5).toInt());
            c.EnabledVOLAlarm = static_cast<uint8_t>(rows.value(6).toInt());
            const QString key = RoomKey(c.RoomID, id);
            c.RoomName = env_.Name(QStringLiteral("DBRoom"),
                                   QStringLiteral("%1").arg(c.RoomID, 5, 10, QLatin1Char('0')));
            c.SensorName = env_.Name(QStringLiteral("SensorNameOfRoom"), key);
            c.OKRemark = env_.Name(QStringLiteral("SensorOKRemark"), key);
            c.NotOKRemark = env_.Name(QStringLiteral("SensorNotOKRemark"), key);
            c.AlarmSoundFile = env_.Name(QStringLiteral("alarm_vol_file_name_five_in_one"), key);
            entry.Contacts.push_back(std::move(c));
        }
        devices.push_back(std::move(entry));
        // Started after each loaded address; this start sets the kPollMs interval that later
        // restarts reuse.
        timerReadSensorStatus_->start(kPollMs);
    }
}

void SensorAlarmPoll::timerReadSensorStatusTimer() {
    // An empty list returns without stopping the timer, so it keeps ticking idle.
    if (HomeLists.SensorDevices.empty()) return;
    timerReadSensorStatus_->stop();
    // The list may be reloaded while a read waits; the index is checked anew.
    for (size_t i = 0; i < HomeLists.SensorDevices.size(); ++i) {
        ProcessPendingEvents();
        if (BusCloseFlags.AppClosing) return; // the timer stays off
        // Checked again after events ran, since a reload may have shortened the list.
        if (i >= HomeLists.SensorDevices.size()) break;
        const uint8_t subnet = HomeLists.SensorDevices[i].SubNetID;
        const uint8_t device = HomeLists.SensorDevices[i].DeviceID;
        // An address without a reply is skipped for this pass.
        if (!SendWaitOpDB00(subnet, device, /*retry=*/false)) continue;
        // The reply frame is read from the shared DeviceReadState that the request filled.
        CheckSensorAlarms(DeviceReadState.SensorReplyFrame, i);
    }
    // Restarted with the last interval set; a close mid-pass returns before this and leaves the
    // timer off.
    timerReadSensorStatus_->start();
}

void SensorAlarmPoll::CheckSensorAlarms(SensorReply b, size_t deviceIndex) {
    if (BusCloseFlags.AppClosing || deviceIndex >= HomeLists.SensorDevices.size()) return;
    const TSensorDevice& device = HomeLists.SensorDevices[deviceIndex];
    // A reply from another sender than the indexed device is ignored; this also covers a list
    // reloaded under the same index.
    if (b[bus::view::SenderSubnet] != device.SubNetID || b[bus::view::SenderDevice] != device.DeviceID)
        return;
    // A copy: pending events may reload the list while the contacts are judged.
    const std::vector<TSensorContactNo> contacts = device.Contacts;
    for (const TSensorContactNo& contact : contacts) {
        ProcessPendingEvents();
        if (BusCloseFlags.AppClosing) return;
        const auto state = ContactState(b, contact.ContactNo);
        // A contact whose state the reply lacks is skipped. Each pass that finds a contact not OK
        // raises its alarm again.
        if (!state || ContactOk(contact.ContactNo, contact.NC, *state)) continue;
        RaiseAlarm(contact);
    }
}

void SensorAlarmPoll::RaiseAlarm(const TSensorContactNo& c) {
    // Sound needs a file name, a VOL flag of exactly 1 and a sound service. The name is joined
    // under the wav folder; a refused or missing file plays nothing.
    if (!c.AlarmSoundFile.isEmpty() && c.EnabledVOLAlarm == 1 && env_.sound) {
        const auto path = data::SafeJoin(data::RootPath(QStringLiteral("wav")), c.AlarmSoundFile);
        if (!path)
            qCWarning(lcHomeWork) << "alarm sound name refused:" << c.AlarmSoundFile;
        else if (QFileInfo(*path).isFile())
            env_.sound->PlayAlarm(*path);
    }
    if (c.EnabledMsgAlarm == 1) {
        // The counter grows only with message alarms.
        ++SensorAlarmCounter;
        // The line reads stamp, room and sensor separated by commas, then a colon and the not-OK
        // remark.
        env_.Memo(AlarmStamp(env_.Now()) + QLatin1Char(',') + c.RoomName + QLatin1Char(',') + c.SensorName +
                  QLatin1Char(':') + c.NotOKRemark);
    }
    if (c.EnabledSaveAlarmLogToDB == 1) {
        const data::BackgroundWork background; // the program's own record of the alarm
        // The sensor name is written as the description; the returned result is discarded.
        env_.AddAlarmHistory(c.RoomID, c.SensorName);
    }
}

} // namespace home
