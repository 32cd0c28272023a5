/*
 * Reads the module's eight zones on request: one awaited request per zone, then one more,
 * advancing the gauge, and then lists the zones from the shared SecurityState records. Choosing a
 * row copies its zone number and state into the editing controls; saving sends the chosen state
 * for that zone and, once it is answered, writes it into the shared record and refills the list.
 * The editing controls show only while the list has rows. The module address is read once at
 * creation; Module() adds a memo line every time it is missing.
 */
#include "security_status.h"

#include "core/bus/bus_state.h"
#include "core/bus/requests.h"
#include "core/ui/chosen_row.h"
#include "core/ui/controls.h"
#include "core/ui/language_files.h"
#include "core/ui/selection_frame.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/touch_check.h"
#include "core/ui/widgets.h"

#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>

namespace {

// Zone status bytes: only kEnabled counts as enabled; any other value is shown and edited as
// disabled.
constexpr uint8_t kEnabled = 0xF8, kDisabled = 0xF5;
constexpr int kZones = 8;

// The text section shares the page's name.
QString FormSection() {
    return QStringLiteral("frmMacro_Security_Status");
}

} // namespace

TfrmMacro_Security_Status::TfrmMacro_Security_Status(const page::PageContext& context, QWidget* parent)
    : page::Page(
          context, QStringLiteral("frmMacro_Security_Status"),
          [] {
              page::Chrome c = page::Chrome::FullPageWithClose().WithTitle();
              // The close chrome without a back caption.
              c.backCaption.reset();
              return c;
          }(),
          parent) {
    Build();
}

// ---- Form design -----------------------------------------------------------------

void TfrmMacro_Security_Status::CreateControls() {
    ui::ApplyLook(lblTitle, ui::TextLook(28, true, Qt::AlignCenter));
    lsv = ui::MakeReportList(this, "lsv", {24, 80, 700, 330});
    lsv->setFont(QFont(QStringLiteral("Arial"), 12));
    gauge = new QProgressBar(this);
    gauge->setObjectName("gauge");
    gauge->setGeometry(24, 420, 700, 22);
    // The gauge counts in percent of the read.
    gauge->setRange(0, 100);

    imgReadData = ui::MakeImage(this, "imgReadData", {790, 90, 180, 76});
    lblReadData =
        ui::MakeLabel(this, "lblReadData", {790, 90, 180, 76}, ui::TextLook(18, true, Qt::AlignCenter));
    Label1 = ui::MakeLabel(this, "Label1", {770, 200, 110, 30}, ui::TextLook(18));
    lblZoneIDValue = ui::MakeLabel(this, "lblZoneIDValue", {880, 200, 100, 30}, ui::TextLook(18, true));
    grpStatus = new QGroupBox(this);
    grpStatus->setObjectName("grpStatus");
    grpStatus->setGeometry(770, 240, 220, 112);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    grpStatus->setFont(font);
    QPalette white = grpStatus->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    grpStatus->setPalette(white);
    rdobtnEnbaled = new ui::TouchRadioButton(grpStatus);
    rdobtnEnbaled->setObjectName("rdobtnEnbaled");
    rdobtnEnbaled->setGeometry(16, 32, 190, 30);
    rdobtnDisabled = new ui::TouchRadioButton(grpStatus);
    rdobtnDisabled->setObjectName("rdobtnDisabled");
    rdobtnDisabled->setGeometry(16, 70, 190, 30);
    imgSave = ui::MakeTileImage(this, "imgSave", {830, 372, 100, 76});
    lblSave = ui::MakeLabel(this, "lblSave", {800, 452, 160, 24}, ui::CaptionLook());
    frame = std::make_unique<ui::SelectionFrame>(this, "shapeLeft", "shapeRight", "shapeTop", "shapeBottom");
}

void TfrmMacro_Security_Status::ConnectHandlers() {
    // The caption lies on the button: a touch on it is a touch on the button.
    lblReadData->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Each takes no touch while its request waits for the reply.
    (new ui::TouchButton(imgReadData, lblReadData, frame.get()))->OnClick([this] { imgReadDataClick(); });
    (new ui::TouchButton(imgSave, lblSave, frame.get()))->OnClick([this] { imgSaveClick(); });
    connect(lsv, &QTreeWidget::itemClicked, this, [this] { lsvClick(); });
}

void TfrmMacro_Security_Status::FormCreate() {
    ui::LoadBlankButtonPicture(imgReadData);
    ui::LoadSavePicture(imgSave);
    gauge->hide();
    lblZoneIDValue->clear();
    lsv->clear();
    // Number, name, state and alarm type.
    lsv->setColumnCount(4);
    // The editing controls stay hidden until a read has filled the list.
    ShowEditing(false);
    // Read once here; a missing address is reported by Module() at each click, not now.
    module_ = security::ReadModuleAddress(Context().Database());
}

void TfrmMacro_Security_Status::LoadTexts() {
    const QString msg = QStringLiteral("MSG_New");
    // The design's proportions, in the list's width as the layout made it.
    ui::FitColumns(lsv, {1.5f, 3.0f, 1.5f, 3.9f});
    lsv->setHeaderLabels({Context().Text(msg, "00126"), Context().Text(msg, "00127"),
                          Context().Text(msg, "00128"), Context().Text(msg, "00129")});
    grpStatus->setTitle(Context().Text(msg, "00130"));
    lblSave->setText(Context().Text(QStringLiteral("Public"), QStringLiteral("00032")));
    ui::LoadFormTexts(this);
}

void TfrmMacro_Security_Status::ShowEditing(bool show) {
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, lblZoneIDValue, grpStatus, lblSave, imgSave})
        w->setVisible(show);
}

std::optional<security::ModuleAddress> TfrmMacro_Security_Status::Module() {
    // Each call without an address adds its own memo line, so every click says so.
    if (!module_) AddMemo(Context().Text(FormSection(), QStringLiteral("00003")));
    return module_;
}

// ---- Reading ------------------------------------------------------------------------

void TfrmMacro_Security_Status::imgReadDataClick() {
    const auto module = Module();
    if (!module) return;
    const ui::BusyCursor hourglass;
    const page::PageGuard guard = Guard();
    gauge->setValue(0);
    gauge->show();
    bool ok = true;
    // The loop stops at the first zone whose request fails.
    for (int z = 1; z <= kZones && ok; ++z) {
        ok = SendWaitOp0106(module->subnet, module->device, uint8_t(z));
        // After each awaited send, nothing of the page is touched unless the guard still holds.
        if (!guard.Holds()) return;
        // Nine requests in all: zone 1 gives 1 * 100 / 9 = 11, zone 8 gives 88, and the ninth
        // request sets 100.
        if (ok) gauge->setValue(z * 100 / 9);
    }
    if (ok) {
        // After the eight zones, one more request is sent to the module.
        ok = SendWaitOp0136(module->subnet, module->device);
        if (!guard.Holds()) return;
        if (ok) gauge->setValue(100);
    }
    // The list is refilled only when all nine requests succeeded; otherwise it keeps its earlier
    // rows.
    if (ok)
        RefillList();
    else
        AddMemo(Context().Text(FormSection(), QStringLiteral("00002")));
    // After a failed first read the list is empty and editing stays hidden; after a failed later
    // read the earlier rows keep it shown.
    ShowEditing(lsv->topLevelItemCount() > 0);
    gauge->hide();
}

void TfrmMacro_Security_Status::RefillList() {
    // The selected row is kept across the refill; a negative or zero index falls back to the first
    // row.
    const int selected = ui::ChosenRow(lsv);
    lsv->clear();
    const QString section = FormSection();
    for (int z = 1; z <= kZones; ++z) {
        // Zone z is at index z - 1 of the shared records.
        const TSecurityStatus& zone = SecurityState.SecurityZones[size_t(z - 1)];
        const QString state =
            Context().Text(section, zone.Status == kEnabled ? QStringLiteral("rdobtnEnbaled")
                                                            : QStringLiteral("rdobtnDisabled"));
        const QString alarm =
            Context().Text(QStringLiteral("define_alarm_type_of_history"), QString::number(zone.AlarmType));
        lsv->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::number(z), zone.Name, state, alarm}));
    }
    QTreeWidgetItem* row = lsv->topLevelItem(selected > 0 ? selected : 0);
    lsv->setCurrentItem(row);
    row->setSelected(true);
    // The new selection is copied to the editing controls as if touched.
    lsvClick();
}

void TfrmMacro_Security_Status::lsvClick() {
    const QTreeWidgetItem* row = ui::ChosenItem(lsv);
    if (!row) return;
    // The zone number comes from the row's first column; anything outside 1..8 is ignored.
    const int z = row->text(0).toInt();
    if (z < 1 || z > kZones) return;
    lblZoneIDValue->setText(QString::number(z));
    const bool enabled = SecurityState.SecurityZones[size_t(z - 1)].Status == kEnabled;
    rdobtnEnbaled->setChecked(enabled);
    rdobtnDisabled->setChecked(!enabled);
}

// ---- Saving --------------------------------------------------------------------------

void TfrmMacro_Security_Status::imgSaveClick() {
    // Saving needs a zone shown by lsvClick and a chosen row.
    if (lblZoneIDValue->text().isEmpty() || !ui::ChosenItem(lsv)) return;
    const auto module = Module();
    if (!module) return;
    const int z = lblZoneIDValue->text().toInt();
    if (z < 1 || z > kZones) return;
    const ui::BusyCursor hourglass;
    const page::PageGuard guard = Guard();
    // The checked button picks the status byte: enabled gives kEnabled, anything else kDisabled.
    const uint8_t status = rdobtnEnbaled->isChecked() ? kEnabled : kDisabled;
    const bool ok = SendWaitOp013E(module->subnet, module->device, uint8_t(z), status);
    if (!guard.Holds()) return;
    if (ok) {
        // The shared record changes only after the module answered, so the refilled list shows the
        // new state without a new read.
        SecurityState.SecurityZones[size_t(z - 1)].Status = status;
        RefillList();
    } else {
        // On failure the shared record and the list keep the old state.
        AddMemo(Context().Text(FormSection(), QStringLiteral("00001")));
    }
}
