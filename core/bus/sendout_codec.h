// The video send-out codec: the payloads of operation 0xFFFF that the panel
// sends to a video client and the client's replies. Pure functions of bytes,
// shared by the panel and the video client; no sockets.
//
// Every payload starts with its total length (2 bytes, these included) and
// its sub-command (2 bytes); numbers are big-endian. A text field is a 2-byte
// length and that many bytes. Requests are 1, 3, 5, 7, 9, 11, 13 and 16; each
// is answered by the sub-command + 1.
//
// Names and addresses travel one character per byte, in Latin-1, both ways:
// every byte reads as the character of that code, and a character that has
// no byte in Latin-1 goes out as "?". Both programs encode and decode texts
// only through NameBytes and NameText below.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <vector>

namespace bus::sendout {

using Bytes = std::vector<uint8_t>;

constexpr uint16_t kOperation = 0xFFFF;
constexpr uint8_t kDone = 0xF8;
constexpr uint8_t kFailed = 0xF5;

// Sub-commands of the requests; each reply is the request's + 1.
constexpr uint16_t kReadPageCount = 1;
constexpr uint16_t kReadPage = 3;
constexpr uint16_t kSetRepeat = 5;
constexpr uint16_t kSendItem = 7;
constexpr uint16_t kDeleteEntry = 9;
constexpr uint16_t kTransport = 11;
constexpr uint16_t kReadStatus = 13;
constexpr uint16_t kSetVolume = 16;

// Media types, list types: 0 video, 3 online TV; every other value reads as 0.
constexpr uint8_t kVideo = 0;
constexpr uint8_t kOnlineTV = 3;
inline uint8_t ListType(uint8_t type) {
    return type == kOnlineTV ? kOnlineTV : kVideo;
}

// Send-out actions (sub-command 7).
constexpr uint8_t kActionStop = 1, kActionPause = 2, kActionPlay = 3, kActionQueue = 100;
// Transport codes (sub-command 11).
constexpr uint8_t kCodeStop = 1, kCodePause = 2, kCodePlay = 3, kCodeFastForward = 4, kCodeFastReverse = 5,
                  kCodePrevious = 101, kCodeNext = 102;
// Transport targets (sub-command 11).
constexpr uint8_t kTargetCurrent = 1, kTargetNamed = 2;

// A list page carries at most this many bytes of entries (name + 2 each).
constexpr size_t kPageBytes = 1100;
// Names are filed with at most this many bytes.
constexpr size_t kMaxNameBytes = 255;
// The largest payload one datagram carries (a 1300-byte datagram).
constexpr size_t kMaxPayload = 1273;

// ---- Bounds-checked byte reader and writer -----------------------------------

class ByteWriter {
  public:
    // capacity: the payload's expected size, so that a long one is not
    // copied as it grows.
    explicit ByteWriter(uint16_t subCommand, size_t capacity = 64);
    ByteWriter& U8(uint8_t v);
    ByteWriter& U16(uint16_t v);
    ByteWriter& U32(uint32_t v);
    // A 2-byte length and the bytes (at most 65535 of them).
    ByteWriter& Text(const QByteArray& bytes);
    ByteWriter& Zeros(size_t count);
    size_t Size() const { return bytes_.size(); }
    // The payload with its total length in bytes 0..1 (moved out: the writer
    // is done).
    Bytes Finish();

  private:
    Bytes bytes_;
};

// Reads fields from a payload up to its declared length; a payload that
// declares more bytes than it has fails at once, and a read past the declared
// length fails, as does every read after it.
class ByteReader {
  public:
    ByteReader(const uint8_t* payload, size_t size);
    bool U8(uint8_t& v);
    bool U16(uint16_t& v);
    bool U32(uint32_t& v);
    bool Text(QByteArray& bytes);
    bool Skip(size_t count);
    bool Ok() const { return ok_; }
    size_t Position() const { return at_; }
    size_t End() const { return end_; }

  private:
    bool Take(size_t count);
    const uint8_t* p_;
    size_t end_ = 0;
    size_t at_ = 0;
    bool ok_ = true;
};

// The sub-command of a payload, when it is at least 4 bytes and its declared
// length is at least 4 and fits the bytes present.
std::optional<uint16_t> SubCommandOf(const uint8_t* payload, size_t size);

// ---- Names -----------------------------------------------------------------------

// The bytes a name or address goes out as: one per character, Latin-1; a
// character outside Latin-1 (a surrogate pair is one character) becomes "?".
QByteArray NameBytes(const QString& text);
// A received name or address: each byte is the Latin-1 character of its code.
QString NameText(const QByteArray& bytes);
// How many bytes NameBytes makes of text.
size_t NameLength(const QString& text);
// The form in which a name is filed and compared: trimmed, at most 255
// characters (255 bytes as sent), a surrogate pair never split.
QString FiledName(const QString& name);
inline QString FiledName(const QByteArray& bytes) {
    return FiledName(NameText(bytes));
}

// ---- Requests ------------------------------------------------------------------

struct PageCountRequest { // 1
    uint8_t type = 0;
    bool operator==(const PageCountRequest&) const = default;
};
struct PageRequest { // 3
    uint16_t page = 1;
    uint32_t start = 0;
    uint8_t type = 0;
    bool operator==(const PageRequest&) const = default;
};
struct RepeatRequest { // 5
    uint8_t mode = 0;
    bool operator==(const RepeatRequest&) const = default;
};
struct SendItemRequest { // 7
    uint32_t itemID = 0;
    uint8_t action = 0;
    uint8_t fixedOne = 1;
    QByteArray url;
    QByteArray name;
    uint8_t sameTime = 0;
    uint32_t position = 0;
    uint8_t sameVolume = 0;
    uint8_t mute = 0;
    uint8_t volume = 0;
    uint8_t type = 0;
    bool operator==(const SendItemRequest&) const = default;
};
struct DeleteRequest { // 9
    uint8_t mode = 0;  // 0 the entry named, 1 the whole list
    QByteArray name;
    uint8_t type = 0;
    bool operator==(const DeleteRequest&) const = default;
};
struct TransportRequest { // 11
    uint8_t code = 0;
    uint8_t playFlag = 0;
    uint8_t target = 0;
    QByteArray name;
    uint8_t type = 0;
    bool operator==(const TransportRequest&) const = default;
};
struct VolumeRequest { // 16
    uint8_t mute = 0;
    uint8_t volume = 0;
    bool operator==(const VolumeRequest&) const = default;
};

Bytes Encode(const PageCountRequest& r);
Bytes Encode(const PageRequest& r);
Bytes Encode(const RepeatRequest& r);
Bytes Encode(const SendItemRequest& r);
Bytes Encode(const DeleteRequest& r);
Bytes Encode(const TransportRequest& r);
Bytes EncodeStatusRequest(); // 13
Bytes Encode(const VolumeRequest& r);

// Each decoder takes a whole payload and returns nothing when the payload is
// not that request or is too short for its fields.
std::optional<PageCountRequest> DecodePageCountRequest(const uint8_t* payload, size_t size);
std::optional<PageRequest> DecodePageRequest(const uint8_t* payload, size_t size);
std::optional<RepeatRequest> DecodeRepeatRequest(const uint8_t* payload, size_t size);
std::optional<SendItemRequest> DecodeSendItemRequest(const uint8_t* payload, size_t size);
std::optional<DeleteRequest> DecodeDeleteRequest(const uint8_t* payload, size_t size);
std::optional<TransportRequest> DecodeTransportRequest(const uint8_t* payload, size_t size);
bool DecodeStatusRequest(const uint8_t* payload, size_t size);
std::optional<VolumeRequest> DecodeVolumeRequest(const uint8_t* payload, size_t size);

// ---- Replies -------------------------------------------------------------------

struct PageCountReply { // 2
    uint8_t status = kDone;
    uint16_t pages = 0;
    uint8_t type = 0;
    bool operator==(const PageCountReply&) const = default;
};
struct PageReply { // 4
    uint8_t status = kDone;
    uint16_t page = 1;
    uint8_t repeat = 0;
    uint8_t state = 0;
    uint8_t mute = 0;
    uint8_t volume = 0;
    uint32_t start = 0;
    uint32_t last = 0;
    QByteArray selected;
    std::vector<QByteArray> entries;
    bool operator==(const PageReply&) const = default;
};
struct RepeatReply { // 6
    uint8_t status = kDone;
    uint8_t mode = 0;
    bool operator==(const RepeatReply&) const = default;
};
struct SendItemReply { // 8
    uint32_t itemID = 0;
    uint8_t status = kDone;
    uint8_t action = 0;
    uint8_t type = 0;
    bool operator==(const SendItemReply&) const = default;
};
struct StatusReply { // 12 (transport) and 14 (status)
    uint16_t subCommand = 14;
    uint8_t status = kDone;
    uint8_t repeat = 0;
    uint8_t state = 0;
    QByteArray name;
    uint8_t mute = 0;
    uint8_t volume = 0;
    uint8_t type = 0;
    bool operator==(const StatusReply&) const = default;
};
struct VolumeReply { // 17
    uint8_t status = kDone;
    uint8_t mute = 0;
    uint8_t volume = 0;
    bool operator==(const VolumeReply&) const = default;
};

Bytes Encode(const PageCountReply& r);
// N + 1123 bytes, N the selected name's length; the bytes after the last
// entry are 0. The selected name is cut to fit one datagram; entries beyond
// the 1100 bytes of a page are not written.
Bytes Encode(const PageReply& r);
// The same page with its entries given apart from r (r.entries unused): the
// names where they are kept, without a copy of each.
Bytes EncodePage(const PageReply& r, std::span<const QByteArray> entries);
Bytes Encode(const RepeatReply& r);
// 11 bytes; the client sends it as a normal (not long) frame.
Bytes Encode(const SendItemReply& r);
Bytes EncodeDeleteReply(uint8_t status); // 10
// The name is cut to fit one datagram.
Bytes Encode(const StatusReply& r);
Bytes Encode(const VolumeReply& r);

std::optional<PageCountReply> DecodePageCountReply(const uint8_t* payload, size_t size);
// The page as the panel reads it: header, selected name, C entries.
std::optional<PageReply> DecodePageReply(const uint8_t* payload, size_t size);
std::optional<RepeatReply> DecodeRepeatReply(const uint8_t* payload, size_t size);
std::optional<SendItemReply> DecodeSendItemReply(const uint8_t* payload, size_t size);
std::optional<uint8_t> DecodeDeleteReply(const uint8_t* payload, size_t size);
std::optional<StatusReply> DecodeStatusReply(const uint8_t* payload, size_t size);
std::optional<VolumeReply> DecodeVolumeReply(const uint8_t* payload, size_t size);

// ---- List pages ----------------------------------------------------------------

struct PagePacking {
    uint32_t count = 0; // entries carried
    uint32_t last = 0;  // index of the last entry carried (meaningless when count is 0)
    bool operator==(const PagePacking&) const = default;
};

// The entries of one page from start on: each adds its length + 2 while the
// sum stays at or below 1100 bytes.
PagePacking PackPage(const std::vector<size_t>& nameLengths, uint32_t start);
// The number of pages the same packing makes of the whole list (0 for an
// empty list), so that reading every page lists every entry.
uint16_t PageCount(const std::vector<size_t>& nameLengths);

// The last index a page with no entries reports.
constexpr uint32_t kNoLastIndex = 0xFFFFFFFF;

// Printers, so that a failed assertion shows the whole value.
std::ostream& operator<<(std::ostream& os, const PageRequest& r);
std::ostream& operator<<(std::ostream& os, const SendItemRequest& r);
std::ostream& operator<<(std::ostream& os, const DeleteRequest& r);
std::ostream& operator<<(std::ostream& os, const TransportRequest& r);
std::ostream& operator<<(std::ostream& os, const PageReply& r);
std::ostream& operator<<(std::ostream& os, const StatusReply& r);
std::ostream& operator<<(std::ostream& os, const SendItemReply& r);
std::ostream& operator<<(std::ostream& os, const PagePacking& p);

} // namespace bus::sendout
