// Small helpers shared by the bus tests: frame views as the receive step
// hands them to the dispatcher.
#pragma once

#include "core/bus/frame.h"

#include <string>
#include <vector>

namespace bustest {

// The view of a frame from subnet/device with the given operation and
// payload (CRC included), as the receive step passes it on.
inline bus::FrameView View(uint16_t op, uint8_t subnet, uint8_t device, const std::vector<uint8_t>& payload,
                           bool longFrame = false) {
    bus::FrameHeader h;
    h.senderIP = {127, 0, 0, 11};
    h.senderSubnet = subnet;
    h.senderDevice = device;
    h.deviceType = 0x0258;
    h.operation = op;
    h.targetSubnet = 1;
    h.targetDevice = 0xFA;
    const auto d = bus::BuildDatagram(h, payload, longFrame);
    return bus::FrameView(d.begin() + bus::kViewOffset, d.end());
}

inline std::vector<uint8_t> Text(const std::string& s) { return {s.begin(), s.end()}; }

}  // namespace bustest
