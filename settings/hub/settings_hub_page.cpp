/*
 * Builds the settings hub from a tile list. CreateControls lays out four group headings and each
 * group's tiles, and ConnectHandlers makes each tile a touch button sharing its group's selection
 * frame. FormCreate loads the tile pictures and LoadTexts sets the captions from the language
 * file. tiles_, tileImage and tileLabel share one index k, which TileClick uses to reach the
 * tile's page. Most tiles open their page directly, while music and power meter go through
 * handlers that read the opened page's result.
 */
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

// Object names and fallback captions of the group headings, indexed 0 to 3 like Tile::group.
const char* const kGroupNames[TfrmSettingsZone::kGroups] = {"lblRoomControl", "lblCentralizedControl",
                                                            "lblSystem", "lblCommunication"};
const char* const kGroupCaptions[TfrmSettingsZone::kGroups] = {
    "Settings for room control", "Settings for centralized control", "Settings for system",
    "Settings for communication"};

} // namespace

const std::vector<TfrmSettingsZone::Tile>& TfrmSettingsZone::Tiles() {
    // Every tile's group must be 0 to 3, because it indexes the per-group counters and frames.
    // Order within a group is display order. Only the cursor and customization tiles name their
    // own text section and key.
    static const std::vector<Tile> tiles{
        {"imgRoom", "lblRoom", "ByZone/Zone/master.jpg", "Rooms", true, id::kSettingsRooms, 0},
        {"imgDevice", "lblDevice", "ByMacro/Buttons/light.jpg", "Devices", true, id::kSettingsRoomDevices, 0},
        {"imgDeviceConfig", "lblDeviceConfig", "ByMacro/MacroButtons/Manual.jpg", "Device configuration",
         true, id::kSettingsDeviceConfig, 0},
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
        {"imgCursor", "lblCursor", "PublicPic/cursor.jpg", "Cursor", false, id::kSettingsCursor, 2, "MSG_New",
         "00161"},
        {"imgCustomization", "lblCustomization", "PublicPic/ShowAndHideButton.jpg", "Customization", false,
         id::kSettingsCustomization, 2, "20100407", "00025"},
        {"imgVideo", "lblVideo", "Communication/Buttons/Video.JPG", "Video", true, id::kSettingsVideo, 3},
        {"imgPowerMeter", "lblPowerMeter", "Communication/Meters/Electricity meter.jpg", "Power meter", true,
         id::kSettingsPowerMeter, 3},
        {"imgCommunity", "lblCommunity", "Communication/Buttons/community.jpg", "Community", true,
         id::kSettingsCommunity, 3},
    };
    return tiles;
}

TfrmSettingsZone::TfrmSettingsZone(const page::PageContext& context, QWidget* parent, std::vector<Tile> tiles)
    : page::Page(context, QStringLiteral("frmSettingsZone"), page::Chrome::FullPageWithClose().WithTitle(),
                 parent),
      tiles_(std::move(tiles)) {
    Build();
}

TfrmSettingsZone::~TfrmSettingsZone() = default;

// Linear search that returns the index of the first tile whose caption name matches.
int TfrmSettingsZone::TileIndex(const QString& caption) const {
    for (size_t k = 0; k < tiles_.size(); ++k)
        if (caption == QLatin1String(tiles_[k].caption)) return int(k);
    return -1;
}

void TfrmSettingsZone::CreateControls() {
    // Four rows, one per group: its heading, then its tiles with their captions.
    constexpr int kRowTop = 102, kRowHeight = 136, kTileW = 118, kTileH = 80, kStep = 140;
    // Next free column per group, so a tile's column depends only on the earlier tiles of its own
    // group.
    int inGroup[kGroups] = {};
    for (int g = 0; g < kGroups; ++g) {
        groupLabel.push_back(ui::MakeLabel(this, QString::fromLatin1(kGroupNames[g]),
                                           {24, kRowTop + g * kRowHeight, 600, 24},
                                           ui::TextLook(17, true, Qt::AlignLeft | Qt::AlignVCenter),
                                           QString::fromLatin1(kGroupCaptions[g])));
        // Pushed in group order so that frames_[group] finds the frame named with group + 1.
        frames_.push_back(std::make_unique<ui::SelectionFrame>(
            this, QStringLiteral("shapeLeft%1").arg(g + 1), QStringLiteral("shapeRight%1").arg(g + 1),
            QStringLiteral("shapeTop%1").arg(g + 1), QStringLiteral("shapeBottom%1").arg(g + 1)));
    }
    for (const Tile& t : tiles_) {
        // Example: Device configuration is the third tile of group 0, so x = 40 + 2 * 140 = 320
        // and y = 102 + 0 + 26 = 128. Its caption sits at x 310, y 210, 138 wide.
        const int x = 40 + inGroup[t.group]++ * kStep, y = kRowTop + t.group * kRowHeight + 26;
        tileImage.push_back(ui::MakeTileImage(this, QString::fromLatin1(t.picture), {x, y, kTileW, kTileH}));
        tileLabel.push_back(ui::MakeLabel(this, QString::fromLatin1(t.caption),
                                          {x - 10, y + kTileH + 2, kTileW + 20, 22}, ui::CaptionLook(),
                                          QString::fromLatin1(t.designCaption)));
    }
}

void TfrmSettingsZone::ConnectHandlers() {
    for (size_t k = 0; k < tiles_.size(); ++k) {
        // frames_ is indexed by the tile's group, so all tiles of one group share a selection
        // frame.
        auto* button =
            new ui::TouchButton(tileImage[k], tileLabel[k], frames_[size_t(tiles_[k].group)].get());
        button->SetCaptionClicks(tiles_[k].captionOpens);
        // k is captured by value, so each button passes its own tile index.
        button->OnClick([this, k] { TileClick(int(k)); });
    }
}

void TfrmSettingsZone::FormCreate() {
    for (size_t k = 0; k < tiles_.size(); ++k) {
        const QString file = ui::SkinPicture(QString::fromLatin1(tiles_[k].file));
        // A missing picture file falls back to the blank button picture.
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
    for (size_t k = 0; k < tiles_.size(); ++k) {
        const Tile& t = tiles_[k];
        const QString design = QString::fromLatin1(t.designCaption);
        // Tiles with a textSection read that section and key. The rest read frmSettingsZone under
        // their caption's object name. The design caption is the fallback either way.
        tileLabel[k]->setText(
            t.textSection
                ? Context().Text(QString::fromLatin1(t.textSection), QString::fromLatin1(t.textKey), design)
                : Context().Text(section, QString::fromLatin1(t.caption), design));
    }
    // Set only when the chrome created a close caption.
    if (lblClose)
        lblClose->setText(
            Context().Text(QStringLiteral("Public"), QStringLiteral("00002"), QStringLiteral("Back")));
}

void TfrmSettingsZone::showEvent(QShowEvent* event) {
    page::Page::showEvent(event);
    // Focus goes to the memo only when the page has one.
    if (memo) memo->setFocus();
}

void TfrmSettingsZone::TileClick(int k) {
    // Out-of-range indexes are ignored.
    if (k < 0 || size_t(k) >= tiles_.size()) return;
    const QString pageID = QString::fromLatin1(tiles_[size_t(k)].pageID);
    // The music and power meter tiles by the pages they open.
    if (pageID == QLatin1String(id::kSettingsMusicChoice)) return imgMacro_MusicClick();
    if (pageID == QLatin1String(id::kSettingsPowerMeter)) return imgPowerMeterClick();
    // A page id not in the registry opens nothing.
    if (Context().HasPage(pageID)) Context().OpenPage(pageID, this);
}

void TfrmSettingsZone::imgMacro_MusicClick() {
    if (!Context().HasPage(page::id::kSettingsMusicChoice)) return;
    // The choice page's result picks the next page. Multi-zone opens the multi-zone music page,
    // other opens the music settings page, and any other result ends here.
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
