/*
 * Encodes and decodes the sendout payloads. Each payload starts with a big-endian 16-bit total
 * length and a 16-bit sub-command, followed by fields in a fixed order. ByteWriter appends
 * big-endian fields, and Finish writes the length into the first two bytes. ByteReader reads only
 * as far as the declared length, and its failure sticks: once a read runs past the end, every
 * later read fails too. Each decoder opens a reader that checks the sub-command (a reply's
 * sub-command is its request's plus one), reads the fields in the same order as the matching
 * Encode, and returns nothing if any read failed. Names take one byte per character, and list
 * pages hold as many entries as fit in kPageBytes, each entry taking its length plus 2.
 */
#include "sendout_codec.h"

#include <algorithm>
#include <cstring>

namespace bus::sendout {

// ---- Writer and reader -----------------------------------------------------------

ByteWriter::ByteWriter(uint16_t subCommand, size_t capacity) {
    // At least the four header bytes are reserved, whatever capacity the caller asks for.
    bytes_.reserve(std::max<size_t>(capacity, 4));
    U16(0); // the total length, filled in by Finish
    U16(subCommand);
}

ByteWriter& ByteWriter::U8(uint8_t v) {
    bytes_.push_back(v);
    return *this;
}

// High byte first: 0xE41C goes out as E4 1C.
ByteWriter& ByteWriter::U16(uint16_t v) {
    const size_t at = bytes_.size();
    bytes_.resize(at + 2);
    bytes_[at] = uint8_t(v >> 8);
    bytes_[at + 1] = uint8_t(v);
    return *this;
}

// The high half goes first, so 0x01020304 goes out as 01 02 03 04.
ByteWriter& ByteWriter::U32(uint32_t v) {
    U16(uint16_t(v >> 16));
    return U16(uint16_t(v));
}

// A 2-byte length, then the bytes. Anything beyond 65535 bytes is cut, so the prefix always
// matches what follows. An empty text writes just 00 00.
ByteWriter& ByteWriter::Text(const QByteArray& bytes) {
    const size_t n = std::min<size_t>(size_t(bytes.size()), 0xFFFF);
    const size_t at = bytes_.size();
    bytes_.resize(at + 2 + n);
    bytes_[at] = uint8_t(n >> 8);
    bytes_[at + 1] = uint8_t(n);
    if (n) std::memcpy(bytes_.data() + at + 2, bytes.constData(), n);
    return *this;
}

ByteWriter& ByteWriter::Zeros(size_t count) {
    bytes_.insert(bytes_.end(), count, 0);
    return *this;
}

// The length counts the whole payload, the 4 header bytes included: a request with a single U8
// field gives 00 05. The buffer is moved out, so Finish ends the writer's use.
Bytes ByteWriter::Finish() {
    const size_t n = std::min<size_t>(bytes_.size(), 0xFFFF);
    bytes_[0] = uint8_t(n >> 8);
    bytes_[1] = uint8_t(n);
    return std::move(bytes_);
}

// Reading counts from the payload's first byte, so the length and sub-command fields lie inside
// the declared span. Bytes beyond the declared length are never read.
ByteReader::ByteReader(const uint8_t* payload, size_t size) : p_(payload) {
    if (!payload || size < 2) {
        ok_ = false;
        return;
    }
    // A payload that declares more than it carries is not read at all.
    const size_t declared = size_t(payload[0]) << 8 | payload[1];
    if (declared > size) {
        ok_ = false;
        return;
    }
    end_ = declared;
}

bool ByteReader::Take(size_t count) {
    // Comparing with end_ - at_ avoids the overflow that at_ + count could give. Once ok_ is
    // false, every later read fails, which lets a decoder read all its fields and check once at
    // the end.
    if (!ok_ || count > end_ - at_) {
        ok_ = false;
        return false;
    }
    at_ += count;
    return true;
}

bool ByteReader::U8(uint8_t& v) {
    if (!Take(1)) return false;
    v = p_[at_ - 1];
    return true;
}

bool ByteReader::U16(uint16_t& v) {
    if (!Take(2)) return false;
    v = uint16_t(p_[at_ - 2] << 8 | p_[at_ - 1]);
    return true;
}

bool ByteReader::U32(uint32_t& v) {
    if (!Take(4)) return false;
    const uint8_t* b = p_ + at_ - 4;
    v = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
    return true;
}

// The text is copied out. A length that runs past the declared end fails and leaves bytes as it
// was.
bool ByteReader::Text(QByteArray& bytes) {
    uint16_t n = 0;
    if (!U16(n) || !Take(n)) return false;
    bytes = QByteArray(reinterpret_cast<const char*>(p_ + at_ - n), n);
    return true;
}

bool ByteReader::Skip(size_t count) {
    return Take(count);
}

// A declared length below 4 cannot hold the header itself, so it gives nothing.
std::optional<uint16_t> SubCommandOf(const uint8_t* payload, size_t size) {
    ByteReader r(payload, size);
    uint16_t length = 0, sub = 0;
    if (!r.U16(length) || length < 4 || !r.U16(sub)) return std::nullopt;
    return sub;
}

namespace {

// A reader placed after the length and sub-command of a payload that carries
// the expected sub-command.
std::optional<ByteReader> Open(const uint8_t* payload, size_t size, uint16_t expected) {
    ByteReader r(payload, size);
    uint16_t length = 0, sub = 0;
    if (!r.U16(length) || length < 4 || !r.U16(sub) || sub != expected) return std::nullopt;
    return r;
}

// A payload shorter than its fields gives nothing rather than a half-filled value. Extra bytes
// inside the declared length are accepted.
template <class T> std::optional<T> Done(const ByteReader& r, T value) {
    return r.Ok() ? std::optional<T>(std::move(value)) : std::nullopt;
}

} // namespace

// ---- Names -----------------------------------------------------------------------

namespace {

// Calls each(character code, UTF-16 units it takes) for the characters of
// text, a surrogate pair being one character; a lone surrogate is one too.
template <class Each> void ForEachCharacter(const QString& text, Each each) {
    // A high surrogate followed by a low one becomes one code point above 0xFFFF with width 2. A
    // high surrogate at the end, or one followed by anything else, is reported alone with width 1.
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            each(QChar::surrogateToUcs4(c, text[i + 1].unicode()), 2);
            ++i;
        } else {
            each(char32_t(c), 1);
        }
    }
}

// At most maxBytes of bytes already in their wire form (one per character).
QByteArray Cut(const QByteArray& bytes, size_t maxBytes) {
    return size_t(bytes.size()) <= maxBytes ? bytes : bytes.left(qsizetype(maxBytes));
}

} // namespace

// Code points up to 0xFF become that byte. Every other character becomes one '?', a surrogate pair
// included, so "é😀" gives E9 3F, two bytes. NameText reads bytes back as Latin-1, so Latin-1 text
// survives the round trip.
QByteArray NameBytes(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    ForEachCharacter(text, [&out](char32_t c, int) { out.append(c <= 0xFF ? char(c) : '?'); });
    return out;
}

QString NameText(const QByteArray& bytes) {
    return QString::fromLatin1(bytes);
}

// Counts characters the way NameBytes emits bytes, so the count equals the length of
// NameBytes(text).
size_t NameLength(const QString& text) {
    size_t n = 0;
    ForEachCharacter(text, [&n](char32_t, int) { ++n; });
    return n;
}

// Past the limit, the name is cut after kMaxNameBytes characters without splitting a surrogate
// pair. It is trimmed again so the cut leaves no trailing blank.
QString FiledName(const QString& name) {
    const QString trimmed = name.trimmed();
    if (size_t(trimmed.size()) <= kMaxNameBytes) return trimmed; // at most as many characters as units
    qsizetype units = 0;
    size_t characters = 0;
    ForEachCharacter(trimmed, [&](char32_t, int width) {
        if (characters < kMaxNameBytes) {
            ++characters;
            units += width;
        }
    });
    return trimmed.left(units).trimmed();
}

// ---- Requests --------------------------------------------------------------------

Bytes Encode(const PageCountRequest& r) {
    // Five bytes in all: length 00 05, the sub-command, then the type.
    return ByteWriter(kReadPageCount).U8(r.type).Finish();
}

// Eleven bytes: the header, page (2), start (4) and type (1).
Bytes Encode(const PageRequest& r) {
    return ByteWriter(kReadPage).U16(r.page).U32(r.start).U8(r.type).Finish();
}

Bytes Encode(const RepeatRequest& r) {
    return ByteWriter(kSetRepeat).U8(r.mode).Finish();
}

// The field order here must stay the same as in DecodeSendItemRequest, or the two sides read each
// other's fields shifted.
Bytes Encode(const SendItemRequest& r) {
    return ByteWriter(kSendItem)
        .U32(r.itemID)
        .U8(r.action)
        .U8(r.fixedOne)
        .Text(r.url)
        .Text(r.name)
        .U8(r.sameTime)
        .U32(r.position)
        .U8(r.sameVolume)
        .U8(r.mute)
        .U8(r.volume)
        .U8(r.type)
        .Finish();
}

Bytes Encode(const DeleteRequest& r) {
    return ByteWriter(kDeleteEntry).U8(r.mode).Text(r.name).U8(r.type).Finish();
}

Bytes Encode(const TransportRequest& r) {
    return ByteWriter(kTransport).U8(r.code).U8(r.playFlag).U8(r.target).Text(r.name).U8(r.type).Finish();
}

// Only the header, so the length field is 4.
Bytes EncodeStatusRequest() {
    return ByteWriter(kReadStatus).Finish();
}

Bytes Encode(const VolumeRequest& r) {
    return ByteWriter(kSetVolume).U8(r.mute).U8(r.volume).Finish();
}

std::optional<PageCountRequest> DecodePageCountRequest(const uint8_t* p, size_t n) {
    auto r = Open(p, n, kReadPageCount);
    if (!r) return std::nullopt;
    PageCountRequest v;
    r->U8(v.type);
    return Done(*r, v);
}

std::optional<PageRequest> DecodePageRequest(const uint8_t* p, size_t n) {
    auto r = Open(p, n, kReadPage);
    if (!r) return std::nullopt;
    PageRequest v;
    r->U16(v.page);
    r->U32(v.start);
    r->U8(v.type);
    return Done(*r, v);
}

std::optional<RepeatRequest> DecodeRepeatRequest(const uint8_t* p, size_t n) {
    auto r = Open(p, n, kSetRepeat);
    if (!r) return std::nullopt;
    RepeatRequest v;
    r->U8(v.mode);
    return Done(*r, v);
}

std::optional<SendItemRequest> DecodeSendItemRequest(const uint8_t* p, size_t n) {
    auto r = Open(p, n, kSendItem);
    if (!r) return std::nullopt;
    SendItemRequest v;
    r->U32(v.itemID);
    r->U8(v.action);
    r->U8(v.fixedOne);
    r->Text(v.url);
    r->Text(v.name);
    r->U8(v.sameTime);
    r->U32(v.position);
    r->U8(v.sameVolume);
    r->U8(v.mute);
    r->U8(v.volume);
    r->U8(v.type);
    return Done(*r, v);
}

std::optional<DeleteRequest> DecodeDeleteRequest(const uint8_t* p, size_t n) {
    auto r = Open(p, n, kDeleteEntry);
    if (!r) return std::nullopt;
    DeleteRequest v;
    r->U8(v.mode);
    r->Text(v.name);
    r->U8(v.type);
    return Done(*r, v);
}

std::optional<TransportRequest> DecodeTransportRequest(const uint8_t* p, size_t n) {
    auto r = Open(p, n, kTransport);
    if (!r) return std::nullopt;
    TransportRequest v;
    r->U8(v.code);
    r->U8(v.playFlag);
    r->U8(v.target);
    r->Text(v.name);
    r->U8(v.type);
    return Done(*r, v);
}

// Only the header is checked. Any bytes after it inside the declared length are accepted.
bool DecodeStatusRequest(const uint8_t* p, size_t n) {
    return Open(p, n, kReadStatus).has_value();
}

std::optional<VolumeRequest> DecodeVolumeRequest(const uint8_t* p, size_t n) {
    auto r = Open(p, n, kSetVolume);
    if (!r) return std::nullopt;
    VolumeRequest v;
    r->U8(v.mute);
    r->U8(v.volume);
    return Done(*r, v);
}

// ---- Replies ---------------------------------------------------------------------

Bytes Encode(const PageCountReply& r) {
    return ByteWriter(kReadPageCount + 1).U8(r.status).U16(r.pages).U8(r.type).Finish();
}

Bytes Encode(const PageReply& r) {
    return EncodePage(r, r.entries);
}

// The 23 bytes are the header (4), status (1), page (2), repeat, state, mute and volume (4), start
// (4), last (4), the selected text's length prefix (2) and the entry count (2). Cutting selected
// keeps the whole payload within kMaxPayload.
Bytes EncodePage(const PageReply& r, std::span<const QByteArray> entries) {
    // Header 23 + N bytes, then 1100 bytes of entries; N shrinks to fit a datagram.
    constexpr size_t kFixed = 23 + kPageBytes;
    const QByteArray selected = Cut(r.selected, kMaxPayload - kFixed);
    ByteWriter w(kReadPage + 1, kFixed + size_t(selected.size()));
    w.U8(r.status).U16(r.page).U8(r.repeat).U8(r.state).U8(r.mute).U8(r.volume).U32(r.start).U32(r.last);
    w.Text(selected);
    size_t used = 0, count = 0;
    // Each entry takes its length plus 2. Packing stops at the first entry that does not fit,
    // never skipping to a shorter one, the same rule PackPage uses.
    for (const QByteArray& e : entries) {
        if (used + size_t(e.size()) + 2 > kPageBytes) break;
        used += size_t(e.size()) + 2;
        ++count;
    }
    w.U16(uint16_t(count));
    for (size_t i = 0; i < count; ++i)
        w.Text(entries[i]);
    // The page area is zero-padded, so the payload is always kFixed plus the selected size,
    // whatever the entry count. Since used never exceeds kPageBytes, the padding is never
    // negative.
    w.Zeros(kFixed + size_t(selected.size()) - w.Size());
    return w.Finish();
}

Bytes Encode(const RepeatReply& r) {
    return ByteWriter(kSetRepeat + 1).U8(r.status).U8(r.mode).Finish();
}

Bytes Encode(const SendItemReply& r) {
    return ByteWriter(kSendItem + 1).U32(r.itemID).U8(r.status).U8(r.action).U8(r.type).Finish();
}

Bytes EncodeDeleteReply(uint8_t status) {
    return ByteWriter(kDeleteEntry + 1).U8(status).Finish();
}

// The 12 bytes are the header (4), status, repeat and state (3), the name's length prefix (2), and
// mute, volume and type (3).
Bytes Encode(const StatusReply& r) {
    const QByteArray name = Cut(r.name, kMaxPayload - 12);
    return ByteWriter(r.subCommand)
        .U8(r.status)
        .U8(r.repeat)
        .U8(r.state)
        .Text(name)
        .U8(r.mute)
        .U8(r.volume)
        .U8(r.type)
        .Finish();
}

Bytes Encode(const VolumeReply& r) {
    return ByteWriter(kSetVolume + 1).U8(r.status).U8(r.mute).U8(r.volume).Finish();
}

std::optional<PageCountReply> DecodePageCountReply(const uint8_t* p, size_t n) {
    auto r = Open(p, n, kReadPageCount + 1);
    if (!r) return std::nullopt;
    PageCountReply v;
    r->U8(v.status);
    r->U16(v.pages);
    r->U8(v.type);
    return Done(*r, v);
}

// Reading stops after count entries, so the zero padding EncodePage adds is ignored.
std::optional<PageReply> DecodePageReply(const uint8_t* p, size_t n) {
    auto r = Open(p, n, kReadPage + 1);
    if (!r) return std::nullopt;
    PageReply v;
    r->U8(v.status);
    r->U16(v.page);
    r->U8(v.repeat);
    r->U8(v.state);
    r->U8(v.mute);
    r->U8(v.volume);
    r->U32(v.start);
    r->U32(v.last);
    r->Text(v.selected);
    uint16_t count = 0;
    r->U16(count);
    // A count larger than the entries present ends the loop at the first failed read, and Done
    // then gives nothing for the whole reply.
    for (uint16_t i = 0; i < count && r->Ok(); ++i) {
        QByteArray entry;
        if (r->Text(entry)) v.entries.push_back(entry);
    }
    return Done(*r, v);
}

std::optional<RepeatReply> DecodeRepeatReply(const uint8_t* p, size_t n) {
    auto r = Open(p, n, kSetRepeat + 1);
    if (!r) return std::nullopt;
    RepeatReply v;
    r->U8(v.status);
    r->U8(v.mode);
    return Done(*r, v);
}

std::optional<SendItemReply> DecodeSendItemReply(const uint8_t* p, size_t n) {
    auto r = Open(p, n, kSendItem + 1);
    if (!r) return std::nullopt;
    SendItemReply v;
    r->U32(v.itemID);
    r->U8(v.status);
    r->U8(v.action);
    r->U8(v.type);
    return Done(*r, v);
}

std::optional<uint8_t> DecodeDeleteReply(const uint8_t* p, size_t n) {
    auto r = Open(p, n, kDeleteEntry + 1);
    if (!r) return std::nullopt;
    uint8_t status = 0;
    r->U8(status);
    return Done(*r, status);
}

// The reply to a transport request and the reply to a status read share this layout, and
// subCommand records which one it was.
std::optional<StatusReply> DecodeStatusReply(const uint8_t* p, size_t n) {
    const auto sub = SubCommandOf(p, n);
    if (!sub || (*sub != kTransport + 1 && *sub != kReadStatus + 1)) return std::nullopt;
    // Open repeats the checks SubCommandOf just passed, with the sub-command it read, so it
    // returns a reader here.
    auto r = Open(p, n, *sub);
    StatusReply v;
    v.subCommand = *sub;
    r->U8(v.status);
    r->U8(v.repeat);
    r->U8(v.state);
    r->Text(v.name);
    r->U8(v.mute);
    r->U8(v.volume);
    r->U8(v.type);
    return Done(*r, v);
}

std::optional<VolumeReply> DecodeVolumeReply(const uint8_t* p, size_t n) {
    auto r = Open(p, n, kSetVolume + 1);
    if (!r) return std::nullopt;
    VolumeReply v;
    r->U8(v.status);
    r->U8(v.mute);
    r->U8(v.volume);
    return Done(*r, v);
}

// ---- List pages --------------------------------------------------------------------

PagePacking PackPage(const std::vector<size_t>& lengths, uint32_t start) {
    PagePacking p;
    p.last = kNoLastIndex;
    size_t sum = 0;
    for (size_t i = start; i < lengths.size(); ++i) {
        sum += lengths[i] + 2;
        if (sum > kPageBytes) break;
        ++p.count;
        p.last = uint32_t(i);
    }
    return p;
}

// Each page starts right after the previous page's last entry. If every page fits two entries,
// five entries give 3 pages. The count stops at 0xFFFF so it fits the 16-bit field.
uint16_t PageCount(const std::vector<size_t>& lengths) {
    uint32_t pages = 0;
    size_t start = 0;
    while (start < lengths.size() && pages < 0xFFFF) {
        const PagePacking p = PackPage(lengths, uint32_t(start));
        if (p.count == 0) break; // an entry too long for any page (never filed so)
        ++pages;
        start = size_t(p.last) + 1;
    }
    return uint16_t(pages);
}

// ---- Printers ----------------------------------------------------------------------

namespace {
// Bytes are printed raw between quotes. This overload serves only the printers below.
std::ostream& operator<<(std::ostream& os, const QByteArray& b) {
    return os << '"' << b.toStdString() << '"';
}
} // namespace

std::ostream& operator<<(std::ostream& os, const PageRequest& r) {
    return os << "PageRequest{page " << r.page << ", start " << r.start << ", type " << int(r.type) << '}';
}

std::ostream& operator<<(std::ostream& os, const SendItemRequest& r) {
    return os << "SendItemRequest{id " << r.itemID << ", action " << int(r.action) << ", url " << r.url
              << ", name " << r.name << ", sameTime " << int(r.sameTime) << ", position " << r.position
              << ", sameVolume " << int(r.sameVolume) << ", mute " << int(r.mute) << ", volume "
              << int(r.volume) << ", type " << int(r.type) << '}';
}

std::ostream& operator<<(std::ostream& os, const DeleteRequest& r) {
    return os << "DeleteRequest{mode " << int(r.mode) << ", name " << r.name << ", type " << int(r.type)
              << '}';
}

std::ostream& operator<<(std::ostream& os, const TransportRequest& r) {
    return os << "TransportRequest{code " << int(r.code) << ", play " << int(r.playFlag) << ", target "
              << int(r.target) << ", name " << r.name << ", type " << int(r.type) << '}';
}

std::ostream& operator<<(std::ostream& os, const PageReply& r) {
    os << "PageReply{status " << int(r.status) << ", page " << r.page << ", repeat " << int(r.repeat)
       << ", state " << int(r.state) << ", mute " << int(r.mute) << ", volume " << int(r.volume) << ", start "
       << r.start << ", last " << r.last << ", selected " << r.selected << ", entries [";
    for (size_t i = 0; i < r.entries.size(); ++i)
        os << (i ? ", " : "") << r.entries[i];
    return os << "]}";
}

// The sub-command is printed as a plain number, telling a transport reply from a status reply.
std::ostream& operator<<(std::ostream& os, const StatusReply& r) {
    return os << "StatusReply{" << r.subCommand << ", status " << int(r.status) << ", repeat "
              << int(r.repeat) << ", state " << int(r.state) << ", name " << r.name << ", mute "
              << int(r.mute) << ", volume " << int(r.volume) << ", type " << int(r.type) << '}';
}

std::ostream& operator<<(std::ostream& os, const SendItemReply& r) {
    return os << "SendItemReply{id " << r.itemID << ", status " << int(r.status) << ", action "
              << int(r.action) << ", type " << int(r.type) << '}';
}

std::ostream& operator<<(std::ostream& os, const PagePacking& p) {
    return os << "PagePacking{count " << p.count << ", last " << p.last << '}';
}

} // namespace bus::sendout
