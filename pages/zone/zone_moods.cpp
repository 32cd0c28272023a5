// The Mood tab of the lighting panel: the room's moods ten to a page, their
// recall (rows, then music), and the way to the mood dialogs.
#include "zone_moods.h"

#include "zone_mood_args.h"

#include "zone_log.h"
#include "zone_mood_edit.h"
#include "zone_mood_name.h"
#include "zone_mood_record.h"
#include "zone_mood_store.h"

#include "core/bus/bus_state.h"
#include "core/bus/commands.h"
#include "core/page/page_ids.h"
#include "core/page/page_registry.h"
#include "core/page/touch_batch.h"
#include "core/ui/controls.h"
#include "core/ui/held_touch.h"
#include "core/ui/notifier.h"
#include "core/ui/selection_frame.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/ui_state.h"
#include "core/ui/widgets.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <exception>

namespace zone {

namespace {

// The pager gives the page count, says which moods fall on a page and gives each one's tile slot.
// Its size is the number of tiles.
constexpr ui::TilePager kMoodPager{MoodPanel::kMoodsPerPage};

// The popup menus' items by tile, as the form design names them.
constexpr const char* kRenameItems[MoodPanel::kMoodsPerPage] = {"popmenuModifyMoodName",
                                                                "MenuItem1",
                                                                "MenuItem4",
                                                                "popmenuModifyMood1",
                                                                "popmenuMoodMoodName5",
                                                                "MenuItem13",
                                                                "popmenuModifyMoodName7",
                                                                "MenuItem19",
                                                                "MenuItem3",
                                                                "MenuItem9"};
// Indexed by tile slot, like kRenameItems. These names become only the object names of the menu
// actions.
constexpr const char* kDeleteItems[MoodPanel::kMoodsPerPage] = {
    "popmenuDeleteMood1", "popmenuDeleteMood2", "popmenuDeleteMood3", "popmenuDeleteMood4",
    "popmenuDeleteMood5", "popmenuDeleteMood6", "popmenuDeleteMood7", "popmenuDeleteMood8",
    "MenuItem7",          "MenuItem12"};

// Logged to the page memo when a tile's caption no longer matches any stored mood name.
const QString kNoMoodID = QStringLiteral("Can not Find current mood ID!");

// Shared by the mood tiles and the two action buttons: 11 pt bold and wrapped, so a long name
// takes two lines.
ui::LabelLook MoodButtonCaptionLook() {
    ui::LabelLook look = ui::CaptionLook();
    look.pointSize = 11;
    look.bold = true;
    look.wrap = true;
    return look;
}

} // namespace

// Lets the tab open the record, rename and edit dialogs by page ID.
void RegisterMoodDialogs(page::PageRegistry& registry) {
    registry.AddPage<TfrmSaveCurrentMood>(id::kMoodRecord);
    registry.AddPage<TfrmChangeMoodName>(id::kMoodName);
    registry.AddPage<TfrmEditMood>(id::kMoodEdit);
}

MoodPanel::MoodPanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place)
    : ZonePanel(page, parent, name, place) {
    // -1 marks an empty tile. The recall and rename guards read these IDs.
    moodIDs_.fill(-1);
}

MoodPanel::~MoodPanel() = default;

void MoodPanel::CreateControls() {
    // The panel fills its tab.
    if (QWidget* tab = parentWidget(); tab && !tab->layout()) {
        auto* fill = new QVBoxLayout(tab);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(this);
    }
    // Two columns of five buttons, the mood's name on its button.
    for (int k = 0; k < kMoodsPerPage; ++k) {
        // Slots 0 to 4 fill the left column and 5 to 9 the right. For example, k=7 gives
        // x=14+262=276 and y=10+2*70=150.
        const QRect place(14 + (k / 5) * 262, 10 + (k % 5) * 70, 240, 60);
        imgMood[k] = ui::MakeImage(this, QString("imgMood%1").arg(k + 1), place);
        lblMood[k] = ui::MakeLabel(this, QString("lblMood%1").arg(k + 1), place.adjusted(6, 2, -6, -2),
                                   MoodButtonCaptionLook());
        for (QWidget* w : std::initializer_list<QWidget*>{imgMood[k], lblMood[k]}) {
            // The tag holds the 1-based tile number. Tiles start hidden until LoadMoodPage fills
            // them.
            ui::SetTag(w, k + 1);
            w->setContextMenuPolicy(Qt::CustomContextMenu);
            w->hide();
        }
        pomenuMood[k] = ui::MakeTouchMenu(this);
        pomenuMood[k]->setObjectName(QString("pomenuMood%1").arg(k + 1));
        // ConnectHandlers takes the first action as rename and the last as delete. The separator
        // must stay between them, and no item may be added before or after them.
        QAction* rename = pomenuMood[k]->addAction(QStringLiteral("Modify current mood name..."));
        rename->setObjectName(kRenameItems[k]);
        pomenuMood[k]->addSeparator();
        QAction* remove = pomenuMood[k]->addAction(QStringLiteral("Delete current mood"));
        remove->setObjectName(kDeleteItems[k]);
    }
    imgPgUp_of_mood = ui::MakeTileImage(this, "imgPgUp_of_mood", {180, 366, 60, 30});
    imgPgDn_of_mood = ui::MakeTileImage(this, "imgPgDn_of_mood", {290, 366, 60, 30});
    ui::LoadImagePicture(imgPgUp_of_mood, ui::SkinPicture("PublicPic/LastPage.jpg"));
    ui::LoadImagePicture(imgPgDn_of_mood, ui::SkinPicture("PublicPic/NextPage.jpg"));
    imgPgUp_of_mood->hide();
    imgPgDn_of_mood->hide();

    GaugeMood = page::MakeBatchGauge(this, "GaugeMood", {30, 404, 470, 18});
    GaugeMood->setTextVisible(false);
    // The panel's own colours: a light bar on the panel's blue.
    GaugeMood->setStyleSheet(
        "QProgressBar { border: 1px solid #9ec9e8; border-radius: 3px; background: #1b4f7c; }"
        " QProgressBar::chunk { background: #62d26f; }");
    lblHint_of_mood = ui::MakeLabel(this, "lblHint_of_mood", {30, 426, 470, 26}, ui::CaptionLook());
    // A recall clears the line when it starts.
    batch_ = std::make_unique<page::TouchBatch>(Context(), GaugeMood, lblHint_of_mood,
                                                &page::BatchTexts::WithoutRunning);
    // The gauge and hint line stay hidden until a recall shows them.
    ShowMoodProgress(false);

    const QRect record(40, 458, 220, 56), edit(280, 458, 220, 56);
    imgRecordToNewMood = ui::MakeImage(this, "imgRecordToNewMood", record);
    lblRecordToNewMood = ui::MakeLabel(this, "lblRecordToNewMood", record, MoodButtonCaptionLook());
    imgEditMood = ui::MakeImage(this, "imgEditMood", edit);
    lblEditMood = ui::MakeLabel(this, "lblEditMood", edit, MoodButtonCaptionLook());
    for (ui::TImage* button : {imgRecordToNewMood, imgEditMood}) {
        button->SetStretch(true);
        button->SetAutoSize(false);
        ui::LoadBlankButtonPicture(button);
    }
    moodFrame = std::make_unique<ui::SelectionFrame>(this, "shape_left_of_mood", "shape_right_of_mood",
                                                     "shape_top_of_mood", "shape_bottom_of_mood");
    // A mood's tile and caption are one button; its frame is drawn by the
    // press and stays after the release (imgMood1MouseDown).
    for (int k = 0; k < kMoodsPerPage; ++k)
        moodButton[k] = new ui::TouchButton(imgMood[k], lblMood[k]);
    // Record and Edit pass moodFrame to their buttons, so they share the one frame that the tiles
    // draw on press.
    recordButton = new ui::TouchButton(imgRecordToNewMood, lblRecordToNewMood, moodFrame.get());
    editButton = new ui::TouchButton(imgEditMood, lblEditMood, moodFrame.get());
}

void MoodPanel::ConnectHandlers() {
    for (int k = 0; k < kMoodsPerPage; ++k) {
        const int tile = k + 1;
        // tile is 1-based and captured by value, so each handler keeps its own tile number.
        moodButton[k]->OnClick([this, tile] { Recall(tile); });
        connect(moodButton[k], &ui::TouchButton::pressed, this, [this, tile] { imgMood1MouseDown(tile); });
        // The tile's menu opens on a right-click or a touch held on tile or
        // caption, which then recalls nothing.
        for (QWidget* w : std::initializer_list<QWidget*>{imgMood[k], lblMood[k]}) {
            connect(w, &QWidget::customContextMenuRequested, this, [this, k, w](const QPoint& at) {
                // A hidden tile holds no mood, so its menu does not open.
                if (!w->isHidden()) pomenuMood[k]->popup(w->mapToGlobal(at));
            });
            ui::MenuOnHeldTouch(w);
        }
        const QList<QAction*> items = pomenuMood[k]->actions();
        // items.first() and items.last() depend on the order the actions were added in
        // CreateControls.
        connect(items.first(), &QAction::triggered, this, [this, tile] { RenameMood(tile); });
        connect(items.last(), &QAction::triggered, this, [this, tile] { DeleteMood(tile); });
    }
    connect(imgPgUp_of_mood, &ui::TImage::clicked, this, &MoodPanel::imgPgUp_of_moodClick);
    connect(imgPgDn_of_mood, &ui::TImage::clicked, this, &MoodPanel::imgPgDn_of_moodClick);
    recordButton->OnClick([this] { imgRecordToNewMoodClick(); });
    editButton->OnClick([this] { imgEditMoodClick(); });
}

void MoodPanel::LoadTexts() {
    lblRecordToNewMood->setText(
        Context().Text("frmZoneControl", "lblRecordToNewMood", QStringLiteral("Record to new mood")));
    lblEditMood->setText(Context().Text("frmZoneControl", "lblEditMood", QStringLiteral("Edit mood")));
}

void MoodPanel::LoadSystem(int roomID, int /*systemID*/) {
    // systemID plays no part: every load starts at page 1 of the room's moods.
    LoadMoodPage(roomID, 1);
}

QString MoodPanel::MoodHint(int tile) const {
    // A tile that ValidTile rejects gives an empty string instead of indexing the arrays.
    return ValidTile(tile) ? hints_[size_t(tile - 1)] : QString();
}

QString MoodPanel::GetMoodTileName(int tile) const {
    return ValidTile(tile) ? lblMood[size_t(tile - 1)]->text() : QString();
}

void MoodPanel::ShowMoodTiles(bool visible) {
    for (int k = 0; k < kMoodsPerPage; ++k) {
        imgMood[k]->setVisible(visible);
        lblMood[k]->setVisible(visible);
    }
    imgPgUp_of_mood->setVisible(visible);
    imgPgDn_of_mood->setVisible(visible);
}

void MoodPanel::ShowMoodProgress(bool visible) {
    GaugeMood->setVisible(visible);
    lblHint_of_mood->setVisible(visible);
}

void MoodPanel::ShowMoodHint(const QString& text) {
    // Pending events are handled first, so the page keeps repainting during a long music restore
    // that reports through this.
    QCoreApplication::processEvents();
    lblHint_of_mood->setText(text);
}

void MoodPanel::LoadMoodPage(int roomID, int page) {
    // Every tile's hint and ID are cleared before the read, so a failed read shows an empty page
    // instead of stale moods.
    ShowMoodTiles(false);
    for (int k = 0; k < kMoodsPerPage; ++k) {
        hints_[k].clear();
        moodIDs_[k] = -1;
    }
    ZoneHost& zone = Zone();
    zone.SetStatusTimer(false);
    // The status timer stays off while the database is read and is turned back on at every return.
    const auto after = qScopeGuard([&zone] { zone.SetStatusTimer(true); });
    ShowMoodProgress(false);
    moodFrame->Hide();

    const QSqlDatabase db = Context().Database();
    const std::vector<moods::MoodRow> rows = moods::ReadMoods(db, roomID);
    const int n = int(rows.size());
    pageCount_ = kMoodPager.PageCount(n);
    // Clamps page into range: asking for page 4 of 2 gives 2. With no moods, pageCount_ is 0, page
    // ends at 0 and both arrows stay hidden.
    if (pageCount_ < page) page = pageCount_;
    if (page < 1 && pageCount_ > 0) page = 1;
    moodPage_ = page;
    // Both arrows carry the page now shown, and their clicks step from it.
    ui::SetTag(imgPgUp_of_mood, page);
    ui::SetTag(imgPgDn_of_mood, page);
    imgPgDn_of_mood->setVisible(page < pageCount_);
    imgPgUp_of_mood->setVisible(page > 1);

    for (int i = 1; i <= n; ++i) {
        // Walks every mood of the room and fills only those the pager puts on this page.
        if (!kMoodPager.OnPage(i, page)) continue;
        const int k = kMoodPager.Slot(i, page);
        const moods::MoodRow& row = rows[size_t(i - 1)];
        imgMood[k]->SetStretch(true);
        imgMood[k]->SetAutoSize(false);
        ui::LoadBlankButtonPicture(imgMood[k]);
        imgMood[k]->show();
        lblMood[k]->setText(row.MoodName);
        lblMood[k]->show();
        // The hint is the command list as read now. Recall sends exactly this text, so later edits
        // take effect only after the next load.
        hints_[k] = moods::MoodCommandList(db, roomID, row.MoodID);
        moodIDs_[k] = row.MoodID;
    }
}

void MoodPanel::imgPgUp_of_moodClick() {
    // pageCount_ of 0 means there are no moods, so paging does nothing. Otherwise LoadMoodPage
    // clamps the target page.
    if (pageCount_ > 0) LoadMoodPage(Zone().RoomID(), ui::Tag(imgPgUp_of_mood) - 1);
}

void MoodPanel::imgPgDn_of_moodClick() {
    if (pageCount_ > 0) LoadMoodPage(Zone().RoomID(), ui::Tag(imgPgDn_of_mood) + 1);
}

// ---- Recall ----------------------------------------------------------------------------

void MoodPanel::imgMood1Click(int tile) {
    // Goes through the button, so a click from code runs the same recall as a touch.
    if (ValidTile(tile)) moodButton[size_t(tile - 1)]->Click();
}

void MoodPanel::lblMood1Click(int tile) {
    if (ValidTile(tile)) moodButton[size_t(tile - 1)]->Click();
}

void MoodPanel::Recall(int tile) {
    // The tile and its caption take no touch while their recall runs.
    ZoneHost& zone = Zone();
    zone.SetStatusTimer(false);
    const ui::BusyCursor hourglass;
    bool ok = false;
    // The guard runs at every exit, including the early return and the catch. It sets the bus
    // cancel flag, restarts the status timer and emits moodRecalled with the final ok.
    const auto after = qScopeGuard([&] {
        BusCloseFlags.BatchCancelZone = true;
        zone.SetStatusTimer(true);
        emit moodRecalled(tile, ok);
    });
    // The recall belongs to this room and this mood: another room, another
    // page of moods or the page closing ends it.
    const page::PageGuard guard = OwnerPage().Guard([this, tile] { return moodIDs_[size_t(tile - 1)]; });
    const auto current = [&] { return guard.Holds(); };

    // The list is copied before the batch starts, so a reload during the recall does not change
    // what is sent.
    const QString list = hints_[size_t(tile - 1)];
    batch_->Start();
    try {
        // The rows one by one, in order, each waited for and sent up to three
        // times, each row's delay observed; the first row that fails ends the
        // list. Nothing else on the page stops it: touching a light or a scene
        // meanwhile does not cancel the mood. A mood of music alone has no rows.
        ok = SendObjectList(list, /*wait=*/true, /*retry=*/true, batch_->Progress(current));
        // Checked before the music, so a recall that lost its room or page reports failure even
        // when every row was sent.
        if (!current()) {
            ok = false;
            return;
        }
        // The mood is found again by the name its tile shows now.
        if (ok) ok = RecallMoodMusic(zone.RoomID(), GetMoodTileName(tile), current);
    } catch (const std::exception& e) {
        qCWarning(lcZone) << "mood recall:" << e.what();
        ok = false;
    }
    batch_->Finish(ok, current);
}

bool MoodPanel::RecallMoodMusic(int roomID, const QString& moodName, const std::function<bool()>& current) {
    // The stop flag is cleared before this restore starts.
    BusCloseFlags.MoodMusicStop = false;
    // A mood without command rows left the gauge at 0: it shows nothing.
    if (GaugeMood->value() == 0) GaugeMood->hide();
    const QSqlDatabase db = Context().Database();
    const std::optional<int> moodID = moods::FindMoodID(db, roomID, moodName);
    if (!moodID) return false;
    bool failed = false;
    const std::optional<moods::MusicRecord> music = moods::ReadMusicRecord(db, roomID, *moodID, &failed);
    // A failed read fails the recall, while a mood with no music row counts as recalled.
    if (failed) return false;
    if (!music) return true; // the mood has no music

    MoodMusicRestore restore(
        db, [this](const QString& text) { ShowMoodHint(text); },
        [this](const QString& line) { OwnerPage().AddMemo(line); },
        [current] { return current && !current(); }, VolumeTiming);
    return restore.Restore(roomID, *music);
}

// ---- Rename, delete, record, edit --------------------------------------------------------

void MoodPanel::DeleteMood(int tile) {
    if (!ValidTile(tile)) return;
    const QString name = lblMood[size_t(tile - 1)]->text();
    // The question names the mood as its caption reads at the time of the touch.
    if (Context().Notify().MsgDlg("Are you sure you want to delete current mood? (" + name + ")") !=
        ui::kIdYes)
        return;
    const int roomID = Zone().RoomID();
    const QSqlDatabase db = Context().Database();
    // The mood is looked up by the caption's name, not by moodIDs_, so the caption must still
    // match a stored name (trimmed, any letter case).
    const std::optional<int> moodID = moods::FindMoodID(db, roomID, name);
    if (!moodID) {
        OwnerPage().AddMemo(kNoMoodID);
        return;
    }
    // Nothing deleted: the tiles stay.
    if (!OwnerPage().Write([&] { return moods::DeleteMood(db, roomID, *moodID); },
                           OwnerPage().DeleteFailedLine()))
        return;
    // The page number kept in the up-arrow's tag reloads the same page. LoadMoodPage clamps it
    // when the last mood of the last page was deleted.
    LoadMoodPage(roomID, ui::Tag(imgPgUp_of_mood));
}

void MoodPanel::RenameMood(int tile) {
    if (!ValidTile(tile)) return;
    QLabel* caption = lblMood[size_t(tile - 1)];
    const QString name = caption->text();
    // The flag starts as the present name. After OpenPage returns, any other value there is taken
    // as the new name.
    SettingsFlags.NewMoodName = name;
    const int roomID = Zone().RoomID();
    const std::optional<int> moodID = moods::FindMoodID(Context().Database(), roomID, name);
    if (!moodID) {
        OwnerPage().AddMemo(kNoMoodID);
        return;
    }
    const page::PageGuard guard = OwnerPage().Guard([this, tile] { return moodIDs_[size_t(tile - 1)]; });
    Context().OpenPage(id::kMoodName, &OwnerPage(),
                       page::MakeArgs(MoodNameArgs{roomID, Zone().ShownRoomName(), *moodID, name}));
    // Only the caption changes until the next load, which shows the stored name.
    if (guard.Holds() && SettingsFlags.NewMoodName != name) caption->setText(SettingsFlags.NewMoodName);
}

page::PageArgs MoodPanel::RoomArgs() const {
    return page::MakeArgs(MoodRoomArgs{Zone().RoomID(), Zone().ShownRoomName()});
}

void MoodPanel::imgRecordToNewMoodClick() {
    const page::PageGuard guard = OwnerPage().Guard();
    const int result = Context().OpenPage(id::kMoodRecord, &OwnerPage(), RoomArgs());
    // Reloads page 1 only when the dialog reports a change and the guard still holds.
    if (page::result::DataChanged(result) && guard.Holds()) LoadMoodPage(Zone().RoomID(), 1);
}

void MoodPanel::imgEditMoodClick() {
    // The button takes no touch while the dialog is open.
    const page::PageGuard guard = OwnerPage().Guard();
    const int result = Context().OpenPage(id::kMoodEdit, &OwnerPage(), RoomArgs());
    if (page::result::DataChanged(result) && guard.Holds()) LoadMoodPage(Zone().RoomID(), 1);
}

// ---- Touch feedback ---------------------------------------------------------------------------

void MoodPanel::imgMood1MouseDown(int tile) {
    // The frame moves to the pressed tile and stays there until LoadMoodPage hides it.
    if (ValidTile(tile)) moodFrame->Show(imgMood[size_t(tile - 1)]);
}

} // namespace zone
