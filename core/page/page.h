// The base of every page, panel and dialog of the panel.
//
// A page owns the shared chrome under its design names (background, logos,
// back button and caption, memo box) and is built in one order: controls,
// handlers, form-create, design positions, texts. A page's constructor ends
// with Build(); everything a page needs from outside comes with its context.
//
// After a nested wait (a bus request, a command list), a handler asks a guard
// taken before the wait whether its page, room and tile are still the ones it
// started with, and stops if not.
#pragma once

#include "page_context.h"

#include <QDialog>
#include <QFrame>
#include <QPointer>
#include <QRect>
#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;

namespace ui {
class TImage;
class TouchButton;
} // namespace ui

namespace page {

class Page;

// Where the shared controls sit on the 1024x768 design; a control without a
// place is not created.
struct Chrome {
    std::optional<QRect> background;  // imgBG
    std::optional<QRect> logo;        // imgLogo
    std::optional<QRect> projectLogo; // imgProjectLogo (touching it closes the page)
    std::optional<QRect> back;        // the back picture (touching it closes the page)
    std::optional<QRect> backCaption; // its caption, [Public] 00002
    std::optional<QRect> memo;        // the message box
    std::optional<QRect> title;       // lblTitle, the page's title (Arial 20 bold, centred)
    std::optional<QRect> closeArea;   // Image21, an invisible area that closes the page
    QString backName = QStringLiteral("imgBack");
    QString backCaptionName = QStringLiteral("lblBack");
    // Full screen (the pages) or a small borderless dialog.
    bool fullScreen = true;

    // The full-screen page: logos on top, the memo box and the back button at
    // the bottom.
    static Chrome FullPage();
    // The same with a close button (imgClose, lblClose) for the back button:
    // the pages opened from the home page's macro and communication tiles.
    static Chrome FullPageWithClose();

    // The page's title over the top of the page, between the logos.
    Chrome& WithTitle();
    // The close area Image21: no picture and nothing drawn, in front of the
    // page's controls, closing the page when touched (the top right corner
    // unless placed elsewhere).
    Chrome& WithCloseArea(const QRect& place = QRect(960, 0, 64, 40));
};

// A snapshot of what a handler started with; see Page::Guard.
class PageGuard {
  public:
    PageGuard(const Page* page, int room, std::function<int()> tileKey);
    // True while the page is open and not closing, the program is not closing,
    // the page shows the same room and the tile shows what it showed.
    bool Holds() const;

  private:
    QPointer<const Page> page_;
    int room_ = 0;
    std::function<int()> tileKey_;
    int keyAtStart_ = 0;
};

class Page : public QDialog {
    Q_OBJECT
  public:
    // formName is the page's design name (its objectName): the section of its
    // texts and the name of its design-position file.
    Page(const PageContext& context, const QString& formName, const Chrome& chrome, QWidget* parent);
    ~Page() override;

    const PageContext& Context() const { return context_; }

    // What the page is opened with, after it was built and before it is
    // shown (a room ID ...). Nothing by default.
    virtual void Load(const PageArgs& args);

    // The room the page shows (0 for pages without rooms); guards compare it.
    virtual int ShownRoom() const { return 0; }
    // Taken before a wait; tileKey tells what the touched tile shows (a light
    // ID ...), compared again by Holds().
    PageGuard Guard(std::function<int()> tileKey = {}) const;
    // True once the page is closing (or the program is).
    bool Closing() const;

    // A numbered line on top of the memo box (nothing without a memo box).
    void AddMemo(const QString& text) const;

    // Runs a write the user started (a save, an add, a modify, a delete, a
    // paste, an import, a restore, an upload) and says on the page when it
    // failed, and why. write answers whether everything was stored; a store
    // writes all of it or nothing (its transaction). While it runs, a
    // data::FailureWatch keeps the reason of the first step that failed (a
    // statement, a transaction, a file that cannot be written); when write
    // answers false, the page says failedLine with the reason after it ("The
    // delete failed: database or disk is full", SayWriteFailed), unless it
    // wrote a line of its own into the memo box while it ran. An empty
    // failedLine is [Public] SaveFailed. Returns what write returned; why it
    // failed is WriteFailureReason(). A write that stored its rows but left
    // a file for the next start to put in place (a rename refused after the
    // commit) is said in a box (SavedForNextStartLine).
    bool Write(const std::function<bool()>& write, const QString& failedLine = {}) const;
    // Write for a store that answers an outcome other than yes or no:
    // write's outcome (failed when write threw), which is a failed write
    // when failedWhen says so (an input the store refused is no failure).
    template <class Outcome, class Fn, class FailedWhen>
    Outcome WriteOutcome(Fn&& write, Outcome failed, FailedWhen&& failedWhen,
                         const QString& failedLine = {}) const {
        Outcome outcome = std::move(failed);
        Write(
            [&] {
                outcome = write();
                return !failedWhen(outcome);
            },
            failedLine);
        return outcome;
    }
    // Write over PageContext::SaveWithNames: the rows write writes and the
    // names, both or neither.
    bool WriteWithNames(const std::function<bool()>& write, const std::vector<NameWrite>& names,
                        const QString& failedLine = {}) const;
    // The same with the whole line made once the write failed (empty: no
    // line), for a page whose line depends on what failed; it reads the
    // reason from WriteFailureReason().
    bool WriteSaying(const std::function<bool()>& write, const std::function<QString()>& failedText) const;
    // The reason of the last write that failed (empty when it gave none or
    // the last write succeeded).
    const QString& WriteFailureReason() const { return writeFailureReason_; }
    // The files the last write stored with its rows but left for the next
    // start to put in place (said in the box of SavedForNextStartLine), as
    // data::ShownPath shows them; empty when it left none.
    const QStringList& LeftForNextStart() const { return leftForNextStart_; }
    // The kit's failure lines: [Public] SaveFailed ("The save failed."),
    // [Public] DeleteFailed ("The delete failed.") and the short [Public]
    // 00004 ("Failed.") of the settings pages' address and name forms.
    QString SaveFailedLine() const;
    // The box after a write that stored its rows but could not put files in
    // place (a rename refused), which the next start does: [Public]
    // SavedForNextStart ("Saved; <file> is put in place at the next
    // start.") with its reason, or SavedForNextStartMany and a line for each
    // file with its own reason; what the panel shows until then (the new
    // names now and the old ones after a restart: SavedForNextStartNames; a
    // file as it was, or none for a new one: SavedForNextStartOld, ...New);
    // and [Public] SavedForNextStartHelp, what to do ("Mend what refused it
    // (the reason above), then restart the panel."). files and reasons go
    // in pairs, as data::FailureWatch keeps them.
    QString SavedForNextStartLine(const QStringList& files, const QStringList& reasons) const;
    QString DeleteFailedLine() const;
    QString FailedLine() const;

    // Says in the memo box that a part of the page cannot work because a
    // module it loads (core/ui/modules.h, ui::ModuleMissing) is missing,
    // naming the library where it was looked for.
    void SayModuleMissing(const char* fileName) const;

    // The page wrote a record (its store said a row changed): however it is
    // closed, it closes with result::kDataChanged, and its opener reads its
    // data again when the result says so (result::DataChanged).
    void MarkDataChanged() { dataChanged_ = true; }
    bool DataChangedMarked() const { return dataChanged_; }

    // The Keyboard button of a page with a text field: the field takes the
    // focus and the on-screen keyboard types into it; where no keyboard can
    // be shown, the memo box says so.
    void ShowKeyboardFor(QWidget* field);

    // The touch button of the back (or close) picture, null without one; a
    // page that frames it while pressed gives it its selection frame. Where
    // the chrome places the caption on the picture (a dialog's Close or
    // Cancel button), the caption is part of it: a touch on either is
    // BackClick.
    ui::TouchButton* BackButton() const { return backButton_; }

    // The shared chrome (null when the page's chrome has no place for it).
    ui::TImage* imgBG = nullptr;
    ui::TImage* imgLogo = nullptr;
    ui::TImage* imgProjectLogo = nullptr;
    ui::TImage* imgBack = nullptr;
    QLabel* lblBack = nullptr;
    QPlainTextEdit* memo = nullptr;
    QLabel* lblTitle = nullptr;
    // The back button under its close names (imgClose, lblClose) when the
    // chrome names it so (FullPageWithClose); the same controls as imgBack
    // and lblBack, null otherwise.
    ui::TImage* imgClose = nullptr;
    QLabel* lblClose = nullptr;
    // The close area (WithCloseArea): shown, with no picture.
    ui::TImage* Image21 = nullptr;

  protected:
    // Runs the build order; the last statement of every page's constructor.
    void Build();

    // The steps, in order. CreateControls makes the page's own controls (the
    // chrome exists already), ConnectHandlers binds them, FormCreate is the
    // page's creation (the chrome's pictures are loaded just before it),
    // LoadTexts fills the captions after the design positions are applied.
    virtual void CreateControls() = 0;
    virtual void ConnectHandlers() {}
    virtual void FormCreate() {}
    virtual void LoadTexts() {}

    // The back picture, its caption, the project logo and the close area
    // close the page; each is a touch button (ui::TouchButton), taking no
    // touch while its handler runs.
    virtual void BackClick();
    virtual void BackCaptionClick() { BackClick(); }
    virtual void ProjectLogoClick() { BackClick(); }
    virtual void CloseAreaClick() { BackClick(); }
    // A touch on the page itself, on nothing that takes touches (the
    // background picture, a caption, a plain panel): nothing by default. A
    // page whose background means something overrides it (a touch beside a
    // grid ends the editing of its row); the background picture stays a
    // picture, and a finger just beside a small button still reaches it.
    virtual void BackgroundClick() {}
    // Says that a write failed: the memo box, or a box on a page without
    // one; a dialog with a hint line of its own says it there.
    virtual void SayWriteFailed(const QString& line) const;

    void done(int result) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void BuildChrome();
    void LoadChrome();

    PageContext context_;
    Chrome chrome_;
    ui::TouchButton* backButton_ = nullptr;
    bool built_ = false;
    bool backgroundPressed_ = false;
    bool closing_ = false;
    bool dataChanged_ = false;
    mutable QString writeFailureReason_;
    mutable QStringList leftForNextStart_;
};

// A failure line followed by its reason: "The save failed: database or disk
// is full" (a full stop or "!" at the line's end dropped); the line alone
// when there is no reason.
QString WithFailureReason(const QString& line, const QString& reason);

// A part of a page in a class of its own (a panel of the zone page ...). Its
// controls and handlers are built when the page adds it (AddPanel), its texts
// in the page's texts step; it
// reaches the page's context, memo box and guard through its page.
class Panel : public QFrame {
    Q_OBJECT
  public:
    Panel(Page* page, QWidget* parent, const QString& name, const QRect& place);

    Page& OwnerPage() const { return *page_; }
    const PageContext& Context() const { return page_->Context(); }

    // Runs CreateControls and ConnectHandlers once; the page runs LoadTexts
    // in its own texts step.
    void Build();

  protected:
    friend class Page;
    virtual void CreateControls() {}
    virtual void ConnectHandlers() {}
    virtual void LoadTexts() {}

  private:
    Page* page_;
    bool built_ = false;
};

// Creates and builds a panel of a page: AddPanel<LightsPanel>(page, parent, "panLighting", place, ...).
template <class P, class... Args>
P* AddPanel(Page* page, QWidget* parent, const QString& name, const QRect& place, Args&&... args) {
    auto* panel = new P(page, parent, name, place, std::forward<Args>(args)...);
    panel->Build();
    return panel;
}

} // namespace page
