// The zone page frame: creation and closing, the room and system selectors
// with their paging, the choice of the system panel, the status timer and the
// refresh of the room's devices.
#include "zone_control.h"
#include "zone_lights.h"
#include "zone_log.h"
#include "zone_moods.h"

#include "core/bus/bus_state.h"
#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/data/room_list.h"
#include "core/page/page_ids.h"
#include "core/page/page_registry.h"
#include "core/ui/form_layout.h"
#include "core/ui/language_files.h"
#include "core/ui/selection_frame.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/ui_state.h"
#include "core/ui/widgets.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

// This points to the live page. The constructor sets it, and the destructor clears it only when it
// still points to this page.
TfrmZoneControl* frmZoneControl = nullptr;

namespace {

// The status timer's interval, which SetStatusTimer applies before starting.
constexpr int kStatusIntervalMs = 3000;
// Both pagers are sized by the page's tile counts, so slot indices stay within imgRoom and
// imgSystem.
constexpr ui::TilePager kRoomPager{TfrmZoneControl::kRoomsPerPage};
constexpr ui::TilePager kSystemPager{TfrmZoneControl::kSystemsPerPage};

struct RoomRow {
    int ID = 0;
    QString PicName;
};

struct SystemRow {
    int SystemID = 0;
    QString PicName;
};

std::vector<RoomRow> ReadRooms(const QSqlDatabase& db) {
    std::vector<RoomRow> rows;
    QSqlQuery query(db);
    // A failed query yields an empty list: the room page then shows no tiles and RoomPageOf falls
    // back to page 1.
    if (!data::PrepareExec(query, QString::fromLatin1(data::kRoomListSql))) {
        qCWarning(lcZone) << "rooms:" << query.lastError().text();
        return rows;
    }
    while (query.next())
        rows.push_back({query.value(0).toInt(), query.value(1).toString()});
    return rows;
}

// The room's systems that have a tile: the AC panel, the water heater and the
// sensors always show in the middle column instead.
std::vector<SystemRow> ReadSystems(const QSqlDatabase& db, int roomID) {
    std::vector<SystemRow> rows;
    QSqlQuery query(db);
    // The four excluded IDs are joined into the SQL text. Ordering by SystemID fixes which system
    // is first and is therefore selected by default.
    const QString sql =
        QStringLiteral("select System_Of_Room.SystemID, System.PicName from System_Of_Room"
                       " inner join System on System.ID=System_Of_Room.SystemID"
                       " where System_Of_Room.RoomID=? and System.ID<>%1 and System.ID<>%2"
                       " and System.ID<>%3 and System.ID<>%4 order by System_Of_Room.SystemID")
            .arg(TfrmZoneControl::kAcPanel)
            .arg(TfrmZoneControl::kWaterHeater)
            .arg(TfrmZoneControl::kDryContactSensor)
            .arg(TfrmZoneControl::kFourInputSensor);
    if (!data::PrepareExec(query, sql, {roomID})) {
        qCWarning(lcZone) << "systems:" << query.lastError().text();
        return rows;
    }
    while (query.next())
        rows.push_back({query.value(0).toInt(), query.value(1).toString()});
    return rows;
}

// Text keys are five-digit IDs, so 7 gives "00007".
QString FiveDigits(int id) {
    return QString::asprintf("%.5d", id);
}

QString RoomName(const page::PageContext& context, int roomID) {
    return context.Name("DBRoom", FiveDigits(roomID));
}

void SetupSelectorCaption(QLabel* caption, const QString& text) {
    ui::ApplyLook(caption, ui::CaptionLook());
    caption->setText(text);
    caption->show();
}

} // namespace

// ---- Creation and closing ---------------------------------------------------

TfrmZoneControl::TfrmZoneControl(const page::PageContext& context, QWidget* parent)
    : page::Page(context, QStringLiteral("frmZoneControl"), page::Chrome::FullPage(), parent) {
    // Build runs first, so the global pointer only points to a page whose controls exist.
    Build();
    frmZoneControl = this;
}

TfrmZoneControl::~TfrmZoneControl() {
    if (frmZoneControl == this) frmZoneControl = nullptr;
    // A stop asked for on this page ends with it.
    BusCloseFlags.ZoneReadStop = false;
}

void TfrmZoneControl::Load(const page::PageArgs& args) {
    // A room ID of 0 selects the first room on the first page, through ShowRoomPage.
    ShowRoom(args.toInt());
}

void TfrmZoneControl::FormCreate() {
    // The stop flag is cleared so the reads of this page can run. It may have been set by an
    // earlier page's back button.
    BusCloseFlags.ZoneReadStop = false;
    // The screen cursor as well: the opener's hourglass ends once the page exists.
    setCursor(ui::SharedCursorShape());
    if (QApplication::overrideCursor()) QApplication::changeOverrideCursor(ui::SharedCursorShape());
    // The page opens with RoomLoading set, so the first SelectRoom skips the device reads.
    // ShowRoom clears the flag when it returns.
    BusCloseFlags.MoodMusicStop = true;
    LoadPictures();
    pageLighting->setCurrentIndex(0);
    HideSystemPanels();
    panCurtain->hide();
    RoomLoading = true;
}

void TfrmZoneControl::LoadTexts() {
    // The tabs are owner-drawn (pageLightingDrawTab puts two blanks before these).
    pageLighting->setTabText(0, Context().Text("LightingTitle", "00001"));
    pageLighting->setTabText(1, Context().Text("LightingTitle", "00002"));
    pageLighting->setTabText(2, "Mood");
}

void TfrmZoneControl::LoadPictures() {
    // The arrows of rooms, systems and lights share the same two pictures.
    for (ui::TImage* image : {imgPreviousRoom, imgPreviousSystem, panLighting->imgLightPresious})
        ui::LoadSkinPicture(image, "PublicPic/LastPage.jpg");
    for (ui::TImage* image : {imgNextRoom, imgNextSystem, panLighting->imgLightNext})
        ui::LoadSkinPicture(image, "PublicPic/NextPage.jpg");
    // The light panel fills its tab.
    auto* fill = new QVBoxLayout(TabSheet1);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(panLighting);
}

// Every system panel is placed over the same area and hidden. SelectSystem then shows the single
// panel that fits.
void TfrmZoneControl::HideSystemPanels() {
    panGroupChangeRight->show();
    const QRect area = panGroupChangeRight->rect();
    for (QWidget* panel :
         std::initializer_list<QWidget*>{pageLighting, panCurtain, panMusic, panDVD, panTV, panOnOffDevice}) {
        panel->setGeometry(area);
        panel->hide();
    }
}

void TfrmZoneControl::done(int result) {
    // FormCloseQuery always returns true. Every close through done therefore also sets the
    // batch-cancel flag and stops the timer.
    if (!FormCloseQuery()) return;
    page::Page::done(result);
}

bool TfrmZoneControl::FormCloseQuery() {
    // Leaving the page stops a running scene; the status timer ends with it.
    BusCloseFlags.BatchCancelZone = true;
    timUpdateStatus->stop();
    return true; // closing is always allowed
}

void TfrmZoneControl::imgBackClick() {
    // The back button raises all three stop flags before closing, so running reads and scenes end
    // too.
    BusCloseFlags.MoodMusicStop = true;
    BusCloseFlags.BatchCancelZone = true;
    BusCloseFlags.ZoneReadStop = true;
    SetStatusTimer(false);
    close();
}

void TfrmZoneControl::lblBackClick() {
    close();
}

void TfrmZoneControl::imgProjectLogoClick() {
    close();
}

void TfrmZoneControl::BackClick() {
    imgBackClick();
}

void TfrmZoneControl::BackCaptionClick() {
    lblBackClick();
}

void TfrmZoneControl::ProjectLogoClick() {
    imgProjectLogoClick();
}

void TfrmZoneControl::pageLightingDrawTab(QPainter& canvas, int index, const QRect& rect, bool active) {
    ui::DrawTabCaption(canvas, rect, active);
    // The caption is shifted by one pixel and starts with two blanks after the drawn tab
    // background.
    canvas.drawText(rect.adjusted(1, 1, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                    "  " + pageLighting->tabText(index));
}

bool TfrmZoneControl::event(QEvent* event) {
    // The flag is cleared before the read is queued, so only the first activation after ShowRoom
    // triggers it. The zero-delay timer runs the read after the activation has been handled.
    if (event->type() == QEvent::WindowActivate && firstReadPending_) {
        firstReadPending_ = false;
        QTimer::singleShot(0, this, [this] { panLighting->RefreshStatus(CurrentRoomID); });
    }
    return page::Page::event(event);
}

bool TfrmZoneControl::IsActiveForm() const {
    // The page counts as active when the application's active window has this page's object name.
    // With no active window, it is not active.
    const QWidget* active = QApplication::activeWindow();
    return active && active->objectName() == objectName();
}

// ---- Rooms -------------------------------------------------------------------

void TfrmZoneControl::ShowRoom(int roomID) {
    // RoomLoading is cleared on return, so reads skipped during loading happen on the next
    // selection or timer tick.
    const auto loaded = qScopeGuard([this] { RoomLoading = false; });
    RoomPageIndex = RoomPageOf(roomID);
    ShowRoomPage(RoomPageIndex, roomID);
    panLighting->RefreshStatus(CurrentRoomID);
    // Before the page is shown it is not the active window and the read above
    // reads nothing; it then runs as soon as the page becomes active.
    firstReadPending_ = !IsActiveForm();
    // Whatever system the room lists first, its devices are read from now on.
    SetStatusTimer(true);
}

int TfrmZoneControl::RoomPageOf(int roomID) {
    const std::vector<RoomRow> rows = ReadRooms(Context().Database());
    // Room positions are counted from 1 in list order. A room missing from the list shows page 1.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].ID == roomID) return kRoomPager.PageOf(int(i) + 1);
    return 1;
}

void TfrmZoneControl::ShowRoomPage(int page, int roomID) {
    const std::vector<RoomRow> rows = ReadRooms(Context().Database());
    const int n = int(rows.size());
    // Both arrows carry the page number. Only the room arrows' handlers keep their own count in
    // RoomPageIndex instead.
    ui::SetTag(imgPreviousRoom, page);
    ui::SetTag(imgNextRoom, page);
    imgPreviousRoom->setVisible(page > 1);
    imgNextRoom->setVisible(page < kRoomPager.PageCount(n));
    // All tiles are hidden first, so a short last page shows no tiles left over from the previous
    // page.
    for (int k = 0; k < kRoomsPerPage; ++k) {
        imgRoom[k]->hide();
        lblZone[k]->hide();
    }
    for (int i = 1; i <= n; ++i) {
        if (!kRoomPager.OnPage(i, page)) continue;
        const int k = kRoomPager.Slot(i, page);
        const RoomRow& row = rows[size_t(i - 1)];
        ui::LoadImagePicture(imgRoom[k], ui::GetRoomIconFile(row.PicName));
        ui::SetTag(imgRoom[k], row.ID);
        imgRoom[k]->show();
        // With roomID 0, the first room on this page becomes the current room. If the page is
        // empty, SelectRoom gets 0.
        if (roomID == 0) {
            roomID = row.ID;
            CurrentRoomID = roomID;
        }
        ui::SetTag(lblZone[k], row.ID);
        SetupSelectorCaption(lblZone[k], RoomName(Context(), row.ID));
    }
    FrameRoomTile(roomID);
    SelectRoom(roomID);
}

void TfrmZoneControl::SelectRoom(int roomID) {
    // Switching rooms cancels a running scene before any panel loads the new room.
    BusCloseFlags.BatchCancelZone = true;
    CurrentRoomID = roomID;
    lblRoomName->setText(RoomName(Context(), roomID));
    FrameRoomTile(roomID);
    ShowSystemPage(roomID, 1, 0);
    panWaterHeater->LoadRoom(roomID);
    panAC->LoadRoom(roomID);
    if (sensorPanel) sensorPanel->LoadRoom(roomID);
    // The first visible system tile becomes the selected system. A room without tiles gives -1,
    // which SelectSystem passes to the on/off panel.
    const int system = imgSystem[0]->isHidden() ? -1 : ui::Tag(imgSystem[0]);
    // During loading the device reads are skipped. They run later from the timer, or from the
    // first activation for the lights.
    if (!RoomLoading) {
        RefreshDeviceStatus(roomID);
        // A touch during the reads may have chosen another room already.
        if (CurrentRoomID != roomID) return;
    }
    SelectSystem(roomID, system);
}

void TfrmZoneControl::FrameRoomTile(int roomID) {
    // Only a visible tile with the room's Tag is framed. Otherwise the frame is hidden, for
    // example when the room is on another page.
    for (ui::TImage* tile : imgRoom) {
        if (ui::Tag(tile) == roomID && !tile->isHidden()) {
            roomFrame->Show(tile);
            return;
        }
    }
    roomFrame->Hide();
}

void TfrmZoneControl::imgRoom1Click(int index) {
    // The tile and caption clicks go through their touch buttons, so a press is framed and blocked
    // while busy.
    roomTileButton[size_t(index)]->Click();
}

void TfrmZoneControl::lblZone1Click(int index) {
    roomCaptionButton[size_t(index)]->Click();
}

void TfrmZoneControl::SelectRoomOfTile(int index) {
    ui::TImage* tile = imgRoom[size_t(index)];
    // Empty slots are hidden tiles and ignore the touch.
    if (tile->isHidden()) return;
    const ui::BusyCursor hourglass;
    // The timer is stopped during the selection's reads so no tick runs in between. The scope
    // guard restarts it on return.
    timUpdateStatus->stop();
    const auto after = qScopeGuard([this] { timUpdateStatus->start(); });
    SelectRoom(ui::Tag(tile));
}

void TfrmZoneControl::SelectRoomOfCaption(int index) {
    QLabel* caption = lblZone[size_t(index)];
    if (caption->isHidden()) return;
    const ui::BusyCursor hourglass;
    SelectRoom(ui::Tag(caption));
}

void TfrmZoneControl::imgNextRoomClick() {
    const ui::BusyCursor hourglass;
    timUpdateStatus->stop();
    const auto after = qScopeGuard([this] { timUpdateStatus->start(); });
    // The new page is shown with room 0, so its first room becomes the current room.
    RoomPageIndex += 1;
    ShowRoomPage(RoomPageIndex, 0);
}

void TfrmZoneControl::imgPreviousRoomClick() {
    const ui::BusyCursor hourglass;
    timUpdateStatus->stop();
    const auto after = qScopeGuard([this] { timUpdateStatus->start(); });
    // This mirrors the next-page handler. The arrow is hidden on page 1, so the index stays at 1
    // or above.
    RoomPageIndex -= 1;
    ShowRoomPage(RoomPageIndex, 0);
}

// ---- Systems ---------------------------------------------------------------------

void TfrmZoneControl::ShowSystemPage(int roomID, int page, int systemID) {
    const std::vector<SystemRow> rows = ReadSystems(Context().Database(), roomID);
    const int n = int(rows.size());
    for (int k = 0; k < kSystemsPerPage; ++k) {
        imgSystem[k]->hide();
        lblSys[k]->hide();
    }
    ui::SetTag(imgPreviousSystem, page);
    ui::SetTag(imgNextSystem, page);
    imgPreviousSystem->setVisible(page > 1);
    // The next arrow shows only while pages remain after this one for the room's system count.
    imgNextSystem->setVisible(page < kSystemPager.PageCount(n));
    for (int i = 1; i <= n; ++i) {
        if (!kSystemPager.OnPage(i, page)) continue;
        const int k = kSystemPager.Slot(i, page);
        const SystemRow& row = rows[size_t(i - 1)];
        // A system without its picture still gets its tile, with the blank button.
        const auto file = data::SafeJoin(ui::SkinPicture("System"), row.PicName);
        imgSystem[k]->SetStretch(true);
        imgSystem[k]->SetAutoSize(false);
        if (!file || !ui::LoadImagePicture(imgSystem[k], *file)) ui::LoadBlankButtonPicture(imgSystem[k]);
        ui::SetTag(imgSystem[k], row.SystemID);
        imgSystem[k]->show();
        ui::SetTag(lblSys[k], row.SystemID);
        SetupSelectorCaption(lblSys[k], Context().Text("DBSystem", FiveDigits(row.SystemID)));
        // With systemID 0, the first system on this page is the one framed.
        if (systemID == 0) systemID = row.SystemID;
    }
    FrameSystemTile(systemID);
}

void TfrmZoneControl::FrameSystemTile(int systemID) {
    for (ui::TImage* tile : imgSystem) {
        if (ui::Tag(tile) == systemID && !tile->isHidden()) {
            systemFrame->Show(tile);
            return;
        }
    }
    systemFrame->Hide();
}

void TfrmZoneControl::SelectSystem(int roomID, int systemID) {
    // Changing the system also cancels a running scene before another panel is shown.
    BusCloseFlags.BatchCancelZone = true;
    CurrentSystemID = systemID;
    FrameSystemTile(systemID);
    HideSystemPanels();
    switch (systemID) {
    // Only the lighting panel reads its status here, and only outside loading. The other panels
    // are read by RefreshDeviceStatus.
    case kLighting:
        pageLighting->show();
        panLighting->LoadSystem(roomID, systemID);
        if (!RoomLoading) panLighting->RefreshStatus(CurrentRoomID);
        break;
    case kTV:
        panTV->show();
        panTV->LoadSystem(roomID, systemID);
        break;
    case kDVD:
        panDVD->LoadSystem(roomID, systemID);
        panDVD->show();
        break;
    case kCurtains:
        panCurtain->LoadSystem(roomID, systemID);
        panCurtain->show();
        break;
    case kMusic:
        panMusic->show();
        panMusic->LoadSystem(roomID, systemID);
        break;
    // Any other ID, including -1, loads the on/off devices of that system.
    default: // on/off devices of that kind; the panel shows itself when there are any
        panOnOffDevice->LoadSystem(roomID, systemID);
        break;
    }
}

void TfrmZoneControl::imgSystem1Click(int index) {
    // The slot's Tag is the system ID set by ShowSystemPage.
    SelectSystem(CurrentRoomID, ui::Tag(imgSystem[size_t(index)]));
}

void TfrmZoneControl::imgNextSystemClick() {
    // The arrow's Tag holds the shown page. After paging, the first tile is selected.
    ShowSystemPage(CurrentRoomID, ui::Tag(imgNextSystem) + 1, 0);
    imgSystem1Click(0);
}

void TfrmZoneControl::imgPreviousSystemClick() {
    ShowSystemPage(CurrentRoomID, ui::Tag(imgPreviousSystem) - 1, 0);
    imgSystem1Click(0);
}

// ---- Status timer and refresh -------------------------------------------------------

void TfrmZoneControl::SetStatusTimer(bool on) {
    if (!on) {
        timUpdateStatus->stop();
        return;
    }
    // An already running timer is left alone, because start() would restart its 3-second wait.
    if (timUpdateStatus->interval() != kStatusIntervalMs) timUpdateStatus->setInterval(kStatusIntervalMs);
    if (!timUpdateStatus->isActive()) timUpdateStatus->start();
}

void TfrmZoneControl::StopStatusTimer() {
    timUpdateStatus->stop();
}

void TfrmZoneControl::StartStatusTimer() {
    timUpdateStatus->start();
}

void TfrmZoneControl::timUpdateStatusTimer() {
    // The read is skipped, but the timer keeps its rhythm for when the page is active again.
    if (!IsActiveForm()) return; // another window is active: the timer keeps running, nothing is read
    // The timer is stopped while reading, because the reads process events and could otherwise
    // re-enter this handler. It restarts once the reads are done.
    timUpdateStatus->stop();
    const auto after = qScopeGuard([this] { timUpdateStatus->start(); });
    panLighting->RefreshStatus(CurrentRoomID);
    RefreshDeviceStatus(CurrentRoomID);
}

void TfrmZoneControl::RefreshDeviceStatus(int roomID) {
    if (!IsActiveForm()) return;
    // The panels are read in this order. An exception from one skips the remaining panels for this
    // round only, and the next tick tries again.
    try {
        if (sensorPanel) sensorPanel->RefreshStatus(roomID);
        panAC->RefreshStatus(roomID);
        panWaterHeater->RefreshStatus(roomID);
        panCurtain->RefreshStatus(roomID);
        panTV->RefreshStatus(roomID);
        panDVD->RefreshStatus(roomID);
    } catch (const std::exception& e) {
        qCWarning(lcZone) << "status refresh ended:" << e.what();
    }
}

QString TfrmZoneControl::ShownRoomName() const {
    // This returns the room name currently in the label, which SelectRoom sets.
    return lblRoomName->text();
}

bool TfrmZoneControl::LightingTabsShown() const {
    // The tabs count as shown only while both the lighting pages and their container are visible.
    return !pageLighting->isHidden() && !panGroupChangeRight->isHidden();
}

void TfrmZoneControl::ShowLightingTab(LightingTab tab) {
    switch (tab) {
    case LightingTab::Lights:
        pageLighting->setCurrentWidget(TabSheet1);
        break;
    case LightingTab::Scenes:
        pageLighting->setCurrentWidget(TabSheet2);
        break;
    case LightingTab::Moods:
        pageLighting->setCurrentWidget(TabSheet3);
        break;
    }
}

void TfrmZoneControl::LoadLightingTabs(int roomID) {
    // Each tab panel loads the room's lighting only when it exists.
    if (scenePanel) scenePanel->LoadSystem(roomID, kLighting);
    if (moodPanel) moodPanel->LoadSystem(roomID, kLighting);
}

// ---- Registration -------------------------------------------------------------------
