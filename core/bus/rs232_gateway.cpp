// The RS232 gateway's configuration requests: one shared send-and-wait body,
// one row per request.
#include "rs232_gateway.h"

#include "bus_state.h"
#include "operations.h"
#include "socket.h"
#include "wait.h"

#include <QDeadlineTimer>
#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

namespace bus {
// One timing serves every request, built on first use. Run reads it at the start of each request,
// so a change counts from the next request on.
GatewayTiming& RS232Timing() {
    static GatewayTiming timing;
    return timing;
}
} // namespace bus

// The value -1 matches no reply code, since every awaited code is an operation code plus one.
// After a reset, only a new reply ends a wait with success.
void ResetRS232Reply() {
    BusReplyState.LastReplyOp = -1;
    BusReplyState.ReplyFailed = false;
}

namespace {

// Sends the request and waits for operation + 1 from the gateway, resending
// where retry allows. The awaited switch and target are what the reply must
// echo. Every return resets the reply state except AppClosing, which leaves it
// as it is and fails.
bool Run(uint16_t op, uint8_t subnet, uint8_t device, const std::vector<uint8_t>& payload, bool wait,
         bool retry, std::optional<uint8_t> switchNo = {}, std::optional<uint8_t> target = {}) {
    // A broadcast or out-of-range address returns false before the bus or the reply state is
    // touched.
    if (!bus::IsGatewayAddress(subnet, device)) return false;
    const int reply = ReplyTo(op);
    auto finish = [](bool outcome) {
        ResetRS232Reply();
        return outcome;
    };
    try {
        const int timeoutMs = bus::RS232Timing().ReplyTimeoutMs;
        // A MaxSends of 0 or less still sends once, and without retry there is exactly one send.
        const int maxSends = retry ? std::max(1, bus::RS232Timing().MaxSends) : 1;
        for (int sends = 1;; ++sends) {
            BusReplyState.PendingSubnet = subnet;
            BusReplyState.PendingDevice = device;
            if (switchNo) BusReplyState.PendingItem = *switchNo;
            if (target) BusReplyState.PendingItem2 = *target;
            // The reply state is cleared before every send, resends included, so a reply left from
            // an earlier request cannot satisfy this wait.
            ResetRS232Reply();
            pblSendBUF(payload, op, subnet, device);
            // Without wait the frame goes out once and false returns, with the reply state just
            // cleared; retry plays no part.
            if (!wait) return false;

            // The deadline tells an expired wait from one that ended on a condition.
            const QDeadlineTimer deadline(timeoutMs, Qt::PreciseTimer);
            bus::WaitUntil(
                [&] {
                    return BusReplyState.LastReplyOp == reply || BusCloseFlags.AppClosing ||
                           BusReplyState.ReplyFailed;
                },
                timeoutMs);
            // The reply is checked before closing and refusal, so a reply that arrived during the
            // same wait still counts as success.
            if (BusReplyState.LastReplyOp == reply) return finish(true);
            if (BusCloseFlags.AppClosing) return false;
            if (BusReplyState.ReplyFailed) return finish(false);
            // With the defaults and retry, unanswered sends one and two loop to another send. When
            // the third send expires, the request fails.
            if (deadline.hasExpired() && sends >= maxSends) return finish(false);
        }
    } catch (const std::exception& e) {
        // An exception from sending or waiting is shown as an error and turned into false.
        bus::Messages().ShowError(QString::fromLocal8Bit(e.what()));
        return false;
    }
}

} // namespace

bool ReadRS232SerialPort(uint8_t s, uint8_t d, bool wait, bool retry) {
    return Run(opRS232ReadSerialPort, s, d, {}, wait, retry);
}

bool WriteRS232SerialPort(uint8_t s, uint8_t d, uint8_t bandRate, uint8_t stopBit, bool wait, bool retry) {
    return Run(opRS232WriteSerialPort, s, d, {bandRate, stopBit}, wait, retry);
}

bool ReadRS232Config(uint8_t s, uint8_t d, uint8_t switchNo, bool wait, bool retry) {
    return Run(opRS232ReadConfig, s, d, {switchNo}, wait, retry, switchNo);
}

bool WriteRS232Config(uint8_t s, uint8_t d, uint8_t switchNo, uint8_t type, uint8_t para1, uint8_t para2,
                      bool wait, bool retry) {
    return Run(opRS232WriteConfig, s, d, {switchNo, type, para1, para2}, wait, retry, switchNo);
}

bool ReadRS232Target(uint8_t s, uint8_t d, uint8_t switchNo, uint8_t target, bool wait, bool retry) {
    return Run(opRS232ReadTarget, s, d, {switchNo, target}, wait, retry, switchNo, target);
}

bool WriteRS232Target(uint8_t s, uint8_t d, uint8_t switchNo, uint8_t target, uint8_t timeID,
                      uint8_t charType, const std::array<uint8_t, 24>& content, uint8_t realLen, bool wait,
                      bool retry) {
    // The payload is 29 bytes: switch, target, TimeID, CharType, the 24 content bytes, then
    // RealLEN.
    std::vector<uint8_t> payload{switchNo, target, timeID, charType};
    payload.insert(payload.end(), content.begin(), content.end());
    payload.push_back(realLen);
    return Run(opRS232WriteTarget, s, d, payload, wait, retry, switchNo, target);
}

bool ReadRS232Remark(uint8_t s, uint8_t d, uint8_t switchNo, bool wait, bool retry) {
    return Run(opRS232ReadRemark, s, d, {switchNo}, wait, retry, switchNo);
}

bool WriteRS232Remark(uint8_t s, uint8_t d, uint8_t switchNo, const QByteArray& remark, bool wait,
                      bool retry) {
    // The payload is 21 bytes with the switch number first.
    std::vector<uint8_t> payload(1 + kRS232RemarkBytes, 0);
    payload[0] = switchNo;
    std::copy_n(remark.constData(), std::min<qsizetype>(remark.size(), kRS232RemarkBytes),
                payload.begin() + 1);
    return Run(opRS232WriteRemark, s, d, payload, wait, retry, switchNo);
}

bool ReadRS232Mode(uint8_t s, uint8_t d, bool wait, bool retry) {
    return Run(opRS232ReadMode, s, d, {}, wait, retry);
}

bool WriteRS232Mode(uint8_t s, uint8_t d, uint8_t mode, bool wait, bool retry) {
    return Run(opRS232WriteMode, s, d, {mode}, wait, retry);
}
