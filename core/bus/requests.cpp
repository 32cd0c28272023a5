// The request routines. Each one is a row: its operation, which address pair
// the reply must come from, its flags and early exits; one shared body sends
// and waits.
#include "requests.h"

#include "bus_state.h"
#include "operations.h"
#include "socket.h"
#include "wait.h"

#include <QDeadlineTimer>
#include <exception>
#include <optional>
#include <vector>

namespace bus {
// Function-local static, created on first use and shared by every request routine; a change takes
// effect from the next Run.
RequestTiming& Timing() {
    static RequestTiming timing;
    return timing;
}
}  // namespace bus

void ResetBusReply() {
    // No reply can carry -1, because ReplyTo always yields 0..0xFFFF, so a reset state never
    // matches an awaited operation.
    BusReplyState.LastReplyOp = -1;
    BusReplyState.ReplyFailed = false;
}

namespace {

// The address pair the reply is awaited from.
enum class Awaits { Pending, Ac, Meter, Sensor, Input, Power, Curtain };

enum Flag : unsigned {
    HasWait = 1,         // a wait flag: false sends once and returns at once
    HasRetry = 2,        // a retry flag: true allows up to three sends
    ExitsOnZoneStop = 4,  // ZoneReadStop ends the wait with failure
    ExitsOnFailure = 8,   // ReplyFailed ends the wait with failure
    TrueWithoutWait = 16,  // the alarm-log reads report true when not waiting
};

// One routine's row: the operation it sends, where the reply is awaited from, and its Flag bits.
struct Request {
    uint16_t op;
    Awaits awaits;
    unsigned flags;
};

// The awaited items a routine writes besides the address pair.
struct Items {
    // Only the items that are set are written; the others keep whatever an earlier request left in
    // BusReplyState.
    std::optional<uint16_t> channel = {}, item = {}, item2 = {}, item3 = {};
};

// Commands honour the caller's wait flag and stop on a failure reply. Status reads lack HasWait,
// so they always wait, and ZoneReadStop cuts them short.
constexpr unsigned kCommand = HasWait | HasRetry | ExitsOnFailure;
constexpr unsigned kStatusRead = HasRetry | ExitsOnZoneStop;

// This is called again before every resend, so every send of one request awaits the same address
// pair and items.
void WriteAwaited(const Request& rq, uint8_t subnet, uint8_t device, const Items& items) {
    switch (rq.awaits) {
    case Awaits::Pending:
        BusReplyState.PendingSubnet = subnet;
        BusReplyState.PendingDevice = device;
        break;
    case Awaits::Ac:
        AcPanelState.AcSubnet = subnet;
        AcPanelState.AcDevice = device;
        break;
    case Awaits::Meter:
        MeterState.MeterSubnet = subnet;
        MeterState.MeterDevice = device;
        break;
    case Awaits::Sensor:
        DeviceReadState.SensorReadSubnet = subnet;
        DeviceReadState.SensorReadDevice = device;
        break;
    case Awaits::Input:
        DeviceReadState.InputReadSubnet = subnet;
        DeviceReadState.InputReadDevice = device;
        break;
    case Awaits::Power:
        DeviceReadState.PowerReadSubnet = subnet;
        DeviceReadState.PowerReadDevice = device;
        break;
    case Awaits::Curtain:
        DeviceReadState.CurtainReadSubnet = subnet;
        DeviceReadState.CurtainReadDevice = device;
        break;
    }
    if (items.channel) BusReplyState.PendingChannel = *items.channel;
    if (items.item) BusReplyState.PendingItem = *items.item;
    if (items.item2) BusReplyState.PendingItem2 = *items.item2;
    if (items.item3) BusReplyState.PendingItem3 = *items.item3;
}

// Sends the request and waits for operation + 1, resending where retry
// allows. AppClosing ends the wait at once with false and leaves the reply
// state as it is; every other return resets it.
bool Run(const Request& rq, uint8_t subnet, uint8_t device, const std::vector<uint8_t>& payload, bool wait,
         bool retry, const Items& items = {}) {
    // For example, opReadChannelLevels 0x0033 awaits 0x0034. 0xFFFF wraps to 0.
    const int reply = ReplyTo(rq.op);
    const bool zoneStop = rq.flags & ExitsOnZoneStop, failure = rq.flags & ExitsOnFailure;
    auto finish = [](bool outcome) {
        ResetBusReply();
        return outcome;
    };
    try {
        const int timeoutMs = bus::Timing().ReplyTimeoutMs;
        // With the defaults this gives 3 sends when both the row and the caller allow retry, and 1
        // otherwise. A MaxSends of 0 or below still sends once.
        const int maxSends = (rq.flags & HasRetry) && retry ? std::max(1, bus::Timing().MaxSends) : 1;
        for (int sends = 1;; ++sends) {
            WriteAwaited(rq, subnet, device, items);
            // Cleared after the awaited fields are written and before the send, so a reply or
            // failure left over from an earlier request cannot end this wait.
            ResetBusReply();
            pblSendBUF(payload, rq.op, subnet, device);
            // Only rows with HasWait look at the caller's wait. The others always wait whatever
            // the caller passes.
            if ((rq.flags & HasWait) && !wait) return finish(rq.flags & TrueWithoutWait);

            // Each send gets its own deadline, so three sends can take up to three timeouts.
            const QDeadlineTimer deadline(timeoutMs, Qt::PreciseTimer);
            bus::WaitUntil(
                [&] {
                    return BusReplyState.LastReplyOp == reply || BusCloseFlags.AppClosing ||
                           (zoneStop && BusCloseFlags.ZoneReadStop) || (failure && BusReplyState.ReplyFailed);
                },
                timeoutMs);
            // A matching reply is checked first, so it counts even when a stop flag was raised in
            // the same wait.
            if (BusReplyState.LastReplyOp == reply) return finish(true);
            if (BusCloseFlags.AppClosing) return false;
            if (zoneStop && BusCloseFlags.ZoneReadStop) return finish(false);
            // The timeout comes before the failure status: a failure that
            // arrives after this send's time leads to the next send.
            if (deadline.hasExpired()) {
                if (sends < maxSends) continue;
                return finish(false);
            }
            if (failure && BusReplyState.ReplyFailed) return finish(false);
        }
    } catch (const std::exception& e) {
        // An exception from the send or the wait is reported and gives false, and the reply state
        // stays as it was.
        bus::Messages().ShowError(QString::fromLocal8Bit(e.what()));
        return false;
    }
}

// Split big-endian, high byte first: 0x1234 gives 0x12 then 0x34.
uint8_t Hi(uint16_t v) { return uint8_t(v >> 8); }
uint8_t Lo(uint16_t v) { return uint8_t(v); }

}  // namespace

bool SendWaitOp0002(uint8_t s, uint8_t d, uint8_t p0, uint8_t p1, bool wait, bool retry) {
    return Run({opSceneControl, Awaits::Pending, kCommand}, s, d, {p0, p1}, wait, retry);
}

bool SendWaitOp001A(uint8_t s, uint8_t d, uint8_t p0, uint8_t p1, bool wait, bool retry) {
    return Run({0x001A, Awaits::Pending, kCommand}, s, d, {p0, p1}, wait, retry);
}

bool SendWaitOp0031(uint8_t s, uint8_t d, uint8_t channel, uint8_t level, uint16_t runTime, bool wait,
                    bool retry) {
    // runTime travels as two bytes, 300 as 0x01, 0x2C. Only the channel is recorded as an awaited
    // item.
    return Run({0x0031, Awaits::Pending, kCommand}, s, d, {channel, level, Hi(runTime), Lo(runTime)}, wait, retry,
               {.channel = channel});
}

bool SendWaitOp0033(uint8_t s, uint8_t d, bool wait, bool retry) {
    // Unlike the other status reads, this one carries HasWait, so wait = false sends once and
    // returns false.
    return Run({opReadChannelLevels, Awaits::Pending, HasWait | HasRetry | ExitsOnZoneStop}, s, d, {}, wait,
               retry);
}

bool SendWaitOp0104(uint8_t s, uint8_t d, uint8_t p0, uint8_t p1, bool wait, bool retry) {
    return Run({0x0104, Awaits::Pending, kCommand}, s, d, {p0, p1}, wait, retry);
}

bool SendWaitOp0106(uint8_t s, uint8_t d, uint8_t zone, bool wait, bool retry) {
    return Run({0x0106, Awaits::Pending, kCommand}, s, d, {zone}, wait, retry, {.item = zone});
}

bool SendWaitOp010C(uint8_t s, uint8_t d, uint8_t p0, uint16_t p1, uint8_t p3, uint8_t p4, bool wait, bool retry) {
    return Run({0x010C, Awaits::Pending, kCommand}, s, d, {p0, Hi(p1), Lo(p1), p3, p4}, wait, retry);
}

bool SendWaitOp012C(uint8_t s, uint8_t d, bool retry) {
    // The reply is awaited from the Input pair, not from PendingSubnet and PendingDevice.
    return Run({opReadSensorInputs, Awaits::Input, kStatusRead}, s, d, {}, true, retry);
}

bool SendWaitOp0136(uint8_t s, uint8_t d, bool wait, bool retry) {
    return Run({0x0136, Awaits::Pending, kCommand}, s, d, {}, wait, retry);
}

bool SendWaitOp0138(uint8_t s, uint8_t d, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5,
                    bool wait, bool retry) {
    // One of the four alarm-log routines: with wait = false it reports true after the single send.
    return Run({0x0138, Awaits::Pending, kCommand | TrueWithoutWait}, s, d, {b0, b1, b2, b3, b4, b5}, wait, retry);
}

bool SendWaitOp013A(uint8_t s, uint8_t d, uint16_t record, bool wait, bool retry) {
    // The record goes out as two bytes but is awaited whole, so 0x0102 sets PendingItem to 0x0102.
    return Run({0x013A, Awaits::Pending, kCommand | TrueWithoutWait}, s, d, {Hi(record), Lo(record)}, wait, retry,
               {.item = record});
}

bool SendWaitOp013E(uint8_t s, uint8_t d, uint8_t zone, uint8_t value, bool wait, bool retry) {
    return Run({0x013E, Awaits::Pending, kCommand}, s, d, {zone, value}, wait, retry, {.item = zone});
}

bool SendWaitOp0174(uint8_t s, uint8_t d, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5,
                    bool wait, bool retry) {
    return Run({0x0174, Awaits::Pending, kCommand | TrueWithoutWait}, s, d, {b0, b1, b2, b3, b4, b5}, wait, retry);
}

bool SendWaitOp0176(uint8_t s, uint8_t d, uint16_t record, bool wait, bool retry) {
    return Run({0x0176, Awaits::Pending, kCommand | TrueWithoutWait}, s, d, {Hi(record), Lo(record)}, wait, retry,
               {.item = record});
}

bool SendWaitOp02E0(uint8_t s, uint8_t d, uint8_t p0, bool wait, bool retry) {
    return Run({0x02E0, Awaits::Pending, kCommand}, s, d, {p0}, wait, retry, {.item = p0});
}

bool SendWaitOp02E2(uint8_t s, uint8_t d, uint8_t p0, uint8_t p1, bool wait, bool retry) {
    // Both bytes are awaited, as PendingItem and PendingItem2.
    return Run({0x02E2, Awaits::Pending, kCommand}, s, d, {p0, p1}, wait, retry, {.item = p0, .item2 = p1});
}

bool SendWaitOp02E4(uint8_t s, uint8_t d, uint8_t p0, uint8_t p1, bool wait, bool retry) {
    return Run({0x02E4, Awaits::Pending, kCommand}, s, d, {p0, p1}, wait, retry, {.item = p0, .item2 = p1});
}

bool SendWaitOp02E6(uint8_t s, uint8_t d, uint8_t p0, uint8_t p1, uint8_t p2, bool wait, bool retry) {
    return Run({0x02E6, Awaits::Pending, kCommand}, s, d, {p0, p1, p2}, wait, retry,
               {.item = p0, .item2 = p1, .item3 = p2});
}

bool SendWaitOp1900(uint8_t s, uint8_t d, bool /*wait: always waits*/, bool retry) {
    // This row has no HasWait, so the wait argument has no effect. Both ZoneReadStop and a failure
    // reply end the wait.
    return Run({opReadAcLimits, Awaits::Ac, HasRetry | ExitsOnZoneStop | ExitsOnFailure}, s, d, {}, true,
               retry);
}

bool SendWaitOpD908(uint8_t s, uint8_t d, bool wait, bool retry) {
    return Run({0xD908, Awaits::Meter, kCommand}, s, d, {}, wait, retry);
}

bool SendWaitOpD91A(uint8_t s, uint8_t d, bool wait, bool retry) {
    return Run({0xD91A, Awaits::Meter, kCommand}, s, d, {}, wait, retry);
}

bool SendWaitOpD920(uint8_t s, uint8_t d, bool wait, bool retry) {
    return Run({0xD920, Awaits::Meter, kCommand}, s, d, {}, wait, retry);
}

bool SendWaitOpD970(uint8_t s, uint8_t d, bool retry) {
    return Run({opReadPowerState, Awaits::Power, kStatusRead}, s, d, {}, true, retry);
}

bool SendWaitOpD974(uint8_t s, uint8_t d, bool retry) {
    return Run({opReadPowerThreshold, Awaits::Power, kStatusRead}, s, d, {}, true, retry);
}

bool SendWaitOpDB00(uint8_t s, uint8_t d, bool retry) {
    return Run({opReadSensorStatus, Awaits::Sensor, kStatusRead}, s, d, {}, true, retry);
}

bool SendWaitOpE01C(uint8_t s, uint8_t d, uint8_t switchNo, uint8_t status, bool wait, bool retry) {
    return Run({0xE01C, Awaits::Pending, kCommand}, s, d, {switchNo, status}, wait, retry, {.item = switchNo});
}

bool SendWaitOpE0EC(uint8_t s, uint8_t d, bool retry) {
    // A status read that also stops on a failure reply.
    return Run({opReadAcState, Awaits::Ac, kStatusRead | ExitsOnFailure}, s, d, {}, true, retry);
}

bool SendWaitOpE120(uint8_t s, uint8_t d, bool retry) {
    return Run({opReadAcUnit, Awaits::Ac, kStatusRead | ExitsOnFailure}, s, d, {}, true, retry);
}

bool SendWaitOpE124(uint8_t s, uint8_t d, bool retry) {
    // No ExitsOnZoneStop: leaving the zone page does not cut this read short, but a failure reply
    // does.
    return Run({opReadAcModes, Awaits::Ac, HasRetry | ExitsOnFailure}, s, d, {}, true, retry);
}

bool SendWaitOpE3D4(uint8_t s, uint8_t d, uint8_t p0, uint8_t p1, bool wait, bool retry) {
    return Run({0xE3D4, Awaits::Pending, kCommand}, s, d, {p0, p1}, wait, retry);
}

bool SendWaitOpE3D8(uint8_t s, uint8_t d, uint8_t item, uint8_t value, bool wait, bool retry) {
    // A command whose reply is awaited from the AC panel's pair rather than the pending pair.
    return Run({opAcControl, Awaits::Ac, kCommand}, s, d, {item, value}, wait, retry);
}

bool SendWaitOpE3E0(uint8_t s, uint8_t d, uint8_t curtain, uint8_t action, bool wait, bool retry) {
    return Run({0xE3E0, Awaits::Pending, kCommand}, s, d, {curtain, action}, wait, retry, {.item = curtain});
}

bool SendWaitOpE3E2(uint8_t s, uint8_t d, uint8_t curtain, bool retry) {
    // The curtain number is both the payload and the awaited item, and the reply must come from
    // the Curtain pair.
    return Run({opReadCurtainStatus, Awaits::Curtain, kStatusRead}, s, d, {curtain}, true, retry,
               {.item = curtain});
}

bool SendWaitOpF116(uint8_t s, uint8_t d, uint8_t p0, uint8_t p1, bool wait, bool retry) {
    // Only p0 is awaited as an item; p1 is sent but not checked.
    return Run({0xF116, Awaits::Pending, kCommand}, s, d, {p0, p1}, wait, retry, {.item = p0});
}
