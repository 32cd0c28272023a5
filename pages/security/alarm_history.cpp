/*
 * Searches the alarm module's history between two dates and lists it. A search sends the date
 * range with two requests, which set the counts and record bounds of the module's two logs in
 * SecurityState. It then fetches each log record by record into downloaded_, stores the records
 * not yet known inside one transaction, and finally lists everything stored for the range. Gauge1
 * shows the download's progress. StopRequested, set by BackClick, and the page guard end the
 * download early. module_ holds the module's subnet and device, read when the page is created.
 */
#include "alarm_history.h"

#include "security_log.h"

#include "core/bus/bus_state.h"
#include "core/bus/requests.h"
#include "core/data/database.h"
#include "core/data/definition_helpers.h"
#include "core/ui/controls.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The entry status that DownloadLog treats as a failed record.
constexpr uint8_t kFailed = 0xF5;
// The module counts years from 2000 in one byte.
const QDate kFirstDate(2000, 1, 1);
// The last year whose offset from 2000 fits in one byte. The date edits are capped here so that
// year − 2000 fits uint8_t.
const QDate kLastDate(2255, 12, 31);

QString Msg(const page::PageContext& context, const char* key) {
    return context.Text(QStringLiteral("MSG_New"), QString::fromLatin1(key));
}

// Both date edits share the calendar popup, the ISO display and the range the module can take.
QDateEdit* MakeDateEdit(QWidget* parent, const QString& name, const QRect& place) {
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(place);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setDateRange(kFirstDate, kLastDate);
    edit->setFont(QFont(QStringLiteral("Arial"), 14));
    return edit;
}

} // namespace

TfrmAlarmHistory::TfrmAlarmHistory(const page::PageContext& context, QWidget* parent)
    : page::Page(context, QStringLiteral("frmAlarmHistory"), page::Chrome::FullPageWithClose().WithTitle(),
                 parent) {
    Build();
}

// ---- Form design -----------------------------------------------------------------

void TfrmAlarmHistory::CreateControls() {
    ui::ApplyLook(lblTitle, ui::TextLook(28, true, Qt::AlignCenter));
    lblFrom = ui::MakeLabel(this, "lblFrom", {24, 86, 80, 34}, ui::TextLook(18, true));
    dateFrom = MakeDateEdit(this, "dateFrom", {104, 86, 190, 36});
    lblTo = ui::MakeLabel(this, "lblTo", {324, 86, 60, 34}, ui::TextLook(18, true));
    dateTo = MakeDateEdit(this, "dateTo", {384, 86, 190, 36});
    imgSearch = ui::MakeTileImage(this, "imgSearch", {640, 70, 110, 70});
    lblSearch = ui::MakeLabel(this, "lblSearch", {600, 142, 190, 22}, ui::CaptionLook());
    lsv = ui::MakeReportList(this, "lsv", {24, 172, 976, 432});
    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName("Gauge1");
    Gauge1->setGeometry(24, 612, 976, 22);
    // The gauge runs in percent of all records to fetch.
    Gauge1->setRange(0, 100);
}

void TfrmAlarmHistory::ConnectHandlers() {
    // The search takes no touch while it downloads.
    (new ui::TouchButton(imgSearch, lblSearch))->OnClick([this] { imgSearchClick(); });
}

// The default range is the last seven days up to today. module_ is read once here, so a search
// uses the address read when the page was created. An empty module_ makes a search report text
// 00005 instead.
void TfrmAlarmHistory::FormCreate() {
    StopRequested = false;
    Gauge1->hide();
    const QDate today = Context().Now().date();
    dateFrom->setDate(today.addDays(-7));
    dateTo->setDate(today);
    // Eight columns, matching the eight header labels and the eight values of each row in
    // ShowStoredHistory.
    lsv->setColumnCount(8);
    ui::LoadImagePicture(imgSearch, ui::SkinPicture(QStringLiteral("ByMacro/Security/ALARM HISTORY.jpg")));
    module_ = security::ReadModuleAddress(Context().Database());
}

void TfrmAlarmHistory::LoadTexts() {
    const QString section = QStringLiteral("frmAlarmHistory");
    lblTitle->setText(Context().Text(section, "00001"));
    lblFrom->setText(Context().Text(section, "00002"));
    lblTo->setText(Context().Text(section, "00003"));
    lblSearch->setText(Context().Text(section, "00004"));
    // The design's proportions, in the list's width as the layout made it
    // (the design's widths add up to more than the list is wide).
    ui::FitColumns(lsv, {0.8f, 2.0f, 1.0f, 2.5f, 2.4f, 1.2f, 1.2f, 1.5f});
    const QString pub = QStringLiteral("Public");
    // Header order matches the row order in ShowStoredHistory: number, time, zone, alarm type,
    // remark, subnet, device, channel.
    lsv->setHeaderLabels({Msg(Context(), "00131"), Msg(Context(), "00132"), Msg(Context(), "00133"),
                          Msg(Context(), "00134"), Msg(Context(), "00127"), Context().Text(pub, "00026"),
                          Context().Text(pub, "00027"), Msg(Context(), "00135")});
}

void TfrmAlarmHistory::BackClick() {
    // A running DownloadLog loop sees StopRequested before its next record and returns Stopped.
    StopRequested = true;
    close();
}

// ---- Search -----------------------------------------------------------------------------

void TfrmAlarmHistory::imgSearchClick() {
    // Memo and list are cleared before the checks, so an inverted range leaves both empty with no
    // message.
    memo->clear();
    lsv->clear();
    const QDate from = dateFrom->date(), to = dateTo->date();
    if (to < from) return;
    if (!module_) {
        AddMemo(Context().Text(QStringLiteral("frmAlarmHistory"), QStringLiteral("00005")));
        return;
    }
    // The address is copied first because the waits below may outlive the page.
    const uint8_t subnet = module_->subnet, device = module_->device;
    Gauge1->hide();
    Gauge1->setValue(0);
    const QPointer<TfrmAlarmHistory> self(this);
    // On every return the gauge is hidden, but only while the page still exists. QPointer turns
    // null once the page is deleted during a wait.
    const auto after = qScopeGuard([self] {
        if (self) self->Gauge1->hide();
    });
    const ui::BusyCursor hourglass;
    const page::PageGuard guard = Guard();
    // Left empty here because StoreDownloaded writes whatever this search fetched.
    downloaded_.clear();

    // Each date becomes three bytes: year − 2000, month, day. For example, 2024-03-05 becomes 24,
    // 3, 5.
    const uint8_t range[6] = {uint8_t(from.year() - 2000), uint8_t(from.month()), uint8_t(from.day()),
                              uint8_t(to.year() - 2000),   uint8_t(to.month()),   uint8_t(to.day())};
    // Zeroed so that counts from an earlier search do not remain if the replies do not set them.
    SecurityState.AlarmLogCount = 0;
    SecurityState.AlarmLog2Count = 0;
    bool ok = SendWaitOp0138(subnet, device, range[0], range[1], range[2], range[3], range[4], range[5]);
    // Each wait can outlast the page. Once the guard no longer holds, the search returns without
    // touching any widget.
    if (!guard.Holds()) return;
    // The second log's request is sent only after the first succeeded, with the same range.
    if (ok) ok = SendWaitOp0174(subnet, device, range[0], range[1], range[2], range[3], range[4], range[5]);
    if (!guard.Holds()) return;
    if (!ok) {
        AddMemo(Msg(Context(), "00033"));
        return;
    }
    // A copy, so the counts and bounds used below stay as the two requests left them while each
    // record reply rewrites SecurityState.
    const TSecurityState logs = SecurityState;
    // total is the gauge's 100%.
    const int total = logs.AlarmLogCount + logs.AlarmLog2Count;
    if (total == 0) {
        AddMemo(Msg(Context(), "00034"));
        return;
    }

    Gauge1->setValue(0);
    Gauge1->show();
    int counter = 0;
    Outcome outcome = Outcome::Done;
    // A log is fetched only when it has records and its bounds are in order. The second log
    // follows only when the first finished Done.
    if (logs.AlarmLogCount != 0 && logs.AlarmLogLast >= logs.AlarmLogFirst)
        outcome = DownloadLog(guard, false, logs.AlarmLogFirst, logs.AlarmLogLast, total, counter);
    if (outcome == Outcome::Done && logs.AlarmLog2Count != 0 && logs.AlarmLog2Last >= logs.AlarmLog2First)
        outcome = DownloadLog(guard, true, logs.AlarmLog2First, logs.AlarmLog2Last, total, counter);
    // What arrived before a failure or a stop is kept: all of it, or none
    // when it cannot be stored (which the page says, with why).
    Write([this] { return StoreDownloaded(); },
          Context().Text(QStringLiteral("frmAlarmHistory"), QStringLiteral("NotStored"),
                         QStringLiteral("The alarm records could not be stored.")));
    // A stop shows neither a message nor the list.
    if (outcome == Outcome::Stopped) return;
    if (outcome == Outcome::Failed) {
        AddMemo(Msg(Context(), "00033"));
        return;
    }
    // The list shows every stored record in the range, including those stored by earlier searches.
    ShowStoredHistory(from, to);
}

TfrmAlarmHistory::Outcome TfrmAlarmHistory::DownloadLog(const page::PageGuard& guard, bool second, int first,
                                                        int last, int total, int& counter) {
    const uint8_t subnet = module_->subnet, device = module_->device;
    // Counts down from the last record number to the first, one request per number.
    for (int number = last; number >= first; --number) {
        // The stop and the guard are checked before each request, and the guard again after each
        // wait.
        if (StopRequested || !guard.Holds()) return Outcome::Stopped;
        const bool ok = second ? SendWaitOp0176(subnet, device, uint16_t(number))
                               : SendWaitOp013A(subnet, device, uint16_t(number));
        if (!guard.Holds()) return Outcome::Stopped;
        // A record the module answers with its failure status is no record.
        if (!ok || SecurityState.AlarmLogEntry.Status == kFailed) return Outcome::Failed;
        const auto record = bus::AlarmRecordOf(SecurityState.AlarmLogEntry);
        if (!record) {
            qCInfo(lcSecurity) << "alarm record" << number << "of log" << (second ? 2 : 1)
                               << "has no real date or time; skipped";
            continue;
        }
        downloaded_.push_back(*record);
        ++counter;
        // Skipped records do not advance counter. With 3 of 8 fetched, the gauge shows 3 × 100 / 8
        // = 37.
        Gauge1->setValue(counter * 100 / total);
    }
    return Outcome::Done;
}

bool TfrmAlarmHistory::StoreDownloaded() {
    // downloaded_ is emptied on every return, stored or not, so the next search starts empty.
    const auto clear = qScopeGuard([this] { downloaded_.clear(); });
    if (downloaded_.empty()) return true;
    const QSqlDatabase db = Context().Database();
    data::Transaction transaction(db);
    if (!transaction.active()) {
        qCWarning(lcSecurity) << "alarm records not stored: no transaction";
        return false;
    }
    QSqlQuery query(db);
    for (const bus::AlarmRecord& r : downloaded_) {
        // The nine fields that identify a record; the remark is not part of the match.
        const QVariantList key{r.date.toString(Qt::ISODate),
                               r.hour,
                               r.minute,
                               r.second,
                               r.zone,
                               r.subnet,
                               r.device,
                               r.channel,
                               r.alarmType};
        if (!data::PrepareExec(
                query,
                QStringLiteral("select 1 from Macro_Security_Alarm_History where date(AlarmDate)=?"
                               " and AlarmHour=? and AlarmMinute=? and AlarmSecond=? and ZoneID=?"
                               " and SubnetID=? and DeviceID=? and ChannelNo=? and AlarmTypeID=?"
                               " limit 1"),
                key)) {
            qCWarning(lcSecurity) << "alarm history:" << query.lastError().text();
            return false;
        }
        const bool known = query.next();
        // finish() releases the select before the same query object is reused for the insert.
        query.finish();
        // Records already stored are skipped, so searching overlapping ranges adds no duplicate
        // rows.
        if (known) continue;
        QVariantList values = key;
        values << r.remark;
        // One record that cannot be stored stores none of this download.
        if (!data::PrepareExec(query,
                               QStringLiteral("insert into Macro_Security_Alarm_History(AlarmDate,AlarmHour,"
                                              "AlarmMinute,AlarmSecond,ZoneID,SubnetID,DeviceID,ChannelNo,"
                                              "AlarmTypeID,Remark) values(?,?,?,?,?,?,?,?,?,?)"),
                               values)) {
            qCWarning(lcSecurity) << "alarm record not stored:" << query.lastError().text();
            return false;
        }
    }
    if (!transaction.commit()) {
        qCWarning(lcSecurity) << "alarm records not stored:" << transaction.error();
        return false;
    }
    return true;
}

// ---- The stored history ----------------------------------------------------------------------

void TfrmAlarmHistory::ShowStoredHistory(const QDate& from, const QDate& to) {
    lsv->clear();
    QSqlQuery query(Context().Database());
    if (!data::PrepareExec(query,
                           QStringLiteral("select AlarmDate, AlarmHour, AlarmMinute, AlarmSecond, ZoneID,"
                                          " AlarmTypeID, Remark, SubnetID, DeviceID, ChannelNo"
                                          " from Macro_Security_Alarm_History"
                                          " where date(AlarmDate)>=? and date(AlarmDate)<=?"
                                          " order by date(AlarmDate) desc, AlarmHour desc, AlarmMinute desc,"
                                          " AlarmSecond desc"),
                           {from.toString(Qt::ISODate), to.toString(Qt::ISODate)})) {
        qCWarning(lcSecurity) << "alarm history:" << query.lastError().text();
        return;
    }
    int shown = 0;
    while (query.next()) {
        // Takes the yyyy-MM-dd part of the stored date, which StoreDownloaded writes as an ISO
        // string.
        const QDate date = QDate::fromString(query.value(0).toString().left(10), Qt::ISODate);
        const int hour = query.value(1).toInt(), minute = query.value(2).toInt(),
                  second = query.value(3).toInt();
        // Rows with an invalid date, a year before 2000 or a time outside the clock's range are
        // left out of the list.
        if (!date.isValid() || date.year() <= 1999 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
            second < 0 || second > 59)
            continue;
        const QString when =
            FormatDateByPattern(uint16_t(date.year()), uint16_t(date.month()), uint16_t(date.day())) +
            QStringLiteral(" %1:%2:%3").arg(hour).arg(minute).arg(second);
        const QString alarm =
            Context().Text(QStringLiteral("define_alarm_type_of_history"), query.value(5).toString());
        lsv->addTopLevelItem(new QTreeWidgetItem(QStringList{
            QString::number(++shown), when, query.value(4).toString(), alarm, query.value(6).toString(),
            query.value(7).toString(), query.value(8).toString(), query.value(9).toString()}));
    }
}
