// The sensors of the zone page's middle column: four to a page, read on the
// status refresh, with the alarms of a sensor that is not OK.
#include "zone_sensors.h"

#include "zone_log.h"

#include "core/bus/bus_state.h"
#include "core/bus/frame.h"
#include "core/bus/requests.h"
#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/data/definition_helpers.h"
#include "core/data/failure_note.h"
#include "core/ui/controls.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/sound.h"
#include "core/ui/widgets.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <vector>

namespace {

// The pager takes a row's 1-based position and a page number and says whether the row shows on
// that page and in which slot.
constexpr ui::TilePager kSensorPager{zone::SensorsPanel::kSensorsPerPage};

// These are the skin pictures of a status tile: not read yet, OK, and not OK.
const char kUnknownPicture[] = "PublicPic/Status/Unknow.jpg";
const char kOkPicture[] = "PublicPic/Status/OK.jpg";
const char kNotOkPicture[] = "PublicPic/Status/NotOK.jpg";

// A column of the row by name; 0 when the table has no such column.
int IntField(const QSqlQuery& query, const QString& name) {
    // indexOf gives -1 for a missing column, so a table without EnabledMsgAlarm reads as 0 and
    // that alarm stays off.
    const int at = query.record().indexOf(name);
    return at < 0 ? 0 : query.value(at).toInt();
}

} // namespace

namespace zone {

SensorsPanel::SensorsPanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place)
    : ZonePanel(page, parent, name, place) {}

void SensorsPanel::CreateControls() {
    // Four sensor tiles under each other, the arrows below them.
    for (int k = 0; k < kSensorsPerPage; ++k) {
        // Tile k sits k*56 pixels down in a panel 52 high, so the fourth tile covers 168 to 220
        // and the arrows at 226 clear it; the names count from 1.
        const QString n = QString::number(k + 1);
        panSensor[k] = ui::MakePanel(this, "panSensor" + n, {0, k * 56, 194, 52});
        imgSensorStatus[k] = ui::MakeTileImage(panSensor[k], "imgSensorStatus" + n, {4, 4, 44, 44});
        lblSensorTitle[k] = ui::MakeLabel(panSensor[k], "lblSensorTitle" + n, {54, 2, 138, 24},
                                          ui::CaptionLook(Qt::AlignLeft | Qt::AlignVCenter));
        lblSensorStatus[k] = ui::MakeLabel(panSensor[k], "lblSensorStatus" + n, {54, 26, 138, 24},
                                           ui::TextLook(14, /*bold=*/true));
        // The panels start hidden, and the status refresh stops at the first hidden one.
        panSensor[k]->hide();
    }
    imgPRE_Sensor = ui::MakeTileImage(this, "imgPRE_Sensor", {30, 226, 60, 30});
    imgNext_Sensor = ui::MakeTileImage(this, "imgNext_Sensor", {104, 226, 60, 30});
    imgPRE_Sensor->hide();
    imgNext_Sensor->hide();
    ui::LoadImagePicture(imgPRE_Sensor, ui::SkinPicture("PublicPic/LastPage.jpg"));
    ui::LoadImagePicture(imgNext_Sensor, ui::SkinPicture("PublicPic/NextPage.jpg"));
}

void SensorsPanel::ConnectHandlers() {
    connect(imgNext_Sensor, &ui::TImage::clicked, this, &SensorsPanel::imgNext_SensorClick);
    connect(imgPRE_Sensor, &ui::TImage::clicked, this, &SensorsPanel::imgPRE_SensorClick);
}

// A newly chosen room always starts at page 1 of its sensors.
void SensorsPanel::LoadRoom(int roomID) {
    LoadSensorPage(roomID, 1);
}

void SensorsPanel::RefreshStatus(int roomID) {
    RefreshSensorStatus(roomID);
}

void SensorsPanel::LoadSensorPage(int roomID, int page) {
    // Every slot is emptied first, so a page with fewer sensors leaves no earlier sensor or panel
    // behind.
    for (int k = 0; k < kSensorsPerPage; ++k) {
        panSensor[k]->hide();
        sensors_[k].reset();
    }
    std::vector<SensorHint> rows;
    QSqlQuery query(Context().Database());
    if (!data::PrepareExec(query, "select * from Address_Sensor_Of_Room where RoomID=? order by OrderID",
                           {roomID})) {
        qCWarning(lcZone) << "sensors:" << query.lastError().text();
    }
    // If the query fails, the warning is logged and the query stays inactive, so no rows are read
    // and no sensor is shown.
    while (query.isActive() && query.next()) {
        SensorHint s;
        s.ID = IntField(query, "ID");
        // Stored as bytes, as the bus carries them.
        s.SubNetID = uint8_t(IntField(query, "SubNetID"));
        s.DeviceID = uint8_t(IntField(query, "DeviceID"));
        s.ContactNo = IntField(query, "ContactNo");
        s.NC = IntField(query, "NC");
        s.SoundAlarm = IntField(query, "EnabledVOLAlarm") != 0;
        s.HistoryAlarm = IntField(query, "EnabledSaveAlarmLogToDB") != 0;
        s.MessageAlarm = IntField(query, "EnabledMsgAlarm") != 0;
        s.SensorTypeID = IntField(query, "SensorTypeID");
        rows.push_back(s);
    }

    // A page past the end is clamped only for the arrows. With 2 pages and page 3 asked, shown is
    // 2, the previous arrow shows, the next hides and both tags hold 2. With no sensors, shown is
    // 0 and both arrows hide.
    const int n = int(rows.size());
    pageCount_ = kSensorPager.PageCount(n);
    const int shown = pageCount_ < page ? pageCount_ : page;
    imgPRE_Sensor->setVisible(shown > 1);
    imgNext_Sensor->setVisible(pageCount_ > 1 && shown < pageCount_);
    // The tags hold the shown page, and the arrow handlers step one page from it.
    ui::SetTag(imgPRE_Sensor, shown);
    ui::SetTag(imgNext_Sensor, shown);

    for (int i = 1; i <= n; ++i) {
        // Only rows on the asked page fill slots, each going into the slot the pager names.
        if (!kSensorPager.OnPage(i, page)) continue;
        const int k = kSensorPager.Slot(i, page);
        SensorHint s = rows[size_t(i - 1)];
        // Names are looked up by room and sensor ID: room 3 with sensor 12 gives the key 3-12.
        const QString key = QString("%1-%2").arg(roomID).arg(s.ID);
        s.Name = Context().Name("SensorNameOfRoom", key);
        s.OKText = Context().Name("SensorOKRemark", key);
        s.NotOKText = Context().Name("SensorNotOKRemark", key);
        s.SoundFile = Context().Name("alarm_vol_file_name_five_in_one", key);
        panSensor[k]->show();
        lblSensorTitle[k]->setText(s.Name);
        // Until the next status read, the tile shows the unknown picture and the placeholder text.
        ui::LoadImagePicture(imgSensorStatus[k], ui::SkinPicture(kUnknownPicture));
        lblSensorStatus[k]->setText(Context().Text("ZoneControl", "00000"));
        // The slot's copy is what the refresh and both evaluations read.
        sensors_[k] = s;
    }
}

void SensorsPanel::RefreshSensorStatus(int roomID) {
    // Sensors are read only while the zone page is the active form.
    if (!Zone().IsActiveForm()) return;
    // Tag 1 marks a panel already answered by a four-input reply in this pass, so each pass starts
    // with every panel at 0.
    for (QFrame* panel : panSensor)
        ui::SetTag(panel, 0);
    // The pass stops when the room changes or the page closes meanwhile.
    const page::PageGuard guard(&OwnerPage(), roomID, {});
    for (int b = 0; b < kSensorsPerPage; ++b) {
        // The first hidden panel ends the pass, and panels tagged 1 are not asked again.
        if (panSensor[b]->isHidden()) break;
        if (ui::Tag(panSensor[b]) != 0) continue;
        if (BusCloseFlags.ZoneReadStop) break;
        // Pending events run before each read, so the stop flag, the guard and the panel's
        // visibility are checked again, since any of them may have changed meanwhile.
        QCoreApplication::processEvents();
        if (BusCloseFlags.ZoneReadStop || !guard.Holds() || panSensor[b]->isHidden()) break;
        if (!sensors_[b]) continue;
        const SensorHint sensor = *sensors_[b];
        switch (sensor.SensorTypeID) {
        // Each request is sent once without retry and waited for. The reply is judged only if the
        // guard still holds after the wait, and sensor kinds other than these two are never read.
        case kDryContact:
            if (SendWaitOpDB00(sensor.SubNetID, sensor.DeviceID, /*retry=*/false) && guard.Holds())
                EvaluateDryContact(b, DeviceReadState.SensorReplyFrame);
            break;
        case kFourInput:
            if (SendWaitOp012C(sensor.SubNetID, sensor.DeviceID, /*retry=*/false) && guard.Holds())
                EvaluateFourInput(DeviceReadState.InputReplyFrame);
            break;
        default:
            break;
        }
    }
}

void SensorsPanel::EvaluateDryContact(int panel, const bus::SensorReply& reply) {
    // A slot out of range or empty is ignored, and so is a reply sent by a device other than this
    // slot's sensor.
    if (panel < 0 || panel >= kSensorsPerPage || !sensors_[size_t(panel)]) return;
    const SensorHint sensor = *sensors_[size_t(panel)];
    if (reply[bus::view::SenderSubnet] != sensor.SubNetID ||
        reply[bus::view::SenderDevice] != sensor.DeviceID)
        return;
    // A contact the reply holds no state for leaves the display as it was.
    const std::optional<uint8_t> state = bus::ContactState(reply, sensor.ContactNo);
    if (!state) return;
    // A not-OK state raises a numbered alarm on every read that finds it, not only on the change.
    const bool ok = bus::ZonePageContactOk(sensor.ContactNo, sensor.NC, *state);
    ShowSensorState(panel, ok);
    if (!ok) RaiseAlarm(sensor, /*numbered=*/true);
}

void SensorsPanel::EvaluateFourInput(const bus::SensorReply& reply) {
    // The reply's sender decides which shown sensors it answers for.
    const uint8_t subnet = reply[bus::view::SenderSubnet], device = reply[bus::view::SenderDevice];
    for (int t = 0; t < kSensorsPerPage; ++t) {
        // The loop stops at the first empty slot and skips hidden panels, other sensor kinds and
        // other devices.
        if (!sensors_[size_t(t)]) break;
        const SensorHint sensor = *sensors_[size_t(t)];
        if (panSensor[t]->isHidden() || sensor.SensorTypeID != kFourInput || sensor.SubNetID != subnet ||
            sensor.DeviceID != device)
            continue;
        // One reply answers for every shown input of the device: the pass
        // reads it no more.
        ui::SetTag(panSensor[t], 1);
        const std::optional<bus::InputState> input = bus::FourInputState(reply, sensor.ContactNo);
        if (!input) continue; // an input the reply does not hold
        const std::optional<bool> ok = bus::InputOk(*input);
        if (!ok) continue; // kind 2: the display stays
        ShowSensorState(t, *ok);
        // Four-input alarms carry no number.
        if (!*ok) RaiseAlarm(sensor, /*numbered=*/false);
    }
}

void SensorsPanel::ShowSensorState(int panel, bool ok) {
    // Callers check that the slot holds a sensor before calling, and the label text and picture
    // both follow the state.
    const SensorHint& sensor = *sensors_[size_t(panel)];
    lblSensorStatus[panel]->setText(ok ? sensor.OKText : sensor.NotOKText);
    ui::LoadImagePicture(imgSensorStatus[panel], ui::SkinPicture(ok ? kOkPicture : kNotOkPicture));
}

void SensorsPanel::RaiseAlarm(const SensorHint& sensor, bool numbered) {
    // The sound plays only when a file name is set, the sound alarm is enabled, a player is
    // present and the joined path names an existing file.
    if (!sensor.SoundFile.isEmpty() && sensor.SoundAlarm && Context().sound) {
        // A name from the names file stays inside the sound folder.
        const auto path = data::SafeJoin(data::RootPath("wav"), sensor.SoundFile);
        if (!path)
            qCWarning(lcZone) << "alarm sound name refused:" << sensor.SoundFile;
        else if (QFileInfo(*path).isFile())
            Context().sound->PlayAlarm(*path);
    }
    if (sensor.MessageAlarm) {
        // The number comes from the context's counter when one is set, else from this panel's own
        // count. Number 4 gives the line "4,<stamp>,<room>,<sensor>:<not-OK text>", while an
        // unnumbered line starts at the stamp.
        const int number = Context().nextSensorAlarm ? Context().nextSensorAlarm() : ++alarmCount_;
        QString line = numbered ? QString::number(number) + "," : QString();
        line += SensorAlarmStamp(Context().Now()) + "," + Zone().ShownRoomName() + "," + sensor.Name + ":" +
                sensor.NotOKText;
        // The line goes to the home memo when the context offers one, else to this page's memo.
        if (Context().homeMemo)
            Context().homeMemo(line);
        else
            OwnerPage().AddMemo(line);
    }
    // The alarm's history row is the program's own record, not a write the
    // user asked for: a failure is logged.
    const data::BackgroundWork background;
    if (sensor.HistoryAlarm && !AddAlarmHistory(Zone().RoomID(), sensor.Name))
        qCWarning(lcZone) << "alarm history row not added for" << sensor.Name;
}

void SensorsPanel::imgNext_SensorClick() {
    // The status timer pauses while the new page loads and is read at once, and the scope guard
    // restarts it even if either step throws.
    Zone().StopStatusTimer();
    const auto after = qScopeGuard([this] { Zone().StartStatusTimer(); });
    // The next page is the tag plus one, and this arrow shows only while a later page exists.
    LoadSensorPage(Zone().RoomID(), ui::Tag(imgNext_Sensor) + 1);
    RefreshSensorStatus(Zone().RoomID());
}

void SensorsPanel::imgPRE_SensorClick() {
    Zone().StopStatusTimer();
    const auto after = qScopeGuard([this] { Zone().StartStatusTimer(); });
    // The previous arrow is hidden on page 1 and with no sensors, so when it can be touched, the
    // tag minus one is at least 1.
    LoadSensorPage(Zone().RoomID(), ui::Tag(imgPRE_Sensor) - 1);
    RefreshSensorStatus(Zone().RoomID());
}

} // namespace zone
