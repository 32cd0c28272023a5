#include "video_page.h"

#include "library_import.h"
#include "library_log.h"
#include "library_pictures.h"

#include "core/data/database.h"
#include "core/page/page_ids.h"
#include "core/page/record_list.h"
#include "core/ui/controls.h"
#include "core/ui/drawn_tabs.h"
#include "core/ui/language_files.h"
#include "core/ui/notifier.h"
#include "core/ui/pictures.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/skin_colours.h"
#include "core/ui/touch_button.h"
#include "core/ui/touch_check.h"
#include "core/ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>
#include <optional>

using media::Kind;
using media::ListMode;

namespace {

constexpr int kStatusIntervalMs = 2000;
// A play sent out is followed by reading its client's status with the
// status timer, at most eight reads (some sixteen seconds): a file that is
// not there, or a stream whose server refuses, fails before the first.
constexpr int kSentPlayReads = 8;
// The names and letters in gold, the chosen one white: both read on the
// skin's surface of the tabs.
const QColor kNameColour = ui::CaptionGold();
const QColor kChosenColour = Qt::white;

QSqlDatabase Media() {
    return data::SharedDatabase.MediaConnection();
}

QFont FieldFont(int px = 13) {
    QFont font("Arial");
    font.setPixelSize(px);
    return font;
}

// A name or letter drawn chosen (white) or not (black); a style sheet, so
// the layout's palette does not take it back.
void Colour(QLabel* label, const QColor& colour) {
    label->setStyleSheet(QStringLiteral("color: %1").arg(colour.name()));
}

// A text button: the blank button picture with its caption on it.
ui::TouchButton* TextButton(QWidget* parent, const QString& picture, const QString& caption,
                            const QRect& place, const QString& text, int px = 13) {
    ui::TImage* image = ui::MakeImage(parent, picture, place);
    QLabel* label = ui::MakeLabel(parent, caption, place, ui::TextLook(px, true, Qt::AlignCenter), text);
    return new ui::TouchButton(image, label);
}

// A picture button without a caption.
ui::TouchButton* PictureButton(QWidget* parent, const QString& name, const QRect& place) {
    ui::TImage* image = ui::MakeTileImage(parent, name, place);
    return new ui::TouchButton(image, nullptr);
}

QSlider* VolumeBar(QWidget* parent, const char* name, const QRect& place) {
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(name);
    bar->setGeometry(place);
    bar->setRange(0, 100);
    return bar;
}

// Whether a client in a play state holds an item it plays, pauses or moves
// through: not while it is stopped, its item has ended, it waits for one
// (ready) or its state is unknown.
bool HoldsMedia(int playState) {
    switch (playState) {
    case 2:  // paused
    case 3:  // playing
    case 4:  // fast forward
    case 5:  // fast reverse
    case 6:  // buffering
    case 7:  // waiting
    case 9:  // transitioning
    case 11: // reconnecting
        return true;
    default:
        return false;
    }
}

// Sets a bar's position without its change handler.
void SetQuietly(QSlider* bar, int value) {
    const QSignalBlocker blocker(bar);
    bar->setValue(value);
}

} // namespace

// While a request to a client waits: the status timer off, the hourglass
// (not for the page's own status reads), the controls that started it
// disabled; all back when the wait ends, whatever the path. Every other
// control stays live: a touch on a client control meanwhile is remembered,
// and taken once the wait has ended.
class ClientWait {
  public:
    explicit ClientWait(TfrmVideo* page, bool hourglass = true, std::initializer_list<QWidget*> started = {})
        : page_(page) {
        if (hourglass) cursor_.emplace();
        page_->waiting_ = true;
        page_->SetStatusTimer(false);
        for (QWidget* w : started)
            if (w && w->isEnabled()) {
                w->setEnabled(false);
                disabled_.emplace_back(w);
            }
    }
    ~ClientWait() {
        for (const QPointer<QWidget>& w : disabled_)
            if (w) w->setEnabled(true);
        page_->waiting_ = false;
        page_->SetStatusTimer(true);
        if (!page_->queued_.empty())
            QTimer::singleShot(0, page_, [page = page_] { page->TakeQueuedTouches(); });
    }
    ClientWait(const ClientWait&) = delete;
    ClientWait& operator=(const ClientWait&) = delete;

  private:
    TfrmVideo* page_;
    std::optional<ui::BusyCursor> cursor_;
    std::vector<QPointer<QWidget>> disabled_;
};

TfrmVideo::TfrmVideo(const page::PageContext& context, QWidget* parent)
    : page::Page(context, QStringLiteral("frmVideo"), page::Chrome::FullPageWithClose().WithTitle(), parent),
      link_(std::make_unique<video::ClientLink>()) {
    Build();
}

TfrmVideo::~TfrmVideo() {
    if (bus::Hooks().VideoPage == this) bus::Hooks().VideoPage = nullptr;
}

void TfrmVideo::SetClientLink(std::unique_ptr<video::ClientLink> link) {
    link_ = std::move(link);
}

void TfrmVideo::SetPreviewPlayer(std::unique_ptr<mediaplayer::VideoPlayer> player) {
    player_ = std::move(player);
    playerTried_ = true;
    if (!player_) return;
    if (player_->View()) player_->View()->show();
    // What cannot be played is said on the page (the reason goes to the log).
    player_->OnFailed = [this](const QString&) {
        AddMemo(WithNames(PreviewText("CannotPlay", "% cannot be played."),
                          QLatin1Char('\'') + ShownTab().currentName + QLatin1Char('\''), {}));
    };
    // The mute picture and the bar follow the player as it is.
    muteTag_ = player_->Muted();
    SetMuteLook(imgMute_PRE, muteTag_);
    SetQuietly(scrobarVOL_PRE, player_->Volume());
    scrobarVOL_PRE->setEnabled(!muteTag_);
}

mediaplayer::VideoPlayer* TfrmVideo::Player() {
    if (!playerTried_) SetPreviewPlayer(mediaplayer::MakeVideoPlayer(playerHost));
    return player_.get();
}

// ---- Controls -----------------------------------------------------------------------

void TfrmVideo::CreateControls() {
    pageLeft = new ui::DrawnTabWidget(this);
    pageLeft->setObjectName("pageLeft");
    pageLeft->setGeometry(10, 92, 330, 500);
    CreateLibraryTab(video, pageLeft->AddSheet("tabVideo"), "_all");
    online.kind = Kind::OnlineTV;
    CreateLibraryTab(online, pageLeft->AddSheet("tabOnlineTV"), "_OnlineTV");

    pageCenter = new ui::DrawnTabWidget(this);
    pageCenter->setObjectName("pageCenter");
    pageCenter->setGeometry(348, 92, 420, 500);
    CreateAbstract(pageCenter->AddSheet("tabAbstract"));
    CreatePreview(pageCenter->AddSheet("tabPreview"));
    CreateMonitor(pageCenter->AddSheet("tabMonitor"));

    pageRight = new ui::DrawnTabWidget(this);
    pageRight->setObjectName("pageRight");
    pageRight->setGeometry(776, 92, 238, 500);
    CreateSendOut(pageRight->AddSheet("tabSendout"));

    // A touch anywhere on a row toggles its tick once; no row is chosen
    // after the machines were read (the ticks say where the item goes).
    targets = new page::RecordList(*this, this, "lsvTarget", {10, 600, 420, 110}, 2, 14,
                                   {.ticks = true, .noneAfterFill = true}, 26);
    targets->SetReader([this] {
        std::vector<ui::GridRow> rows;
        for (const media::TargetMachine& m : machines_)
            rows.push_back(
                {m.ID, {QStringLiteral("%1 (%2-%3)").arg(m.Remark).arg(m.subnetID).arg(m.deviceID)}});
        return rows;
    });
    lsvTarget = targets->Grid();
    btnSelectAll = TextButton(this, "imgSel_All_target_machine", "lblSel_All_target_machine",
                              {440, 604, 110, 40}, "Select all");
    btnDeselectAll = TextButton(this, "imgDesel_All_target_machine", "lblDesel_All_target_machine",
                                {440, 664, 110, 40}, "Deselect all");
    if (memo) memo->setGeometry(560, 600, 330, 110);
    btnSettings = TextButton(this, "imgSettings", "lblSettings", {560, 718, 130, 40}, "Settings");
    imgKeyboard = ui::MakeTileImage(this, "imgKeyboard", {700, 718, 60, 40});

    timerRead_Status_of_Remote_machine = new QTimer(this);
    timerRead_Status_of_Remote_machine->setObjectName("timerRead_Status_of_Remote_machine");
    timerRead_Status_of_Remote_machine->setInterval(kStatusIntervalMs);
    // A coarse timer may fire up to 5 % early; the status is read every 2 s.
    timerRead_Status_of_Remote_machine->setTimerType(Qt::PreciseTimer);
}

void TfrmVideo::CreateLibraryTab(LibraryTab& tab, QWidget* s, const QString& suffix) {
    tab.sheet = s;
    auto n = [&suffix](const char* base) { return QLatin1String(base) + suffix; };
    tab.showAll = TextButton(s, n("imgShowall"), n("stShowall"), {8, 8, 150, 34}, "Show all");
    tab.bySearch = TextButton(s, n("imgBySearch"), n("stBySearch"), {166, 8, 150, 34}, "By search");

    tab.letterPanel = ui::MakePanel(s, n("pnlLetter"), {8, 48, 308, 44});
    tab.prevLetter = ui::MakeTileImage(tab.letterPanel, n("imgPRE_letter"), {0, 4, 36, 36});
    for (int i = 0; i < media::kLettersPerPage; ++i) {
        tab.letters[i] = ui::MakeLabel(tab.letterPanel, n("lblLetter") + QString::number(i + 1),
                                       {40 + i * 38, 4, 36, 36}, ui::TextLook(22, true, Qt::AlignCenter));
        Colour(tab.letters[i], kNameColour);
        ui::SetTouchTarget(tab.letters[i]);
        (new ui::TouchButton(nullptr, tab.letters[i]))->OnClick([this, t = &tab, i] { ChooseLetter(*t, i); });
    }
    tab.nextLetter = ui::MakeTileImage(tab.letterPanel, n("imgNext_letter"), {272, 4, 36, 36});

    tab.searchPanel = ui::MakePanel(s, n("pnlSearch"), {8, 48, 308, 150});
    // The kit's text field: white with black text, so that it stands out
    // on the panel's deep skin surface and its text reads, on every skin.
    tab.search = ui::MakeTextField(tab.searchPanel, n("editSearch"), {0, 2, 308, 30}, 15, 100, false);
    ui::MakeLabel(tab.searchPanel, n("lblCategory"), {0, 38, 100, 28}, ui::TextLook(13, true), "Category:");
    tab.category = new QComboBox(tab.searchPanel);
    tab.category->setObjectName(n("cboCategory"));
    tab.category->setGeometry(104, 38, 204, 28);
    tab.subCaption = ui::MakeLabel(tab.searchPanel, n("lblSubCategory"), {0, 72, 100, 28},
                                   ui::TextLook(13, true), "Sub Category:");
    tab.subCategory = new QComboBox(tab.searchPanel);
    tab.subCategory->setObjectName(n("cboSubCategory"));
    tab.subCategory->setGeometry(104, 72, 204, 28);
    tab.searchButton =
        TextButton(tab.searchPanel, n("imgSearch"), n("lblSearch"), {40, 108, 110, 36}, "Search");
    tab.cancelButton = TextButton(tab.searchPanel, n("imgCancel_search"), n("lblCancel_search"),
                                  {160, 108, 110, 36}, "Cancel");
    tab.searchPanel->hide();

    tab.conditionPanel = ui::MakePanel(s, n("pnlCondition"), {8, 48, 308, 44});
    tab.conditionCaption =
        ui::MakeLabel(tab.conditionPanel, n("lblCondition"), {0, 0, 308, 44},
                      ui::LabelLook{Qt::yellow, 0, 13, true, Qt::AlignLeft | Qt::AlignVCenter, true});
    tab.conditionPanel->hide();

    for (int i = 0; i < media::kNamesPerPage; ++i) {
        tab.names[i] = ui::MakeLabel(s, n("lblVideo") + QString::number(i + 1), {12, 204 + i * 31, 300, 30},
                                     ui::TextLook(16, true, Qt::AlignLeft | Qt::AlignVCenter));
        Colour(tab.names[i], kNameColour);
        ui::SetTouchTarget(tab.names[i]);
        (new ui::TouchButton(nullptr, tab.names[i]))->OnClick([this, t = &tab, i] { ChooseName(*t, i + 1); });
        tab.names[i]->hide();
    }
    tab.prevPage = ui::MakeTileImage(s, n("imgPRE_Page"), {12, 426, 40, 36});
    tab.counter =
        ui::MakeLabel(s, n("lblPageInfo"), {56, 426, 208, 36}, ui::TextLook(15, true, Qt::AlignCenter));
    tab.nextPage = ui::MakeTileImage(s, n("imgNext_Page"), {272, 426, 40, 36});
}

void TfrmVideo::CreateAbstract(QWidget* s) {
    imgPic = ui::MakeTileImage(s, "imgPic", {8, 10, 130, 180});
    lblVideoName = ui::MakeLabel(s, "lblVideoName_Abstract", {146, 10, 266, 40},
                                 ui::LabelLook{Qt::yellow, 0, 18, true, Qt::AlignLeft | Qt::AlignTop, true});
    lblAbstract = ui::MakeLabel(s, "lblAbstract", {146, 52, 266, 200},
                                ui::LabelLook{Qt::white, 0, 12, false, Qt::AlignLeft | Qt::AlignTop, true});
    lblStory = ui::MakeLabel(s, "lblBriefStory", {8, 258, 404, 170},
                             ui::LabelLook{Qt::white, 0, 13, false, Qt::AlignLeft | Qt::AlignTop, true});
    lblHintOfViewInfo = ui::MakeLabel(s, "lblHintOfViewInfo", {8, 196, 130, 24},
                                      ui::TextLook(13, true, Qt::AlignCenter), "View more...");
    ui::SetTouchTarget(lblHintOfViewInfo);
    (new ui::TouchButton(nullptr, lblHintOfViewInfo))->OnClick([this] { imgPicClick(); });
    lblHintOfViewInfo->hide();
}

void TfrmVideo::CreatePreview(QWidget* s) {
    playerHost = new QWidget(s);
    playerHost->setObjectName("MediaPlayer1");
    playerHost->setGeometry(8, 8, 404, 300);
    QPalette palette = playerHost->palette();
    palette.setColor(QPalette::Window, Qt::black);
    playerHost->setPalette(palette);
    playerHost->setAutoFillBackground(true);
    btnFastReverse = PictureButton(s, "imgFastReverse", {40, 320, 60, 48});
    btnPlay = PictureButton(s, "imgPlay", {110, 320, 60, 48});
    btnPause = PictureButton(s, "imgPause", {180, 320, 60, 48});
    btnStop = PictureButton(s, "imgStop", {250, 320, 60, 48});
    btnFastForward = PictureButton(s, "imgfastForward", {320, 320, 60, 48});
    imgMute_PRE = ui::MakeTileImage(s, "imgMute_PRE", {40, 384, 40, 36});
    scrobarVOL_PRE = VolumeBar(s, "scrobarVOL_PRE", {90, 390, 220, 24});
    ui::MakeLabel(s, "lblDurationCaption", {40, 430, 120, 28}, ui::TextLook(13, true), "Duration:");
    lblDuration_PRE = ui::MakeLabel(s, "lblDuration_PRE", {160, 430, 200, 28}, ui::TextLook(13, true));
}

void TfrmVideo::CreateMonitor(QWidget* s) {
    ui::MakeLabel(s, "lblTarget_machine_Remote", {8, 6, 80, 28}, ui::TextLook(13, true), "Machine:");
    cboTarget_machine_Remote = new QComboBox(s);
    cboTarget_machine_Remote->setObjectName("cboTarget_machine_Remote");
    cboTarget_machine_Remote->setGeometry(88, 6, 200, 30);
    cboTarget_machine_Remote->setFont(FieldFont(14));
    btnRefresh_remote = TextButton(s, "imgRefresh_remote", "lblRefresh_remote", {300, 4, 110, 34}, "Refresh");

    pageList_of_monitor = new ui::DrawnTabWidget(s);
    pageList_of_monitor->setObjectName("pageList_of_monitor");
    pageList_of_monitor->setGeometry(8, 44, 250, 250);
    // Each list is read anew with no entry chosen; the arrows then start at
    // the first entry and go round.
    auto makeList = [this](QWidget* sheet, const char* name, const char* total, QLabel** totalLabel) {
        auto* list = new page::RecordList(*this, sheet, name, {4, 4, 236, 180}, 2, 14,
                                          {.wrapArrows = true,
                                           .noneAfterFill = true,
                                           .arrowEntry = page::ListRules::ArrowEntry::AtFirstRow},
                                          26);
        list->SetReader([this, list] { return RemoteRows(list); });
        list->SetNameColumn(1);
        *totalLabel = ui::MakeLabel(sheet, total, {4, 188, 236, 24}, ui::TextLook(13, true), "0");
        return list;
    };
    auto* tabs = static_cast<ui::DrawnTabWidget*>(pageList_of_monitor);
    lstVideo_remote =
        makeList(tabs->AddSheet("tabVideoList"), "lsvVideo_remote", "lblTotalVideos", &lblTotalVideos);
    lstOnlineTV_remote = makeList(tabs->AddSheet("tabOnlineTVList"), "lsvOnlineTV_remote",
                                  "lblTotal_onlineTV_remote", &lblTotal_onlineTV_remote);
    btnUp_remote = PictureButton(s, "imgPRE_video_of_remote", {264, 50, 40, 36});
    btnDown_remote = PictureButton(s, "imgNext_video_of_remote", {264, 92, 40, 36});
    btnPlaySelected =
        TextButton(s, "imgPlaySelectedVideo", "lblPlaySelectedVideo", {264, 140, 148, 34}, "Play selection");
    btnDelete_remote =
        TextButton(s, "imgDelete_Video_remote", "lblDelete_Video_remote", {264, 182, 148, 34}, "Delete");

    lblTypeNote = ui::MakeLabel(s, "lblTypeNote", {264, 224, 148, 22}, ui::TextLook(13, true));
    lblWatching_video_name_remote =
        ui::MakeLabel(s, "lblWatching_video_name_remote", {8, 300, 300, 24},
                      ui::LabelLook{Qt::yellow, 0, 15, true, Qt::AlignLeft | Qt::AlignVCenter, false});
    lblPlayState_remote =
        ui::MakeLabel(s, "lblPlayState_remote", {312, 300, 100, 24}, ui::TextLook(13, true));
    btnPre_video_Remote = PictureButton(s, "imgPre_video_Remote", {8, 330, 50, 42});
    btnFastReverse_Remote = PictureButton(s, "imgFastReverse_Remote", {64, 330, 50, 42});
    btnPlay_Remote = PictureButton(s, "imgPlay_Remote", {120, 330, 50, 42});
    btnPause_Remote = PictureButton(s, "imgPause_Remote", {176, 330, 50, 42});
    btnStop_Remote = PictureButton(s, "imgStop_Remote", {232, 330, 50, 42});
    btnFastForward_remote = PictureButton(s, "imgFastForward_remote", {288, 330, 50, 42});
    btnNext_video_Remote = PictureButton(s, "imgNext_video_Remote", {344, 330, 50, 42});

    grpRepeat = ui::MakePanel(s, "grpRepeat", {8, 380, 260, 84});
    auto radio = [this](const char* name, int y, const char* text) {
        auto* r = new ui::TouchRadioButton(text, grpRepeat);
        r->setObjectName(name);
        r->setGeometry(4, y, 180, 24);
        r->setFont(FieldFont(13));
        r->setStyleSheet("color: white");
        return r;
    };
    rdoRepeat_Off = radio("rdoRepeat_Off", 2, "Repeat off");
    rdoRepeat_one_video = radio("rdoRepeat_one_video", 28, "Repeat one video");
    rdoRepeat_video_list = radio("rdoRepeat_video_list", 54, "Repeat video list");
    btnChangeRepeat = TextButton(grpRepeat, "imgChangeRepeat", "lblChangeRepeat", {186, 24, 70, 34}, "Save");
    imgIsMute = ui::MakeTileImage(s, "imgIsMute", {276, 392, 36, 32});
    scrVOL = VolumeBar(s, "scrVOL", {316, 396, 96, 24});
}

void TfrmVideo::CreateSendOut(QWidget* s) {
    ui::MakeLabel(s, "lblCurVideo_sendout", {8, 8, 220, 24}, ui::TextLook(13, true), "Current video:");
    lblCurVideoName_sendout =
        ui::MakeLabel(s, "lblCurVideoName_sendout", {8, 34, 220, 48},
                      ui::LabelLook{Qt::yellow, 0, 15, true, Qt::AlignLeft | Qt::AlignTop, true});
    auto check = [s](const char* name, int y, const char* text) {
        auto* c = new ui::TouchCheckBox(text, s);
        c->setObjectName(name);
        c->setGeometry(8, y, 220, 30);
        c->setFont(FieldFont(14));
        c->setStyleSheet("color: white");
        return c;
    };
    chkSameTime = check("chkSendSameTime", 96, "Send same time");
    chkSameVolume = check("chkSendSameVolume", 130, "Send same volume");
    btnSendAndQueue =
        TextButton(s, "imgSensAndQueue", "lblSensAndQueue", {24, 180, 190, 44}, "Send and Queue", 14);
    btnSendAndPlay =
        TextButton(s, "imgSendAndPlay", "lblSendAndPlay", {24, 236, 190, 44}, "Send and Play", 14);
    btnSendAndPause =
        TextButton(s, "imgSendAndPause", "lblSendAndPause", {24, 292, 190, 44}, "Send and Pause", 14);
    btnSendAndStop = TextButton(s, "imgSendAndStop", "lblSendAndStop", {24, 348, 190, 44}, "Stop", 14);
}

// ---- Handlers -----------------------------------------------------------------------

void TfrmVideo::ConnectHandlers() {
    for (LibraryTab* t : {&video, &online}) {
        LibraryTab& tab = *t;
        tab.showAll->OnClick([this, &tab] { ShowAllClick(tab); });
        tab.bySearch->OnClick([this, &tab] { BySearchClick(tab); });
        tab.searchButton->OnClick([this, &tab] { SearchClick(tab); });
        tab.cancelButton->OnClick([this, &tab] { CancelSearchClick(tab); });
        connect(tab.category, &QComboBox::activated, this, [this, &tab] { CategoryClick(tab); });
        connect(tab.prevLetter, &ui::TImage::clicked, this, [this, &tab] {
            ShowLetters(tab, media::PreviousLetterPage(tab.letterPage)), ChooseLetter(tab, 0);
        });
        connect(tab.nextLetter, &ui::TImage::clicked, this, [this, &tab] {
            ShowLetters(tab, media::NextLetterPage(tab.letterPage)), ChooseLetter(tab, 0);
        });
        connect(tab.prevPage, &ui::TImage::clicked, this,
                [this, &tab] { ShowList(tab, tab.mode, media::PreviousPage(tab.page, tab.pages)); });
        connect(tab.nextPage, &ui::TImage::clicked, this,
                [this, &tab] { ShowList(tab, tab.mode, media::NextPage(tab.page, tab.pages)); });
    }
    connect(pageLeft, &QTabWidget::currentChanged, this, &TfrmVideo::pageLeftChange);
    btnSettings->OnClick([this] { imgSettingsClick(); });
    connect(imgKeyboard, &ui::TImage::clicked, this, [this] { ShowKeyboardFor(ShownTab().search); });
    connect(imgPic, &ui::TImage::clicked, this, &TfrmVideo::imgPicClick);

    btnPlay->OnClick([this] { PreviewCommand(0); });
    btnPause->OnClick([this] { PreviewCommand(1); });
    btnStop->OnClick([this] { PreviewCommand(2); });
    btnFastReverse->OnClick([this] { PreviewCommand(3); });
    btnFastForward->OnClick([this] { PreviewCommand(4); });
    connect(scrobarVOL_PRE, &QSlider::valueChanged, this, &TfrmVideo::PreviewVolumeChange);
    connect(imgMute_PRE, &ui::TImage::clicked, this, &TfrmVideo::imgMute_PREClick);

    btnSelectAll->OnClick([this] { targets->SetAllTicked(true); });
    btnDeselectAll->OnClick([this] { targets->SetAllTicked(false); });

    // The send-out buttons set their own enabled state: a button is
    // disabled while its item goes out and takes touches again while the
    // Monitor's lists are read afterwards.
    connect(btnSendAndQueue, &ui::TouchButton::clicked, this, [this] { SendOutClick(100); });
    connect(btnSendAndPlay, &ui::TouchButton::clicked, this, [this] { SendOutClick(3); });
    connect(btnSendAndPause, &ui::TouchButton::clicked, this, [this] { SendOutClick(2); });
    connect(btnSendAndStop, &ui::TouchButton::clicked, this, [this] { SendOutClick(1); });

    connect(cboTarget_machine_Remote, &QComboBox::activated, this, &TfrmVideo::cboTarget_machine_RemoteClick);
    btnRefresh_remote->OnClick([this] { RefreshClick(); });
    btnPlay_Remote->OnClick([this] { RemoteTransport(3); });
    btnPause_Remote->OnClick([this] { RemoteTransport(2); });
    btnStop_Remote->OnClick([this] { RemoteTransport(1); });
    btnFastReverse_Remote->OnClick([this] { RemoteTransport(5); });
    btnFastForward_remote->OnClick([this] { RemoteTransport(4); });
    btnPre_video_Remote->OnClick([this] { RemoteTransport(101); });
    btnNext_video_Remote->OnClick([this] { RemoteTransport(102); });
    btnPlaySelected->OnClick([this] { PlaySelectionClick(); });
    btnDelete_remote->OnClick([this] { DeleteRemoteClick(); });
    btnUp_remote->OnClick([this] { MoveRemoteSelection(-1); });
    btnDown_remote->OnClick([this] { MoveRemoteSelection(1); });
    btnChangeRepeat->OnClick([this] { imgChangeRepeatClick(); });
    connect(imgIsMute, &ui::TImage::clicked, this, &TfrmVideo::imgIsMuteClick);
    connect(scrVOL, &QSlider::valueChanged, this, &TfrmVideo::scrVOLChange);
    connect(timerRead_Status_of_Remote_machine, &QTimer::timeout, this, &TfrmVideo::StatusTimerTick);
    connect(pageList_of_monitor, &QTabWidget::currentChanged, this,
            [this] { UpdateRemoteButtons(remoteType_, lblPlayState_remote->property("state").toInt()); });
}

// ---- Creation -----------------------------------------------------------------------

void TfrmVideo::FormCreate() {
    const QSqlDatabase db = Media();
    for (const char* name : {"imgPRE_letter_all", "imgPRE_letter_OnlineTV"})
        ui::LoadSkinPicture(findChild<ui::TImage*>(name), "\\PublicPic\\left.jpg");
    for (const char* name : {"imgNext_letter_all", "imgNext_letter_OnlineTV"})
        ui::LoadSkinPicture(findChild<ui::TImage*>(name), "\\PublicPic\\RIGHT.jpg");
    for (LibraryTab* t : {&video, &online}) {
        ui::LoadSkinPicture(t->prevPage, "\\PublicPic\\LastPage.jpg");
        ui::LoadSkinPicture(t->nextPage, "\\PublicPic\\NextPage.jpg");
        for (ui::TouchButton* b : {t->showAll, t->bySearch, t->searchButton, t->cancelButton})
            ui::LoadBlankButtonPicture(b->Picture());
    }
    ui::LoadKeyboardPicture(imgKeyboard);
    for (ui::TouchButton* b :
         {btnSettings, btnSendAndQueue, btnSendAndPlay, btnSendAndPause, btnSendAndStop, btnRefresh_remote,
          btnPlaySelected, btnDelete_remote, btnChangeRepeat, btnSelectAll, btnDeselectAll})
        ui::LoadBlankButtonPicture(b->Picture());
    const std::pair<ui::TouchButton*, const char*> pictures[] = {
        {btnPlay, "\\ByZone\\dvd\\play.jpg"},
        {btnPause, "\\ByZone\\dvd\\Pause.jpg"},
        {btnStop, "\\ByZone\\dvd\\STOP.jpg"},
        {btnFastReverse, "\\ByZone\\dvd\\BACK.jpg"},
        {btnFastForward, "\\ByZone\\dvd\\FORWORD.jpg"},
        {btnPlay_Remote, "\\PublicPic\\play.jpg"},
        {btnPause_Remote, "\\PublicPic\\Pause.jpg"},
        {btnStop_Remote, "\\PublicPic\\stop.jpg"},
        {btnFastReverse_Remote, "\\ByZone\\DVD\\BACK.jpg"},
        {btnFastForward_remote, "\\ByZone\\DVD\\FORWORD.jpg"},
        {btnPre_video_Remote, "\\ByZone\\DVD\\BACK CHAPTER.jpg"},
        {btnNext_video_Remote, "\\ByZone\\DVD\\FORWORD CHAPTER.jpg"},
        {btnUp_remote, "\\PublicPic\\up.jpg"},
        {btnDown_remote, "\\PublicPic\\Down.jpg"},
    };
    for (const auto& [button, file] : pictures)
        ui::LoadSkinPicture(button->Picture(), file);
    SetMuteLook(imgMute_PRE, false);
    SetMuteLook(imgIsMute, false);
    SetQuietly(scrobarVOL_PRE, 100);

    resolutions_ = media::ReadDefinitionIDs(db, QStringLiteral("Resolution_def"));
    surrounds_ = media::ReadDefinitionIDs(db, QStringLiteral("Surround_def"));
    LoadTargetMachines();

    ShowLetters(video, 1);
    ShowAllClick(video);
    ShowLetters(online, 1);
    ShowAllClick(online);
    pageCenter->setCurrentIndex(0);
    pageLeft->setCurrentIndex(0);
    pageLeftChange(0);
    bus::Hooks().VideoPage = this;
    SetStatusTimer(true);
    // The preview's library loads as the page opens (not at the panel's
    // start-up), before the page shows: its picture widget then joins the
    // page's window before that window exists.
    Player();
}

void TfrmVideo::LoadTexts() {
    ui::LoadFormTexts(this);
    lblTitle->setText(Context().Text("frmVideo", "lblTitle", "Video"));
    pageLeft->setTabText(0, QStringLiteral(" ") + Context().Text("frmVideo", "lblTitle", "Video"));
    pageLeft->setTabText(1, QStringLiteral(" Online TV"));
    pageCenter->setTabText(0, QStringLiteral(" ") + Msg("00137", "Abstract"));
    pageCenter->setTabText(1, QStringLiteral(" ") + Msg("00138", "Preview"));
    pageCenter->setTabText(2, QStringLiteral(" ") + Msg("00139", "Monitor"));
    pageRight->setTabText(0, QStringLiteral(" ") + Context().Text("frmVideo", "tabSendout", "Send out"));
    pageList_of_monitor->setTabText(0, QStringLiteral(" ") + Context().Text("frmVideo", "lblTitle", "Video"));
    pageList_of_monitor->setTabText(1, QStringLiteral(" Online TV"));
    targets->SetColumns({Msg("00155", "Target machines")}, {0, 1.0}, true);
    for (page::RecordList* list : {lstVideo_remote, lstOnlineTV_remote})
        list->SetColumns({Msg("00154", "Name")}, {0, 1.0}, true);
    if (lblClose) lblClose->setText(Context().Text("Public", "00002", "Back"));
}

void TfrmVideo::done(int result) {
    SetStatusTimer(false);
    // What was touched or sent is not followed past the page.
    sentPlays_.clear();
    queued_.clear();
    if (player_) {
        player_->Stop();
        player_->SetUrl({});
    }
    if (bus::Hooks().VideoPage == this) bus::Hooks().VideoPage = nullptr;
    page::Page::done(result);
}

QString TfrmVideo::Msg(const char* key, const char* fallback) const {
    return Context().Text(QStringLiteral("MSG_New"), QLatin1String(key), QLatin1String(fallback));
}

QString TfrmVideo::PreviewText(const char* key, const char* fallback) const {
    return Context().Text(QStringLiteral("VideoPreview"), QLatin1String(key), QLatin1String(fallback));
}

QString TfrmVideo::WithNames(QString text, const QString& item, const QString& machine) const {
    return text.replace(QLatin1Char('%'), item).replace(QLatin1Char('@'), machine);
}

void TfrmVideo::SetMuteLook(ui::TImage* image, bool muted) {
    ui::LoadSkinPicture(image, muted ? "\\PublicPic\\VOL_Mute.jpg" : "\\PublicPic\\VOL.jpg");
}

// ---- Library tabs -------------------------------------------------------------------

TfrmVideo::LibraryTab& TfrmVideo::ShownTab() {
    return pageLeft->currentIndex() == 1 ? online : video;
}

void TfrmVideo::ShowList(LibraryTab& tab, ListMode mode, int page) {
    for (QLabel* label : tab.names)
        label->hide();
    tab.page = std::max(1, page);
    tab.mode = mode;
    const bool byName = LanguageFiles.LanguageID == 1;
    const media::ListResult list =
        media::ListItems(Media(), tab.kind, mode, tab.page, tab.condition, tab.letter, byName);
    tab.pages = list.Pages();
    tab.counter->setText(media::CounterText(tab.kind, list));
    tab.prevPage->setVisible(list.Total > 0);
    tab.nextPage->setVisible(list.Total > 0);
    if (tab.kind == Kind::OnlineTV && mode != ListMode::Search) {
        tab.letterPanel->show();
        tab.conditionPanel->hide();
    }
    for (size_t i = 0; i < list.Rows.size() && i < tab.names.size(); ++i) {
        QLabel* label = tab.names[i];
        label->setText(list.Rows[i].Name);
        label->setProperty("itemID", list.Rows[i].ID);
        label->show();
    }
    if (!tab.names[0]->isHidden())
        ChooseName(tab, 1);
    else
        ClearCurrentItem(tab);
}

void TfrmVideo::ClearCurrentItem(LibraryTab& tab) {
    tab.currentID = 0;
    tab.currentName.clear();
    if (&tab != &ShownTab()) return;
    if (player_) player_->SetUrl({});
    lblCurVideoName_sendout->clear();
    if (tab.kind == Kind::Video) keptUrl_.clear();
}

void TfrmVideo::HighlightNames(LibraryTab& tab, int position) {
    for (int i = 0; i < media::kNamesPerPage; ++i)
        Colour(tab.names[i], i + 1 == position ? kChosenColour : kNameColour);
}

void TfrmVideo::ChooseName(LibraryTab& tab, int position) {
    QLabel* label = tab.names[position - 1];
    if (label->isHidden()) return;
    tab.position = position;
    tab.currentName = label->text();
    tab.currentID = label->property("itemID").toInt();
    HighlightNames(tab, position);
    if (&tab != &ShownTab()) return;
    if (player_) player_->Stop();
    lblCurVideoName_sendout->setText(tab.currentName);
    if (tab.kind == Kind::Video)
        ShowVideoAbstract(tab.currentID);
    else
        ShowOnlineTVAbstract(tab.currentID);
}

void TfrmVideo::ShowLetters(LibraryTab& tab, int letterPage) {
    tab.letterPage = letterPage;
    for (QLabel* l : tab.letters)
        l->hide();
    const auto letters = media::ReadLetterPage(Media(), letterPage);
    for (size_t i = 0; i < letters.size(); ++i) {
        tab.letters[i]->setText(letters[i].second);
        tab.letters[i]->setProperty("letterID", letters[i].first);
        tab.letters[i]->show();
    }
}

void TfrmVideo::ModeLook(LibraryTab& tab, int pressed) {
    // The pressed mode button shows its picture, the others only their caption.
    tab.showAll->Picture()->setVisible(pressed == 0);
    tab.bySearch->Picture()->setVisible(pressed == 1);
}

void TfrmVideo::ChooseLetter(LibraryTab& tab, int index) {
    QLabel* label = tab.letters[index];
    if (label->isHidden() || label->text().isEmpty()) return;
    tab.mode = ListMode::Letter;
    for (QLabel* l : tab.letters)
        Colour(l, l == label ? kChosenColour : kNameColour);
    tab.letter = label->text();
    ModeLook(tab, 2);
    tab.letterPanel->show();
    tab.searchPanel->hide();
    tab.conditionPanel->hide();
    ShowList(tab, ListMode::Letter, 1);
}

void TfrmVideo::ShowAllClick(LibraryTab& tab) {
    tab.letterPanel->show();
    tab.searchPanel->hide();
    tab.conditionPanel->hide();
    for (QLabel* l : tab.letters)
        Colour(l, kNameColour);
    ModeLook(tab, 0);
    if (tab.mode != ListMode::All) ShowList(tab, ListMode::All, 1);
}

void TfrmVideo::FillCategories(LibraryTab& tab, QComboBox* box, int parentID) {
    box->clear();
    box->addItem(QString());
    box->addItems(media::ReadCategoryNames(Media(), tab.kind, parentID));
}

void TfrmVideo::BySearchClick(LibraryTab& tab) {
    tab.letterPanel->hide();
    tab.conditionPanel->hide();
    tab.searchPanel->show();
    ModeLook(tab, 1);
    if (tab.category->count() == 0) FillCategories(tab, tab.category, 0);
    if (tab.subCategory->count() <= 1) {
        tab.subCategory->hide();
        tab.subCaption->hide();
    }
    tab.mode = ListMode::Search;
}

void TfrmVideo::CategoryClick(LibraryTab& tab) {
    const QString name = tab.category->currentText();
    tab.subCategory->clear();
    if (!name.isEmpty()) {
        if (const auto id = media::FindCategoryID(Media(), tab.kind, name))
            FillCategories(tab, tab.subCategory, *id);
    }
    const bool subs = tab.subCategory->count() > 1;
    tab.subCategory->setVisible(subs);
    tab.subCaption->setVisible(subs);
}

void TfrmVideo::SearchClick(LibraryTab& tab) {
    tab.searchPanel->hide();
    const QString text = tab.search->text();
    // The sub-category list counts while the search panel shows it (the
    // panel itself is hidden by now).
    QString category =
        tab.subCategory->isVisibleTo(tab.searchPanel) ? tab.subCategory->currentText() : QString();
    if (category.isEmpty()) category = tab.category->currentText();
    media::SearchCondition condition{text, {}};
    if (!category.isEmpty()) {
        if (const auto id = media::FindCategoryID(Media(), tab.kind, category)) {
            if (tab.kind == Kind::Video)
                condition.Folders = media::CategoryIDs(Media(), Kind::Video, *id);
            else
                condition.Folders = {*id}; // only that folder
        } else {
            condition.Folders = {-1}; // a folder that is gone holds nothing
        }
    }
    QString caption;
    if (!category.isEmpty()) caption = Msg("00140", "Category: ") + category;
    if (!text.isEmpty()) {
        if (!caption.isEmpty()) caption += QLatin1Char(',');
        caption += Msg("00141", "Search: ") + text;
    }
    tab.conditionCaption->setText(caption);
    tab.conditionPanel->show();
    tab.letterPanel->hide();
    tab.condition = condition;
    tab.conditionStored = true;
    ShowList(tab, ListMode::Search, 1);
}

void TfrmVideo::CancelSearchClick(LibraryTab& tab) {
    tab.searchPanel->hide();
    tab.conditionPanel->show();
    ShowList(tab, ListMode::Search, tab.conditionStored ? tab.page : 1);
}

// ---- Abstract -----------------------------------------------------------------------

void TfrmVideo::ShowVideoAbstract(int videoID) {
    lblDuration_PRE->clear();
    const std::optional<media::Video> v = media::ReadVideo(Media(), videoID);
    pageCenter->setTabVisible(0, true);
    if (!v) {
        lblAbstract->clear();
        lblStory->clear();
        return;
    }
    lblVideoName->setText(v->VideoName);
    auto join = [](const QStringList& parts) {
        QStringList kept;
        for (const QString& p : parts)
            if (!p.isEmpty()) kept << p;
        return kept.join(QLatin1Char(','));
    };
    auto nameOf = [this](const char* section, const std::vector<int>& ids, int id) {
        for (int known : ids)
            if (known == id) return Context().Text(section, QString::number(id), QString());
        return QString();
    };
    QString language;
    for (const auto& [id, name] : media::ReadLanguages(Context().Database()))
        if (id == v->VideoLanguageID) language = name;
    const QStringList lines{
        QStringLiteral("Subtitle: ") + v->SubTitle,
        QStringLiteral("Running time: ") + v->VideoTime,
        QStringLiteral("Director: ") + v->Director,
        QStringLiteral("Stars: ") + join({v->StartName1, v->StartName2, v->StartName3}),
        QStringLiteral("Rating: ") + v->Rating,
        QStringLiteral("Awards: ") + v->Awards,
        QStringLiteral("Recommended: ") + v->Recommended,
        QStringLiteral("Favourites: ") + join({v->Favorites1, v->Favorites2, v->Favorites3}),
        QStringLiteral("Resolution: ") + nameOf("resolution_def", resolutions_, v->ResolutionID),
        QStringLiteral("Surround: ") + nameOf("surround_def", surrounds_, v->SurroundID),
        QStringLiteral("Language: ") + language,
        QStringLiteral("Ripped: ") +
            Context().Text("SettingsForPIRSensor", v->Ripped ? "00001" : "00002", v->Ripped ? "Yes" : "No"),
        QStringLiteral("Category: ") + media::CategoryName(Media(), Kind::Video, v->CategoryID),
    };
    lblAbstract->setText(lines.join(QLatin1Char('\n')));
    lblAbstract->setProperty("runningTime", v->VideoTime);
    lblStory->setText(v->Tagline.isEmpty() ? v->BriefStory
                                           : v->Tagline + QStringLiteral("\n\n") + v->BriefStory);
    const QString folder = media::PictureFolder();
    const auto cover = media::PictureFile(folder, v->PicNetPath);
    imgPic->SetPicture(cover && QFileInfo::exists(*cover) ? ui::LoadPicture(*cover, imgPic->size())
                                                          : QImage());
    const auto info = media::PictureFile(folder, v->PicNameOfInfo);
    infoPicture_ = info && QFileInfo::exists(*info) ? *info : QString();
    lblHintOfViewInfo->show();
    keptUrl_ = v->VideoNetPath;
    if (player_) {
        player_->Stop();
        player_->SetUrl({}); // the preview's buttons load the item
    }
}

void TfrmVideo::ShowOnlineTVAbstract(int channelID) {
    const std::optional<media::Channel> c = media::ReadChannel(Media(), channelID);
    if (!c) return;
    lblVideoName->setText(c->TVName);
    keptUrl_ = c->URL;
    if (player_) {
        player_->Stop();
        player_->SetUrl({}); // the preview's buttons load the item
    }
}

void TfrmVideo::imgPicClick() {
    if (infoPicture_.isEmpty()) {
        AddMemo(QStringLiteral("Do not have more information about this video!"));
        return;
    }
    Context().OpenPage(page::id::kVideoInfoPicture, this, page::MakeArgs(infoPicture_));
}

void TfrmVideo::pageLeftChange(int index) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             btnPause->Picture(), btnFastReverse->Picture(), btnFastForward->Picture(),
             static_cast<QWidget*>(chkSameTime), btnSendAndPause->Picture(), btnSendAndPause->Caption(),
             btnPause_Remote->Picture(), btnFastReverse_Remote->Picture(), btnFastForward_remote->Picture(),
             btnPre_video_Remote->Picture(), btnNext_video_Remote->Picture(),
             static_cast<QWidget*>(grpRepeat)})
        w->setVisible(index != 1);
    pageCenter->setTabVisible(0, index != 1);
    if (index == 1 && pageCenter->currentIndex() == 0) pageCenter->setCurrentIndex(1);
    LibraryTab& tab = index == 1 ? online : video;
    if (!tab.names[0]->isHidden())
        ChooseName(tab, 1);
    else
        ClearCurrentItem(tab);
}

void TfrmVideo::imgSettingsClick() {
    if (player_) player_->Stop();
    if (Context().OpenPage(page::id::kSettingsVideo, this) == page::result::kDataChanged) ReloadLibrary();
}

void TfrmVideo::ReloadLibrary() {
    for (LibraryTab* t : {&video, &online}) {
        LibraryTab& tab = *t;
        // A tab that showed search results shows everything now, its caption too.
        tab.condition = {};
        tab.conditionStored = false;
        tab.category->clear();
        tab.subCategory->clear();
        ListMode mode = tab.mode;
        if (mode == ListMode::Search || mode == ListMode::None) {
            mode = ListMode::All;
            tab.conditionCaption->clear();
            tab.conditionPanel->hide();
            tab.searchPanel->hide();
            tab.letterPanel->show();
            ModeLook(tab, 0);
        }
        ShowList(tab, mode, mode == tab.mode ? tab.page : 1);
    }
    LoadTargetMachines();
    pageLeftChange(pageLeft->currentIndex());
}

// ---- Preview ------------------------------------------------------------------------

std::optional<QString> TfrmVideo::PreviewTarget(QString* problem) const {
    QString address = keptUrl_.trimmed();
    if (address.isEmpty()) return std::nullopt;
    if (address.startsWith(QLatin1String("//"))) address.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (!address.startsWith(QLatin1String("\\\\"))) return address; // a stream's URL, say
    const auto say = [&](const char* key, const char* fallback) {
        if (problem) *problem = WithNames(PreviewText(key, fallback), keptUrl_, {});
        return std::nullopt;
    };
    // Checked and mapped as the import checks and maps a typed share path:
    // no part of it climbs out of the share's folder.
    const media::ShareCheck check = media::CheckSharePath(address);
    if (!check.Ok) return say("NoShare", "% is not on a shared folder this panel can read.");
    const std::optional<QString> local =
        media::MountedPath(media::ReadShareMounts(media::ShareMountsFile()), check.Share);
    if (!local) return say("NoShare", "% is not on a shared folder this panel can read.");
    if (!QFileInfo(*local).isFile()) return say("NoFile", "% cannot be found.");
    return local;
}

void TfrmVideo::PreviewCommand(int which) {
    mediaplayer::VideoPlayer* p = Player();
    if (!p) {
        if (which == 0 && !keptUrl_.isEmpty())
            AddMemo(PreviewText("NoPlayer", "The video player is missing."));
        return;
    }
    QString problem;
    const QString target = PreviewTarget(&problem).value_or(QString());
    if (p->Url() != target) p->SetUrl(target);
    if (!problem.isEmpty() && which == 0) AddMemo(problem);
    if (p->Url().isEmpty()) return;
    switch (which) {
    case 0:
        p->Play();
        break;
    case 1:
        if (!p->Stopped()) p->Pause();
        break;
    case 2:
        p->Stop();
        break;
    case 3:
        p->FastReverse();
        break;
    case 4:
        p->FastForward();
        break;
    }
    if (which <= 1) UpdatePreviewDuration();
}

void TfrmVideo::UpdatePreviewDuration() {
    QString running = lblAbstract->property("runningTime").toString();
    if (running.isEmpty() && player_ && player_->Duration() > 0 && ShownTab().kind == Kind::Video &&
        video.currentID) {
        running = media::DurationText(player_->Duration());
        media::StoreVideoTime(Media(), video.currentID, running); // a bound value
        lblAbstract->setProperty("runningTime", running);
    }
    lblDuration_PRE->setText(running);
}

void TfrmVideo::PreviewVolumeChange(int volume) {
    if (mediaplayer::VideoPlayer* p = Player()) p->SetVolume(volume);
    SendSameVolume();
}

void TfrmVideo::imgMute_PREClick() {
    mediaplayer::VideoPlayer* p = Player();
    muteTag_ = !muteTag_;
    if (p) p->SetMute(muteTag_);
    SetMuteLook(imgMute_PRE, muteTag_);
    scrobarVOL_PRE->setEnabled(!muteTag_);
    SendSameVolume();
}

void TfrmVideo::SendSameVolume() {
    if (!chkSameVolume->isChecked()) return;
    for (const Target& t : CheckedTargets())
        link_->Volume(t.subnet, t.device, muteTag_ ? 1 : 0, uint8_t(scrobarVOL_PRE->value()), false, false);
}

// ---- Targets and send-out -----------------------------------------------------------

void TfrmVideo::LoadTargetMachines() {
    machines_ = media::ReadTargetMachines(Media());
    targets->Refill();
    cboTarget_machine_Remote->clear();
    for (const media::TargetMachine& m : machines_)
        cboTarget_machine_Remote->addItem(m.Remark);
    cboTarget_machine_Remote->setCurrentIndex(-1);
    chosenSubnet_ = chosenDevice_ = 0;
}

std::vector<TfrmVideo::Target> TfrmVideo::CheckedTargets() const {
    // The row is the machine: its name and IDs come from the row read, not
    // from its caption.
    std::vector<Target> checked;
    for (const int id : targets->TickedKeys())
        for (const media::TargetMachine& m : machines_)
            if (m.ID == id) checked.push_back({m.Remark, uint8_t(m.subnetID), uint8_t(m.deviceID)});
    return checked;
}

bool TfrmVideo::HasCheckedTarget() {
    if (!CheckedTargets().empty()) return true;
    AddMemo(Msg("00008", "Please choose a target machine first!"));
    return false;
}

bool TfrmVideo::HasChosenMachine() {
    if (!cboTarget_machine_Remote->currentText().isEmpty()) return true;
    AddMemo(Msg("00008", "Please choose a target machine first!"));
    return false;
}

ui::TouchButton* TfrmVideo::SendButton(int action) const {
    switch (action) {
    case 3:
        return btnSendAndPlay;
    case 2:
        return btnSendAndPause;
    case 1:
        return btnSendAndStop;
    default:
        return btnSendAndQueue;
    }
}

void TfrmVideo::SendOutClick(int action) {
    if (!HasCheckedTarget()) return;
    if (QueueTouch(
            QStringLiteral("send %1").arg(action), [this] { return SendChoice(); },
            [this, action] { SendOutClick(action); }))
        return;
    bool sent = false;
    {
        ui::TouchButton* button = SendButton(action);
        ClientWait wait(this, true, {button->Picture(), button->Caption()});
        if (action == 2 && player_ && player_->Playing()) player_->Pause();
        sent = SendOutToTargets(action);
    }
    if (Closing()) return;
    if (sent && action != 1 && cboTarget_machine_Remote->currentIndex() >= 0 &&
        chosenSubnet_ + chosenDevice_ > 0)
        RefreshRemoteLists(false);
}

bool TfrmVideo::SendOutToTargets(int action) {
    const LibraryTab& tab = ShownTab();
    if (tab.currentID == 0 && tab.currentName.isEmpty()) return false;
    video::ItemToSend item;
    item.Type = tab.kind == Kind::OnlineTV ? 3 : 0;
    item.ID = uint32_t(tab.currentID);
    item.Name = tab.currentName;
    item.Url = keptUrl_;
    item.Action = uint8_t(action);
    if (action != 1 && item.Url.isEmpty()) {
        AddMemo(Msg("00142", "The video has no path to play!"));
        return false;
    }
    if (chkSameTime->isChecked()) {
        item.SameTime = true;
        const double at = player_ ? player_->Position() : 0;
        item.Position = uint32_t(std::max(0, media::SameTimePosition(at, action)));
    }
    if (chkSameVolume->isChecked()) {
        item.SameVolume = true;
        item.Mute = muteTag_ ? 1 : 0;
        item.Volume = uint8_t(scrobarVOL_PRE->value());
    }
    struct Texts {
        const char *done, *doneText, *failed, *failedText;
    };
    const Texts texts = action == 3   ? Texts{"00147", "Sent and playing", "00143", "Failed to send and play"}
                        : action == 2 ? Texts{"00148", "Sent and paused", "00144", "Failed to send and pause"}
                        : action == 1
                            ? Texts{"00149", "Stopped", "00145", "Failed to stop"}
                            : Texts{"00150", "Sent to the queue", "00146", "Failed to send to the queue"};
    for (const Target& t : CheckedTargets()) {
        // What the client plays now follows this send, not an earlier one:
        // an item queued leaves the player as it was.
        if (action != 100) ForgetSentPlay(t.subnet, t.device);
        NoteAsked(t.subnet, t.device);
        const bool ok = link_->SendItem(t.subnet, t.device, item, true, true);
        AddMemo((ok ? Msg(texts.done, texts.doneText) : Msg(texts.failed, texts.failedText)) +
                QStringLiteral("(") + t.name + QStringLiteral(")"));
        if (!ok) return false;
        if (Closing()) return false;
        if (action == 3) WatchSentPlay(t, item.Name);
    }
    return true;
}

// ---- What a play sent out became ---------------------------------------------------------

// The client answers a send-out before it opens the item; what it then
// reports tells whether it could. Vidalko, when it cannot open a file or a
// stream, stops, holds nothing, and no longer has the item selected, so its
// status names another item or none.
void TfrmVideo::WatchSentPlay(const Target& target, const QString& item) {
    ForgetSentPlay(target.subnet, target.device);
    sentPlays_.push_back({target.subnet, target.device, target.name, item, kSentPlayReads});
}

void TfrmVideo::ForgetSentPlay(uint8_t subnet, uint8_t device) {
    std::erase_if(sentPlays_, [&](const SentPlay& s) { return s.subnet == subnet && s.device == device; });
}

// One status read, with the status timer, of a client a play was sent to,
// the clients in turn; a client the Monitor has just read is not read again.
void TfrmVideo::ReadSentPlay(std::optional<std::pair<uint8_t, uint8_t>> justRead) {
    if (justRead)
        for (SentPlay& s : sentPlays_)
            if (s.subnet == justRead->first && s.device == justRead->second) --s.readsLeft;
    std::vector<size_t> order;
    for (size_t i = 0; i < sentPlays_.size(); ++i) {
        const SentPlay& s = sentPlays_[(nextSentPlay_ + i) % sentPlays_.size()];
        if (!justRead || s.subnet != justRead->first || s.device != justRead->second)
            order.push_back((nextSentPlay_ + i) % sentPlays_.size());
    }
    if (!order.empty() && !Closing()) {
        SentPlay& s = sentPlays_[order.front()];
        nextSentPlay_ = order.front() + 1;
        --s.readsLeft;
        const uint8_t subnet = s.subnet, device = s.device;
        ClientWait wait(this, false);
        NoteAsked(subnet, device);
        link_->Status(subnet, device, true, false);
    }
    // Not decided within its reads (a client that does not answer, an item
    // still opening): nothing more is said of it.
    std::erase_if(sentPlays_, [](const SentPlay& s) { return s.readsLeft <= 0; });
}

void TfrmVideo::FollowSentPlay(std::pair<uint8_t, uint8_t> client, int playState, const QString& name) {
    const auto it = std::find_if(sentPlays_.begin(), sentPlays_.end(), [&](const SentPlay& s) {
        return s.subnet == client.first && s.device == client.second;
    });
    if (it == sentPlays_.end()) return;
    const bool sameItem = bus::sendout::FiledName(name) == bus::sendout::FiledName(it->item);
    bool decided = false;
    if (sameItem) {
        // Paused, playing or moving through it: the client opened it. While
        // it opens (transitioning, buffering, waiting) it is watched on.
        decided = playState >= 2 && playState <= 5;
    } else {
        // Another item, or none. Stopped or ready, holding nothing: the
        // item could not be played. Anything else plays another item (one
        // sent since by someone else): not this page's to say.
        decided = playState != 0;
        if (playState == 1 || playState == 10)
            AddMemo(WithNames(Context().Text(QStringLiteral("VideoSendOut"), QStringLiteral("NotPlayed"),
                                             QStringLiteral("% could not be played on @")),
                              QLatin1Char('\'') + it->item + QLatin1Char('\''), it->machine));
    }
    if (decided) sentPlays_.erase(it);
}

// ---- Touches while a request waits -------------------------------------------------------

bool TfrmVideo::QueueTouch(const QString& control, std::function<QString()> choice,
                           std::function<void()> take) {
    if (!waiting_) return false;
    std::erase_if(queued_, [&](const QueuedTouch& t) { return t.control == control; });
    QString now = choice ? choice() : QString();
    queued_.push_back({control, std::move(now), std::move(choice), std::move(take)});
    return true;
}

void TfrmVideo::TakeQueuedTouches() {
    // One at a time: a touch whose request waits leaves the others for the
    // end of its wait.
    while (!waiting_ && !Closing() && !queued_.empty()) {
        QueuedTouch touch = std::move(queued_.front());
        queued_.erase(queued_.begin());
        if (touch.choiceNow && touch.choiceNow() != touch.choice) {
            AddMemo(Context().Text(QStringLiteral("VideoSendOut"), QStringLiteral("NotTaken"),
                                   QStringLiteral("A touch made while the page was busy was not taken: "
                                                  "the choice changed meanwhile.")));
            continue;
        }
        touch.take();
    }
}

// The item and the machines a send-out touch acts on.
QString TfrmVideo::SendChoice() {
    const LibraryTab& tab = ShownTab();
    QStringList parts{QString::number(int(tab.kind)), QString::number(tab.currentID), tab.currentName,
                      keptUrl_};
    for (const int key : targets->TickedKeys())
        parts << QString::number(key);
    return parts.join(QLatin1Char('\n'));
}

// The Monitor's machine and the entry of its list shown that a touch acts on.
QString TfrmVideo::RemoteEntryChoice() const {
    const std::optional<int> key = ShownRemoteList()->ChosenKey();
    return MachineChoice() + QStringLiteral(" %1 %2").arg(ShownRemoteType()).arg(key ? *key : 0);
}

// The Monitor's machine a Monitor touch acts on.
QString TfrmVideo::MachineChoice() const {
    return QStringLiteral("%1 %2 %3")
        .arg(cboTarget_machine_Remote->currentIndex())
        .arg(chosenSubnet_)
        .arg(chosenDevice_);
}

bool TfrmVideo::IsMonitorMachine(std::pair<uint8_t, uint8_t> client) const {
    return cboTarget_machine_Remote->currentIndex() >= 0 && chosenSubnet_ + chosenDevice_ > 0 &&
           client.first == chosenSubnet_ && client.second == chosenDevice_;
}

// ---- Monitor ------------------------------------------------------------------------

bool TfrmVideo::MonitorShown() const {
    return pageCenter->currentIndex() == 2;
}

void TfrmVideo::cboTarget_machine_RemoteClick(int index) {
    if (QueueTouch(QStringLiteral("machine"), nullptr,
                   [this, index] { cboTarget_machine_RemoteClick(index); }))
        return;
    chosenSubnet_ = chosenDevice_ = 0;
    if (index >= 0 && index < int(machines_.size())) {
        // The machine by its row, not looked up by its name.
        chosenSubnet_ = machines_[index].subnetID;
        chosenDevice_ = machines_[index].deviceID;
    }
    // The machine list takes no touch while its lists are read.
    cboTarget_machine_Remote->setEnabled(false);
    const QPointer<QComboBox> box = cboTarget_machine_Remote;
    const auto enable = qScopeGuard([box] {
        if (box) box->setEnabled(true);
    });
    RefreshRemoteLists(true);
}

void TfrmVideo::RefreshClick() {
    if (cboTarget_machine_Remote->currentIndex() < 0) {
        AddMemo(Msg("00009", "Please choose a machine first!"));
        return;
    }
    if (QueueTouch(
            QStringLiteral("refresh"), [this] { return MachineChoice(); },
            [this] { btnRefresh_remote->Click(); }))
        return;
    RefreshRemoteLists(true);
}

bool TfrmVideo::RefreshRemoteLists(bool showMessages) {
    if (cboTarget_machine_Remote->currentIndex() < 0) {
        if (showMessages) AddMemo(Msg("00009", "Please choose a machine first!"));
        return false;
    }
    if (waiting_) return false;
    bool ok = false;
    {
        ClientWait wait(this);
        NoteAsked(uint8_t(chosenSubnet_), uint8_t(chosenDevice_));
        SetRemoteNames(lstVideo_remote, {});
        lblTotalVideos->setText("0");
        lblWatching_video_name_remote->clear();
        lblPlayState_remote->clear();
        lblPlayState_remote->setProperty("state", 0); // unknown until the client reports it
        const video::RemoteList videos = link_->ReadList(uint8_t(chosenSubnet_), uint8_t(chosenDevice_), 0);
        if (Closing()) return false;
        SetRemoteNames(lstVideo_remote, videos.names);
        if (videos.complete) {
            SetRemoteNames(lstOnlineTV_remote, {});
            lblTotal_onlineTV_remote->setText("0");
            const video::RemoteList channels =
                link_->ReadList(uint8_t(chosenSubnet_), uint8_t(chosenDevice_), 3);
            if (Closing()) return false;
            SetRemoteNames(lstOnlineTV_remote, channels.names);
            ok = channels.complete;
        }
        lblTotalVideos->setText(QString::number(lstVideo_remote->Count()));
        lblTotal_onlineTV_remote->setText(QString::number(lstOnlineTV_remote->Count()));
    }
    if (showMessages)
        AddMemo(ok ? Msg("00010", "The lists of the machine were read.")
                   : Msg("00011", "Failed to read the lists of the machine!"));
    return ok;
}

void TfrmVideo::ShowRemoteStatus(int repeatMode, int playState, const QString& name, int mediaType,
                                 int volumeValid, int mute, int volume) {
    // The client asked last sent it. Its status (not a transport's answer,
    // which reports the state before an entry it chose starts) tells what
    // became of a play sent to it; the Monitor shows only its own machine.
    if (asked_) {
        if (volumeValid == 1) FollowSentPlay(*asked_, playState, name);
        if (!IsMonitorMachine(*asked_)) return;
    }
    if (repeatMode == 0) rdoRepeat_Off->setChecked(true);
    if (repeatMode == 1) rdoRepeat_one_video->setChecked(true);
    if (repeatMode == 2) rdoRepeat_video_list->setChecked(true);
    lblPlayState_remote->setText(ui::GetNUVOText(uint8_t(playState)));
    lblPlayState_remote->setProperty("state", playState);
    lblWatching_video_name_remote->setText(name);
    remoteMute_ = mute;
    if (volumeValid == 1) {
        if (mute == 1) {
            SetMuteLook(imgIsMute, true);
            scrVOL->setEnabled(false);
        } else {
            SetMuteLook(imgIsMute, false);
            // A reported volume is shown, never sent back.
            SetQuietly(scrVOL, volume);
            scrVOL->setEnabled(true);
        }
    }
    scrVOL->setProperty("muted", volumeValid == 1 ? mute == 1 : scrVOL->property("muted").toBool());
    lblTypeNote->setText(name.isEmpty()   ? QString()
                         : mediaType == 3 ? QStringLiteral("Online TV")
                                          : QStringLiteral("Video"));
    remoteType_ = mediaType;
    UpdateRemoteButtons(mediaType, playState);
}

void TfrmVideo::UpdateRemoteButtons(int type, int playState) {
    if (type == 3) {
        grpRepeat->hide();
        btnPause_Remote->SetVisible(false);
        btnFastReverse_Remote->SetVisible(false);
        btnFastForward_remote->SetVisible(false);
        return;
    }
    grpRepeat->setVisible(pageList_of_monitor->currentIndex() == 0 && pageLeft->currentIndex() != 1);
    const bool running = playState != 1;
    btnPause_Remote->SetVisible(running);
    btnFastReverse_Remote->SetVisible(running);
    btnFastForward_remote->SetVisible(running);
}

void TfrmVideo::RemoteTransport(int code) {
    if (!HasChosenMachine()) return;
    // The texts with the item's name, and those without it (keys of
    // [VideoMonitor]) for a client that holds no item.
    struct Row {
        int code, playFlag;
        const char *ok, *okText, *failed, *failedText;
        const char *okNameless, *okNamelessText, *failedNameless, *failedNamelessText;
    };
    static const Row rows[] = {
        {3, 1, "00012", "% plays on @", "00013", "% failed to play on @", "Plays", "Playing on @",
         "PlayFailed", "Failed to play on @"},
        {2, 0, "00014", "% paused on @", "00015", "% failed to pause on @", "Paused", "Paused on @",
         "PauseFailed", "Failed to pause on @"},
        {1, 0, "00016", "% stopped on @", "00017", "% failed to stop on @", "Stopped", "Stopped on @",
         "StopFailed", "Failed to stop on @"},
        {5, 0, "00018", "% runs back on @", "00019", "% failed to run back on @", "RunsBack",
         "Running back on @", "RunBackFailed", "Failed to run back on @"},
        {4, 0, "00020", "% runs forward on @", "00021", "% failed to run forward on @", "RunsForward",
         "Running forward on @", "RunForwardFailed", "Failed to run forward on @"},
        {101, 0, "00022", "The previous item plays on @", "00023", "The previous item failed on @", nullptr,
         nullptr, nullptr, nullptr},
        {102, 0, "00024", "The next item plays on @", "00025", "The next item failed on @", nullptr, nullptr,
         nullptr, nullptr},
    };
    const Row* row = nullptr;
    for (const Row& r : rows)
        if (r.code == code) row = &r;
    if (!row) return;
    ui::TouchButton* const button = code == 3     ? btnPlay_Remote
                                    : code == 2   ? btnPause_Remote
                                    : code == 1   ? btnStop_Remote
                                    : code == 5   ? btnFastReverse_Remote
                                    : code == 4   ? btnFastForward_remote
                                    : code == 101 ? btnPre_video_Remote
                                                  : btnNext_video_Remote;
    if (QueueTouch(
            QStringLiteral("transport %1").arg(code), [this] { return MachineChoice(); },
            [button] { button->Click(); }))
        return;
    const QString name = lblWatching_video_name_remote->text();
    const bool heldBefore = HoldsMedia(lblPlayState_remote->property("state").toInt());
    const QString machine = cboTarget_machine_Remote->currentText();
    // The user drives the client now: what it reports is no longer about a
    // play this page sent.
    ForgetSentPlay(uint8_t(chosenSubnet_), uint8_t(chosenDevice_));
    bool ok = false;
    {
        ClientWait wait(this);
        NoteAsked(uint8_t(chosenSubnet_), uint8_t(chosenDevice_));
        ok = link_->Control(uint8_t(chosenSubnet_), uint8_t(chosenDevice_), uint8_t(code),
                            uint8_t(row->playFlag), 1, name, uint8_t(remoteType_), true, true);
    }
    if (Closing()) return;
    // The line names the item the client acted on: the one its answer
    // reports (shown by now), or the one watched when it did not answer;
    // and only when the client held it before the command, holds it after
    // it, or starts it (a play answered). A client that plays nothing
    // (stopped, or it could not open what it was sent) has no item to name.
    const QString item = ok ? lblWatching_video_name_remote->text() : name;
    const bool heldAfter = ok && (code == 3 || HoldsMedia(lblPlayState_remote->property("state").toInt()));
    if (row->okNameless && (item.isEmpty() || !(heldBefore || heldAfter))) {
        AddMemo(
            WithNames(ok ? Context().Text(QStringLiteral("VideoMonitor"), QLatin1String(row->okNameless),
                                          QLatin1String(row->okNamelessText))
                         : Context().Text(QStringLiteral("VideoMonitor"), QLatin1String(row->failedNameless),
                                          QLatin1String(row->failedNamelessText)),
                      {}, machine));
        return;
    }
    AddMemo(WithNames(ok ? Msg(row->ok, row->okText) : Msg(row->failed, row->failedText),
                      QLatin1Char('\'') + item + QLatin1Char('\''), machine));
}

page::RecordList* TfrmVideo::ShownRemoteList() const {
    return pageList_of_monitor->currentIndex() == 1 ? lstOnlineTV_remote : lstVideo_remote;
}

std::vector<ui::GridRow>& TfrmVideo::RemoteRows(const page::RecordList* list) {
    return list == lstOnlineTV_remote ? remoteChannels_ : remoteVideos_;
}

void TfrmVideo::SetRemoteNames(page::RecordList* list, const QStringList& names) {
    std::vector<ui::GridRow>& rows = RemoteRows(list);
    rows.clear();
    for (const QString& name : names)
        rows.push_back({nextRemoteKey_++, {name}});
    list->Refill();
}

int TfrmVideo::ShownRemoteType() const {
    return pageList_of_monitor->currentIndex() == 1 ? 3 : 0;
}

void TfrmVideo::PlaySelectionClick() {
    if (!HasChosenMachine()) return;
    page::RecordList* list = ShownRemoteList();
    if (list->Count() == 0) return;
    if (!list->ChosenKey()) {
        AddMemo(Msg("00032", "Please choose an item of the list first!"));
        return;
    }
    if (QueueTouch(
            QStringLiteral("play selection"), [this] { return RemoteEntryChoice(); },
            [this] { btnPlaySelected->Click(); }))
        return;
    const QString name = list->ChosenName();
    const int type = ShownRemoteType();
    ForgetSentPlay(uint8_t(chosenSubnet_), uint8_t(chosenDevice_));
    bool ok = false;
    {
        ClientWait wait(this);
        NoteAsked(uint8_t(chosenSubnet_), uint8_t(chosenDevice_));
        ok = link_->Control(uint8_t(chosenSubnet_), uint8_t(chosenDevice_), 3, 1, 2, name, uint8_t(type),
                            true, true);
    }
    if (Closing()) return;
    AddMemo(WithNames(ok ? Msg("00012", "% plays on @") : Msg("00013", "% failed to play on @"),
                      QLatin1Char('\'') + name + QLatin1Char('\''), cboTarget_machine_Remote->currentText()));
    UpdateRemoteButtons(type, 3);
}

void TfrmVideo::DeleteRemoteClick() {
    page::RecordList* list = ShownRemoteList();
    if (list->Count() == 0) return;
    const std::optional<int> key = list->ChosenKey();
    if (!key) {
        AddMemo(Msg("00028", "Please choose an item of the list first!"));
        return;
    }
    if (QueueTouch(
            QStringLiteral("delete"), [this] { return RemoteEntryChoice(); },
            [this] { btnDelete_remote->Click(); }))
        return;
    const QString name = list->ChosenName();
    if (Context().Notify().MsgDlg(WithNames(Msg("00029", "Delete % from the machine's list?"),
                                            QLatin1Char('\'') + name + QLatin1Char('\''), {})) != ui::kIdYes)
        return;
    // Deleting what the client plays stops it: not a play that failed.
    ForgetSentPlay(uint8_t(chosenSubnet_), uint8_t(chosenDevice_));
    bool ok = false;
    {
        ClientWait wait(this);
        NoteAsked(uint8_t(chosenSubnet_), uint8_t(chosenDevice_));
        ok = link_->Delete(uint8_t(chosenSubnet_), uint8_t(chosenDevice_), name, uint8_t(ShownRemoteType()),
                           true, true);
    }
    if (Closing()) return;
    if (ok) {
        AddMemo(WithNames(Msg("00030", "% was deleted."), name, {}));
        // The entry asked about leaves the list, whatever its place now.
        std::vector<ui::GridRow>& rows = RemoteRows(list);
        std::erase_if(rows, [&key](const ui::GridRow& row) { return row.key == *key; });
        list->Refill();
    } else {
        AddMemo(WithNames(Msg("00031", "% could not be deleted!"), name, {}));
    }
    (list == lstVideo_remote ? lblTotalVideos : lblTotal_onlineTV_remote)
        ->setText(QString::number(list->Count()));
}

void TfrmVideo::MoveRemoteSelection(int step) {
    page::RecordList* list = ShownRemoteList();
    step < 0 ? list->MoveUp() : list->MoveDown();
}

void TfrmVideo::imgChangeRepeatClick() {
    if (!HasChosenMachine()) return;
    if (QueueTouch(
            QStringLiteral("repeat"), [this] { return MachineChoice(); },
            [this] { btnChangeRepeat->Click(); }))
        return;
    const uint8_t mode = rdoRepeat_one_video->isChecked() ? 1 : rdoRepeat_video_list->isChecked() ? 2 : 0;
    bool ok = false;
    {
        ClientWait wait(this);
        NoteAsked(uint8_t(chosenSubnet_), uint8_t(chosenDevice_));
        ok = link_->Repeat(uint8_t(chosenSubnet_), uint8_t(chosenDevice_), mode, true, true);
    }
    if (Closing()) return;
    AddMemo(ok ? Msg("00026", "The repeat mode was saved.")
               : Msg("00027", "Failed to save the repeat mode!"));
}

void TfrmVideo::imgIsMuteClick() {
    if (cboTarget_machine_Remote->currentText().isEmpty()) {
        AddMemo(Msg("00151", "Please choose a machine first!"));
        return;
    }
    if (QueueTouch(
            QStringLiteral("mute"), [this] { return MachineChoice(); }, [this] { imgIsMuteClick(); }))
        return;
    const bool wasMuted = remoteMute_ == 1;
    bool ok = false;
    {
        ClientWait wait(this, true, {imgIsMute});
        NoteAsked(uint8_t(chosenSubnet_), uint8_t(chosenDevice_));
        ok = link_->Volume(uint8_t(chosenSubnet_), uint8_t(chosenDevice_), wasMuted ? 0 : 1,
                           uint8_t(scrVOL->value()), true, true);
    }
    if (Closing() || !ok) return;
    SetMuteLook(imgIsMute, !wasMuted);
    if (!wasMuted) scrVOL->setEnabled(false);
}

void TfrmVideo::scrVOLChange(int volume) {
    // Only a move the user made: a reported volume is set quietly.
    if (!scrVOL->isEnabled() || chosenSubnet_ + chosenDevice_ == 0 ||
        cboTarget_machine_Remote->currentIndex() < 0)
        return;
    link_->Volume(uint8_t(chosenSubnet_), uint8_t(chosenDevice_), uint8_t(remoteMute_), uint8_t(volume),
                  false, false);
}

void TfrmVideo::SetStatusTimer(bool on) {
    if (!timerRead_Status_of_Remote_machine) return;
    if (on && !Closing())
        timerRead_Status_of_Remote_machine->start();
    else
        timerRead_Status_of_Remote_machine->stop();
}

void TfrmVideo::StatusTimerTick() {
    if (waiting_) return;
    if (player_ && player_->Playing() && lblDuration_PRE->text().isEmpty()) UpdatePreviewDuration();
    std::optional<std::pair<uint8_t, uint8_t>> monitorRead;
    if (cboTarget_machine_Remote->currentIndex() >= 0 && chosenSubnet_ + chosenDevice_ > 0 &&
        MonitorShown()) {
        // A short read: no hourglass, and every control takes touches meanwhile.
        ClientWait wait(this, false);
        monitorRead.emplace(uint8_t(chosenSubnet_), uint8_t(chosenDevice_));
        NoteAsked(monitorRead->first, monitorRead->second);
        link_->Status(monitorRead->first, monitorRead->second, true, false);
    }
    if (Closing() || sentPlays_.empty()) return;
    ReadSentPlay(monitorRead);
}
