// The panels of the multi-zone player page: the zone and source bar, the
// category and song lists, the current information with the transport,
// volume and mode controls, the message panel and the waiting panel. Each
// makes its controls under their design names; the page binds them.
#pragma once

#include "core/page/page.h"
#include "core/ui/selection_frame.h"

#include <array>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QProgressBar;
class QSlider;

namespace ui {
class TImage;
class TouchButton;
} // namespace ui

namespace player {

// Zone and source: their names, their choice buttons and the update button.
class MelvaneZoneBar : public page::Panel {
    Q_OBJECT
  public:
    using page::Panel::Panel;
    QLabel* lblZoneName_Melvane = nullptr; // Tag: the zone ID, -1 none
    QLabel* lblSourceName_Melvane = nullptr;
    ui::TouchButton* ZoneSelect = nullptr;     // imgZoneSelect_Melvane, lblZoneSelect_Melvane
    ui::TouchButton* SourceSelect = nullptr;   // imgSourceSelect_Melvane, lblSourceSelect_Melvane
    ui::TouchButton* Update = nullptr;         // imgUpdateMelvane, lblUpdateMelvane
    std::unique_ptr<ui::SelectionFrame> Frame; // the touched button

  protected:
    void CreateControls() override;
};

// The categories six at a time and the songs of one category eight at a time.
class MelvaneListPanel : public page::Panel {
    Q_OBJECT
  public:
    using page::Panel::Panel;
    std::array<QLabel*, 6> lblCategory{};       // lblCategory1..6, Tag: the category number
    std::array<QLabel*, 8> lblSong{};           // lblSong1..8, Tag: the song number
    std::array<ui::TouchButton*, 6> Category{}; // lblCategory1..6 as touch buttons
    std::array<ui::TouchButton*, 8> Song{};     // lblSong1..8 as touch buttons
    ui::TImage* imgPrePlayList_Melvane = nullptr;
    ui::TImage* imgNextPlayList_Melvane = nullptr;
    ui::TImage* imgPreSongPage_Melvane = nullptr;
    ui::TImage* imgNextSongPage_Melvane = nullptr;
    QLabel* lblCategoryPageOfTotal_Melvane = nullptr;
    QLabel* lblSongPageOfTotal_Melvane = nullptr;
    QFrame* bvlSeperator_Category = nullptr; // its left edge bounds the category captions
    QFrame* bvlReference_CurInfo = nullptr;  // its left edge bounds the song captions

  protected:
    void CreateControls() override;
};

// What plays: source, category, song, times, status and volume; the
// transport buttons, the volume bar, mute and the play mode.
class MelvaneInfoPanel : public page::Panel {
    Q_OBJECT
  public:
    using page::Panel::Panel;
    QLabel* lblSourceName_Melvane_CurInfo = nullptr;
    QLabel* lblCategory_Melvane = nullptr;
    QLabel* lblSN_Melvane = nullptr;
    QLabel* lblSongName_Melvane = nullptr;
    QProgressBar* gVolume_Melvane = nullptr;
    QLabel* lblPlayedTime_Melvane = nullptr;
    QLabel* lblTotalTime_Melvane = nullptr;
    QProgressBar* gMusicProgress_Melvane = nullptr;
    QLabel* lblPlayMode = nullptr; // Tag: the play mode, 0 unknown
    QLabel* lblPlayStatus_Melvane = nullptr;
    ui::TImage* imgPreSong_Melvane = nullptr;
    ui::TImage* imgPlay_Melvane = nullptr;
    ui::TImage* imgStop_Melvane = nullptr;
    ui::TImage* imgNextSong_Melvane = nullptr;
    ui::TouchButton* PreSong = nullptr;
    ui::TouchButton* Play = nullptr;
    ui::TouchButton* Stop = nullptr;
    ui::TouchButton* NextSong = nullptr;
    QSlider* tkBar1 = nullptr; // 0..100, 100 loudest
    ui::TImage* imgVolumeDecrease = nullptr;
    QLabel* lblDecrease = nullptr;
    ui::TImage* imgVolumeIncrease = nullptr;
    QLabel* lblIncrease = nullptr;
    ui::TouchButton* VolumeDown = nullptr; // imgVolumeDecrease, lblDecrease
    ui::TouchButton* VolumeUp = nullptr;   // imgVolumeIncrease, lblIncrease
    QCheckBox* chkMute = nullptr;
    ui::TImage* imgMute = nullptr;             // hidden; its picture follows the volume
    ui::TouchButton* SelectMode = nullptr;     // imgSelectMode, lblSelectPlayMode
    std::unique_ptr<ui::SelectionFrame> Frame; // the touched button

  protected:
    void CreateControls() override;
};

// The self-closing message panel of a command the player did not answer.
class MelvaneMessagePanel : public page::Panel {
    Q_OBJECT
  public:
    using page::Panel::Panel;
    QLabel* lblMsgTips = nullptr;
    QLabel* lblTips = nullptr;        // the countdown
    ui::TouchButton* MsgOK = nullptr; // imgMsgOK, lblMsgOK

  protected:
    void CreateControls() override;
};

// "Getting data..." and the play-list update's wait.
class MelvaneUpdatingPanel : public page::Panel {
    Q_OBJECT
  public:
    using page::Panel::Panel;
    QLabel* lblPbTips = nullptr;

  protected:
    void CreateControls() override;
};

} // namespace player
