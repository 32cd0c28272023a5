// The music panel: sources six to a page, volume and play control, each touch
// sending the room's rows for it without waiting.
#include "zone_music.h"

#include "zone_log.h"

#include "core/bus/commands.h"
#include "core/data/command_rows.h"
#include "core/data/database.h"
#include "core/ui/controls.h"
#include "core/ui/selection_frame.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/up_down.h"
#include "core/ui/widgets.h"

#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <vector>

namespace zone {

namespace {

// Pages the source list six tiles at a time: LoadMusicSourcePage asks it whether each list
// position falls on the requested page, which tile that position takes, and how many pages the
// list needs for its arrows.
constexpr ui::TilePager kSourcePager{MusicPanel::kSourcesPerPage};
// The up-down runs from 0 to 10000 and starts at 5000; udVolumeClick sends it back to 5000
// whenever a touch finds it at either end.
constexpr int kVolumeRange = 10000;

// Returns every defined SourceID in ascending order with no room filter, so every room is offered
// the same sources; a failed query is logged and gives an empty list, which leaves all six tiles
// hidden.
std::vector<int> ReadSources(const QSqlDatabase& db) {
    std::vector<int> ids;
    QSqlQuery query(db);
    if (!data::PrepareExec(query, "select SourceID from Define_Source_of_music order by SourceID")) {
        qCWarning(lcZone) << "music sources:" << query.lastError().text();
        return ids;
    }
    while (query.next())
        ids.push_back(query.value(0).toInt());
    return ids;
}

// Sources and volume buttons share this caption style, 12 pt bold, drawn over their pictures in
// the same rectangle.
ui::LabelLook ButtonCaptionLook() {
    ui::LabelLook look = ui::CaptionLook();
    look.pointSize = 12;
    look.bold = true;
    return look;
}

} // namespace

MusicPanel::MusicPanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place)
    : ZonePanel(page, parent, name, place) {}

MusicPanel::~MusicPanel() = default;

void MusicPanel::CreateControls() {
    ui::LabelLook title = ui::CaptionLook();
    title.pointSize = 16;
    title.bold = true;
    lblMusicTitle = ui::MakeLabel(this, "lblMusicTitle", {0, 4, 534, 30}, title);
    const ui::LabelLook heading = ui::CaptionLook(Qt::AlignLeft | Qt::AlignVCenter);

    // Sources: two rows of three, the paging arrows under them.
    Label1 = ui::MakeLabel(this, "Label1", {20, 40, 300, 22}, heading);
    for (int c = 0; c < kSourcesPerPage; ++c) {
        // Two rows of three tiles, 168 apart across and 84 down; for example c = 4 gives column 1
        // and row 1, so the tile sits at (188, 150). The caption uses the same rectangle as the
        // picture.
        const QRect place(20 + (c % 3) * 168, 66 + (c / 3) * 84, 156, 74);
        imgMusic[c] = ui::MakeImage(this, QString("imgMusic%1").arg(c + 1), place);
        lblMusic[c] = ui::MakeLabel(this, QString("lblMusic%1").arg(c + 1), place, ButtonCaptionLook());
        lblMusic[c]->setWordWrap(true);
        ui::LoadBlankButtonPicture(imgMusic[c]);
        // A tile stays hidden until LoadMusicSourcePage puts a source on it.
        imgMusic[c]->hide();
        lblMusic[c]->hide();
    }
    imgPrevioussource = ui::MakeTileImage(this, "imgPrevioussource", {180, 240, 60, 30});
    imgNextsource = ui::MakeTileImage(this, "imgNextsource", {290, 240, 60, 30});
    ui::LoadSkinPicture(imgPrevioussource, "PublicPic/LastPage.jpg");
    ui::LoadSkinPicture(imgNextsource, "PublicPic/NextPage.jpg");
    imgPrevioussource->hide();
    imgNextsource->hide();

    // Volume: Max, 45%, Off and the up-down; the 50% and 25% presets exist but stay hidden.
    Label2 = ui::MakeLabel(this, "Label2", {20, 282, 300, 22}, heading);
    // The picture and caption of a volume button share one rectangle on the row at y 308. Both get
    // the button's VolumeType as their Tag, and the click handler reads that Tag back from the
    // picture as the TypeID of the rows to send.
    auto volume = [this](const char* image, const char* caption, int x, int tag, const QString& text) {
        const QRect place(x, 308, 96, 56);
        ui::TImage* button = ui::MakeImage(this, image, place);
        button->SetStretch(true);
        button->SetAutoSize(false);
        ui::LoadBlankButtonPicture(button);
        QLabel* label = ui::MakeLabel(this, caption, place, ButtonCaptionLook(), text);
        ui::SetTag(button, tag);
        ui::SetTag(label, tag);
        return std::pair{button, label};
    };
    std::tie(imgMax, lblMax) = volume("imgMax", "lblMax", 20, kVolumeMax, {});
    // The three middle presets share x 124 and would overlap; only this one is shown. Its caption
    // is fixed text set here, while the level comes from whatever rows are stored under TypeID 4.
    std::tie(img75, lbl75) = volume("img75", "lbl75", 124, kVolume75, "45%");
    std::tie(img50, lbl50) = volume("img50", "lbl50", 124, kVolume50, "50%");
    std::tie(img25, lbl25) = volume("img25", "lbl25", 124, kVolume25, "25%");
    // Max and Off get their captions later from LoadTexts.
    std::tie(imgVOLOff, lblVOLOff) = volume("imgVOLOff", "lblVOLOff", 228, kVolumeOff, {});
    for (QWidget* hidden : std::initializer_list<QWidget*>{img50, lbl50, img25, lbl25})
        hidden->hide();
    udVolume = new ui::TUpDown(this);
    udVolume->setObjectName("udVolume");
    udVolume->setGeometry(344, 308, 170, 56);
    udVolume->SetOrientation(Qt::Horizontal);
    udVolume->SetRange(0, kVolumeRange);
    udVolume->SetPosition(kVolumeRange / 2);

    // Play control.
    Label7 = ui::MakeLabel(this, "Label7", {20, 378, 300, 22}, heading);
    imgPrevious = ui::MakeTileImage(this, "imgPrevious", {70, 406, 110, 92});
    imgPlayPause = ui::MakeTileImage(this, "imgPlayPause", {212, 406, 110, 92});
    imgNextSong = ui::MakeTileImage(this, "imgNextSong", {354, 406, 110, 92});
    ui::LoadSkinPicture(imgPrevious, "ByMacro/Music/Back.jpg");
    ui::LoadSkinPicture(imgNextSong, "ByMacro/Music/FORWORD.jpg");
    ui::LoadSkinPicture(imgPlayPause, "ByMacro/Music/Play_Pause.jpg");
    // Each play image's Tag is its PlayType, read back at touch time as the TypeID of the rows to
    // send.
    ui::SetTag(imgPrevious, kPreviousTrack);
    ui::SetTag(imgNextSong, kNextTrack);
    ui::SetTag(imgPlayPause, kPlayPause);

    // A single frame serves every button on the panel, so only one button is framed at a time.
    musicFrame = std::make_unique<ui::SelectionFrame>(this, "shape_l_music", "shape_r_music", "shape_t_music",
                                                      "shape_b_music");
}

// Must run after CreateControls, because each touch button wraps pictures and captions created
// there.
void MusicPanel::ConnectHandlers() {
    for (int c = 0; c < kSourcesPerPage; ++c) {
        sourceButton[size_t(c)] =
            new ui::TouchButton(imgMusic[size_t(c)], lblMusic[size_t(c)], musicFrame.get());
        sourceButton[size_t(c)]->OnClick([this, c] {
            const ui::BusyCursor hourglass;
            // The source is read from sources_ when the tile is touched, not when it is connected,
            // so the tile sends whatever source the current page put there, for the room shown at
            // that moment.
            SelectMusicSource(Zone().RoomID(), sources_[size_t(c)]);
        });
    }
    // The order must match volumeButton's (Max, 75, 50, 25, Off), because index v pairs each
    // button with its picture and caption.
    const std::pair<ui::TImage*, QLabel*> volumes[] = {
        {imgMax, lblMax}, {img75, lbl75}, {img50, lbl50}, {img25, lbl25}, {imgVOLOff, lblVOLOff}};
    for (size_t v = 0; v < volumeButton.size(); ++v) {
        ui::TImage* const image = volumes[v].first;
        volumeButton[v] = new ui::TouchButton(image, volumes[v].second, musicFrame.get());
        // A caption carries its volume button's Tag.
        volumeButton[v]->OnClick([this, image] { SendMusicVolume(ui::Tag(image)); });
    }
    // The order must match playButton's. Play buttons have no caption, so ButtonOf matches them by
    // picture only.
    ui::TImage* const plays[] = {imgPrevious, imgNextSong, imgPlayPause};
    for (size_t p = 0; p < playButton.size(); ++p) {
        ui::TImage* const image = plays[p];
        playButton[p] = new ui::TouchButton(image, nullptr, musicFrame.get());
        playButton[p]->OnClick([this, image] { SendMusicPlayControl(ui::Tag(image)); });
    }
    connect(udVolume, &ui::TUpDown::clicked, this,
            [this](ui::TUpDown::Button b) { udVolumeClick(b == ui::TUpDown::Button::Up); });
    connect(imgPrevioussource, &ui::TImage::clicked, this, &MusicPanel::imgPrevioussourceClick);
    connect(imgNextsource, &ui::TImage::clicked, this, &MusicPanel::imgNextsourceClick);
}

// Texts come from the page context by section and key; lbl75 keeps the fixed text set in
// CreateControls.
void MusicPanel::LoadTexts() {
    const page::PageContext& c = Context();
    Label1->setText(c.Text("ZoneControl_20090615", "00002"));
    Label2->setText(c.Text("ZoneControl_20090615", "00003"));
    Label7->setText(c.Text("ZoneControl_20090615", "00004"));
    lblMusicTitle->setText(c.Text("Music", "00000"));
    lblMax->setText(c.Text("MacroMusic_New", "00004"));
    lblVOLOff->setText(c.Text("ZoneControl", "00002"));
}

// The room is ignored because the source list does not depend on it; the room is read from Zone()
// at each touch instead.
void MusicPanel::LoadSystem(int /*roomID*/, int /*systemID*/) {
    LoadMusicSourcePage(1);
}

// Every tile is first hidden and its source reset to 0, so a short last page leaves the other
// tiles empty and SourceAt returns 0 for them. The source list is read again on each load. Both
// arrows store the page shown in their Tag, and their click handlers step one page from it.
void MusicPanel::LoadMusicSourcePage(int page) {
    for (int c = 0; c < kSourcesPerPage; ++c) {
        imgMusic[c]->hide();
        lblMusic[c]->hide();
        sources_[c] = 0;
    }
    const std::vector<int> sources = ReadSources(Context().Database());
    const int n = int(sources.size());
    ui::SetTag(imgPrevioussource, page);
    ui::SetTag(imgNextsource, page);
    imgPrevioussource->setVisible(page > 1);
    imgNextsource->setVisible(page < kSourcePager.PageCount(n));
    for (int i = 1; i <= n; ++i) {
        if (!kSourcePager.OnPage(i, page)) continue;
        const int c = kSourcePager.Slot(i, page);
        const int sourceID = sources[size_t(i - 1)];
        sources_[c] = sourceID;
        // The name key is the SourceID padded to five digits, so source 7 looks up "00007" in the
        // MusicButton1To6 section.
        lblMusic[c]->setText(Context().Name("MusicButton1To6", QString::asprintf("%.5d", sourceID)));
        // The Tag holds the tile number 1..6, not the SourceID; a touch reads the source from
        // sources_.
        ui::SetTag(lblMusic[c], c + 1);
        ui::SetTag(imgMusic[c], c + 1);
        imgMusic[c]->show();
        lblMusic[c]->show();
    }
}

// The Tag holds the page shown, so this loads the page before it. The arrow is only visible when
// that page is 1 or more.
void MusicPanel::imgPrevioussourceClick() {
    LoadMusicSourcePage(ui::Tag(imgPrevioussource) - 1);
}

void MusicPanel::imgNextsourceClick() {
    LoadMusicSourcePage(ui::Tag(imgNextsource) + 1);
}

// A table name cannot be bound as a query parameter, so it is formatted into the SQL and only
// RoomID and TypeID are bound. All rows are read before any is sent. A failed query is logged and
// sends nothing.
void MusicPanel::SendRows(const char* table, int roomID, int type, int repeat) {
    QSqlQuery query(Context().Database());
    // The table is one of the three fixed names of the room's music lists.
    const QString sql = QString("select * from %1 where RoomID=? and TypeID=? order by OrderID")
                            .arg(QString::fromLatin1(table));
    if (!data::PrepareExec(query, sql, {roomID, type})) {
        qCWarning(lcZone) << table << query.lastError().text();
        return;
    }
    std::vector<TControlObject> rows;
    while (query.next())
        rows.push_back(data::CommandRowFromRecord(query.record()));
    // Back to back: no row waits for an answer and the rows' delays are not used.
    for (const TControlObject& row : rows)
        for (int i = 0; i < repeat; ++i)
            SendControlCommand(row.SubNetID, row.DeviceID, row.CommandTypeID, row.FirstParameter,
                               row.SecondParameter, row.ThirdParameter, /*wait=*/false, /*retry=*/false);
}

// For source rows the TypeID is the SourceID itself.
void MusicPanel::SelectMusicSource(int roomID, int sourceID) {
    SendRows("Address_Music_source_of_room", roomID, sourceID, 1);
}

void MusicPanel::SendMusicVolume(int type) {
    // Up and down move the volume three steps a touch.
    SendRows("Address_Music_VOL_Of_Room", Zone().RoomID(), type,
             type == kVolumeUp || type == kVolumeDown ? 3 : 1);
}

void MusicPanel::SendMusicPlayControl(int type) {
    SendRows("Address_Music_PlayControl_of_Room", Zone().RoomID(), type, 1);
}

// Searches all fourteen buttons, so it finds the button for any source, volume or play picture and
// for any source or volume caption. Any other control gives null.
ui::TouchButton* MusicPanel::ButtonOf(const QWidget* control) const {
    for (ui::TouchButton* b : sourceButton)
        if (b->Picture() == control || b->Caption() == control) return b;
    for (ui::TouchButton* b : volumeButton)
        if (b->Picture() == control || b->Caption() == control) return b;
    for (ui::TouchButton* b : playButton)
        if (b->Picture() == control) return b;
    return nullptr;
}

// Goes through the tile's touch button rather than calling SelectMusicSource directly, so a
// handler call takes the same path as a touch.
void MusicPanel::imgMusic1Click(int slot) {
    sourceButton[size_t(slot)]->Click();
}

void MusicPanel::lblMusic1Click(int slot) {
    sourceButton[size_t(slot)]->Click();
}

// Whatever is passed is looked up among all the panel's buttons. A control that belongs to none of
// them is ignored.
void MusicPanel::imgMaxClick(QWidget* touched) {
    if (ui::TouchButton* button = ButtonOf(touched)) button->Click();
}

void MusicPanel::lblMaxClick(QLabel* touched) {
    imgMaxClick(touched);
}

// The reset only recentres the up-down's own position; the rows sent for up or down are the same
// whatever the position.
void MusicPanel::udVolumeClick(bool up) {
    // The up-down never stops at an end: there it goes back to the middle.
    if (udVolume->Position() == udVolume->Min() || udVolume->Position() == udVolume->Max())
        udVolume->SetPosition(udVolume->Max() / 2);
    SendMusicVolume(up ? kVolumeUp : kVolumeDown);
}

// The touched image is looked up the same way as a volume image, then its button is clicked.
void MusicPanel::imgPreviousClick(ui::TImage* touched) {
    if (ui::TouchButton* button = ButtonOf(touched)) button->Click();
}

} // namespace zone
