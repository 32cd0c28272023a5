// The video page's frame: its construction and test seams, its controls,
// their handlers, its creation and texts.
#include "video_page.h"

#include "library_log.h"
#include "video_page_parts.h"

#include "core/page/record_list.h"
#include "core/ui/controls.h"
#include "core/ui/drawn_tabs.h"
#include "core/ui/language_files.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/text_helpers.h"
#include "core/ui/touch_button.h"
#include "core/ui/touch_check.h"
#include "core/ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>

using media::Kind;
using video::parts::Colour;
using video::parts::kNameColour;
using video::parts::Media;
using video::parts::SetQuietly;

namespace {

constexpr int kStatusIntervalMs = 2000;

// Builds an Arial font sized in pixels rather than points, so a field's text keeps the same height
// on screens with different DPI; callers pass 13 or 14.
QFont FieldFont(int px = 13) {
    QFont font("Arial");
    font.setPixelSize(px);
    return font;
}

// A text button: the blank button picture with its caption on it.
ui::TouchButton* TextButton(QWidget* parent, const QString& picture, const QString& caption,
                            const QRect& place, const QString& text, int px = 13) {
    // The picture and the caption get the same rectangle, so the caption lies centred over the
    // blank button picture. The TouchButton joins the two so that a touch on either counts as one
    // click.
    ui::TImage* image = ui::MakeImage(parent, picture, place);
    QLabel* label = ui::MakeLabel(parent, caption, place, ui::TextLook(px, true, Qt::AlignCenter), text);
    return new ui::TouchButton(image, label);
}

// A picture button without a caption.
ui::TouchButton* PictureButton(QWidget* parent, const QString& name, const QRect& place) {
    // A null label gives a button made only of its tile picture. FormCreate later loads a skin
    // picture into each of these through Picture().
    ui::TImage* image = ui::MakeTileImage(parent, name, place);
    return new ui::TouchButton(image, nullptr);
}

// Every volume bar here runs from 0 to 100. The preview bar is moved to 100 in FormCreate; scrVOL
// keeps QSlider's starting value of 0 until something sets it.
QSlider* VolumeBar(QWidget* parent, const char* name, const QRect& place) {
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(name);
    bar->setGeometry(place);
    bar->setRange(0, 100);
    return bar;
}

} // namespace

// Member initialisers run before the body, so link_ already holds a default ClientLink when
// Build() runs. SetClientLink can replace it afterwards.
TfrmVideo::TfrmVideo(const page::PageContext& context, QWidget* parent)
    : page::Page(context, QStringLiteral("frmVideo"), page::Chrome::FullPageWithClose().WithTitle(), parent),
      link_(std::make_unique<video::ClientLink>()) {
    Build();
}

TfrmVideo::~TfrmVideo() {
    // The hook is cleared only if it still points at this page, so a page that registered itself
    // later is not unhooked by an older one being destroyed.
    if (bus::Hooks().VideoPage == this) bus::Hooks().VideoPage = nullptr;
}

void TfrmVideo::SetClientLink(std::unique_ptr<video::ClientLink> link) {
    // Assigning to the unique_ptr destroys the link held before. Anything that kept a raw pointer
    // to the old link must not use it after this call.
    link_ = std::move(link);
}

// ---- Controls -----------------------------------------------------------------------

void TfrmVideo::CreateControls() {
    // The left pane holds two library tabs built by the same routine. Only the name suffix and the
    // kind set before the second call tell them apart.
    pageLeft = new ui::DrawnTabWidget(this);
    pageLeft->setObjectName("pageLeft");
    pageLeft->setGeometry(10, 92, 330, 500);
    // The suffixes become part of every object name in the tab. FormCreate looks up
    // imgPRE_letter_all and imgPRE_letter_OnlineTV by name, so these suffixes and those lookups
    // must change together.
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
    // The reader runs each time the list is read, not now. It turns machines_ into one row per
    // machine keyed by the machine's ID, so machines_ must be filled (LoadTargetMachines) before
    // the list reads. For example Remark "Hall", subnet 1, device 12 shows as "Hall (1-12)".
    targets->SetReader([this] {
        std::vector<ui::GridRow> rows;
        for (const media::TargetMachine& m : machines_)
            rows.push_back({m.ID,
                            {QStringLiteral("%1 (%2-%3)")
                                 .arg(m.Remark, QString::number(m.subnetID), QString::number(m.deviceID))}});
        return rows;
    });
    lsvTarget = targets->Grid();
    btnSelectAll = TextButton(this, "imgSel_All_target_machine", "lblSel_All_target_machine",
                              {440, 604, 110, 40}, "Select all");
    btnDeselectAll = TextButton(this, "imgDesel_All_target_machine", "lblDesel_All_target_machine",
                                {440, 664, 110, 40}, "Deselect all");
    // memo is placed only if it already exists at this point; otherwise this step is skipped.
    if (memo) memo->setGeometry(560, 600, 330, 110);
    btnSettings = TextButton(this, "imgSettings", "lblSettings", {560, 718, 130, 40}, "Settings");
    imgKeyboard = ui::MakeTileImage(this, "imgKeyboard", {700, 718, 60, 40});

    // A new QTimer is stopped. SetStatusTimer(true) in FormCreate starts it and done() stops it,
    // and each timeout goes to StatusTimerTick.
    timerRead_Status_of_Remote_machine = new QTimer(this);
    timerRead_Status_of_Remote_machine->setObjectName("timerRead_Status_of_Remote_machine");
    timerRead_Status_of_Remote_machine->setInterval(kStatusIntervalMs);
    // A coarse timer may fire up to 5 % early; the status is read every 2 s.
    timerRead_Status_of_Remote_machine->setTimerType(Qt::PreciseTimer);
}

// Fills one LibraryTab with its widgets. The lambda n appends the tab's suffix to each object
// name, so the video and Online TV tabs never share a name. The letter, search and condition
// panels share the same top-left corner at 8,48; the search and condition panels start hidden, so
// the letter panel is what shows first.
void TfrmVideo::CreateLibraryTab(LibraryTab& tab, QWidget* s, const QString& suffix) {
    tab.sheet = s;
    auto n = [&suffix](const char* base) { return QLatin1String(base) + suffix; };
    tab.showAll = TextButton(s, n("imgShowall"), n("stShowall"), {8, 8, 150, 34}, "Show all");
    tab.bySearch = TextButton(s, n("imgBySearch"), n("stBySearch"), {166, 8, 150, 34}, "By search");

    tab.letterPanel = ui::MakePanel(s, n("pnlLetter"), {8, 48, 308, 44});
    tab.prevLetter = ui::MakeTileImage(tab.letterPanel, n("imgPRE_letter"), {0, 4, 36, 36});
    // Letter i sits at x = 40 + 38·i, a 36-pixel box plus a 2-pixel gap. For example letter 0 is
    // at 40 and letter 2 at 116.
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

    // Name row i sits at y = 204 + 31·i, for example row 0 at 204 and row 3 at 297. Every row
    // starts hidden until a list fills it.
    for (int i = 0; i < media::kNamesPerPage; ++i) {
        tab.names[i] = ui::MakeLabel(s, n("lblVideo") + QString::number(i + 1), {12, 204 + i * 31, 300, 30},
                                     ui::TextLook(16, true, Qt::AlignLeft | Qt::AlignVCenter));
        Colour(tab.names[i], kNameColour);
        new video::parts::NameFitter(tab.names[i]);
        ui::SetTouchTarget(tab.names[i]);
        (new ui::TouchButton(nullptr, tab.names[i]))->OnClick([this, t = &tab, i] { ChooseName(*t, i + 1); });
        tab.names[i]->hide();
    }
    // The page arrows and the counter share the row at y = 426, below the name rows.
    tab.prevPage = ui::MakeTileImage(s, n("imgPRE_Page"), {12, 426, 40, 36});
    tab.counter =
        ui::MakeLabel(s, n("lblPageInfo"), {56, 426, 208, 36}, ui::TextLook(15, true, Qt::AlignCenter));
    tab.nextPage = ui::MakeTileImage(s, n("imgNext_Page"), {272, 426, 40, 36});
}

// Lays out the picture, name, abstract and story labels. The story label sits under the hint
// label, which sits under the 180-pixel picture.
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

// The player host gets a black, self-filled background, so its area shows black while no video is
// drawn into it. The five transport buttons sit 70 pixels apart.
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

// The Monitor tab holds a machine chooser, two remote lists with their totals, the remote
// transport row, the repeat choices and the remote volume.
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
    // A list read from a machine has no entry chosen (read again, it keeps
    // the one chosen, BeginRemoteRead), nor has it after a delete; the arrows
    // then start at the first entry and go round.
    auto makeList = [this](QWidget* sheet, const char* name, const char* total, QLabel** totalLabel) {
        // Both remote lists use the same reader, RemoteRows, which is handed the list itself so it
        // can tell which one is being read. Column 1 is named as the name column. The total label
        // starts at "0" and is written back through totalLabel into the page's own field.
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
    // Each radio is placed in grpRepeat 26 pixels below the last (y 2, 28, 54) with white 13-pixel
    // text. imgChangeRepeatClick is reached through the Save button beside them.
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
    // The lambda captures the sheet s, so every check box lands on the send-out tab in white
    // 14-pixel text.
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
    // Unlike the other three send-out buttons, this one's caption is just "Stop".
    btnSendAndStop = TextButton(s, "imgSendAndStop", "lblSendAndStop", {24, 348, 190, 44}, "Stop", 14);
}

// ---- Handlers -----------------------------------------------------------------------

void TfrmVideo::ConnectHandlers() {
    // tab binds to the member object that t points to, not to a loop copy, so capturing &tab in
    // the lambdas stays valid after the loop ends. The loop gives both library tabs the same set
    // of handlers.
    for (LibraryTab* t : {&video, &online}) {
        LibraryTab& tab = *t;
        tab.showAll->OnClick([this, &tab] { ShowAllClick(tab); });
        tab.bySearch->OnClick([this, &tab] { BySearchClick(tab); });
        tab.searchButton->OnClick([this, &tab] { SearchClick(tab); });
        tab.cancelButton->OnClick([this, &tab] { CancelSearchClick(tab); });
        connect(tab.category, &QComboBox::activated, this, [this, &tab] { CategoryClick(tab); });
        connect(tab.prevLetter, &ui::TImage::clicked, this, [this, &tab] {
            // The comma operator fixes the order: the letter page turns first, then the first
            // letter of the new page is chosen.
            ShowLetters(tab, media::PreviousLetterPage(tab.letterPage)), ChooseLetter(tab, 0);
        });
        connect(tab.nextLetter, &ui::TImage::clicked, this, [this, &tab] {
            ShowLetters(tab, media::NextLetterPage(tab.letterPage)), ChooseLetter(tab, 0);
        });
        // Both page arrows keep the tab's current mode and ask PreviousPage or NextPage for the
        // new page, given the current page and the page count.
        connect(tab.prevPage, &ui::TImage::clicked, this,
                [this, &tab] { ShowList(tab, tab.mode, media::PreviousPage(tab.page, tab.pages)); });
        connect(tab.nextPage, &ui::TImage::clicked, this,
                [this, &tab] { ShowList(tab, tab.mode, media::NextPage(tab.page, tab.pages)); });
    }
    connect(pageLeft, &QTabWidget::currentChanged, this, &TfrmVideo::pageLeftChange);
    btnSettings->OnClick([this] { imgSettingsClick(); });
    // The keyboard serves the search field of whichever left tab is showing when it is touched,
    // not a field fixed at connect time.
    connect(imgKeyboard, &ui::TImage::clicked, this, [this] { ShowKeyboardFor(ShownTab().search); });
    connect(imgPic, &ui::TImage::clicked, this, &TfrmVideo::imgPicClick);

    // The preview codes differ from the remote ones below; for example play is 0 here but 3 for
    // RemoteTransport. A code must not be copied from one set to the other.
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
    // These three send-out codes (3, 2, 1) match the play, pause and stop codes given to
    // RemoteTransport; queue is 100.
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
    // The play state is kept as a "state" property on the label. If it was never set, toInt() on
    // the empty QVariant gives 0, so the buttons are still recomputed after a tab switch.
    connect(pageList_of_monitor, &QTabWidget::currentChanged, this,
            [this] { UpdateRemoteButtons(remoteType_, lblPlayState_remote->property("state").toInt()); });
}

// ---- Creation -----------------------------------------------------------------------

void TfrmVideo::FormCreate() {
    // The media database handle is taken once and reused for the definition reads and the library
    // check below.
    const QSqlDatabase db = Media();
    // The letter arrows are looked up by their full object names, built from the "_all" and
    // "_OnlineTV" suffixes given in CreateControls.
    for (const char* name : {"imgPRE_letter_all", "imgPRE_letter_OnlineTV"})
        ui::LoadSkinPicture(findChild<ui::TImage*>(name), "\\PublicPic\\left.jpg");
    for (const char* name : {"imgNext_letter_all", "imgNext_letter_OnlineTV"})
        ui::LoadSkinPicture(findChild<ui::TImage*>(name), "\\PublicPic\\RIGHT.jpg");
    // Both library tabs get the same page-arrow pictures and the blank picture under each of their
    // four captioned buttons.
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
    // Each picture button is paired with its skin file and loaded in one pass. The preview and
    // remote rows use different files for play, pause and stop.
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
    // Both mute images start with the unmuted picture, and the preview bar starts at full volume.
    SetMuteLook(imgMute_PRE, false);
    SetMuteLook(imgIsMute, false);
    SetQuietly(scrobarVOL_PRE, 100);

    // The definition IDs and target machines are read before any list is shown, so the target
    // list's reader has machines_ ready.
    resolutions_ = media::ReadDefinitionIDs(db, QStringLiteral("Resolution_def"));
    surrounds_ = media::ReadDefinitionIDs(db, QStringLiteral("Surround_def"));
    LoadTargetMachines();

    // Each tab's letters are set to page 1 before ShowAllClick, so the letter row is filled when
    // the full list appears.
    ShowLetters(video, 1);
    ShowAllClick(video);
    ShowLetters(online, 1);
    ShowAllClick(online);
    pageCenter->setCurrentIndex(0);
    pageLeft->setCurrentIndex(0);
    // QTabWidget emits currentChanged only when the index actually changes. When the pane is
    // already on tab 0, setCurrentIndex(0) signals nothing, so pageLeftChange is called directly.
    pageLeftChange(0);
    // A line goes to the memo only when LibraryNotOpenLine returns text.
    if (const QString line = media::LibraryNotOpenLine(db); !line.isEmpty()) AddMemo(line);
    // The page registers itself on the hook only after its lists are filled; done() and the
    // destructor clear it again.
    bus::Hooks().VideoPage = this;
    SetStatusTimer(true);
    // The preview's library loads as the page opens (not at the panel's
    // start-up), before the page shows: its picture widget then joins the
    // page's window before that window exists.
    Player();
}

// The form's texts load first, then the titles the form loader does not set. The Video tabs reuse
// the lblTitle text. "Online TV" is fixed rather than looked up, and each tab caption gets a
// leading space.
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
    // Each list gets one column whose widths are given as {0, 1.0}.
    targets->SetColumns({Msg("00155", "Target machines")}, {0, 1.0}, true);
    for (page::RecordList* list : {lstVideo_remote, lstOnlineTV_remote})
        list->SetColumns({Msg("00154", "Name")}, {0, 1.0}, true);
    // lblClose is set only when the page has one.
    if (lblClose) lblClose->setText(Context().Text("Public", "00002", "Back"));
}

void TfrmVideo::done(int result) {
    // The timer stops first, so no status tick runs while the page's state is being cleared.
    SetStatusTimer(false);
    // What was touched or sent is not followed past the page.
    sentPlays_.clear();
    queued_.clear();
    // The player is stopped and its URL emptied only if it was ever loaded.
    if (player_) {
        player_->Stop();
        player_->SetUrl({});
    }
    if (bus::Hooks().VideoPage == this) bus::Hooks().VideoPage = nullptr;
    // The base class finishes closing only after the timer, the sent and queued items, the player
    // and the hook are all dealt with.
    page::Page::done(result);
}

QString TfrmVideo::Msg(const char* key, const char* fallback) const {
    // Every message is looked up in the "MSG_New" section, and the fallback text is used when the
    // key has no entry.
    return Context().Text(QStringLiteral("MSG_New"), QLatin1String(key), QLatin1String(fallback));
}

QString TfrmVideo::ChooseMachineLine(const char* key) const {
    // Several keys share one fallback, so each caller can have its own translated wording while
    // all fall back to the same English line.
    return Msg(key, "Please choose a target machine first!");
}

QString TfrmVideo::PreviewText(const char* key, const char* fallback) const {
    return Context().Text(QStringLiteral("VideoPreview"), QLatin1String(key), QLatin1String(fallback));
}

// '%' is the item's name, '@' the machine's, both filled in one pass: a name
// holding either character shows as it is.
QString TfrmVideo::WithNames(QString text, const QString& item, const QString& machine) const {
    // For example "Sent % to @" with item "News" and machine "Hall" gives "Sent News to Hall".
    return ui::FillPlaceholders(text, {{QLatin1Char('%'), item}, {QLatin1Char('@'), machine}});
}

void TfrmVideo::SetMuteLook(ui::TImage* image, bool muted) {
    // The muted flag picks the picture: VOL_Mute.jpg when muted, VOL.jpg otherwise.
    ui::LoadSkinPicture(image, muted ? "\\PublicPic\\VOL_Mute.jpg" : "\\PublicPic\\VOL.jpg");
}
