/*
 * Three dialog pages of the video library: adding or renaming a folder, adding an online-TV
 * channel to a folder, and importing a shared folder's videos into one. Shared helpers build their
 * frameless chrome, captions, fields, hint lines and picture-with-caption buttons. Each write
 * first asks LibraryNotOpenWriteLine and stops with its line when that is not empty. It then runs
 * the database call through WriteOutcome or WriteSaying and turns the result into a line in the
 * dialog. done() reports kDataChanged after a saved folder, after any added channel, and after any
 * finished import run.
 */
#include "library_dialogs.h"

#include "library_log.h"
#include "library_pictures.h"

#include "core/data/database.h"
#include "core/page/page_ids.h"
#include "core/ui/controls.h"
#include "core/ui/language_files.h"
#include "core/ui/notifier.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

namespace {

// The dialog's chrome: a background over the whole w by h dialog, and the back control with its
// caption both at close, named as the cancel button; not full screen.
page::Chrome DialogChrome(int w, int h, const QRect& close) {
    page::Chrome c;
    c.background = QRect(0, 0, w, h);
    c.back = close;
    c.backCaption = close;
    c.backName = QStringLiteral("btnCancel");
    c.backCaptionName = QStringLiteral("lblCancel");
    c.fullScreen = false;
    return c;
}

// Captions share one look: size 16, bold, left and vertically centred unless align says otherwise.
QLabel* Caption(QWidget* parent, const char* name, const QRect& place, const QString& text,
                Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    return ui::MakeLabel(parent, name, place, ui::TextLook(16, true, align), text);
}

QLineEdit* Edit(QWidget* parent, const char* name, const QRect& place) {
    return ui::MakeTextField(parent, name, place, 16);
}

// The line where a dialog says how its last step ended: red, and wrapping so a long reason stays
// inside its box.
QLabel* Hint(QWidget* parent, const QRect& place) {
    QLabel* hint = ui::MakeLabel(parent, "lblHint", place, ui::TextLook(14, true));
    hint->setStyleSheet(QStringLiteral("color: #ff4040"));
    hint->setWordWrap(true);
    return hint;
}

// A text button: the blank button picture with its caption on it.
ui::TouchButton* TextButton(QWidget* parent, const char* picture, const char* caption, const QRect& place,
                            const QString& text, ui::TImage** image, QLabel** label) {
    *image = ui::MakeImage(parent, picture, place);
    *label = ui::MakeLabel(parent, caption, place, ui::TextLook(16, true, Qt::AlignCenter), text);
    // Picture and caption take the same rectangle; the returned TouchButton joins them into one
    // button, and the out-parameters hand both widgets to the dialog's fields.
    return new ui::TouchButton(*image, *label);
}

} // namespace

// ---- Folder dialog -------------------------------------------------------------------

TfrmAddFolder_Video::TfrmAddFolder_Video(const page::PageContext& context, QWidget* parent)
    : page::Page(context, QStringLiteral("frmAddFolder_Video"), DialogChrome(460, 220, {250, 150, 120, 44}),
                 parent) {
    Build();
}

void TfrmAddFolder_Video::CreateControls() {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(460, 220);
    lblTitle = Caption(this, "lblTitle", {0, 10, 460, 30}, QStringLiteral("Add folder"), Qt::AlignCenter);
    lblFolderName = Caption(this, "lblFolderName", {20, 56, 130, 34}, QStringLiteral("Folder name:"));
    editFolderName = Edit(this, "editFolderName", {150, 56, 290, 34});
    editFolderName->setMaxLength(50);
    lblHint = Hint(this, {20, 98, 420, 44});
    // btnConfirm is made only in ConnectHandlers; LoadTexts loads its picture and so needs
    // ConnectHandlers to have run first.
    btnConfirm = nullptr;
}

void TfrmAddFolder_Video::ConnectHandlers() {
    TextButton(this, "btnConfirm", "lblConfirm", {90, 150, 120, 44}, QStringLiteral("OK"), &btnConfirm,
               &lblConfirm)
        ->OnClick([this] { btnConfirmClick(); });
    // Enter in the name field confirms just as the OK button does.
    connect(editFolderName, &QLineEdit::returnPressed, this, &TfrmAddFolder_Video::btnConfirmClick);
}

void TfrmAddFolder_Video::LoadTexts() {
    ui::LoadBlankButtonPicture(btnConfirm);
    // imgBack and lblBack are checked for null before the chrome's cancel control gets the blank
    // button picture and its caption.
    if (imgBack) ui::LoadBlankButtonPicture(imgBack);
    lblConfirm->setText(Context().Text("MSG_New", "00123", "OK"));
    if (lblBack) {
        ui::ApplyLook(lblBack, ui::TextLook(16, true, Qt::AlignCenter));
        lblBack->setText(Context().Text("MSG_New", "00124", "Cancel"));
    }
    lblFolderName->setText(Context().Text("MSG_New", "00125", "Folder name:"));
    lblHint->clear();
}

void TfrmAddFolder_Video::Load(const page::PageArgs& args) {
    SetupFolderDialog(page::ArgsAs<media::FolderDialogArgs>(args));
}

void TfrmAddFolder_Video::SetupFolderDialog(const media::FolderDialogArgs& args) {
    args_ = args;
    // A rename starts from the current name; adding leaves the field as it is.
    if (args.mode == kRename) {
        lblTitle->setText(Context().Text("MSG_New", "00122", "Change folder name"));
        editFolderName->setText(args.name);
    } else {
        lblTitle->setText(Context().Text("MSG_New", "00121", "Add folder"));
    }
}

void TfrmAddFolder_Video::SayWriteFailed(const QString& line) const {
    lblHint->setText(line);
}

void TfrmAddFolder_Video::btnConfirmClick() {
    const auto kind = static_cast<media::Kind>(args_.kind);
    const QSqlDatabase db = data::SharedDatabase.MediaConnection();
    // Nothing is written when the library is not open for writing: its line goes into the hint and
    // the dialog stays open.
    if (const QString line = media::LibraryNotOpenWriteLine(db); !line.isEmpty()) return SayWriteFailed(line);
    // The predicate marks Failed and NotFound as failures, the two cases the switch below leaves
    // without a hint of its own.
    const media::FolderOutcome out = WriteOutcome(
        [&] {
            return args_.mode == kRename
                       ? media::RenameFolder(db, kind, args_.folderID, editFolderName->text())
                       : media::AddFolder(db, kind, args_.folderID, editFolderName->text());
        },
        media::FolderOutcome{},
        [](const media::FolderOutcome& o) {
            return o.Result == media::FolderResult::Failed || o.Result == media::FolderResult::NotFound;
        },
        Context().Text("20091010", "00002", "Failed. Please try again."));
    switch (out.Result) {
    // Only a saved folder closes the dialog; SavedID keeps the folder's ID after it closes.
    case media::FolderResult::Done:
        SavedID = out.ID;
        done(page::result::kDataChanged);
        return;
    // The remaining cases keep the dialog open with the reason in the hint, so the name can be
    // corrected.
    case media::FolderResult::EmptyName:
        lblHint->setText(Context().Text("MSG_New", "00074", "Please type a folder name."));
        return;
    case media::FolderResult::NameInUse:
        lblHint->setText(
            Context().Text("MSG_New", "00075", "A folder of that name is already on this level."));
        return;
    case media::FolderResult::TooDeep:
        lblHint->setText(QStringLiteral("No more folder levels can be added here."));
        return;
    case media::FolderResult::NotFound:
    case media::FolderResult::Failed:
        return; // said with its reason
    }
}

// ---- Add-channel dialog ------------------------------------------------------------

TfrmAddURL::TfrmAddURL(const page::PageContext& context, QWidget* parent)
    : page::Page(context, QStringLiteral("frmAddURL"), DialogChrome(520, 330, {290, 262, 120, 44}), parent) {
    Build();
}

void TfrmAddURL::CreateControls() {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(520, 330);
    lblTitle = Caption(this, "lblTitle", {0, 10, 520, 30}, QStringLiteral("Add online TV"), Qt::AlignCenter);
    // The folder's name, set in Load.
    lblCategoryName = Caption(this, "lblCategoryName", {20, 48, 480, 28}, {});
    Caption(this, "Label1", {20, 86, 130, 34}, QStringLiteral("TV Name:"));
    editTVName = Edit(this, "editTVName", {150, 86, 350, 34});
    editTVName->setMaxLength(50);
    Caption(this, "Label2", {20, 128, 130, 34}, QStringLiteral("URL:"));
    editURL = Edit(this, "editURL", {150, 128, 350, 34});
    Caption(this, "Label3", {20, 170, 130, 34}, QStringLiteral("Start letter:"));
    cboStartLetter = new QComboBox(this);
    cboStartLetter->setObjectName("cboStartLetter");
    cboStartLetter->setGeometry(150, 170, 90, 34);
    lblHint = Hint(this, {20, 210, 480, 44});
}

void TfrmAddURL::ConnectHandlers() {
    TextButton(this, "btnAdd", "lblAdd", {110, 262, 120, 44}, QStringLiteral("Add"), &btnAdd, &lblAdd)
        ->OnClick([this] { btnAddClick(); });
    // Typing a name picks the start letter from its first character. For "bbc one" that character
    // upper-cased is 'B', and the combo box selects the item "B"; if there is none, findText gives
    // -1 and the selection is cleared. An empty name, or one starting with anything outside A-Z,
    // leaves the choice as it was.
    connect(editTVName, &QLineEdit::textChanged, this, [this](const QString& name) {
        lblHint->clear();
        const QChar first = name.isEmpty() ? QChar() : name.at(0).toUpper();
        if (first >= QLatin1Char('A') && first <= QLatin1Char('Z'))
            cboStartLetter->setCurrentIndex(cboStartLetter->findText(QString(first)));
    });
    // Any change of input clears the last outcome, so it is not shown beside input it was not
    // about.
    connect(editURL, &QLineEdit::textChanged, lblHint, &QLabel::clear);
    connect(cboStartLetter, &QComboBox::currentIndexChanged, lblHint, &QLabel::clear);
}

void TfrmAddURL::FormCreate() {
    cboStartLetter->addItems(media::ReadLetters(data::SharedDatabase.MediaConnection()));
    // No letter is chosen until the user picks one or types a name; an unset choice is filled in
    // from the name when the channel is added.
    cboStartLetter->setCurrentIndex(-1);
}

void TfrmAddURL::LoadTexts() {
    ui::LoadBlankButtonPicture(btnAdd);
    if (imgBack) ui::LoadBlankButtonPicture(imgBack);
    if (lblBack) {
        ui::ApplyLook(lblBack, ui::TextLook(16, true, Qt::AlignCenter));
        lblBack->setText(QStringLiteral("Close"));
    }
    lblHint->clear();
}

void TfrmAddURL::Load(const page::PageArgs& args) {
    args_ = page::ArgsAs<media::ChannelDialogArgs>(args);
    lblCategoryName->setText(args_.folderName);
}

void TfrmAddURL::btnAddClick() {
    // The busy cursor lasts until the method returns, by whichever path.
    const ui::BusyCursor busy;
    if (const QString line = media::LibraryNotOpenWriteLine(data::SharedDatabase.MediaConnection());
        !line.isEmpty())
        return SayWriteFailed(line);
    media::Channel channel;
    // Name and URL are stored without surrounding whitespace.
    channel.TVName = editTVName->text().trimmed();
    channel.URL = editURL->text().trimmed();
    // With no letter chosen, StartLetterOf takes the start letter from the trimmed name.
    channel.StartLetter = cboStartLetter->currentIndex() < 0 ? media::StartLetterOf(channel.TVName)
                                                             : cboStartLetter->currentText();
    channel.CategoryID = args_.folderID;
    switch (WriteOutcome([&] { return media::AddChannel(data::SharedDatabase.MediaConnection(), channel); },
                         media::ItemResult::Failed, media::WriteFailed,
                         Context().Text("20091010", "00002", "Failed. Please try again."))) {
    // A saved channel keeps the dialog open for the next one. The fields are cleared before the
    // hint is set, because each clear fires a handler above that empties the hint; in the other
    // order "Saved." would vanish at once.
    case media::ItemResult::Saved:
        ++Added;
        editTVName->clear();
        editURL->clear();
        cboStartLetter->setCurrentIndex(-1);
        lblHint->setText(Context().Text("MSG_New", "00062", "Saved."));
        return;
    case media::ItemResult::EmptyName:
        lblHint->setText(Context().Text("MSG_New", "00058", "Please type a name."));
        return;
    case media::ItemResult::NameInUse:
        lblHint->setText(Context().Text("MSG_New", "00060", "That name is in use already."));
        return;
    default:
        return; // said with its reason
    }
}

void TfrmAddURL::SayWriteFailed(const QString& line) const {
    lblHint->setText(line);
}

void TfrmAddURL::done(int result) {
    // One added channel is enough for the dialog to report changed data, however it is closed.
    page::Page::done(Added > 0 ? page::result::kDataChanged : result);
}

// ---- Import dialog -----------------------------------------------------------------------

TfrmImportVideo::TfrmImportVideo(const page::PageContext& context, QWidget* parent)
    : page::Page(context, QStringLiteral("frmImportVideo"), DialogChrome(640, 400, {380, 330, 150, 48}),
                 parent) {
    Build();
}

void TfrmImportVideo::CreateControls() {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(640, 400);
    setWindowTitle(QStringLiteral("Import Videos"));
    lblTitle = Caption(this, "lblTitle", {0, 10, 640, 30},
                       QStringLiteral("Import all videos from your specific directory"), Qt::AlignCenter);
    Caption(this, "Label1", {20, 54, 110, 34}, QStringLiteral("From URL:"));
    editFrom = Edit(this, "editFrom", {130, 54, 420, 34});
    // The field starts with the two backslashes of a share path, ready for the computer name.
    editFrom->setText(QStringLiteral("\\\\"));
    imgKeyboard = ui::MakeTileImage(this, "imgKeyboard", {560, 50, 60, 42});
    QLabel* help = ui::MakeLabel(this, "lblHelp", {130, 92, 490, 44}, ui::TextLook(13, false));
    help->setText(
        QStringLiteral("(\\\\ComputerName\\SharedFolder ,  or  \\\\IPAddress\\SharedFolder)\nfor example: "
                       "\\\\mediaserver\\videos"));
    help->setStyleSheet(QStringLiteral("color: #ff4040"));
    Caption(this, "Label2", {20, 146, 110, 30}, QStringLiteral("To:"));
    lblDst = Caption(this, "lblDst", {130, 146, 490, 30}, {});
    barImport = new QProgressBar(this);
    barImport->setObjectName("barImport");
    barImport->setGeometry(20, 190, 600, 22);
    // A range of 0 to 0 makes the bar a busy indicator with no percentage; it is shown only while
    // an import runs.
    barImport->setRange(0, 0);
    barImport->hide();
    // This label shows first the path being read and then the import's final report.
    lblCurPathofReading =
        ui::MakeLabel(this, "lblCurPathofReading", {20, 218, 600, 100}, ui::TextLook(13, false));
    lblCurPathofReading->setWordWrap(true);
    lblCurPathofReading->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TfrmImportVideo::ConnectHandlers() {
    TextButton(this, "imgStartImport", "lblStartToImport", {110, 330, 150, 48},
               QStringLiteral("Start to import"), &imgStartImport, &lblStartToImport)
        ->OnClick([this] { imgStartImportClick(); });
    // The keyboard picture calls ShowKeyboardFor on the source field.
    connect(imgKeyboard, &ui::TImage::clicked, this, [this] { ShowKeyboardFor(editFrom); });
}

void TfrmImportVideo::FormCreate() {
    ui::LoadKeyboardPicture(imgKeyboard);
}

void TfrmImportVideo::LoadTexts() {
    ui::LoadBlankButtonPicture(imgStartImport);
    if (imgBack) ui::LoadBlankButtonPicture(imgBack);
    if (lblBack) {
        ui::ApplyLook(lblBack, ui::TextLook(16, true, Qt::AlignCenter));
        lblBack->setText(QStringLiteral("Close"));
    }
    lblCurPathofReading->clear();
}

void TfrmImportVideo::Load(const page::PageArgs& args) {
    SetImportTarget(page::ArgsAs<media::ImportDialogArgs>(args));
}

void TfrmImportVideo::SetImportTarget(const media::ImportDialogArgs& args) {
    args_ = args;
    lblDst->setText(args.destination);
}

void TfrmImportVideo::imgStartImportClick() {
    // The progress callback runs processEvents, so a second touch can arrive while an import runs;
    // that touch is ignored.
    if (running_) return;
    lblCurPathofReading->clear();
    // Nothing is read of the share, nor asked, when nothing could be stored.
    if (const QString line = media::LibraryNotOpenWriteLine(data::SharedDatabase.MediaConnection());
        !line.isEmpty()) {
        lblCurPathofReading->setText(line);
        return;
    }
    // Each check that fails leaves its reason on the status line and returns before the question
    // is asked.
    const media::ShareCheck check = media::CheckSharePath(editFrom->text());
    if (!check.Ok) {
        lblCurPathofReading->setText(check.Message);
        return;
    }
    // Every video's stored path would begin with what a client receives otherwise.
    if (const QString why = media::WhyPathCannotTravel(check.Share); !why.isEmpty()) {
        lblCurPathofReading->setText(QStringLiteral("The URL ") + why);
        return;
    }
    // The share must have a local mount path in this panel's mount list, and Run is given that
    // mount.
    const std::optional<media::MountedShare> local =
        media::FindMount(media::ReadShareMounts(media::ShareMountsFile()), check.Share);
    if (!local) {
        lblCurPathofReading->setText(QStringLiteral("This panel has no mount path for %1 (Video/Shares.ini, "
                                                    "[SharedFolders]).")
                                         .arg(check.Share));
        return;
    }
    const QString question =
        QStringLiteral("Are you sure you want to import all the videos from '%1' under category "
                       "'%2'?")
            .arg(editFrom->text(), args_.destination);
    // Any answer but Yes, Cancel included, stops here.
    if (Context().Notify().YesNoCancel(this, question, {}) != ui::kIdYes) return;

    // From here the controls that could start another import or change the source stay disabled
    // until Run returns.
    running_ = true;
    cancel_ = false;
    editFrom->setEnabled(false);
    imgStartImport->setEnabled(false);
    lblStartToImport->setEnabled(false);
    barImport->show();
    // processEvents inside the walk can let the dialog be destroyed; self then turns null, and
    // both the cancel check and the code after Run look at it.
    const QPointer<TfrmImportVideo> self(this);
    media::VideoImporter importer(data::SharedDatabase.MediaConnection(), media::PictureFolder());
    QElapsedTimer shown;
    // With paths arriving at 0, 20 and 60 ms, the first is shown because the timer is not yet
    // valid, the second is skipped, and the third is shown and restarts the timer.
    importer.OnProgress = [this, &shown](const QString& path) {
        // The page stays painted and Close stays touchable while the walk
        // runs: the first path at once, then one every 50 ms.
        if (shown.isValid() && shown.elapsed() < 50) return;
        shown.start();
        lblCurPathofReading->setText(path);
        QApplication::processEvents();
    };
    // The walk stops when the dialog is gone, Close was touched (cancel_), or the page is closing.
    importer.Cancelled = [this, self] { return !self || cancel_ || Closing(); };
    // A write the user started: the dialog's own line below says how it
    // ended, a failure with the reason of the step that failed.
    media::ImportReport report;
    WriteSaying(
        [&] {
            report = importer.Run(*local, check.Share, {args_.folderID, args_.level});
            // True for a cancelled run as well as a saved one; only a run that was neither returns
            // false.
            return report.Cancelled || report.Saved();
        },
        [] { return QString(); });
    // Nothing of the dialog is touched when it was destroyed during the run.
    if (!self) return;
    LastReport = std::move(report);
    // Every finished run, a cancelled or failed one too, makes done() report kDataChanged.
    changed_ = true;
    running_ = false;
    barImport->hide();
    editFrom->setEnabled(true);
    imgStartImport->setEnabled(true);
    lblStartToImport->setEnabled(true);
    // A cancelled or failed import was undone as a whole: it says so, and
    // not what it had read before.
    QString line;
    if (LastReport.Cancelled)
        line = QStringLiteral("Cancelled: nothing was imported.");
    else if (!LastReport.Saved())
        line = QStringLiteral("Failed, nothing was imported: %1.").arg(LastReport.Failure);
    else
        line = QStringLiteral("Finished: %1.").arg(LastReport.Counts());
    // Stored, but pictures whose rename was refused wait for the next start
    // (the box said which and why).
    if (const QStringList& left = LeftForNextStart(); !left.isEmpty())
        line += left.size() == 1
                    ? QStringLiteral("\n%1 is put in place at the next start.").arg(left.first())
                    : QStringLiteral("\n%1 pictures are put in place at the next start.").arg(left.size());
    // At most three problems are listed: with five, three lines follow and then "(2 more)".
    for (const QString& problem : LastReport.Problems.mid(0, 3))
        line += QLatin1Char('\n') + problem;
    if (LastReport.Problems.size() > 3)
        line += QStringLiteral("\n(%1 more)").arg(LastReport.Problems.size() - 3);
    lblCurPathofReading->setText(line);
}

void TfrmImportVideo::BackClick() {
    // Close during an import cancels it, and the import is undone; the dialog
    // stays open to say so.
    if (running_) {
        cancel_ = true;
        return;
    }
    page::Page::BackClick();
}

void TfrmImportVideo::done(int result) {
    // A close while importing only asks the walk to stop; the dialog closes when it is asked again
    // after the run.
    if (running_) {
        cancel_ = true;
        return;
    }
    page::Page::done(changed_ ? page::result::kDataChanged : result);
}
