// The AC panel of the zone page: reads the room's wall panel on the status
// refresh and changes one item at a time.
#include "zone_ac.h"

#include "zone_log.h"

#include "core/bus/bus_state.h"
#include "core/bus/requests.h"
#include "core/data/database.h"
#include "core/ui/controls.h"
#include "core/ui/selection_frame.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <vector>

namespace {

// The entry after (step 1) or before (step -1) the current value in a list,
// wrapping around; the first entry when the value is not in the list;
// nothing for an empty list.
std::optional<uint8_t> Cycle(const std::vector<uint8_t>& list, uint8_t current, int step) {
    // With an empty list, no entry can be chosen, so the caller sends nothing.
    if (list.empty()) return std::nullopt;
    const auto at = std::find(list.begin(), list.end(), current);
    // A value the list does not hold restarts at the first entry, whatever the step.
    if (at == list.end()) return list.front();
    const int n = int(list.size());
    // Adding n before the modulo keeps the index non-negative when stepping back from the front.
    // For example, in the list {0, 1, 3} at value 0 with step -1, the index is (0 - 1 + 3) % 3 =
    // 2, which gives 3. A step of 0 returns the current value unchanged.
    const int next = (int(at - list.begin()) + step + n) % n;
    return list[size_t(next)];
}

// The entry at an index the wall panel reported, when its list has one.
std::optional<int> Entry(const std::vector<uint8_t>& list, uint8_t index) {
    // The index comes straight from the wall panel, so it is checked against the list length
    // rather than trusted.
    if (index >= list.size()) return std::nullopt;
    return list[index];
}

// Reads a control's Tag cut down to one byte, because every item value is sent as a byte.
uint8_t Byte(const QObject* control) {
    return uint8_t(ui::Tag(control));
}

} // namespace

namespace zone {

AcPanel::AcPanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place)
    : ZonePanel(page, parent, name, place) {}

AcPanel::~AcPanel() = default;

void AcPanel::CreateControls() {
    using ui::MakeLabel;
    using ui::MakeTileImage;
    // The power image, the caption, the arrows and their touch buttons are created here. The tags
    // and pictures are set at the end, in LoadACPanelPictures.
    const auto centre = Qt::AlignCenter;
    // power and the room temperature
    imgACOnOff = MakeTileImage(this, "imgACOnOff", {6, 4, 48, 40});
    lblACOnOff = MakeLabel(this, "lblACOnOff", {0, 44, 60, 18}, ui::CaptionLook());
    imgLogoTMP = MakeTileImage(this, "imgLogoTMP", {84, 10, 28, 28});
    lblCurTMP = MakeLabel(this, "lblCurTMP", {112, 4, 52, 40}, ui::TextLook(30, /*bold=*/true, centre));
    lblUnit3 = MakeLabel(this, "lblUnit3", {164, 8, 24, 22}, ui::TextLook(16));
    // the set point
    imgLeftTmpSet = MakeTileImage(this, "imgLeftTmpSet", {6, 72, 36, 28});
    lblTMPSetting =
        MakeLabel(this, "lblTMPSetting", {46, 66, 78, 40}, ui::TextLook(28, /*bold=*/true, centre));
    lblUnit1 = MakeLabel(this, "lblUnit1", {124, 72, 24, 22}, ui::TextLook(16));
    imgRightTmpSet = MakeTileImage(this, "imgRightTmpSet", {152, 72, 36, 28});
    // the fan speed
    imgLeftFAN = MakeTileImage(this, "imgLeftFAN", {6, 118, 36, 28});
    imgFANPic = MakeTileImage(this, "imgFANPic", {46, 110, 40, 40});
    lblFAN = MakeLabel(this, "lblFAN", {88, 118, 62, 24}, ui::CaptionLook());
    imgRightFAN = MakeTileImage(this, "imgRightFAN", {152, 118, 36, 28});
    // the mode
    imgLeftMode = MakeTileImage(this, "imgLeftMode", {6, 164, 36, 28});
    imgModePic = MakeTileImage(this, "imgModePic", {46, 156, 40, 40});
    lblMode = MakeLabel(this, "lblMode", {88, 164, 62, 24}, ui::CaptionLook());
    imgRightMode = MakeTileImage(this, "imgRightMode", {152, 164, 36, 28});
    // the set points the wall panel keeps, by mode
    lblCoolSet = MakeLabel(this, "lblCoolSet", {0, 0, 10, 10}, ui::CaptionLook());
    lblHeatSet = MakeLabel(this, "lblHeatSet", {0, 0, 10, 10}, ui::CaptionLook());
    lblCoolSet->hide();
    lblHeatSet->hide();
    // A single selection frame is shared by the power button and all six arrow buttons.
    acFrame =
        std::make_unique<ui::SelectionFrame>(this, "shape_l_ac", "shape_r_ac", "shape_t_ac", "shape_b_ac");
    powerButton = new ui::TouchButton(imgACOnOff, lblACOnOff, acFrame.get());
    for (ui::TImage* arrow :
         {imgLeftTmpSet, imgRightTmpSet, imgLeftFAN, imgRightFAN, imgLeftMode, imgRightMode})
        arrowButtons.push_back(new ui::TouchButton(arrow, nullptr, acFrame.get()));
    // This runs after the controls exist because it tags the arrows and calls ShowACControls on
    // them.
    LoadACPanelPictures();
}

void AcPanel::ConnectHandlers() {
    // Power always sends direction 0. SendACControl relies on that value to redraw after a power
    // change.
    powerButton->OnClick([this] { SendACControl(kPower, 0); });
    for (ui::TouchButton* button : arrowButtons) {
        ui::TImage* arrow = button->Picture();
        // Each button's arrow picks its item. The Tag is read when the click happens, so it is the
        // direction set in LoadACPanelPictures.
        if (arrow == imgLeftTmpSet || arrow == imgRightTmpSet)
            button->OnClick([this, arrow] { SendSetPoint(arrow); });
        else if (arrow == imgLeftFAN || arrow == imgRightFAN)
            button->OnClick([this, arrow] { SendACControl(kFan, ui::Tag(arrow)); });
        else
            button->OnClick([this, arrow] { SendACControl(kMode, ui::Tag(arrow)); });
    }
}

// Finds the touch button that wraps an arrow image. It returns null for an image no button wraps,
// so the click handlers then do nothing.
ui::TouchButton* AcPanel::ArrowButton(const ui::TImage* arrow) const {
    for (ui::TouchButton* button : arrowButtons)
        if (button->Picture() == arrow) return button;
    return nullptr;
}

void AcPanel::LoadTexts() {
    // This is the same caption that PowerText gives for any power other than 1.
    lblACOnOff->setText(Context().Text("ZoneControl", "00002"));
}

void AcPanel::LoadACPanelPictures() {
    // The power tags hold kPowerNotRead until the first status read. SendACControl treats that
    // value as on.
    AcPanelState.AcPower = 0;
    ui::SetTag(imgACOnOff, kPowerNotRead);
    ui::SetTag(lblACOnOff, kPowerNotRead);
    ui::LoadImagePicture(imgACOnOff, ui::SkinPicture("ByZone/AC/ONOFF.jpg"));
    ui::LoadImagePicture(imgLogoTMP, ui::SkinPicture("ByZone/AC/Power.jpg"));
    ui::SetTag(imgLeftTmpSet, kDown);
    ui::SetTag(imgRightTmpSet, kUp);
    ui::SetTag(imgLeftFAN, kFanPrevious);
    ui::SetTag(imgRightFAN, kFanNext);
    ui::SetTag(imgLeftMode, kModePrevious);
    ui::SetTag(imgRightMode, kModeNext);
    // With power 0, the fan, mode and set-point controls stay hidden until a status read shows
    // them.
    ShowACControls(0, 0);
    for (ui::TImage* left : {imgLeftTmpSet, imgLeftFAN, imgLeftMode})
        ui::LoadImagePicture(left, ui::SkinPicture("ByZone/AC/Left.jpg"));
    for (ui::TImage* right : {imgRightTmpSet, imgRightFAN, imgRightMode})
        ui::LoadImagePicture(right, ui::SkinPicture("ByZone/AC/Right.jpg"));
}

QString AcPanel::PowerText(int power) const {
    // Only 1 counts as on. Both 0 and kPowerNotRead give the off caption.
    return Context().Text("ZoneControl", power == 1 ? "00001" : "00002");
}

void AcPanel::LoadRoom(int roomID) {
    LoadACPanel(roomID);
}

void AcPanel::RefreshStatus(int roomID) {
    ReadACStatus(roomID);
}

void AcPanel::LoadACPanel(int roomID) {
    // Every address field is cleared before the query. This way, a room without an AC panel, or a
    // failed query, leaves no address from the previous room.
    AcPanelState.AcPanelPresent = false;
    AcPanelState.AcSubnet = 0;
    AcPanelState.AcDevice = 0;
    subnet_ = device_ = 0;
    ACStatusRead = false;
    lblACOnOff->setText(Context().Text("ZoneControl", "00000"));
    // ACStatusRead is false again at this point. The next SendACControl therefore reads the new
    // room's unit before sending.
    powerButton->SetEnabled(false); // until the unit's state was read
    ShowACControls(0, 0);

    QSqlQuery query(Context().Database());
    if (!data::PrepareExec(
            query, "select SubNetID, DeviceID from Address_Panel_with_AC_Of_Room where RoomID=?", {roomID}))
        qCWarning(lcZone) << "AC panel:" << query.lastError().text();
    // A failed query is not active and ends here too, so the panel is hidden as if the room had
    // none.
    if (!query.isActive() || !query.next()) {
        hide();
        return;
    }
    show();
    AcPanelState.AcPanelPresent = true;
    // The address is kept twice: subnet_ and device_ are used for every send, and AcPanelState
    // holds a copy.
    subnet_ = AcPanelState.AcSubnet = uint8_t(query.value(0).toInt());
    device_ = AcPanelState.AcDevice = uint8_t(query.value(1).toInt());
}

bool AcPanel::ReadACStatus(int roomID) {
    // No read is made while another window is active, while the room has no panel, or after the
    // back button asked to stop reads.
    if (!Zone().IsActiveForm() || !AcPanelState.AcPanelPresent || BusCloseFlags.ZoneReadStop) return false;
    // Pending events run before the guard is taken. A room chosen by a touch in that time makes
    // the room check below fail.
    QCoreApplication::processEvents();
    // Every reply is shown only while the page still shows the room.
    const page::PageGuard guard(&OwnerPage(), roomID, {});
    if (!guard.Holds() || Zone().RoomID() != roomID) return false;
    // The address is copied once, so each request of this read goes to the same unit.
    const uint8_t s = subnet_, d = device_;
    if (!SendWaitOpE120(s, d, /*retry=*/false) || !guard.Holds()) return false;
    // The order of requests matters here. When the limits request fails, fixed limits are taken
    // from AcTempUnit: 0 gives the Celsius ranges and 1 the Fahrenheit ones. Any other unit keeps
    // the previous limits.
    if (!SendWaitOp1900(s, d, /*wait=*/true, /*retry=*/true)) {
        // The limits a wall panel of that unit keeps.
        if (AcPanelState.AcTempUnit == 0) {
            AcPanelState.AcCoolMin = 18, AcPanelState.AcCoolMax = 30;
            AcPanelState.AcHeatMin = 4, AcPanelState.AcHeatMax = 19;
        } else if (AcPanelState.AcTempUnit == 1) {
            AcPanelState.AcCoolMin = 64, AcPanelState.AcCoolMax = 86;
            AcPanelState.AcHeatMin = 39, AcPanelState.AcHeatMax = 79;
        }
    }
    // Each wait can process events, so the stop flag and the guard are checked again after every
    // request. This keeps a reply from being shown in another room's page.
    if (BusCloseFlags.ZoneReadStop || !guard.Holds()) return false;
    QCoreApplication::processEvents();
    if (!SendWaitOpE124(s, d, /*retry=*/false) || BusCloseFlags.ZoneReadStop || !guard.Holds()) return false;
    if (!SendWaitOpE0EC(s, d, /*retry=*/false) || !guard.Holds()) return false;
    // The display and ACStatusRead change only after all four requests succeeded.
    ShowACStatus();
    ACStatusRead = true;
    return true;
}

void AcPanel::ShowACStatus() {
    const TAcPanelState& ac = AcPanelState;
    powerButton->SetEnabled(true);
    // Any unit other than 1 is shown as C.
    const QString unit = ac.AcTempUnit == 1 ? "F" : "C";
    lblUnit3->setText(unit);
    lblUnit1->setText(unit);
    const QString current = QString::number(ac.AcCurrentTemp);
    // The label is set only when the text changed, so an unchanged temperature is not redrawn on
    // each refresh.
    if (lblCurTMP->text() != current) lblCurTMP->setText(current);
    lblACOnOff->setText(PowerText(ac.AcPower));
    // The power, cooling and heating set points are kept in Tags. SendACControl and State read
    // them from there.
    ui::SetTag(imgACOnOff, ac.AcPower);
    ui::SetTag(lblACOnOff, ac.AcPower);
    ui::SetTag(lblCoolSet, ac.AcCoolSetPoint);
    ui::SetTag(lblHeatSet, ac.AcHeatSetPoint);
    // An index past the wall panel's list leaves that part of the display.
    const std::optional<int> mode = Entry(ac.AcModeList, ac.AcModeIndex);
    const std::optional<int> fan = Entry(ac.AcFanList, ac.AcFanIndex);
    // The set point is shown first, from the mode's hidden label. When the mode index is out of
    // range, ShowACControls keeps the mode already shown.
    if (mode) ShowACSetPointForMode(*mode);
    if (fan) ShowACFan(*fan);
    if (mode) ShowACMode(*mode);
    ShowACControls(ac.AcPower, mode ? *mode : ui::Tag(lblMode));
}

void AcPanel::ShowACMode(int mode) {
    static const char* const kPictures[] = {"CoolMode.jpg", "HeatMode.jpg", "FANMode.jpg", "AutoMode.jpg"};
    // A mode outside 0 to 3 keeps the old text and picture but is still stored in the Tag. The
    // text key is the mode in five digits, so 2 gives "00002".
    if (mode >= 0 && mode <= 3) {
        lblMode->setText(Context().Text("ACMode", QString::asprintf("%.5d", mode)));
        ui::LoadImagePicture(imgModePic, ui::SkinPicture(QString("ByZone/AC/") + kPictures[mode]));
    }
    ui::SetTag(lblMode, mode);
}

void AcPanel::ShowACFan(int fan) {
    static const char* const kPictures[] = {"AutoFAN.jpg", "HI.jpg", "Medium.jpg", "Low.jpg"};
    // Fan values are handled the same way as modes. Values outside 0 to 3 update only the Tag.
    if (fan >= 0 && fan <= 3) {
        lblFAN->setText(Context().Text("FAN", QString::asprintf("%.5d", fan)));
        ui::LoadImagePicture(imgFANPic, ui::SkinPicture(QString("ByZone/AC/") + kPictures[fan]));
    }
    ui::SetTag(lblFAN, fan);
}

void AcPanel::ShowACControls(int power, int mode) {
    // Power off hides the fan, mode and set-point controls. The auto mode hides only the set
    // point, since it has none to adjust.
    const bool on = power != 0;
    for (QWidget* w : std::initializer_list<QWidget*>{lblFAN, imgFANPic, imgLeftFAN, imgRightFAN, lblMode,
                                                      imgModePic, imgLeftMode, imgRightMode})
        w->setVisible(on);
    for (QWidget* w : std::initializer_list<QWidget*>{lblTMPSetting, imgLeftTmpSet, imgRightTmpSet, lblUnit1})
        w->setVisible(on && mode != kAuto);
}

void AcPanel::ShowACSetPointForMode(int mode) {
    const QLabel* from = nullptr;
    // The fan-only mode shows the cooling set point. Auto and unknown modes return and leave the
    // shown set point unchanged.
    if (mode == kCool || mode == kFanOnly)
        from = lblCoolSet;
    else if (mode == kHeat)
        from = lblHeatSet;
    if (!from) return;
    ui::SetTag(lblTMPSetting, ui::Tag(from));
    lblTMPSetting->setText(QString::number(ui::Tag(from)));
}

bool AcPanel::SendACControl(int item, int direction) {
    // The status timer is paused for the whole send, so a refresh cannot interleave with it. The
    // scope guard restarts the timer on every return path.
    Zone().SetStatusTimer(false);
    const auto resume = qScopeGuard([this] { Zone().SetStatusTimer(true); });
    if (!ACStatusRead && !ReadACStatus(Zone().RoomID())) return false; // never read: nothing is sent

    // The current values come from the control Tags. Only the changed item's value is sent, but
    // all of them are written back after success.
    uint8_t power = Byte(imgACOnOff), cool = Byte(lblCoolSet), heat = Byte(lblHeatSet), fan = Byte(lblFAN),
            mode = Byte(lblMode);
    const TAcPanelState& ac = AcPanelState;
    uint8_t value = 0;
    switch (item) {
    case kPower:
        // A value of 2 (not read) counts as on, so the toggle sends 0.
        power = power == 0 ? 1 : 0; // a power not yet read counts as on
        value = power;
        break;
    case kCoolSetPoint:
    case kHeatSetPoint: {
        uint8_t& point = item == kCoolSetPoint ? cool : heat;
        // Only kDown or kUp move the point. The byte arithmetic wraps 0 - 1 to 255, which the
        // range check then rejects.
        if (direction == kDown)
            point = uint8_t(point - 1);
        else if (direction == kUp)
            point = uint8_t(point + 1);
        const uint8_t min = item == kCoolSetPoint ? ac.AcCoolMin : ac.AcHeatMin;
        const uint8_t max = item == kCoolSetPoint ? ac.AcCoolMax : ac.AcHeatMax;
        // Points outside the limits are not sent. For example, cool 18 with minimum 18 and Down
        // gives 17, so the function returns false and the display stays unchanged.
        if (point < min || point > max) return false;
        value = point;
        break;
    }
    case kFan: {
        // The arrow's direction picks the step. Any other direction gives 0, so the current fan
        // value, or the first entry, is sent.
        const int step = direction == kFanPrevious ? -1 : direction == kFanNext ? 1 : 0;
        const std::optional<uint8_t> next = Cycle(ac.AcFanList, fan, step);
        if (!next) return false;
        fan = value = *next;
        break;
    }
    case kMode: {
        const int step = direction == kModePrevious ? -1 : direction == kModeNext ? 1 : 0;
        const std::optional<uint8_t> next = Cycle(ac.AcModeList, mode, step);
        if (!next) return false;
        mode = value = *next;
        break;
    }
    default:
        // Item 0 comes from SendSetPoint in a mode with no set point, and it ends here without
        // sending anything.
        return false;
    }

    // The guard is taken before the wait so the check can tell whether the room changed while the
    // send was in progress.
    const page::PageGuard guard = OwnerPage().Guard();
    if (!SendWaitOpE3D8(subnet_, device_, uint8_t(item), value, /*wait=*/true, /*retry=*/true)) return false;
    if (!guard.Holds()) return true; // accepted, but the page shows another room by now
    // These values are the ones sent, not ones read back from the unit. The next status refresh
    // replaces them.
    ui::SetTag(lblCoolSet, cool);
    ui::SetTag(lblHeatSet, heat);
    ui::SetTag(imgACOnOff, power);
    ui::SetTag(lblACOnOff, power);
    ShowACSetPointForMode(mode);
    // The redraw is chosen by direction, not by item. Set-point arrows fall to default because the
    // set point was already shown above.
    switch (direction) {
    case 0: // power
        ShowACControls(power, mode);
        // Pending events run first, so the controls that were just shown or hidden are handled
        // before the caption changes.
        QCoreApplication::processEvents();
        lblACOnOff->setText(PowerText(power));
        break;
    case kFanPrevious:
    case kFanNext:
        ShowACFan(fan);
        break;
    case kModePrevious:
    case kModeNext:
        ShowACControls(power, mode);
        ShowACMode(mode);
        ShowACSetPointForMode(mode);
        break;
    default:
        break;
    }
    return true;
}

// Built from the control Tags and label texts, so it reflects what is on screen. An empty
// temperature label gives 0.
AcPanel::Shown AcPanel::State() const {
    Shown s;
    s.Present = AcPanelState.AcPanelPresent;
    s.StatusRead = ACStatusRead;
    s.SubNetID = subnet_;
    s.DeviceID = device_;
    s.Power = ui::Tag(imgACOnOff);
    s.Mode = ui::Tag(lblMode);
    s.Fan = ui::Tag(lblFAN);
    s.CoolSetPoint = ui::Tag(lblCoolSet);
    s.HeatSetPoint = ui::Tag(lblHeatSet);
    s.SetPoint = ui::Tag(lblTMPSetting);
    s.CurrentTemperature = lblCurTMP->text().toInt();
    s.Fahrenheit = lblUnit1->text() == "F";
    return s;
}

// ---- Handlers --------------------------------------------------------------------------

// Image, caption and arrows take no touch while their command waits (their
// touch buttons).
void AcPanel::imgACOnOffClick() {
    powerButton->Click();
}

void AcPanel::imgLeftTmpSetClick(ui::TImage* arrow) {
    if (ui::TouchButton* button = ArrowButton(arrow)) button->Click();
}

void AcPanel::imgLeftFANClick(ui::TImage* arrow) {
    if (ui::TouchButton* button = ArrowButton(arrow)) button->Click();
}

void AcPanel::imgLeftModeClick(ui::TImage* arrow) {
    if (ui::TouchButton* button = ArrowButton(arrow)) button->Click();
}

void AcPanel::SendSetPoint(ui::TImage* arrow) {
    // The set point of the mode shown; auto has none.
    const int mode = ui::Tag(lblMode);
    // The auto mode has no set point to change, so arrows do nothing there.
    if (mode == kAuto) return;
    // The fan-only mode moves the cooling set point. Unknown modes give item 0, which
    // SendACControl rejects.
    const int item = mode == kHeat ? kHeatSetPoint : (mode == kCool || mode == kFanOnly) ? kCoolSetPoint : 0;
    SendACControl(item, ui::Tag(arrow));
}

} // namespace zone
