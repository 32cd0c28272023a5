/*
 * Four request pages share TfrmRequests and differ only in their Member constant: form name,
 * tables, column tenths and captions. On the left, a RecordList shows the member's requests from
 * ReadRequests, with its own arrows. On the right, a combo box lists the request kinds, with a
 * second pair of arrows, above the send and cancel buttons. Sending inserts a request of the
 * chosen kind and reads the log again. Cancelling asks first, writes the change, and then reads
 * the log again with the same row chosen. FormCreate fills the kinds before the log.
 */
#include "request_pages.h"

#include "core/page/record_list.h"
#include "core/ui/controls.h"
#include "core/ui/list_helpers.h"
#include "core/ui/notifier.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QComboBox>
#include <QLabel>
#include <QTableWidget>
#include <algorithm>

// The tenths {2, 3, 4} size the kind, time and remark columns; the status column always takes 2.
const TfrmRequests::Member TfrmService::kMember{
    "frmService", info::kServiceTables, "Service", {2, 3, 4},
    "Service",    "Log of Request",     "Service", "Select Service:"};
const TfrmRequests::Member TfrmReservation::kMember{
    "frmReservation", info::kReservationTables, "Reservation", {2, 3, 3},
    "Reservation",    "Log of Request ",        "Reservation", "Select reservation:"};
// Maintenance gives the time column 2 tenths instead of 3.
const TfrmRequests::Member TfrmMaintenance::kMember{
    "frmMaintenance", info::kMaintenanceTables, "Maintenance", {2, 2, 4},
    "Maintenance",    "Log of Request ",        "Maintenance", "Select maintenance:"};
const TfrmRequests::Member TfrmLessonsSchedules::kMember{
    "frmLessonsSchedules", info::kLessonsTables, "Lesson",  {2, 3, 4},
    "Lessons Schedules",   "Log of Request",     "Lessons", "Select Lesson:"};

TfrmService::TfrmService(const page::PageContext& context, QWidget* parent)
    : TfrmRequests(context, kMember, parent) {}
TfrmReservation::TfrmReservation(const page::PageContext& context, QWidget* parent)
    : TfrmRequests(context, kMember, parent) {}
TfrmMaintenance::TfrmMaintenance(const page::PageContext& context, QWidget* parent)
    : TfrmRequests(context, kMember, parent) {}
TfrmLessonsSchedules::TfrmLessonsSchedules(const page::PageContext& context, QWidget* parent)
    : TfrmRequests(context, kMember, parent) {}

TfrmRequests::TfrmRequests(const page::PageContext& context, const Member& member, QWidget* parent)
    : page::Page(context, QString::fromLatin1(member.formName), page::Chrome::FullPageWithClose().WithTitle(),
                 parent),
      member_(member) {
    Build();
}

void TfrmRequests::CreateControls() {
    lblLog = ui::MakeLabel(this, "lblLog", {12, 70, 640, 30}, ui::TextLook(18, true));
    // The log is read anew after a send, with no request chosen: a touch or
    // an arrow chooses the one to cancel.
    requests = new page::RecordList(
        *this, this, "lsv", {12, 104, 640, 530}, 7, 15,
        {.wrapArrows = true, .noneAfterFill = true, .arrowEntry = page::ListRules::ArrowEntry::AtEnds});
    // Each request becomes six cells keyed by its ID. The last two hold the ID and the status
    // number, and cancelling reads the status number back.
    requests->SetReader([this] {
        std::vector<ui::GridRow> rows;
        for (const info::Request& r : info::ReadRequests(Context().Database(), member_.tables))
            rows.push_back({r.ID,
                            {r.Kind, r.RequestTime, StatusName(r.StatusID), r.Remark, QString::number(r.ID),
                             QString::number(r.StatusID)}});
        return rows;
    });
    // The kind is the name column, so NamedQuestion puts the kind into the "%" of the question.
    requests->SetNameColumn(kKind);
    lsv = requests->Grid();
    imgPRE2 = ui::MakeTileImage(this, "imgPRE2", {664, 250, 60, 56});
    imgNext2 = ui::MakeTileImage(this, "imgNext2", {664, 320, 60, 56});
    lblKind = ui::MakeLabel(this, "lblKind", {740, 70, 272, 30}, ui::TextLook(18, true));
    lblPrompt = ui::MakeLabel(this, "lblPrompt", {740, 110, 272, 30}, ui::TextLook(16, false));
    cbo = ui::MakeComboBox(this, "cbo", {740, 146, 200, 40});
    imgPRE1 = ui::MakeTileImage(this, "imgPRE1", {952, 120, 56, 44});
    imgNext1 = ui::MakeTileImage(this, "imgNext1", {952, 170, 56, 44});
    const ui::LabelLook look = ui::TextLook(18, true, Qt::AlignCenter);
    auto* send = ui::MakeTouchButton(this, "imgSendRequest", "lblSendRequest", {760, 240, 220, 60}, look);
    imgSendRequest = send->Picture();
    lblSendRequest = send->Caption();
    send->OnClick([this] { imgSendRequestClick(); });
    auto* cancel =
        ui::MakeTouchButton(this, "imgCancelRequest", "lblCancelRequest", {760, 320, 220, 60}, look);
    imgCancelRequest = cancel->Picture();
    lblCancelRequest = cancel->Caption();
    cancel->OnClick([this] { imgCancelRequestClick(); });
}

void TfrmRequests::ConnectHandlers() {
    connect(imgPRE1, &ui::TImage::clicked, this, [this] { ui::CycleComboItem(cbo, 1); });
    connect(imgNext1, &ui::TImage::clicked, this, [this] { ui::CycleComboItem(cbo, 2); });
    // The list's arrows move the chosen request, not the kind in the combo box.
    connect(imgPRE2, &ui::TImage::clicked, requests, &page::RecordList::MoveUp);
    connect(imgNext2, &ui::TImage::clicked, requests, &page::RecordList::MoveDown);
}

void TfrmRequests::FormCreate() {
    for (ui::TImage* up : {imgPRE1, imgPRE2})
        ui::LoadSkinPicture(up, "PublicPic/Up2.jpg");
    for (ui::TImage* down : {imgNext1, imgNext2})
        ui::LoadSkinPicture(down, "PublicPic/Down2.jpg");
    ui::LoadBlankButtonPicture(imgSendRequest);
    ui::LoadBlankButtonPicture(imgCancelRequest);
    FillRequestKinds();
    ShowRequests();
}

void TfrmRequests::LoadTexts() {
    lblTitle->setText(QString::fromLatin1(member_.title));
    lblLog->setText(QString::fromLatin1(member_.logGroup));
    lblKind->setText(QString::fromLatin1(member_.kindGroup));
    lblPrompt->setText(QString::fromLatin1(member_.prompt));
    lblSendRequest->setText(QStringLiteral("Send Request"));
    lblCancelRequest->setText(QStringLiteral("Cancel Request"));
    if (lblClose) lblClose->setText(QStringLiteral("Back"));
    // These proportions are then replaced by the widths set below.
    requests->SetColumns({QString::fromLatin1(member_.kindCaption), QStringLiteral("Request Time"),
                          QStringLiteral("Status"), QStringLiteral("Remark"), QStringLiteral("ID"),
                          QStringLiteral("Status ID")},
                         {0, 0.2, 0.3, 0.2, 0.2, 0.05, 0.05}, true);
    // The ID and status columns fitted to their numbers; the others share
    // the rest in the member's tenths, so the list needs no sideways
    // scrolling.
    lsv->resizeColumnToContents(kID);
    lsv->resizeColumnToContents(kStatusID);
    // The shares add up to the member's three tenths plus 2 for the status column; for Service
    // that is 2+3+2+4 = 11.
    const int tenths = member_.tenths[0] + member_.tenths[1] + 2 + member_.tenths[2];
    // For example, a 620-pixel viewport with 60 pixels for the ID and status columns leaves 560;
    // 560 / 11 = 50 by integer division. The columns then get 100, 150, 100 and 200 pixels, and
    // the 10 pixels left over stay unused.
    const int w = (lsv->viewport()->width() - lsv->columnWidth(kID) - lsv->columnWidth(kStatusID)) /
                  std::max(tenths, 1);
    lsv->setColumnWidth(kKind, member_.tenths[0] * w);
    lsv->setColumnWidth(kTime, member_.tenths[1] * w);
    lsv->setColumnWidth(kStatus, 2 * w);
    lsv->setColumnWidth(kRemark, member_.tenths[2] * w);
}

QString TfrmRequests::StatusName(int status) const {
    // The status name comes from group Status_of_Request keyed by the number, and the number
    // itself is the fallback, so 3 shows as "3" when no text exists.
    return Context().Text("Status_of_Request", QString::number(status), QString::number(status));
}

void TfrmRequests::FillRequestKinds() {
    cbo->clear();
    for (const info::RequestKind& kind : info::ReadRequestKinds(Context().Database(), member_.tables))
        cbo->addItem(kind.Remark, kind.ID);
    // No kind is chosen at first, so a send needs an explicit choice.
    cbo->setCurrentIndex(-1);
}

void TfrmRequests::ShowRequests() {
    requests->Refill();
}

void TfrmRequests::imgSendRequestClick() {
    // The kind is kept by its ID: a name with quotes finds it all the same.
    if (cbo->currentIndex() < 0) {
        AddMemo(
            Context().Text("Requests", "NoKind", QStringLiteral("Please select what you want to request.")));
        return;
    }
    const int kind = cbo->currentData().toInt();
    // When Write reports failure, the log is not read again.
    if (!Write([&] { return info::InsertRequest(Context().Database(), member_.tables, kind).has_value(); },
               Context().Text("Requests", "SendFailed", QStringLiteral("The request could not be sent."))))
        return;
    ShowRequests();
}

void TfrmRequests::imgCancelRequestClick() {
    // An empty list ignores the touch without a memo.
    if (requests->Count() == 0) return;
    const std::optional<int> id = requests->ChosenKey();
    if (!id) {
        AddMemo(QStringLiteral("Please select the request you want to cancel"));
        return;
    }
    // A request already cancelled, as its status-number cell shows, is passed over silently
    // without a question.
    if (requests->ChosenText(kStatusID).toInt() == info::kRequestCancelled) return;
    const QString question =
        requests->NamedQuestion(QStringLiteral("Are you sure you want to cancel the request (%)?"));
    // Only Yes goes on; No and Cancel leave the request as it is.
    if (Context().Notify().YesNoCancel(this, question, windowTitle()) != ui::kIdYes) return;
    // A cancel that fails leaves the row as it was; one that succeeded shows
    // the row as stored, still chosen.
    if (!Write([&] { return info::CancelRequest(Context().Database(), member_.tables, *id); },
               Context().Text("Requests", "CancelFailed", QStringLiteral("The cancel failed."))))
        return;
    requests->RefillChoosing(*id);
}
