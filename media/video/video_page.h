// The video page: the media library's videos and online-TV channels, seven
// names a page (all, by start letter, by search), the chosen item's abstract
// and its preview; the "Send out" area that sends the item to the checked
// video clients with an action; and the Monitor that watches and drives one
// client: its lists, its reported state, transport, repeat mode, volume and
// mute, kept current by the status timer.
//
// One request to the clients is in flight at a time: while one waits, the
// status timer is off, the control that started it takes no touch, and a
// touch on another client control is remembered and taken once the wait
// ends. Fire-and-forget sends (a volume bar moving) never touch the awaited
// reply.
//
// A play a client acknowledged is followed: the page reads that client's
// status for a while and says so when the client stopped without the item
// (what a client reports for media it cannot open). Those reads wait for
// nothing, so a client that does not answer holds neither the Monitor's
// reads nor a touch; its reply is taken whenever it comes.
#pragma once

#include "media/player/video_player.h"
#include "media/video/client_link.h"
#include "media/video/video_browser_store.h"

#include "core/bus/handoffs.h"
#include "core/page/page.h"
#include "core/ui/string_grid.h"

#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class QTableWidget;
class QTabWidget;
class QTimer;

namespace page {
class RecordList;
} // namespace page

namespace ui {
class TouchButton;
class DrawnTabWidget;
} // namespace ui

class TfrmVideo : public page::Page, public bus::VideoPageView {
    Q_OBJECT
  public:
    explicit TfrmVideo(const page::PageContext& context, QWidget* parent = nullptr);
    ~TfrmVideo() override;

    // Test seams: the clients and the preview player.
    void SetClientLink(std::unique_ptr<video::ClientLink> link);
    void SetPreviewPlayer(std::unique_ptr<mediaplayer::VideoPlayer> player);
    // The preview player, made (its library loaded) on first use; null when
    // it cannot be had.
    mediaplayer::VideoPlayer* Player();

    // ---- One library tab's controls and state ---------------------------------
    struct LibraryTab {
        media::Kind kind = media::Kind::Video;
        QWidget* sheet = nullptr;
        ui::TouchButton *showAll = nullptr, *bySearch = nullptr;
        QFrame *letterPanel = nullptr, *searchPanel = nullptr, *conditionPanel = nullptr;
        std::array<QLabel*, media::kLettersPerPage> letters{};
        ui::TImage *prevLetter = nullptr, *nextLetter = nullptr;
        QLineEdit* search = nullptr;
        QComboBox *category = nullptr, *subCategory = nullptr;
        QLabel* subCaption = nullptr;
        ui::TouchButton *searchButton = nullptr, *cancelButton = nullptr;
        QLabel* conditionCaption = nullptr;
        std::array<QLabel*, media::kNamesPerPage> names{};
        ui::TImage *prevPage = nullptr, *nextPage = nullptr;
        QLabel* counter = nullptr;

        media::ListMode mode = media::ListMode::None;
        media::SearchCondition condition;
        bool conditionStored = false;
        int page = 1, pages = 0;
        QString letter;
        int letterPage = 1;
        int position = 0;
        int currentID = 0;
        QString currentName;
    };
    LibraryTab video, online;

    ui::DrawnTabWidget *pageLeft = nullptr, *pageCenter = nullptr, *pageRight = nullptr;
    // Abstract.
    ui::TImage* imgPic = nullptr;
    QLabel *lblVideoName = nullptr, *lblAbstract = nullptr, *lblStory = nullptr, *lblHintOfViewInfo = nullptr;
    // Preview.
    QWidget* playerHost = nullptr;
    ui::TouchButton *btnPlay = nullptr, *btnPause = nullptr, *btnStop = nullptr, *btnFastReverse = nullptr,
                    *btnFastForward = nullptr;
    QSlider* scrobarVOL_PRE = nullptr;
    ui::TImage* imgMute_PRE = nullptr;
    QLabel* lblDuration_PRE = nullptr;
    // Send out.
    QLabel* lblCurVideoName_sendout = nullptr;
    QCheckBox *chkSameTime = nullptr, *chkSameVolume = nullptr;
    ui::TouchButton *btnSendAndQueue = nullptr, *btnSendAndPlay = nullptr, *btnSendAndPause = nullptr,
                    *btnSendAndStop = nullptr;
    // Targets.
    page::RecordList* targets = nullptr; // keyed by the machine's ID, with ticks
    QTableWidget* lsvTarget = nullptr;   // its grid
    ui::TouchButton *btnSelectAll = nullptr, *btnDeselectAll = nullptr;
    // Monitor.
    QComboBox* cboTarget_machine_Remote = nullptr;
    ui::TouchButton* btnRefresh_remote = nullptr;
    QTabWidget* pageList_of_monitor = nullptr;
    // The client's lists as last read, one name a row.
    page::RecordList *lstVideo_remote = nullptr, *lstOnlineTV_remote = nullptr;
    QLabel *lblTotalVideos = nullptr, *lblTotal_onlineTV_remote = nullptr;
    ui::TouchButton *btnPlaySelected = nullptr, *btnDelete_remote = nullptr, *btnUp_remote = nullptr,
                    *btnDown_remote = nullptr;
    QLabel *lblWatching_video_name_remote = nullptr, *lblPlayState_remote = nullptr, *lblTypeNote = nullptr;
    ui::TouchButton *btnPlay_Remote = nullptr, *btnPause_Remote = nullptr, *btnStop_Remote = nullptr,
                    *btnFastReverse_Remote = nullptr, *btnFastForward_remote = nullptr,
                    *btnPre_video_Remote = nullptr, *btnNext_video_Remote = nullptr;
    QFrame* grpRepeat = nullptr;
    QRadioButton *rdoRepeat_Off = nullptr, *rdoRepeat_one_video = nullptr, *rdoRepeat_video_list = nullptr;
    ui::TouchButton* btnChangeRepeat = nullptr;
    ui::TImage* imgIsMute = nullptr;
    QSlider* scrVOL = nullptr;
    QTimer* timerRead_Status_of_Remote_machine = nullptr;
    // The library settings and the on-screen keyboard.
    ui::TouchButton* btnSettings = nullptr;
    ui::TImage* imgKeyboard = nullptr;

    // ---- Routines ---------------------------------------------------------------------
    void ShowList(LibraryTab& tab, media::ListMode mode, int page);
    void ShowLetters(LibraryTab& tab, int letterPage);
    void ChooseName(LibraryTab& tab, int position);
    void ChooseLetter(LibraryTab& tab, int index);
    void ShowAllClick(LibraryTab& tab);
    void BySearchClick(LibraryTab& tab);
    void SearchClick(LibraryTab& tab);
    void CancelSearchClick(LibraryTab& tab);
    void CategoryClick(LibraryTab& tab);
    void ShowVideoAbstract(int videoID);
    void ShowOnlineTVAbstract(int channelID);
    void ReloadLibrary();
    void LoadTargetMachines();
    void pageLeftChange(int tab);
    void imgSettingsClick();
    void imgPicClick();

    void PreviewCommand(int which); // 0 play, 1 pause, 2 stop, 3 reverse, 4 forward
    void UpdatePreviewDuration();
    void PreviewVolumeChange(int volume);
    void imgMute_PREClick();
    void SendSameVolume();
    bool HasCheckedTarget();
    bool HasChosenMachine();
    void SendOutClick(int action);
    bool SendOutToTargets(int action);
    void cboTarget_machine_RemoteClick(int index);
    bool RefreshRemoteLists(bool showMessages);
    void ShowRemoteStatus(int repeatMode, int playState, const QString& name, int mediaType, int volumeValid,
                          int mute, int volume) override;
    void UpdateRemoteButtons(int type, int playState);
    void RemoteTransport(int code);
    void PlaySelectionClick();
    void DeleteRemoteClick();
    void MoveRemoteSelection(int step);
    void imgChangeRepeatClick();
    void imgIsMuteClick();
    void SetRemoteMute(bool mute);
    void scrVOLChange(int volume);
    void StatusTimerTick();
    void SetStatusTimer(bool on);
    void RefreshClick();

    // A play a client acknowledged (sent out, or chosen in the Monitor's
    // list), followed until the client's status shows whether it plays the
    // item; the latest per client.
    struct SentPlay {
        uint8_t subnet = 0, device = 0;
        QString machine, item;
        int ticksLeft = 0; // status timer ticks it is still followed for
        int lastRead = 0;  // the follow-up tick of its client's latest read, 0 before the first
    };
    const std::vector<SentPlay>& SentPlays() const { return sentPlays_; }
    // Touches made while a request waited, not taken yet.
    int QueuedTouches() const { return int(queued_.size()); }

    // The library tab shown, and whether the Monitor tab is the centre tab shown.
    LibraryTab& ShownTab();
    bool MonitorShown() const;
    // True while a request to a client waits.
    bool Waiting() const { return waiting_; }
    int ChosenSubnet() const { return chosenSubnet_; }
    int ChosenDevice() const { return chosenDevice_; }
    // The URL kept for the current item.
    QString KeptUrl() const { return keptUrl_; }

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    void done(int result) override;

  private:
    friend class ClientWait;
    void CreateLibraryTab(LibraryTab& tab, QWidget* sheet, const QString& suffix);
    void CreateAbstract(QWidget* sheet);
    void CreatePreview(QWidget* sheet);
    void CreateMonitor(QWidget* sheet);
    void CreateSendOut(QWidget* sheet);
    void ClearCurrentItem(LibraryTab& tab);
    void HighlightNames(LibraryTab& tab, int position);
    void ModeLook(LibraryTab& tab, int pressed); // 0 all, 1 search, 2 letter
    void FillCategories(LibraryTab& tab, QComboBox* box, int parentID);
    QString Msg(const char* key, const char* fallback) const;
    // The Monitor's one sentence for a touch that needs its machine chosen
    // first, read under the key of the touch ([MSG_New] 00008, 00009 for a
    // refresh, 00151 for the mute: the language file gives all three the
    // same words).
    QString ChooseMachineLine(const char* key) const;
    QString PreviewText(const char* key, const char* fallback) const; // [VideoPreview]
    QString WithNames(QString text, const QString& item, const QString& machine) const;
    page::RecordList* ShownRemoteList() const;
    std::vector<ui::GridRow>& RemoteRows(const page::RecordList* list);
    // A Monitor list read again: emptied while it is read, then filled with
    // the names read.
    void BeginRemoteRead(page::RecordList* list);
    void EndRemoteRead(page::RecordList* list, const QStringList& names);
    // The entry of a Monitor list a touch acts on: the one chosen, or while
    // the list is read again, the one chosen before.
    std::optional<int> RemoteChosenKey(const page::RecordList* list) const;
    int ShownRemoteType() const;
    void SetMuteLook(ui::TImage* image, bool muted);
    struct Target {
        QString name;
        uint8_t subnet = 0, device = 0;
    };
    std::vector<Target> CheckedTargets() const;
    ui::TouchButton* SendButton(int action) const;

    // The client the page asked last: a status reply comes from it.
    void NoteAsked(uint8_t subnet, uint8_t device) { asked_ = {subnet, device}; }
    bool IsMonitorMachine(std::pair<uint8_t, uint8_t> client) const;
    void WatchSentPlay(const Target& target, const QString& item);
    void ForgetSentPlay(uint8_t subnet, uint8_t device);
    void ReadSentPlay(std::optional<std::pair<uint8_t, uint8_t>> justRead);
    void EndUndecidedSentPlays();
    void FollowSentPlay(std::pair<uint8_t, uint8_t> client, int playState, const QString& name);

    // While a request waits, a touch on a client control is remembered
    // (true) and taken once the wait ends: as the latest touch on that
    // control, and only while what it acts on, as choice() tells it, is
    // what it was when touched. Not waiting: false, the handler goes on.
    bool QueueTouch(const QString& control, std::function<QString()> choice, std::function<void()> take);
    void TakeQueuedTouches();
    QString SendChoice();
    QString MachineChoice() const;
    QString RemoteEntryChoice() const;
    struct QueuedTouch {
        QString control, choice;
        std::function<QString()> choiceNow;
        std::function<void()> take;
    };
    std::vector<QueuedTouch> queued_;

    std::unique_ptr<video::ClientLink> link_;
    // What the preview plays for the kept URL: a video's share path
    // (\\computer\share\...) as the file where Video/Shares.ini says the
    // share is mounted on this panel, the same as the import reads it; any
    // other address as it is. Nothing, with the reason in *problem, when the
    // share is not mounted or the file is not there.
    std::optional<QString> PreviewTarget(QString* problem) const;

    std::unique_ptr<mediaplayer::VideoPlayer> player_;
    bool playerTried_ = false;
    bool waiting_ = false;
    bool muteTag_ = false; // the preview's mute
    int remoteMute_ = 0;   // the Monitor's mute, as last reported
    int remoteType_ = 0;   // the Monitor's media type, as last reported
    int chosenSubnet_ = 0, chosenDevice_ = 0;
    QString keptUrl_;
    QString infoPicture_;        // the information picture of the abstract's video
    bool settingVolume_ = false; // a reported volume is being shown
    std::vector<int> resolutions_, surrounds_;
    std::vector<media::TargetMachine> machines_;
    // The rows of the Monitor's video and online-TV lists; a name's key is
    // given when it is first read from the machine.
    std::vector<ui::GridRow> remoteVideos_, remoteChannels_;
    int nextRemoteKey_ = 1;
    // A Monitor list's reads: the machine it was read from last, and while
    // it is read again, the rows and the entry chosen before (an entry read
    // again from that machine keeps its key, and stays chosen).
    struct RemoteRead {
        std::optional<std::pair<int, int>> machine;
        bool reading = false;
        std::vector<ui::GridRow> rowsBefore;
        std::optional<int> chosenBefore;
    };
    RemoteRead videoRead_, channelRead_;
    std::optional<std::pair<uint8_t, uint8_t>> asked_;
    std::vector<SentPlay> sentPlays_;
    int sentPlayTick_ = 0; // the follow-ups' ticks so far
};
