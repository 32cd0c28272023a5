// The curtain panel of the zone page: four curtains a page, their buttons'
// commands and the status of the curtains the curtain controller drives.
#include "zone_curtains.h"

#include "zone_log.h"

#include "core/bus/bus_state.h"
#include "core/bus/commands.h"
#include "core/bus/requests.h"
#include "core/data/database.h"
#include "core/ui/controls.h"
#include "core/ui/selection_frame.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QCoreApplication>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Pages the room's curtains four at a time: LoadCurtainPage asks it which rows fall on a page,
// which slot each takes and how many pages there are.
constexpr ui::TilePager kCurtainPager{zone::CurtainsPanel::kCurtainsPerPage};

// One curtain as read from the database. OpenCommandType keeps the raw stored open type even when
// the open command itself did not fit its fields, and it alone decides whether the status label
// shows.
struct CurtainRow {
    zone::CurtainSlot slot;
    int OpenCommandType = 0;
};

// A stored number as a field of its width, or nothing when it does not fit.
std::optional<qint64> Fits(const QVariant& value, qint64 max) {
    // Any value that does not convert, is negative or is above max gives nothing. For example, 300
    // against 0xFF gives nothing, while 255 passes unchanged.
    bool ok = false;
    const qint64 v = value.toLongLong(&ok);
    if (!ok || v < 0 || v > max) return std::nullopt;
    return v;
}

// Subnet and device come from their own columns, and type plus its three parameters from typeAt
// and the next three columns. Open, close and stop therefore share subnet and device (typeAt 3, 7
// or 11). One field out of range drops the whole command.
std::optional<zone::CurtainCommand> Command(const QSqlQuery& q, int subnetAt, int deviceAt, int typeAt) {
    const auto subnet = Fits(q.value(subnetAt), 0xFF), device = Fits(q.value(deviceAt), 0xFF),
               type = Fits(q.value(typeAt), 0xFF), first = Fits(q.value(typeAt + 1), 0xFFFF),
               second = Fits(q.value(typeAt + 2), 0xFFFF), third = Fits(q.value(typeAt + 3), 0xFFFF);
    if (!subnet || !device || !type || !first || !second || !third) return std::nullopt;
    return zone::CurtainCommand{uint8_t(*subnet), uint8_t(*device),  uint8_t(*type),
                                uint16_t(*first), uint16_t(*second), uint16_t(*third)};
}

std::vector<CurtainRow> ReadCurtains(const QSqlDatabase& db, int roomID) {
    std::vector<CurtainRow> rows;
    QSqlQuery q(db);
    const QString sql =
        "select ID, SubNetID, DeviceID,"
        " CommandTypeForOpen, FirstParameterForOpen, SecondParameterForOpen, ThirdParameterForOpen,"
        " CommandTypeForClose, FirstParameterForClose, SecondParameterForClose, ThirdParameterForClose,"
        " CommandTypeForStop, FirstParameterForStop, SecondParameterForStop, ThirdParameterForStop,"
        " EnabledStopFunction from Address_Curtain_Of_Room where RoomID=? order by OrderID";
    // On a failed query the warning is logged and the room shows no curtains.
    if (!data::PrepareExec(q, sql, {roomID})) {
        qCWarning(lcZone) << "curtains:" << q.lastError().text();
        return rows;
    }
    // Column layout: 0 ID, 1 subnet, 2 device, 3–6 open, 7–10 close, 11–14 stop, 15
    // EnabledStopFunction. Rows arrive in OrderID order, which fixes their page and slot.
    while (q.next()) {
        CurtainRow row;
        row.slot.ID = q.value(0).toInt();
        row.slot.Commands[zone::CurtainsPanel::kOpen] = Command(q, 1, 2, 3);
        row.slot.Commands[zone::CurtainsPanel::kClose] = Command(q, 1, 2, 7);
        row.slot.Commands[zone::CurtainsPanel::kStop] = Command(q, 1, 2, 11);
        // Stop is enabled only by the exact value 1.
        row.slot.StopEnabled = q.value(15).toInt() == 1;
        row.OpenCommandType = q.value(3).toInt();
        rows.push_back(row);
    }
    return rows;
}

} // namespace

namespace zone {

CurtainsPanel::CurtainsPanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place)
    : ZonePanel(page, parent, name, place) {}

CurtainsPanel::~CurtainsPanel() = default;

void CurtainsPanel::CreateControls() {
    // A row per curtain: its name and status, then Open, Close and Stop with
    // their captions; the arrows below.
    for (int k = 0; k < kCurtainsPerPage; ++k) {
        const QString n = QString::number(k + 1);
        // Rows are 126 px apart from y 12. Row k=2, for example, starts at y 264, with its buttons
        // 30 px lower and its captions 96 px lower.
        const int y = 12 + k * 126;
        lblCurtain[k] = ui::MakeLabel(this, "lblCurtain" + n, {30, y, 300, 26},
                                      ui::TextLook(18, /*bold=*/true, Qt::AlignLeft | Qt::AlignVCenter));
        lblCurtainStatus[k] =
            ui::MakeLabel(this, "lblCurtainStatus" + n, {330, y, 180, 26},
                          ui::TextLook(16, /*bold=*/false, Qt::AlignRight | Qt::AlignVCenter));
        // Both tables are indexed by Operation, so their order must stay open, close, stop as in
        // the enum.
        const std::pair<std::array<ui::TImage*, 4>*, const char*> images[] = {
            {&imgCurtainOn, "imgCurtainOn"},
            {&imgCurtainOff, "imgCurtainOff"},
            {&imgCurtainStop, "imgCurtainStop"}};
        const std::pair<std::array<QLabel*, 4>*, const char*> captions[] = {
            {&lblOpenCutain, "lblOpenCutain"},
            {&lblCloseCurtain, "lblCloseCurtain"},
            {&lblStopCutain, "lblStopCutain"}};
        for (int op = kOpen; op <= kStop; ++op) {
            // Buttons sit at x 56, 224 and 392. Each 128 px caption starts 22 px left of its 84 px
            // image, which centres it ((128−84)/2 = 22).
            const int x = 56 + op * 168;
            auto* image = ui::MakeTileImage(this, images[op].second + n, {x, y + 30, 84, 64});
            auto* caption =
                ui::MakeLabel(this, captions[op].second + n, {x - 22, y + 96, 128, 22}, ui::CaptionLook());
            // The tag carries the 1-based row number.
            ui::SetTag(image, k + 1);
            ui::SetTag(caption, k + 1);
            (*images[op].first)[k] = image;
            (*captions[op].first)[k] = caption;
        }
    }
    imgCurtainPre = ui::MakeTileImage(this, "imgCurtainPre", {180, 522, 60, 30});
    imgCurtainNext = ui::MakeTileImage(this, "imgCurtainNext", {294, 522, 60, 30});
    curtainFrame = std::make_unique<ui::SelectionFrame>(this, "shape_l_curtain", "shape_r_curtain",
                                                        "shape_t_curtain", "shape_b_curtain");
    // The pictures the page loads at its creation.
    for (int k = 0; k < kCurtainsPerPage; ++k) {
        // The stop picture is not loaded here; LoadCurtainPage loads all three for each filled
        // row.
        ui::LoadImagePicture(imgCurtainOn[k], ui::SkinPicture("ByZone/Curtain/CurtainOpen.jpg"));
        ui::LoadImagePicture(imgCurtainOff[k], ui::SkinPicture("ByZone/Curtain/CurtainClose.jpg"));
    }
    ui::LoadImagePicture(imgCurtainPre, ui::SkinPicture("PublicPic/LastPage.jpg"));
    ui::LoadImagePicture(imgCurtainNext, ui::SkinPicture("PublicPic/NextPage.jpg"));
    // Hides every direct child made so far, arrows included, so nothing shows until
    // LoadCurtainPage fills a page.
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        w->hide();
    // Each TouchButton pairs a button image with its caption and frames them with the shared
    // curtainFrame. They are made after the hide loop, from the images and captions already
    // stored.
    for (int k = 0; k < kCurtainsPerPage; ++k)
        for (const Operation op : {kOpen, kClose, kStop})
            curtainButton[size_t(k)][op] =
                new ui::TouchButton(Button(k, op), Caption(k, op), curtainFrame.get());
}

// Every press, of image or caption, reaches RunCommand through its TouchButton, with slot and
// operation captured by value.
void CurtainsPanel::ConnectHandlers() {
    for (int k = 0; k < kCurtainsPerPage; ++k) {
        for (const Operation op : {kOpen, kClose, kStop})
            curtainButton[size_t(k)][op]->OnClick([this, k, op] { RunCommand(k, op); });
    }
    connect(imgCurtainPre, &ui::TImage::clicked, this, &CurtainsPanel::imgCurtainPreClick);
    connect(imgCurtainNext, &ui::TImage::clicked, this, &CurtainsPanel::imgCurtainNextClick);
}

void CurtainsPanel::LoadTexts() {
    for (int k = 0; k < kCurtainsPerPage; ++k)
        for (const Operation op : {kOpen, kClose, kStop})
            Caption(k, op)->setText(OperationText(op));
}

// kStop breaks to the final return, so stop and any other value both give the stop image. The same
// holds in Caption.
ui::TImage* CurtainsPanel::Button(int slot, Operation operation) const {
    switch (operation) {
    case kOpen:
        return imgCurtainOn[size_t(slot)];
    case kClose:
        return imgCurtainOff[size_t(slot)];
    case kStop:
        break;
    }
    return imgCurtainStop[size_t(slot)];
}

QLabel* CurtainsPanel::Caption(int slot, Operation operation) const {
    switch (operation) {
    case kOpen:
        return lblOpenCutain[size_t(slot)];
    case kClose:
        return lblCloseCurtain[size_t(slot)];
    case kStop:
        break;
    }
    return lblStopCutain[size_t(slot)];
}

// The buttons' words, which the status shows too: [Public] 00008 Open,
// 00010 Close, 00009 Stop.
QString CurtainsPanel::OperationText(Operation operation) const {
    // Open and close have their own keys; anything else takes the stop key and word.
    const char* key = operation == kOpen ? "00008" : operation == kClose ? "00010" : "00009";
    const char* fallback = operation == kOpen ? "Open" : operation == kClose ? "Close" : "Stop";
    return Context().Text("Public", key, fallback);
}

int CurtainsPanel::SlotKey(int slot) const {
    // Gives -1 for a slot out of range or empty, so a guard that compares keys sees a removed or
    // replaced curtain as a change.
    if (slot < 0 || slot >= kCurtainsPerPage || !slots_[size_t(slot)]) return -1;
    return slots_[size_t(slot)]->ID;
}

// The system ID is ignored; choosing the system always starts at page 1.
void CurtainsPanel::LoadSystem(int roomID, int /*systemID*/) {
    LoadCurtainPage(roomID, 1);
}

void CurtainsPanel::RefreshStatus(int roomID) {
    RefreshCurtainStatus(roomID);
}

void CurtainsPanel::LoadCurtainPage(int roomID, int page) {
    // Every row is hidden and emptied first, so slots past the last curtain on this page stay
    // blank.
    for (int k = 0; k < kCurtainsPerPage; ++k) {
        for (const Operation op : {kOpen, kClose, kStop}) {
            Button(k, op)->hide();
            Caption(k, op)->hide();
        }
        lblCurtain[k]->hide();
        lblCurtainStatus[k]->hide();
        slots_[k].reset();
    }
    // Recorded before the read; RefreshCurtainStatus refuses any other room.
    roomID_ = roomID;
    const std::vector<CurtainRow> rows = ReadCurtains(Context().Database(), roomID);
    const int n = int(rows.size());
    // The arrows carry the page shown; their handlers load tag−1 or tag+1. With 9 curtains on page
    // 2 of 3, both arrows show, and the previous arrow loads page 1.
    ui::SetTag(imgCurtainPre, page);
    ui::SetTag(imgCurtainNext, page);
    imgCurtainPre->setVisible(page > 1);
    imgCurtainNext->setVisible(page < kCurtainPager.PageCount(n));

    const QString notRead = Context().Text("ZoneControl", "00000");
    // i is the 1-based row number, matching the pager, and rows[i−1] is its row.
    for (int i = 1; i <= n; ++i) {
        if (!kCurtainPager.OnPage(i, page)) continue;
        const int k = kCurtainPager.Slot(i, page);
        CurtainRow row = rows[size_t(i - 1)];
        // The name is looked up by "room-ID", for example "5-12" for curtain 12 of room 5.
        row.slot.Name = Context().Name("CurtainName_Of_Room", QString("%1-%2").arg(roomID).arg(row.slot.ID));
        const std::pair<Operation, const char*> pictures[] = {{kOpen, "ByZone/Curtain/CurtainOpen.jpg"},
                                                              {kClose, "ByZone/Curtain/CurtainClose.jpg"},
                                                              {kStop, "ByZone/Curtain/Stop.jpg"}};
        for (const auto& [op, picture] : pictures) {
            // Open and close always show; stop and its caption show only when the curtain enables
            // stop.
            const bool shown = op != kStop || row.slot.StopEnabled;
            ui::TImage* image = Button(k, op);
            image->SetStretch(true);
            ui::LoadImagePicture(image, ui::SkinPicture(picture));
            image->setVisible(shown);
            Caption(k, op)->setText(OperationText(op));
            Caption(k, op)->setVisible(shown);
        }
        lblCurtain[k]->setText(row.slot.Name);
        lblCurtain[k]->show();
        lblCurtainStatus[k]->setText("(" + notRead + ")");
        // The status starts as the not-read text and shows only for curtains whose raw open type
        // is the controller's own type.
        lblCurtainStatus[k]->setVisible(row.OpenCommandType == kCurtainCommandType);
        // The slot is stored with no status; Status stays empty until a read succeeds.
        slots_[k] = row.slot;
    }
}

QString CurtainsPanel::CurtainStatusText(uint8_t status) const {
    QString text;
    switch (status) {
    // 0, 1 and 2 reuse the button words; any other byte gives the ZoneControl text.
    case 0:
        text = OperationText(kStop);
        break;
    case 1:
        text = OperationText(kOpen);
        break;
    case 2:
        text = OperationText(kClose);
        break;
    default:
        text = Context().Text("ZoneControl", "00000");
        break;
    }
    return "(" + text + ")";
}

void CurtainsPanel::imgCurtainOn1Click(int slot, Operation operation) {
    // Clicks route through the TouchButton, so they take the same path as a touch.
    curtainButton[size_t(slot)][operation]->Click();
}

void CurtainsPanel::lblOpenCutain1Click(int slot, Operation operation) {
    // A caption runs its button's command.
    curtainButton[size_t(slot)][operation]->Click();
}

void CurtainsPanel::RunCommand(int slot, Operation operation) {
    // An empty slot does nothing. A curtain whose command did not fit logs its ID and sends
    // nothing.
    if (!slots_[size_t(slot)]) return; // a slot without a curtain
    const std::optional<CurtainCommand> command = slots_[size_t(slot)]->Commands[operation];
    if (!command) {
        qCWarning(lcZone) << "curtain" << slots_[size_t(slot)]->ID
                          << "has a command that does not fit its fields";
        return;
    }
    // The busy cursor covers both the send and the status read that follows it.
    const ui::BusyCursor hourglass;
    // The slot may show another curtain after the wait (another room or page).
    const page::PageGuard guard = OwnerPage().Guard([this, slot] { return SlotKey(slot); });
    const CurtainCommand c = *command;
    // The send waits for the reply and retries; a failed send skips the status read.
    if (!SendControlCommand(c.SubNetID, c.DeviceID, c.CommandType, c.First, c.Second, c.Third, /*wait=*/true,
                            /*retry=*/true))
        return;
    if (!guard.Holds()) return;
    // The slot is passed 1-based, and the callee subtracts one.
    ReadCurtainStatusAfterCommand(c.SubNetID, c.DeviceID, slot + 1, c.First, c.CommandType);
}

void CurtainsPanel::ReadCurtainStatusAfterCommand(uint8_t subnet, uint8_t device, int slot, uint16_t first,
                                                  uint8_t commandType) {
    // Only the controller's own command type has a status to read.
    if (commandType != kCurtainCommandType) return;
    const int k = slot - 1;
    const page::PageGuard guard = OwnerPage().Guard([this, k] { return SlotKey(k); });
    // The low byte of the first parameter goes with the read. The slot range is checked only after
    // the wait, together with the guard.
    const bool ok = SendWaitOpE3E2(subnet, device, uint8_t(first), /*retry=*/true);
    if (!guard.Holds() || k < 0 || k >= kCurtainsPerPage) return;
    // The read leaves its byte in the shared DeviceReadState, which is taken only after the wait.
    const uint8_t status = DeviceReadState.CurtainStatus;
    // A failed read keeps the previously stored status.
    if (ok && slots_[size_t(k)]) slots_[size_t(k)]->Status = status;
    // A hidden label means this curtain shows no status, so the text is left alone.
    if (lblCurtainStatus[size_t(k)]->isHidden()) return;
    lblCurtainStatus[size_t(k)]->setText(ok ? CurtainStatusText(status)
                                            : Context().Text("ZoneControl", "00000"));
}

void CurtainsPanel::RefreshCurtainStatus(int roomID) {
    // A room just chosen refreshes before its system's panel is loaded: the
    // slots still show the previous room's curtains then.
    if (isHidden() || roomID != roomID_ || !Zone().IsActiveForm()) return;
    // This guard has no slot key, so it tracks only the room and is checked before every row.
    const page::PageGuard roomGuard(&OwnerPage(), roomID, {});
    for (int k = 0; k < kCurtainsPerPage; ++k) {
        // Stops when the room changes, the panel hides or a bus close asks zone reads to stop.
        if (!roomGuard.Holds() || isHidden() || BusCloseFlags.ZoneReadStop) break;
        // Filled rows always show their open button, so the first row without one ends the filled
        // rows.
        if (imgCurtainOn[k]->isHidden()) break;
        const std::optional<CurtainSlot>& slot = slots_[size_t(k)];
        // Only rows with a visible status label and a fitting open command of the controller's
        // type are read.
        if (!lblCurtainStatus[k]->isHidden() && slot && slot->Commands[kOpen] &&
            slot->Commands[kOpen]->CommandType == kCurtainCommandType) {
            const CurtainCommand open = *slot->Commands[kOpen];
            const page::PageGuard guard(&OwnerPage(), roomID, [this, k] { return SlotKey(k); });
            const bool ok = SendWaitOpE3E2(open.SubNetID, open.DeviceID, uint8_t(open.First), /*retry=*/true);
            if (!guard.Holds() || isHidden()) break;
            const uint8_t status = DeviceReadState.CurtainStatus;
            if (ok) slots_[size_t(k)]->Status = status;
            lblCurtainStatus[k]->setText(ok ? CurtainStatusText(status)
                                            : "(" + Context().Text("ZoneControl", "00000") + ")");
        }
        // Events run between rows, so touches and page changes can happen mid-loop; the guards
        // recheck the room and slot after each wait because of this.
        QCoreApplication::processEvents();
    }
}

std::vector<CurtainsPanel::CurtainShown> CurtainsPanel::ShownCurtains() const {
    // Empty slots are skipped, and Status is empty for curtains never read successfully.
    std::vector<CurtainShown> shown;
    for (const auto& slot : slots_)
        if (slot) shown.push_back({slot->ID, slot->Status});
    return shown;
}

void CurtainsPanel::imgCurtainPreClick() {
    // The previous arrow hides on page 1, so its tag−1 is at least 1 when it can be clicked.
    LoadCurtainPage(Zone().RoomID(), ui::Tag(imgCurtainPre) - 1);
}

void CurtainsPanel::imgCurtainNextClick() {
    LoadCurtainPage(Zone().RoomID(), ui::Tag(imgCurtainNext) + 1);
}

} // namespace zone
