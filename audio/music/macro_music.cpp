/*
 * Builds and drives the general music page. The controls are laid out once, FormCreate fills them
 * from the database, and each touch reads the matching command rows and sends them on the bus. The
 * shared state is curZoneID_ and curSourceID_ together with the slot arrays zones_ and sources_,
 * which ShowZonePage and ShowSourcePage refill. A zone must be current before source, volume or
 * play rows go out. A source choice raises busy_ and pauses between rows while events run, so poll
 * ticks and close requests can arrive in the middle of a send; the status texts come back through
 * the NuvoStatusView methods at the end.
 */
#include "macro_music.h"

#include "music_log.h"

#include "core/bus/bus_state.h"
#include "core/bus/commands.h"
#include "core/data/command_rows.h"
#include "core/data/database.h"
#include "core/ui/controls.h"
#include "core/ui/selection_frame.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>

namespace music {

namespace {

// One pager serves both zones and sources, six tiles to a page, so both lists split into pages the
// same way.
constexpr ui::TilePager kPager{TfrmMacroMusic::kPerPage};

// Returns the first column of each result row as an int, in the query's order. A failed query is
// logged and gives an empty list, which callers treat as no IDs.
std::vector<int> ReadIDs(const QSqlDatabase& db, const QString& sql) {
    std::vector<int> ids;
    QSqlQuery query(db);
    if (!data::PrepareExec(query, sql)) {
        qCWarning(lcMusic) << sql << query.lastError().text();
        return ids;
    }
    while (query.next())
        ids.push_back(query.value(0).toInt());
    return ids;
}

// Caption on a button picture: 16 pt, bold, centred.
ui::LabelLook ButtonLook() {
    return ui::TextLook(16, true, Qt::AlignCenter);
}

// Section heading: 18 pt, bold, left-aligned and vertically centred.
ui::LabelLook HeadingLook() {
    return ui::TextLook(18, true, Qt::AlignLeft | Qt::AlignVCenter);
}

// The events-running pause of the page: returns after ms, or at once when
// the page goes away meanwhile.
void RunEventsFor(QObject* page, int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    // Whichever fires first, the timer or the page's destruction, ends the same loop. The timer is
    // parented to the loop, so it goes away with it.
    QObject::connect(page, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

TfrmMacroMusic::TfrmMacroMusic(const page::PageContext& context, QWidget* parent)
    : page::Page(context, QStringLiteral("frmMacroMusic"), page::Chrome::FullPageWithClose().WithTitle(),
                 parent) {
    // The real pause. SendRows calls it only when pauseMs is above zero, and a test can replace
    // it.
    PauseFor = [this](int ms) { RunEventsFor(this, ms); };
    Build();
}

TfrmMacroMusic::~TfrmMacroMusic() = default;

void TfrmMacroMusic::CreateControls() {
    PanNuvoBig = ui::MakePanel(this, "PanNuvoBig", {0, 80, 1024, 560});
    QFrame* p = PanNuvoBig;

    // Zones and sources: two rows of three buttons each, the arrows beside them.
    lblZone = ui::MakeLabel(p, "lblZone", {30, 0, 300, 28}, HeadingLook());
    lblSource = ui::MakeLabel(p, "lblSource", {30, 180, 300, 28}, HeadingLook());
    for (int c = 0; c < kPerPage; ++c) {
        // Three tiles to a row, 150 px apart, with the second row 72 px lower. For example, slot 4
        // gives x = 30 + 1*150 = 180, its zone at y = 104 and its source at y = 284.
        const int x = 30 + (c % 3) * 150, dy = (c / 3) * 72;
        const QRect zonePlace(x, 32 + dy, 140, 62), sourcePlace(x, 212 + dy, 140, 62);
        imgZone[size_t(c)] = ui::MakeImage(p, QString("imgZone%1").arg(c + 1), zonePlace);
        // The label and the picture share one rectangle, so the text lies on top of the button.
        lblZoneName[size_t(c)] = ui::MakeLabel(p, QString("lblZone%1").arg(c + 1), zonePlace, ButtonLook());
        imgSource[size_t(c)] = ui::MakeImage(p, QString("imgSource%1").arg(c + 1), sourcePlace);
        lblSourceName[size_t(c)] =
            ui::MakeLabel(p, QString("lblSource%1").arg(c + 1), sourcePlace, ButtonLook());
        for (QLabel* l : {lblZoneName[size_t(c)], lblSourceName[size_t(c)]})
            l->setWordWrap(true);
    }
    imgPreviousZone = ui::MakeTileImage(p, "imgPreviousZone", {480, 32, 50, 62});
    imgNextZone = ui::MakeTileImage(p, "imgNextZone", {480, 104, 50, 62});
    imgPreviousSource = ui::MakeTileImage(p, "imgPreviousSource", {480, 212, 50, 62});
    imgNextSource = ui::MakeTileImage(p, "imgNextSource", {480, 284, 50, 62});

    // Volume: +, -, Max, 45%, Off (50% and 25% exist, hidden, where 45% is).
    lblVolume = ui::MakeLabel(p, "lblVolume", {30, 360, 300, 28}, HeadingLook());
    static const char* const names[7] = {"Plus", "Minus", "Max", "75", "50", "25", "Off"};
    // Indices 3, 4 and 5 all map to column 3, one place for three buttons; only index 3 is left
    // visible.
    static const int column[7] = {0, 1, 2, 3, 3, 3, 4};
    for (int v = 0; v < 7; ++v) {
        const QRect place(30 + column[v] * 100, 392, 90, 56);
        imgVolume[size_t(v)] = ui::MakeImage(p, QString("img%1").arg(names[v]), place);
        lblVolumeButton[size_t(v)] = ui::MakeLabel(p, QString("lbl%1").arg(names[v]), place, ButtonLook());
        // Tags 1..7 are the VolumeType values that VolumeClick sends as TypeID.
        ui::SetTag(imgVolume[size_t(v)], v + 1);
        ui::SetTag(lblVolumeButton[size_t(v)], v + 1);
    }
    lblVolumeButton[0]->setText("+");
    lblVolumeButton[1]->setText("-");
    lblVolumeButton[3]->setText("45%"); // the design's caption of the 75 button
    lblVolumeButton[4]->setText("50%");
    lblVolumeButton[5]->setText("25%");
    for (size_t hidden : {size_t(4), size_t(5)}) {
        imgVolume[hidden]->hide();
        lblVolumeButton[hidden]->hide();
    }

    // Play control and all on / all off.
    imgLastSong = ui::MakeTileImage(p, "imgLastSong", {30, 466, 80, 70});
    imgPlayPause = ui::MakeTileImage(p, "imgPlayPause", {120, 466, 80, 70});
    imgNextSong = ui::MakeTileImage(p, "imgNextSong", {210, 466, 80, 70});
    ui::SetTag(imgLastSong, kLastSong);
    ui::SetTag(imgNextSong, kNextSong);
    ui::SetTag(imgPlayPause, kPlayPause);
    imgAllON = ui::MakeTileImage(p, "imgAllON", {320, 466, 90, 50});
    imgAllOff = ui::MakeTileImage(p, "imgAllOff", {420, 466, 90, 50});
    lblAllOn = ui::MakeLabel(p, "lblAllOn", {320, 518, 90, 22}, ui::TextLook(14, true, Qt::AlignCenter));
    lblAllOff = ui::MakeLabel(p, "lblAllOff", {420, 518, 90, 22}, ui::TextLook(14, true, Qt::AlignCenter));
    ui::SetTag(imgAllON, kAllOn);
    ui::SetTag(imgAllOff, kAllOff);

    // The status panel: a caption and its value per line.
    panNUVO = ui::MakePanel(p, "panNUVO", {560, 0, 440, 540});
    panNUVO->setStyleSheet("QFrame#panNUVO { border: 1px solid #8090a0; border-radius: 6px; }");
    const ui::LabelLook caption = ui::TextLook(15, true, Qt::AlignRight | Qt::AlignVCenter);
    const ui::LabelLook value = ui::TextLook(15, false, Qt::AlignLeft | Qt::AlignVCenter);
    lblNuvoCaption[0] =
        ui::MakeLabel(panNUVO, "lblNuvoCaption1", {10, 8, 420, 32}, ui::TextLook(20, true, Qt::AlignCenter));
    // Row positions for captions 2..10. Entry 0 is unused because caption 1 is the panel's title,
    // and y = 170 is skipped because the S/N caption is placed there by hand.
    const int rowY[10] = {0, 50, 90, 130, 210, 250, 290, 330, 370, 450};
    for (int k = 1; k < 10; ++k)
        lblNuvoCaption[size_t(k)] =
            ui::MakeLabel(panNUVO, QString("lblNuvoCaption%1").arg(k + 1), {10, rowY[k], 130, 30}, caption);
    lblSNCaption = ui::MakeLabel(panNUVO, "lblSNCaption", {10, 170, 130, 30}, caption, "S/N:");
    auto valueAt = [&](const char* name, int y) {
        QLabel* l = ui::MakeLabel(panNUVO, name, {150, y, 280, 30}, value);
        return l;
    };
    lblCurZoneName = valueAt("lblCurZoneName", 50);
    lblZoneStatusNote = valueAt("lblZoneStatusNote", 90);
    lblSourceNameValue = valueAt("lblSourceNameValue", 130);
    lblSNValue = valueAt("lblSNValue", 170);
    gaugeVOL = new QProgressBar(panNUVO);
    gaugeVOL->setObjectName("gaugeVOL");
    gaugeVOL->setGeometry(150, 214, 270, 22);
    lblAlbumValue = valueAt("lblAlbumValue", 250);
    lblSingerName = valueAt("lblSingerName", 290);
    lblSongNameValue = valueAt("lblSongNameValue", 330);
    lblCurTime = ui::MakeLabel(panNUVO, "lblCurTime", {150, 370, 80, 30}, value);
    lblTotalTime = ui::MakeLabel(panNUVO, "lblTotalTime", {350, 370, 80, 30},
                                 ui::TextLook(15, false, Qt::AlignRight | Qt::AlignVCenter));
    gaugePlaytime = new QProgressBar(panNUVO);
    gaugePlaytime->setObjectName("gaugePlaytime");
    gaugePlaytime->setGeometry(150, 406, 270, 18);
    lblPlayStatus = valueAt("lblPlayStatus", 450);
    // Both gauges take 0..100, the percent values that ShowVolumeGauge and ShowPlayGauge pass in.
    for (QProgressBar* g : {gaugeVOL, gaugePlaytime}) {
        g->setRange(0, 100);
        g->setTextVisible(false);
    }

    // The zone frame marks the current zone tile and the source frame the current source tile.
    // touchFrame_ is shared by the volume, play, all on/off and back buttons.
    zoneFrame_ = std::make_unique<ui::SelectionFrame>(p, "shpZoneL", "shpZoneR", "shpZoneT", "shpZoneB");
    sourceFrame_ =
        std::make_unique<ui::SelectionFrame>(p, "shpSourceL", "shpSourceR", "shpSourceT", "shpSourceB");
    touchFrame_ = std::make_unique<ui::SelectionFrame>(p, "shape_l", "shape_r", "shape_t", "shape_b");

    timerReadSourceStatus = new QTimer(this);
    timerReadSourceStatus->setObjectName("timerReadSourceStatus");
    // FormCreate replaces this interval with kPollMs whenever it starts the poll.
    timerReadSourceStatus->setInterval(1000);
}

void TfrmMacroMusic::ConnectHandlers() {
    std::vector<ui::TouchButton*> sources;
    for (int c = 0; c < kPerPage; ++c) {
        // Zone and source tiles get no touch frame; the selection frames mark them instead.
        auto* zone = new ui::TouchButton(imgZone[size_t(c)], lblZoneName[size_t(c)]);
        zone->OnClick([this, c] { ZoneClick(c); });
        auto* source = new ui::TouchButton(imgSource[size_t(c)], lblSourceName[size_t(c)]);
        source->OnClick([this, c] { SourceClick(c); });
        sources.push_back(source);
    }
    // While a source's rows go out (300 ms apart) the zone and the source
    // stay as they are: the zone and source buttons and their page arrows
    // take no touch, so no other rows mix in and the frame, the name shown
    // and the poll keep to the source sent.
    for (ui::TouchButton* source : sources) {
        for (int c = 0; c < kPerPage; ++c)
            source->DisableWhileRunning(
                {imgZone[size_t(c)], lblZoneName[size_t(c)], imgSource[size_t(c)], lblSourceName[size_t(c)]});
        source->DisableWhileRunning({imgPreviousZone, imgNextZone, imgPreviousSource, imgNextSource});
    }
    for (int v = 0; v < 7; ++v) {
        volumeButtons_[size_t(v)] =
            new ui::TouchButton(imgVolume[size_t(v)], lblVolumeButton[size_t(v)], touchFrame_.get());
        // The 0-based slot index is turned back into its 1-based TypeID.
        volumeButtons_[size_t(v)]->OnClick([this, v] { VolumeClick(v + 1); });
    }
    for (ui::TImage* play : {imgLastSong, imgNextSong, imgPlayPause}) {
        auto* button = new ui::TouchButton(play, nullptr, touchFrame_.get());
        // The tag set in CreateControls is the PlayType sent as TypeID.
        button->OnClick([this, play] { PlayClick(ui::Tag(play)); });
    }
    // All on / all off: the picture and its caption are touched apart.
    for (const auto& [image, label] : {std::pair{imgAllON, lblAllOn}, std::pair{imgAllOff, lblAllOff}}) {
        ui::TImage* const all = image;
        auto* picture = new ui::TouchButton(all, nullptr, touchFrame_.get());
        picture->OnClick([this, all] { AllClick(ui::Tag(all), true); });
        auto* caption = new ui::TouchButton(nullptr, label);
        caption->OnClick([this, all] { AllClick(ui::Tag(all), false); });
    }
    // Each arrow's tag holds the page now shown, as set by ShowZonePage and ShowSourcePage. So
    // previous asks for tag - 1 and next for tag + 1.
    connect(imgPreviousZone, &ui::TImage::clicked, this,
            [this] { ShowZonePage(ui::Tag(imgPreviousZone) - 1); });
    connect(imgNextZone, &ui::TImage::clicked, this, [this] { ShowZonePage(ui::Tag(imgNextZone) + 1); });
    connect(imgPreviousSource, &ui::TImage::clicked, this,
            [this] { ShowSourcePage(ui::Tag(imgPreviousSource) - 1); });
    connect(imgNextSource, &ui::TImage::clicked, this,
            [this] { ShowSourcePage(ui::Tag(imgNextSource) + 1); });
    connect(timerReadSourceStatus, &QTimer::timeout, this, &TfrmMacroMusic::timerReadSourceStatusTimer);
    // When the chrome has a back button, it shares the touch frame too.
    if (BackButton()) BackButton()->SetFrame(touchFrame_.get());
}

void TfrmMacroMusic::FormCreate() {
    busy_ = false;
    // Starting with no zone or source makes the first ZoneClick count as a change, so it clears
    // the panel.
    curZoneID_ = curZonePos_ = curSourceID_ = curSourcePos_ = -1;

    PanNuvoBig->hide();
    // The status panel is shown, the status rows loaded and the poll started only when MusicSystem
    // is 1. Otherwise both row maps stay empty and status reads send nothing.
    if (MusicState.MusicSystem == 1) {
        PanNuvoBig->show();
        LoadStatusRows();
        timerReadSourceStatus->setInterval(kPollMs);
        timerReadSourceStatus->start();
    } else {
        timerReadSourceStatus->stop();
    }
    gaugeVOL->setValue(0);
    gaugeVOL->hide();
    ClearZoneStatus();

    for (int c = 0; c < kPerPage; ++c) {
        ui::LoadBlankButtonPicture(imgZone[size_t(c)]);
        ui::LoadBlankButtonPicture(imgSource[size_t(c)]);
    }
    for (ui::TImage* v : imgVolume)
        ui::LoadBlankButtonPicture(v);
    ui::LoadSkinPicture(imgAllON, "ByMacro/Music/music on.jpg");
    ui::LoadSkinPicture(imgAllOff, "ByMacro/Music/music off.jpg");
    ui::LoadSkinPicture(imgLastSong, "ByMacro/Music/Back.jpg");
    ui::LoadSkinPicture(imgNextSong, "ByMacro/Music/FORWORD.jpg");
    ui::LoadSkinPicture(imgPlayPause, "ByMacro/Music/Play_Pause.jpg");
    for (ui::TImage* a : {imgPreviousZone, imgPreviousSource})
        ui::LoadSkinPicture(a, "PublicPic/LastPage.jpg");
    for (ui::TImage* a : {imgNextZone, imgNextSource})
        ui::LoadSkinPicture(a, "PublicPic/NextPage.jpg");
    touchFrame_->Hide();

    // The play buttons the installer enabled; without the row all are shown.
    QSqlQuery query(Context().Database());
    // Visibility changes only when the row with ID 1 is found. Then each column equal to 1 shows
    // its button and any other value hides it.
    if (data::PrepareExec(query, "select * from Macro_Music_Function_Enabled where ID=?", {1}) &&
        query.next()) {
        imgLastSong->setVisible(query.value("PriviousSong").toInt() == 1);
        imgNextSong->setVisible(query.value("NextSong").toInt() == 1);
        imgPlayPause->setVisible(query.value("PlayAndPause").toInt() == 1);
    }

    zoneFrame_->Hide();
    sourceFrame_->Hide();
    // Both lists open on page 1, which also seeds the arrows' tags. The ZoneClick(0) below returns
    // at once when slot 0 is empty, so the page can start with no zone.
    ShowZonePage(1);
    ShowSourcePage(1);
    // The first zone, when there is one, is current from the start.
    ZoneClick(0);
    ClearSongInfo();

    // The hook is made last, once the controls and state exist, and done() releases it. Its text
    // lookup goes through this page's context.
    nuvoHook_.emplace(*this, [this](const QString& s, const QString& k, const QString& f) {
        return Context().Text(s, k, f);
    });
}

void TfrmMacroMusic::LoadTexts() {
    const page::PageContext& c = Context();
    lblTitle->setText(c.Text("MacroMusic", "00000"));
    lblAllOn->setText(c.Text("MacroMusic", "00001"));
    lblAllOff->setText(c.Text("MacroMusic", "00002"));
    lblZone->setText(c.Text("MacroMusic_New", "00001", "Zone"));
    lblSource->setText(c.Text("MacroMusic_New", "00002", "Source"));
    lblVolume->setText(c.Text("MacroMusic_New", "00003", "Volume"));
    lblVolumeButton[2]->setText(c.Text("MacroMusic_New", "00004", "Max"));
    lblVolumeButton[6]->setText(c.Text("MacroMusic_New", "00005", "Off"));
    // Caption keys are five-digit numbers: k = 0 gives "00001" and k = 9 gives "00010".
    for (int k = 0; k < 10; ++k)
        lblNuvoCaption[size_t(k)]->setText(c.Text("Macro_muisc_20090615", QString::asprintf("%.5d", k + 1)));
}

void TfrmMacroMusic::showEvent(QShowEvent* event) {
    page::Page::showEvent(event);
    // The frames were drawn at creation, before the page took its layout.
    for (int c = 0; c < kPerPage; ++c) {
        // Empty slots hold 0 and "no current zone" is -1, so the > 0 test keeps either from
        // matching.
        if (zones_[size_t(c)] > 0 && zones_[size_t(c)] == curZoneID_) zoneFrame_->Show(imgZone[size_t(c)]);
        // The source frame is redrawn only if it was showing. A source frame hidden by a zone
        // change therefore stays hidden.
        if (sourceFrame_->IsShown() && sources_[size_t(c)] > 0 && sources_[size_t(c)] == curSourceID_)
            sourceFrame_->Show(imgSource[size_t(c)]);
    }
}

void TfrmMacroMusic::done(int result) {
    // Closing: the row loops end at their next row (Closing()), the poll stops.
    timerReadSourceStatus->stop();
    // The hook is released before Page::done, while the page's controls still exist.
    nuvoHook_.reset();
    page::Page::done(result);
}

// ---- Status rows ------------------------------------------------------------------------

std::vector<TControlObject> TfrmMacroMusic::ReadRows(const QString& sql, const QVariantList& values) const {
    std::vector<TControlObject> rows;
    QSqlQuery query(Context().Database());
    if (!data::PrepareExec(query, sql, values)) {
        qCWarning(lcMusic) << sql << query.lastError().text();
        return rows;
    }
    while (query.next())
        rows.push_back(data::CommandRowFromRecord(query.record()));
    return rows;
}

void TfrmMacroMusic::LoadStatusRows() {
    const QSqlDatabase db = Context().Database();
    // Each ID's rows are read once, ordered by ObjectID, and kept for the page's life. The poll
    // and the zone status reads then use them without querying again.
    for (int id :
         ReadIDs(db, "select distinct SourceID from Macro_Music_Read_Source_Status order by SourceID"))
        sourceStatusRows_[id] =
            ReadRows("select * from Macro_Music_Read_Source_Status where SourceID=? order by ObjectID", {id});
    for (int id : ReadIDs(db, "select distinct ZoneID from Macro_Music_Read_Zone_Status order by ZoneID"))
        zoneStatusRows_[id] =
            ReadRows("select * from Macro_Music_Read_Zone_Status where ZoneID=? order by ObjectID", {id});
}

void TfrmMacroMusic::SendRows(const std::vector<TControlObject>& rows, int pauseMs) {
    // PauseFor runs events, so between rows the page may be destroyed or closing. Both are checked
    // before each send.
    const QPointer<TfrmMacroMusic> self(this);
    for (const TControlObject& row : rows) {
        if (!self || Closing()) return;
        SendControlCommand(row.SubNetID, row.DeviceID, row.CommandTypeID, row.FirstParameter,
                           row.SecondParameter, row.ThirdParameter, /*wait=*/false, /*retry=*/false);
        // With pauseMs 0 or no PauseFor there is no pause: the rows go out back to back without
        // running events.
        if (pauseMs > 0 && PauseFor) PauseFor(pauseMs);
    }
}

void TfrmMacroMusic::ReadZoneStatus() {
    // A zone without status rows sends nothing.
    const auto rows = zoneStatusRows_.find(curZoneID_);
    if (rows != zoneStatusRows_.end()) SendRows(rows->second);
}

// ---- Pages of zones and sources ------------------------------------------------------

QString TfrmMacroMusic::ZoneName(int zoneID) const {
    // The name key is the zone ID in five digits. For example, zone 12 looks up "00012" and, when
    // no name is found, shows "12".
    const QString name = Context().Name("MacroMusic_ZoneName", QString::asprintf("%.5d", zoneID));
    return name.isEmpty() ? QString::number(zoneID) : name;
}

QString TfrmMacroMusic::SourceName(int sourceID) const {
    // There is no fallback here: a source without a name shows an empty label.
    return Context().Name("MusicButton1To6", QString::asprintf("%.5d", sourceID));
}

void TfrmMacroMusic::ShowZonePage(int page) {
    zoneFrame_->Hide();
    // The IDs are read again on every page change, so rows added in the meantime appear.
    const std::vector<int> ids =
        ReadIDs(Context().Database(), "select ZoneID from Macro_Music_Zone_Define order by ZoneID");
    zonePage_ = page;
    // The page is kept in both arrows' tags for their click handlers.
    ui::SetTag(imgPreviousZone, page);
    ui::SetTag(imgNextZone, page);
    imgPreviousZone->setVisible(page > 1);
    // Whether the next arrow shows depends on the page count of the whole ID list.
    imgNextZone->setVisible(page < kPager.PageCount(int(ids.size())));
    for (int c = 0; c < kPerPage; ++c) {
        // Every slot is cleared first. On a short last page the trailing slots stay empty (0) and
        // hidden.
        zones_[size_t(c)] = 0;
        imgZone[size_t(c)]->hide();
        lblZoneName[size_t(c)]->hide();
    }
    for (int i = 1; i <= int(ids.size()); ++i) {
        // i is the 1-based position in the whole list; kPager decides whether it falls on this
        // page and which slot it takes.
        if (!kPager.OnPage(i, page)) continue;
        const int c = kPager.Slot(i, page), id = ids[size_t(i - 1)];
        zones_[size_t(c)] = id;
        lblZoneName[size_t(c)]->setText(ZoneName(id));
        ui::SetTag(imgZone[size_t(c)], c + 1);
        ui::SetTag(lblZoneName[size_t(c)], c + 1);
        imgZone[size_t(c)]->show();
        lblZoneName[size_t(c)]->show();
        // The zone frame comes back only when the current zone is on the page being shown.
        if (id == curZoneID_) zoneFrame_->Show(imgZone[size_t(c)]);
    }
}

void TfrmMacroMusic::ShowSourcePage(int page) {
    sourceFrame_->Hide();
    const std::vector<int> ids =
        ReadIDs(Context().Database(), "select SourceID from Define_Source_of_music order by SourceID");
    sourcePage_ = page;
    ui::SetTag(imgPreviousSource, page);
    ui::SetTag(imgNextSource, page);
    imgPreviousSource->setVisible(page > 1);
    imgNextSource->setVisible(page < kPager.PageCount(int(ids.size())));
    for (int c = 0; c < kPerPage; ++c) {
        sources_[size_t(c)] = 0;
        imgSource[size_t(c)]->hide();
        lblSourceName[size_t(c)]->hide();
    }
    for (int i = 1; i <= int(ids.size()); ++i) {
        if (!kPager.OnPage(i, page)) continue;
        const int c = kPager.Slot(i, page), id = ids[size_t(i - 1)];
        sources_[size_t(c)] = id;
        lblSourceName[size_t(c)]->setText(SourceName(id));
        ui::SetTag(imgSource[size_t(c)], c + 1);
        ui::SetTag(lblSourceName[size_t(c)], c + 1);
        imgSource[size_t(c)]->show();
        lblSourceName[size_t(c)]->show();
        // Likewise, the source frame comes back only when the current source is on this page.
        if (id == curSourceID_) sourceFrame_->Show(imgSource[size_t(c)]);
    }
}

bool TfrmMacroMusic::ZoneFrameShown() const {
    return zoneFrame_->IsShown();
}

bool TfrmMacroMusic::SourceFrameShown() const {
    return sourceFrame_->IsShown();
}

// ---- Touches -------------------------------------------------------------------------------

void TfrmMacroMusic::ZoneClick(int slot) {
    const int id = zones_[size_t(slot)];
    if (id <= 0) return; // no zone shown there
    // A different zone forgets the source and clears the panel. Touching the current zone again
    // keeps both and only asks it for its status again.
    if (id != curZoneID_) {
        curSourceID_ = -1;
        ClearZoneStatus();
        ClearSongInfo();
    }
    curZonePos_ = slot + 1;
    curZoneID_ = id;
    zoneFrame_->Show(imgZone[size_t(slot)]);
    // The source frame is hidden even when the zone stays the same. It returns when a source is
    // chosen or SelectSourceByID finds one.
    sourceFrame_->Hide();
    lblCurZoneName->setText(ZoneName(id));
    ui::SetTag(lblCurZoneName, id);
    ReadZoneStatus();
}

void TfrmMacroMusic::SourceClick(int slot) {
    const int id = sources_[size_t(slot)];
    if (id <= 0) return;
    // SendRows pauses with events running, so the page can be destroyed in the middle of a send;
    // self tells whether it still exists afterwards.
    const QPointer<TfrmMacroMusic> self(this);
    // While busy_ is set, any poll tick during the pauses returns at once.
    busy_ = true;
    // The poll is restarted afterwards only if it was running before, and not while the page is
    // closing.
    const bool pollRan = timerReadSourceStatus->isActive();
    timerReadSourceStatus->stop();
    const ui::BusyCursor hourglass;
    ClearCurrentInfo();
    curSourcePos_ = slot + 1;
    curSourceID_ = id;
    // Rows go out only when a zone is current; without one the source is only recorded and named.
    if (curZonePos_ > 0 && curSourcePos_ > 0 && curZoneID_ > 0 && curSourceID_ > 0) {
        SendRows(
            ReadRows("select * from Macro_Music_Zone_Source where ZoneID=? and TypeID=? order by OrderID",
                     {curZoneID_, curSourceID_}),
            kSourceRowPauseMs);
        // If the page was destroyed during the pauses, nothing more is touched.
        if (!self) return;
        sourceFrame_->Show(imgSource[size_t(slot)]);
    }
    lblSourceNameValue->setText(SourceName(id));
    ui::SetTag(lblSourceNameValue, id);
    if (pollRan && !Closing()) timerReadSourceStatus->start();
    busy_ = false;
}

void TfrmMacroMusic::VolumeClick(int type) {
    // type is the VolumeType 1..7. Without a current zone no volume rows are sent.
    if (curZoneID_ <= 0) return;
    SendRows(ReadRows("select * from Macro_Music_Zone_Volume where ZoneID=? and TypeID=? order by OrderID",
                      {curZoneID_, type}));
}

void TfrmMacroMusic::PlayClick(int type) {
    // Without a current zone, a memo text is shown instead of sending rows.
    if (curZoneID_ < 1 || curZonePos_ < 1) {
        AddMemo(Context().Text("20090401", "00001"));
        return;
    }
    SendRows(ReadRows("select * from Macro_Music_Play_Control where ZoneID=? and TypeID=? order by OrderID",
                      {curZoneID_, type}));
}

void TfrmMacroMusic::AllClick(int type, bool image) {
    const QPointer<TfrmMacroMusic> self(this);
    // All on / all off is not tied to a zone: its rows are read by TypeID alone.
    SendRows(ReadRows("select * from Macro_Music_AllonOff where TypeID=? order by OrderID", {type}));
    // A destroyed page or a caption touch stops here, after the rows have been sent.
    if (!self || !image) return;
    // The zone's next status answer chooses the source again.
    curSourceID_ = -1;
    sourceFrame_->Hide();
    ReadZoneStatus();
}

void TfrmMacroMusic::timerReadSourceStatusTimer() {
    // A tick does nothing while a source choice runs or before a source is current.
    if (busy_ || curSourceID_ < 1) return;
    // The poll is stopped during the send and started after it, so the next tick comes kPollMs
    // after the send ends.
    timerReadSourceStatus->stop();
    const auto rows = sourceStatusRows_.find(curSourceID_);
    if (rows != sourceStatusRows_.end()) SendRows(rows->second);
    if (!Closing()) timerReadSourceStatus->start();
}

// ---- The status panel ----------------------------------------------------------------------

void TfrmMacroMusic::ClearZoneStatus() {
    // Clears what belongs to the zone: its name, status note, source name and play times, and
    // hides the play gauge.
    for (QLabel* l : {lblCurZoneName, lblZoneStatusNote, lblSourceNameValue, lblCurTime, lblTotalTime})
        l->clear();
    gaugePlaytime->setValue(0);
    gaugePlaytime->hide();
}

// Clears the four song lines and the play status; both gauges are left as they are.
void TfrmMacroMusic::ClearSongInfo() {
    for (QLabel* l : {lblSNValue, lblAlbumValue, lblSingerName, lblSongNameValue, lblPlayStatus})
        l->clear();
}

void TfrmMacroMusic::ClearCurrentInfo() {
    // Used for a new source: clears the song lines, times and play status and hides both gauges.
    // The zone name, status note and source name are kept.
    for (QLabel* l : {lblSNValue, lblAlbumValue, lblSingerName, lblSongNameValue, lblCurTime, lblTotalTime,
                      lblPlayStatus})
        l->clear();
    gaugeVOL->hide();
    gaugePlaytime->hide();
}

bool TfrmMacroMusic::NuvoPanelVisible() const {
    // isVisibleTo(this) answers relative to the page. It holds once panNUVO and PanNuvoBig are
    // shown, whether or not the page itself is on screen.
    return panNUVO->isVisibleTo(this);
}

void TfrmMacroMusic::SelectSourceByID(int sourceID) {
    if (sourceID <= 0) return;
    QSqlQuery query(Context().Database());
    // When sourceID exists, the count of IDs up to it is its 1-based position in the list. For
    // example, with IDs 2, 5 and 9, source 9 counts 3.
    if (!data::PrepareExec(query, "select count(*) as RowCount from Define_Source_of_music where SourceID<=?",
                           {sourceID}) ||
        !query.next())
        return;
    const int count = query.value("RowCount").toInt();
    if (count <= 0) return;
    const int page = kPager.PageOf(count);
    // Pages change only when needed. An ID missing from the list can still switch the page, but
    // then it matches no slot and nothing else changes.
    if (page != sourcePage_) ShowSourcePage(page);
    for (int c = 0; c < kPerPage; ++c) {
        if (sources_[size_t(c)] != sourceID) continue;
        curSourcePos_ = c + 1;
        curSourceID_ = sourceID;
        sourceFrame_->Show(imgSource[size_t(c)]);
        lblSourceNameValue->setText(SourceName(sourceID));
        ui::SetTag(lblSourceNameValue, sourceID);
        return;
    }
}

void TfrmMacroMusic::ShowZoneState(const QString& text) {
    lblZoneStatusNote->setText(text);
}

void TfrmMacroMusic::ShowVolumeGauge(int percent) {
    gaugeVOL->setValue(percent);
    gaugeVOL->show();
}

void TfrmMacroMusic::ShowSongText(int line, const QString& text) {
    QLabel* const lines[4] = {lblSNValue, lblAlbumValue, lblSingerName, lblSongNameValue};
    if (line >= 1 && line <= 4) lines[line - 1]->setText(text);
}

void TfrmMacroMusic::ShowPlayGauge(int percent) {
    gaugePlaytime->setValue(percent);
    gaugePlaytime->show();
}

void TfrmMacroMusic::ShowPlayTimes(const QString& total, const QString& current) {
    lblTotalTime->setText(total);
    lblCurTime->setText(current);
}

void TfrmMacroMusic::ShowPlayStatus(const QString& text) {
    lblPlayStatus->setText(text);
}

} // namespace music
