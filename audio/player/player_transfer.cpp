/*
 * Reads playlist files from the player through PlayerTransfer objects and routes the bus replies
 * back to them. Each transfer joins a global registry when built and leaves it when destroyed;
 * Open and Deliver walk that registry under g_registryMutex and only then take a transfer's own
 * mutex, always in that order. Open draws two tag bytes, resets the transfer, sends the open and
 * waits for AcceptLocked to move it out of AwaitingOpen. Each accepted data reply is then fed to
 * the decoder, and while bytes remain, SendRead asks for the next chunk from the accepting thread.
 * Finish records each end and wakes the waits on changed_.
 */
#include "player_transfer.h"

#include "player_commands.h"

#include "core/bus/socket.h"
#include "core/bus/wait.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

namespace player {

namespace {

// Every transfer alive, so a data reply finds its one owner.
std::mutex g_registryMutex;
// Raw pointers: the constructor and destructor keep this list exact, and a transfer being
// destroyed blocks on the registry lock while a delivery walks it.
std::vector<PlayerTransfer*> g_transfers;

std::mutex g_tagMutex;
// Empty until a test sets it, so DrawTags falls back to its own generator.
TagSource g_tagSource;

} // namespace

TransferTiming& TransferTimings() {
    static TransferTiming timing;
    return timing;
}

void SetTagSource(TagSource source) {
    std::lock_guard lock(g_tagMutex);
    g_tagSource = std::move(source);
}

std::pair<uint8_t, uint8_t> DrawTags() {
    std::lock_guard lock(g_tagMutex);
    // The lock also serialises use of the shared generator below.
    if (g_tagSource) return g_tagSource();
    static std::mt19937 generator{std::random_device{}()}; // seeded once per run
    // Tags range over 0..254; 255 is never drawn.
    std::uniform_int_distribution<int> tag(0, 254);
    const auto r1 = uint8_t(tag(generator));
    return {r1, uint8_t(tag(generator))};
}

const char* TransferStateName(TransferState state) {
    switch (state) {
    case TransferState::Idle:
        return "Idle";
    case TransferState::AwaitingOpen:
        return "AwaitingOpen";
    case TransferState::Reading:
        return "Reading";
    case TransferState::Complete:
        return "Complete";
    case TransferState::Failed:
        return "Failed";
    case TransferState::Skipped:
        return "Skipped";
    case TransferState::Cancelled:
        return "Cancelled";
    }
    // Reached only for a value outside the listed enumerators.
    return "?";
}

PlayerTransfer::PlayerTransfer(PlaylistKind kind) : kind_(kind) {
    std::lock_guard registry(g_registryMutex);
    g_transfers.push_back(this);
}

PlayerTransfer::~PlayerTransfer() {
    std::lock_guard registry(g_registryMutex);
    std::erase(g_transfers, this);
}

uint16_t PlayerTransfer::RequestOperation() const {
    return kind_ == PlaylistKind::ByName ? opPlayerFileRead : opPlayerFileReadByPath;
}

uint16_t PlayerTransfer::ReplyOperation() const {
    // 0x0210 by name replies on 0x0211; 0x020A by path replies on 0x020B.
    return uint16_t(RequestOperation() + 1);
}

bool PlayerTransfer::Active() const {
    return state_ == TransferState::AwaitingOpen || state_ == TransferState::Reading;
}

bool PlayerTransfer::Ended() const {
    // Idle does not count as ended, so WaitDone on a transfer that was never opened waits out its
    // full timeout and returns false.
    return state_ != TransferState::Idle && !Active();
}

void PlayerTransfer::Finish(TransferState state) {
    state_ = state;
    // Callers hold mutex_; worker-thread waits wake here, while a main-thread wait sees the new
    // state at its next poll.
    changed_.notify_all();
}

bool PlayerTransfer::Open(const QString& nameOrPath, uint8_t subnet, uint8_t device) {
    const auto [r1, r2] = DrawTags();
    const auto payload = kind_ == PlaylistKind::ByName ? OpenByNamePayload(nameOrPath, r1, r2)
                                                       : OpenByPathPayload(nameOrPath, r1, r2);
    if (!payload) return false;
    {
        std::lock_guard registry(g_registryMutex);
        // Registry lock first, then the other transfer's lock: the same order Deliver uses, so the
        // two cannot deadlock.
        for (PlayerTransfer* other : g_transfers) {
            if (other == this || other->kind_ != kind_) continue;
            std::lock_guard lock(other->mutex_);
            if (other->Active() && other->subnet_ == subnet && other->device_ == device) return false;
        }
        // The size is reset before the open goes out, so a quick reply is
        // never overwritten.
        std::lock_guard lock(mutex_);
        if (closed_) return false;
        state_ = TransferState::AwaitingOpen;
        subnet_ = subnet;
        device_ = device;
        r1_ = r1;
        r2_ = r2;
        // The reset happens under both locks, so Deliver sees either the old ended state or the
        // whole new one, never a mix.
        size_ = -1;
        offset_ = 0;
        decoder_ = PlaylistDecoder(kind_);
    }
    // Sent after both locks are released, because the reply may be accepted on another thread
    // while this one waits.
    pblSendBUF(*payload, RequestOperation(), subnet, device);

    const int timeout = TransferTimings().OpenTimeoutMs;
    auto opened = [this] { return state_ != TransferState::AwaitingOpen; };
    // Replies are accepted on the main thread, so a wait there keeps events running instead of
    // blocking on the condition variable.
    if (bus::OnMainThread()) {
        bus::WaitUntil(
            [&] {
                std::lock_guard lock(mutex_);
                return opened();
            },
            timeout);
    } else {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::milliseconds(timeout), opened);
    }

    std::lock_guard lock(mutex_);
    if (state_ == TransferState::AwaitingOpen) { // no open reply: a late one is not taken
        // Failed is not Active, so Deliver offers this transfer no further replies.
        Finish(TransferState::Failed);
        return false;
    }
    // A read goes out only in Reading; a size of 0 is already Complete, and an oversize size is
    // Failed, which returns false below.
    SendRead();
    return state_ == TransferState::Reading || state_ == TransferState::Complete;
}

void PlayerTransfer::SendRead() {
    if (state_ != TransferState::Reading) return;
    // Size 2500 at offset 2048 asks for 452 bytes; at offset 2500 the count is 0 and the transfer
    // completes.
    const int32_t count = std::min<int32_t>(size_ - offset_, kChunkSize);
    if (count <= 0) {
        Finish(TransferState::Complete);
        return;
    }
    pblSendBUF(ReadRequestPayload(r1_, r2_, uint32_t(offset_), uint16_t(count)), RequestOperation(), subnet_,
               device_);
}

void PlayerTransfer::RequestNext() {
    std::lock_guard lock(mutex_);
    SendRead();
}

void PlayerTransfer::Cancel() {
    std::lock_guard lock(mutex_);
    // An ended transfer keeps its outcome.
    if (Active()) Finish(TransferState::Cancelled);
}

void PlayerTransfer::Close() {
    std::lock_guard lock(mutex_);
    // closed_ outlives the state, so every later Open returns false before sending anything.
    closed_ = true;
    if (Active()) Finish(TransferState::Cancelled);
}

bool PlayerTransfer::WaitDone(int timeoutMs) {
    if (bus::OnMainThread()) {
        bus::WaitUntil(
            [this] {
                std::lock_guard lock(mutex_);
                return Ended();
            },
            timeoutMs);
    } else {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return Ended(); });
    }
    std::lock_guard lock(mutex_);
    // Skipped, Failed and Cancelled all return false, as does a timeout.
    return state_ == TransferState::Complete;
}

TTransferStatus PlayerTransfer::Status() const {
    std::lock_guard lock(mutex_);
    return {state_, r1_, r2_, size_, offset_};
}

TPlaylistFile PlayerTransfer::Result() const {
    std::lock_guard lock(mutex_);
    return decoder_.File();
}

bool PlayerTransfer::Accept(std::span<const uint8_t> payload) {
    std::lock_guard lock(mutex_);
    return AcceptLocked(payload);
}

bool PlayerTransfer::AcceptLocked(std::span<const uint8_t> p) {
    if (state_ == TransferState::AwaitingOpen) {
        // The open reply; data replies cannot come before it.
        if (p.size() < 8 || p[0] != 0xF8 || p[2] != r1_ || p[3] != r2_) return false;
        // Bytes 4..7 are big-endian: 00 00 09 C4 is 2500. A value with the top bit set turns
        // negative and fails the first test.
        const auto size = int32_t(uint32_t(p[4]) << 24 | uint32_t(p[5]) << 16 | uint32_t(p[6]) << 8 | p[7]);
        if (size < 0 || size > kMaxPlaylistFileSize) {
            Finish(TransferState::Failed);
            // Taken although it fails, so Deliver stops here and offers the reply to no other
            // transfer.
            return true;
        }
        size_ = size;
        offset_ = 0;
        Finish(size == 0 ? TransferState::Complete : TransferState::Reading);
        return true;
    }
    if (state_ != TransferState::Reading) return false;

    // A data reply: its length bounded by the frame and by what is missing.
    if (p.size() < 12 || p[2] != 0xF8 || (kind_ == PlaylistKind::ByPath && p[3] != 1)) return false;
    const size_t count = size_t(p[10]) << 8 | p[11];
    // With 452 bytes missing, a 1024-byte chunk is refused whole; a refused reply returns false,
    // so Deliver tries the next transfer. Only the by-path marker and the length are read from
    // bytes 3..11, so chunks are counted in arrival order.
    if (count == 0 || count > p.size() - 12 || count > size_t(size_ - offset_)) return false;
    const auto result = decoder_.Feed(p.subspan(12, count));
    offset_ += int32_t(count);
    if (result == PlaylistDecoder::Result::Special)
        Finish(TransferState::Skipped);
    else if (result == PlaylistDecoder::Result::Refused)
        Finish(TransferState::Failed);
    else if (offset_ == size_)
        Finish(TransferState::Complete);
    else
        SendRead();
    return true;
}

bool PlayerTransfer::Deliver(const bus::FrameView& v) {
    if (v.size() < bus::view::Payload + 2) return false;
    const uint16_t op = bus::ViewOperation(v);
    const uint8_t fromSubnet = v[bus::view::SenderSubnet], fromDevice = v[bus::view::SenderDevice];
    const uint8_t toSubnet = v[bus::view::TargetSubnet], toDevice = v[bus::view::TargetDevice];
    const std::span<const uint8_t> payload(v.data() + bus::view::Payload, bus::ReceivedPayloadLength(v));

    std::lock_guard registry(g_registryMutex);
    for (PlayerTransfer* t : g_transfers) {
        std::lock_guard lock(t->mutex_);
        if (t->ReplyOperation() != op || !t->Active()) continue;
        // Either end of the frame may name the player.
        const bool mine = (t->subnet_ == fromSubnet && t->device_ == fromDevice) ||
                          (t->subnet_ == toSubnet && t->device_ == toDevice);
        // The first transfer that takes the reply ends the search; the registry lock is held
        // throughout, so no transfer can be destroyed mid-delivery.
        if (mine && t->AcceptLocked(payload)) return true;
    }
    return false;
}

namespace {
bool DeliverIf(const bus::FrameView& v, uint16_t operation) {
    // The operation is checked first, so a frame of the other kind never takes the registry lock.
    return v.size() >= bus::view::Payload + 2 && bus::ViewOperation(v) == operation &&
           PlayerTransfer::Deliver(v);
}
} // namespace

bool DecodeFileByName(const bus::FrameView& view) {
    return DeliverIf(view, opPlayerFileRead + 1);
}

bool DecodeFileByPath(const bus::FrameView& view) {
    return DeliverIf(view, opPlayerFileReadByPath + 1);
}

namespace {
bool OpenOrContinue(PlayerTransfer& transfer, const QString& nameOrPath, uint8_t subnet, uint8_t device,
                    bool continueFlag) {
    if (!continueFlag) return transfer.Open(nameOrPath, subnet, device);
    // Returns true whether or not a read was sent.
    transfer.RequestNext();
    return true;
}
} // namespace

bool RequestFileChunk(PlayerTransfer& transfer, const QString& name, uint8_t subnet, uint8_t device,
                      bool continueFlag) {
    // A transfer of the other kind returns false before anything is sent.
    return transfer.Kind() == PlaylistKind::ByName &&
           OpenOrContinue(transfer, name, subnet, device, continueFlag);
}

bool RequestPlaylistFile(PlayerTransfer& transfer, const QString& path, uint8_t subnet, uint8_t device,
                         bool continueFlag) {
    return transfer.Kind() == PlaylistKind::ByPath &&
           OpenOrContinue(transfer, path, subnet, device, continueFlag);
}

} // namespace player
