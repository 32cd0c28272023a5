/*
 * Builds the device configuration page: a room picker, a picker of the device kinds that room has,
 * and one panel per kind stacked over the same area. Choosing a room refills the kind picker from
 * System_Of_Room; choosing a kind runs ShowDeviceKind, which hides every panel and then hands the
 * room to the one matching the system ID. Lighting shows channel and scene lists, and the chosen
 * scene drives a command-row panel. TV and DVD show a key pad built from static key tables, and
 * clicking a key frames it and points their command-row panel at the room and key. Add, modify and
 * delete handlers reload the affected list when a dialog reports changed data.
 */
#include "device_config_page.h"

#include "ac_panel.h"
#include "curtain_panel.h"
#include "features_log.h"
#include "light_dialogs.h"
#include "light_store.h"
#include "onoff_panel.h"
#include "onoff_store.h"
#include "room_music_panel.h"
#include "sensor_panels.h"
#include "sensor_store.h"
#include "water_heater_panel.h"

#include "core/data/database.h"
#include "core/data/room_list.h"
#include "core/page/page_ids.h"
#include "core/ui/controls.h"
#include "core/ui/form_layout.h"
#include "core/ui/language_files.h"
#include "core/ui/notifier.h"
#include "core/ui/selection_frame.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/string_grid.h"
#include "core/ui/touch_button.h"
#include "core/ui/touch_tabs.h"
#include "core/ui/ui_state.h"
#include "core/ui/widgets.h"
#include "settings/objects/command_rows_panel.h"

#include <QComboBox>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// The texts section from which the page's captions are read.
const char kDeviceConfigSection[] = "frmSettingsForZoneConfig";
// These system IDs are compared with the SystemID chosen in cboDevice; any other ID goes to the
// on/off check or the no-panel label.
constexpr int kLightingDeviceKind = 1, kTVKind = 2, kDVDKind = 3;
constexpr int kCurtainKind = 4, kMusicKind = 7, kACKind = 19, kWaterHeaterKind = 20, kSensorKind = 21,
              kFourInputSensorKind = 29;
// The command-row object kinds of scenes, TV keys and DVD keys.
constexpr int kSceneRows = 1, kTVRows = 4, kDVDRows = 5;

} // namespace

// Each entry gives the key id, a fixed caption, a skin picture, and optionally a texts section and
// key that translate the caption. Table order sets the pad layout and the index into tvKeyImages,
// so reordering moves keys on screen. The id is what identifies the key's command rows.
const std::vector<TfrmSettingsForZoneConfig::RemoteKey>& TfrmSettingsForZoneConfig::TVKeys() {
    static const std::vector<RemoteKey> keys = {{1, "On", nullptr, "DVD", "00001"},
                                                {2, "Off", nullptr, "DVD", "00002"},
                                                {3, "Mute", nullptr, "DVD", "00003"},
                                                {13, "AV", nullptr},
                                                {4, "1", nullptr},
                                                {5, "2", nullptr},
                                                {6, "3", nullptr},
                                                {15, "Exit", nullptr, "TV", "00001"},
                                                {7, "4", nullptr},
                                                {8, "5", nullptr},
                                                {9, "6", nullptr},
                                                {14, "0", nullptr},
                                                {10, "7", nullptr},
                                                {11, "8", nullptr},
                                                {12, "9", nullptr},
                                                {16, nullptr, "ByZone/TV/up.jpg"},
                                                {17, nullptr, "ByZone/TV/left.jpg"},
                                                {18, "OK", nullptr, "DVD", "00005"},
                                                {19, nullptr, "ByZone/TV/RIGHT.jpg"},
                                                {20, nullptr, "ByZone/TV/down.jpg"}};
    // The table is built once, so the returned reference stays valid for the program's life.
    return keys;
}

const std::vector<TfrmSettingsForZoneConfig::RemoteKey>& TfrmSettingsForZoneConfig::DVDKeys() {
    // Laid out and indexed the same way as the TV table, four keys per row in this order.
    static const std::vector<RemoteKey> keys = {
        {1, "On", nullptr, "DVD", "00001"},           {2, "Off", nullptr, "DVD", "00002"},
        {3, "Mute", nullptr, "DVD", "00003"},         {6, "Menu", nullptr, "DVD", "00004"},
        {4, nullptr, "ByZone/DVD/EJECT.jpg"},         {5, nullptr, "ByZone/DVD/DVD IN.jpg"},
        {7, nullptr, "ByZone/DVD/Pause.jpg"},         {9, nullptr, "ByZone/DVD/play.jpg"},
        {8, nullptr, "ByZone/DVD/BACK.jpg"},          {10, nullptr, "ByZone/DVD/FORWORD.jpg"},
        {11, nullptr, "ByZone/DVD/BACK CHAPTER.jpg"}, {13, nullptr, "ByZone/DVD/FORWORD CHAPTER.jpg"},
        {12, nullptr, "ByZone/DVD/STOP.jpg"},         {14, nullptr, "ByZone/DVD/Up.jpg"},
        {15, nullptr, "ByZone/DVD/left.jpg"},         {16, "OK", nullptr, "DVD", "00005"},
        {17, nullptr, "ByZone/DVD/RIGHT.jpg"},        {18, nullptr, "ByZone/DVD/down.jpg"}};
    return keys;
}

TfrmSettingsForZoneConfig::TfrmSettingsForZoneConfig(const page::PageContext& context, QWidget* parent)
    : page::Page(context, QStringLiteral("frmSettingsForZoneConfig"),
                 page::Chrome::FullPageWithClose().WithTitle(), parent) {
    Build();
}

TfrmSettingsForZoneConfig::~TfrmSettingsForZoneConfig() = default;

// Key i goes to column i % 4 and row i / 4 at a pitch of 68 by 64: key index 5 lands at (74, 72).
// Images are pushed in key order, and FormCreate and the key clicks rely on images[i] belonging to
// keys[i]. The pad's object name is how CreateControls finds it for the selection frame.
QWidget* TfrmSettingsForZoneConfig::BuildRemote(QWidget* parent, const std::vector<RemoteKey>& keys,
                                                std::vector<ui::TImage*>& images, bool tv) {
    auto* pad = new QWidget(parent);
    pad->setObjectName(tv ? "panTVKey" : "panDVDKey");
    pad->setGeometry(0, 0, 280, 518);
    for (size_t i = 0; i < keys.size(); ++i) {
        const RemoteKey& key = keys[i];
        const QRect place(6 + int(i % 4) * 68, 8 + int(i / 4) * 64, 62, 56);
        auto* image =
            ui::MakeTileImage(pad, QStringLiteral("%1Key%2").arg(tv ? "imgTV" : "imgDVD").arg(key.id), place);
        image->SetStretch(true);
        images.push_back(image);
        const int id = key.id;
        // The lambda captures the key id rather than its index, so a click reaches the handler
        // that searches the table for that id.
        connect(image, &ui::TImage::clicked, this, [this, id, tv] { tv ? TVKeyClick(id) : DVDKeyClick(id); });
        if (key.caption) {
            auto* label =
                ui::MakeLabel(pad, QStringLiteral("%1Key%2").arg(tv ? "lblTV" : "lblDVD").arg(key.id), place,
                              ui::TextLook(15, true, Qt::AlignCenter), key.caption);
            // The caption sits over its image, and letting mouse events pass through means a touch
            // on the text still clicks the key.
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
    }
    return pad;
}

void TfrmSettingsForZoneConfig::CreateControls() {
    ui::MakeLabel(this, "lblZoneName", {12, 76, 140, 36},
                  ui::TextLook(16, true, Qt::AlignRight | Qt::AlignVCenter), "Select room:");
    cboZoneName = ui::MakeComboBox(this, "cboZoneName", {160, 76, 250, 36});
    ui::MakeLabel(this, "lblDevice", {414, 76, 284, 36},
                  ui::TextLook(16, true, Qt::AlignRight | Qt::AlignVCenter), "Device of current room:");
    cboDevice = ui::MakeComboBox(this, "cboDevice", {704, 76, 304, 36});
    // Every kind panel and the remote panels share this rectangle; HideKindPanels keeps only one
    // visible.
    const QRect area(12, 122, 1000, 518);
    const auto look = ui::TextLook(15, true, Qt::AlignCenter);

    // Lighting: channels and scenes.
    panLighting = new QWidget(this);
    panLighting->setObjectName("panLighting");
    panLighting->setGeometry(area);
    pageLighting = new ui::TouchTabWidget(panLighting);
    pageLighting->setObjectName("pageLighting");
    pageLighting->setGeometry(0, 0, area.width(), area.height());
    // The tab sheets show the page behind them; the active tab stands out.
    pageLighting->setStyleSheet(
        QStringLiteral("QTabWidget::pane { border: 1px solid #3C97BF; background: transparent; }"
                       "QWidget#TabSheet1, QWidget#TabSheet2 { background: transparent; }"
                       "QTabBar::tab { padding: 6px 20px; background: #1E5A82; color: white; }"
                       "QTabBar::tab:selected { background: #F0D040; color: #B01010; }"));
    ui::SetDesignFont(pageLighting->tabBar(), ui::DesignFont(16, true));
    auto* channelSheet = new QWidget;
    channelSheet->setObjectName("TabSheet1");
    // Eleven columns: column 0 gets width 0 in LoadTexts, and column 3 (Remark) supplies the name
    // that DeleteChosen puts in its question.
    channels = new page::RecordList(*this, channelSheet, "strgrdChns", {4, 4, 840, 440}, 11, 14);
    channels->SetReader([this] { return LightRows(); });
    channels->SetNameColumn(3);
    strgrdChns = channels->Grid();
    // Each action button is also collected in actionButtons_, so that FormCreate can give it the
    // blank button picture.
    const auto button = [&](QWidget* parent, const char* picture, const char* caption, const QRect& place,
                            std::function<void()> click) {
        ui::TouchButton* b = ui::MakeTouchButton(parent, picture, caption, place, look);
        b->OnClick(std::move(click));
        actionButtons_.push_back(b);
        return b;
    };
    button(channelSheet, "imgAddInChns", "Label7", {856, 10, 130, 56}, [this] { imgAddInChnsClick(); });
    button(channelSheet, "imgModifyInChns", "Label8", {856, 76, 130, 56}, [this] { imgModifyInChnsClick(); });
    button(channelSheet, "imgDeleteInChns", "Label9", {856, 142, 130, 56},
           [this] { imgDeleteInChnsClick(); });
    ui::MakeLabel(channelSheet, "lblTotal", {4, 452, 100, 28}, ui::TextLook(15, false), "Total:");
    lblTotalValue =
        ui::MakeLabel(channelSheet, "lblTotalValue", {104, 452, 80, 28}, ui::TextLook(15, true), "0");
    pageLighting->addTab(channelSheet, "Channels");
    auto* sceneSheet = new QWidget;
    sceneSheet->setObjectName("TabSheet2");
    scenes = new page::RecordList(*this, sceneSheet, "strgrdScene", {4, 4, 250, 400}, 3, 14);
    scenes->SetReader([this] { return SceneRows(); });
    scenes->SetNameColumn(2);
    strgrdScene = scenes->Grid();
    button(sceneSheet, "imgAddInScene", "Label10", {4, 412, 78, 56}, [this] { imgAddInSceneClick(); });
    button(sceneSheet, "imgModifyInScene", "Label12", {90, 412, 78, 56}, [this] { imgModifyInSceneClick(); });
    button(sceneSheet, "imgDeleteInScene", "Label13", {176, 412, 78, 56},
           [this] { imgDeleteInSceneClick(); });
    // The scene sheet's buttons are only 78 pixels wide, so their captions get a 13-pixel font and
    // word wrap.
    for (const char* name : {"Label10", "Label12", "Label13"}) {
        auto* caption = sceneSheet->findChild<QLabel*>(name);
        QFont small = caption->font();
        small.setPixelSize(13);
        caption->setFont(small);
        caption->setWordWrap(true);
    }
    sceneRows = page::AddPanel<settings::CommandRowsPanel>(this, sceneSheet, "panSceneObjects",
                                                           QRect(266, 4, 724, 472));
    pageLighting->addTab(sceneSheet, "Scenes");

    // TV and DVD.
    panTV = new QWidget(this);
    panTV->setObjectName("panTV");
    panTV->setGeometry(area);
    BuildRemote(panTV, TVKeys(), tvKeyImages, true);
    tvRows = page::AddPanel<settings::CommandRowsPanel>(this, panTV, "panTVObjects", QRect(282, 0, 718, 518));
    // The frame is placed on the pad that BuildRemote named panTVKey, and it is moved onto
    // whichever key is clicked.
    tvFrame_ = std::make_unique<ui::SelectionFrame>(panTV->findChild<QWidget*>("panTVKey"), "shape_L_TV",
                                                    "shape_R_TV", "shape_T_TV", "shape_B_TV");
    panDVD = new QWidget(this);
    panDVD->setObjectName("panDVD");
    panDVD->setGeometry(area);
    BuildRemote(panDVD, DVDKeys(), dvdKeyImages, false);
    dvdRows =
        page::AddPanel<settings::CommandRowsPanel>(this, panDVD, "panDVDObjects", QRect(282, 0, 718, 518));
    dvdFrame_ = std::make_unique<ui::SelectionFrame>(panDVD->findChild<QWidget*>("panDVDKey"), "shape_L_DVD",
                                                     "shape_R_DVD", "shape_T_DVD", "shape_B_DVD");

    panMusic = page::AddPanel<settings::RoomMusicPanel>(this, this, "panMusic", area);
    panAC = page::AddPanel<settings::AcPanel>(this, this, "panAC", area);
    panWaterHeater = page::AddPanel<settings::WaterHeaterPanel>(this, this, "panWaterHeater", area);

    lblNoPanel =
        ui::MakeLabel(this, "lblNoPanel", {12, 300, 1000, 40}, ui::TextLook(18, true, Qt::AlignCenter));

    panCurtain = page::AddPanel<settings::CurtainPanel>(this, this, "panCurtain", area);
    panOther_device = page::AddPanel<settings::OnOffPanel>(this, this, "panOther_device", area);
    // Two instances of the same panel class, told apart only by the sensor type they receive.
    panSensor =
        page::AddPanel<settings::SensorPanel>(this, this, "panSensor", area, settings::kMultiSensorType);
    pan4inputSensor =
        page::AddPanel<settings::SensorPanel>(this, this, "pan4inputSensor", area, settings::kFourInputType);
}

void TfrmSettingsForZoneConfig::ConnectHandlers() {
    // The TV list's actions first ask for a key.
    const auto guarded = [this](void (settings::CommandRowsPanel::*action)()) {
        return [this, action] {
            if (CheckTVKeySelected()) (tvRows->*action)();
        };
    };
    tvRows->btnAdd->OnClick(guarded(&settings::CommandRowsPanel::imgAddInObjectClick));
    tvRows->btnModify->OnClick(guarded(&settings::CommandRowsPanel::imgModifyInObjectClick));
    tvRows->btnDelete->OnClick(guarded(&settings::CommandRowsPanel::imgDeleteInObjectClick));
    tvRows->btnCopy->OnClick(guarded(&settings::CommandRowsPanel::imgCopyClick));
    tvRows->btnPaste->OnClick(guarded(&settings::CommandRowsPanel::imgPasteClick));
    // QComboBox::activated fires only on a user choice, not on setCurrentIndex, so
    // cboZoneNameClick calls cboDeviceClick itself after restoring the kind.
    connect(cboZoneName, &QComboBox::activated, this, [this] { cboZoneNameClick(); });
    connect(cboDevice, &QComboBox::activated, this, [this] { cboDeviceClick(); });
    connect(channels, &page::RecordList::rowActivated, this, [this] { imgModifyInChnsClick(); });
    connect(scenes, &page::RecordList::rowActivated, this, [this] { imgModifyInSceneClick(); });
    // The command rows always belong to the chosen scene: after a touch, an
    // arrow, and every refill (the first scene of a room included).
    connect(scenes, &page::RecordList::rowChosen, this, [this] { LoadSceneObjects(); });
}

// Pictures load after the controls exist. The key pictures rely on the key table and image lists
// sharing indexes: keys with a picture get that skin picture, and the others get the blank button
// under their caption. No room is chosen at the end, so every kind panel starts hidden.
void TfrmSettingsForZoneConfig::FormCreate() {
    for (ui::TouchButton* b : actionButtons_)
        ui::LoadBlankButtonPicture(b->Picture());
    for (settings::CommandRowsPanel* rows : {sceneRows, tvRows, dvdRows})
        rows->LoadPictures();
    const auto loadKeys = [](const std::vector<RemoteKey>& keys, const std::vector<ui::TImage*>& images) {
        for (size_t i = 0; i < keys.size(); ++i) {
            if (keys[i].picture)
                ui::LoadImagePicture(images[i], ui::SkinPicture(QString::fromLatin1(keys[i].picture)));
            else
                ui::LoadBlankButtonPicture(images[i]);
        }
    };
    loadKeys(TVKeys(), tvKeyImages);
    loadKeys(DVDKeys(), dvdKeyImages);
    panAC->LoadPictures();
    panWaterHeater->LoadPictures();
    panMusic->SetupMusicTab();
    panCurtain->LoadPictures();
    panOther_device->LoadPictures();
    panSensor->LoadPictures();
    pan4inputSensor->LoadPictures();
    LoadRoomPicker();
    HideKindPanels();
}

void TfrmSettingsForZoneConfig::LoadTexts() {
    lblTitle->setText(Context().Text(kDeviceConfigSection, "lblTitle", "Device configuration"));
    const auto text = [this](const char* key, const char* fallback) {
        return Context().Text(kDeviceConfigSection, key, fallback);
    };
    // The whole row in view: 7/5/18/10/10/10/10/10/10/9 % beside column 0.
    channels->SetColumns(
        {text("00008", "Order"), "ID", Context().Text("Public", "00025", "Remark"),
         Context().Text("Public", "00026", "Subnet ID"), Context().Text("Public", "00027", "Device ID"),
         Context().Text("ParameterOfControlType", "00006", "Channel"), text("00020", "Level"),
         text("00021", "On time"), text("00022", "Off time"), text("00023", "Can dim")},
        {0, 0.07, 0.05, 0.18, 0.10, 0.10, 0.10, 0.10, 0.10, 0.10, 0.09}, true);
    scenes->SetColumns({text("00024", "ID"), text("00025", "Scene")}, {0, 0.25, 0.74}, true);
    pageLighting->setTabText(0, " " + text("TabSheet1", "Channels"));
    pageLighting->setTabText(1, " " + text("TabSheet2", "Scenes"));
    const char* captions[][2] = {{"Label7", "Add..."},  {"Label8", "Modify..."},  {"Label9", "Delete"},
                                 {"Label10", "Add..."}, {"Label12", "Rename..."}, {"Label13", "Delete"}};
    for (const auto& [name, fallback] : captions)
        if (auto* label = findChild<QLabel*>(name))
            label->setText(Context().Text(kDeviceConfigSection, name, fallback));
    if (auto* total = findChild<QLabel*>("lblTotal"))
        total->setText(Context().Text("MSG_New", "00166", "Total:"));
    lblNoPanel->setText(text("00090", "This device kind is set up on its own settings page."));
    // Key labels are found by the names that BuildRemote gave them (prefix plus key id).
    // Picture-only keys have no label and are skipped.
    for (const auto& [keys, prefix] : {std::pair{&TVKeys(), "lblTVKey"}, std::pair{&DVDKeys(), "lblDVDKey"}})
        for (const RemoteKey& key : *keys)
            if (auto* label = findChild<QLabel*>(prefix + QString::number(key.id)))
                label->setText(KeyCaption(*keys, key.id));
    // lblClose is checked because it may be absent.
    if (lblClose) lblClose->setText(Context().Text("Public", "00002", "Back"));
}

void TfrmSettingsForZoneConfig::LoadRoomPicker() {
    cboZoneName->clear();
    rooms_.clear();
    // RemarkLanguage1 follows the names file of the language in use.
    for (const data::NamedRoom& room : data::ReadRoomsFollowingNames(
             Context().Database(), [this](int id) { return Context().Name("DBRoom", ui::NumberKey(id)); })) {
        rooms_.push_back({room.ID, room.Name});
        cboZoneName->addItem(room.Name, room.ID);
    }
    // No room is chosen until the user picks one.
    cboZoneName->setCurrentIndex(-1);
}

void TfrmSettingsForZoneConfig::cboZoneNameClick() {
    // With no room chosen, no kind can be shown.
    if (cboZoneName->currentIndex() < 0) {
        HideKindPanels();
        return;
    }
    CurrentRoomID = cboZoneName->currentData().toInt();
    CurrentRoomName = cboZoneName->currentText().trimmed();
    // The kind on screen stays when the new room has it too.
    const QString shown = cboDevice->currentText();
    cboDevice->clear();
    kinds_.clear();
    QSqlQuery query(Context().Database());
    // The kinds are sorted by RemarkLanguage1. If the query fails, the warning is logged, the
    // picker stays empty and the panels are hidden.
    if (!data::PrepareExec(
            query,
            QStringLiteral("select System_Of_Room.SystemID from System_Of_Room inner join System on "
                           "System.ID = System_Of_Room.SystemID where RoomID = ? "
                           "order by System.RemarkLanguage1"),
            {CurrentRoomID}))
        qCWarning(lcFeatures) << "the room's kinds could not be read:" << query.lastError().text();
    while (query.isActive() && query.next()) {
        const int id = query.value(0).toInt();
        const QString name = Context().Text("DBSystem", ui::NumberKey(id));
        kinds_.push_back({id, name});
        cboDevice->addItem(name, id);
    }
    cboDevice->setCurrentIndex(shown.isEmpty() ? -1 : cboDevice->findText(shown));
    if (cboDevice->currentIndex() < 0)
        HideKindPanels();
    else
        cboDeviceClick();
}

void TfrmSettingsForZoneConfig::cboDeviceClick() {
    // Both pickers must have a choice, so a stale room or kind never reaches ShowDeviceKind.
    if (cboZoneName->currentIndex() < 0 || cboDevice->currentIndex() < 0) return;
    CurrentSystemID = cboDevice->currentData().toInt();
    ShowDeviceKind(CurrentRoomID, CurrentSystemID);
}

void TfrmSettingsForZoneConfig::HideKindPanels() {
    // lblNoPanel needs a cast so that the braced list deduces QWidget*. The second loop names its
    // list type because the panel classes differ.
    for (QWidget* panel : {panLighting, panTV, panDVD, static_cast<QWidget*>(lblNoPanel)})
        panel->hide();
    for (QWidget* panel : std::initializer_list<QWidget*>{panMusic, panAC, panWaterHeater, panCurtain,
                                                          panOther_device, panSensor, pan4inputSensor})
        panel->hide();
}

void TfrmSettingsForZoneConfig::ShowDeviceKind(int roomID, int systemID) {
    // Panels are hidden first, so switching kinds never leaves two panels on screen.
    HideKindPanels();
    switch (systemID) {
    case kLightingDeviceKind: {
        panLighting->show();
        // The chosen channel and scene stay chosen; another room starts at
        // its first ones. Choosing the scene loads its command rows.
        const bool sameRoom = roomID == lightingRoom_;
        lightingRoom_ = roomID;
        LoadLightChannels();
        LoadScenes();
        if (!sameRoom) {
            channels->ChooseFirst();
            scenes->ChooseFirst();
        }
        pageLighting->setCurrentIndex(0);
        break;
    }
    case kTVKind:
        panTV->show();
        // The chosen key's rows of the room now on screen.
        tvRows->SetOwner(TVKey ? std::optional(settings::CommandOwner{kTVRows, {roomID, TVKey}})
                               : std::nullopt,
                         {CurrentRoomName, KeyCaption(TVKeys(), TVKey)}, KeyPictureFile(TVKeys(), TVKey));
        break;
    case kDVDKind:
        panDVD->show();
        dvdRows->SetOwner(
            DVDKey ? std::optional(settings::CommandOwner{kDVDRows, {roomID, DVDKey}}) : std::nullopt,
            {CurrentRoomName, KeyCaption(DVDKeys(), DVDKey)}, KeyPictureFile(DVDKeys(), DVDKey));
        break;
    case kMusicKind:
        panMusic->show();
        panMusic->ShowRoom(roomID, CurrentRoomName);
        break;
    case kACKind:
        panAC->show();
        panAC->LoadRoom(roomID);
        break;
    case kWaterHeaterKind:
        panWaterHeater->show();
        panWaterHeater->LoadRoom(roomID);
        break;
    case kCurtainKind:
        panCurtain->LoadCurtains(roomID, CurrentRoomName);
        break;
    case kSensorKind:
    case kFourInputSensorKind:
        (systemID == kSensorKind ? panSensor : pan4inputSensor)
            ->LoadSensors(roomID, CurrentRoomName, systemID, cboDevice->currentText());
        break;
    default:
        // On/off kinds share one panel. Any remaining system ID only shows the no-panel label.
        if (settings::IsOnOffKind(systemID))
            panOther_device->LoadOnOffDevices(roomID, CurrentRoomName, systemID, cboDevice->currentText());
        else
            lblNoPanel->show();
        break;
    }
}

// ---- Lighting ------------------------------------------------------------------------

int TfrmSettingsForZoneConfig::SelectedLight() const {
    // Returns 0 when no channel is chosen, which the modify handler treats as nothing to do.
    return channels->ChosenKey().value_or(0);
}

int TfrmSettingsForZoneConfig::SelectedScene() const {
    return scenes->ChosenKey().value_or(0);
}

void TfrmSettingsForZoneConfig::LoadLightChannels() {
    channels->Refill();
    // The total is counted after the refill, so it matches the grid.
    lblTotalValue->setText(QString::number(channels->Count()));
}

std::vector<ui::GridRow> TfrmSettingsForZoneConfig::LightRows() const {
    std::vector<ui::GridRow> rows;
    // The row key is LightID. The remark comes from the LightRemark names keyed by room and light,
    // and the dim flag is shown as translated Yes or No.
    for (const settings::Light& l : settings::ReadLights(Context().Database(), CurrentRoomID))
        rows.push_back(
            {l.LightID,
             {QString::number(l.OrderID), QString::number(l.LightID),
              Context().Name("LightRemark", settings::RoomItemKey(l.RoomID, l.LightID)),
              QString::number(l.SubNetID), QString::number(l.DeviceID), QString::number(l.Channel),
              QString::number(l.LightLevel), QString::number(l.RunTimeOfON), QString::number(l.RunTimeOfOff),
              Context().Text("CanDimOrNot", l.CanDimming ? "00001" : "00002", l.CanDimming ? "Yes" : "No")}});
    return rows;
}

void TfrmSettingsForZoneConfig::LoadScenes() {
    // Adding a scene keeps the chosen scene (and so its command rows); in a
    // room without scenes the first one added is chosen and shows its rows.
    scenes->Refill();
}

std::vector<ui::GridRow> TfrmSettingsForZoneConfig::SceneRows() const {
    std::vector<ui::GridRow> rows;
    // The row key is the scene number, and the name comes from SceneNameOfLighting keyed by room
    // and scene.
    for (const int scene : settings::ReadScenes(Context().Database(), CurrentRoomID))
        rows.push_back(
            {scene,
             {QString::number(scene),
              Context().Name("SceneNameOfLighting", settings::RoomItemKey(CurrentRoomID, scene))}});
    return rows;
}

void TfrmSettingsForZoneConfig::LoadSceneObjects() {
    const int scene = SelectedScene();
    // With no scene chosen the command rows lose their owner instead of keeping the previous
    // scene's rows.
    if (scene <= 0) {
        sceneRows->SetOwner(std::nullopt);
        return;
    }
    sceneRows->SetOwner(settings::CommandOwner{kSceneRows, {CurrentRoomID, scene}},
                        {CurrentRoomName, scenes->ChosenText(2)});
}

void TfrmSettingsForZoneConfig::imgAddInChnsClick() {
    if (CurrentRoomID <= 0) return;
    // Mode 1 with light 0 is an add. If the dialog reports changed data, cboDeviceClick re-runs
    // ShowDeviceKind for the same room, so the list refills and the chosen channel stays chosen.
    const int result =
        Context().OpenPage(page::id::kSettingsLightDialog, this,
                           page::MakeArgs(settings::LightDialogArgs{1, CurrentRoomID, 0, CurrentRoomName}));
    if (page::result::DataChanged(result)) cboDeviceClick();
}

void TfrmSettingsForZoneConfig::imgModifyInChnsClick() {
    const int light = SelectedLight();
    if (light <= 0) return;
    // Mode 2 edits the chosen light; nothing opens when none is chosen.
    const int result = Context().OpenPage(
        page::id::kSettingsLightDialog, this,
        page::MakeArgs(settings::LightDialogArgs{2, CurrentRoomID, light, CurrentRoomName}));
    if (page::result::DataChanged(result)) cboDeviceClick();
}

void TfrmSettingsForZoneConfig::imgDeleteInChnsClick() {
    if (CurrentRoomID <= 0) return;
    // The question names the chosen channel.
    if (channels->DeleteChosen(
            Context().Text(kDeviceConfigSection, "00027", "Delete this channel?"),
            [this](int light) { return settings::DeleteLight(Context().Database(), CurrentRoomID, light); }))
        cboDeviceClick();
}

void TfrmSettingsForZoneConfig::imgAddInSceneClick() {
    if (CurrentRoomID <= 0) return;
    const int result = Context().OpenPage(
        page::id::kSettingsSceneDialog, this,
        page::MakeArgs(settings::SceneDialogArgs{1, CurrentRoomID, {}, 0, CurrentRoomName}));
    // Only the scene list is refilled. Its rowChosen signal reloads the command rows.
    if (page::result::DataChanged(result)) LoadScenes();
}

void TfrmSettingsForZoneConfig::imgModifyInSceneClick() {
    const int scene = SelectedScene();
    if (scene <= 0) return;
    // The current name is passed so that the dialog starts from it.
    const QString name = scenes->ChosenText(2);
    const int result = Context().OpenPage(
        page::id::kSettingsSceneDialog, this,
        page::MakeArgs(settings::SceneDialogArgs{2, CurrentRoomID, name, scene, CurrentRoomName}));
    if (page::result::DataChanged(result)) LoadScenes();
}

void TfrmSettingsForZoneConfig::imgDeleteInSceneClick() {
    if (CurrentRoomID <= 0) return;
    // The question names the chosen scene; the refill chooses the scene now
    // in its place and shows that scene's rows.
    scenes->DeleteChosen(
        Context().Text(kDeviceConfigSection, "00028", "Delete this scene?"),
        [this](int scene) { return settings::DeleteScene(Context().Database(), CurrentRoomID, scene); });
}

// ---- TV and DVD ------------------------------------------------------------------------

QString TfrmSettingsForZoneConfig::KeyCaption(const std::vector<RemoteKey>& keys, int id) const {
    for (const RemoteKey& key : keys) {
        if (key.id != id || !key.caption) continue;
        const QString fixed = QString::fromLatin1(key.caption);
        return key.section
                   ? Context().Text(QString::fromLatin1(key.section), QString::fromLatin1(key.textKey), fixed)
                   : fixed;
    }
    return {};
}

// A caption-only key gets the blank button picture, and an id not in the table, such as 0, gets an
// empty path.
QString TfrmSettingsForZoneConfig::KeyPictureFile(const std::vector<RemoteKey>& keys, int id) {
    for (const RemoteKey& key : keys)
        if (key.id == id)
            return ui::SkinPicture(key.picture ? QString::fromLatin1(key.picture)
                                               : QStringLiteral("PublicPic/Blank buttons/blank button.jpg"));
    return {};
}

bool TfrmSettingsForZoneConfig::CheckTVKeySelected() {
    if (TVKey != 0) return true;
    // Shows a memo instead of opening the command rows, then refuses the action.
    AddMemo(Context().Text("MSG_New", "00084", "Please choose a key first."));
    return false;
}

// The index i is found so that the frame lands on the matching image. An unknown id changes
// nothing.
void TfrmSettingsForZoneConfig::TVKeyClick(int id) {
    const auto& keys = TVKeys();
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].id != id) continue;
        TVKey = id;
        tvFrame_->Show(tvKeyImages[i]);
        // Before a room is chosen only the selection moves. ShowDeviceKind attaches the rows once
        // the TV kind is shown for a room.
        if (CurrentRoomID > 0)
            tvRows->SetOwner(settings::CommandOwner{kTVRows, {CurrentRoomID, id}},
                             {CurrentRoomName, KeyCaption(keys, id)}, KeyPictureFile(keys, id));
        return;
    }
}

// Works like TVKeyClick for the DVD pad, its images and its command rows.
void TfrmSettingsForZoneConfig::DVDKeyClick(int id) {
    const auto& keys = DVDKeys();
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].id != id) continue;
        DVDKey = id;
        dvdFrame_->Show(dvdKeyImages[i]);
        if (CurrentRoomID > 0)
            dvdRows->SetOwner(settings::CommandOwner{kDVDRows, {CurrentRoomID, id}},
                              {CurrentRoomName, KeyCaption(keys, id)}, KeyPictureFile(keys, id));
        return;
    }
}
