// The Channel tab of the lighting panel: the room's lights five to a page,
// switching and dimming with 0x0031 and the status read with one 0x0033 per
// distinct device.
#include "zone_control.h"
#include "zone_log.h"
#include "zone_widgets.h"

#include "core/bus/requests.h"
#include "core/bus/shared_state.h"
#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/ui/language_files.h"
#include "core/ui/message_log.h"
#include "core/ui/selection_frame.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/widgets.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <algorithm>

namespace {

constexpr int kMaxLevel = 100;
constexpr uint16_t kMaxRunTime = 3600; // seconds

struct LightRow {
    bool CanDimming = false;
    zone::LightAddress Address;
};

std::vector<LightRow> ReadLights(int roomID) {
    std::vector<LightRow> rows;
    QSqlQuery query(data::SharedDatabase.PanelConnection());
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

QString LevelText(int level) {
    return QString::number(level) + "%";
}

} // namespace

bool TfrmZoneControl::LightingPanelShown() const {
    return !pageLighting->isHidden() && !panGroupChangeRight->isHidden();
}

std::optional<zone::LightAddress> TfrmZoneControl::LightAt(int tile) const {
    return m_lightHints[size_t(tile)];
}

void TfrmZoneControl::ShowLightIcon(int tile, bool on) {
    ui::TImage* icon = imgLight[size_t(tile)];
    const auto& hint = m_lightHints[size_t(tile)];
    const QString name = hint ? (on ? hint->IconNameOn : hint->IconNameOff) : QString();
    const auto file = data::SafeJoin(ui::SkinPicture("ByZone/Lighting/Light"), name);
    if (!file || !ui::LoadImagePicture(icon, *file)) {
        icon->SetPicture({});
        qCDebug(lcZone) << "light icon missing:" << name;
    }
}

void TfrmZoneControl::StoreLightLevel(int lightID, int level) {
    QSqlQuery query(data::SharedDatabase.PanelConnection());
    // A failed update is not reported: the level shown stays.
    if (!data::ExecSQLText(query,
                           "update Address_Light_Of_Room set LightLevel=? where RoomID=? and LightID=?",
                           {level, CurrentRoomID, lightID}))
        qCWarning(lcZone) << "storing the level of light" << lightID << "failed:" << query.lastError().text();
}

void TfrmZoneControl::LoadLightPage(int roomID, int /*systemID*/, int page) {
    for (int k = 0; k < kLightsPerPage; ++k) {
        imgLight[k]->hide();
        lblLightRemark[k]->hide();
        ud[k]->hide();
        lblLevel[k]->hide();
        m_lightHints[k].reset();
    }
    imgLightPresious->hide();
    imgLightNext->hide();
    SetStatusTimer(true);
    LightTileCount = 0;

    const std::vector<LightRow> rows = ReadLights(roomID);
    const int n = int(rows.size());
    if (n == 0) {
        lblDimming->hide();
        pageLighting->setCurrentWidget(TabSheet2);
    } else {
        lblDimming->show();
        pageLighting->setCurrentWidget(TabSheet1);
    }
    zone::SetTag(imgLightPresious, page);
    zone::SetTag(imgLightNext, page);
    imgLightNext->setVisible(page < n / kLightsPerPage + (n % kLightsPerPage > 0 ? 1 : 0));
    imgLightPresious->setVisible(page > 1);

    for (int i = 1; i <= n; ++i) {
        if (i < kLightsPerPage * page - (kLightsPerPage - 1) || i > kLightsPerPage * page) continue;
        const int k = i - kLightsPerPage * (page - 1) - 1;
        LightRow row = rows[size_t(i - 1)];
        LightTileCount += 1;
        if (!row.CanDimming) row.Address.Level = kMaxLevel;
        lblLevel[k]->setText(ui::LangText("ZoneControl", "00000"));
        lblLevel[k]->show();
        ud[k]->setVisible(row.CanDimming);
        lblLightRemark[k]->setWordWrap(true);
        zone::SetTag(lblLightRemark[k], 0);
        lblLightRemark[k]->setText(
            ui::NameText("LightRemark", QString("%1-%2").arg(roomID).arg(row.Address.LightID)));
        lblLightRemark[k]->show();
        m_lightHints[k] = row.Address;
        imgLight[k]->show();
        ShowLightIcon(k, false);
    }

    // One entry per distinct device among the tiles, in tile order.
    LightDeviceList.assign(size_t(LightTileCount), zone::LightDevice{});
    size_t used = 0;
    for (int k = 0; k < LightTileCount; ++k) {
        const auto& hint = m_lightHints[size_t(k)];
        if (!hint) continue;
        const bool known = std::any_of(
            LightDeviceList.begin(), LightDeviceList.begin() + long(used), [&](const zone::LightDevice& e) {
                return e.SubNetID == hint->SubNetID && e.DeviceID == hint->DeviceID;
            });
        if (!known) LightDeviceList[used++] = {hint->SubNetID, hint->DeviceID, true};
    }

    LoadScenePage(roomID, 1);
    LoadMoodPage(roomID, 1);
    SetStatusTimer(true);
}

void TfrmZoneControl::imgLightNextClick() {
    BusCloseFlags.BatchCancelZone = true;
    LoadLightPage(CurrentRoomID, CurrentSystemID, zone::Tag(imgLightNext) + 1);
    RefreshLightStatus(CurrentRoomID);
}

void TfrmZoneControl::imgLightPresiousClick() {
    BusCloseFlags.BatchCancelZone = true;
    LoadLightPage(CurrentRoomID, CurrentSystemID, zone::Tag(imgLightPresious) - 1);
    RefreshLightStatus(CurrentRoomID);
}

void TfrmZoneControl::imgLight1Click(int index) {
    BusCloseFlags.BatchCancelZone = true;
    const std::optional<zone::LightAddress> hint = LightAt(index);
    if (!hint) {
        ui::AddMemoLine(memo, ui::LangText("MSG_New", "00136"));
        return;
    }
    ui::TImage* icon = imgLight[size_t(index)];
    icon->setEnabled(false);
    zone::Hourglass hourglass;
    const int roomID = CurrentRoomID;

    int level = std::min<int>(hint->Level, kMaxLevel);
    const uint16_t onTime = std::min(hint->RunTimeOfON, kMaxRunTime);
    const uint16_t offTime = std::min(hint->RunTimeOfOff, kMaxRunTime);
    uint16_t runTime = onTime;
    if (zone::Tag(lblLightRemark[size_t(index)]) == 1) {
        level = 0;
        runTime = offTime;
    } else if (level == 0) {
        level = kMaxLevel;
    }

    const bool ok = SendWaitOp0031(hint->SubNetID, hint->DeviceID, hint->Channel, uint8_t(level), runTime,
                                   /*wait=*/true, /*retry=*/true);
    // The tile may show another light by now (another room or page chosen
    // during the wait): the answer then belongs to no tile.
    const auto& now = m_lightHints[size_t(index)];
    if (ok && CurrentRoomID == roomID && now && now->LightID == hint->LightID) {
        const bool on = level > 0;
        ShowLightIcon(index, on);
        zone::SetTag(lblLightRemark[size_t(index)], on ? 1 : 0);
        ud[size_t(index)]->SetPosition(level);
        lblLevel[size_t(index)]->setText(LevelText(level));
    }
    icon->setEnabled(true);
}

void TfrmZoneControl::ud1Click(int index, bool /*up*/) {
    BusCloseFlags.BatchCancelZone = true;
    auto& hint = m_lightHints[size_t(index)];
    if (!hint) return;
    // The level is where the dimmer now stands.
    const int level = std::clamp(ud[size_t(index)]->Position(), 30, kMaxLevel);
    hint->Level = uint8_t(level);
    SendWaitOp0031(hint->SubNetID, hint->DeviceID, hint->Channel, uint8_t(level), 0, /*wait=*/false);
    StoreLightLevel(hint->LightID, level);
    lblLevel[size_t(index)]->setText(LevelText(level));
}

void TfrmZoneControl::ud1MouseUp() {
    if (!LightingPanelShown()) return;
    data::Transaction transaction(data::SharedDatabase.PanelConnection());
    for (int k = 0; k < kLightsPerPage; ++k)
        if (!imgLight[k]->isHidden() && m_lightHints[k])
            StoreLightLevel(m_lightHints[k]->LightID, m_lightHints[k]->Level);
    transaction.commit();
}

void TfrmZoneControl::imgLight1MouseDown(int index) {
    ui::ShowSelectionFrame(shape_left_light, shape_right_light, shape_top_light, shape_bottom_light,
                           imgLight[size_t(index)]);
}

void TfrmZoneControl::imgLight1MouseUp() {
    ui::HideSelectionFrame(shape_left_light, shape_right_light, shape_top_light, shape_bottom_light);
}

void TfrmZoneControl::RefreshLightStatus(int roomID) {
    if (LightTileCount == 0 || !LightingPanelShown() || LightDeviceList.empty() || !IsActiveForm()) return;
    for (size_t i = 0; i < LightDeviceList.size() && CurrentRoomID == roomID; ++i) {
        QCoreApplication::processEvents();
        if (i >= LightDeviceList.size()) break; // the list was rebuilt meanwhile
        const zone::LightDevice entry = LightDeviceList[i];
        if (!entry.InUse) continue;
        if (BusCloseFlags.ZoneReadStop || CurrentRoomID != roomID) break;
        if (SendWaitOp0033(entry.SubNetID, entry.DeviceID, /*wait=*/true, /*retry=*/true)) {
            const std::vector<uint8_t> levels = DeviceReadState.ChannelLevels;
            UpdateLightTiles(entry.SubNetID, entry.DeviceID, roomID, levels);
        }
    }
}

void TfrmZoneControl::UpdateLightTiles(uint8_t subnet, uint8_t device, int roomID,
                                       const std::vector<uint8_t>& levels) {
    for (int k = 0; k < LightTileCount && k < kLightsPerPage; ++k) {
        if (BusCloseFlags.ZoneReadStop || CurrentRoomID != roomID) break;
        if (imgLight[k]->isHidden()) continue;
        const auto& hint = m_lightHints[size_t(k)];
        if (!hint) break;
        if (hint->SubNetID != subnet || hint->DeviceID != device) continue;
        // A channel the reply has no level for shows nothing new.
        if (hint->Channel == 0 || hint->Channel > levels.size()) continue;
        const int level = std::min<int>(levels[hint->Channel - 1], kMaxLevel);
        ud[k]->SetPosition(level);
        lblLevel[k]->setText(LevelText(level));
        const bool on = level > 0;
        if (int(on) != zone::Tag(lblLightRemark[k])) {
            ShowLightIcon(k, on);
            zone::SetTag(lblLightRemark[k], on ? 1 : 0);
        }
    }
}
