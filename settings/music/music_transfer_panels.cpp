/*
 * Builds three panels of the music settings page: backup, restore and NUVO defaults. The backup
 * and restore panels each keep a chosen path in path_. It is shown left-elided in a framed label
 * that asks the owning Tfrmsettings_Music's ChooseFile for a file when touched, as the browse
 * button does. Their action buttons refuse an empty path or the live database, then run the table
 * copy through the page's WriteSaying and add one memo line for the outcome. The NUVO panel checks
 * its address fields and its two application files, asks for confirmation, then runs
 * RunNuvoDefaults with progress shown in its gauge while a PageGuard tells whether the page is
 * still open. ConnectHandlers and LoadTexts use the widgets CreateControls makes, so
 * CreateControls has to run first.
 */
#include "music_transfer_panels.h"

#include "music_backup.h"
#include "music_settings_page.h"
#include "nuvo_defaults.h"

#include "core/ui/app_helpers.h"
#include "core/ui/controls.h"
#include "core/ui/form_layout.h"
#include "core/ui/notifier.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/touch_check.h"

#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace settings::music {

namespace {

// The section of the shared message lines that Msg reads, apart from kTransferSection, which holds
// this page's captions.
const QString kMsg = QStringLiteral("MSG_New");
const QString kTransferSection = QStringLiteral("frmsettings_Music");

// The cast is unchecked, so these panels may only be placed on a Tfrmsettings_Music page.
Tfrmsettings_Music& MusicPage(page::Panel& panel) {
    return static_cast<Tfrmsettings_Music&>(panel.OwnerPage());
}

QGroupBox* MakeGroup(QWidget* parent, const QString& name, const QRect& place) {
    auto* group = new QGroupBox(parent);
    group->setObjectName(name);
    group->setGeometry(place);
    group->setStyleSheet(QStringLiteral("QGroupBox { color: white; border: 1px solid #8090a0;"
                                        " border-radius: 6px; margin-top: 14px; } QGroupBox::title {"
                                        " subcontrol-origin: margin; left: 10px; padding: 0 4px; }"));
    ui::SetDesignFont(group, ui::DesignFont(16, true));
    return group;
}

// The chosen file: no field to type in (a white one would ask for typing)
// but a framed line on the page's colour, which opens the file dialog when
// touched, as its browse button does. The frame is a panel of its own
// (named after the line, "pan" for "edit"); a touch on it reaches the line.
QLabel* MakePathBox(QWidget* parent, const QString& name, const QRect& place) {
    // The frame's name swaps the first four characters for "pan", so "editSave_Path_Pexo" gives
    // "panSave_Path_Pexo". The label sits 6 px in from the left and right and 1 px from the top
    // and bottom: a 456×40 place gives a 444×38 label at (6,1).
    QFrame* frame = ui::MakePanel(parent, QString(name).replace(0, 4, QStringLiteral("pan")), place);
    frame->setFrameShape(QFrame::Box);
    return ui::MakeLabel(frame, name, {6, 1, place.width() - 12, place.height() - 2},
                         ui::TextLook(15, false, Qt::AlignLeft | Qt::AlignVCenter));
}

// Shows a path in its box: the end of it, where the file's name is, when the
// whole does not fit (all of it in the box's tip).
void ShowPath(QLabel* box, const QString& path) {
    // The width comes from contentsRect, so the frame's margins are left out. ElideLeft drops the
    // start of the path and keeps its end.
    box->setText(box->fontMetrics().elidedText(path, Qt::ElideLeft, box->contentsRect().width()));
    box->setToolTip(path);
}

const ui::LabelLook& ButtonLook() {
    // A function-local static: the look is built on the first call and shared by every button of
    // these panels.
    static const ui::LabelLook look = ui::TextLook(16, true, Qt::AlignCenter);
    return look;
}

// A message line, its "%" replaced by arg when given.
QString Msg(const page::Panel& panel, const char* key, const char* fallback, const QString& arg = {}) {
    // QString::replace swaps every '%' in the text. The test is on null, not empty, so an
    // explicitly passed empty string still removes the '%'. For example, key "00054" with a file
    // path gives "The file <that path> is missing.".
    QString text = panel.Context().Text(kMsg, QString::fromLatin1(key), QString::fromLatin1(fallback));
    if (!arg.isNull()) text.replace(QLatin1Char('%'), arg);
    return text;
}

QString LiveDatabaseText(const page::Panel& panel) {
    return panel.Context().Text(
        kTransferSection, QStringLiteral("00009"),
        QStringLiteral("The panel's own database cannot be used as a music backup file."));
}

} // namespace

// ---- Backup ---------------------------------------------------------------------

MusicBackupPanel::MusicBackupPanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place)
    : page::Panel(page, parent, name, place) {}

void MusicBackupPanel::CreateControls() {
    group = MakeGroup(this, QStringLiteral("grpMusicBackup"), {0, 0, 480, 176});
    editSave_Path_Pexo = MakePathBox(group, QStringLiteral("editSave_Path_Pexo"), {12, 40, 456, 40});
    btnBrowse = ui::MakeTouchButton(group, QStringLiteral("imgSavePath_Pexo_backup"),
                                    QStringLiteral("Label83"), {12, 96, 200, 56}, ButtonLook());
    btnBackup = ui::MakeTouchButton(group, QStringLiteral("imgBackup_settings_Pexo"),
                                    QStringLiteral("Label84"), {268, 96, 200, 56}, ButtonLook());
}

void MusicBackupPanel::ConnectHandlers() {
    // Both the browse button and the touch wrapper around the path label call the same handler, so
    // a touch on the path opens the file dialog too.
    btnBrowse->OnClick([this] { imgSavePath_Pexo_backupClick(); });
    (new ui::TouchButton(nullptr, editSave_Path_Pexo))->OnClick([this] { imgSavePath_Pexo_backupClick(); });
    btnBackup->OnClick([this] { imgBackup_settings_PexoClick(); });
}

void MusicBackupPanel::LoadPictures() {
    ui::LoadBlankButtonPicture(btnBrowse->Picture());
    ui::LoadBlankButtonPicture(btnBackup->Picture());
}

void MusicBackupPanel::LoadTexts() {
    group->setTitle(
        Context().Text(kTransferSection, QStringLiteral("grpMusicBackup"), QStringLiteral("Music settings")));
    btnBrowse->Caption()->setText(
        Context().Text(kTransferSection, QStringLiteral("Label83"), QStringLiteral("Save as...")));
    btnBackup->Caption()->setText(
        Context().Text(kTransferSection, QStringLiteral("Label84"), QStringLiteral("Backup")));
}

// If the page has no ChooseFile callable, the click does nothing. A blank or cancelled choice,
// empty after trimming, keeps the previous path.
void MusicBackupPanel::imgSavePath_Pexo_backupClick() {
    auto& page = MusicPage(*this);
    if (!page.ChooseFile) return;
    const QString chosen = page.ChooseFile(true).trimmed();
    if (!chosen.isEmpty()) SetPath(chosen);
}

// The label may show only the end of the path, so the backup reads path_, not the label's text.
void MusicBackupPanel::SetPath(const QString& path) {
    path_ = path;
    ShowPath(editSave_Path_Pexo, path);
}

void MusicBackupPanel::imgBackup_settings_PexoClick() {
    // Trimmed again because SetPath can also be called from outside with untrimmed text.
    const QString path = path_.trimmed();
    if (path.isEmpty()) {
        OwnerPage().AddMemo(Msg(*this, "00042", "Please choose the backup file first."));
        return;
    }
    const QSqlDatabase db = Context().Database();
    // A path naming the database the page itself uses is refused before anything is written.
    if (IsLiveDatabase(db, path)) {
        OwnerPage().AddMemo(LiveDatabaseText(*this));
        return;
    }
    // A write the user started; its lines below say why it failed.
    QString error;
    // The second lambda gives WriteSaying an empty line, so the outcome line is added here
    // instead, with the reason BackupMusicTables left in error. The blank music database's path in
    // the application folder is passed along with the target.
    if (!OwnerPage().WriteSaying(
            [&] {
                return BackupMusicTables(db, ui::AppPath(QString::fromLatin1(kBlankMusicDatabase)), path,
                                         &error);
            },
            [] { return QString(); })) {
        // WithFailureReason joins the failure line with the reason the backup left in error.
        OwnerPage().AddMemo(page::WithFailureReason(
            Msg(*this, "00051", "The music settings could not be backed up."), error));
        return;
    }
    OwnerPage().AddMemo(Msg(*this, "00050", "The music settings were backed up."));
}

// ---- Restore --------------------------------------------------------------------

MusicRestorePanel::MusicRestorePanel(page::Page* page, QWidget* parent, const QString& name,
                                     const QRect& place)
    : page::Panel(page, parent, name, place) {}

void MusicRestorePanel::CreateControls() {
    group = MakeGroup(this, QStringLiteral("grpMusicRestore"), {0, 0, 480, 176});
    editPath_Music_Restore = MakePathBox(group, QStringLiteral("editPath_Music_Restore"), {12, 40, 456, 40});
    btnBrowse = ui::MakeTouchButton(group, QStringLiteral("imgOpen_File_restore"), QStringLiteral("Label93"),
                                    {12, 96, 200, 56}, ButtonLook());
    btnRestore = ui::MakeTouchButton(group, QStringLiteral("imgRestore_music"), QStringLiteral("Label91"),
                                     {268, 96, 200, 56}, ButtonLook());
}

void MusicRestorePanel::ConnectHandlers() {
    btnBrowse->OnClick([this] { imgOpen_File_restoreClick(); });
    (new ui::TouchButton(nullptr, editPath_Music_Restore))->OnClick([this] { imgOpen_File_restoreClick(); });
    btnRestore->OnClick([this] { imgRestore_musicClick(); });
}

void MusicRestorePanel::LoadPictures() {
    ui::LoadBlankButtonPicture(btnBrowse->Picture());
    ui::LoadBlankButtonPicture(btnRestore->Picture());
}

void MusicRestorePanel::LoadTexts() {
    group->setTitle(Context().Text(kTransferSection, QStringLiteral("grpMusicRestore"),
                                   QStringLiteral("Music settings")));
    btnBrowse->Caption()->setText(
        Context().Text(kTransferSection, QStringLiteral("Label93"), QStringLiteral("Open...")));
    btnRestore->Caption()->setText(
        Context().Text(kTransferSection, QStringLiteral("Label91"), QStringLiteral("Restore")));
}

// Same flow as the backup's browse, but ChooseFile gets false. An empty choice keeps the previous
// path.
void MusicRestorePanel::imgOpen_File_restoreClick() {
    auto& page = MusicPage(*this);
    if (!page.ChooseFile) return;
    const QString chosen = page.ChooseFile(false).trimmed();
    if (!chosen.isEmpty()) SetPath(chosen);
}

void MusicRestorePanel::SetPath(const QString& path) {
    path_ = path;
    ShowPath(editPath_Music_Restore, path);
}

void MusicRestorePanel::imgRestore_musicClick() {
    const QString path = path_.trimmed();
    if (path.isEmpty()) {
        OwnerPage().AddMemo(Msg(*this, "00052", "Please choose the file to restore from first."));
        return;
    }
    // Built once because three of the exits below end with this line.
    const QString notRestored = Msg(*this, "00049", "The music settings were not restored.");
    // Only a Yes answer goes on. Any other result adds the not-restored line and changes nothing.
    if (Context().Notify().MsgDlg(
            Msg(*this, "00053", "Replace the music settings with the file's content?")) != ui::kIdYes) {
        OwnerPage().AddMemo(notRestored);
        return;
    }
    const QSqlDatabase db = Context().Database();
    // The question comes before this check, so a confirmed restore from the live database still
    // ends with the refusal and the not-restored line.
    if (IsLiveDatabase(db, path)) {
        OwnerPage().AddMemo(LiveDatabaseText(*this));
        OwnerPage().AddMemo(notRestored);
        return;
    }
    QString error;
    // The restore's reason is left in error and joined to the not-restored line if WriteSaying
    // reports failure.
    if (!OwnerPage().WriteSaying([&] { return RestoreMusicTablesFromFile(db, path, &error); },
                                 [] { return QString(); })) {
        OwnerPage().AddMemo(page::WithFailureReason(notRestored, error));
        return;
    }
    // Emitted only when the write succeeded, and before the success line is added.
    emit restored();
    OwnerPage().AddMemo(Msg(*this, "00048", "The music settings were restored."));
}

// ---- NUVO defaults --------------------------------------------------------------

NuvoDefaultsPanel::NuvoDefaultsPanel(page::Page* page, QWidget* parent, const QString& name,
                                     const QRect& place)
    : page::Panel(page, parent, name, place) {}

void NuvoDefaultsPanel::CreateControls() {
    Label98 = ui::MakeLabel(this, QStringLiteral("Label98"), {0, 0, 960, 90}, ui::TextLook(15));
    Label98->setWordWrap(true);
    group_ = MakeGroup(this, QStringLiteral("GroupBox9"), {0, 100, 760, 300});
    const auto label = ui::TextLook(18, true, Qt::AlignRight | Qt::AlignVCenter);
    lblSubnet_ = ui::MakeLabel(group_, QStringLiteral("Label94"), {12, 40, 220, 44}, label);
    lblDevice_ = ui::MakeLabel(group_, QStringLiteral("Label95"), {12, 96, 220, 44}, label);
    const auto field = [this](const QString& name, const QRect& place) {
        auto* f = ui::MakeTextField(group_, name, place, 22, 3, true);
        f->setAlignment(Qt::AlignCenter);
        // The validator allows zero to three digits only. An empty field gets past it but fails
        // the number check on click, and values such as 999 can be typed but are caught by the
        // range check.
        f->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), f));
        return f;
    };
    seSubnetID_default = field(QStringLiteral("seSubnetID_default"), {244, 40, 120, 44});
    seDeviceID_default = field(QStringLiteral("seDeviceID_default"), {244, 96, 120, 44});
    lblMode_ = ui::MakeLabel(group_, QStringLiteral("Label96"), {12, 152, 220, 36}, label);
    const QString radioStyle = QStringLiteral(
        "QRadioButton { color: white; spacing: 10px; } "
        "QRadioButton::indicator { width: 18px; height: 18px; border-radius: 11px; border: 2px solid white;"
        " background: #0b2440; } QRadioButton::indicator:checked { background: #7cfc00; }");
    // Both radio buttons share group_ as parent, so Qt's auto-exclusivity lets only one be checked
    // at a time.
    rdobtnFast_Default = new ui::TouchRadioButton(group_);
    rdobtnFast_Default->setObjectName(QStringLiteral("rdobtnFast_Default"));
    rdobtnFast_Default->setGeometry(244, 152, 500, 36);
    rdobtnFull_Default = new ui::TouchRadioButton(group_);
    rdobtnFull_Default->setObjectName(QStringLiteral("rdobtnFull_Default"));
    rdobtnFull_Default->setGeometry(244, 192, 500, 36);
    for (QRadioButton* r : {rdobtnFast_Default, rdobtnFull_Default}) {
        r->setStyleSheet(radioStyle);
        ui::SetDesignFont(r, ui::DesignFont(17, true));
    }
    // Fast is the preselected mode until the user picks Full.
    rdobtnFast_Default->setChecked(true);
    btnDefaults = ui::MakeTouchButton(group_, QStringLiteral("imgNUVO_Default_settings"),
                                      QStringLiteral("Label97"), {244, 236, 300, 56}, ButtonLook());
    gaugeNUVO_default = new QProgressBar(this);
    gaugeNUVO_default->setObjectName(QStringLiteral("gaugeNUVO_default"));
    gaugeNUVO_default->setGeometry(0, 416, 760, 28);
    // The range starts at 0..kNuvoDefaultSteps; ShowProgress may change the maximum later.
    gaugeNUVO_default->setRange(0, kNuvoDefaultSteps);
    lblCmd = ui::MakeLabel(this, QStringLiteral("lblCmd"), {770, 416, 190, 28}, ui::TextLook(15, true));
    lblHint_defualt_nuvo =
        ui::MakeLabel(this, QStringLiteral("lblHint_defualt_nuvo"), {0, 452, 960, 30}, ui::TextLook(15));
}

void NuvoDefaultsPanel::ConnectHandlers() {
    btnDefaults->OnClick([this] { imgNUVO_Default_settingsClick(); });
    btnDefaults->DisableWhileRunning({rdobtnFast_Default, rdobtnFull_Default});
}

void NuvoDefaultsPanel::LockWhileRunning(std::initializer_list<QWidget*> others) {
    btnDefaults->DisableWhileRunning(others);
}

void NuvoDefaultsPanel::LoadPictures() {
    ui::LoadBlankButtonPicture(btnDefaults->Picture());
}

void NuvoDefaultsPanel::LoadTexts() {
    group_->setTitle(Msg(*this, "00102", "NUVO default settings"));
    Label98->setText(
        Msg(*this, "00103",
            "Writes the six-zone NUVO configuration into the RS232 gateway, loads the matching music "
            "settings and gives every music command row the gateway's address."));
    lblSubnet_->setText(Msg(*this, "00104", "Gateway subnet ID:"));
    lblDevice_->setText(Msg(*this, "00105", "Gateway device ID:"));
    lblMode_->setText(Msg(*this, "00106", "Write:"));
    btnDefaults->Caption()->setText(Msg(*this, "00107", "Load NUVO defaults"));
    lblHint_defualt_nuvo->setText(Msg(*this, "00108", "Please wait: the gateway is being written."));
    rdobtnFast_Default->setText(
        Context().Text(kTransferSection, QStringLiteral("rdobtnFast_Default"), QStringLiteral("Fast")));
    rdobtnFull_Default->setText(
        Context().Text(kTransferSection, QStringLiteral("rdobtnFull_Default"), QStringLiteral("Full")));
}

void NuvoDefaultsPanel::HideProgress() {
    gaugeNUVO_default->hide();
    lblCmd->hide();
    lblHint_defualt_nuvo->hide();
}

void NuvoDefaultsPanel::ShowProgress(int done, int total) {
    // A total of zero or less falls back to kNuvoDefaultSteps as the maximum, and done is clamped
    // to the range. The label still shows the raw numbers: done 7 and total 0 give "7/0", with the
    // bar at 7 out of kNuvoDefaultSteps.
    gaugeNUVO_default->setMaximum(total > 0 ? total : kNuvoDefaultSteps);
    gaugeNUVO_default->setValue(std::clamp(done, 0, gaugeNUVO_default->maximum()));
    lblCmd->setText(QStringLiteral("%1/%2").arg(done).arg(total));
}

void NuvoDefaultsPanel::imgNUVO_Default_settingsClick() {
    // The gateway's address: whole numbers, 0-254 (255 would address every device).
    for (QLineEdit* field : {seSubnetID_default, seDeviceID_default}) {
        bool number = false;
        // Empty or non-numeric text leaves number false. "255" parses but falls outside 0-254, so
        // the range line is shown with X and Y replaced, reading "from 0 to 254".
        const int value = field->text().trimmed().toInt(&number);
        QString problem;
        if (!number)
            problem = Context().Text(QStringLiteral("frmSettings_Channel_Setup"), QStringLiteral("00008"),
                                     QStringLiteral("Please enter a whole number."));
        else if (value < 0 || value > 254)
            problem = Msg(*this, "00001", "Please enter a whole number from X to Y.")
                          .replace(QLatin1Char('X'), QStringLiteral("0"))
                          .replace(QLatin1Char('Y'), QStringLiteral("254"));
        // The subnet field is checked first. The first bad field stops the click, and its text is
        // selected so the user can type over it.
        if (!problem.isEmpty()) {
            OwnerPage().AddMemo(problem);
            field->setFocus();
            field->selectAll();
            return;
        }
    }
    const QString ini = ui::AppPath(QString::fromLatin1(kNuvoGatewayIni));
    const QString database = ui::AppPath(QString::fromLatin1(kNuvoMusicDatabase));
    // Both files are checked before the question, so the dialog appears only when both exist. The
    // missing file's full path goes into the line.
    for (const QString& file : {ini, database})
        if (!QFileInfo(file).isFile()) {
            OwnerPage().AddMemo(Msg(*this, "00054", "The file % is missing.", file));
            return;
        }
    if (Context().Notify().MsgDlg(Msg(*this, "00055", "Load the NUVO default settings?")) != ui::kIdYes)
        return;

    NuvoDefaultsJob job;
    // Parsed again from the fields that just passed the checks, so both values lie in 0-254.
    job.gateway = {seSubnetID_default->text().trimmed().toInt(),
                   seDeviceID_default->text().trimmed().toInt()};
    job.fast = rdobtnFast_Default->isChecked();
    job.iniPath = ini;
    job.databasePath = database;
    // The guard is checked in the progress callback, in the stop callback and after the run, so
    // the panel's widgets are touched only while the page is still open.
    const page::PageGuard guard = OwnerPage().Guard();
    // The displays are reset and shown before the run starts. If the page closes during the run,
    // the return below skips hiding them.
    ShowProgress(0, kNuvoDefaultSteps);
    gaugeNUVO_default->show();
    lblCmd->show();
    lblHint_defualt_nuvo->show();
    // A write the user started: the page's write path keeps the reason of
    // the step that failed first (a statement of the database stages); the
    // closing line names the stage that stopped and that reason.
    QString error;
    // Progress reaches this panel through the callback that RunNuvoDefaults forwards to the
    // gateway stage. The page's RestoreRS232 is passed as that stage.
    const bool ok = OwnerPage().WriteSaying(
        [&] {
            return RunNuvoDefaults(
                Context().Database(), job, MusicPage(*this).RestoreRS232,
                [this, guard](int done, int total) {
                    if (guard.Holds()) ShowProgress(done, total);
                },
                [guard] { return guard.Holds(); }, &error);
        },
        [] { return QString(); }); // the lines follow, once the page is known to be still open
    if (!guard.Holds()) return;
    // One line: the stage that failed and why.
    OwnerPage().AddMemo(
        ok ? Msg(*this, "00056", "The NUVO default settings were loaded.")
           : page::WithFailureReason(Msg(*this, "00057", "The NUVO default settings could not be loaded."),
                                     error.isEmpty() ? OwnerPage().WriteFailureReason() : error));
    // Hidden only after the outcome line has been added. The next run resets and shows them again.
    HideProgress();
}

} // namespace settings::music
