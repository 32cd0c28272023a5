// A panel socket on loopback and a simulated RS232 gateway, for the gateway
// request and backup tests.
#pragma once

#include "core/bus/bus_state.h"
#include "core/bus/receive.h"
#include "core/bus/rs232_gateway.h"
#include "core/bus/socket.h"
#include "tools/busdev/busdev.h"
#include "tools/busdev/rs232_model.h"

#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace rs232test {

// S is the panel's subnet and that of both simulated gateways; requests and counts address G
// unless another device is given.
constexpr uint8_t S = 1, G = 76, Blank = 77;

// SetUp picks a free UDP port and stores it in the bus settings before the panel socket opens, so
// the simulator, built afterwards on the same port, talks to that socket.
class GatewayBus : public ::testing::Test {
  protected:
    void SetUp() override {
        bus::ResetBusState();
        port = busdev::FreeUdpPort();
        ASSERT_NE(port, 0);
        bus::Settings().Port = port;
        PanelNetwork.PanelSubnet = S;
        ASSERT_TRUE(OpenBusSocket(QStringLiteral("127.0.0.2")));
        StartReceiver();
        bus::RS232Timing() = {2000, 3}; // answered requests return long before this
        sim = std::make_unique<busdev::Simulator>(QStringLiteral("127.0.0.11"), port);
        gateway = &sim->Add<busdev::Rs232Gateway>(S, G);
        blank = &sim->Add<busdev::Rs232Gateway>(S, Blank);
        ASSERT_TRUE(sim->Start());
        ASSERT_TRUE(dir.isValid());
    }
    // Stops the simulator before the receiver and socket, then clears timing, network and bus
    // state, so the next test starts from defaults.
    void TearDown() override {
        sim->Stop();
        StopReceiver();
        bus::CloseBusSocket();
        bus::RS232Timing() = {};
        PanelNetwork = {};
        bus::ResetBusState();
    }

    // The frames the gateway at device received with this operation.
    std::vector<busdev::Received> Requests(uint16_t op, uint8_t device = G) const {
        // Filters the simulator's journal by operation and target device, keeping the journal's
        // order.
        std::vector<busdev::Received> out;
        for (const auto& r : sim->Journal())
            if (r.op == op && r.targetDevice == device) out.push_back(r);
        return out;
    }
    size_t Count(uint16_t op, uint8_t device = G) const { return Requests(op, device).size(); }

    // The gateway's config is read under the simulator's lock and returned as a copy.
    busdev::Rs232Config Config(const busdev::Rs232Gateway* g) const {
        auto lock = sim->Lock();
        return g->config;
    }
    // The change runs on the live config while the simulator's lock is held.
    template <class F> void Edit(busdev::Rs232Gateway* g, F f) {
        auto lock = sim->Lock();
        f(g->config);
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    uint16_t port = 0;
    std::unique_ptr<busdev::Simulator> sim;
    busdev::Rs232Gateway* gateway = nullptr;
    busdev::Rs232Gateway* blank = nullptr;
    QTemporaryDir dir;
};

// A fixed 20-byte field: longer text is cut at 20, and shorter text is zero-padded, so "Hi" gives
// 'H', 'i' and 18 zeros.
inline std::array<uint8_t, 20> Remark(const std::string& text) {
    std::array<uint8_t, 20> out{};
    std::copy_n(text.begin(), std::min<size_t>(text.size(), 20), out.begin());
    return out;
}

// Content keeps at most 24 bytes, while realLen takes the whole text length, so a 30-character
// text stores 24 bytes with realLen 30.
inline busdev::Rs232Target Target(uint8_t timeID, const std::string& text, uint8_t charType = 1) {
    busdev::Rs232Target t;
    t.timeID = timeID;
    t.charType = charType;
    std::copy_n(text.begin(), std::min<size_t>(text.size(), 24), t.content.begin());
    t.realLen = uint8_t(text.size());
    return t;
}

} // namespace rs232test
