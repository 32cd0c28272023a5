// Fuzz target: the video send-out codec on both sides. Every request and
// reply decoder reads the input as a payload; what decodes is encoded again
// and must decode to the same bytes (nothing read past the payload, nothing
// invented). The same bytes also check the names' one-byte-per-character
// rules both ways, and the video client's check of the addresses it is sent:
// a URL is taken only with an allowed scheme, a shared-folder path only under
// its share's folder.
#include "core/bus/sendout_codec.h"
#include "videoclient/playable.h"

#include <QStringList>
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

using namespace bus::sendout;

// Encode(decoded) decodes again to a value that encodes to the same bytes.
template <class Decoded, class Decode> void RoundTrip(const std::optional<Decoded>& decoded, Decode decode) {
    if (!decoded) return;
    const Bytes once = Encode(*decoded);
    const auto again = decode(once.data(), once.size());
    if (!again) __builtin_trap();
    if (Encode(*again) != once) __builtin_trap();
}

// Names travel one byte per character. Every byte reads as one character
// and goes out as the same byte; any text (the input read as UTF-16 units,
// lone surrogates included) goes out as one byte per character, reads back
// as itself when it is Latin-1, and a filed name fits the 255 bytes.
void CheckNames(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = NameText(bytes);
    if (text.size() != bytes.size() || NameBytes(text) != bytes) __builtin_trap();
    if (NameLength(FiledName(bytes)) > kMaxNameBytes) __builtin_trap();

    QString units;
    for (size_t i = 0; i + 1 < size; i += 2)
        units.append(QChar(char16_t(data[i] | data[i + 1] << 8)));
    const QByteArray out = NameBytes(units);
    if (size_t(out.size()) != NameLength(units)) __builtin_trap();
    if (NameBytes(NameText(out)) != out) __builtin_trap();
    const bool latin1 = std::all_of(units.begin(), units.end(), [](QChar c) { return c.unicode() <= 0xFF; });
    if (latin1 && NameText(out) != units) __builtin_trap();
    const QString filed = FiledName(units);
    if (NameLength(filed) > kMaxNameBytes || FiledName(filed) != filed) __builtin_trap();
}

void CheckAddress(const QString& address) {
    static const std::vector<videoclient::ShareMount> mounts{{"\\\\nas\\videos", "/mnt/videos"}};
    const auto target = videoclient::PlayableTarget(address, mounts);
    if (!target) return;
    if (target->startsWith(QLatin1String("/mnt/videos/"))) {
        // Under the share's folder, never above it.
        if (target->contains(QLatin1String("/../")) || target->endsWith(QLatin1String("/..")))
            __builtin_trap();
        return;
    }
    static const QStringList schemes{"http://", "https://", "mms://", "mmsh://", "mmst://", "rtsp://"};
    const QString url = target->toLower();
    if (*target != address.trimmed() ||
        std::none_of(schemes.begin(), schemes.end(), [&url](const QString& s) { return url.startsWith(s); }))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SubCommandOf(data, size);
    RoundTrip(DecodePageCountRequest(data, size), DecodePageCountRequest);
    RoundTrip(DecodePageRequest(data, size), DecodePageRequest);
    RoundTrip(DecodeRepeatRequest(data, size), DecodeRepeatRequest);
    RoundTrip(DecodeSendItemRequest(data, size), DecodeSendItemRequest);
    RoundTrip(DecodeDeleteRequest(data, size), DecodeDeleteRequest);
    RoundTrip(DecodeTransportRequest(data, size), DecodeTransportRequest);
    RoundTrip(DecodeVolumeRequest(data, size), DecodeVolumeRequest);
    DecodeStatusRequest(data, size);
    RoundTrip(DecodePageCountReply(data, size), DecodePageCountReply);
    RoundTrip(DecodePageReply(data, size), DecodePageReply);
    RoundTrip(DecodeRepeatReply(data, size), DecodeRepeatReply);
    RoundTrip(DecodeSendItemReply(data, size), DecodeSendItemReply);
    RoundTrip(DecodeStatusReply(data, size), DecodeStatusReply);
    RoundTrip(DecodeVolumeReply(data, size), DecodeVolumeReply);
    DecodeDeleteReply(data, size);
    CheckNames(data, size);
    CheckAddress(NameText(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))));
    if (const auto r = DecodeSendItemRequest(data, size)) CheckAddress(NameText(r->url));
    return 0;
}
