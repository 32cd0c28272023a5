// The on/off device panel: two devices of the chosen kind a page, each with
// an ON and an OFF command list.
#include "zone_on_off.h"

#include "zone_log.h"

#include "core/bus/commands.h"
#include "core/data/command_rows.h"
#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/ui/controls.h"
#include "core/ui/selection_frame.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <vector>

namespace zone {

namespace {

// Pages the device list two at a time: this tells LoadOnOffDevicePage which list positions fall on
// a page, which of the two slots each takes, and how many pages there are.
constexpr ui::TilePager kRelayPager{OnOffDevicePanel::kDevicesPerPage};

// One device of the room: its ID and the ON and OFF picture names of its kind, taken from the
// System table.
struct DeviceRow {
    int ID = 0;
    QString PicNameForON, PicNameForOFF;
};

// Lists the room's devices of one kind in OrderID order. Because of the inner join, a device whose
// SystemID has no System row is not listed. A failed query is logged and gives an empty list.
std::vector<DeviceRow> ReadDevices(const QSqlDatabase& db, int roomID, int systemID) {
    std::vector<DeviceRow> rows;
    QSqlQuery query(db);
    const QString sql = "select D.ID, System.PicNameForON, System.PicNameForOFF"
                        " from Address_OtherOnOffDevices_Of_Room D inner join System on System.ID=D.SystemID"
                        " where D.RoomID=? and D.SystemID=? order by D.OrderID";
    if (!data::PrepareExec(query, sql, {roomID, systemID})) {
        qCWarning(lcZone) << "on/off devices:" << query.lastError().text();
        return rows;
    }
    while (query.next())
        rows.push_back({query.value(0).toInt(), query.value(1).toString(), query.value(2).toString()});
    return rows;
}

// The ON or OFF rows of a device.
QString DeviceList(const QSqlDatabase& db, const char* table, int roomID, int systemID, int id) {
    QSqlQuery query(db);
    // The table is one of the two fixed names.
    const QString sql = QString("select * from %1 where RoomID=? and SystemID=? and ID=? order by OrderID")
                            .arg(QString::fromLatin1(table));
    // A failed query is logged and gives empty text; RunList treats empty text as nothing to send.
    if (!data::PrepareExec(query, sql, {roomID, systemID, id})) {
        qCWarning(lcZone) << table << query.lastError().text();
        return {};
    }
    // The rows become the command list text that RunList later sends through SendObjectList.
    return data::CommandListText(query);
}

// A button's picture of the kind, from the skin's ONOFF folder; the blank
// button of that folder when the kind names none.
void LoadKindPicture(ui::TImage* image, const QString& name) {
    const QString folder = ui::SkinPicture("System/ONOFF");
    // Only the emptiness test uses the trimmed name; the untrimmed name is joined to the folder.
    // An empty result from SafeJoin counts as a missing picture.
    const auto file =
        data::SafeJoin(folder, name.trimmed().isEmpty() ? QStringLiteral("Blank button.jpg") : name);
    // On a failure the picture is cleared, so a device shown earlier on this slot does not leave
    // its picture behind.
    if (!file || !ui::LoadImagePicture(image, *file)) {
        image->SetPicture({});
        qCDebug(lcZone) << "on/off picture missing:" << name;
    }
}

} // namespace

OnOffDevicePanel::OnOffDevicePanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place)
    : ZonePanel(page, parent, name, place) {}

OnOffDevicePanel::~OnOffDevicePanel() = default;

void OnOffDevicePanel::CreateControls() {
    // Two devices one under the other: the name, then ON and OFF with their captions.
    for (int j = 0; j < kDevicesPerPage; ++j) {
        // The slots are 232 pixels apart: slot 1 starts at y 252, with its ON and OFF pictures at
        // y 292 and their captions at y 414.
        const int y = 20 + j * 232;
        const QString n = QString::number(j + 1);
        ui::LabelLook title = ui::CaptionLook();
        title.pointSize = 14;
        title.bold = true;
        lblRelayName[j] = ui::MakeLabel(this, "lblRelayName" + n, {20, y, 494, 32}, title);
        imgRelayOn[j] = ui::MakeTileImage(this, "imgRelayOn" + n, {90, y + 40, 140, 118});
        lblRelayOn[j] = ui::MakeLabel(this, "lblRelayOn" + n, {70, y + 162, 180, 26}, ui::CaptionLook());
        imgRelayOff[j] = ui::MakeTileImage(this, "imgRelayOff" + n, {304, y + 40, 140, 118});
        lblRelayOff[j] = ui::MakeLabel(this, "lblRelayOff" + n, {284, y + 162, 180, 26}, ui::CaptionLook());
        // Besides hiding the controls, this empties the slot's ON and OFF lists.
        HideSlot(j);
    }
    imgLastPageOfRelay = ui::MakeTileImage(this, "imgLastPageOfRelay", {180, 492, 60, 30});
    imgNextPageOfRelay = ui::MakeTileImage(this, "imgNextPageOfRelay", {290, 492, 60, 30});
    ui::LoadImagePicture(imgLastPageOfRelay, ui::SkinPicture("PublicPic/LastPage.jpg"));
    ui::LoadImagePicture(imgNextPageOfRelay, ui::SkinPicture("PublicPic/NextPage.jpg"));
    imgLastPageOfRelay->hide();
    imgNextPageOfRelay->hide();
    relayFrame = std::make_unique<ui::SelectionFrame>(this, "shape_L_others", "shape_R_others",
                                                      "shape_T_others", "shape_B_others");
}

void OnOffDevicePanel::ConnectHandlers() {
    for (int j = 0; j < kDevicesPerPage; ++j) {
        for (const bool on : {true, false}) {
            ui::TImage* image = on ? imgRelayOn[j] : imgRelayOff[j];
            QLabel* caption = on ? lblRelayOn[j] : lblRelayOff[j];
            // relayButton[j][0] is the ON button and [1] the OFF button; the two handler methods
            // use the same indexing.
            ui::TouchButton*& button = relayButton[size_t(j)][on ? 0 : 1];
            button = new ui::TouchButton(image, caption, relayFrame.get());
            // The list is fetched when the button is touched, so it follows whichever page was
            // loaded last.
            button->OnClick([this, j, on] { RunList(on ? OnHint(j) : OffHint(j)); });
        }
    }
    connect(imgLastPageOfRelay, &ui::TImage::clicked, this, &OnOffDevicePanel::imgLastPageOfRelayClick);
    connect(imgNextPageOfRelay, &ui::TImage::clicked, this, &OnOffDevicePanel::imgNextPageOfRelayClick);
}

void OnOffDevicePanel::HideSlot(int j) {
    for (QWidget* w : std::initializer_list<QWidget*>{lblRelayName[j], imgRelayOn[j], lblRelayOn[j],
                                                      imgRelayOff[j], lblRelayOff[j]})
        w->hide();
    on_[size_t(j)].clear();
    off_[size_t(j)].clear();
}

void OnOffDevicePanel::LoadSystem(int roomID, int systemID) {
    LoadOnOffDevicePage(roomID, systemID, 1);
}

// Clears every slot, both arrows and the frame before reading. The arrows take the requested page
// as their Tag even when nothing is found.
void OnOffDevicePanel::LoadOnOffDevicePage(int roomID, int systemID, int page) {
    for (int j = 0; j < kDevicesPerPage; ++j)
        HideSlot(j);
    imgLastPageOfRelay->hide();
    imgNextPageOfRelay->hide();
    relayFrame->Hide();

    const QSqlDatabase db = Context().Database();
    const std::vector<DeviceRow> rows = ReadDevices(db, roomID, systemID);
    const int n = int(rows.size());
    ui::SetTag(imgLastPageOfRelay, page);
    ui::SetTag(imgNextPageOfRelay, page);
    // With no devices of this kind in the room, the whole panel is hidden rather than shown empty.
    if (n < 1) {
        hide();
        return;
    }
    show();
    imgNextPageOfRelay->setVisible(page < kRelayPager.PageCount(n));
    imgLastPageOfRelay->setVisible(page > 1);

    for (int i = 1; i <= n; ++i) {
        if (!kRelayPager.OnPage(i, page)) continue;
        const int j = kRelayPager.Slot(i, page);
        const DeviceRow& row = rows[size_t(i - 1)];
        // Each device shown costs two more queries, one for its ON list and one for its OFF list,
        // on every page load.
        on_[size_t(j)] = DeviceList(db, "OnOffDevice_Object_ON", roomID, systemID, row.ID);
        off_[size_t(j)] = DeviceList(db, "OnOffDevice_Object_Off", roomID, systemID, row.ID);
        // Names are keyed by room, kind and device, with a suffix per control: room 2, kind 5 and
        // device 9 give "2-5-9-R" for the name, "2-5-9-O" for the ON caption and "2-5-9-F" for the
        // OFF caption.
        const QString key = QString("%1-%2-%3").arg(roomID).arg(systemID).arg(row.ID);
        const QString section = QStringLiteral("Address_OtherOnOffDevices_Of_Room");
        lblRelayName[j]->setText(Context().Name(section, key + "-R"));
        lblRelayName[j]->show();
        for (ui::TImage* image : {imgRelayOn[j], imgRelayOff[j]}) {
            image->SetStretch(true);
            image->SetAutoSize(false);
            image->show();
        }
        LoadKindPicture(imgRelayOn[j], row.PicNameForON);
        LoadKindPicture(imgRelayOff[j], row.PicNameForOFF);
        lblRelayOn[j]->setText(Context().Name(section, key + "-O"));
        lblRelayOn[j]->show();
        lblRelayOff[j]->setText(Context().Name(section, key + "-F"));
        lblRelayOff[j]->show();
    }
}

// Steps back from the page stored in the Tag, for the room and kind that Zone() reports now.
void OnOffDevicePanel::imgLastPageOfRelayClick() {
    LoadOnOffDevicePage(Zone().RoomID(), Zone().SystemID(), ui::Tag(imgLastPageOfRelay) - 1);
}

void OnOffDevicePanel::imgNextPageOfRelayClick() {
    LoadOnOffDevicePage(Zone().RoomID(), Zone().SystemID(), ui::Tag(imgNextPageOfRelay) + 1);
}

// Goes through the slot's touch button, so a handler call takes the same path as a touch.
void OnOffDevicePanel::imgRelayOn1Click(int slot, bool on) {
    relayButton[size_t(slot)][on ? 0 : 1]->Click();
}

void OnOffDevicePanel::lblRelayOn1Click(int slot, bool on) {
    relayButton[size_t(slot)][on ? 0 : 1]->Click();
}

void OnOffDevicePanel::RunList(const QString& list) {
    // Button and caption take no touch while the list runs.
    if (list.isEmpty()) return;
    // The busy cursor lasts only while the list is being sent. An empty list returns before it
    // appears.
    const ui::BusyCursor hourglass;
    // Each row waits for its device's answer (three sends at most); the list
    // stops at the first row without one. Nothing is shown either way.
    SendObjectList(list, /*wait=*/true, /*retry=*/true);
}

} // namespace zone
