// The RS232 gateway's configuration requests: working mode, serial port, and
// per universal switch (1..99) its remark, its configuration and its twenty
// target commands. One routine per request; each sends to the gateway and
// waits for the request's operation + 1 from it, which the dispatcher decodes
// into GatewayState (read the values right after a read returns true).
//
// Every routine takes the gateway's subnet and device first and the wait and
// retry flags last. A gateway answers within the gateway reply time (2000 ms)
// per send; with retry a request is sent up to three times. Without the wait
// flag the frame goes out and the routine returns false. A refusal (status
// 0xF5) ends the wait with false and is not sent again. Closing the program
// (BusCloseFlags.AppClosing) ends a wait at once with false: an unanswered
// request never reports success. Device 255 and subnet 255 (broadcasts) are
// refused without sending: a configuration goes to one gateway only.
#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>

namespace bus {
struct GatewayTiming {
    int ReplyTimeoutMs = 2000; // per send; tests shorten it
    int MaxSends = 3;          // with retry
};
GatewayTiming& RS232Timing();

// Whether a configuration request may go to this address.
constexpr bool IsGatewayAddress(int subnet, int device) {
    return subnet >= 0 && subnet <= 254 && device >= 0 && device <= 254;
}
} // namespace bus

// Operation codes of the requests (their replies are code + 1).
enum RS232Op : uint16_t {
    opRS232ReadSerialPort = 0xE41C,
    opRS232WriteSerialPort = 0xE41E,
    opRS232ReadConfig = 0xE420,
    opRS232WriteConfig = 0xE422,
    opRS232ReadTarget = 0xE424,
    opRS232WriteTarget = 0xE426,
    opRS232ReadRemark = 0xE428,
    opRS232WriteRemark = 0xE42A,
    opRS232ReadMode = 0xE42C,
    opRS232WriteMode = 0xE42E,
};

constexpr int kRS232Switches = 99; // universal switches 1..99
constexpr int kRS232Targets = 20;  // target commands 1..20 per switch
constexpr int kRS232RemarkBytes = 20;
constexpr int kRS232ContentBytes = 24;

// Clears the last reply code (-1) and the failed flag.
void ResetRS232Reply();

bool ReadRS232SerialPort(uint8_t subnet, uint8_t device, bool wait = true, bool retry = true);
bool WriteRS232SerialPort(uint8_t subnet, uint8_t device, uint8_t bandRate, uint8_t stopBit, bool wait = true,
                          bool retry = true);
bool ReadRS232Config(uint8_t subnet, uint8_t device, uint8_t switchNo, bool wait = true, bool retry = true);
bool WriteRS232Config(uint8_t subnet, uint8_t device, uint8_t switchNo, uint8_t type, uint8_t para1,
                      uint8_t para2, bool wait = true, bool retry = true);
bool ReadRS232Target(uint8_t subnet, uint8_t device, uint8_t switchNo, uint8_t target, bool wait = true,
                     bool retry = true);
bool WriteRS232Target(uint8_t subnet, uint8_t device, uint8_t switchNo, uint8_t target, uint8_t timeID,
                      uint8_t charType, const std::array<uint8_t, 24>& content, uint8_t realLen,
                      bool wait = true, bool retry = true);
bool ReadRS232Remark(uint8_t subnet, uint8_t device, uint8_t switchNo, bool wait = true, bool retry = true);
// The remark's bytes go out as they are: the first 20, zero-filled after a
// shorter one.
bool WriteRS232Remark(uint8_t subnet, uint8_t device, uint8_t switchNo, const QByteArray& remark,
                      bool wait = true, bool retry = true);
bool ReadRS232Mode(uint8_t subnet, uint8_t device, bool wait = true, bool retry = true);
bool WriteRS232Mode(uint8_t subnet, uint8_t device, uint8_t mode, bool wait = true, bool retry = true);
