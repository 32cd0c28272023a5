/*
 * Builds and runs the two RS232 gateway groups of the music settings page.
 * RS232Panel::CreateCommon lays out the shared controls under the names a subclass passes, and
 * LoadCommonTexts fills their captions; each subclass adds its own controls and handlers. A start
 * click checks the address with CheckAddress, takes the path from ChosenPath and asks for
 * confirmation. It then shows progress while the bus call runs and hides it at the end. The bus
 * call gets Stopping as its stop test, so a page or program that closes mid-run ends the run with
 * failure.
 */
#include "rs232_panels.h"

#include "music_backup.h"

#include "core/bus/bus_state.h"
#include "core/bus/rs232_backup.h"
#include "core/data/failure_note.h"
#include "core/page/file_dialog.h"
#include "core/page/page_context.h"
#include "core/ui/controls.h"
#include "core/ui/form_layout.h"
#include "core/ui/notifier.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/touch_check.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QRadioButton>

// Log category for failed runs; with QtInfoMsg as the default, debug messages in this category are
// off unless logging rules enable them.
Q_LOGGING_CATEGORY(lcRS232Panels, "tessaro.settings.music.rs232", QtInfoMsg)

namespace settings::music {

namespace {

constexpr int kMaxAddress = 254; // 255 is every device: a configuration goes to one gateway

// Makes a white, bold touch radio button at a fixed design position; used for the fast/full backup
// choice.
QRadioButton* Choice(QWidget* parent, const char* name, const QRect& place) {
    auto* r = new ui::TouchRadioButton(parent);
    r->setObjectName(QLatin1String(name));
    r->setGeometry(place);
    r->setStyleSheet(QStringLiteral("QRadioButton { color: white; }"));
    ui::SetDesignFont(r, ui::DesignFont(18, true));
    return r;
}

} // namespace

// ---- Shared ----------------------------------------------------------------------

void RS232Panel::CreateCommon(const Names& names) {
    // The names are kept so that LoadCommonTexts can look up the browse, start and hint captions
    // under the same keys the controls were named with.
    names_ = names;
    const auto caption = ui::TextLook(18, true, Qt::AlignRight | Qt::AlignVCenter);
    const auto buttonLook = ui::TextLook(18, true, Qt::AlignCenter);
    title_ =
        ui::MakeLabel(this, objectName() + QStringLiteral("_Title"), {0, 0, 980, 36}, ui::TextLook(20, true));
    subnetCaption_ = ui::MakeLabel(this, QLatin1String(names.subnet) + QStringLiteral("_Caption"),
                                   {0, 44, 150, 40}, caption);
    subnet_ = ui::MakeTextField(this, QLatin1String(names.subnet), {160, 44, 100, 40}, 18, 3);
    deviceCaption_ = ui::MakeLabel(this, QLatin1String(names.device) + QStringLiteral("_Caption"),
                                   {280, 44, 150, 40}, caption);
    device_ = ui::MakeTextField(this, QLatin1String(names.device), {440, 44, 100, 40}, 18, 3);
    pathCaption_ = ui::MakeLabel(this, QLatin1String(names.path) + QStringLiteral("_Caption"),
                                 {0, 100, 150, 40}, caption);
    path_ = ui::MakeTextField(this, QLatin1String(names.path), {160, 100, 600, 40}, 16);
    browse_ = ui::MakeTouchButton(this, QLatin1String(names.browse), QLatin1String(names.browseCaption),
                                  {780, 94, 180, 52}, buttonLook);
    start_ = ui::MakeTouchButton(this, QLatin1String(names.start), QLatin1String(names.startCaption),
                                 {160, 210, 200, 60}, buttonLook);
    // The gauge runs 0..100 as a percentage; ShowProgress converts done/total steps into it.
    gauge_ = new QProgressBar(this);
    gauge_->setObjectName(QLatin1String(names.gauge));
    gauge_->setGeometry(380, 214, 380, 26);
    gauge_->setRange(0, 100);
    gauge_->setTextVisible(false);
    counter_ = ui::MakeLabel(this, QLatin1String(names.counter), {770, 212, 190, 30},
                             ui::TextLook(18, true, Qt::AlignLeft | Qt::AlignVCenter));
    hint_ = ui::MakeLabel(this, QLatin1String(names.hint), {380, 246, 580, 30}, ui::TextLook(16));
    ui::LoadBlankButtonPicture(browse_->Picture());
    ui::LoadBlankButtonPicture(start_->Picture());
    // Gauge, counter and hint start hidden and appear only once a run calls ShowProgress.
    HideProgress();

    // The default file dialog starts in the home folder and offers ini files, in save mode for a
    // backup and open mode for a restore. Tests can assign their own function to chooseFile.
    chooseFile = [this](bool save) {
        const QString type = QStringLiteral("ini");
        return page::ChooseFile(
            Context(), this,
            {save ? page::FileChoice::Save : page::FileChoice::Open, QDir::homePath(), {type}, type});
    };
}

void RS232Panel::LoadCommonTexts(const char* startFallback, const char* hintFallback) {
    title_->setText(Text("RS232_Title", "RS232 gateway"));
    subnetCaption_->setText(Text("RS232_Subnet", "Subnet ID:"));
    deviceCaption_->setText(Text("RS232_Device", "Device ID:"));
    pathCaption_->setText(Text("RS232_Path", "File:"));
    browse_->Caption()->setText(Text(names_.browseCaption, "Browse..."));
    start_->Caption()->setText(Text(names_.startCaption, startFallback));
    hint_->setText(Text(names_.hint, hintFallback));
}

void RS232Panel::SetAddress(const QString& subnet, const QString& device) {
    subnet_->setText(subnet);
    device_->setText(device);
}

void RS232Panel::LockWhileRunning(std::initializer_list<QWidget*> others) {
    start_->DisableWhileRunning(others);
}

void RS232Panel::Browse(bool save) {
    // With no dialog function set the button does nothing; an empty (cancelled) choice leaves the
    // path field as it was.
    if (!chooseFile) return;
    const QString chosen = chooseFile(save).trimmed();
    if (!chosen.isEmpty()) path_->setText(chosen);
}

void RS232Panel::ShowProgress(int done, int total) {
    // The percentage is computed in 64 bits so done*100 cannot overflow int, and integer division
    // truncates: 15 of 2180 gives 0 %, 1090 of 2180 gives 50 %. A total of zero or less shows 0
    // instead of dividing by zero.
    gauge_->setValue(total > 0 ? int(qint64(done) * 100 / total) : 0);
    counter_->setText(QStringLiteral("%1/%2").arg(done).arg(total));
    gauge_->show();
    counter_->show();
    hint_->show();
}

void RS232Panel::HideProgress() {
    gauge_->hide();
    counter_->hide();
    hint_->hide();
}

QString RS232Panel::Text(const char* key, const char* fallback) const {
    return Context().Text(QLatin1String(kMusicSection), QLatin1String(key), QString::fromUtf8(fallback));
}

QString RS232Panel::Message(const char* key, const char* fallback) const {
    return Context().Text(QStringLiteral("MSG_New"), QLatin1String(key), QString::fromUtf8(fallback));
}

bool RS232Panel::CheckAddress(int* subnet, int* device) {
    // Subnet is checked first, then device; the first field that fails stops the check, so only
    // one message appears. A failed field still writes its parsed value through the pointer, which
    // toInt makes 0 for text that is no number.
    for (auto [field, value] : {std::pair{subnet_, subnet}, std::pair{device_, device}}) {
        bool ok = false;
        *value = field->text().trimmed().toInt(&ok);
        QString problem;
        if (!ok)
            problem = Context().Text(QStringLiteral("frmSettings_Channel_Setup"), QStringLiteral("00008"),
                                     QStringLiteral("Please enter a whole number."));
        else if (*value < 0 || *value > kMaxAddress)
            problem = Message("00001", "Please enter a whole number from X to Y.")
                          .replace(QLatin1Char('X'), QStringLiteral("0"))
                          .replace(QLatin1Char('Y'), QString::number(kMaxAddress));
        if (problem.isEmpty()) continue;
        Context().Notify().Message(problem, {});
        field->setFocus();
        field->selectAll();
        return false;
    }
    return true;
}

QString RS232Panel::ChosenPath() const {
    return path_->text().trimmed();
}

bool RS232Panel::Stopping() const {
    // Passed to the bus calls as their stop test: either the owning page closing or the
    // program-wide close flag ends the run.
    return OwnerPage().Closing() || BusCloseFlags.AppClosing;
}

// ---- Backup ------------------------------------------------------------------------

void RS232BackupPanel::CreateControls() {
    CreateCommon({"seSubnetID_backup", "seDeviceID_Backup", "editSave_Path_RS232", "imgSavePath_232",
                  "lblSavePath_232", "imgBackup_RS232", "lblBackup_RS232", "GaugeBackup_232",
                  "lblCmd_Backup_232", "lblHint_Backup_232"});
    rdobtnFastBackup = Choice(this, "rdobtnFastBackup", {160, 156, 260, 36});
    rdobtnFullBackup = Choice(this, "rdobtnFullBackup", {440, 156, 260, 36});
    rdobtnFastBackup->setChecked(true);
}

void RS232BackupPanel::ConnectHandlers() {
    browse_->OnClick([this] { Browse(true); });
    start_->OnClick([this] { imgBackup_RS232Click(); });
    // Both radio buttons are disabled while the backup runs, so the fast/full choice cannot change
    // mid-run.
    start_->DisableWhileRunning({rdobtnFastBackup, rdobtnFullBackup});
}

void RS232BackupPanel::LoadTexts() {
    LoadCommonTexts("Backup", "Reading the gateway. Please wait...");
    rdobtnFastBackup->setText(Text("rdobtnFastBackup", "Fast backup"));
    rdobtnFullBackup->setText(Text("rdobtnFullBackup", "Full backup"));
}

void RS232BackupPanel::imgBackup_RS232Click() {
    int subnet = 0, device = 0;
    // Checks run in order: address, path, live database, confirmation. Each failure returns before
    // any progress is shown.
    if (!CheckAddress(&subnet, &device)) return;
    const QString path = ChosenPath();
    if (path.isEmpty()) {
        OwnerPage().AddMemo(Message("00042", "Please choose a file first."));
        return;
    }
    // A backup file never takes the place of the panel's own databases.
    if (IsLiveDatabase(Context().Database(), path)) {
        OwnerPage().AddMemo(
            Text("00010", "The panel's own database cannot be used as a gateway backup file."));
        return;
    }
    if (Context().Notify().MsgDlg(Message("00043", "Start the backup?")) != ui::kIdYes) return;

    // Progress starts at 0 of the gateway's full step count.
    ShowProgress(0, bus::kGatewaySteps);
    QString error, partial;
    // The file is the write; why it failed is the file's, or the gateway's.
    const bool ok = OwnerPage().Write(
        [&] {
            // The fast radio button's state goes in as the fast flag, progress goes straight to
            // the gauge, and Stopping is the stop test. partial receives the path of whatever was
            // read before a failure, when there is one.
            const bool done = bus::BackupRS232ToIni(
                subnet, device, path, rdobtnFastBackup->isChecked(),
                [this](int step, int total) { ShowProgress(step, total); }, [this] { return Stopping(); },
                &error, &partial);
            // The bus error is handed to data::NoteFailure, so the failure reported by Write
            // carries its reason.
            if (!done) data::NoteFailure(error);
            return done;
        },
        Message("00045", "The backup failed."));
    if (!ok) qCInfo(lcRS232Panels) << "backup failed:" << error;
    // This memo depends only on partial, so it can appear with either outcome.
    if (!partial.isEmpty())
        OwnerPage().AddMemo(Text("00011", "What was read before the failure is kept in %.")
                                .replace(QLatin1Char('%'), partial));
    if (ok) OwnerPage().AddMemo(Message("00044", "The backup is done."));
    // Progress is hidden on every path that reached ShowProgress.
    HideProgress();
}

// ---- Restore ------------------------------------------------------------------------

void RS232RestorePanel::CreateControls() {
    CreateCommon({"seSubnetID_Restore", "seDeviceID_Restore", "editPath_RS232_Restore",
                  "imgOpenPath_Restore_232", "lblOpenPath_Restore_232", "imgRestore232", "Label88",
                  "GaugeRestore_232", "lblCmd_Restore_232", "lblHint_Restore_232"});
}

void RS232RestorePanel::ConnectHandlers() {
    browse_->OnClick([this] { Browse(false); });
    start_->OnClick([this] { imgRestore232Click(); });
}

void RS232RestorePanel::LoadTexts() {
    LoadCommonTexts("Restore", "Writing the gateway. Please wait...");
}

void RS232RestorePanel::imgRestore232Click() {
    int subnet = 0, device = 0;
    if (!CheckAddress(&subnet, &device)) return;
    const QString path = ChosenPath();
    if (path.isEmpty()) {
        OwnerPage().AddMemo(Message("00046", "Please choose a file first."));
        return;
    }
    if (Context().Notify().MsgDlg(Message("00047", "Start the restore?")) != ui::kIdYes) return;

    ShowProgress(0, bus::kGatewaySteps);
    QString error;
    // Unlike the backup, the restore is not wrapped in OwnerPage().Write; its failure reason
    // reaches the user through WithFailureReason below.
    const bool ok = RestoreRS232FromIni(
        subnet, device, path, false, false, bus::kGatewaySteps,
        [this](int done, int total) { ShowProgress(done, total); }, &error, [this] { return Stopping(); });
    if (ok) {
        // On success the counter is set to the full step count before the memo is added.
        ShowProgress(bus::kGatewaySteps, bus::kGatewaySteps);
        OwnerPage().AddMemo(Message("00048", "The restore is done."));
    } else {
        qCInfo(lcRS232Panels) << "restore failed:" << error;
        // The user's memo carries the error text, and the log gets it too.
        OwnerPage().AddMemo(page::WithFailureReason(Message("00049", "The restore failed."), error));
    }
    HideProgress();
}

} // namespace settings::music
