/*
 * Switches every AC panel read from the database through one of six buttons. Each button runs
 * RunAcPreset, which sends 0xE3D8 items panel by panel and waits for each reply. LoadTables fills
 * the unit letter, the four preset temperatures and the panel list, and LoadTexts puts the
 * temperatures into the preset captions. Buttons are numbered by Tag 1 to 6; kButtonDesign,
 * imgButton and lblButton are indexed by Tag - 1. stop_ is set by done and ends a run before its
 * next panel.
 */
#include "macro_ac_presets.h"

#include "macro_log.h"

#include "core/bus/requests.h"
#include "core/data/database.h"
#include "core/ui/controls.h"
#include "core/ui/selection_frame.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <exception>

namespace {

// The AC control operation's items.
constexpr uint8_t kItemPower = 3, kItemCoolSetPoint = 4, kItemMode = 6, kItemHeatSetPoint = 7;
// The mode values sent with kItemMode: cooling for Cold and Cool, heating for Hot and Warm.
constexpr uint8_t kModeCool = 0, kModeHeat = 1;

struct ButtonDesign {
    const char* tile;
    const char* caption;
    const char* picture; // under the skin's ByMacro/AC
    const char* text;    // [MacroAC] key
    QRect place;
};

constexpr int kTile = 120;
// The rows are in Tag order, so row k is the button with Tag k + 1. The four presets come first,
// matching IsPreset.
const ButtonDesign kButtonDesign[TfrmMacroEnergy::kButtons] = {
    {"imgCold", "lblCold", "Cold.jpg", "00003", {142, 340, kTile, kTile}},
    {"imgCool", "lblCool", "cool.jpg", "00004", {352, 340, kTile, kTile}},
    {"imgHot", "lblHot", "hot.jpg", "00005", {562, 340, kTile, kTile}},
    {"imgWarm", "lblWarm", "warm.jpg", "00006", {772, 340, kTile, kTile}},
    {"imgAllON", "lblAllOn", "AC on.jpg", "00001", {352, 110, kTile, kTile}},
    {"imgAllOff", "lblAllOff", "AC off.jpg", "00002", {562, 110, kTile, kTile}},
};

bool IsPreset(int tag) {
    return tag >= TfrmMacroEnergy::kCold && tag <= TfrmMacroEnergy::kWarm;
}

} // namespace

TfrmMacroEnergy::TfrmMacroEnergy(const page::PageContext& context, QWidget* parent)
    : page::Page(context, QStringLiteral("frmMacroEnergy"), page::Chrome::FullPageWithClose().WithTitle(),
                 parent) {
    Build();
}

TfrmMacroEnergy::~TfrmMacroEnergy() = default;

void TfrmMacroEnergy::CreateControls() {
    for (int k = 0; k < kButtons; ++k) {
        const ButtonDesign& d = kButtonDesign[k];
        imgButton[k] = ui::MakeTileImage(this, d.tile, d.place);
        // The caption is 80 pixels wider than its tile and starts 6 pixels below it. The Cold tile
        // at (142,340) gets a 200-wide caption at (102,465).
        lblButton[k] =
            ui::MakeLabel(this, d.caption, {d.place.x() - 40, d.place.bottom() + 6, kTile + 80, 28},
                          ui::CaptionLook(Qt::AlignHCenter | Qt::AlignTop));
        ui::SetTag(imgButton[k], k + 1);
        ui::SetTag(lblButton[k], k + 1);
    }
    frame = std::make_unique<ui::SelectionFrame>(this, "shapeLeft", "shapeRight", "shapeTop", "shapeBottom");
}

void TfrmMacroEnergy::ConnectHandlers() {
    for (int k = 0; k < kButtons; ++k) {
        button[k] = new ui::TouchButton(imgButton[k], lblButton[k]);
        // The Tag is read at click time and passed to Run, which checks its range again.
        button[k]->OnClick([this, k] { Run(ui::Tag(imgButton[k])); });
    }
}

void TfrmMacroEnergy::FormCreate() {
    // Cleared so that a stop left by an earlier done does not block new runs.
    stop_ = false;
    if (memo) memo->clear();
    LoadPictures();
    LoadTables();
}

void TfrmMacroEnergy::LoadPictures() {
    for (int k = 0; k < kButtons; ++k) {
        const QString file = ui::SkinPicture(QStringLiteral("ByMacro/AC/") + kButtonDesign[k].picture);
        if (!ui::LoadImagePicture(imgButton[k], file)) qCDebug(lcMacro) << "picture missing:" << file;
    }
}

void TfrmMacroEnergy::LoadTexts() {
    lblTitle->setText(Context().Text("MacroAC", "00000"));
    const uint8_t presets[4] = {ColdTem, CoolTem, HotTem, WarmTem};
    for (int k = 0; k < kButtons; ++k) {
        QString text = Context().Text("MacroAC", kButtonDesign[k].text);
        // presets[k] is read only for k from 0 to 3, the preset buttons. With CoolTem 24 and unit
        // C, the Cool caption ends in (24C).
        if (IsPreset(k + 1)) text += "(" + QString::number(presets[k]) + UnitLetter + ")";
        lblButton[k]->setText(text);
    }
}

void TfrmMacroEnergy::LoadTables() {
    UnitLetter = QStringLiteral("C");
    // Reset first, so a missing or empty table leaves 0 and the letter C rather than values from
    // an earlier load.
    ColdTem = CoolTem = HotTem = WarmTem = 0;
    AcDevices.clear();
    // A table that cannot be read ends the loading; what was read stays.
    QSqlQuery query(Context().Database());
    if (!::data::PrepareExec(query, "select Unit from Macro_AC_Unit")) {
        qCWarning(lcMacro) << "AC unit:" << query.lastError().text();
        return;
    }
    // Only the first row counts. A Unit of 1 selects F; any other value, or no row at all, keeps
    // C.
    if (query.next() && query.value(0).toInt() == 1) UnitLetter = QStringLiteral("F");
    if (!::data::PrepareExec(query, "select ColdTem, CoolTem, HotTem, WarmTem from Macro_AC_Temperature")) {
        qCWarning(lcMacro) << "AC temperatures:" << query.lastError().text();
        return;
    }
    if (query.next()) {
        // Sent as bytes.
        ColdTem = uint8_t(query.value(0).toInt());
        CoolTem = uint8_t(query.value(1).toInt());
        HotTem = uint8_t(query.value(2).toInt());
        WarmTem = uint8_t(query.value(3).toInt());
    }
    if (!::data::PrepareExec(query, "select distinct SubNetID, DeviceID from Macro_AC_Device_Addr")) {
        qCWarning(lcMacro) << "AC panels:" << query.lastError().text();
        return;
    }
    while (query.next()) {
        TACDevice device;
        device.SubNetID = uint8_t(query.value(0).toInt());
        device.DeviceID = uint8_t(query.value(1).toInt());
        // Each panel carries its own copy of the preset temperatures read above, and RunAcPreset
        // sends these copies.
        device.Cold = ColdTem;
        device.Cool = CoolTem;
        device.Hot = HotTem;
        device.Warm = WarmTem;
        device.Reserved = 0;
        AcDevices.push_back(device);
    }
}

bool TfrmMacroEnergy::RunAcPreset(int button, const QString& caption) {
    if (button < 1 || button > kButtons) return false;
    // The pressed tile is framed before any sending starts.
    frame->Show(imgButton[size_t(button - 1)]);
    const QPointer<TfrmMacroEnergy> alive(this);
    // A nested run may change nothing of the list this run walks.
    const std::vector<TACDevice> devices = AcDevices;
    for (const TACDevice& device : devices) {
        // Checked before each panel. A deleted page or a done stops the run, which returns false
        // with no memo line.
        if (!alive || stop_) return false;
        const uint8_t s = device.SubNetID, d = device.DeviceID;
        // Each item waits for its reply before the next: power, mode, set point.
        bool ok = SendWaitOpE3D8(s, d, kItemPower, button == kAllOff ? 0 : 1);
        if (ok && (button == kCold || button == kCool))
            ok = SendWaitOpE3D8(s, d, kItemMode, kModeCool) &&
                 SendWaitOpE3D8(s, d, kItemCoolSetPoint, button == kCold ? device.Cold : device.Cool);
        if (ok && (button == kHot || button == kWarm))
            ok = SendWaitOpE3D8(s, d, kItemMode, kModeHeat) &&
                 SendWaitOpE3D8(s, d, kItemHeatSetPoint, button == kHot ? device.Hot : device.Warm);
        if (!alive) return false;
        // The first panel that fails ends the run with one memo line naming its subnet and device.
        // Panels after it get nothing.
        if (!ok) {
            AddMemo(caption + "," + Context().Text("Public", "00004") + "(" +
                    Context().Text("frmSettings_Channel_Setup", "Label5") + QString::number(s) + "," +
                    Context().Text("frmSettings_Channel_Setup", "Label6") + QString::number(d) + ")");
            return false;
        }
    }
    if (!alive || stop_) return false;
    // All Off hides the four preset buttons, and Run ignores hidden tiles until All On shows them
    // again.
    if (button == kAllOn || button == kAllOff) {
        for (int k = kCold; k <= kWarm; ++k) {
            imgButton[size_t(k - 1)]->setVisible(button == kAllOn);
            lblButton[size_t(k - 1)]->setVisible(button == kAllOn);
        }
    }
    AddMemo(caption + "," + Context().Text("Public", "00003"));
    return true;
}

void TfrmMacroEnergy::imgColdClick(int tag) {
    if (tag >= 1 && tag <= kButtons) button[size_t(tag - 1)]->Click();
}

void TfrmMacroEnergy::lblColdClick(int tag) {
    if (tag >= 1 && tag <= kButtons) button[size_t(tag - 1)]->Click();
}

void TfrmMacroEnergy::Run(int tag) {
    // Tile and caption take no touch while their run goes on. A closing page
    // starts nothing.
    if (tag < 1 || tag > kButtons || imgButton[size_t(tag - 1)]->isHidden() || Closing()) return;
    const ui::BusyCursor hourglass;
    // An exception from the run is logged and dropped, so it never leaves the click handler.
    try {
        RunAcPreset(tag, lblButton[size_t(tag - 1)]->text());
    } catch (const std::exception& e) {
        qCWarning(lcMacro) << "AC preset failed:" << e.what();
    }
}

void TfrmMacroEnergy::done(int result) {
    // Set before the base done closes the page, so a run waiting on a reply stops at its next
    // check.
    stop_ = true;
    page::Page::done(result);
}
