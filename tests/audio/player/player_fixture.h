// The panel's bus on loopback with a simulated multi-zone player, and the
// small helpers the player tests share.
#pragma once

#include "audio/player/player_replies.h"
#include "audio/player/player_state.h"
#include "audio/player/player_transfer.h"
#include "core/bus/handoffs.h"
#include "core/bus/receive.h"
#include "core/bus/requests.h"
#include "core/bus/bus_state.h"
#include "core/bus/socket.h"
#include "tests/support/harness.h"
#include "tools/busdev/busdev.h"
#include "tools/busdev/player_model.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace playertest {

constexpr uint8_t S = 1, Player = 40, Player2 = 41;

inline std::vector<uint8_t> Payload(const std::string& s) {
    return {s.begin(), s.end()};
}
inline std::vector<uint8_t> Payload(const char* s) {
    return Payload(std::string(s));
}

// The frame view of a reply from (subnet, device) to the panel: the
// datagram from its length byte on.
inline bus::FrameView View(uint16_t op, uint8_t subnet, uint8_t device, const std::vector<uint8_t>& payload,
                           uint8_t targetSubnet = 1, uint8_t targetDevice = 0xFA) {
    bus::FrameHeader h;
    h.senderIP = {127, 0, 0, 11};
    h.senderSubnet = subnet;
    h.senderDevice = device;
    h.operation = op;
    h.targetSubnet = targetSubnet;
    h.targetDevice = targetDevice;
    const auto d = bus::BuildDatagram(h, payload, payload.size() + 11 > 80);
    return bus::FrameView(d.begin() + bus::kViewOffset, d.end());
}

// The panel at 127.0.0.2 and the simulated players at 127.0.0.11 on a free
// port; the player's hand-offs installed.
class PlayerLoopback : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        player::ResetMelvaneState();
        StartBus(QStringLiteral("127.0.0.2"), S);
        bus::Timing() = {2000, 3}; // answered requests return long before this
        player::TransferTimings() = {2000};
        player::InstallPlayerHandoffs();

        player = &Devices().Add<busdev::MelvanePlayer>(S, Player);
        player2 = &Devices().Add<busdev::MelvanePlayer>(S, Player2);
        StartDevices();
    }
    void TearDown() override {
        if (sim) sim->Stop();
        player::TransferTimings() = {};
        player::SetTagSource({});
        player::RemovePlayerHandoffs();
        player::ResetMelvaneState();
        Harness::TearDown();
    }

    // The players' state belongs to the simulator's thread: changed under
    // its lock.
    template <class F> void Model(F&& change) {
        auto lock = sim->Lock();
        change();
    }

    // The frames the simulator received, once it has at least n of them.
    std::vector<busdev::Received> Journal(size_t atLeast) {
        sim->WaitForJournal([&](const auto& j) { return j.size() >= atLeast; }, 2000);
        return sim->Journal();
    }

    busdev::MelvanePlayer* player = nullptr;
    busdev::MelvanePlayer* player2 = nullptr;
};

} // namespace playertest
