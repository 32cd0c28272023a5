// The request routines: one per operation the panel sends and may await.
//
// Each writes the awaited fields into the shared reply state, resets it, sends
// the frame and waits (the shared event-processing wait) until the dispatcher
// records operation + 1, up to the reply timeout per send and three sends
// where retry is set. They return true when the reply was accepted in time.
// A wait flag that is false sends once and returns false at once (true for
// the four alarm-log routines). AppClosing ends a wait at once with false:
// a request that got no reply never reports success.
#pragma once

#include <cstdint>

namespace bus {
struct RequestTiming {
    int ReplyTimeoutMs = 500;  // per send; tests shorten it
    int MaxSends = 3;          // with retry
};
RequestTiming& Timing();
}  // namespace bus

void ResetBusReply();

bool SendWaitOp0002(uint8_t subnet, uint8_t device, uint8_t p0, uint8_t p1, bool wait = true, bool retry = true);
bool SendWaitOp001A(uint8_t subnet, uint8_t device, uint8_t p0, uint8_t p1, bool wait = true, bool retry = true);
bool SendWaitOp0031(uint8_t subnet, uint8_t device, uint8_t channel, uint8_t level, uint16_t runTime,
                    bool wait = true, bool retry = true);
bool SendWaitOp0033(uint8_t subnet, uint8_t device, bool wait = true, bool retry = true);
bool SendWaitOp0104(uint8_t subnet, uint8_t device, uint8_t p0, uint8_t p1, bool wait = true, bool retry = true);
bool SendWaitOp0106(uint8_t subnet, uint8_t device, uint8_t zone, bool wait = true, bool retry = true);
bool SendWaitOp010C(uint8_t subnet, uint8_t device, uint8_t p0, uint16_t p1, uint8_t p3, uint8_t p4,
                    bool wait = true, bool retry = true);
bool SendWaitOp012C(uint8_t subnet, uint8_t device, bool retry = true);
bool SendWaitOp0136(uint8_t subnet, uint8_t device, bool wait = true, bool retry = true);
bool SendWaitOp0138(uint8_t subnet, uint8_t device, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4,
                    uint8_t b5, bool wait = true, bool retry = true);
bool SendWaitOp013A(uint8_t subnet, uint8_t device, uint16_t record, bool wait = true, bool retry = true);
bool SendWaitOp013E(uint8_t subnet, uint8_t device, uint8_t zone, uint8_t value, bool wait = true, bool retry = true);
bool SendWaitOp0174(uint8_t subnet, uint8_t device, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4,
                    uint8_t b5, bool wait = true, bool retry = true);
bool SendWaitOp0176(uint8_t subnet, uint8_t device, uint16_t record, bool wait = true, bool retry = true);
bool SendWaitOp02E0(uint8_t subnet, uint8_t device, uint8_t p0, bool wait = true, bool retry = true);
bool SendWaitOp02E2(uint8_t subnet, uint8_t device, uint8_t p0, uint8_t p1, bool wait = true, bool retry = true);
bool SendWaitOp02E4(uint8_t subnet, uint8_t device, uint8_t p0, uint8_t p1, bool wait = true, bool retry = true);
bool SendWaitOp02E6(uint8_t subnet, uint8_t device, uint8_t p0, uint8_t p1, uint8_t p2, bool wait = true,
                    bool retry = true);
bool SendWaitOp1900(uint8_t subnet, uint8_t device, bool wait = true, bool retry = true);  // always waits
bool SendWaitOpD908(uint8_t subnet, uint8_t device, bool wait = true, bool retry = true);
bool SendWaitOpD91A(uint8_t subnet, uint8_t device, bool wait = true, bool retry = true);
bool SendWaitOpD920(uint8_t subnet, uint8_t device, bool wait = true, bool retry = true);
bool SendWaitOpD970(uint8_t subnet, uint8_t device, bool retry = true);
bool SendWaitOpD974(uint8_t subnet, uint8_t device, bool retry = true);
bool SendWaitOpDB00(uint8_t subnet, uint8_t device, bool retry = true);
bool SendWaitOpE01C(uint8_t subnet, uint8_t device, uint8_t switchNo, uint8_t status, bool wait = true,
                    bool retry = true);
bool SendWaitOpE0EC(uint8_t subnet, uint8_t device, bool retry = true);
bool SendWaitOpE120(uint8_t subnet, uint8_t device, bool retry = true);
bool SendWaitOpE124(uint8_t subnet, uint8_t device, bool retry = true);
bool SendWaitOpE3D4(uint8_t subnet, uint8_t device, uint8_t p0, uint8_t p1, bool wait = true, bool retry = true);
bool SendWaitOpE3D8(uint8_t subnet, uint8_t device, uint8_t item, uint8_t value, bool wait = true, bool retry = true);
bool SendWaitOpE3E0(uint8_t subnet, uint8_t device, uint8_t curtain, uint8_t action, bool wait = true,
                    bool retry = true);
bool SendWaitOpE3E2(uint8_t subnet, uint8_t device, uint8_t curtain, bool retry = true);
bool SendWaitOpF116(uint8_t subnet, uint8_t device, uint8_t p0, uint8_t p1, bool wait = true, bool retry = true);
