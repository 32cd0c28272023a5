// The zone page frame: creation and closing, the room and system selectors
// with their paging, the choice of the system panel, the status timer and the
// refresh of the room's devices.
#include "zone_control.h"
#include "zone_log.h"
#include "zone_widgets.h"

#include "core/bus/shared_state.h"
#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/data/room_list.h"
#include "core/ui/form_layout.h"
#include "core/ui/language_files.h"
#include "core/ui/selection_frame.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/widgets.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>
#include <memory>

Q_LOGGING_CATEGORY(lcZone, "tessaro.zone", QtInfoMsg)

TfrmZoneControl* frmZoneControl = nullptr;

namespace {

constexpr int kStatusIntervalMs = 3000;
constexpr QColor kCaptionColour(0xBF, 0x97, 0x3C); // $3C97BF in the form toolkit's BGR order

// Pages of a paged tile list: N div size, plus one for a remainder.
int PageCount(int n, int size) {
    return n / size + (n % size > 0 ? 1 : 0);
}

struct RoomRow {
    int ID = 0;
    QString PicName;
};

struct SystemRow {
    int SystemID = 0;
    QString PicName;
};

std::vector<RoomRow> ReadRooms() {
    std::vector<RoomRow> rows;
    QSqlQuery query(data::SharedDatabase.PanelConnection());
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
std::vector<SystemRow> ReadSystems(int roomID) {
    std::vector<SystemRow> rows;
    QSqlQuery query(data::SharedDatabase.PanelConnection());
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

QString FiveDigits(int id) {
    return QString::asprintf("%.5d", id);
}

QString RoomName(int roomID) {
    return ui::NameText("DBRoom", FiveDigits(roomID));
}

void SetupSelectorCaption(QLabel* caption, const QString& text) {
    caption->setWordWrap(false);
    caption->setAttribute(Qt::WA_TranslucentBackground);
    caption->setAutoFillBackground(false);
    caption->setFont(QFont("Arial", 10));
    QPalette p = caption->palette();
    p.setColor(QPalette::WindowText, kCaptionColour);
    caption->setPalette(p);
    caption->setText(text);
    caption->show();
}

void LoadSkinPicture(ui::TImage* image, const QString& relative) {
    if (!ui::LoadImagePicture(image, ui::SkinPicture(relative)))
        qCDebug(lcZone) << "picture missing:" << relative << "for" << image->objectName();
}

} // namespace

// ---- Creation and closing ---------------------------------------------------

TfrmZoneControl::TfrmZoneControl(QWidget* parent) : QDialog(parent) {
    static const bool registered = [] {
        ui::RegisterControlClass("zone::TUpDown", ui::ControlClass::UpDown);
        return true;
    }();
    Q_UNUSED(registered);
    CreateControls();
    ConnectHandlers();
    FormCreate();
    frmZoneControl = this;
}

TfrmZoneControl::~TfrmZoneControl() {
    if (frmZoneControl == this) frmZoneControl = nullptr;
}

void TfrmZoneControl::FormCreate() {
    zone::Finally applyLayout([this] { ui::ApplyFormDesignPosition(this); });
    BusCloseFlags.ZoneReadStop = false;
    // The screen cursor as well: the opener's hourglass ends once the page exists.
    setCursor(ui::SharedCursorShape());
    if (QApplication::overrideCursor()) QApplication::changeOverrideCursor(ui::SharedCursorShape());
    BusCloseFlags.MoodMusicStop = true;
    ui::SetupFullScreenForm(this);
    LoadPicturesAndTexts();
    pageLighting->setCurrentIndex(0);
    for (int k = 0; k < kLightsPerPage; ++k) {
        ud[k]->SetRange(30, 100);
        zone::SetTag(ud[k], k + 1);
        ud[k]->SetIncrement(SkinState.DimmerStep);
        zone::SetTag(imgLight[k], k + 1);
    }
    HideSystemPanels();
    ui::LoadCommonPictures(imgLogo, imgProjectLogo, nullptr, imgBack);
    panCurtain->hide();
    RoomLoading = true;
    // The tabs are owner-drawn (pageLightingDrawTab puts two blanks before these).
    pageLighting->setTabText(0, ui::LangText("LightingTitle", "00001"));
    pageLighting->setTabText(1, ui::LangText("LightingTitle", "00002"));
    pageLighting->setTabText(2, "Mood");
}

void TfrmZoneControl::LoadPicturesAndTexts() {
    LoadSkinPicture(imgBG, "PublicPic/Background/background.jpg");
    LoadSkinPicture(imgBack, "PublicPic/Close.jpg");
    ui::SetupRemarkLabel(lblBack);
    lblBack->setText(ui::LangText("Public", "00002"));
    for (ui::TImage* image : {imgPreviousRoom, imgPreviousSystem, imgLightPresious, imgPRE_Sensor})
        LoadSkinPicture(image, "PublicPic/LastPage.jpg");
    for (ui::TImage* image : {imgNextRoom, imgNextSystem, imgLightNext, imgNext_Sensor})
        LoadSkinPicture(image, "PublicPic/NextPage.jpg");
    lblDimming->setText(ui::LangText("New20090211", "00000"));
    // The light panel fills its tab.
    auto* fill = new QVBoxLayout(TabSheet1);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(panLighting);
}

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
    // Leaving the page stops a running scene; the status timer ends with it.
    BusCloseFlags.BatchCancelZone = true;
    timUpdateStatus->stop();
    QDialog::done(result);
}

void TfrmZoneControl::imgBackClick() {
    BusCloseFlags.MoodMusicStop = true;
    BusCloseFlags.BatchCancelZone = true;
    BusCloseFlags.ZoneReadStop = true;
    SetStatusTimer(false);
    close();
}

void TfrmZoneControl::lblBackClick() {
    close();
}

void TfrmZoneControl::pageLightingDrawTab(QPainter& canvas, int index, const QRect& rect, bool active) {
    ui::DrawTabCaption(canvas, rect, active);
    canvas.drawText(rect.adjusted(1, 1, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                    "  " + pageLighting->tabText(index));
}

void TfrmZoneControl::imgProjectLogoClick() {
    close();
}

bool TfrmZoneControl::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && m_firstReadPending) {
        m_firstReadPending = false;
        QTimer::singleShot(0, this, [this] { RefreshLightStatus(CurrentRoomID); });
    }
    return QDialog::event(event);
}

bool TfrmZoneControl::IsActiveForm() const {
    const QWidget* active = QApplication::activeWindow();
    return active && active->objectName() == objectName();
}

// ---- Rooms -------------------------------------------------------------------

void TfrmZoneControl::ShowRoom(int roomID) {
    zone::Finally loaded([this] { RoomLoading = false; });
    RoomPageIndex = RoomPageOf(roomID);
    ShowRoomPage(RoomPageIndex, roomID);
    RefreshLightStatus(CurrentRoomID);
    // Before the page is shown it is not the active window and the read above
    // reads nothing; it then runs as soon as the page becomes active.
    m_firstReadPending = !IsActiveForm();
    // Whatever system the room lists first, its devices are read from now on.
    SetStatusTimer(true);
}

int TfrmZoneControl::RoomPageOf(int roomID) {
    const std::vector<RoomRow> rows = ReadRooms();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].ID == roomID) return PageCount(int(i) + 1, kRoomsPerPage);
    return 1;
}

void TfrmZoneControl::ShowRoomPage(int page, int roomID) {
    const std::vector<RoomRow> rows = ReadRooms();
    const int n = int(rows.size());
    zone::SetTag(imgPreviousRoom, page);
    zone::SetTag(imgNextRoom, page);
    imgPreviousRoom->setVisible(page > 1);
    imgNextRoom->setVisible(page < PageCount(n, kRoomsPerPage));
    for (int k = 0; k < kRoomsPerPage; ++k) {
        imgRoom[k]->hide();
        lblZone[k]->hide();
    }
    for (int i = 1; i <= n; ++i) {
        if (i < kRoomsPerPage * page - (kRoomsPerPage - 1) || i > kRoomsPerPage * page) continue;
        const int k = i - kRoomsPerPage * (page - 1) - 1;
        const RoomRow& row = rows[size_t(i - 1)];
        ui::LoadImagePicture(imgRoom[k], ui::GetRoomIconFile(row.PicName));
        zone::SetTag(imgRoom[k], row.ID);
        imgRoom[k]->show();
        if (roomID == 0) {
            roomID = row.ID;
            CurrentRoomID = roomID;
        }
        zone::SetTag(lblZone[k], row.ID);
        SetupSelectorCaption(lblZone[k], RoomName(row.ID));
    }
    FrameRoomTile(roomID);
    SelectRoom(roomID);
}

void TfrmZoneControl::SelectRoom(int roomID) {
    BusCloseFlags.BatchCancelZone = true;
    CurrentRoomID = roomID;
    lblRoomName->setText(RoomName(roomID));
    FrameRoomTile(roomID);
    ShowSystemPage(roomID, 1, 0);
    LoadWaterHeater(roomID);
    LoadACPanel(roomID);
    LoadSensorPage(roomID, 1);
    const int system = imgSystem[0]->isHidden() ? -1 : zone::Tag(imgSystem[0]);
    if (!RoomLoading) {
        RefreshDeviceStatus(roomID);
        // A touch during the reads may have chosen another room already.
        if (CurrentRoomID != roomID) return;
    }
    SelectSystem(roomID, system);
}

void TfrmZoneControl::FrameRoomTile(int roomID) {
    for (ui::TImage* tile : imgRoom) {
        if (zone::Tag(tile) == roomID && !tile->isHidden()) {
            ui::ShowSelectionFrame(RoomshapeLeft, RoomshapeRight, RoomshapeTop, RoomshapeBottom, tile);
            return;
        }
    }
    ui::HideSelectionFrame(RoomshapeLeft, RoomshapeRight, RoomshapeTop, RoomshapeBottom);
}

void TfrmZoneControl::imgRoom1Click(int index) {
    ui::TImage* tile = imgRoom[size_t(index)];
    if (tile->isHidden()) return;
    zone::Hourglass hourglass;
    timUpdateStatus->stop();
    tile->setEnabled(false);
    zone::Finally after([this, tile] {
        timUpdateStatus->start();
        tile->setEnabled(true);
    });
    SelectRoom(zone::Tag(tile));
}

void TfrmZoneControl::lblZone1Click(int index) {
    QLabel* caption = lblZone[size_t(index)];
    if (caption->isHidden()) return;
    caption->setEnabled(false);
    zone::Hourglass hourglass;
    zone::Finally after([caption] { caption->setEnabled(true); });
    SelectRoom(zone::Tag(caption));
}

void TfrmZoneControl::imgNextRoomClick() {
    zone::Hourglass hourglass;
    timUpdateStatus->stop();
    zone::Finally after([this] { timUpdateStatus->start(); });
    RoomPageIndex += 1;
    ShowRoomPage(RoomPageIndex, 0);
}

void TfrmZoneControl::imgPreviousRoomClick() {
    zone::Hourglass hourglass;
    timUpdateStatus->stop();
    zone::Finally after([this] { timUpdateStatus->start(); });
    RoomPageIndex -= 1;
    ShowRoomPage(RoomPageIndex, 0);
}

// ---- Systems ---------------------------------------------------------------------

void TfrmZoneControl::ShowSystemPage(int roomID, int page, int systemID) {
    const std::vector<SystemRow> rows = ReadSystems(roomID);
    const int n = int(rows.size());
    for (int k = 0; k < kSystemsPerPage; ++k) {
        imgSystem[k]->hide();
        lblSys[k]->hide();
    }
    zone::SetTag(imgPreviousSystem, page);
    zone::SetTag(imgNextSystem, page);
    imgPreviousSystem->setVisible(page > 1);
    imgNextSystem->setVisible(page < PageCount(n, kSystemsPerPage));
    for (int i = 1; i <= n; ++i) {
        if (i < kSystemsPerPage * page - (kSystemsPerPage - 1) || i > kSystemsPerPage * page) continue;
        const int k = i - kSystemsPerPage * (page - 1) - 1;
        const SystemRow& row = rows[size_t(i - 1)];
        // A system without its picture still gets its tile, with the blank button.
        const auto file = data::SafeJoin(ui::SkinPicture("System"), row.PicName);
        imgSystem[k]->SetStretch(true);
        imgSystem[k]->SetAutoSize(false);
        if (!file || !ui::LoadImagePicture(imgSystem[k], *file)) ui::LoadBlankButtonPicture(imgSystem[k]);
        zone::SetTag(imgSystem[k], row.SystemID);
        imgSystem[k]->show();
        zone::SetTag(lblSys[k], row.SystemID);
        SetupSelectorCaption(lblSys[k], ui::LangText("DBSystem", FiveDigits(row.SystemID)));
        if (systemID == 0) systemID = row.SystemID;
    }
    FrameSystemTile(systemID);
}

void TfrmZoneControl::FrameSystemTile(int systemID) {
    for (ui::TImage* tile : imgSystem) {
        if (zone::Tag(tile) == systemID && !tile->isHidden()) {
            ui::ShowSelectionFrame(SysShapeLeft, SysShapeRight, SysShapeTop, SysShapeBottom, tile);
            return;
        }
    }
    ui::HideSelectionFrame(SysShapeLeft, SysShapeRight, SysShapeTop, SysShapeBottom);
}

void TfrmZoneControl::SelectSystem(int roomID, int systemID) {
    BusCloseFlags.BatchCancelZone = true;
    DVDStatusEnabled = false;
    TVStatusEnabled = false;
    CurrentSystemID = systemID;
    FrameSystemTile(systemID);
    HideSystemPanels();
    switch (systemID) {
    case kLighting:
        pageLighting->show();
        LoadLightPage(roomID, systemID, 1);
        if (!RoomLoading) RefreshLightStatus(CurrentRoomID);
        break;
    case kTV:
        panTV->show();
        LoadTVButtons(roomID);
        break;
    case kDVD:
        LoadDVDButtons(roomID);
        panDVD->show();
        break;
    case kCurtains:
        LoadCurtainPage(roomID, 1);
        panCurtain->show();
        break;
    case kMusic:
        panMusic->show();
        LoadMusicSourcePage(roomID, 1);
        break;
    default: // on/off devices of that kind; the loader shows the panel when there are any
        LoadOnOffDevicePage(roomID, systemID, 1);
        break;
    }
}

void TfrmZoneControl::imgSystem1Click(int index) {
    SelectSystem(CurrentRoomID, zone::Tag(imgSystem[size_t(index)]));
}

void TfrmZoneControl::imgNextSystemClick() {
    ShowSystemPage(CurrentRoomID, zone::Tag(imgNextSystem) + 1, 0);
    imgSystem1Click(0);
}

void TfrmZoneControl::imgPreviousSystemClick() {
    ShowSystemPage(CurrentRoomID, zone::Tag(imgPreviousSystem) - 1, 0);
    imgSystem1Click(0);
}

// ---- Status timer and refresh -------------------------------------------------------

void TfrmZoneControl::SetStatusTimer(bool on) {
    if (!on) {
        timUpdateStatus->stop();
        return;
    }
    if (timUpdateStatus->interval() != kStatusIntervalMs) timUpdateStatus->setInterval(kStatusIntervalMs);
    if (!timUpdateStatus->isActive()) timUpdateStatus->start();
}

void TfrmZoneControl::timUpdateStatusTimer() {
    if (!IsActiveForm()) return; // another window is active: the timer keeps running, nothing is read
    timUpdateStatus->stop();
    zone::Finally after([this] { timUpdateStatus->start(); });
    RefreshLightStatus(CurrentRoomID);
    RefreshDeviceStatus(CurrentRoomID);
}

void TfrmZoneControl::RefreshDeviceStatus(int roomID) {
    if (!IsActiveForm()) return;
    try {
        RefreshSensorStatus(roomID);
        ReadACStatus();
        ReadWaterHeaterStatus();
        RefreshCurtainStatus(roomID);
        ReadTVPowerStatus();
        ReadDVDPowerStatus();
    } catch (const std::exception& e) {
        qCWarning(lcZone) << "status refresh ended:" << e.what();
    }
}

// ---- Entry from the home page ------------------------------------------------------

void OpenZoneControl(QWidget* parent, int roomID) {
    auto page = std::make_unique<TfrmZoneControl>(parent);
    page->ShowRoom(roomID);
    page->exec();
    page.reset();
    BusCloseFlags.ZoneReadStop = false;
}
