/*
 * Reads sensor states out of the 100-byte reply copies, where every index is checked against
 * SensorReplyPayloadEnd first. A reply that is too short gives no state. The OK rules then judge
 * the state bytes that were found.
 */
#include "sensor_states.h"

#include "frame.h"

#include <algorithm>

namespace bus {

// A copy keeps the long-frame length byte only when the whole frame it
// declares arrived, so its declared length is what came.
size_t SensorReplyPayloadEnd(const SensorReply& b) {
    size_t viewLength = b[view::Length];
    // A long frame's true length is in payload bytes 0..1; the 11 added makes it comparable with a
    // plain length byte.
    if (viewLength == kLongFrame) viewLength = (size_t(b[view::Payload]) << 8 | b[view::Payload + 1]) + 11;
    // Too short to hold even its CRC: the payload is empty.
    if (viewLength < view::Payload + 2) return view::Payload;
    // Length L ends the payload at L - 2, before the CRC, clipped to the copy.
    return std::min(viewLength - 2, b.size());
}

bool ContactOk(int contactNo, int nc, uint8_t state) {
    if (contactNo == 4) return state == 0;
    // With NC 0 and state 2, both sides are false, so the contact is OK.
    return (state == 1) == (nc == 1);
}

bool ZonePageContactOk(int contactNo, int nc, uint8_t state) {
    if (contactNo == 4) return state == 0;
    return nc == 1 ? state == 1 : state == 0;
}

std::optional<uint8_t> ContactState(const SensorReply& b, int contactNo) {
    if (contactNo < 1) return std::nullopt;
    const size_t at = view::Payload + size_t(contactNo) - 1;
    if (at >= SensorReplyPayloadEnd(b)) return std::nullopt;
    return b[at];
}

std::optional<InputState> FourInputState(const SensorReply& b, int input) {
    const size_t end = SensorReplyPayloadEnd(b);
    const size_t countAt = view::Payload + 1;
    if (input < 1 || countAt >= end) return std::nullopt;
    const size_t n = b[countAt];
    if (size_t(input) > n) return std::nullopt;
    // With n = 4 and input 2, the kind is at count + 2 and the state at count + 6.
    const size_t kindAt = countAt + size_t(input), stateAt = countAt + n + size_t(input);
    if (stateAt >= end) return std::nullopt;
    return InputState{b[kindAt], b[stateAt]};
}

std::optional<bool> InputOk(const InputState& input) {
    if (input.kind == 2) return std::nullopt;
    return input.kind == 1 ? input.state == 0 : input.state == 1;
}

} // namespace bus
