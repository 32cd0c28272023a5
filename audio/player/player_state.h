// What the player's replies leave for the multi-zone audio page and its
// workers: the reply flags, the current-information box, the list-read
// results; and the two views through which the replies reach the page and
// the workers.
//
// Main thread only: the reply handlers run in the receive step.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace player {

// A worker of the multi-zone pool as the reply routing sees it.
class PlayerWorkerSink {
  public:
    virtual ~PlayerWorkerSink() = default;
    virtual uint8_t PlayerSubnet() const = 0;
    virtual uint8_t PlayerDevice() const = 0;
    // A copy of the payload of a reply from or to the worker's player:
    // 0x192F, 0x027F, 0x0217 (file data goes to the transfer that owns it).
    virtual void HandleDeviceReply(const std::vector<uint8_t>& payload, uint16_t operation) = 0;
};

// Parts of the current-information box a reply gave.
enum InfoPart : unsigned {
    InfoCategoryName = 1,
    InfoSource = 2,
    InfoSongNumber = 4,
    InfoSongName = 8,
    InfoTimes = 16,
    InfoStatus = 32,
};

// The multi-zone audio page while it is open (registering it means the page
// is open). The replies ask it for the current zone and source and tell it
// what they changed in MelvaneState, after changing it.
class MelvanePageView {
  public:
    virtual ~MelvanePageView() = default;
    virtual uint8_t ZoneSubnetID() const = 0; // the current zone's player
    virtual uint8_t ZoneDeviceID() const = 0;
    virtual char SourceCode() const = 0;
    virtual bool MultiZoneMode() const { return false; }
    // The busy workers in pool order (asked only in multi-zone mode).
    virtual std::vector<PlayerWorkerSink*> BusyWorkers() { return {}; }

    // Parts of Info given by one reply (InfoPart bits). oldPlayingSong is
    // the playing song number before it (the song list follows it).
    virtual void CurrentInfoChanged(unsigned /*parts*/, int /*oldPlayingSong*/) {}
    virtual void VolumeChanged(int /*percent*/) {} // gVolume_Melvane, tkBar1 when following
    virtual void PlayModeChanged(int /*mode*/) {}  // lblPlayMode
    virtual void CurrentCategoryChanged(int /*category*/) {}
    virtual void ReplyFlagsChanged() {} // WaitingFlag or UpdatingFlag
};

// The current-information box. Initial values are those the page shows
// when it clears the box.
struct TPlayerInfo {
    QString CategoryName;    // lblCategory_Melvane
    int CategoryNumber = -1; // its Tag: the playing category, -1 none
    int Source = -1;         // lblSourceName_Melvane_CurInfo Tag: the playing source's code
    QString SourceName;
    QString SongNumberText; // lblSN_Melvane, "n/m"
    int PlayingSong = -1;   // lblSongName_Melvane Tag
    QString SongName;
    QString PlayedTime = QStringLiteral("00:00");
    QString TotalTime = QStringLiteral("00:00");
    int Progress = 0; // gMusicProgress_Melvane, 0..100
    QString PlayStatus = QStringLiteral("Stop");
    int VolumePercent = 0; // gVolume_Melvane, 0..100
    int PlayMode = 0;      // lblPlayMode Tag, 1..4 or 0
    QString PlayModeText;
    bool operator==(const TPlayerInfo&) const = default;
};

// What the list replies leave for the list reads.
struct TPlayerListResults {
    uint8_t CategoryBlockCount = 0;
    uint8_t SongBlockCount = 0;
    QByteArray CategoryRecord; // the last category record, its length bytes included
    QByteArray SongRecord;
};

struct TMelvaneState {
    MelvanePageView* Page = nullptr; // set while the page is open
    bool WaitingFlag = false;        // a single-zone command awaits its acknowledgement
    bool UpdatingFlag = false;       // the player is rebuilding its play list
    int UpdateEnds = 0;              // the player's reports that an update has ended, counted
    TPlayerInfo Info;
    TPlayerListResults Lists;
};

extern TMelvaneState MelvaneState;

// Back to the program-start values (the page pointer too).
void ResetMelvaneState();
// The box as the page clears it: all but the play mode back to the start.
void ClearCurrentInfo();

} // namespace player
