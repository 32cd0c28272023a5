// Reading a playlist file from the player over the bus.
//
// A transfer opens a file by name (0x0210, replies 0x0211) or by path
// (0x020A, replies 0x020B) with two random tag bytes, waits for the open
// reply that gives the file size, then asks for the file chunk by chunk (at
// most 1024 bytes each) until it has the whole size, decoding the playlist
// as the chunks arrive.
//
// Each transfer has one owner (the audio page, or one worker) and is the
// only one that decodes its data replies: the reply routing hands a data
// reply to the one open transfer of that kind on that player. A second
// transfer of the same kind on the same player is refused while one is open.
//
// Threads: Open, RequestNext, Cancel and the waits may be called from the
// owner's thread (the main thread or a worker's); the replies are accepted
// on the main thread, which also asks for the following chunks.
#pragma once

#include "core/bus/frame.h"
#include "player_records.h"

#include <QString>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>

namespace player {

struct TransferTiming {
    int OpenTimeoutMs = 5000; // the wait for the open reply
};
TransferTiming& TransferTimings();

// The tag bytes' source: a generator seeded once per run, or the test's.
// Each call gives r1 and r2, both 0..254.
using TagSource = std::function<std::pair<uint8_t, uint8_t>()>;
void SetTagSource(TagSource source); // empty: back to the seeded generator
std::pair<uint8_t, uint8_t> DrawTags();

enum class TransferState {
    Idle,
    AwaitingOpen, // the open is sent
    Reading,      // the open reply gave the size; chunks are asked for
    Complete,     // the whole size has arrived
    Failed,       // no open reply in time, or a size or song count above its bound
    Skipped,      // by name: the header names the special playlist; nothing kept
    Cancelled,
};
const char* TransferStateName(TransferState state);

struct TTransferStatus {
    TransferState State = TransferState::Idle;
    uint8_t R1 = 0, R2 = 0;
    int32_t Size = -1;  // -1 until the open reply gives it
    int32_t Offset = 0; // bytes received so far
};

class PlayerTransfer {
  public:
    explicit PlayerTransfer(PlaylistKind kind);
    ~PlayerTransfer();
    PlayerTransfer(const PlayerTransfer&) = delete;
    PlayerTransfer& operator=(const PlayerTransfer&) = delete;

    PlaylistKind Kind() const { return kind_; }
    uint16_t RequestOperation() const; // 0x0210 or 0x020A
    uint16_t ReplyOperation() const;   // 0x0211 or 0x020B

    // Opens the file (a name, or a path by path) on the player and waits up
    // to the open timeout for the open reply (on the main thread letting
    // events run, elsewhere sleeping); then asks for the first chunk.
    // Returns false, sending nothing, when the open payload would reach 70
    // bytes, the transfer is closed or another transfer of this kind on this
    // player is open; false
    // after the wait when no open reply came (the transfer has failed).
    bool Open(const QString& nameOrPath, uint8_t subnet, uint8_t device);
    // Asks for the next chunk from the current offset: size - offset, at
    // most 1024 bytes. Nothing when the transfer is not reading; a transfer
    // that has all its bytes is complete. The replies ask for the following
    // chunks themselves; an owner calls this only to ask again after a
    // chunk went missing (a data reply carries nothing the panel matches to
    // its request, so a chunk asked twice and answered twice counts twice).
    void RequestNext();
    void Cancel();
    // Cancels an open transfer and refuses every later Open at once: a
    // closing owner's waits end now and no new one starts.
    void Close();

    // Waits until the transfer has ended (complete, failed, skipped,
    // cancelled) or the time is up; true when complete.
    bool WaitDone(int timeoutMs);

    TTransferStatus Status() const;
    TPlaylistFile Result() const; // what has been decoded so far

    // A reply for this transfer (the reply routing calls it on the main
    // thread). While awaiting the open, an open reply [0xF8, s, r1, r2,
    // size (4)] with this transfer's tags; while reading, a data reply:
    // byte 2 0xF8 (by path byte 3 = 1 too), bytes 10-11 the data length,
    // data from byte 12. Returns whether it was taken; anything else,
    // including a malformed reply, is dropped.
    bool Accept(std::span<const uint8_t> payload);

    // Hands a data-reply frame (0x0211, 0x020B) to the open transfer of
    // that kind whose player is the frame's source or target. Returns
    // whether one took it.
    static bool Deliver(const bus::FrameView& view);

  private:
    bool AcceptLocked(std::span<const uint8_t> payload);
    bool Active() const; // awaiting the open or reading
    bool Ended() const;
    void SendRead(); // with the lock held
    void Finish(TransferState state);

    const PlaylistKind kind_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    TransferState state_ = TransferState::Idle;
    bool closed_ = false;
    uint8_t subnet_ = 0, device_ = 0;
    uint8_t r1_ = 0, r2_ = 0;
    int32_t size_ = -1, offset_ = 0;
    PlaylistDecoder decoder_{kind_};
};

// The file-data decoders: a reply by name (0x0211) or by path (0x020B) to
// the one open transfer of that kind whose player is the frame's source or
// target. That transfer, the page's or (by path) a worker's, decodes it and
// asks for the next chunk. False when the frame is of the other kind or no
// transfer takes it.
bool DecodeFileByName(const bus::FrameView& view);
bool DecodeFileByPath(const bus::FrameView& view);

// The page's and the workers' senders by their usual names: an open (and
// its first chunk) when continueFlag is false, the next chunk otherwise.
// False for a transfer of the other kind.
bool RequestFileChunk(PlayerTransfer& transfer, const QString& name, uint8_t subnet, uint8_t device,
                      bool continueFlag);
bool RequestPlaylistFile(PlayerTransfer& transfer, const QString& path, uint8_t subnet, uint8_t device,
                         bool continueFlag);

} // namespace player
