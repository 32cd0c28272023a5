/*
 * Holds the page base. Chrome places the shared background, logos, memo, back button, title and
 * close area; Page builds them and then the subclass's controls in a fixed order in Build. Writes
 * go through WriteSaying, so a failure ends as one memo line or error box, and a press no control
 * took becomes a background click. PageGuard records the shown room and an optional tile key, so
 * work finishing later can tell whether the page is still what it started on. Panel is a frame
 * with the same CreateControls and ConnectHandlers steps, whose texts Page::Build loads.
 */
#include "page.h"

#include "page_ids.h"
#include "page_log.h"

#include "core/bus/bus_state.h"
#include "core/data/data_root.h"
#include "core/data/failure_note.h"
#include "core/ui/controls.h"
#include "core/ui/form_layout.h"
#include "core/ui/keyboard.h"
#include "core/ui/message_log.h"
#include "core/ui/modules.h"
#include "core/ui/notifier.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <exception>

namespace page {

Chrome Chrome::FullPage() {
    Chrome c;
    // Places in the 1024 by 768 design of a full page.
    c.background = QRect(0, 0, 1024, 768);
    c.logo = QRect(12, 8, 180, 56);
    c.projectLogo = QRect(832, 8, 180, 56);
    c.memo = QRect(12, 648, 736, 108);
    c.back = QRect(904, 650, 100, 76);
    c.backCaption = QRect(884, 730, 140, 24);
    return c;
}

Chrome Chrome::FullPageWithClose() {
    Chrome c = FullPage();
    // These names decide whether BuildChrome also sets imgClose and lblClose to the back controls.
    c.backName = QStringLiteral("imgClose");
    c.backCaptionName = QStringLiteral("lblClose");
    return c;
}

Chrome& Chrome::WithTitle() {
    // Returns *this, so it chains on a temporary Chrome, as in
    // Chrome::FullPageWithClose().WithTitle().
    title = QRect(232, 16, 560, 40);
    return *this;
}

Chrome& Chrome::WithCloseArea(const QRect& place) {
    closeArea = place;
    return *this;
}

// ---- Guard --------------------------------------------------------------------

PageGuard::PageGuard(const Page* page, int room, std::function<int()> tileKey)
    : page_(page), room_(room), tileKey_(std::move(tileKey)), keyAtStart_(tileKey_ ? tileKey_() : 0) {}

// False once the page or the application is closing, once another room is shown, or once the tile
// key differs from its value at construction (5 then 7 gives false); without a tile key only the
// first two are checked.
bool PageGuard::Holds() const {
    if (!page_ || page_->Closing()) return false;
    if (page_->ShownRoom() != room_) return false;
    return !tileKey_ || tileKey_() == keyAtStart_;
}

// ---- Page ---------------------------------------------------------------------

Page::Page(const PageContext& context, const QString& formName, const Chrome& chrome, QWidget* parent)
    : QDialog(parent), context_(context), chrome_(chrome) {
    setObjectName(formName);
    resize(1024, 768);
}

Page::~Page() = default;

void Page::Load(const PageArgs&) {}

PageGuard Page::Guard(std::function<int()> tileKey) const {
    return PageGuard(this, ShownRoom(), std::move(tileKey));
}

bool Page::Closing() const {
    // The application-wide flag makes every page count as closing during shutdown.
    return closing_ || BusCloseFlags.AppClosing;
}

void Page::AddMemo(const QString& text) const {
    // A page without a memo drops memo lines without a word.
    if (memo) ui::AddMemoLine(memo, text);
}

bool Page::Write(const std::function<bool()>& write, const QString& failedLine) const {
    return WriteSaying(write, [this, &failedLine] {
        // An empty failedLine falls back to SaveFailedLine; the reason recorded by WriteSaying is
        // appended to the line.
        return WithFailureReason(failedLine.isEmpty() ? SaveFailedLine() : failedLine, writeFailureReason_);
    });
}

bool Page::WriteWithNames(const std::function<bool()>& write, const std::vector<NameWrite>& names,
                          const QString& failedLine) const {
    return Write([&] { return Context().SaveWithNames(write, names); }, failedLine);
}

bool Page::WriteSaying(const std::function<bool()>& write, const std::function<QString()>& failedText) const {
    // Snapshot of the memo, taken to see afterwards whether the write put a line of its own there.
    const QString memoBefore = memo ? memo->toPlainText() : QString();
    bool written = false;
    QStringList leftForStartReasons;
    {
        // The watch collects failures noted while write runs; its reasons are read before the
        // block ends.
        const data::FailureWatch watch;
        try {
            written = write();
        } catch (const std::exception& e) {
            qCWarning(lcPage) << objectName() << "write failed:" << e.what();
            // The exception's text is noted as a failure, so the watch reports it as the reason,
            // and written stays false.
            data::NoteFailure(QString::fromLocal8Bit(e.what()));
        }
        // A reason is kept only after a failure, and the files left for the next start only after
        // a success.
        writeFailureReason_ = written ? QString() : watch.Reason();
        leftForNextStart_ = written ? watch.LeftForStart() : QStringList();
        leftForStartReasons = watch.LeftForStartReasons();
    }
    if (written) {
        // Stored, but a file follows only at the next start: said in a box,
        // which stays when the page closes after its save.
        if (!leftForNextStart_.isEmpty())
            Context().Notify().Message(SavedForNextStartLine(leftForNextStart_, leftForStartReasons), {});
        return true;
    }
    qCWarning(lcPage).noquote() << objectName() << "did not store what was asked:"
                                << (writeFailureReason_.isEmpty() ? QStringLiteral("no reason given")
                                                                  : writeFailureReason_);
    // A page that said why itself while writing gets no second line.
    if (memo && memo->toPlainText() != memoBefore) return false;
    // An empty failure text says nothing at all.
    if (const QString line = failedText(); !line.isEmpty()) SayWriteFailed(line);
    return false;
}

void Page::SayWriteFailed(const QString& line) const {
    // Without a memo, the line is shown in an error box instead.
    if (memo)
        AddMemo(line);
    else
        Context().Notify().Error(line);
}

QString Page::SaveFailedLine() const {
    return Context().Text(QStringLiteral("Public"), QStringLiteral("SaveFailed"),
                          QStringLiteral("The save failed."));
}

QString Page::SavedForNextStartLine(const QStringList& files, const QStringList& reasons) const {
    // A reason as a sentence of its own.
    const auto sentence = [](QString text) {
        // Trims the text and ends it with a full stop: "disk full" becomes "disk full.".
        text = text.trimmed();
        if (!text.isEmpty() && !text.endsWith(QLatin1Char('.'))) text += QLatin1Char('.');
        return text;
    };
    QStringList lines;
    // One file gives one sentence, for example "Saved; a.db is put in place at the next start:
    // locked." after WithFailureReason drops the full stop and sentence adds it back.
    if (files.size() == 1) {
        lines << sentence(
            WithFailureReason(Context()
                                  .Text(QStringLiteral("Public"), QStringLiteral("SavedForNextStart"),
                                        QStringLiteral("Saved; %1 is put in place at the next start."))
                                  .arg(files.first()),
                              reasons.value(0)));
    } else {
        lines << Context().Text(QStringLiteral("Public"), QStringLiteral("SavedForNextStartMany"),
                                QStringLiteral("Saved; these files are put in place at the next start:"));
        // Reasons pair with files by index; a file without a reason shows alone.
        for (int i = 0; i < files.size(); ++i)
            lines << QStringLiteral("- ") + sentence(WithFailureReason(files[i], reasons.value(i)));
    }
    // What the panel shows until then: the names files' new texts are kept
    // in memory, so the new names show now and the old ones after a restart;
    // any other file is read from the disk, where the old one stays (or
    // none, for a new file), also after a restart.
    QStringList names, old, missing;
    for (const QString& file : files) {
        // .ini files are taken as the names files; any other file is sorted by whether it now
        // exists under the data root.
        if (file.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive))
            names << file;
        else if (QFileInfo(data::RootPath(file)).isFile())
            old << file;
        else
            missing << file;
    }
    if (!names.isEmpty())
        lines << Context().Text(
            QStringLiteral("Public"), QStringLiteral("SavedForNextStartNames"),
            QStringLiteral("The panel shows the new names now; after a restart, until the "
                           "file is in place, it shows the old ones."));
    if (!old.isEmpty())
        lines << Context()
                     .Text(QStringLiteral("Public"), QStringLiteral("SavedForNextStartOld"),
                           QStringLiteral("Until then the panel uses %1 as it was, also after a restart."))
                     .arg(old.join(QStringLiteral(", ")));
    if (!missing.isEmpty())
        lines << Context()
                     .Text(QStringLiteral("Public"), QStringLiteral("SavedForNextStartNew"),
                           QStringLiteral("Until then the panel has no %1, also after a restart."))
                     .arg(missing.join(QStringLiteral(", ")));
    // What to do: the file waits beside its place until a start can put it
    // there.
    lines << Context().Text(
        QStringLiteral("Public"), QStringLiteral("SavedForNextStartHelp"),
        QStringLiteral("Mend what refused it (the reason above), then restart the panel."));
    // One line per part, joined with newlines for the message box.
    return lines.join(QLatin1Char('\n'));
}

QString Page::DeleteFailedLine() const {
    return Context().Text(QStringLiteral("Public"), QStringLiteral("DeleteFailed"),
                          QStringLiteral("The delete failed."));
}

QString Page::FailedLine() const {
    return Context().Text(QStringLiteral("Public"), QStringLiteral("00004"), QStringLiteral("Failed."));
}

// With no reason, the line is returned untouched.
QString WithFailureReason(const QString& line, const QString& reason) {
    if (reason.isEmpty()) return line;
    QString head = line.trimmed();
    // Only one final '.' or '!' is dropped: "The save failed." with "disk full" gives "The save
    // failed: disk full".
    if (head.endsWith(QLatin1Char('.')) || head.endsWith(QLatin1Char('!'))) head.chop(1);
    return head + QStringLiteral(": ") + reason;
}

void Page::SayModuleMissing(const char* fileName) const {
    AddMemo(Context()
                .Text(QStringLiteral("Public"), QStringLiteral("ModuleMissing"),
                      QStringLiteral("This part of the panel is not installed: %1 was not found."))
                .arg(ui::ModulePath(fileName)));
}

void Page::ShowKeyboardFor(QWidget* field) {
    // Focus comes first, so the keyboard types into this field.
    if (field) field->setFocus(Qt::OtherFocusReason);
    if (!ui::ShowOnScreenKeyboard(this))
        AddMemo(
            Context().Text("Keyboard", "00001", QStringLiteral("The on-screen keyboard cannot be shown.")));
}

void Page::Build() {
    // Build runs once; a second call does nothing.
    if (built_) return;
    built_ = true;
    BuildChrome();
    CreateControls();
    // Picture and caption of the back button keep their own handlers, but a
    // caption lying on its picture hides it from the finger: there the two
    // are one button.
    const bool captionOnPicture = imgBack && lblBack && chrome_.back && chrome_.backCaption &&
                                  chrome_.back->contains(chrome_.backCaption->center());
    // With FullPage, the caption's centre, about (953, 741), lies below the picture, whose bottom
    // edge is 725, so the picture and caption get separate buttons.
    if (imgBack) {
        backButton_ = new ui::TouchButton(imgBack, captionOnPicture ? lblBack : nullptr);
        backButton_->OnClick([this] { BackClick(); });
    }
    if (lblBack && !captionOnPicture)
        (new ui::TouchButton(nullptr, lblBack))->OnClick([this] { BackCaptionClick(); });
    if (imgProjectLogo)
        (new ui::TouchButton(imgProjectLogo, nullptr))->OnClick([this] { ProjectLogoClick(); });
    if (Image21) (new ui::TouchButton(Image21, nullptr))->OnClick([this] { CloseAreaClick(); });
    // Handlers are connected once the chrome and the page's controls exist. FormCreate runs after
    // LoadChrome, so a page can override the common pictures, and LoadTexts runs after the design
    // positions are applied.
    ConnectHandlers();
    if (chrome_.fullScreen) ui::SetupFullScreenForm(this);
    LoadChrome();
    FormCreate();
    ui::ApplyFormDesignPosition(this);
    LoadTexts();
    // Each panel's texts load after the page's own.
    for (Panel* panel : findChildren<Panel*>())
        panel->LoadTexts();
    // In front of everything the page made, so that a touch there reaches it.
    if (Image21) Image21->raise();
}

void Page::BuildChrome() {
    const Chrome& c = chrome_;
    if (c.background) imgBG = ui::MakeImage(this, QStringLiteral("imgBG"), *c.background);
    if (c.logo) imgLogo = ui::MakeTileImage(this, QStringLiteral("imgLogo"), *c.logo);
    if (c.projectLogo)
        imgProjectLogo = ui::MakeTileImage(this, QStringLiteral("imgProjectLogo"), *c.projectLogo);
    if (c.memo) memo = ui::MakeMemo(this, QStringLiteral("memo"), *c.memo);
    if (c.back) imgBack = ui::MakeTileImage(this, c.backName, *c.back);
    if (c.backCaption) lblBack = ui::MakeLabel(this, c.backCaptionName, *c.backCaption, ui::CaptionLook());
    // imgClose and lblClose are the same controls as imgBack and lblBack, not second ones.
    if (c.backName == QLatin1String("imgClose")) imgClose = imgBack;
    if (c.backCaptionName == QLatin1String("lblClose")) lblClose = lblBack;
    if (c.title) {
        lblTitle = ui::MakeLabel(this, QStringLiteral("lblTitle"), *c.title, ui::CaptionLook());
        // The title's font is set here, in place of the caption look it was made with.
        lblTitle->setFont(QFont(QStringLiteral("Arial"), 20, QFont::Bold));
    }
    // A picture control without a picture draws nothing; shown, it takes
    // the touches on its place (a hidden control would take none).
    if (c.closeArea) Image21 = ui::MakeImage(this, QStringLiteral("Image21"), *c.closeArea);
}

void Page::LoadChrome() {
    if (imgBG &&
        !ui::LoadImagePicture(imgBG, ui::SkinPicture(QStringLiteral("PublicPic/Background/background.jpg"))))
        qCDebug(lcPage) << objectName() << "has no background picture";
    ui::LoadCommonPictures(imgLogo, imgProjectLogo, nullptr, imgBack);
    if (lblBack) {
        ui::SetupRemarkLabel(lblBack);
        // The back caption's text comes from the Public section.
        lblBack->setText(Context().Text(QStringLiteral("Public"), QStringLiteral("00002")));
    }
}

void Page::BackClick() {
    // Closing the dialog rejects it, which passes through done and marks the page as closing.
    close();
}

void Page::done(int result) {
    closing_ = true;
    // A page that changed data closes with kDataChanged whatever result it was given.
    QDialog::done(dataChanged_ ? result::kDataChanged : result);
}

void Page::showEvent(QShowEvent* event) {
    // Reset on every show, so guards hold again on a page shown once more.
    closing_ = false;
    QDialog::showEvent(event);
}

// The presses no control took: a control that does nothing with a press
// passes it on to its page, but so do a touch button's pictures and captions
// (watched, not taking the press) and a disabled control; those are no touch
// on the background.
void Page::mousePressEvent(QMouseEvent* event) {
    backgroundPressed_ = event->button() == Qt::LeftButton;
    // Walks from the widget under the press up to the page; a disabled widget or a touch target on
    // the way makes it no background press.
    for (QWidget* w = childAt(event->position().toPoint()); w && w != this && backgroundPressed_;
         w = w->parentWidget())
        backgroundPressed_ = w->isEnabled() && !ui::IsTouchTarget(w);
    if (!backgroundPressed_) return QDialog::mousePressEvent(event);
    event->accept();
}

void Page::mouseReleaseEvent(QMouseEvent* event) {
    // A release counts only after a background press with the left button.
    if (event->button() != Qt::LeftButton || !backgroundPressed_) return QDialog::mouseReleaseEvent(event);
    backgroundPressed_ = false;
    event->accept();
    // A release outside the page cancels the click.
    if (rect().contains(event->position().toPoint())) BackgroundClick();
}

// ---- Panel --------------------------------------------------------------------

Panel::Panel(Page* page, QWidget* parent, const QString& name, const QRect& place)
    : QFrame(parent), page_(page) {
    // The layout treats a panel class like the design's plain panels.
    ui::RegisterControlClass("page::Panel", ui::ControlClass::Panel);
    // Name and place are those of the design the layout matches against.
    setObjectName(name);
    setGeometry(place);
    setFrameShape(QFrame::NoFrame);
}

void Panel::Build() {
    // Runs once; LoadTexts is not called here but by Page::Build, once the page's own texts are
    // loaded.
    if (built_) return;
    built_ = true;
    CreateControls();
    ConnectHandlers();
}

} // namespace page
