// The configuration side of an RS232 gateway: working mode, serial port and
// 99 universal switches, each with a remark, a configuration and 20 target
// commands, read and written with the requests 0xE41C .. 0xE42E.
//
//   0xE41C []                          -> 0xE41D [F8, baud-rate code, stop bits]
//   0xE41E [baud, stop]                -> 0xE41F [F8]
//   0xE420 [sw]                        -> 0xE421 [F8, sw, Type, Para1, Para2]
//   0xE422 [sw, Type, Para1, Para2]    -> 0xE423 [F8, sw]
//   0xE424 [sw, t]                     -> 0xE425 [F8, sw, t, TimeID, CharType, content (24), RealLEN]
//   0xE426 [sw, t, TimeID, CharType, content (24), RealLEN] -> 0xE427 [F8, sw, t]
//   0xE428 [sw]                        -> 0xE429 [F8, sw, remark (20)]
//   0xE42A [sw, remark (20)]           -> 0xE42B [F8, sw]
//   0xE42C []                          -> 0xE42D [F8, mode]
//   0xE42E [mode]                      -> 0xE42F [F8]
// A switch outside 1..99 or a target outside 1..20 is refused (F5 with the
// numbers echoed), as is every request of a device told to fail. A request
// shorter than its payload gets no answer.
#pragma once

#include "busdev.h"

#include <array>
#include <optional>

namespace busdev {

struct Rs232Target {
    uint8_t timeID = 0, charType = 0;
    std::array<uint8_t, 24> content{};
    uint8_t realLen = 0;
    bool operator==(const Rs232Target&) const = default;
};

struct Rs232Switch {
    std::array<uint8_t, 20> remark{};
    uint8_t type = 0, para1 = 0, para2 = 0;
    std::array<Rs232Target, 20> targets{};
    bool operator==(const Rs232Switch&) const = default;
};

// The stored configuration and the answers to its requests.
struct Rs232Config {
    uint8_t mode = 2, bandRate = 7, stopBit = 1;
    std::array<Rs232Switch, 99> switches{};
    bool operator==(const Rs232Config&) const = default;

    Rs232Switch& Switch(int number) { return switches.at(size_t(number - 1)); }
    // The answer to a configuration request; empty for other operations and
    // for requests too short to read.
    std::optional<Reply> Answer(const Received& frame, bool failing);
    // The six-zone configuration of the demo's audio gateway: one switch per
    // serial command, its text in target 1.
    static Rs232Config DemoNuvo();
};

// A stand-alone RS232 gateway answering its configuration requests.
class Rs232Gateway : public Device {
  public:
    Rs232Gateway(uint8_t subnet, uint8_t device) : Device(subnet, device, 0x0165) {}
    std::vector<Reply> Handle(const Received& frame) override;
    Rs232Config config;
};

} // namespace busdev
