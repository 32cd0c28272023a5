// The states the sensors report, read from the copies of their status
// replies that the dispatcher keeps (SensorReplyFrame, InputReplyFrame: the
// frame from its length byte on, 100 bytes). Every read is bounded by the
// reply's own length and by the copy: a contact or input the reply holds no
// byte for has no state. The dispatcher's copy never claims more bytes than
// the reply brought (a plain reply whose length byte says more, or a long one
// that arrived shorter than it declares, is kept as a plain frame of the
// length it really has), so the bound is what was received.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace bus {

using SensorReply = std::array<uint8_t, 100>;

// Where the payload of a copied reply ends (exclusive), from its length byte;
// the two CRC bytes of a plain frame are not payload.
size_t SensorReplyPayloadEnd(const SensorReply& b);

// Dry-contact sensors (0xDB01: the state of contact c is payload byte c - 1).
// The home page's background alarm poll and the zone page judge a contact by
// different rules; contact 4 is OK only at 0 under both.
//
// The alarm poll's rule: any other contact is OK when (state = 1) equals
// (NC = 1): a normally closed contact must report 1, a normally open one
// anything but 1 (so a normally open contact at 2 is OK).
bool ContactOk(int contactNo, int nc, uint8_t state);
// The zone page's rule: a normally closed contact (NC = 1) is OK only at 1, a
// normally open one (any other NC) only at 0 (so at 2 it is not OK).
bool ZonePageContactOk(int contactNo, int nc, uint8_t state);
// The state byte of a contact, or nothing for contact numbers below 1 or
// beyond the reply's payload.
std::optional<uint8_t> ContactState(const SensorReply& b, int contactNo);

// Four-input sensors (0x012D: payload byte 1 is the number of inputs n,
// payload byte 1 + c the kind of input c, payload byte 1 + n + c its state).
struct InputState {
    uint8_t kind = 0;
    uint8_t state = 0;
};
// The kind and state of an input, or nothing for inputs below 1, beyond the
// reply's input count or beyond its payload.
std::optional<InputState> FourInputState(const SensorReply& b, int input);
// Whether an input is OK: kind 1 at state 0, any other kind at state 1. Kind 2
// has no say (nothing).
std::optional<bool> InputOk(const InputState& input);

} // namespace bus
