// The video client without its window: settings and ini files, the two
// lists, the bus endpoint, the handlers of the panel's send-outs, playback
// with repeat modes, and the command rows run when the player changes state.
// Everything runs on the main thread; the window shows what this object holds
// and follows its signals.
#pragma once

#include "client_bus.h"
#include "media_lists.h"
#include "playable.h"
#include "videoclient/mpv/media_player.h"

#include "core/bus/sendout_codec.h"
#include "core/ui/ini_file.h"

#include <QObject>
#include <QSqlDatabase>
#include <QTimer>
#include <array>
#include <deque>

class QWidget;

namespace videoclient {

inline constexpr char kConnection[] = "VideoClientConnection";

// The settings and run-time values of the client.
struct TVideoClientState {
    QString LocalIPText;
    int VideoRepeatMode = 2; // 0 off, 1 one item, 2 the list; a stored other integer is kept
    int MusicRepeatMode = 2;
    uint8_t CurrentKind = 0; // 0 video, 3 online TV: what the player holds
    std::vector<ShareMount> Mounts;
};

// The status bar's six panels.
enum StatusPanel { kStateText = 0, kAddress = 1, kLocalAddress = 2, kCurrentItem = 4, kPlayMode = 5 };

// The window's part in taking the player full screen.
class FullScreenHost {
  public:
    virtual ~FullScreenHost() = default;
    virtual bool WindowMaximized() const = 0;
    virtual bool PlayerFullScreen() const = 0;
    virtual void MaximizeAndFocusPlayer() = 0;
    virtual void MakePlayerFullScreen() = 0;
    // Back from full screen, the lists and the status bar showing.
    virtual void LeavePlayerFullScreen() = 0;
};

// One command row of CMD_of_control.
struct StateCommand {
    uint8_t subnet = 0, device = 0, commandType = 0;
    uint16_t first = 0, second = 0, third = 0;
    int delaySeconds = 0;
};

class VideoClient : public QObject {
    Q_OBJECT
  public:
    explicit VideoClient(MediaPlayer* player, QObject* parent = nullptr);
    ~VideoClient() override;

    // ---- Start-up, settings and shut-down -----------------------------------------

    // Opens config/DB.db (which must exist); false with an error shown.
    bool OpenDatabase();
    // Finishes the changes of the lists that a kill or a power cut ended
    // between their commit and their ini file: the record config/DB.db holds
    // puts the file in place, and what a change that never committed
    // prepared beside the list files is dropped. After OpenDatabase, before
    // the ini files are read.
    void FinishCutOffSaves();
    // Opens Config/System.ini, Videolist.ini, OnlineTVList.ini and
    // MusicList.ini, creating the last two empty when missing.
    void OpenIniFiles();
    // Adds the table OnlineTVListNeeded when it is missing.
    void CreateOnlineTVTable();
    void LoadLists();
    // Reads the client address, volume, mute, play modes and shares, and
    // chooses the local address. False when the computer has no address.
    bool LoadAddressSettings();
    // Binds the bus socket for the local address and starts receiving. From
    // then on no database statement waits for another program's lock.
    bool OpenBus();
    // Starts the full-screen timer (3000 ms).
    void StartTimers();
    // Writes the player's mute state and volume (shut-down); false when
    // System.ini cannot be written.
    bool SaveVolumeSettings();

    // Stores the client address and then sets it (the address dialog). False,
    // and nothing changes, when System.ini cannot be written.
    bool SetClientAddress(uint8_t subnet, uint8_t device);
    // Sets the video play mode: menu, status bar, both ini keys (one save).
    // The mode holds in memory either way; false when it could not be stored.
    bool SetVideoRepeatMode(int mode);
    bool SetMusicRepeatMode(int mode);

    void EnableFullscreenTimer(bool on);
    bool FullscreenTimerOn() const { return fullscreen_.isActive(); }
    void SetFullScreenHost(FullScreenHost* host) { host_ = host; }

    // ---- The bus --------------------------------------------------------------------

    // Carries out an accepted frame: 0xE01C is confirmed, 0xFFFF sub-commands
    // go to their handlers; anything else, or a frame for another address, is
    // ignored, and so is a frame too short for what it carries.
    void HandleReceivedFrame(const bus::FrameView& view);

    // ---- Lists and playback --------------------------------------------------------

    // The list's click action: plays the selected entry.
    void ClickVideo();
    void ClickOnlineTV();
    // Selects an entry (as a click on the view does) and runs the click action.
    void ActivateEntry(ListKind kind, int index);
    // The list menus' remove commands; each asks first, and says why when
    // the list could not be changed (the entries then stay). RemoveCurrent
    // removes the entry at index, the one the window shows chosen; with none
    // (-1) it does nothing.
    void RemoveCurrent(ListKind kind, int index);
    void RemoveAll(ListKind kind);
    // Pauses the player when it plays (before the tray's menu shows).
    void PauseIfPlaying();

    MediaList& List(ListKind kind) { return kind == ListKind::OnlineTV ? onlineTV_ : videos_; }
    const MediaList& List(ListKind kind) const { return kind == ListKind::OnlineTV ? onlineTV_ : videos_; }
    TVideoClientState& State() { return state_; }
    ClientBus& Bus() { return bus_; }
    MediaPlayer& Player() { return *player_; }
    const QString& StatusText(int panel) const { return status_[size_t(panel)]; }
    ui::IniFile& SystemIni() { return systemIni_; }
    // Command rows waiting to be sent.
    size_t QueuedCommands() const { return queue_.size(); }
    // Tests: the length of a second of a row's delay.
    void SetDelayUnitMs(int ms) { delayUnitMs_ = ms; }
    // Tests: the full-screen timer's interval (3000 ms).
    void SetFullscreenIntervalMs(int ms) { fullscreen_.setInterval(ms); }

  signals:
    void ListChanged(videoclient::ListKind kind);
    void SelectionChanged(videoclient::ListKind kind);
    void ShowListTab(videoclient::ListKind kind);
    void StatusChanged(int panel);
    void VideoRepeatModeChanged(int mode);
    void MusicRepeatModeChanged(int mode);

  private:
    // The handlers of the send-out sub-commands; each takes the payload.
    void ReplyListPageCount(const uint8_t* p, size_t n, uint8_t subnet, uint8_t device);
    void ReplyListPage(const uint8_t* p, size_t n, uint8_t subnet, uint8_t device);
    void SetRepeatModeCommand(const uint8_t* p, size_t n, uint8_t subnet, uint8_t device);
    void ReceiveSendOut(const uint8_t* p, size_t n, uint8_t subnet, uint8_t device);
    void DeleteListEntryCommand(const uint8_t* p, size_t n, uint8_t subnet, uint8_t device);
    void TransportCommand(const uint8_t* p, size_t n, uint8_t subnet, uint8_t device);
    void ReplyClientStatus(const uint8_t* p, size_t n, uint8_t subnet, uint8_t device);
    void SetVolumeCommand(const uint8_t* p, size_t n, uint8_t subnet, uint8_t device);
    void Reply(const bus::sendout::Bytes& payload, uint8_t subnet, uint8_t device, bool longFrame = true);

    // Status bar panels: 0 state text, 1 address, 2 local address, 4 current item.
    void ShowStatus(int panel, const QString& text);
    void ShowCurrentItem(uint8_t kind, const QString& name);
    void ShowPlayMode();

    // Playback.
    void PlayEntry(ListKind kind, int index, bool paused);
    bool IsPlaying(ListKind kind, int id) const;
    void ForgetPlaying();
    void OnPlayerState(int state);
    void OnEndOfFile();
    void OnCannotPlay(const QString& reported, const QString& reason);
    void RunPlayStateCommands(int state);
    void SendNextCommand();
    void FullscreenTimerTimer();
    uint8_t MuteByte() const { return player_->Muted() ? 1 : 0; }
    uint8_t VolumeByte() const { return uint8_t(std::clamp(player_->Volume(), 0, 100)); }

    MediaPlayer* player_;
    ClientBus bus_;
    MediaList videos_{ListKind::Video};
    MediaList onlineTV_{ListKind::OnlineTV};
    TVideoClientState state_;
    QSqlDatabase db_;
    ui::IniFile systemIni_, videoIni_, onlineTVIni_, musicIni_;
    std::array<QString, 6> status_;
    FullScreenHost* host_ = nullptr;
    QTimer fullscreen_;
    QTimer commandTimer_;
    std::deque<StateCommand> queue_;
    int delayUnitMs_ = 1000;
    // What the player holds: the list and the entry's own ID (0: none).
    ListKind playingKind_ = ListKind::Video;
    int playingID_ = 0;
};

} // namespace videoclient
