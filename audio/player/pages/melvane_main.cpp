#include "melvane_main.h"

#include "melvane_main_panels.h"
#include "melvane_mode_select.h"
#include "melvane_source_select.h"
#include "melvane_zone_select.h"
#include "melvane_zones.h"
#include "player_page_log.h"

#include "audio/player/player_commands.h"
#include "audio/player/player_replies.h"
#include "audio/player/player_text.h"

#include "core/bus/bus_state.h"
#include "core/bus/wait.h"
#include "core/ui/controls.h"
#include "core/ui/language_files.h"
#include "core/ui/notifier.h"
#include "core/ui/selection_frame.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QProgressBar>
#include <QScopeGuard>
#include <QShowEvent>
#include <QSlider>
#include <algorithm>

namespace player {

namespace {

// Slot counts of the list panel: the loops below index the Category/Song buttons and the
// lblCategory/lblSong labels from 0 up to these, and the click handlers take 1-based indexes up to
// them.
constexpr int kCategoriesPerPage = 6, kSongsPerPage = 8;
// Language-file section for the page counter, countdown and no-answer texts, each read with an
// English default.
const QString kSection = QStringLiteral("frmMelvaneMain");

// Ceiling division: 17 songs at 8 per page give (17 + 7) / 8 = 3 pages, and 0 gives 0.
// ShowSongPageOf also uses it to turn a song number into its page: song 9 gives page 2, song 8
// page 1.
int Pages(qsizetype count, int perPage) {
    return int((count + perPage - 1) / perPage);
}

// Delphi-style "%d" fields filled in order.
QString FormatNumbers(QString format, std::initializer_list<int> numbers) {
    // Each pass replaces the first remaining "%d", so {2, 3} into "Page: %d of %d" gives "Page: 2
    // of 3"; numbers left once no "%d" remains are dropped, and "%d" fields left once the numbers
    // run out stay in the text.
    for (int n : numbers) {
        const qsizetype at = format.indexOf(QStringLiteral("%d"));
        if (at < 0) break;
        format.replace(at, 2, QString::number(n));
    }
    return format;
}

// A marked label's text is black (on the white marker behind it), an
// unmarked one's white.
void SetLabelStyle(QLabel* label, bool marked) {
    if (!label) return;
    // The marked label is indented 6 pixels; -1 gives back Qt's default indent.
    label->setIndent(marked ? 6 : -1);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, marked ? Qt::black : Qt::white);
    label->setPalette(palette);
}

} // namespace

// Counts the page's waits; a close asked for meanwhile runs when the last
// one has unwound.
class TfrmMelvaneMain::WaitScope {
  public:
    // Each blocking wait holds one of these for its whole length, so waitDepth_ counts the waits
    // nested on the stack right now.
    explicit WaitScope(TfrmMelvaneMain* page) : page_(page) { ++page_->waitDepth_; }
    ~WaitScope() {
        // Only the outermost scope acts, and only if done() was called during the wait. done() is
        // queued rather than called here, so the functions still on the stack, which go on using
        // the page after their scope ends, return first; done() then finds waitDepth_ at 0 and
        // closes.
        if (--page_->waitDepth_ > 0 || !page_->closeRequested_) return;
        TfrmMelvaneMain* page = page_;
        QMetaObject::invokeMethod(
            page, [page] { page->done(page->pendingResult_); }, Qt::QueuedConnection);
    }
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

  private:
    // Not owned.
    TfrmMelvaneMain* page_;
};

// Uses default-constructed timings.
TfrmMelvaneMain::TfrmMelvaneMain(const page::PageContext& context, QWidget* parent)
    : TfrmMelvaneMain(context, MelvanePageTiming{}, parent) {}

// Nothing talks to the player here; the pool, the status poll and the first lists start in
// FormShow.
TfrmMelvaneMain::TfrmMelvaneMain(const page::PageContext& context, const MelvanePageTiming& timing,
                                 QWidget* parent)
    : page::Page(context, QStringLiteral("frmMelvaneMain"), page::Chrome::FullPageWithClose(), parent),
      timing_(timing), cache_(PlayerCache::DefaultFolder()) {
    Build();
}

// shutDown_ makes Shutdown do nothing the second time, so running it here after done() already did
// is harmless.
TfrmMelvaneMain::~TfrmMelvaneMain() {
    Shutdown();
}

// ---- Building -------------------------------------------------------------------------

void TfrmMelvaneMain::CreateControls() {
    // pnlAudioIn_Melvane takes the same rectangle as pnlSDAndFTP and stays hidden until the Audio
    // In source is shown. pnlMsgTips and pnlUpdating are children of the page itself, not of
    // panMelvane, so they stay usable while waits disable panMelvane and are centred on the whole
    // page.
    setWindowTitle(QStringLiteral("Music"));
    panMelvane = ui::MakePanel(this, QStringLiteral("panMelvane"), {12, 70, 1000, 572});
    ZoneBar =
        page::AddPanel<MelvaneZoneBar>(this, panMelvane, QStringLiteral("panZoneSource"), {0, 0, 1000, 64});
    pnlSDAndFTP =
        page::AddPanel<MelvaneListPanel>(this, panMelvane, QStringLiteral("pnlSDAndFTP"), {0, 70, 610, 500});
    pnlAudioIn_Melvane = ui::MakePanel(panMelvane, QStringLiteral("pnlAudioIn_Melvane"), {0, 70, 610, 500});
    pnlAudioIn_Melvane->setStyleSheet(QStringLiteral(
        "QFrame#pnlAudioIn_Melvane { border: 1px solid #3C97BF; background: rgb(20,32,48); }"));
    ui::MakeLabel(pnlAudioIn_Melvane, QStringLiteral("lblAudioIn_Melvane"), {0, 0, 610, 500},
                  ui::TextLook(28, true, Qt::AlignCenter), QStringLiteral("Audio In"));
    pnlAudioIn_Melvane->hide();
    Panel1 =
        page::AddPanel<MelvaneInfoPanel>(this, panMelvane, QStringLiteral("Panel1"), {620, 70, 380, 500});
    pnlMsgTips =
        page::AddPanel<MelvaneMessagePanel>(this, this, QStringLiteral("pnlMsgTips"), {252, 230, 520, 260});
    pnlMsgTips->hide();
    pnlUpdating =
        page::AddPanel<MelvaneUpdatingPanel>(this, this, QStringLiteral("pnlUpdating"), {282, 320, 460, 100});
    pnlUpdating->hide();
}

void TfrmMelvaneMain::ConnectHandlers() {
    ZoneBar->ZoneSelect->OnClick([this] { lblZoneSelect_MelvaneClick(); });
    ZoneBar->SourceSelect->OnClick([this] { lblSourceSelect_MelvaneClick(); });
    ZoneBar->Update->OnClick([this] { lblUpdateMelvaneClick(); });
    // Buttons pass 1-based slot indexes, matching the labels' positions on the shown page.
    for (int i = 0; i < kCategoriesPerPage; ++i)
        pnlSDAndFTP->Category[size_t(i)]->OnClick([this, i] { lblCategoryClick(i + 1); });
    for (int i = 0; i < kSongsPerPage; ++i) {
        ui::TouchButton* song = pnlSDAndFTP->Song[size_t(i)];
        song->OnClick([this, i] { lblSongClick(i + 1); });
        connect(song, &ui::TouchButton::doubleClicked, this, [this, i] { lblSongDblClick(i + 1); });
    }
    connect(pnlSDAndFTP->imgPrePlayList_Melvane, &ui::TImage::clicked, this,
            &TfrmMelvaneMain::imgPrePlayList_MelvaneClick);
    connect(pnlSDAndFTP->imgNextPlayList_Melvane, &ui::TImage::clicked, this,
            &TfrmMelvaneMain::imgNextPlayList_MelvaneClick);
    connect(pnlSDAndFTP->imgPreSongPage_Melvane, &ui::TImage::clicked, this,
            &TfrmMelvaneMain::imgPreSongPage_MelvaneClick);
    connect(pnlSDAndFTP->imgNextSongPage_Melvane, &ui::TImage::clicked, this,
            &TfrmMelvaneMain::imgNextSongPage_MelvaneClick);
    Panel1->Play->OnClick([this] { imgPlay_MelvaneClick(); });
    Panel1->Stop->OnClick([this] { imgStop_MelvaneClick(); });
    Panel1->PreSong->OnClick([this] { imgPreSong_MelvaneClick(); });
    Panel1->NextSong->OnClick([this] { imgNextSong_MelvaneClick(); });
    Panel1->SelectMode->OnClick([this] { lblSelectPlayModeClick(); });
    // valueChanged also fires for moves that come from the player (SetVolumeBar); tkBar1Change
    // tells them apart through volumeFollowsPlayer_, which sliderPressed clears.
    connect(Panel1->tkBar1, &QSlider::valueChanged, this, &TfrmMelvaneMain::tkBar1Change);
    connect(Panel1->tkBar1, &QSlider::sliderPressed, this, &TfrmMelvaneMain::tkBar1Enter);
    // Lets eventFilter see the bar's FocusOut, which hands the bar back to the player's volume
    // reports.
    Panel1->tkBar1->installEventFilter(this);
    // Touching a volume button takes the bar from the player until it loses
    // the focus.
    connect(Panel1->VolumeDown, &ui::TouchButton::pressed, this, &TfrmMelvaneMain::tkBar1Enter);
    connect(Panel1->VolumeUp, &ui::TouchButton::pressed, this, &TfrmMelvaneMain::tkBar1Enter);
    Panel1->VolumeDown->OnClick([this] { lblDecreaseClick(); });
    Panel1->VolumeUp->OnClick([this] { lblIncreaseClick(); });
    connect(Panel1->chkMute, &QCheckBox::clicked, this, &TfrmMelvaneMain::chkMuteClick);
    pnlMsgTips->MsgOK->OnClick([this] { lblMsgOKClick(); });
    // tmrMsgBox drives ShowMsgPanel's countdown; tmrShowProgressBarOutOfRoop shows the "Getting
    // data..." panel when a zone or source change runs long.
    connect(&tmrMsgBox, &QTimer::timeout, this, &TfrmMelvaneMain::tmrMsgBoxTimer);
    connect(&tmrShowProgressBarOutOfRoop, &QTimer::timeout, this,
            &TfrmMelvaneMain::tmrShowProgressBarOutOfRoopTimer);
}

// Starts with hidden lists, the skin pictures and cleared player info, and creates the cache
// folder the list reads write into.
void TfrmMelvaneMain::FormCreate() {
    HideCategoryLabels();
    HideSongLabels();
    LoadPictures();
    ClearCurrentInfo();
    cache_.CreateCacheFolder();
}

void TfrmMelvaneMain::LoadTexts() {
    ui::LoadFormTextsWithItems(this);
    // Keeps the source label's tag equal to the current source code after the texts are loaded.
    ui::SetTag(ZoneBar->lblSourceName_Melvane, sourceCode_);
}

void TfrmMelvaneMain::LoadPictures() {
    // Null images are skipped; stretching with auto-size off keeps each picture at its control's
    // fixed size.
    const auto load = [](ui::TImage* image, const char* relative) {
        if (!image) return;
        image->SetStretch(true);
        image->SetAutoSize(false);
        ui::LoadSkinPicture(image, QString::fromLatin1(relative));
    };
    load(Panel1->imgPreSong_Melvane, "PublicPic/Back.jpg");
    load(Panel1->imgNextSong_Melvane, "PublicPic/FORWORD.jpg");
    load(Panel1->imgPlay_Melvane, "PublicPic/play.jpg");
    load(Panel1->imgStop_Melvane, "PublicPic/STOP.jpg");
    load(pnlSDAndFTP->imgPrePlayList_Melvane, "PublicPic/LastPage.jpg");
    load(pnlSDAndFTP->imgPreSongPage_Melvane, "PublicPic/LastPage.jpg");
    load(pnlSDAndFTP->imgNextPlayList_Melvane, "PublicPic/NextPage.jpg");
    load(pnlSDAndFTP->imgNextSongPage_Melvane, "PublicPic/NextPage.jpg");
    for (ui::TImage* image :
         {ZoneBar->ZoneSelect->Picture(), ZoneBar->SourceSelect->Picture(), Panel1->imgVolumeDecrease,
          Panel1->imgVolumeIncrease, ZoneBar->Update->Picture(), Panel1->SelectMode->Picture(),
          pnlMsgTips->MsgOK->Picture()})
        load(image, "PublicPic/Blank buttons/blank button.jpg");
    load(Panel1->imgMute, "PublicPic/VOL.jpg");
}

// ---- Showing and closing ---------------------------------------------------------------

void TfrmMelvaneMain::showEvent(QShowEvent* event) {
    page::Page::showEvent(event);
    // Spontaneous show events come from the window system and are ignored; started_ makes the
    // set-up run once per page.
    if (started_ || event->spontaneous()) return;
    started_ = true;
    // After the show: the opening waits for the player's lists.
    QMetaObject::invokeMethod(
        this, [this] { FormShow(); }, Qt::QueuedConnection);
}

// Nothing is set up toward the player unless MusicSystem is 2; shown_ is set either way.
void TfrmMelvaneMain::FormShow() {
    if (Stopping()) return;
    if (MusicState.MusicSystem != 2) {
        shown_ = true;
        return;
    }
    // The scope covers the whole opening, so a close during it is deferred; the guard clears
    // loading_ on every exit, and tkBar1Change ignores slider moves until then.
    WaitScope scope(this);
    ui::BusyCursor cursor;
    const auto finally = qScopeGuard([this] {
        loading_ = false;
        shown_ = true;
    });
    MelvaneState.WaitingFlag = false;
    MelvaneState.UpdatingFlag = false;
    player::ClearCurrentInfo();
    // Shutdown undoes this registration and the handoffs only while MelvaneState.Page still names
    // this page, and closes the pool.
    MelvaneState.Page = this;
    InstallPlayerHandoffs();
    pool_ = std::make_unique<TThreadPool>(cache_, timing_.Workers);
    pool_->CreateDevices(5);
    // The page is the pool's event sink until Shutdown sets it back to null.
    pool_->SetEventSink(this);
    poll_ = std::make_unique<PlayerStatusPoll>(*this, pool_.get());
    poll_->Start(timing_.PollMs);
    // Centres the updating panel; WaitUpdateDone or the updating timer shows it later.
    pnlUpdating->move((width() - pnlUpdating->width()) / 2, (height() - pnlUpdating->height()) / 2);
    pnlUpdating->hide();
    // LoadDefaultZone may wait on the player, so the page may be stopping when it returns;
    // otherwise the first category of the shown page is selected, which loads its songs and
    // selects the first one.
    LoadDefaultZone();
    if (Stopping()) return;
    lblCategoryClick(1);
}

void TfrmMelvaneMain::done(int result) {
    // A close during a wait only records the request and its result; the last WaitScope calls
    // done() again with pendingResult_ once the waits have returned.
    if (waitDepth_ > 0) {
        // Carried out when the wait has unwound (WaitScope); every wait ends
        // at once, an open dialog with Cancel.
        closeRequested_ = true;
        pendingResult_ = result;
        for (auto* dialog : findChildren<TfrmMelvaneSetSelectParent*>())
            if (dialog->isVisible()) dialog->reject();
        return;
    }
    // With no wait running, the page shuts down before the base class closes it.
    Shutdown();
    page::Page::done(result);
}

void TfrmMelvaneMain::Shutdown() {
    // Runs once. The pool's sink is cleared before the pool closes, so no worker event reaches a
    // page that is going away.
    if (shutDown_) return;
    shutDown_ = true;
    tmrMsgBox.stop();
    tmrShowProgressBarOutOfRoop.stop();
    if (poll_) poll_->Stop();
    if (pool_) {
        pool_->SetEventSink(nullptr);
        pool_->Close();
    }
    // Shared state is reset only if it still names this page, so a page registered later is left
    // alone.
    if (MelvaneState.Page == this) {
        MelvaneState.Page = nullptr;
        MelvaneState.WaitingFlag = false;
        MelvaneState.UpdatingFlag = false;
        RemovePlayerHandoffs();
    }
}

// ---- The player's view ------------------------------------------------------------------

uint8_t TfrmMelvaneMain::ZoneSubnetID() const {
    // Commands and queries go to the first chosen zone; with no zone the IDs are 0, and callers
    // test GetZoneID's -1 for that case.
    return zones_.empty() ? 0 : zones_.front().Subnet;
}

uint8_t TfrmMelvaneMain::ZoneDeviceID() const {
    return zones_.empty() ? 0 : zones_.front().Device;
}

int TfrmMelvaneMain::GetZoneID() const {
    return zones_.empty() ? -1 : zones_.front().ZoneID;
}

int TfrmMelvaneMain::GetPlayMode() const {
    // The play mode is kept in lblPlayMode's tag; lblSelectPlayModeClick takes 0 as not yet known.
    return ui::Tag(Panel1->lblPlayMode);
}

std::vector<PlayerWorkerSink*> TfrmMelvaneMain::BusyWorkers() {
    return pool_ ? pool_->BusyWorkers() : std::vector<PlayerWorkerSink*>{};
}

// parts is a bit set of what changed in MelvaneState.Info. When the playing song of the shown
// source and category moves off the shown page but stays within the loaded list, the song page
// follows it: with page 1 shown and song 9 now playing, ShowSongPageOf shows page 2, which also
// highlights it. Otherwise only the highlight is redone.
void TfrmMelvaneMain::CurrentInfoChanged(unsigned parts, int oldPlayingSong) {
    ShowCurrentInfo();
    const TPlayerInfo& info = MelvaneState.Info;
    // The song list follows the playing song of the shown category.
    if ((parts & InfoSongNumber) && info.PlayingSong != oldPlayingSong && info.PlayingSong > 0 &&
        info.Source == sourceCode_ && info.CategoryNumber == songListCategory_ &&
        !IsSongOnPage(info.PlayingSong) && info.PlayingSong <= songs_.size())
        ShowSongPageOf(songListCategory_, info.PlayingSong);
    else if (parts & (InfoSongNumber | InfoSource))
        HighlightPlayingSong();
}

void TfrmMelvaneMain::VolumeChanged(int percent) {
    // The gauge always shows the player's volume; the bar follows it only while
    // volumeFollowsPlayer_ is set.
    Panel1->gVolume_Melvane->setValue(percent);
    if (volumeFollowsPlayer_) SetVolumeBar(percent);
}

void TfrmMelvaneMain::PlayModeChanged(int mode) {
    ui::SetTag(Panel1->lblPlayMode, mode);
    Panel1->lblPlayMode->setText(MelvaneState.Info.PlayModeText);
}

// The category number is not needed: HighlightPlayingSong reads it from MelvaneState.Info.
void TfrmMelvaneMain::CurrentCategoryChanged(int) {
    HighlightPlayingSong();
}

void TfrmMelvaneMain::ShowCurrentInfo() {
    const TPlayerInfo& info = MelvaneState.Info;
    Panel1->lblSourceName_Melvane_CurInfo->setText(info.SourceName);
    Panel1->lblCategory_Melvane->setText(info.CategoryName);
    Panel1->lblSN_Melvane->setText(info.SongNumberText);
    Panel1->lblSongName_Melvane->setText(info.SongName);
    Panel1->lblPlayedTime_Melvane->setText(info.PlayedTime);
    Panel1->lblTotalTime_Melvane->setText(info.TotalTime);
    Panel1->gMusicProgress_Melvane->setValue(info.Progress);
    Panel1->lblPlayStatus_Melvane->setText(info.PlayStatus);
    Panel1->gVolume_Melvane->setValue(info.VolumePercent);
}

void TfrmMelvaneMain::ClearCurrentInfo() {
    // Resets the shared player info, then shows the emptied values.
    player::ClearCurrentInfo();
    ShowCurrentInfo();
}

// ---- The workers' events ----------------------------------------------------------------

void TfrmMelvaneMain::OnZoneUpdating(const QString& zoneName) {
    // Worker events only add lines to the log memo.
    AddMemo(ZoneUpdatingLine(zoneName));
}

void TfrmMelvaneMain::OnZoneCacheUpdating(const QString& zoneName) {
    AddMemo(ZoneCacheUpdatingLine(zoneName));
}

void TfrmMelvaneMain::OnZoneUpdated(const QString& zoneName) {
    AddMemo(ZoneUpdatedLine(zoneName));
}

void TfrmMelvaneMain::OnZoneControlDone(const QString& zoneName, int command, bool ok) {
    // Successful control results are not logged.
    if (!ok) AddMemo(ZoneControlFailLine(zoneName, command));
}

// ---- Zone and source ---------------------------------------------------------------------

void TfrmMelvaneMain::LoadDefaultZone() {
    // The callback looks up each zone's name in the MacroMusic_ZoneName section. With no default
    // zone, zones_ stays empty and the lists stay hidden.
    const auto zone = ReadDefaultZone(Context().Database(), [this](int id) {
        return Context().Name(QStringLiteral("MacroMusic_ZoneName"), ZoneNameKey(id));
    });
    if (!zone) return;
    // The default zone is always a single zone.
    zones_ = {*zone};
    multiZone_ = false;
    ShowZoneLabel();
    SendZoneStatusQuery(kZoneCode, zone->Subnet, zone->Device);
    SendPlayModeQuery(SourceCode(), zone->Subnet, zone->Device);
    ForgetUnkeptLists();
    // The player is asked only when the categories file is missing; OldSongs::Keep leaves the
    // cached songs files in place, unlike the Drop in ShowZoneInfo. Lists the cache could not keep
    // are held in unkeptCategories_ for LoadCategoryLists.
    if (!PlayerCache::CacheFileExists(cache_.CategoriesPath(zone->ZoneID, SourceCode()))) {
        WaitScope scope(this);
        const TCategoriesRead read = LoadCategoriesFromPlayer(
            cache_, zone->ZoneID, SourceCode(), zone->Subnet, zone->Device, PlayerCache::OldSongs::Keep);
        if (Stopping()) return;
        if (!read.Kept) unkeptCategories_ = read.Lists;
    }
    HideCategoryLabels();
    HideSongLabels();
    LoadCategoryLists();
    ShowCategoryPage(1);
}

void TfrmMelvaneMain::ShowZoneLabel() {
    // Shows every chosen zone name joined by commas, tags the label with the first zone's ID, and
    // puts the first zone's subnet and device in the tooltip as "subnet,device".
    QLabel* label = ZoneBar->lblZoneName_Melvane;
    QStringList names;
    for (const TZoneSelection& z : zones_)
        names << z.Name;
    label->setText(names.join(QStringLiteral(", ")));
    ui::SetTag(label, GetZoneID());
    label->setToolTip(zones_.empty()
                          ? QString()
                          : QStringLiteral("%1,%2").arg(zones_.front().Subnet).arg(zones_.front().Device));
    // The font starts from the source label's; several zones shrink it to three fifths with a
    // floor of 10 pixels (20 gives 12, 15 gives 10) and wrap the text.
    QFont font = ZoneBar->lblSourceName_Melvane->font();
    if (multiZone_) font.setPixelSize(std::max(10, font.pixelSize() * 3 / 5));
    label->setFont(font);
    label->setWordWrap(multiZone_);
}

void TfrmMelvaneMain::lblZoneSelect_MelvaneClick() {
    ChooseZoneOrSource(true);
}

void TfrmMelvaneMain::lblSourceSelect_MelvaneClick() {
    ChooseZoneOrSource(false);
}

void TfrmMelvaneMain::ChooseZoneOrSource(bool zone) {
    // Refused while ControlZone is waiting for a reply.
    if (Stopping() || commandRunning_) return;
    WaitScope scope(this);
    // panMelvane stays disabled for the whole change; the guard enables it and hides the updating
    // panel on every exit, a cancelled dialog included.
    panMelvane->setEnabled(false);
    ui::BusyCursor cursor;
    const QPointer<TfrmMelvaneMain> self(this);
    const auto finally = qScopeGuard([this] {
        panMelvane->setEnabled(true);
        HideUpdatingPanel();
    });
    if (zone) {
        std::vector<TZoneSelection> chosen;
        // Several zones only for the FTP source.
        if (!ShowZoneSelectDialog(*this, sourceCode_ == kSourceFTP, &chosen) || Stopping() || chosen.empty())
            return;
        // A cancelled dialog, a stop or an empty choice leave zone and source unchanged; otherwise
        // the old player info is cleared before the new zones take over.
        ClearCurrentInfo();
        zones_ = chosen;
        multiZone_ = zones_.size() > 1;
        ShowZoneLabel();
        // defaultZone_ false makes LocateSong pause for SettleMs before reading player info for
        // the new zone.
        defaultZone_ = false;
    } else {
        int code = -1;
        QString name;
        if (!ShowSourceSelectDialog(*this, &code, &name) || Stopping()) return;
        sourceCode_ = code;
        ui::SetTag(ZoneBar->lblSourceName_Melvane, code);
        ZoneBar->lblSourceName_Melvane->setText(name);
        if (code != kSourceFTP && multiZone_) {
            // Several zones play only from the FTP source: the first stays.
            zones_.resize(1);
            multiZone_ = false;
        }
        ShowZoneLabel();
    }
    // If ShowZoneInfo's reads take longer than UpdatingDelayMs, the timer shows "Getting data...";
    // the guard stops it.
    StartUpdatingTimer();
    ShowZoneInfo();
    if (Stopping()) return;
    // The play mode is queried again for the new zone and source.
    SendPlayModeQuery(SourceCode(), ZoneSubnetID(), ZoneDeviceID());
}

void TfrmMelvaneMain::ShowZoneInfo() {
    WaitScope scope(this);
    ForgetUnkeptLists(); // they belong to the zone and source shown before
    // Audio In has no lists, so the overlay covers the list panel instead. Any other source
    // rereads the categories from the player whenever a zone is set, with OldSongs::Drop.
    if (sourceCode_ == kSourceAudioIn) {
        pnlAudioIn_Melvane->setGeometry(pnlSDAndFTP->geometry());
        pnlAudioIn_Melvane->show();
        pnlAudioIn_Melvane->raise();
    } else {
        pnlAudioIn_Melvane->hide();
        ClearCurrentInfo();
        if (GetZoneID() != -1) {
            // The lists read take the old ones' place, their songs files
            // going with them, once all have been read.
            const TCategoriesRead read =
                LoadCategoriesFromPlayer(cache_, GetZoneID(), SourceCode(), ZoneSubnetID(), ZoneDeviceID(),
                                         PlayerCache::OldSongs::Drop);
            if (Stopping()) return;
            if (!read.Kept) unkeptCategories_ = read.Lists;
        }
        HideUpdatingPanel();
        // Only this path clears the updating flag; the Audio In path leaves it as it is.
        MelvaneState.UpdatingFlag = false;
    }
    HideCategoryLabels();
    HideSongLabels();
    LoadCategoryLists();
    qCDebug(lcPlayerPage) << "After LoadCache";
    // When the playing song cannot be located in the current source, the first category page and
    // the songs of the first listed category are shown; with no categories CategoryAt gives -1 and
    // the song slots are hidden. Either way the first category slot of the shown page is then
    // selected.
    if (!LocateSong(sourceCode_)) {
        if (Stopping()) return;
        qCDebug(lcPlayerPage) << "Locate song Fail";
        ShowCategoryPage(1);
        ShowSongPage(CategoryAt(0), 1);
    }
    if (Stopping()) return;
    lblCategoryClick(1);
}

// Waits up to LocateMs for the player to report source, category and song, -1 meaning not yet
// known. source -1 accepts whatever source is playing; any other value must match. On success the
// page adopts the player's source and shows the category and song pages holding the playing song.
bool TfrmMelvaneMain::LocateSong(int source) {
    WaitScope scope(this);
    const TPlayerInfo& info = MelvaneState.Info;
    // The predicate tests only Stopping, so this pause lasts the full SettleMs unless the page
    // stops.
    if (!defaultZone_) bus::WaitUntil([this] { return Stopping(); }, timing_.SettleMs);
    bus::WaitUntil(
        [&] {
            return Stopping() || (info.Source != -1 && info.CategoryNumber != -1 && info.PlayingSong != -1);
        },
        timing_.LocateMs);
    if (Stopping()) return false;
    if (info.Source == -1 || info.CategoryNumber == -1 || info.PlayingSong == -1) return false;
    if (source != -1 && source != info.Source) return false;
    sourceCode_ = info.Source;
    ui::SetTag(ZoneBar->lblSourceName_Melvane, info.Source);
    ZoneBar->lblSourceName_Melvane->setText(SourceName(char(info.Source)));
    ShowCategoryPageOf(info.CategoryNumber);
    ShowSongPageOf(info.CategoryNumber, info.PlayingSong);
    qCDebug(lcPlayerPage) << "Locate song success";
    return true;
}

// ---- Lists ---------------------------------------------------------------------------------

void TfrmMelvaneMain::LoadCategoryLists() {
    // unkeptCategories_ wins over the cache, and no zone gives empty lists. Names and Numbers run
    // in parallel: categories_[i] is the text shown, sequence_[i] its category number as text.
    const TCategoryLists lists = unkeptCategories_   ? *unkeptCategories_
                                 : GetZoneID() == -1 ? TCategoryLists{}
                                                     : cache_.LoadCategoryLists(GetZoneID(), SourceCode());
    categories_ = lists.Names;
    sequence_ = lists.Numbers;
}

void TfrmMelvaneMain::ForgetUnkeptLists() {
    unkeptCategories_.reset();
    unkeptSongs_.clear();
}

QStringList TfrmMelvaneMain::SongsOf(int category) const {
    // unkeptSongs_ is looked up first. A negative category, as CategoryAt returns for a bad entry,
    // gives an empty list.
    if (const auto it = unkeptSongs_.find(category); it != unkeptSongs_.end()) return it->second;
    // Beside categories the cache could not keep, its songs files are the
    // old lists' own.
    if (unkeptCategories_ || GetZoneID() == -1 || category < 0) return {};
    return cache_.LoadSongList(GetZoneID(), SourceCode(), category);
}

bool TfrmMelvaneMain::SongsAtHand(int category) const {
    // True when the songs can be shown without asking the player: held in memory, or in a cache
    // file that belongs to the current category lists.
    return unkeptSongs_.contains(category) ||
           (!unkeptCategories_ &&
            PlayerCache::CacheFileExists(cache_.SongsPath(GetZoneID(), SourceCode(), category)));
}

void TfrmMelvaneMain::HideCategoryLabels() {
    // Also clears the category mark (kind 1); HideSongLabels clears the song mark (kind 2) the
    // same way.
    MarkLabel(nullptr, 1);
    for (QLabel* label : pnlSDAndFTP->lblCategory)
        label->hide();
}

void TfrmMelvaneMain::HideSongLabels() {
    MarkLabel(nullptr, 2);
    for (QLabel* label : pnlSDAndFTP->lblSong)
        label->hide();
}

int TfrmMelvaneMain::CategoryPosition(int category) const {
    for (qsizetype i = 0; i < sequence_.size(); ++i) {
        bool ok = false;
        // ok is checked because a failed parse gives 0, which would otherwise match category 0.
        if (sequence_[i].trimmed().toInt(&ok) == category && ok) return int(i);
    }
    return -1;
}

int TfrmMelvaneMain::CategoryAt(int position) const {
    // -1 for a position outside the list or an entry that is not a number.
    if (position < 0 || position >= sequence_.size()) return -1;
    bool ok = false;
    const int n = sequence_[position].trimmed().toInt(&ok);
    return ok ? n : -1;
}

QString TfrmMelvaneMain::PageCounter(int page, int pages) const {
    return FormatNumbers(Context().Text(kSection, QStringLiteral("00001"), QStringLiteral("Page: %d of %d")),
                         {page, pages});
}

void TfrmMelvaneMain::ShowCategoryPage(int page) {
    // Pages below 1 are taken as 1, and a page starting past the end changes nothing. With 14
    // categories, page 3 starts at 12 and shows two labels, while page 4 starts at 18 and is
    // ignored.
    page = std::max(page, 1);
    const int first = (page - 1) * kCategoriesPerPage;
    if (first >= categories_.size()) return;
    // Every entry shown needs its number: a cache whose two files do not
    // pair up is refused as a whole.
    for (int i = first; i < std::min<int>(int(categories_.size()), first + kCategoriesPerPage); ++i)
        if (CategoryAt(i) < 0) {
            Context().Notify().Message(QStringLiteral("Get category cache failure. Please update play list."),
                                       windowTitle());
            return;
        }
    HideCategoryLabels();
    // Each label is stretched to the separator's left edge and tagged with its category number
    // read from sequence_, not its position.
    const int right = pnlSDAndFTP->bvlSeperator_Category->x();
    for (int i = 0; i < kCategoriesPerPage && first + i < categories_.size(); ++i) {
        QLabel* label = pnlSDAndFTP->lblCategory[size_t(i)];
        ui::SetTag(label, CategoryAt(first + i));
        label->setText(categories_[first + i]);
        label->resize(right - label->x(), label->height());
        label->show();
    }
    categoryPage_ = page;
    // Gives "Page: 3 of 3" for page 3 of the 14 categories above.
    pnlSDAndFTP->lblCategoryPageOfTotal_Melvane->setText(
        PageCounter(page, Pages(categories_.size(), kCategoriesPerPage)));
    HighlightCategory();
}

void TfrmMelvaneMain::ShowCategoryPageOf(int category) {
    // Position 7 lies on page 7 / 6 + 1 = 2; an unknown category leaves the page as it is.
    const int position = CategoryPosition(category);
    if (position >= 0) ShowCategoryPage(position / kCategoriesPerPage + 1);
}

void TfrmMelvaneMain::ShowSongPage(int category, int page) {
    // songs_ is reloaded on every call, even when the page is then refused.
    songs_ = SongsOf(category);
    // The page must start inside the list: with 17 songs, page 3 starts at index 16 and shows one
    // label, while page 4 is refused.
    if (page > 0 && (page - 1) * kSongsPerPage < songs_.size()) {
        HideSongLabels();
        const int right = pnlSDAndFTP->bvlReference_CurInfo->x();
        for (int i = 0; i < kSongsPerPage; ++i) {
            const int k = (page - 1) * kSongsPerPage + i;
            if (k >= songs_.size()) break;
            QLabel* label = pnlSDAndFTP->lblSong[size_t(i)];
            // Labels show the song's number in the whole list, not on the page: slot 0 of page 2
            // reads "9 name" and is tagged 9, the number a play command sends.
            label->setText(QStringLiteral("%1 %2").arg(k + 1).arg(songs_[k]));
            ui::SetTag(label, k + 1);
            label->resize(right - label->x(), label->height());
            label->show();
        }
        songPage_ = page;
        songListCategory_ = category;
        HighlightCategory();
        HighlightPlayingSong();
        pnlSDAndFTP->lblSongPageOfTotal_Melvane->setText(
            PageCounter(page, Pages(songs_.size(), kSongsPerPage)));
    } else if (songs_.isEmpty()) {
        HideSongLabels();
        songListCategory_ = category;
        pnlSDAndFTP->lblSongPageOfTotal_Melvane->clear();
        HighlightCategory();
    }
}

void TfrmMelvaneMain::ShowSongPageOf(int category, int song) {
    // Song 0 gives page 0, which takes effect only if the list is empty.
    ShowSongPage(category, Pages(song, kSongsPerPage));
}

bool TfrmMelvaneMain::IsSongOnPage(int song) const {
    // Page p holds songs 8p - 7 to 8p: page 2 holds 9 to 16.
    return !songs_.isEmpty() && song >= songPage_ * kSongsPerPage - (kSongsPerPage - 1) &&
           song <= songPage_ * kSongsPerPage;
}

bool TfrmMelvaneMain::HasSongPage(bool next) const {
    if (songs_.isEmpty()) return false;
    // Next exists below the page count, previous above page 1; an empty list has neither.
    return next ? songPage_ < Pages(songs_.size(), kSongsPerPage) : songPage_ > 1;
}

// kind 1 marks a category label, any other value a song label. Each kind has one white frame, made
// on first use inside pnlSDAndFTP, laid over the label's geometry and stacked under it so the
// black text shows on white. The label marked before gets back its white style, and nullptr hides
// the frame.
void TfrmMelvaneMain::MarkLabel(QLabel* label, int kind) {
    QLabel*& marked = kind == 1 ? markedCategory_ : markedSong_;
    QFrame*& marker = kind == 1 ? categoryMarker_ : songMarker_;
    if (marked && marked != label) SetLabelStyle(marked, false);
    marked = label;
    if (!marker) {
        marker = new QFrame(pnlSDAndFTP);
        marker->setObjectName(kind == 1 ? QStringLiteral("shpCategoryMark") : QStringLiteral("shpSongMark"));
        marker->setStyleSheet(QStringLiteral("background: white; border: none;"));
    }
    if (!label) {
        marker->hide();
        return;
    }
    SetLabelStyle(label, true);
    marker->setGeometry(label->geometry());
    marker->show();
    marker->stackUnder(label);
}

void TfrmMelvaneMain::HighlightCategory() {
    // The category is found by its number among the labels shown (the
    // numbers may have gaps).
    for (QLabel* label : pnlSDAndFTP->lblCategory)
        if (!label->isHidden() && ui::Tag(label) == songListCategory_) return MarkLabel(label, 1);
    // Marks nothing when the list's category is not among the shown labels.
    MarkLabel(nullptr, 1);
}

void TfrmMelvaneMain::HighlightPlayingSong() {
    const TPlayerInfo& info = MelvaneState.Info;
    // Marks only when the shown list is the one playing; otherwise the song mark is left as it is.
    if (info.Source != sourceCode_ || info.CategoryNumber != songListCategory_) return;
    const int n = info.PlayingSong;
    if (n < 1 || !IsSongOnPage(n)) return;
    // Song n sits in slot n mod 8, 0 meaning the last slot: song 16 uses slot 8, song 9 slot 1.
    const int slot = n % kSongsPerPage == 0 ? kSongsPerPage : n % kSongsPerPage;
    MarkLabel(pnlSDAndFTP->lblSong[size_t(slot - 1)], 2);
}

void TfrmMelvaneMain::lblCategoryClick(int index) {
    // index is the 1-based slot on the shown category page.
    if (index < 1 || index > kCategoriesPerPage || Stopping()) return;
    QLabel* label = pnlSDAndFTP->lblCategory[size_t(index - 1)];
    if (label->isHidden()) { // no categories
        HideSongLabels();
        songs_.clear();
        selectedSong_ = -1;
        return;
    }
    const int c = ui::Tag(label);
    MarkLabel(label, 1);
    // Songs not at hand are read from the player during a wait, then shown from page 1. A category
    // already at hand and already shown keeps its song page.
    if (!SongsAtHand(c)) {
        WaitScope scope(this);
        ui::BusyCursor cursor;
        songs_.clear();
        // The songs of categories the cache could not keep are not written
        // beside its old lists.
        const TSongsRead read =
            unkeptCategories_
                ? ReadSongsFromPlayer(SourceCode(), c, ZoneSubnetID(), ZoneDeviceID())
                : LoadSongsFromPlayer(cache_, GetZoneID(), SourceCode(), c, ZoneSubnetID(), ZoneDeviceID());
        if (Stopping()) return;
        // An empty read is not remembered, so the next click asks the player again.
        if (!read.Kept && !read.Songs.isEmpty()) unkeptSongs_[c] = read.Songs;
        ShowSongPage(c, 1);
    } else if (c != songListCategory_) {
        ShowSongPage(c, 1);
    }
    // Selects the first slot of the shown song page, which is song 1 only on page 1.
    lblSongClick(1);
}

void TfrmMelvaneMain::lblSongClick(int index) {
    // A hidden slot clears the selection, so Play then sends a plain play instead of a song.
    if (index < 1 || index > kSongsPerPage) return;
    QLabel* label = pnlSDAndFTP->lblSong[size_t(index - 1)];
    if (label->isHidden()) {
        selectedSong_ = -1;
        return;
    }
    MarkLabel(label, 2);
    selectedSong_ = ui::Tag(label);
}

void TfrmMelvaneMain::lblSongDblClick(int index) {
    // Play then sends the shown category and this song.
    lblSongClick(index);
    imgPlay_MelvaneClick();
}

bool TfrmMelvaneMain::eventFilter(QObject* watched, QEvent* event) {
    // Losing focus hands the bar back to the player's volume reports; the event is always passed
    // on.
    if (watched == Panel1->tkBar1 && event->type() == QEvent::FocusOut) tkBar1Exit();
    return page::Page::eventFilter(watched, event);
}

void TfrmMelvaneMain::imgPrePlayList_MelvaneClick() {
    const int p = categoryPage_;
    // Nothing happens on page 1; a new category page selects its first category, which loads and
    // shows its songs.
    if (p - 1 <= 0) return;
    ShowCategoryPage(p - 1);
    lblCategoryClick(1);
}

void TfrmMelvaneMain::imgNextPlayList_MelvaneClick() {
    const int p = categoryPage_;
    // With 14 categories there are 3 pages, so page 3 has no next.
    if (Pages(categories_.size(), kCategoriesPerPage) < p + 1) return;
    ShowCategoryPage(p + 1);
    lblCategoryClick(1);
}

void TfrmMelvaneMain::imgPreSongPage_MelvaneClick() {
    // Bounds are left to ShowSongPage: page 0 or a page past the end changes nothing on screen.
    ShowSongPage(songListCategory_, songPage_ - 1);
}

void TfrmMelvaneMain::imgNextSongPage_MelvaneClick() {
    ShowSongPage(songListCategory_, songPage_ + 1);
}

// ---- Commands ------------------------------------------------------------------------------

void TfrmMelvaneMain::RunCommand(int command, int modeSteps, int volume) {
    if (Stopping()) return;
    // Several zones go to the pool's workers as one job for all, and this returns without waiting;
    // only play carries the shown category and selected song. One zone, or no pool, is driven here
    // and waits for the reply.
    if (multiZone_ && pool_) {
        TZoneJob job;
        job.Command = command;
        job.ModeSteps = modeSteps;
        job.Volume = volume;
        job.ListNumber = command == cmdPlay ? songListCategory_ : -1;
        job.SongNumber = command == cmdPlay ? selectedSong_ : -1;
        job.PageSource = SourceCode();
        pool_->StartZoneWorkers(zones_, job);
        return;
    }
    ControlZone(command, modeSteps, volume);
}

bool TfrmMelvaneMain::ControlZone(int command, int modeSteps, int volume) {
    if (Stopping()) return false;
    if (commandRunning_) {
        // One command at a time; a volume moved meanwhile goes after it.
        if (command == cmdVolume) pendingVolume_ = volume;
        return false;
    }
    // The block ends the scope and runs the guard before SendPendingVolume, which sends only while
    // commandRunning_ is false; the guard also clears WaitingFlag when ControlZoneOnce returns
    // early.
    bool ok = false;
    {
        WaitScope scope(this);
        commandRunning_ = true;
        const auto finally = qScopeGuard([this] {
            MelvaneState.WaitingFlag = false;
            commandRunning_ = false;
        });
        ok = ControlZoneOnce(command, modeSteps, volume);
    }
    SendPendingVolume();
    return ok;
}

bool TfrmMelvaneMain::ControlZoneOnce(int command, int modeSteps, int volume) {
    const uint8_t s = ZoneSubnetID(), d = ZoneDeviceID();
    const char source = SourceCode();
    // Each try sends the command again and waits up to ReplyMs; the loop stops as soon as
    // WaitingFlag is found cleared. With Tries of 3 and no answer, the command goes out three
    // times.
    MelvaneState.WaitingFlag = true;
    for (int tries = 0; MelvaneState.WaitingFlag && tries < timing_.Tries; ++tries) {
        switch (command) {
        case cmdPlay:
            // Without a shown category or a selected song, a plain play is sent.
            if (songListCategory_ == -1 || selectedSong_ == -1)
                SendPlay(source, s, d);
            else
                SendPlaySong(source, songListCategory_, selectedSong_, s, d);
            break;
        case cmdStop:
            SendStop(source, s, d);
            break;
        case cmdPrev:
            SendPrev(source, s, d);
            break;
        case cmdNext:
            SendNext(source, s, d);
            break;
        case cmdUpdate:
            if (GetZoneID() == -1) return false; // no zone: nothing to update
            SendUpdateList(source, s, d);
            break;
        case cmdState:
            SendStateRequest(s, d);
            break;
        case cmdPlayMode:
            SendModeSteps(modeSteps, source, s, d);
            break;
        case cmdVolume:
            SendZoneVolume(volume, kZoneCode, s, d);
            break;
        default:
            // Unknown commands send nothing.
            return false;
        }
        bus::WaitUntil([this] { return !MelvaneState.WaitingFlag || Stopping(); }, timing_.ReplyMs);
        if (Stopping()) return false;
    }
    qCDebug(lcPlayerPage) << "ControlProtect" << command;
    // A cleared flag counts as answered. Otherwise a blocking message shows for MessageSeconds:
    // three left-aligned lines joined with CRLF for FTP, one centred line for other sources.
    if (!MelvaneState.WaitingFlag) return true;
    MelvaneState.WaitingFlag = false;
    if (source == kSourceFTP)
        ShowMsgPanel(
            QStringList{Context().Text(kSection, QStringLiteral("00003"),
                                       QStringLiteral("The player did not answer.")),
                        Context().Text(kSection, QStringLiteral("00004"),
                                       QStringLiteral("The FTP server may be busy or out of reach.")),
                        Context().Text(kSection, QStringLiteral("00005"),
                                       QStringLiteral("Please check the network and try again."))}
                .join(QStringLiteral("\r\n")),
            timing_.MessageSeconds, Qt::AlignLeft | Qt::AlignVCenter);
    else
        ShowMsgPanel(Context().Text(kSection, QStringLiteral("00006"),
                                    QStringLiteral("The player did not answer. Please try again.")),
                     timing_.MessageSeconds, Qt::AlignCenter);
    return false;
}

void TfrmMelvaneMain::SendPendingVolume() {
    // Each send waits, and a volume stored while it waited is sent next, so of a burst of moves
    // only the latest follows the running command. Called inside a wait that holds
    // commandRunning_, it sends nothing and the outer ControlZone sends later.
    while (pendingVolume_ && !Stopping() && !commandRunning_) {
        const int volume = *pendingVolume_;
        pendingVolume_.reset();
        ControlZone(cmdVolume, 0, volume);
    }
}

void TfrmMelvaneMain::imgPlay_MelvaneClick() {
    RunCommand(cmdPlay, 0, -1);
}

void TfrmMelvaneMain::imgStop_MelvaneClick() {
    RunCommand(cmdStop, 0, -1);
}

void TfrmMelvaneMain::imgPreSong_MelvaneClick() {
    RunCommand(cmdPrev, 0, -1);
}

void TfrmMelvaneMain::imgNextSong_MelvaneClick() {
    RunCommand(cmdNext, 0, -1);
}

void TfrmMelvaneMain::lblUpdateMelvaneClick() {
    if (Stopping()) return;
    // Several zones update through the workers, without the wait below.
    if (multiZone_) {
        RunCommand(cmdUpdate, 0, -1);
        return;
    }
    WaitScope scope(this);
    // UpdateEnds is read before the command goes out, so an end reported with the acknowledgement
    // still counts in WaitUpdateDone.
    const int endsBefore = MelvaneState.UpdateEnds;
    if (!ControlZone(cmdUpdate, 0, -1) || Stopping()) return;
    ui::BusyCursor cursor;
    panMelvane->setEnabled(false);
    const auto finally = qScopeGuard([this] { panMelvane->setEnabled(true); });
    // After the end and a short pause, the cache of this zone and source is deleted and
    // ShowZoneInfo rereads everything from the player.
    if (!WaitUpdateDone(endsBefore) || Stopping()) return;
    bus::WaitUntil([this] { return Stopping(); }, 100);
    if (Stopping()) return;
    cache_.DeleteCache(GetZoneID(), SourceCode());
    ShowZoneInfo();
}

bool TfrmMelvaneMain::WaitUpdateDone(int endsBefore) {
    WaitScope scope(this);
    // A quick player may have reported the end together with the start,
    // read in the same turn as the acknowledgement: that end counts.
    if (MelvaneState.UpdateEnds != endsBefore) return true;
    // The wait ends once UpdatingFlag is found cleared, or after UpdateWaitMs.
    MelvaneState.UpdatingFlag = true;
    pnlUpdating->raise();
    pnlUpdating->show();
    pnlUpdating->lblPbTips->setText(QStringLiteral("It's updating songs, please wait for a few minutes..."));
    const bool done =
        bus::WaitUntil([this] { return !MelvaneState.UpdatingFlag || Stopping(); }, timing_.UpdateWaitMs);
    pnlUpdating->hide();
    if (Stopping()) return false;
    if (!done) {
        MelvaneState.UpdatingFlag = false; // the status poll may ask again
        Context().Notify().Message(QStringLiteral("Connect time out."), windowTitle());
        return false;
    }
    return true;
}

void TfrmMelvaneMain::StartUpdatingTimer() {
    // The panel appears only if the work is still running after UpdatingDelayMs; HideUpdatingPanel
    // stops the timer when it ends sooner.
    tmrShowProgressBarOutOfRoop.start(timing_.UpdatingDelayMs);
}

void TfrmMelvaneMain::HideUpdatingPanel() {
    tmrShowProgressBarOutOfRoop.stop();
    pnlUpdating->hide();
}

void TfrmMelvaneMain::tmrShowProgressBarOutOfRoopTimer() {
    pnlUpdating->raise();
    pnlUpdating->show();
    pnlUpdating->lblPbTips->setText(QStringLiteral("Getting data..."));
}

// ---- Play mode -------------------------------------------------------------------------------

void TfrmMelvaneMain::lblSelectPlayModeClick() {
    if (Stopping()) return;
    WaitScope scope(this);
    int current = GetPlayMode();
    // Mode 0 means not known: it is queried once and waited on for ReplyMs; if still 0, only a log
    // line is added.
    if (current == 0) {
        // Steps count from the mode the player is in: ask it first.
        SendPlayModeQuery(SourceCode(), ZoneSubnetID(), ZoneDeviceID());
        bus::WaitUntil([this] { return GetPlayMode() != 0 || Stopping(); }, timing_.ReplyMs);
        if (Stopping()) return;
        current = GetPlayMode();
        if (current == 0) {
            AddMemo(Context().Text(kSection, QStringLiteral("00007"),
                                   QStringLiteral("The player's play mode is not known; please try again.")));
            return;
        }
    }
    // Steps count from the current mode and go out as one play-mode command; 0 sends nothing.
    const int steps = ShowModeSelectDialog(*this, current);
    if (steps == 0 || Stopping()) return;
    RunCommand(cmdPlayMode, steps, -1);
}

// ---- Volume ------------------------------------------------------------------------------------

void TfrmMelvaneMain::SetVolumeBar(int position) {
    // setValue emits valueChanged only when the value differs; tkBar1Change then sends the move
    // unless the bar is following the player.
    Panel1->tkBar1->setValue(position);
}

void TfrmMelvaneMain::tkBar1Change(int position) {
    // During the opening nothing reacts to the bar.
    if (loading_) return;
    // The mute picture follows the bar even for moves that come from the player.
    ui::LoadSkinPicture(Panel1->imgMute, position != 0 ? QStringLiteral("PublicPic/VOL.jpg")
                                                       : QStringLiteral("PublicPic/VOL_Mute.jpg"));
    // Any nonzero position drops a saved mute volume.
    if (position != 0) savedVolume_ = 0;
    if (volumeFollowsPlayer_) return;
    if (position != 0 && muted_) { // moved while muted: no longer muted
        muted_ = false;
        Panel1->chkMute->setChecked(false);
    }
    // PlayerVolumeFromPercent may give no value, and then nothing is sent.
    const auto volume = PlayerVolumeFromPercent(position);
    if (!volume) return;
    if (multiZone_) {
        RunCommand(cmdVolume, 0, *volume);
        return;
    }
    if (commandRunning_) {
        pendingVolume_ = *volume; // latest wins, sent once the command has ended
        return;
    }
    ControlZone(cmdVolume, 0, *volume);
}

void TfrmMelvaneMain::tkBar1Enter() {
    // Set by pressing the bar or a volume button; the bar ignores player reports until it loses
    // focus.
    volumeFollowsPlayer_ = false;
}

void TfrmMelvaneMain::tkBar1Exit() {
    volumeFollowsPlayer_ = true;
}

void TfrmMelvaneMain::lblDecreaseClick() {
    // Clearing volumeFollowsPlayer_ first makes the one-step move reach the player through
    // tkBar1Change; at 0 nothing happens.
    volumeFollowsPlayer_ = false;
    const int p = Panel1->tkBar1->value();
    if (p > 0) SetVolumeBar(p - 1);
}

void TfrmMelvaneMain::lblIncreaseClick() {
    volumeFollowsPlayer_ = false;
    const int p = Panel1->tkBar1->value();
    // At the bar's maximum nothing happens.
    if (p < Panel1->tkBar1->maximum()) SetVolumeBar(p + 1);
}

void TfrmMelvaneMain::chkMuteClick() {
    // As with the volume buttons, the bar move made here is sent to the player.
    volumeFollowsPlayer_ = false;
    if (!muted_) {
        const int position = Panel1->tkBar1->value();
        // muted_ is set before the bar goes to 0, so tkBar1Change does not take the move for an
        // unmute, and the old position is saved after it. With the bar at 40, muting sets it to 0
        // and saves 40; unmuting puts back 40.
        muted_ = true;
        SetVolumeBar(0);
        savedVolume_ = position;
    } else {
        const int position = savedVolume_;
        muted_ = false;
        savedVolume_ = 0;
        SetVolumeBar(position);
    }
    // The box is set from muted_, so it shows the page's state whatever the click did to it.
    Panel1->chkMute->setChecked(muted_);
}

// ---- Message panel ------------------------------------------------------------------------------

void TfrmMelvaneMain::ShowMsgPanel(const QString& text, int seconds, Qt::Alignment alignment) {
    // Blocks until OK, the countdown running out, or a stop, with panMelvane disabled meanwhile.
    if (Stopping()) return;
    WaitScope scope(this);
    panMelvane->setEnabled(false);
    const auto finally = qScopeGuard([this] { panMelvane->setEnabled(true); });
    countdown_ = seconds;
    pnlMsgTips->lblMsgTips->setAlignment(alignment);
    pnlMsgTips->lblMsgTips->setText(text);
    pnlMsgTips->move((width() - pnlMsgTips->width()) / 2, (height() - pnlMsgTips->height()) / 2);
    pnlMsgTips->raise();
    pnlMsgTips->show();
    pnlMsgTips->lblTips->setText(FormatNumbers(
        Context().Text(kSection, QStringLiteral("00002"), QStringLiteral("Automatic close at %d second(s)")),
        {countdown_}));
    tmrMsgBox.start(timing_.MessageTickMs);
    // The fallback limit of seconds + 3 ticks ends the wait even if the countdown stalls. With 5
    // seconds the label counts down from 5 to 0 and the sixth tick closes, against a limit of 8
    // ticks.
    bus::WaitUntil([this] { return countdown_ == -1 || Stopping(); }, (seconds + 3) * timing_.MessageTickMs);
    tmrMsgBox.stop();
    pnlMsgTips->hide();
    countdown_ = -1;
}

void TfrmMelvaneMain::tmrMsgBoxTimer() {
    // At -1 the panel closes and the timer stops, which ends ShowMsgPanel's wait.
    --countdown_;
    pnlMsgTips->lblTips->setText(FormatNumbers(
        Context().Text(kSection, QStringLiteral("00002"), QStringLiteral("Automatic close at %d second(s)")),
        {countdown_}));
    if (countdown_ <= -1) {
        countdown_ = -1;
        pnlMsgTips->hide();
        tmrMsgBox.stop();
    }
}

void TfrmMelvaneMain::lblMsgOKClick() {
    pnlMsgTips->hide();
    tmrMsgBox.stop();
    // countdown_ at -1 ends ShowMsgPanel's wait at once.
    countdown_ = -1;
}

} // namespace player
