// The Channel tab of the lighting panel: the room's lights five to a page,
// switching and dimming with 0x0031 and the status read with one 0x0033 per
// distinct device.
#include "zone_lights.h"

#include "zone_log.h"

#include "core/bus/bus_state.h"
#include "core/bus/requests.h"
#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/data/failure_note.h"
#include "core/ui/controls.h"
#include "core/ui/language_files.h"
#include "core/ui/message_log.h"
#include "core/ui/selection_frame.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/ui_state.h"
#include "core/ui/up_down.h"
#include "core/ui/widgets.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <algorithm>

namespace {

// The highest light level: stored, sent and read levels are capped at it, and a light that cannot
// dim is given it.
constexpr int kMaxLevel = 100;
// Cap on the on and off run times SwitchLight sends: a stored 5000 goes out as 3600.
constexpr uint16_t kMaxRunTime = 3600; // seconds

// A light row as read: whether the light can dim, and the address its tile keeps.
struct LightRow {
    bool CanDimming = false;
    zone::LightAddress Address;
};

// Reads the room's lights in display order (OrderID, then LightID); a failed query is logged and
// gives no rows, so the page then treats the room as having no lights.
std::vector<LightRow> ReadLights(const QSqlDatabase& db, int roomID) {
    std::vector<LightRow> rows;
    QSqlQuery query(db);
    const QString sql =
        "select L.CanDimming, L.SubNetID, L.DeviceID, L.Channel, L.LightLevel, L.RunTimeOfON, L.RunTimeOfOff,"
        " Light_Icon.IconNameOn, Light_Icon.IconNameOff, L.LightID"
        " from Address_Light_Of_Room L left join Light_Icon on Light_Icon.ID=L.IconID"
        " where L.RoomID=? order by L.OrderID, L.LightID";
    if (!data::PrepareExec(query, sql, {roomID})) {
        qCWarning(lcZone) << "lights:" << query.lastError().text();
        return rows;
    }
    while (query.next()) {
        LightRow row;
        row.CanDimming = query.value(0).toInt() != 0;
        zone::LightAddress& a = row.Address;
        // Stored as bytes and 16-bit numbers, as the bus carries them.
        a.SubNetID = uint8_t(query.value(1).toInt());
        a.DeviceID = uint8_t(query.value(2).toInt());
        a.Channel = uint8_t(query.value(3).toInt());
        // The casts keep only the low bits: a stored 300 becomes 44 as a byte, and 70000 becomes
        // 4464 as a run time.
        a.Level = uint8_t(query.value(4).toInt());
        a.RunTimeOfON = uint16_t(query.value(5).toInt());
        a.RunTimeOfOff = uint16_t(query.value(6).toInt());
        a.IconNameOn = query.value(7).toString();
        a.IconNameOff = query.value(8).toString();
        a.LightID = query.value(9).toInt();
        rows.push_back(row);
    }
    return rows;
}

// A level as the tiles show it: 75 gives "75%".
QString LevelText(int level) {
    return QString::number(level) + "%";
}

// Splits the room's lights into pages of five tiles: whether an item falls on a page, its tile
// slot there and how many pages there are.
constexpr ui::TilePager kLightPager{zone::LightsPanel::kLightsPerPage};

} // namespace

namespace zone {

LightsPanel::LightsPanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place)
    : ZonePanel(page, parent, name, place) {}

LightsPanel::~LightsPanel() = default;

void LightsPanel::CreateControls() {
    // five tiles a row with icon, name, level and dimmer
    lblDimming = ui::MakeLabel(this, "lblDimming", {8, 8, 300, 24}, ui::CaptionLook(Qt::AlignLeft | Qt::AlignVCenter));
    for (int k = 0; k < kLightsPerPage; ++k) {
        // Tiles stand 104 pixels apart: tile 0 at x 6, tile 4 at x 422.
        const int x = 6 + k * 104;
        imgLight[k] = ui::MakeTileImage(this, QString("imgLight%1").arg(k + 1), {x + 6, 48, 88, 88});
        lblLightRemark[k] = ui::MakeLabel(this, QString("lblLightRemark%1").arg(k + 1), {x, 140, 100, 44},
                                          ui::CaptionLook(Qt::AlignHCenter | Qt::AlignTop));
        lblLevel[k] = ui::MakeLabel(this, QString("lblLevel%1").arg(k + 1), {x, 196, 62, 40}, ui::CaptionLook());
        lblLevel[k]->setFont(QFont("Arial", 12, QFont::Bold));
        ud[k] = new ui::TUpDown(this);
        ud[k]->setObjectName(QString("ud%1").arg(k + 1));
        ud[k]->setGeometry(x + 66, 188, 30, 56);
        // Dimmers move between 30 and 100 in skin-set steps; ud1Click clamps to the same range.
        ud[k]->SetRange(30, 100);
        ud[k]->SetIncrement(SkinState.DimmerStep);
        // Tags 1..5 number the tiles on both the dimmer and the icon.
        ui::SetTag(ud[k], k + 1);
        ui::SetTag(imgLight[k], k + 1);
    }
    imgLightPresious = ui::MakeTileImage(this, "imgLightPresious", {180, 270, 60, 30});
    imgLightNext = ui::MakeTileImage(this, "imgLightNext", {290, 270, 60, 30});
    lightFrame = std::make_unique<ui::SelectionFrame>(this, "shape_left_light", "shape_right_light",
                                                      "shape_top_light", "shape_bottom_light");
    // Each icon gets a touch button that shares one selection frame, so this comes after the loop
    // that makes the icons.
    for (int k = 0; k < kLightsPerPage; ++k)
        lightButton[size_t(k)] = new ui::TouchButton(imgLight[size_t(k)], nullptr, lightFrame.get());
}

void LightsPanel::ConnectHandlers() {
    for (int k = 0; k < kLightsPerPage; ++k) {
        // Each icon's click switches its own light; each dimmer click dims by tile index, whether
        // it was up or down.
        lightButton[size_t(k)]->OnClick([this, k] { SwitchLight(k); });
        connect(ud[k], &ui::TUpDown::clicked, this,
                [this, k](ui::TUpDown::Button b) { ud1Click(k, b == ui::TUpDown::Button::Up); });
    }
    // Only the first dimmer's release stores levels, and then it stores them for every shown tile
    // at once.
    connect(ud[0], &ui::TUpDown::mouseUp, this, &LightsPanel::ud1MouseUp);
    connect(imgLightNext, &ui::TImage::clicked, this, &LightsPanel::imgLightNextClick);
    connect(imgLightPresious, &ui::TImage::clicked, this, &LightsPanel::imgLightPresiousClick);
}

void LightsPanel::LoadTexts() {
    lblDimming->setText(Context().Text("New20090211", "00000"));
}

void LightsPanel::LoadSystem(int roomID, int systemID) {
    // A chosen system opens on page 1.
    LoadLightPage(roomID, systemID, 1);
}

void LightsPanel::RefreshStatus(int roomID) {
    RefreshLightStatus(roomID);
}

bool LightsPanel::LightingPanelShown() const {
    return Zone().LightingTabsShown();
}

// Returns a copy, so a caller keeps the address it read even if the tile is reloaded meanwhile.
std::optional<LightAddress> LightsPanel::LightAt(int tile) const {
    return lightHints_[size_t(tile)];
}

// Loads the on or off icon named in the tile's address from the skin's light folder; with no
// address, no joinable name or no loadable file the icon is blanked and the miss logged at debug
// level.
void LightsPanel::ShowLightIcon(int tile, bool on) {
    ui::TImage* icon = imgLight[size_t(tile)];
    const auto& hint = lightHints_[size_t(tile)];
    const QString name = hint ? (on ? hint->IconNameOn : hint->IconNameOff) : QString();
    const auto file = data::SafeJoin(ui::SkinPicture("ByZone/Lighting/Light"), name);
    if (!file || !ui::LoadImagePicture(icon, *file)) {
        icon->SetPicture({});
        qCDebug(lcZone) << "light icon missing:" << name;
    }
}

// The row is matched by the page's current room, not by the room the tiles were loaded for.
void LightsPanel::StoreLightLevel(int lightID, int level) {
    // Remembered on the way as the level to switch the light on at; a failed
    // update is not reported: the light was dimmed and the level shown stays.
    const data::UnwatchedStep onTheWay;
    QSqlQuery query(Context().Database());
    if (!data::ExecSQLText(query,
                           "update Address_Light_Of_Room set LightLevel=? where RoomID=? and LightID=?",
                           {level, Zone().RoomID(), lightID}))
        qCWarning(lcZone) << "storing the level of light" << lightID << "failed:" << query.lastError().text();
}

// Shows one page of the room's lights: every tile and both arrows are hidden and the addresses
// cleared, then the tiles are filled from the database, the distinct-device list rebuilt and the
// other lighting tabs loaded.
void LightsPanel::LoadLightPage(int roomID, int /*systemID*/, int page) {
    for (int k = 0; k < kLightsPerPage; ++k) {
        imgLight[k]->hide();
        lblLightRemark[k]->hide();
        ud[k]->hide();
        lblLevel[k]->hide();
        lightHints_[k].reset();
    }
    imgLightPresious->hide();
    imgLightNext->hide();
    // Switched on here and again at the end; SetStatusTimer only starts a timer that is not
    // running.
    Zone().SetStatusTimer(true);
    LightTileCount = 0;

    const std::vector<LightRow> rows = ReadLights(Context().Database(), roomID);
    const int n = int(rows.size());
    // With no lights, the Scenes tab is shown instead of the Lights tab.
    if (n == 0) {
        lblDimming->hide();
        Zone().ShowLightingTab(ZoneHost::LightingTab::Scenes);
    } else {
        lblDimming->show();
        Zone().ShowLightingTab(ZoneHost::LightingTab::Lights);
    }
    // Both arrows carry the page number, which their handlers step by one: on page 2, Next loads 3
    // and Previous loads 1.
    ui::SetTag(imgLightPresious, page);
    ui::SetTag(imgLightNext, page);
    // Next shows only before the last page, Previous only after the first.
    imgLightNext->setVisible(page < kLightPager.PageCount(n));
    imgLightPresious->setVisible(page > 1);

    for (int i = 1; i <= n; ++i) {
        if (!kLightPager.OnPage(i, page)) continue;
        const int k = kLightPager.Slot(i, page);
        LightRow row = rows[size_t(i - 1)];
        LightTileCount += 1;
        // A light that cannot dim switches on at full level.
        if (!row.CanDimming) row.Address.Level = kMaxLevel;
        // Until a status read sets the level, the label shows the language file's text.
        lblLevel[k]->setText(Context().Text("ZoneControl", "00000"));
        lblLevel[k]->show();
        ud[k]->setVisible(row.CanDimming);
        lblLightRemark[k]->setWordWrap(true);
        // Tag 0 means the tile believes its light is off, matching the off icon shown below.
        ui::SetTag(lblLightRemark[k], 0);
        // The remark is looked up by room and light ID, e.g. "12-7" for light 7 of room 12.
        lblLightRemark[k]->setText(
            Context().Name("LightRemark", QString("%1-%2").arg(roomID).arg(row.Address.LightID)));
        lblLightRemark[k]->show();
        lightHints_[k] = row.Address;
        imgLight[k]->show();
        ShowLightIcon(k, false);
    }

    // One entry per distinct device among the tiles, in tile order.
    LightDeviceList.assign(size_t(LightTileCount), LightDevice{});
    // The list is sized for one device per tile; entries past used keep InUse false and the status
    // read skips them. Example: tiles on devices 1/10, 1/10 and 1/11 give 1/10 and 1/11 in use
    // plus one unused entry.
    size_t used = 0;
    for (int k = 0; k < LightTileCount; ++k) {
        const auto& hint = lightHints_[size_t(k)];
        if (!hint) continue;
        // Only the entries filled so far are searched.
        const bool known = std::any_of(
            LightDeviceList.begin(), LightDeviceList.begin() + long(used), [&](const LightDevice& e) {
                return e.SubNetID == hint->SubNetID && e.DeviceID == hint->DeviceID;
            });
        if (!known) LightDeviceList[used++] = {hint->SubNetID, hint->DeviceID, true};
    }

    Zone().LoadLightingTabs(roomID);
    Zone().SetStatusTimer(true);
}

void LightsPanel::imgLightNextClick() {
    // Raises the zone batch-cancel flag, as each tile action here does, then reads the new page's
    // levels at once instead of waiting for the status timer.
    BusCloseFlags.BatchCancelZone = true;
    LoadLightPage(Zone().RoomID(), Zone().SystemID(), ui::Tag(imgLightNext) + 1);
    RefreshLightStatus(Zone().RoomID());
}

void LightsPanel::imgLightPresiousClick() {
    BusCloseFlags.BatchCancelZone = true;
    LoadLightPage(Zone().RoomID(), Zone().SystemID(), ui::Tag(imgLightPresious) - 1);
    RefreshLightStatus(Zone().RoomID());
}

void LightsPanel::imgLight1Click(int index) {
    // Replays a press through the tile's touch button, so it takes the same path as a touch.
    lightButton[size_t(index)]->Click();
}

void LightsPanel::SwitchLight(int index) {
    BusCloseFlags.BatchCancelZone = true;
    const std::optional<LightAddress> hint = LightAt(index);
    // A tile without an address has no light, so a message goes to the page's memo.
    if (!hint) {
        OwnerPage().AddMemo(Context().Text("MSG_New", "00136"));
        return;
    }
    const ui::BusyCursor hourglass;
    // The tile may show another light by now (another room or page chosen
    // during the wait): the answer then belongs to no tile.
    const page::PageGuard guard = OwnerPage().Guard([this, index] {
        const auto& now = lightHints_[size_t(index)];
        return now ? now->LightID : -1;
    });

    // Level and times are capped: a stored level of 150 sends 100, and a RunTimeOfON of 5000 sends
    // 3600.
    int level = std::min<int>(hint->Level, kMaxLevel);
    const uint16_t onTime = std::min(hint->RunTimeOfON, kMaxRunTime);
    const uint16_t offTime = std::min(hint->RunTimeOfOff, kMaxRunTime);
    uint16_t runTime = onTime;
    // Tag 1 means the tile shows the light on, so this press switches it off with level 0 and the
    // off time; otherwise it switches on at the stored level, or at full level if 0 is stored.
    // Example: stored 60 and tile off sends 60 with RunTimeOfON.
    if (ui::Tag(lblLightRemark[size_t(index)]) == 1) {
        level = 0;
        runTime = offTime;
    } else if (level == 0) {
        level = kMaxLevel;
    }

    // Waits for the reply and retries; the tile changes only when the light answered and the tile
    // still shows the same light, otherwise it keeps its earlier look.
    const bool ok = SendWaitOp0031(hint->SubNetID, hint->DeviceID, hint->Channel, uint8_t(level), runTime,
                                   /*wait=*/true, /*retry=*/true);
    if (ok && guard.Holds()) {
        const bool on = level > 0;
        ShowLightIcon(index, on);
        ui::SetTag(lblLightRemark[size_t(index)], on ? 1 : 0);
        ud[size_t(index)]->SetPosition(level);
        lblLevel[size_t(index)]->setText(LevelText(level));
    }
}

void LightsPanel::ud1Click(int index, bool /*up*/) {
    BusCloseFlags.BatchCancelZone = true;
    // A reference: the new level is written into the tile's address, so a later switch-on restores
    // it.
    auto& hint = lightHints_[size_t(index)];
    if (!hint) return;
    // The level is where the dimmer now stands.
    const int level = std::clamp(ud[size_t(index)]->Position(), 30, kMaxLevel);
    // A position of 25 is sent and stored as 30.
    hint->Level = uint8_t(level);
    // Sent without waiting and with run time 0, so dimming steps follow each other quickly; each
    // step is also stored.
    SendWaitOp0031(hint->SubNetID, hint->DeviceID, hint->Channel, uint8_t(level), 0, /*wait=*/false);
    StoreLightLevel(hint->LightID, level);
    lblLevel[size_t(index)]->setText(LevelText(level));
}

void LightsPanel::ud1MouseUp() {
    // Stores nothing unless the lighting tabs are shown; the levels of all shown tiles go in one
    // transaction.
    if (!LightingPanelShown()) return;
    data::Transaction transaction(Context().Database());
    for (int k = 0; k < kLightsPerPage; ++k)
        if (!imgLight[k]->isHidden() && lightHints_[k])
            StoreLightLevel(lightHints_[k]->LightID, lightHints_[k]->Level);
    transaction.commit();
}

void LightsPanel::RefreshLightStatus(int roomID) {
    // Reads nothing without tiles, with the lighting tabs hidden, without devices or while the
    // page is not the active window.
    if (LightTileCount == 0 || !LightingPanelShown() || LightDeviceList.empty() || !Zone().IsActiveForm()) return;
    const page::PageGuard guard(&OwnerPage(), roomID, {});
    // One 0x0033 per device in use, stopping once the guard no longer holds or reading is stopped.
    for (size_t i = 0; i < LightDeviceList.size() && guard.Holds(); ++i) {
        // Lets the UI run between reads; a page change handled here may rebuild LightDeviceList,
        // so its size is checked again and the entry copied before use.
        QCoreApplication::processEvents();
        if (i >= LightDeviceList.size()) break; // the list was rebuilt meanwhile
        const LightDevice entry = LightDeviceList[i];
        if (!entry.InUse) continue;
        if (BusCloseFlags.ZoneReadStop || !guard.Holds()) break;
        if (SendWaitOp0033(entry.SubNetID, entry.DeviceID, /*wait=*/true, /*retry=*/true)) {
            // Copied at once, because the shared read state holds only the last reply.
            const std::vector<uint8_t> levels = DeviceReadState.ChannelLevels;
            UpdateLightTiles(entry.SubNetID, entry.DeviceID, roomID, levels);
        }
    }
}

void LightsPanel::UpdateLightTiles(uint8_t subnet, uint8_t device, int roomID,
                                       const std::vector<uint8_t>& levels) {
    // Walks the shown tiles, stopping if reading stops or the page moves to another room during
    // the walk.
    for (int k = 0; k < LightTileCount && k < kLightsPerPage; ++k) {
        if (BusCloseFlags.ZoneReadStop || Zone().RoomID() != roomID) break;
        if (imgLight[k]->isHidden()) continue;
        const auto& hint = lightHints_[size_t(k)];
        // The first tile without an address ends the walk.
        if (!hint) break;
        if (hint->SubNetID != subnet || hint->DeviceID != device) continue;
        // A channel the reply has no level for shows nothing new.
        if (hint->Channel == 0 || hint->Channel > levels.size()) continue;
        // Channels count from 1: channel 3 takes levels[2], and a reported 150 shows as 100.
        const int level = std::min<int>(levels[hint->Channel - 1], kMaxLevel);
        ud[k]->SetPosition(level);
        lblLevel[k]->setText(LevelText(level));
        const bool on = level > 0;
        // The icon and tag change only when on/off differs from what the tile believes, so a
        // steady light's picture is not reloaded on each read.
        if (int(on) != ui::Tag(lblLightRemark[k])) {
            ShowLightIcon(k, on);
            ui::SetTag(lblLightRemark[k], on ? 1 : 0);
        }
    }
}

} // namespace zone
