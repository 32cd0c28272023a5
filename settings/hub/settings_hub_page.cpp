#include "settings_hub_page.h"

#include "core/page/page_ids.h"
#include "core/ui/controls.h"
#include "core/ui/selection_frame.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/ui_state.h"
#include "core/ui/widgets.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

namespace id = page::id;

const char* const kGroupNames[TfrmSettingsZone::kGroups] = {"lblRoomControl", "lblCentralizedControl",
                                                            "lblSystem", "lblCommunication"};
const char* const kGroupCaptions[TfrmSettingsZone::kGroups] = {
    "Settings for room control", "Settings for centralized control", "Settings for system",
    "Settings for communication"};

// The tile index of the music and power meter tiles.
constexpr int kMusicTile = 8;
constexpr int kPowerMeterTile = 15;

} // namespace

const std::vector<TfrmSettingsZone::Tile>& TfrmSettingsZone::Tiles() {
    static const std::vector<Tile> tiles{
        {"imgRoom", "lblRoom", "ByZone/Zone/master.jpg", "Rooms", true, id::kSettingsRooms, 0},
        {"imgDevice", "lblDevice", "ByMacro/Buttons/light.jpg", "Devices", true, id::kSettingsRoomDevices, 0},
        {"imgDeviceConfig", "lblDeviceConfig", "ByMacro/MacroButtons/Manual.jpg", "Device configration", true,
         id::kSettingsDeviceConfig, 0},
        {"imgMacro_Buttons", "lblMacro_Buttons", "ByMacro/Buttons/marco buttons.jpg", "Macro buttons", true,
         id::kSettingsMacroButtons, 1},
        {"imgMacro_Lighting", "lblMacro_Lighting", "ByMacro/Buttons/light.jpg", "Lighting", false,
         id::kSettingsLightingMacro, 1},
        {"imgMacro_Security", "lblMacro_Security", "ByMacro/Buttons/security.jpg", "Security", true,
         id::kSettingsSecurity, 1},
        {"imgMacro_Energy", "lblMacro_Energy", "ByMacro/Buttons/ENERGY.jpg", "Energy", true, id::kSettingsAc,
         1},
        {"imgMacro_Camera", "lblMacro_Camera", "ByMacro/Buttons/CAMERA.jpg", "Camera", true,
         id::kSettingsCameras, 1},
        {"imgMacro_Music", "lblMacro_Music", "ByMacro/Buttons/MUSIC.jpg", "Music", true,
         id::kSettingsMusicChoice, 1},
        {"imgMacro_Appliance", "lblMacro_Appliance", "ByMacro/Buttons/Appliances.jpg", "Appliance", true,
         id::kSettingsAppliances, 1},
        {"imgLanguage", "lblLanguage", "Communication/Buttons/system status.jpg", "Language", true,
         id::kSettingsLanguage, 2},
        {"imgPSW_OF_Settings", "lblPSW_OF_Settings", "ByMacro/Security/disarm.jpg", "Password of settings",
         true, id::kSettingsPassword, 2},
        {"imgCursor", "lblCursor", "PublicPic/cursor.jpg", "Cursor", false, id::kSettingsCursor, 2},
        {"imgCustomization", "lblCustomization", "PublicPic/ShowAndHideButton.jpg", "Customization", false,
         id::kSettingsCustomization, 2},
        {"imgVideo", "lblVideo", "Communication/Buttons/Video.JPG", "Video", true, id::kSettingsVideo, 3},
        {"imgPowerMeter", "lblPowerMeter", "Communication/Meters/Electricity meter.jpg", "Power meter", true,
         id::kSettingsPowerMeter, 3},
        {"imgCommunity", "lblCommunity", "Communication/Buttons/community.jpg", "Community", true,
         id::kSettingsCommunity, 3},
    };
    return tiles;
}

TfrmSettingsZone::TfrmSettingsZone(const page::PageContext& context, QWidget* parent)
    : page::Page(context, QStringLiteral("frmSettingsZone"), page::Chrome::FullPageWithClose().WithTitle(),
                 parent) {
    Build();
}

TfrmSettingsZone::~TfrmSettingsZone() = default;

void TfrmSettingsZone::CreateControls() {
    // Four rows, one per group: its heading, then its tiles with their captions.
    constexpr int kRowTop = 102, kRowHeight = 136, kTileW = 118, kTileH = 80, kStep = 140;
    int inGroup[kGroups] = {};
    for (int g = 0; g < kGroups; ++g) {
        groupLabel.push_back(ui::MakeLabel(this, QString::fromLatin1(kGroupNames[g]),
                                           {24, kRowTop + g * kRowHeight, 600, 24},
                                           ui::TextLook(17, true, Qt::AlignLeft | Qt::AlignVCenter),
                                           QString::fromLatin1(kGroupCaptions[g])));
        frames_.push_back(std::make_unique<ui::SelectionFrame>(
            this, QStringLiteral("shapeLeft%1").arg(g + 1), QStringLiteral("shapeRight%1").arg(g + 1),
            QStringLiteral("shapeTop%1").arg(g + 1), QStringLiteral("shapeBottom%1").arg(g + 1)));
    }
    for (const Tile& t : Tiles()) {
        const int x = 40 + inGroup[t.group]++ * kStep, y = kRowTop + t.group * kRowHeight + 26;
        tileImage.push_back(ui::MakeTileImage(this, QString::fromLatin1(t.picture), {x, y, kTileW, kTileH}));
        tileLabel.push_back(ui::MakeLabel(this, QString::fromLatin1(t.caption),
                                          {x - 10, y + kTileH + 2, kTileW + 20, 22}, ui::CaptionLook(),
                                          QString::fromLatin1(t.designCaption)));
    }
}

void TfrmSettingsZone::ConnectHandlers() {
    for (size_t k = 0; k < Tiles().size(); ++k) {
        auto* button =
            new ui::TouchButton(tileImage[k], tileLabel[k], frames_[size_t(Tiles()[k].group)].get());
        button->SetCaptionClicks(Tiles()[k].captionOpens);
        button->OnClick([this, k] { TileClick(int(k)); });
    }
}

void TfrmSettingsZone::FormCreate() {
    for (size_t k = 0; k < Tiles().size(); ++k) {
        const QString file = ui::SkinPicture(QString::fromLatin1(Tiles()[k].file));
        if (QFile::exists(file))
            ui::LoadImagePicture(tileImage[k], file);
        else
            ui::LoadBlankButtonPicture(tileImage[k]);
    }
}

void TfrmSettingsZone::LoadTexts() {
    const QString section = QStringLiteral("frmSettingsZone");
    lblTitle->setText(Context().Text(section, QStringLiteral("lblTitle"), QStringLiteral("Settings")));
    for (int g = 0; g < kGroups; ++g)
        groupLabel[size_t(g)]->setText(Context().Text(section, QString::fromLatin1(kGroupNames[g]),
                                                      QString::fromLatin1(kGroupCaptions[g])));
    for (size_t k = 0; k < Tiles().size(); ++k)
        tileLabel[k]->setText(Context().Text(section, QString::fromLatin1(Tiles()[k].caption),
                                             QString::fromLatin1(Tiles()[k].designCaption)));
    if (lblClose)
        lblClose->setText(
            Context().Text(QStringLiteral("Public"), QStringLiteral("00002"), QStringLiteral("Back")));
    tileLabel[12]->setText(
        Context().Text(QStringLiteral("MSG_New"), QStringLiteral("00161"), QStringLiteral("Cursor")));
    tileLabel[13]->setText(
        Context().Text(QStringLiteral("20100407"), QStringLiteral("00025"), QStringLiteral("Customization")));
}

void TfrmSettingsZone::showEvent(QShowEvent* event) {
    page::Page::showEvent(event);
    if (memo) memo->setFocus();
}

void TfrmSettingsZone::TileClick(int k) {
    if (k == kMusicTile) return imgMacro_MusicClick();
    if (k == kPowerMeterTile) return imgPowerMeterClick();
    const QString pageID = QString::fromLatin1(Tiles()[size_t(k)].pageID);
    if (Context().HasPage(pageID)) Context().OpenPage(pageID, this);
}

void TfrmSettingsZone::imgMacro_MusicClick() {
    if (!Context().HasPage(page::id::kSettingsMusicChoice)) return;
    const int choice = Context().OpenPage(page::id::kSettingsMusicChoice, this);
    if (choice == page::result::kMusicMultiZone) {
        if (Context().HasPage(page::id::kSettingsMultiZoneMusic))
            Context().OpenPage(page::id::kSettingsMultiZoneMusic, this);
    } else if (choice == page::result::kMusicOther) {
        if (Context().HasPage(page::id::kSettingsMusic)) Context().OpenPage(page::id::kSettingsMusic, this);
    }
}

void TfrmSettingsZone::imgPowerMeterClick() {
    if (!Context().HasPage(page::id::kSettingsPowerMeter)) return;
    const int result = Context().OpenPage(page::id::kSettingsPowerMeter, this);
    // A saved change reaches the home page's meter reading through the
    // context (the home page reloads the meter address and its timer).
    if (page::result::DataChanged(result) && Context().meterSettingsSaved) Context().meterSettingsSaved();
}
