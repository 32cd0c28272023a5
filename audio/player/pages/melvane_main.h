// The multi-zone player page: the current zone and source, the player's
// categories six at a time and the songs of a category eight at a time, the
// playing song with its times, status, volume and play mode, and the
// commands to the zone's player (or, with several zones chosen, to the
// worker pool, whose outcome goes to the message box).
//
// The page is the player's view while it is open (MelvaneState.Page): the
// reply decoder tells it what the player said. It starts its status poll
// and its workers when shown and stops them itself when it closes, before
// the program closes the bus.
//
// Waits: a command waits for the player's acknowledgement, the play-list
// update for its end, the dialogs and the failure panel for the user, the
// list reads for the player's lists; all let events run. A close asked for
// during any of them is carried out once the wait has unwound, so no
// handler ever returns into a freed page.
#pragma once

#include "audio/player/melvane_control_multi_zones.h"
#include "audio/player/player_cache.h"
#include "audio/player/player_poll.h"
#include "audio/player/player_state.h"

#include "core/page/page.h"

#include <QStringList>
#include <QTimer>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QFrame;
class QLabel;

namespace player {

class MelvaneZoneBar;
class MelvaneListPanel;
class MelvaneInfoPanel;
class MelvaneMessagePanel;
class MelvaneUpdatingPanel;

// How long the page waits (tests make them short).
struct MelvanePageTiming {
    int ReplyMs = 500;         // a command's wait for its acknowledgement, each send
    int Tries = 4;             // sends of a command at most
    int LocateMs = 2000;       // the wait for the playing song after a zone or source change
    int SettleMs = 200;        // before it, after a zone was chosen
    int MessageTickMs = 1000;  // a second of the failure panel's countdown
    int MessageSeconds = 5;    // its countdown
    int UpdateWaitMs = 60000;  // the wait for the end of a play-list update
    int UpdatingDelayMs = 200; // "Getting data..." shows after this
    int PollMs = 1000;         // the status poll
    WorkerTiming Workers{};
};

class TfrmMelvaneMain : public page::Page, public MelvanePageView, public MelvaneWorkerEvents {
    Q_OBJECT
  public:
    explicit TfrmMelvaneMain(const page::PageContext& context, QWidget* parent = nullptr);
    TfrmMelvaneMain(const page::PageContext& context, const MelvanePageTiming& timing,
                    QWidget* parent = nullptr);
    ~TfrmMelvaneMain() override;

    // ---- The player's view ------------------------------------------------------------
    uint8_t ZoneSubnetID() const override;
    uint8_t ZoneDeviceID() const override;
    char SourceCode() const override { return char(sourceCode_); }
    bool MultiZoneMode() const override { return multiZone_; }
    std::vector<PlayerWorkerSink*> BusyWorkers() override;
    void CurrentInfoChanged(unsigned parts, int oldPlayingSong) override;
    void VolumeChanged(int percent) override;
    void PlayModeChanged(int mode) override;
    void CurrentCategoryChanged(int category) override;

    // ---- The workers' events ------------------------------------------------------------
    void OnZoneUpdating(const QString& zoneName) override;
    void OnZoneCacheUpdating(const QString& zoneName) override;
    void OnZoneUpdated(const QString& zoneName) override;
    void OnZoneControlDone(const QString& zoneName, int command, bool ok) override;

    // ---- State ---------------------------------------------------------------------------
    int GetZoneID() const;   // -1 without a zone
    int GetPlayMode() const; // 0 unknown
    const std::vector<TZoneSelection>& Zones() const { return zones_; }
    int CategoryPage() const { return categoryPage_; }
    int SongPage() const { return songPage_; }
    int SongListCategory() const { return songListCategory_; }
    int SelectedSong() const { return selectedSong_; }
    bool Muted() const { return muted_; }
    bool Shown() const { return shown_; } // opened on a zone (or without one) and ready
    bool WaitRunning() const { return waitDepth_ > 0; }
    int MessageCountdown() const { return countdown_; }
    const QStringList& Categories() const { return categories_; }
    const QStringList& Sequence() const { return sequence_; }
    const QStringList& Songs() const { return songs_; }
    PlayerCache& Cache() { return cache_; }
    TThreadPool* Pool() const { return pool_.get(); }
    PlayerStatusPoll* Poll() const { return poll_.get(); }

    // ---- Handlers (the touches) --------------------------------------------------------
    void lblZoneSelect_MelvaneClick();   // the zone dialog
    void lblSourceSelect_MelvaneClick(); // the source dialog
    void lblCategoryClick(int index);    // category label 1..6
    void lblSongClick(int index);        // song label 1..8
    void lblSongDblClick(int index);     // plays it
    void imgPrePlayList_MelvaneClick();
    void imgNextPlayList_MelvaneClick();
    void imgPreSongPage_MelvaneClick();
    void imgNextSongPage_MelvaneClick();
    void imgPlay_MelvaneClick();
    void imgStop_MelvaneClick();
    void imgPreSong_MelvaneClick();
    void imgNextSong_MelvaneClick();
    void lblUpdateMelvaneClick();
    void lblSelectPlayModeClick();
    void tkBar1Change(int position);
    void tkBar1Enter(); // the user takes the volume bar: it stops following the player
    void tkBar1Exit();  // it follows the player again
    void lblDecreaseClick();
    void lblIncreaseClick();
    void chkMuteClick();
    void lblMsgOKClick();

    // ---- Commands ------------------------------------------------------------------------
    // One command to the current zone's player, sent up to Tries times until
    // acknowledged; the failure panel when it never is. True when
    // acknowledged.
    bool ControlZone(int command, int modeSteps, int volume);
    // Shows the message panel counting down from seconds; returns when it
    // has closed (or the page closes).
    void ShowMsgPanel(const QString& text, int seconds, Qt::Alignment alignment);

    // ---- Lists ---------------------------------------------------------------------------
    void ShowCategoryPage(int page);
    void ShowSongPage(int category, int page);
    bool IsSongOnPage(int song) const;
    bool HasSongPage(bool next) const;

    // ---- Panels ---------------------------------------------------------------------------
    QFrame* panMelvane = nullptr;
    QFrame* pnlAudioIn_Melvane = nullptr;
    MelvaneZoneBar* ZoneBar = nullptr;
    MelvaneListPanel* pnlSDAndFTP = nullptr;
    MelvaneInfoPanel* Panel1 = nullptr;
    MelvaneMessagePanel* pnlMsgTips = nullptr;
    MelvaneUpdatingPanel* pnlUpdating = nullptr;
    QTimer tmrMsgBox;
    QTimer tmrShowProgressBarOutOfRoop;

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    void done(int result) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override; // the volume bar losing the focus

  private:
    friend class WaitScope;
    class WaitScope;

    void FormShow();
    void Shutdown();
    void LoadPictures();
    void ClearCurrentInfo();
    void ShowCurrentInfo();
    void LoadDefaultZone();
    void ChooseZoneOrSource(bool zone);
    void ShowZoneLabel();
    void ShowZoneInfo();
    bool LocateSong(int source);
    void LoadCategoryLists();
    void ForgetUnkeptLists();
    QStringList SongsOf(int category) const; // the songs shown for a category
    bool SongsAtHand(int category) const;    // false: they are read from the player
    void HideCategoryLabels();
    void HideSongLabels();
    int CategoryPosition(int category) const; // index in the sequence list, -1 none
    int CategoryAt(int position) const;       // the number at a position, -1 none
    void ShowCategoryPageOf(int category);
    void ShowSongPageOf(int category, int song);
    void HighlightCategory();
    void HighlightPlayingSong();
    void MarkLabel(QLabel* label, int kind);
    void RunCommand(int command, int modeSteps, int volume);
    bool ControlZoneOnce(int command, int modeSteps, int volume);
    void SendPendingVolume();
    // endsBefore: MelvaneState.UpdateEnds before the update was sent.
    bool WaitUpdateDone(int endsBefore);
    void StartUpdatingTimer();
    void HideUpdatingPanel();
    void tmrMsgBoxTimer();
    void tmrShowProgressBarOutOfRoopTimer();
    void SetVolumeBar(int position);
    QString PageCounter(int page, int pages) const;
    bool Stopping() const { return closeRequested_ || shutDown_; }

    MelvanePageTiming timing_;
    PlayerCache cache_;
    std::unique_ptr<TThreadPool> pool_;
    std::unique_ptr<PlayerStatusPoll> poll_;

    bool loading_ = true;
    bool muted_ = false;
    bool volumeFollowsPlayer_ = true;
    bool defaultZone_ = true;
    QStringList categories_, sequence_, songs_;
    // Lists read from the player that the cache could not keep (a full
    // disk): shown from here, while the cache keeps its old files whole,
    // until the zone or source is read again.
    std::optional<TCategoryLists> unkeptCategories_;
    std::map<int, QStringList> unkeptSongs_; // by category
    QLabel* markedCategory_ = nullptr;
    QLabel* markedSong_ = nullptr;
    QFrame* categoryMarker_ = nullptr; // white behind the marked labels
    QFrame* songMarker_ = nullptr;
    int countdown_ = -1;
    std::vector<TZoneSelection> zones_; // the chosen zones; the first is the page's zone
    int sourceCode_ = '1';
    int categoryPage_ = 1;
    int songListCategory_ = -1;
    int songPage_ = 1;
    int selectedSong_ = -1;
    int savedVolume_ = 0;
    bool multiZone_ = false;

    bool commandRunning_ = false;
    std::optional<int> pendingVolume_; // a volume moved while a command waited: sent after it
    int waitDepth_ = 0;
    bool closeRequested_ = false;
    int pendingResult_ = 0;
    bool started_ = false;
    bool shown_ = false;
    bool shutDown_ = false;
};

} // namespace player
