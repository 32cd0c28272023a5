#include "melvane_control_multi_zones.h"

#include "player_cache.h"
#include "player_records.h"
#include "player_replies.h"
#include "player_transfer.h"

#include <QLoggingCategory>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <thread>

namespace player {

// ---- Texts ------------------------------------------------------------------------------

QString ZoneCommandText(int command) {
    switch (command) {
    case cmdPlay:
        return QStringLiteral("Play");
    case cmdStop:
        return QStringLiteral("Stop");
    case cmdPrev:
        return QStringLiteral("PREV");
    case cmdNext:
        return QStringLiteral("Next");
    case cmdUpdate:
        return QStringLiteral("Update");
    case cmdPlayMode:
        return QStringLiteral("Play Mode");
    case cmdVolume:
        return QStringLiteral("Volume");
    default:
        return {};
    }
}

QString ZoneUpdatingLine(const QString& zoneName) {
    return QStringLiteral(" Zone \"%1\" updating... Please wait...").arg(zoneName);
}

QString ZoneCacheUpdatingLine(const QString& zoneName) {
    return QStringLiteral(" Zone \"%1\" cache file updating...  Please wait...").arg(zoneName);
}

QString ZoneUpdatedLine(const QString& zoneName) {
    return QStringLiteral(" Zone \"%1\" updated").arg(zoneName);
}

QString ZoneControlFailLine(const QString& zoneName, int command) {
    return QStringLiteral("ZoneName: \"%1\". Control: \"%2\" fail").arg(zoneName, ZoneCommandText(command));
}

std::vector<TZoneSelection> ParseZoneSelection(const QString& ids, const QString& names,
                                               const QString& addresses) {
    const QStringList idList = ids.split(u','), nameList = names.split(u','),
                      addressList = addresses.split(u';');
    auto byte = [](const QString& text, bool& ok) {
        const int v = text.trimmed().toInt(&ok);
        ok = ok && v >= 0 && v <= 255;
        return uint8_t(v);
    };
    std::vector<TZoneSelection> zones;
    for (qsizetype i = 0; i < nameList.size() && !nameList[i].isEmpty(); ++i) {
        const QStringList address = addressList.value(i).split(u',');
        bool idOk = false, subnetOk = false, deviceOk = false;
        TZoneSelection zone;
        zone.ZoneID = idList.value(i).trimmed().toInt(&idOk);
        zone.Name = nameList[i];
        zone.Subnet = byte(address.value(0), subnetOk);
        zone.Device = byte(address.value(1), deviceOk);
        if (idOk && subnetOk && deviceOk) zones.push_back(zone);
    }
    return zones;
}

// ---- The worker ---------------------------------------------------------------------------

class TThControlDevice final : public PlayerWorkerSink {
  public:
    TThControlDevice(TThreadPool& pool, int index) : pool_(pool), index_(index) {
        thread_ = std::thread([this] { Run(); });
    }
    ~TThControlDevice() override {
        Stop();
        if (thread_.joinable()) thread_.join();
    }

    // ---- Main thread (the reply routing) ----
    uint8_t PlayerSubnet() const override {
        std::lock_guard lock(mutex_);
        return subnet_;
    }
    uint8_t PlayerDevice() const override {
        std::lock_guard lock(mutex_);
        return device_;
    }
    // A copy of a reply for the worker's thread; dropped unless a job runs.
    void HandleDeviceReply(const std::vector<uint8_t>& payload, uint16_t operation) override {
        {
            std::lock_guard lock(mutex_);
            if (!active_ || closing_) return;
            if (inbox_.size() == kInboxLimit) inbox_.pop_front(); // the oldest give way
            inbox_.push_back({operation, payload});
        }
        wake_.notify_one();
    }

    // ---- The pool, with its mutex held ----
    void Assign(const TZoneJob& job) {
        {
            std::lock_guard lock(mutex_);
            next_ = job;
            active_ = true;
            // Until the worker has its acknowledgement a status reply would
            // pass for it: the poll waits from now on.
            phase_ = Phase::AwaitingAck;
            subnet_ = job.Subnet;
            device_ = job.Device;
            inbox_.clear(); // replies to an earlier job
        }
        wake_.notify_one();
    }
    void Release() {
        std::lock_guard lock(mutex_);
        active_ = false;
        inbox_.clear();
    }
    bool busy = false; // guarded by the pool's mutex

    // In the rounds of its command (a status reply would pass for the
    // acknowledgement, and the player is given the round) or following a
    // play-list update: the status poll waits.
    bool HoldsPoll() const {
        const Phase p = phase_.load();
        return p == Phase::AwaitingAck || p == Phase::Updating;
    }

    // Any thread: every wait ends at once, no new one starts.
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
        }
        wake_.notify_one();
        transfer_.Close();
    }
    void Join() {
        if (thread_.joinable()) thread_.join();
    }

  private:
    using Clock = std::chrono::steady_clock;
    enum class Phase { Idle, AwaitingAck, Updating, Working };
    struct TReply {
        uint16_t Operation;
        std::vector<uint8_t> Payload;
    };

    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return closing_ || next_.has_value(); });
            if (closing_) return;
            const TZoneJob job = *next_;
            next_.reset();
            lock.unlock();
            const bool ended = Execute(job);
            phase_ = Phase::Idle;
            const bool ok = ok_;
            pool_.JobEnded(this, job.ZoneID); // may hand over the zone's next job
            // Told once the worker is free again, so the page sees the pool
            // as it is when it hears of the end.
            if (ended) pool_.PostEvent({TThreadPool::EventKind::Done, job.ZoneName, job.Command, ok});
            lock.lock();
        }
    }

    bool Closing() const {
        std::lock_guard lock(mutex_);
        return closing_;
    }

    void Post(TThreadPool::EventKind kind, const TZoneJob& job) {
        pool_.PostEvent({kind, job.ZoneName, job.Command, false});
    }

    // The command, and the update the player announced during it; false
    // when the worker was stopped on the way.
    bool Execute(const TZoneJob& job) {
        ok_ = updating_ = announced_ = false;
        command_ = job.Command;
        phase_ = Phase::AwaitingAck;
        {
            // What came before the first send answers something else (the
            // zone's previous command): it acknowledges nothing.
            std::lock_guard lock(mutex_);
            inbox_.clear();
        }
        SendCommandWithRetry(job);
        phase_ = Phase::Working;
        if (Closing()) return false;
        if (announced_) { // the player announced a play-list update during the command
            phase_ = Phase::Updating;
            Post(TThreadPool::EventKind::Updating, job);
            Wait([this] { return !updating_; }, pool_.Timing().UpdateWaitMs);
            phase_ = Phase::Working;
            if (Closing()) return false;
            Post(TThreadPool::EventKind::WaitDone, job);
            Post(TThreadPool::EventKind::CacheUpdating, job);
            RebuildCache(job);
            if (Closing()) return false;
            Post(TThreadPool::EventKind::Updated, job);
        }
        return true;
    }

    // Up to Sends sends while unacknowledged. Each send is followed by a
    // whole round: an acknowledgement is taken as it comes but ends nothing,
    // it is looked at before the next round. So a zone's next command, or
    // the next send of this one, never follows sooner than a round.
    void SendCommandWithRetry(const TZoneJob& job) {
        const WorkerTiming& t = pool_.Timing();
        for (int round = 1; round <= t.Sends && !ok_; ++round) {
            if (Closing()) return;
            qCDebug(lcPlayer) << "worker" << index_ << "zone" << job.ZoneID << "command" << job.Command
                              << "send" << round;
            const auto sent = Clock::now();
            if (!Send(job)) return; // a command it does not know, or a number out of range
            const auto ends = sent + std::chrono::milliseconds(t.RoundMs);
            if (t.OnRound) t.OnRound({job.ZoneID, job.Command, round, sent, ends});
            Wait([] { return false; }, ends);
        }
    }

    bool Send(const TZoneJob& job) {
        const uint8_t s = job.Subnet, d = job.Device;
        switch (job.Command) {
        case cmdPlay:
            if (job.ListNumber == -1 || job.SongNumber == -1) {
                SendPlay(source_, s, d);
                return true;
            }
            return SendPlaySong(job.PageSource, job.ListNumber, job.SongNumber, s, d);
        case cmdStop:
            SendStop(source_, s, d);
            return true;
        case cmdPrev:
            SendPrev(source_, s, d);
            return true;
        case cmdNext:
            SendNext(source_, s, d);
            return true;
        case cmdUpdate:
            SendUpdateList(source_, s, d);
            return true;
        case cmdState:
            SendStateRequest(s, d);
            return true;
        case cmdPlayMode:
            SendModeSteps(job.ModeSteps, source_, s, d);
            return true;
        case cmdVolume:
            return SendZoneVolume(job.Volume, kZoneCode, s, d);
        default:
            return false;
        }
    }

    // Takes the replies as they arrive until done() holds, the deadline has
    // passed or the worker is stopped; whether done() holds.
    bool Wait(const std::function<bool()>& done, Clock::time_point deadline) {
        std::unique_lock lock(mutex_);
        for (;;) {
            while (!inbox_.empty()) {
                const TReply reply = std::move(inbox_.front());
                inbox_.pop_front();
                lock.unlock();
                Take(reply);
                lock.lock();
            }
            if (closing_) return false;
            if (done()) return true;
            if (Clock::now() >= deadline) return false;
            wake_.wait_until(lock, deadline);
        }
    }
    bool Wait(const std::function<bool()>& done, int timeoutMs) {
        return Wait(done, Clock::now() + std::chrono::milliseconds(timeoutMs));
    }

    // One reply, on the worker's thread.
    void Take(const TReply& reply) {
        switch (reply.Operation) {
        case opPlayerTextReply: {
            const TWorkerReply r = DecodeWorkerReply(reply.Payload, source_);
            // Latched: a later text that matches nothing does not take it back.
            if (r.Acknowledged) ok_ = true;
            if (r.Updating) {
                updating_ = *r.Updating;
                if (*r.Updating) {
                    announced_ = true;
                    if (command_ == cmdUpdate) ok_ = true; // the update command's acknowledgement
                }
            }
            break;
        }
        case opPlayerStateRequest + 1:
            ok_ = true;
            break;
        case opPlayerFileList + 1:
            if (const auto entries = DecodeFileList(reply.Payload)) files_ = *entries;
            listDone_ = true;
            break;
        default:
            break;
        }
    }

    // The zone's cache from the player's playlist files, unless its
    // categories file and the songs file of category 1 are there. The
    // playlists read take the old cache's place as one once all have been
    // read: a full disk, or the page closing meanwhile, leaves the old one
    // whole.
    void RebuildCache(const TZoneJob& job) {
        PlayerCache& cache = pool_.Cache();
        const int zone = job.ZoneID;
        if (PlayerCache::CacheFileExists(cache.CategoriesPath(zone, source_)) &&
            PlayerCache::CacheFileExists(cache.SongsPath(zone, source_, 1)))
            return;
        files_.clear();
        listDone_ = false;
        SendFileListRequest(source_, job.Subnet, job.Device);
        Wait([this] { return listDone_; }, pool_.Timing().ListWaitMs);
        std::vector<TPlaylistFile> playlists;
        if (source_ == kSourceFTP) { // only the FTP source's playlists are read by path
            for (const TFileListEntry& entry : files_) {
                if (Closing()) return;
                const QString path = QStringLiteral("\\FTP_PLS\\%1.%2").arg(entry.Name, entry.Extension);
                qCDebug(lcPlayer) << "worker" << index_ << "GetSongList" << path;
                const TPlaylistRead read =
                    ReadPlaylist(transfer_, path, job.Subnet, job.Device, pool_.Timing().FileWaitMs);
                if (read.Cancelled) return;
                playlists.push_back(read.File);
            }
        }
        if (Closing()) return;
        cache.ReplaceZoneCache(zone, source_, playlists); // a failure is logged
    }

    // Replies kept for the worker while it is not taking them (a file read
    // waits on the transfer): a player that talks faster loses its oldest.
    static constexpr size_t kInboxLimit = 256;

    TThreadPool& pool_;
    const int index_;
    const char source_ = kSourceFTP; // the workers' source; the pool never changes it

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool closing_ = false;
    bool active_ = false;             // a job is handed over and not ended: replies are taken
    std::optional<TZoneJob> next_;    // handed over, not started yet
    uint8_t subnet_ = 0, device_ = 0; // the player of the last job handed over
    std::deque<TReply> inbox_;

    std::atomic<Phase> phase_{Phase::Idle};

    // The worker's thread only.
    int command_ = 0;
    bool ok_ = false;
    bool updating_ = false;  // the player's play-list update is running
    bool announced_ = false; // the player announced one during the command
    bool listDone_ = false;
    std::vector<TFileListEntry> files_;
    PlayerTransfer transfer_{PlaylistKind::ByPath};

    std::thread thread_; // last: started once everything else is made
};

// ---- The pool -------------------------------------------------------------------------------

TThreadPool::TThreadPool(PlayerCache& cache, WorkerTiming timing, QObject* parent)
    : QObject(parent), cache_(cache), timing_(timing) {}

TThreadPool::~TThreadPool() {
    Close();
}

void TThreadPool::CreateDevices(int n) {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    for (int i = 0; i < n; ++i)
        AddDevice();
}

TThControlDevice* TThreadPool::AddDevice() {
    workers_.push_back(std::make_unique<TThControlDevice>(*this, int(workers_.size()) + 1));
    return workers_.back().get();
}

bool TThreadPool::IsBusy(const TThControlDevice& worker) {
    return worker.busy;
}

void TThreadPool::SetEventSink(MelvaneWorkerEvents* sink) {
    sink_ = sink;
    if (!sink) {
        std::lock_guard lock(eventMutex_);
        events_.clear();
    }
}

TThControlDevice* TThreadPool::GetIdleDevice() {
    for (const auto& worker : workers_)
        if (!IsBusy(*worker)) return worker.get();
    return AddDevice();
}

bool TThreadPool::StartJob(const TZoneJob& job) {
    {
        std::lock_guard lock(mutex_);
        if (closed_) return false;
        if (running_.count(job.ZoneID) == 0) {
            TThControlDevice* worker = GetIdleDevice();
            worker->busy = true;
            running_[job.ZoneID] = worker;
            worker->Assign(job);
            return true;
        }
        std::deque<TZoneJob>& queue = waiting_[job.ZoneID];
        if (job.Command == cmdVolume) {
            for (TZoneJob& waiting : queue)
                if (waiting.Command == cmdVolume) {
                    waiting = job; // latest wins
                    return true;
                }
        }
        if (queue.size() < timing_.QueuedPerZone) {
            queue.push_back(job);
            return true;
        }
    }
    qCDebug(lcPlayer) << "zone" << job.ZoneID << "has too many commands waiting; refused" << job.Command;
    PostEvent({EventKind::Done, job.ZoneName, job.Command, false});
    return false;
}

void TThreadPool::StartZoneWorkers(const std::vector<TZoneSelection>& zones, const TZoneJob& command) {
    for (const TZoneSelection& zone : zones) {
        TZoneJob job = command;
        job.ZoneID = zone.ZoneID;
        job.ZoneName = zone.Name;
        job.Subnet = zone.Subnet;
        job.Device = zone.Device;
        StartJob(job);
    }
}

void TThreadPool::JobEnded(TThControlDevice* worker, int zone) {
    std::lock_guard lock(mutex_);
    if (auto it = waiting_.find(zone); it != waiting_.end() && !closed_) {
        const TZoneJob next = it->second.front();
        it->second.pop_front();
        if (it->second.empty()) waiting_.erase(it);
        worker->Assign(next);
        return;
    }
    running_.erase(zone);
    worker->busy = false;
    worker->Release();
}

std::vector<PlayerWorkerSink*> TThreadPool::BusyWorkers() const {
    std::lock_guard lock(mutex_);
    std::vector<PlayerWorkerSink*> busy;
    for (const auto& worker : workers_)
        if (IsBusy(*worker)) busy.push_back(worker.get());
    return busy;
}

bool TThreadPool::CheckWorkersIdle() const {
    std::lock_guard lock(mutex_);
    for (const auto& worker : workers_)
        if (IsBusy(*worker) && worker->HoldsPoll()) return false;
    return true;
}

int TThreadPool::WorkerCount() const {
    std::lock_guard lock(mutex_);
    return int(workers_.size());
}

int TThreadPool::BusyCount() const {
    std::lock_guard lock(mutex_);
    return int(running_.size());
}

void TThreadPool::Close() {
    SetEventSink(nullptr);
    std::vector<std::unique_ptr<TThControlDevice>> workers;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        for (const auto& worker : workers_)
            worker->Stop();
        workers = std::move(workers_);
        workers_.clear();
    }
    // Joined without the pool's mutex: an ending job still reports to it.
    for (const auto& worker : workers)
        worker->Join();
    std::lock_guard lock(mutex_);
    running_.clear();
    waiting_.clear();
    std::lock_guard events(eventMutex_);
    events_.clear();
}

void TThreadPool::PostEvent(TWorkerEvent event) {
    std::lock_guard lock(eventMutex_);
    events_.push_back(std::move(event));
    if (deliveryPosted_) return;
    deliveryPosted_ = true;
    QMetaObject::invokeMethod(this, "DeliverEvents", Qt::QueuedConnection);
}

void TThreadPool::DeliverEvents() {
    std::vector<TWorkerEvent> events;
    {
        std::lock_guard lock(eventMutex_);
        events.swap(events_);
        deliveryPosted_ = false;
    }
    for (const TWorkerEvent& e : events) {
        if (!sink_) return; // routing stopped, maybe by a handler
        switch (e.Kind) {
        case EventKind::Updating:
            sink_->OnZoneUpdating(e.ZoneName);
            break;
        case EventKind::WaitDone:
            sink_->OnZoneWaitDone(e.ZoneName);
            break;
        case EventKind::CacheUpdating:
            sink_->OnZoneCacheUpdating(e.ZoneName);
            break;
        case EventKind::Updated:
            sink_->OnZoneUpdated(e.ZoneName);
            break;
        case EventKind::Done:
            sink_->OnZoneControlDone(e.ZoneName, e.Command, e.Ok);
            break;
        }
    }
}

} // namespace player
