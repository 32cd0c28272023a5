// Fuzz target: the video send-out codec on both sides. Every request and
// reply decoder reads the input as a payload; what decodes is encoded again
// and must decode to the same bytes (nothing read past the payload, nothing
// invented).
#include "core/bus/sendout_codec.h"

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
    return 0;
}
