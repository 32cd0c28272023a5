// The music panel of the zone page: the room's music source, volume and play
// control as buttons. Every touch sends the room's stored rows for that
// button, each row once (volume up and down three times), without waiting;
// the panel reads nothing back.
#pragma once

#include "zone_panel.h"

#include <QString>
#include <array>
#include <memory>

class QLabel;

namespace ui {
class SelectionFrame;
class TImage;
class TouchButton;
class TUpDown;
} // namespace ui

namespace zone {

class MusicPanel : public ZonePanel {
    Q_OBJECT
  public:
    static constexpr int kSourcesPerPage = 6;
    // The TypeIDs of the volume rows.
    enum VolumeType {
        kVolumeUp = 1,
        kVolumeDown = 2,
        kVolumeMax = 3,
        kVolume75 = 4,
        kVolume50 = 5,
        kVolume25 = 6,
        kVolumeOff = 7
    };
    // The TypeIDs of the play-control rows.
    enum PlayType { kPreviousTrack = 1, kNextTrack = 2, kPlayPause = 3 };

    MusicPanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place);
    ~MusicPanel() override;

    // The music system was chosen: the first page of sources.
    void LoadSystem(int roomID, int systemID) override;

    void LoadMusicSourcePage(int page);
    void SelectMusicSource(int roomID, int sourceID);
    void SendMusicVolume(int type);
    void SendMusicPlayControl(int type);

    // The SourceID of a tile (0..5); 0 when none is shown there.
    int SourceAt(int slot) const { return sources_[size_t(slot)]; }

    // ---- Controls (named as in the form design) -----------------------------------
    QLabel* lblMusicTitle;
    QLabel* Label1;                      // the sources' heading
    QLabel* Label2;                      // the volume's heading
    QLabel* Label7;                      // the play control's heading
    std::array<ui::TImage*, 6> imgMusic; // imgMusic1 .. imgMusic6
    std::array<QLabel*, 6> lblMusic;     // lblMusic1 .. lblMusic6
    ui::TImage* imgPrevioussource;
    ui::TImage* imgNextsource;
    // Volume: Max, 75, 50, 25, Off (Tags 3..7); 50 and 25 stay hidden.
    ui::TImage *imgMax, *img75, *img50, *img25, *imgVOLOff;
    QLabel *lblMax, *lbl75, *lbl50, *lbl25, *lblVOLOff;
    ui::TUpDown* udVolume;
    // Play control (Tags 1..3).
    ui::TImage *imgPrevious, *imgNextSong, *imgPlayPause;
    std::unique_ptr<ui::SelectionFrame> musicFrame; // shape_l_music ...
    // Touch buttons: each source tile and each volume image with its caption,
    // each play image. A pressed picture or caption frames the picture until
    // the release; a button takes no touch while its command waits.
    std::array<ui::TouchButton*, 6> sourceButton;
    std::array<ui::TouchButton*, 5> volumeButton; // Max, 75, 50, 25, Off
    std::array<ui::TouchButton*, 3> playButton;   // Previous, NextSong, PlayPause

    // ---- Handlers ---------------------------------------------------------------------
    void imgMusic1Click(int slot);      // every source tile, slot 0..5
    void lblMusic1Click(int slot);      // every source caption
    void imgMaxClick(QWidget* touched); // the five volume images
    void lblMaxClick(QLabel* touched);  // the five volume captions
    void udVolumeClick(bool up);
    void imgPreviousClick(ui::TImage* touched); // the three play images
    void imgPrevioussourceClick();
    void imgNextsourceClick();

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void LoadTexts() override;

  private:
    // The touch button of a picture or caption (null for another control).
    ui::TouchButton* ButtonOf(const QWidget* control) const;
    // Sends the room's rows of a TypeID from one of the fixed tables, each
    // row repeat times in a row.
    void SendRows(const char* table, int roomID, int type, int repeat);

    std::array<int, 6> sources_{};
};

} // namespace zone
