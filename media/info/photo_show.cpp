/*
 * Runs a full-screen slide show over the entries of the Photos folder in the data root. FormCreate
 * lists and sorts those entries once with PhotoEntries; each tick of timer then takes the entry at
 * the shared PhotoState position and loads it through ShowEntry only when IsPhoto accepts it. The
 * position lives outside the page, so reopening the page carries on from the last entry. Play,
 * pause and exit lie over the picture. A press on one of them frames the touched control and stops
 * timer2; a release restarts timer2, and timer2Timer hides the controls once kHideMs has passed
 * since that release. FormCreate uses the timers and images that CreateControls builds.
 */
#include "photo_show.h"

#include "info_log.h"

#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/ui/controls.h"
#include "core/ui/selection_frame.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QSqlQuery>
#include <QTimer>
#include <algorithm>

namespace info {

// The one state for the whole run: timerTimer reads and advances SlidePosition, and
// ResetPhotoState puts it back to 0.
TPhotoState PhotoState;

// Restores the defaults, so the next show starts again at entry 0.
void ResetPhotoState() {
    PhotoState = TPhotoState{};
}

QStringList PhotoEntries(const QString& folder) {
    QStringList entries;
    // Takes files and folders, hidden and system ones included, but not "." or "..". The listing
    // comes unsorted because the sort below sets the order.
    QFileInfoList found = QDir(folder).entryInfoList(
        {QStringLiteral("*")}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDir::Unsorted);
    // By name whatever the case ("b.jpg" before "C.jpg"); names that differ
    // only in case keep one fixed order.
    std::sort(found.begin(), found.end(), [](const QFileInfo& a, const QFileInfo& b) {
        const int byName = QString::compare(a.fileName(), b.fileName(), Qt::CaseInsensitive);
        // For example, "A.jpg" and "a.jpg" compare equal without case, so the case-sensitive
        // compare decides; 'A' sorts below 'a', so "A.jpg" comes first.
        return byName != 0 ? byName < 0 : a.fileName() < b.fileName();
    });
    // A folder becomes "[name]", for example "Trips" becomes "[Trips]". IsPhoto relies on that
    // leading bracket to refuse folders.
    for (const QFileInfo& fi : found)
        entries << (fi.isDir() ? QStringLiteral("[%1]").arg(fi.fileName()) : fi.fileName());
    return entries;
}

bool IsPhoto(const QString& entry) {
    // Folder entries are refused before any suffix is looked at.
    if (entry.startsWith('[')) return false;
    // The suffix is the text after the last dot, lowered, so "IMG.JPG" passes and "a.tar.jpg"
    // gives "jpg".
    const QString ext = QFileInfo(entry).suffix().toLower();
    return ext == QLatin1String("jpg") || ext == QLatin1String("jpeg") || ext == QLatin1String("bmp");
}

} // namespace info

namespace {

// The stored interval in ms; 0 when the table holds no row or no whole number.
int StoredInterval(const QSqlDatabase& db) {
    QSqlQuery query(db);
    if (!data::PrepareExec(query, "select PhotoTimerInterval from PhotoTimerInterval") || !query.next())
        return 0;
    bool ok = false;
    // The stored text is trimmed before parsing, so " 3000 " gives 3000. "3s" fails the parse and
    // gives 0, which means no slide show.
    const int ms = query.value(0).toString().trimmed().toInt(&ok);
    return ok ? ms : 0;
}

} // namespace

TfrmPhoto::TfrmPhoto(const page::PageContext& context, QWidget* parent)
    : page::Page(context, QStringLiteral("frmPhoto"), page::Chrome{}.WithCloseArea(), parent) {
    Build();
}

TfrmPhoto::~TfrmPhoto() = default;

void TfrmPhoto::CreateControls() {
    setStyleSheet(QStringLiteral("TfrmPhoto { background: black; }"));
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    // The picture covers the whole 1024x768 page.
    imgPhoto = ui::MakeImage(this, "imgPhoto", {0, 0, 1024, 768}, true);
    imgPhoto->SetAutoSize(false);
    imgPlay = ui::MakeTileImage(this, "imgPlay", {20, 670, 80, 80});
    imgPause = ui::MakeTileImage(this, "imgPause", {120, 670, 80, 80});
    imgExit = ui::MakeTileImage(this, "imgExit", {884, 680, 120, 60});
    // The caption has the same rectangle as imgExit, so it lies over the blank button picture.
    lblExit =
        ui::MakeLabel(this, "lblExit", {884, 680, 120, 60}, ui::TextLook(18, true, Qt::AlignCenter), "Exit");
    frame_ = std::make_unique<ui::SelectionFrame>(this, "shapeLeft", "shapeRight", "shapeTop", "shapeBottom");
    timer = new QTimer(this);
    timer->setObjectName("timer");
    timer2 = new QTimer(this);
    timer2->setObjectName("timer2");
}

void TfrmPhoto::ConnectHandlers() {
    connect(timer, &QTimer::timeout, this, &TfrmPhoto::timerTimer);
    connect(timer2, &QTimer::timeout, this, &TfrmPhoto::timer2Timer);
    connect(imgPlay, &ui::TImage::clicked, this, &TfrmPhoto::imgPlayClick);
    connect(imgPause, &ui::TImage::clicked, this, &TfrmPhoto::imgPauseClick);
    for (ui::TImage* image : {imgPlay, imgPause}) {
        // Because every press stops timer2 and every release restarts it, the controls never hide
        // while a finger is down.
        connect(image, &ui::TImage::pressed, this, [this, image] { Pressed(image); });
        connect(image, &ui::TImage::released, this, &TfrmPhoto::Released);
    }
    // Exit, picture or caption, stays framed once touched (the page closes).
    auto* exit = new ui::TouchButton(imgExit, lblExit);
    exit->OnClick([this] { reject(); });
    connect(exit, &ui::TouchButton::pressed, this, [this] { Pressed(imgExit); });
    connect(exit, &ui::TouchButton::released, this, &TfrmPhoto::Released);
    // The picture is a touch button with no caption. Its press frames nothing, because Pressed
    // gets nullptr, but it still stops timer2.
    auto* photo = new ui::TouchButton(imgPhoto, nullptr);
    photo->OnClick([this] { imgPhotoClick(); });
    connect(photo, &ui::TouchButton::pressed, this, [this] { Pressed(nullptr); });
    connect(photo, &ui::TouchButton::released, this, &TfrmPhoto::Released);
    // Closed once the double touch has been handled to its end.
    connect(photo, &ui::TouchButton::doubleClicked, this,
            [this] { QTimer::singleShot(0, this, &QDialog::reject); });
}

void TfrmPhoto::FormCreate() {
    // Read once per opening, so a file added during the show is not shown until the page opens
    // again.
    Entries = info::PhotoEntries(data::RootPath(QStringLiteral("Photos")));
    ui::LoadSkinPicture(imgPlay, "PublicPic/play.jpg");
    ui::LoadSkinPicture(imgPause, "PublicPic/pause.jpg");
    ui::LoadBlankButtonPicture(imgExit);
    IntervalMs = StoredInterval(Context().Database());
    // The state starts as playing even when there is no interval, so shown controls frame imgPlay.
    PlayState = kPlaying;
    // timer2 keeps firing every kHideMs. timer2Timer itself measures the time since the last
    // release, so a tick soon after a touch does not hide the controls.
    timer2->setInterval(kHideMs);
    ShowControls(false);
    if (IntervalMs <= 0) {
        // Without an interval there is no slide show: the first picture stays.
        for (const QString& entry : Entries)
            if (info::IsPhoto(entry) && ShowEntry(entry)) break;
        return;
    }
    timer->setInterval(IntervalMs);
    timer->start();
    // Called once straight after start, so a picture appears at once instead of after the first
    // interval.
    timerTimer();
}

void TfrmPhoto::LoadTexts() {
    lblExit->setText(Context().Text("Photos", "00001", "Exit"));
}

bool TfrmPhoto::ShowEntry(const QString& entry) {
    // When SafeJoin gives no path or the load fails, nothing changes on screen.
    const std::optional<QString> path = data::SafeJoin(data::RootPath(QStringLiteral("Photos")), entry);
    if (!path || !ui::LoadImagePicture(imgPhoto, *path)) {
        // A picture that cannot be read is passed over; the one before stays.
        qCInfo(lcInfo) << "photo not shown:" << entry;
        return false;
    }
    // ShownEntry changes only after a successful load.
    ShownEntry = entry;
    return true;
}

void TfrmPhoto::timerTimer() {
    // With no entries the position is left untouched.
    if (Entries.isEmpty()) return;
    int& position = info::PhotoState.SlidePosition;
    // An out-of-range position wraps to 0. With 5 entries, position 5 (reached after the last
    // entry, or left over from a fuller folder) shows entry 0 next.
    if (position < 0 || position >= Entries.size()) position = 0;
    const QString entry = Entries.at(position);
    // A folder, another file or an unreadable picture still uses up one turn, and the screen keeps
    // the picture before it.
    if (info::IsPhoto(entry)) ShowEntry(entry);
    ++position;
}

void TfrmPhoto::imgPlayClick() {
    PlayState = kPlaying;
    // Without an interval, Play only records the state.
    if (IntervalMs <= 0) return;
    // QTimer::start restarts a running timer, so Play while already playing resets the interval
    // and also moves on one entry at once.
    timer->start();
    timerTimer();
}

void TfrmPhoto::imgPauseClick() {
    PlayState = kPaused;
    // The position stays in PhotoState, so Play resumes from the next entry.
    timer->stop();
}

bool TfrmPhoto::ControlsShown() const {
    // imgPlay stands for all four controls, because ShowControls always shows or hides them
    // together.
    return !imgPlay->isHidden();
}

void TfrmPhoto::imgPhotoClick() {
    ShowControls(!ControlsShown());
}

void TfrmPhoto::ShowControls(bool show) {
    for (QWidget* w : std::initializer_list<QWidget*>{imgPlay, imgPause, imgExit, lblExit})
        w->setVisible(show);
    if (!show) {
        frame_->Hide();
        return;
    }
    // The frame goes on the button for the current state: imgPause when paused, otherwise imgPlay.
    frame_->Show(PlayState == kPaused ? imgPause : imgPlay);
}

void TfrmPhoto::Pressed(QWidget* target) {
    if (target) frame_->Show(target);
    timer2->stop();
}

void TfrmPhoto::Released() {
    lastRelease_ = Context().Now();
    timer2->start();
}

void TfrmPhoto::timer2Timer() {
    // For example, after a release at 0 ms the tick at 2000 ms finds 2000 ≥ kHideMs and hides the
    // controls.
    if (ControlsShown() && lastRelease_.isValid() && lastRelease_.msecsTo(Context().Now()) >= kHideMs)
        ShowControls(false);
}
