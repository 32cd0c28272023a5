// The NUVO status text, the video client replies and the RS232 gateway
// replies: frames the dispatcher passes on instead of handling by its table.
#include "handoffs.h"

#include "bus_state.h"
#include "sendout_codec.h"
#include "sendout_state.h"
#include "socket.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>

namespace bus {

Handoffs& Hooks() {
    static Handoffs hooks;
    return hooks;
}

}  // namespace bus

namespace {

using bus::FrameView;
constexpr size_t P = bus::view::Payload;

bool FromPending(const FrameView& v) {
    return v[bus::view::SenderSubnet] == BusReplyState.PendingSubnet &&
           v[bus::view::SenderDevice] == BusReplyState.PendingDevice;
}

// One character per byte, as the devices send them.
QString BytesText(const uint8_t* bytes, size_t count) {
    return QString::fromLatin1(reinterpret_cast<const char*>(bytes), qsizetype(count));
}

// ---- NUVO status text -------------------------------------------------------

// The NUVO text with view positions: At(9) is the first payload byte; the
// text is the payload that arrived.
class NuvoText {
  public:
    explicit NuvoText(const FrameView& v)
        : text_(reinterpret_cast<const char*>(v.data()) + P, qsizetype(bus::ReceivedPayloadLength(v))) {}

    char At(int viewPos) const {
        const int i = viewPos - int(P);
        return i >= 0 && i < text_.size() ? text_[i] : '\0';
    }
    bool Has(int viewPos) const { return viewPos - int(P) < text_.size(); }

    // The characters from viewPos up to (not including) the first stop
    // character, or to the end of the text.
    QByteArray Until(int viewPos, char stop) const {
        const int from = std::min<int>(viewPos - int(P), int(text_.size()));
        const int end = text_.indexOf(stop, from);
        return text_.mid(from, (end < 0 ? text_.size() : end) - from);
    }

    // The digit right after the first marker. Absent marker: fallback. A
    // marker followed by a non-digit (or nothing) is a malformed text.
    bool DigitAfter(const char* marker, int fallback, int& value) const {
        const int at = text_.indexOf(marker);
        if (at < 0) {
            value = fallback;
            return true;
        }
        const int i = at + int(std::strlen(marker));
        if (i >= text_.size() || text_[i] < '0' || text_[i] > '9') return false;
        value = text_[i] - '0';
        return true;
    }

    // The number after the first marker up to the next "," (or the end of
    // the text): 0 when the marker is absent or the number empty. More than
    // kMaxDigits digits is a malformed text, as a non-number is.
    static constexpr int kMaxDigits = 9;
    bool NumberAfter(const char* marker, qint64& value) const {
        value = 0;
        const int at = text_.indexOf(marker);
        if (at < 0) return true;
        const QByteArray digits = Until(at + int(std::strlen(marker)) + int(P), ',').trimmed();
        if (digits.isEmpty()) return true;
        if (digits.size() > kMaxDigits) return false;
        bool ok = false;
        value = digits.toLongLong(&ok);
        return ok && value >= 0;
    }

  private:
    QByteArray text_;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::optional<bus::NuvoStatus> DecodeZone(const NuvoText& t) {
    if (!IsDigit(t.At(11)) || !t.Has(14)) return std::nullopt;
    bus::NuvoStatus z;
    z.kind = bus::NuvoStatus::Kind::Zone;
    z.number = t.At(11) - '0';
    z.on = t.At(14) == 'N';
    int source = 0;
    if (!t.DigitAfter("SRC", 0, source)) return z; // the zone's state only
    z.source = source;
    // The volume: 0 loudest .. 79 quietest; anything else reads as 79.
    bool number = false;
    const int parsed = t.Until(24, ',').trimmed().toInt(&number);
    z.volume = number && parsed >= 0 && parsed <= 79 ? uint8_t(parsed) : uint8_t(79);
    return z;
}

std::optional<bus::NuvoStatus> DecodeSource(const NuvoText& t) {
    if (!IsDigit(t.At(11))) return std::nullopt;
    bus::NuvoStatus s;
    s.number = t.At(11) - '0';
    const char line = t.At(20);
    if (line >= '1' && line <= '4') {
        s.kind = bus::NuvoStatus::Kind::SongLine;
        s.line = line - '0';
        s.text = QString::fromLatin1(t.Until(23, '"'));
        return s;
    }
    s.kind = bus::NuvoStatus::Kind::PlayInfo;
    if (!t.DigitAfter("#S", 0, s.playSource) || !t.NumberAfter("DUR", s.duration)) return std::nullopt;
    if (s.duration == 0 || !t.NumberAfter("POS", s.position)) return std::nullopt;
    int status = 255;
    if (t.DigitAfter("STATUS", 255, status)) s.playStatus = status;
    return s;
}

bool Closing() {
    return BusCloseFlags.AppClosing;
}

// The music status readers' records take what the text says of the zone or
// source they are reading.
void KeepNuvoStatus(const bus::NuvoStatus& s) {
    if (s.kind == bus::NuvoStatus::Kind::Zone && s.source) {
        TReadZoneStatus& z = MusicState.ZoneStatusRead;
        if (z.ZoneID != s.number) return;
        z.Updated = 1;
        z.Power = s.on ? 1 : 0;
        z.Source = uint8_t(*s.source);
        z.SourceUpdated = 1;
        z.Volume = s.volume;
        z.VolumeUpdated = 1;
    } else if (s.kind == bus::NuvoStatus::Kind::PlayInfo && s.playStatus) {
        TReadSourceStatus& r = MusicState.SourceStatusRead;
        if (r.SourceID != s.playSource) return;
        r.Updated = 1;
        r.PlayStatus = uint8_t(*s.playStatus);
    }
}

}  // namespace

std::optional<bus::NuvoStatus> bus::DecodeNuvoStatus(const FrameView& v) {
    if (v.size() < 11) return std::nullopt;
    const NuvoText text(v);
    if (text.At(9) != '#') return std::nullopt;
    if (text.At(10) == 'Z') return DecodeZone(text);
    if (text.At(10) == 'S') return DecodeSource(text);
    return std::nullopt;
}

void HandleNuvoStatusFrame(const FrameView& v) {
    if (Closing()) return;
    const auto status = bus::DecodeNuvoStatus(v);
    if (!status) return;
    // The page first: it may drop a text of another source.
    const auto& page = bus::Hooks().HandleNuvoStatus;
    if (page && !page(*status)) return;
    if (!Closing()) KeepNuvoStatus(*status);
}

// ---- Video client replies ---------------------------------------------------

void HandleVideoClientFrame(const FrameView& v) {
    const size_t n = bus::PayloadLength(v);
    if (n < 5 || !FromPending(v)) return;
    // A long frame cut short on the way reads as zeros past its end; what it
    // declares did not all arrive, so none of it is taken.
    if (!bus::ReceivedWhole(v)) return;
    const uint8_t* p = v.data() + P;
    const int d = p[2] << 8 | p[3];
    const bool pageOpen = bus::Hooks().VideoPage != nullptr;
    auto typeOf = [](uint8_t t) { return (t == 0 || t == 3) ? t : uint8_t(0); };
    auto record = [d] { BusReplyState.LastReplyOp = d; };
    // A failure ends only the wait it answers: a late 0xF5 to an earlier
    // request must not fail the next one.
    auto fail = [d] {
        if (SendOutState.AwaitedReply == 0 || SendOutState.AwaitedReply == d)
            BusReplyState.ReplyFailed = true;
    };

    switch (d) {
    case 2:
        if (!pageOpen) return;
        if (p[4] == 0xF5) return fail();
        if (p[4] == 0xF8 && n >= 8 && typeOf(p[7]) == BusReplyState.PendingItem) {
            BusReplyState.VideoPageCount = uint16_t(p[5] << 8 | p[6]);
            record();
        }
        return;
    case 4: {
        if (!pageOpen || n < 7 || (p[5] << 8 | p[6]) != BusReplyState.PendingItem) return;
        if (p[4] == 0xF5) return fail();
        if (p[4] != 0xF8) return;
        // The list data, header included; a length beyond the frame or the
        // buffer is not a list reply we can take.
        const size_t length = size_t(p[0] << 8 | p[1]) + 9;
        if (length > v.size() || length > PanelNetwork.VideoReplyBuffer.size()) return;
        std::memcpy(PanelNetwork.VideoReplyBuffer.data(), v.data(), length);
        record();
        return;
    }
    case 6:
    case 10:
    case 17:
        if (p[4] == 0xF5) fail();
        else if (p[4] == 0xF8) record();
        return;
    case 8: {
        if (n < 9) return;
        const uint32_t id = uint32_t(p[4]) << 24 | uint32_t(p[5]) << 16 | uint32_t(p[6]) << 8 | p[7];
        if (id != uint32_t(BusReplyState.PendingVideoID)) return;
        if (p[8] == 0xF5) fail();
        else if (p[8] == 0xF8) record();
        return;
    }
    case 12:
    case 14: {
        if (!pageOpen) return;
        // Read as the client wrote it: within the payload's declared length,
        // every field present; anything the codec refuses is dropped.
        const auto status = bus::sendout::DecodeStatusReply(p, n);
        if (!status) return;
        if (status->status == bus::sendout::kFailed) return fail();
        if (status->status != bus::sendout::kDone) return;
        record();
        bus::Hooks().VideoPage->ShowRemoteStatus(
            status->repeat, status->state, bus::sendout::NameText(status->name),
            bus::sendout::ListType(status->type), d == 12 ? 0 : 1, status->mute, status->volume);
        return;
    }
    default:
        return;
    }
}

// ---- RS232 gateway replies --------------------------------------------------

void HandleGatewayReplyFrame(const FrameView& v) {
    const size_t n = bus::ReceivedPayloadLength(v); // never the padding of a long frame cut short
    if (n < 1 || !FromPending(v)) return;
    const uint8_t* p = v.data() + P;
    const uint16_t op = bus::ViewOperation(v);
    const uint16_t item = BusReplyState.PendingItem, item2 = BusReplyState.PendingItem2;

    // What each reply must carry and how many payload bytes it reads.
    size_t need = 1;
    bool matches = true;
    switch (op) {
    case 0xE41D: need = 3; break;
    case 0xE421: need = 5; matches = n >= 2 && p[1] == item; break;
    case 0xE423: need = 2; matches = n >= 2 && p[1] == item; break;
    case 0xE425:
        need = 4;
        matches = n >= 3 && p[1] == item && p[2] == item2;
        if (n >= 4 && p[3] != 0 && p[3] <= 8) need = 30;
        break;
    case 0xE427: need = 3; matches = n >= 3 && p[1] == item && p[2] == item2; break;
    case 0xE429: need = 22; matches = n >= 2 && p[1] == item; break;
    case 0xE42B: need = 2; matches = n >= 2 && p[1] == item; break;
    case 0xE42D: need = 2; break;
    case 0xE41F:
    case 0xE42F: break;
    default: return;
    }
    if (!matches) return;
    if (p[0] == 0xF5) {
        BusReplyState.ReplyFailed = true;
        return;
    }
    if (p[0] != 0xF8 || n < need) return;

    TGatewayState& g = GatewayState;
    switch (op) {
    case 0xE41D:
        g.BandRate = p[1];
        g.StopBit = p[2];
        break;
    case 0xE421:
        g.Item = p[1];
        g.Type = p[2];
        g.Para1 = p[3];
        g.Para2 = p[4];
        break;
    case 0xE425:
        g.TimeID = p[3] > 8 ? 0 : p[3];
        if (g.TimeID != 0) {
            g.CharType = p[4];
            std::copy(p + 5, p + 29, g.Content.begin());
            g.RealLEN = p[29];
        }
        break;
    case 0xE429:
        g.Remark = BytesText(p + 2, 20);
        std::copy(p + 2, p + 22, g.RemarkBytes.begin());
        break;
    case 0xE42D: g.Mode = p[1]; break;
    default: break;
    }
    BusReplyState.LastReplyOp = op;
}
