/*
 * Sends the video send-out requests on the bus and, when asked, waits for their replies through
 * shared global state. Each request routine encodes its payload and hands it to SendAndWait, which
 * clears and primes BusReplyState and SendOutState, sends, and waits until the awaited reply code
 * comes, a failure is flagged, the program closes or the time runs out. The dispatcher fills that
 * state as replies arrive. ReadClientList chains the page count request and the page requests, and
 * TakeListPage parses each page reply into a RemoteList. AskClientStatus takes the same state
 * without waiting.
 */
#include "sendout_requests.h"
#include "sendout_log.h"

#include "core/bus/bus_state.h"
#include "core/bus/sendout_state.h"
#include "core/bus/socket.h"
#include "core/bus/wait.h"

#include <QLoggingCategory>
#include <algorithm>
#include <functional>

namespace sendout = bus::sendout;

namespace video {

// A function-local static, made on the first call and shared by every send; tests change its
// fields to shorten the waits.
SendOutTiming& Timing() {
    static SendOutTiming timing;
    return timing;
}

} // namespace video

void ClearVideoReply() {
    BusReplyState.LastReplyOp = -1;
    BusReplyState.ReplyFailed = false;
}

namespace {

// The one body of every routine: steps 2 to 7 of a send and wait.
bool SendAndWait(const char* routine, uint8_t subnet, uint8_t device, const sendout::Bytes& payload,
                 bool wait, bool retry, const std::function<void()>& awaitMore = {}) {
    // A payload that is too long is reported under the routine's name, and nothing is sent.
    if (payload.size() > sendout::kMaxPayload) {
        bus::Messages().ShowError(QStringLiteral("The request of %1 bytes is too long for one frame(%2)")
                                      .arg(payload.size())
                                      .arg(routine));
        return false;
    }
    if (!wait) {
        // Sent and forgotten: the reply state belongs to whichever request
        // may be waiting meanwhile (a volume change during a send-out).
        pblSendBUF(payload, sendout::kOperation, subnet, device, true);
        return false;
    }
    // The awaited reply code is the sub-command in payload bytes 2 and 3, high byte first, plus
    // one. Bytes 0x00, 0x0B (control, 11) await 12.
    const int awaited = (payload[2] << 8 | payload[3]) + 1;
    // max(1, …) makes a MaxSends of 0 or less still send once.
    const int sends = retry ? std::max(1, video::Timing().MaxSends) : 1;
    bool result = false;
    for (int send = 1; send <= sends; ++send) {
        // Every attempt starts from a cleared reply and sets the pending subnet, device and the
        // caller's own fields again before it sends, so the wait below sees only what arrives
        // after this point.
        ClearVideoReply();
        BusReplyState.PendingSubnet = subnet;
        BusReplyState.PendingDevice = device;
        if (awaitMore) awaitMore();
        SendOutState.AwaitedReply = wait ? uint16_t(awaited) : 0;
        pblSendBUF(payload, sendout::kOperation, subnet, device, true);
        if (!wait) break;
        // Waits until the predicate holds or ReplyTimeoutMs has passed.
        bus::WaitUntil(
            [awaited] {
                return BusReplyState.LastReplyOp == awaited || BusReplyState.ReplyFailed ||
                       BusCloseFlags.AppClosing;
            },
            video::Timing().ReplyTimeoutMs);
        // The reply code is checked again here, because the wait also ends on a flagged failure,
        // on closing and on timeout.
        if (BusReplyState.LastReplyOp == awaited) {
            result = true;
            break;
        }
        // A failure or closing ends the attempts at once, and only a timeout leads to another
        // send. With retry and the default timing, three silent sends take about 3000 ms and then
        // give false.
        if (BusCloseFlags.AppClosing || BusReplyState.ReplyFailed) break;
        qCDebug(lcSendOut) << routine << "no reply from" << subnet << device << "send" << send;
    }
    // Reset whatever the outcome, so a late reply is not taken as the answer to a request that has
    // already returned.
    SendOutState.AwaitedReply = 0;
    ClearVideoReply();
    return result;
}

} // namespace

bool ReadClientListPageCount(uint8_t subnet, uint8_t device, uint8_t listType, bool wait, bool retry) {
    // Before each send, PendingItem is set to ListType(listType).
    return SendAndWait("ReadClientListPageCount", subnet, device,
                       sendout::Encode(sendout::PageCountRequest{listType}), wait, retry,
                       [listType] { BusReplyState.PendingItem = sendout::ListType(listType); });
}

bool ReadClientListPage(uint8_t subnet, uint8_t device, uint16_t page, uint32_t start, uint8_t listType,
                        bool wait, bool retry) {
    // Before each send, PendingItem is set to the page number.
    return SendAndWait("ReadClientListPage", subnet, device,
                       sendout::Encode(sendout::PageRequest{page, start, listType}), wait, retry,
                       [page] { BusReplyState.PendingItem = page; });
}

bool SetClientRepeatMode(uint8_t subnet, uint8_t device, uint8_t mode, bool wait, bool retry) {
    return SendAndWait("SetClientRepeatMode", subnet, device, sendout::Encode(sendout::RepeatRequest{mode}),
                       wait, retry);
}

bool SendVideoToClient(uint8_t subnet, uint8_t device, uint32_t itemID, uint8_t action, const QString& url,
                       const QString& name, bool sameTime, uint32_t position, bool sameVolume, uint8_t mute,
                       uint8_t volume, uint8_t mediaType, bool wait, bool retry) {
    sendout::SendItemRequest r;
    r.itemID = itemID;
    r.action = action;
    r.url = sendout::NameBytes(url);
    r.name = sendout::NameBytes(name);
    // Both 0 unless the sender asks for the same time, or the same volume.
    r.sameTime = sameTime ? 1 : 0;
    r.position = sameTime ? position : 0;
    r.sameVolume = sameVolume ? 1 : 0;
    r.mute = sameVolume ? mute : 0;
    r.volume = sameVolume ? volume : 0;
    r.type = mediaType;
    return SendAndWait("SendVideoToClient", subnet, device, sendout::Encode(r), wait, retry,
                       [itemID] { BusReplyState.PendingVideoID = int32_t(itemID); });
}

bool DeleteClientListItem(uint8_t subnet, uint8_t device, uint8_t mode, const QString& name, uint8_t listType,
                          bool wait, bool retry) {
    return SendAndWait("DeleteClientListItem", subnet, device,
                       sendout::Encode(sendout::DeleteRequest{mode, sendout::NameBytes(name), listType}),
                       wait, retry);
}

bool SendClientControl(uint8_t subnet, uint8_t device, uint8_t code, uint8_t playFlag, uint8_t target,
                       const QString& name, uint8_t listType, bool wait, bool retry) {
    return SendAndWait("SendClientControl", subnet, device,
                       sendout::Encode(sendout::TransportRequest{code, playFlag, target,
                                                                 sendout::NameBytes(name), listType}),
                       wait, retry);
}

bool ReadClientStatus(uint8_t subnet, uint8_t device, bool wait, bool retry) {
    return SendAndWait("ReadClientStatus", subnet, device, sendout::EncodeStatusRequest(), wait, retry);
}

// Clears the reply and primes the pending subnet and device like SendAndWait does, but leaves
// AwaitedReply at 0 and does not wait.
void AskClientStatus(uint8_t subnet, uint8_t device) {
    ClearVideoReply();
    BusReplyState.PendingSubnet = subnet;
    BusReplyState.PendingDevice = device;
    SendOutState.AwaitedReply = 0;
    pblSendBUF(sendout::EncodeStatusRequest(), sendout::kOperation, subnet, device, true);
}

bool SetClientVolume(uint8_t subnet, uint8_t device, uint8_t mute, uint8_t volume, bool wait, bool retry) {
    return SendAndWait("SetClientVolume", subnet, device,
                       sendout::Encode(sendout::VolumeRequest{mute, volume}), wait, retry);
}

namespace video {

// kHeader skips the frame bytes that come before the payload DecodePageReply reads.
std::optional<sendout::PageReply> ListReplyPage() {
    const auto& buffer = PanelNetwork.VideoReplyBuffer;
    constexpr size_t kHeader = 9; // length byte .. target device
    return sendout::DecodePageReply(buffer.data() + kHeader, buffer.size() - kHeader);
}

namespace {

// A name as text, read where it lies (no copy of its bytes).
QString NameOf(const uint8_t* bytes, size_t n) {
    return sendout::NameText(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), qsizetype(n)));
}

} // namespace

// Walks the payload with a ByteReader. It reads the length and the sub-command, which must be
// kReadPage + 1, skips 7 bytes and then the 4-byte start index, and reads the last index and the
// selected name's length. Then come the entry count and the entries, each with its length in
// front.
bool TakeListPage(const uint8_t* payload, size_t size, RemoteList& list, uint32_t& last, uint16_t& count) {
    sendout::ByteReader r(payload, size);
    uint16_t length = 0, sub = 0, selected = 0;
    uint32_t lastIndex = 0;
    uint16_t entries = 0;
    // After the sub-command: status, page (2), repeat, state, mute, volume,
    // then the start index, the last index and the selected name.
    if (!r.U16(length) || !r.U16(sub) || sub != sendout::kReadPage + 1 || !r.Skip(7) || !r.Skip(4) ||
        !r.U32(lastIndex) || !r.U16(selected))
        return false;
    // Only the offset of the selected name is kept here; its text is made after the whole page has
    // parsed, so a bad page leaves list.selected as it was.
    const size_t selectedAt = r.Position();
    if (!r.Skip(selected) || !r.U16(entries)) return false;
    // The earlier name count lets a bad page be undone. With 10 names already held, a page whose
    // third entry runs past the end puts names back to 10 and returns false.
    const qsizetype before = list.names.size();
    for (uint16_t i = 0; i < entries; ++i) {
        uint16_t n = 0;
        // A failed read ends the loop, and r.Ok() below decides whether the page counts.
        if (!r.U16(n)) break;
        const size_t at = r.Position();
        if (!r.Skip(n)) break;
        list.names << NameOf(payload + at, n);
    }
    if (!r.Ok()) {
        list.names.resize(before);
        return false;
    }
    // NameOf wraps the bytes with fromRawData, so they are read where they lie within the payload
    // during the call.
    list.selected = NameOf(payload + selectedAt, selected);
    last = lastIndex;
    count = entries;
    return true;
}

// Every request here waits, with retry.
RemoteList ReadClientList(uint8_t subnet, uint8_t device, uint8_t listType) {
    RemoteList list;
    if (!ReadClientListPageCount(subnet, device, listType, true, true)) return list;
    // The count is raised only after a request was answered, so it counts answered requests.
    ++list.requests;
    // Read straight after the count request returned, before any other request can change the
    // shared state. A count of 0 skips the loop and gives an empty, complete list.
    const uint16_t pages = BusReplyState.VideoPageCount;
    uint32_t start = 0;
    for (uint16_t page = 1; page <= pages; ++page) {
        if (!ReadClientListPage(subnet, device, page, start, listType, true, true)) return list;
        ++list.requests;
        uint32_t last = 0;
        uint16_t count = 0;
        const auto& buffer = PanelNetwork.VideoReplyBuffer;
        constexpr size_t kHeader = 9; // length byte .. target device
        // A page that does not parse ends the reading incomplete, with the names taken so far.
        if (!TakeListPage(buffer.data() + kHeader, buffer.size() - kHeader, list, last, count)) return list;
        // The pages that follow are about as full as the first.
        if (page == 1) list.names.reserve(qsizetype(pages) * count);
        // A page without entries answers too: the list ended before the
        // count said (it shrank meanwhile), and its last index means nothing.
        if (count == 0) break;
        // A page whose last index is 19 makes the next page start at 20.
        start = last + 1;
    }
    // Reached when every page was answered, or when an empty page ended the list early.
    list.complete = true;
    return list;
}

} // namespace video
