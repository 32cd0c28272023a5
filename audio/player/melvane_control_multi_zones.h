// MelvaneControlMultiZones: the multi-zone player's worker pool. When
// several zones are picked, each zone's player gets the page's command from
// a worker thread of its own, with its own retries; a worker whose player
// announces a play-list update follows it to the end and rebuilds that
// zone's cache, and every step is reported to the page.
//
// Pacing: every send of a command is followed by a wait of a whole round
// (500 ms), also when the acknowledgement comes at once. A zone runs one
// job at a time, so two commands for one zone go out at least a round
// apart; the player may rely on that.
//
// Threads:
// - The pool is used on the main (GUI) thread: starting jobs, the reply
//   routing (BusyWorkers, HandleDeviceReply), the status poll's question
//   (CheckWorkersIdle) and Close. The busy workers are walked on a copy
//   taken under the pool's lock (BusyWorkers), so every walk has its own
//   cursor and a worker that ends meanwhile is not skipped or met twice.
// - Each worker owns a thread, its current job (fixed once handed over), an
//   inbox of reply payload copies and a condition variable. It decodes its
//   replies on its own thread and waits only on its condition variable, so
//   a reply, a new job and Close wake it at once.
// - Handing a job to an idle worker happens under the pool's mutex. A zone
//   has at most one job running; later jobs for it wait in its queue, where
//   a newer volume replaces a waiting one (latest wins), so a slider drag
//   never makes threads pile up and the player ends at the last volume.
// - Workers never touch widgets: their events are queued to the main thread
//   and handed to the page there, in order, while it listens.
// - Frames go out through the thread-safe frame sender.
#pragma once

#include "player_commands.h"
#include "player_state.h"

#include <QObject>
#include <QString>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace player {

class PlayerCache;

// The commands a worker sends; the number is the one the page's "done"
// event reports.
enum ZoneCommand : int {
    cmdPlay = 1,     // SendPlay, or SendPlaySong with a list and song number
    cmdStop = 2,     // SendStop
    cmdPrev = 3,     // SendPrev
    cmdNext = 4,     // SendNext
    cmdUpdate = 5,   // SendUpdateList
    cmdState = 6,    // SendStateRequest
    cmdPlayMode = 7, // SendModeSteps
    cmdVolume = 8,   // SendZoneVolume
};
// The command's name in the failure line: "Play", "Stop", "PREV", "Next",
// "Update", "" (state), "Play Mode", "Volume"; empty for any other number.
QString ZoneCommandText(int command);

// One zone's command as a worker runs it; fixed once handed over.
struct TZoneJob {
    int Command = 0;
    int ZoneID = 0;
    QString ZoneName;
    uint8_t Subnet = 0, Device = 0; // the zone's player
    int ModeSteps = 0;              // play mode: the signed number of steps
    int Volume = 0;                 // volume: 0..79, 0 loudest
    int ListNumber = -1;            // play: LIST/SONG when both are set
    int SongNumber = -1;
    char PageSource = kSourceFTP; // the page's source when the job was made (SendPlaySong names it)
    bool operator==(const TZoneJob&) const = default;
};

// One zone of the zone dialog's choice.
struct TZoneSelection {
    int ZoneID = 0;
    QString Name;
    uint8_t Subnet = 0, Device = 0;
    bool operator==(const TZoneSelection&) const = default;
};
// The zone dialog's three texts: "id,id,…", "name,name,…" and
// "subnet,device;subnet,device;…", taken in step while names remain. A zone
// whose ID or address is not a number in range is left out.
std::vector<TZoneSelection> ParseZoneSelection(const QString& ids, const QString& names,
                                               const QString& addresses);

// The page's memo lines for the workers' events.
QString ZoneUpdatingLine(const QString& zoneName);      // ` Zone "K" updating... Please wait...`
QString ZoneCacheUpdatingLine(const QString& zoneName); // ` Zone "K" cache file updating...  Please wait...`
QString ZoneUpdatedLine(const QString& zoneName);       // ` Zone "K" updated`
QString ZoneControlFailLine(const QString& zoneName, int command); // `ZoneName: "K". Control: "Next" fail`

// What the workers tell the page, on the main thread, in the order they
// happened.
class MelvaneWorkerEvents {
  public:
    virtual ~MelvaneWorkerEvents() = default;
    virtual void OnZoneUpdating(const QString& zoneName) = 0; // the player rebuilds its play list
    virtual void OnZoneWaitDone(const QString& /*zoneName*/) {}
    virtual void OnZoneCacheUpdating(const QString& zoneName) = 0;
    virtual void OnZoneUpdated(const QString& zoneName) = 0;
    // The command has ended: acknowledged or not (after its last send, or
    // refused because the zone's queue is full).
    virtual void OnZoneControlDone(const QString& zoneName, int command, bool ok) = 0;
};

// One send of a command and the wait that follows it, on the steady clock.
struct TWorkerRound {
    int ZoneID = 0;
    int Command = 0;
    int Round = 1;                                  // 1..Sends
    std::chrono::steady_clock::time_point Sent;     // just before the frames went out
    std::chrono::steady_clock::time_point WaitEnds; // the round's end: the next send is not before it
};

struct WorkerTiming {
    int RoundMs = 500;         // a send's round: the wait after it, whole even when acknowledged
    int Sends = 3;             // sends of a command at most
    int UpdateWaitMs = 60000;  // the wait for the end of a play-list update
    int ListWaitMs = 3000;     // the wait for the playlist file list
    int FileWaitMs = 3000;     // a playlist file's wait, after its open
    size_t QueuedPerZone = 16; // jobs waiting for a busy zone; more are refused
    // Told of every round as it starts, on the worker's thread (tests watch
    // the pacing with it); empty: nobody is told.
    std::function<void(const TWorkerRound&)> OnRound;
};

class TThControlDevice;

class TThreadPool : public QObject {
    Q_OBJECT
  public:
    explicit TThreadPool(PlayerCache& cache, WorkerTiming timing = {}, QObject* parent = nullptr);
    ~TThreadPool() override; // Close()
    TThreadPool(const TThreadPool&) = delete;
    TThreadPool& operator=(const TThreadPool&) = delete;

    // Adds n idle workers (the page starts with 5).
    void CreateDevices(int n);

    // Where the events go; nullptr stops routing them (events not yet
    // handed over are dropped).
    void SetEventSink(MelvaneWorkerEvents* sink);

    // Hands the job to the first idle worker (a new one when all are busy),
    // or queues it behind the job its zone runs. False when refused: the
    // pool is closed, or the zone's queue is full (the page then hears that
    // the command failed).
    bool StartJob(const TZoneJob& job);
    // The page's multi-zone command: one job per zone, in the zones' order.
    void StartZoneWorkers(const std::vector<TZoneSelection>& zones, const TZoneJob& command);

    // The busy workers in pool order, for the reply routing.
    std::vector<PlayerWorkerSink*> BusyWorkers() const;
    // The status poll may send: no busy worker waits for its command's
    // acknowledgement or for the end of a play-list update.
    bool CheckWorkersIdle() const;
    int WorkerCount() const;
    int BusyCount() const;

    // Stops routing, tells every worker to stop (each wait ends at once) and
    // joins them. No job starts afterwards.
    void Close();

    // ---- Shared with the workers (their threads) ---------------------------------------
    enum class EventKind { Updating, WaitDone, CacheUpdating, Updated, Done };
    struct TWorkerEvent {
        EventKind Kind;
        QString ZoneName;
        int Command = 0;
        bool Ok = false;
    };
    void PostEvent(TWorkerEvent event); // any thread
    // A worker has ended its zone's job: it gets the zone's next job, or
    // becomes idle. Called on the worker's thread.
    void JobEnded(TThControlDevice* worker, int zone);
    PlayerCache& Cache() const { return cache_; }
    const WorkerTiming& Timing() const { return timing_; }

  private slots:
    void DeliverEvents(); // main thread

  private:
    // The first idle worker, or a new one when all are busy; with mutex_ held.
    TThControlDevice* GetIdleDevice();
    // A new idle worker at the end of the pool; with mutex_ held.
    TThControlDevice* AddDevice();
    // A job is handed to the worker and not ended; with mutex_ held.
    static bool IsBusy(const TThControlDevice& worker);

    PlayerCache& cache_;
    const WorkerTiming timing_;
    MelvaneWorkerEvents* sink_ = nullptr; // main thread only

    mutable std::mutex mutex_; // the workers, who is busy, the zones' jobs
    std::vector<std::unique_ptr<TThControlDevice>> workers_;
    std::map<int, TThControlDevice*> running_;    // zone -> the worker running its job
    std::map<int, std::deque<TZoneJob>> waiting_; // zone -> jobs after it
    bool closed_ = false;

    std::mutex eventMutex_;
    std::vector<TWorkerEvent> events_;
    bool deliveryPosted_ = false;
};

} // namespace player
