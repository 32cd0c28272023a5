// The video client's bus endpoint: one socket of its own for its local
// address, frames sent with the client's subnet and device as sender (always
// with the first magic), and the command rows it sends when its player
// changes state.
#pragma once

#include "core/bus/frame.h"

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BusReceiver;

namespace videoclient {

// The frame of a command row: operation and payload. Nothing for a command
// type without one (3, or above 12). Type 12 carries extra as its fifth byte.
struct CommandFrame {
    uint16_t operation = 0;
    std::vector<uint8_t> payload;
    bool operator==(const CommandFrame&) const = default;
};
std::optional<CommandFrame> ControlCommandFrame(uint8_t commandType, uint16_t first, uint16_t second,
                                                uint16_t third, uint8_t extra);

class ClientBus : public QObject {
    Q_OBJECT
  public:
    using FrameHandler = std::function<void(const bus::FrameView&)>;
    using Transmit = std::function<void(const std::vector<uint8_t>& datagram)>;

    explicit ClientBus(QObject* parent = nullptr);
    ~ClientBus() override;

    // The client address: the sender of every frame, the target a received
    // frame must carry. A change applies to the next frame either way.
    uint8_t subnet = 0;
    uint8_t device = 0;

    void SetLocalAddress(const bus::Ipv4& ip) { local_ = ip; }
    const bus::Ipv4& LocalAddress() const { return local_; }

    // Binds the socket for the local address on the bus port and starts
    // receiving; accepted frames go to the handler. False when the address is
    // not this machine's or the port cannot be bound.
    bool Open(FrameHandler handler);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    // Tests: where datagrams go instead of the socket.
    void SetTransmit(Transmit transmit) { transmit_ = std::move(transmit); }

    // Builds one frame (long when asked or when the payload needs it) and
    // broadcasts it; the frame is lost when it cannot be built or sent.
    void Send(uint16_t operation, const std::vector<uint8_t>& payload, uint8_t targetSubnet,
              uint8_t targetDevice, bool longFrame = false);

    // Confirms a universal-switch command (0xE01C): 0xE01D with its two
    // payload bytes.
    void SendSwitchReply(uint8_t targetSubnet, uint8_t targetDevice, uint8_t b1, uint8_t b2);
    // The answer to a send-out (reply 8): operation 0xFFFF as a normal frame
    // with the 11-byte payload 0x00 0x0B 0x00 0x08 and the seven bytes.
    void SendExtendedReply(uint8_t targetSubnet, uint8_t targetDevice, const std::array<uint8_t, 7>& bytes);

    // Sends one command row once; nothing is awaited (the client records no
    // replies). False, as no reply is ever seen; also for a type without a frame.
    bool SendControlCommand(uint8_t subnet, uint8_t device, uint8_t commandType, uint16_t first,
                            uint16_t second, uint16_t third, uint8_t extra);

  private:
    bus::Ipv4 local_{};
    int fd_ = -1;
    std::unique_ptr<BusReceiver> receiver_;
    Transmit transmit_;
};

} // namespace videoclient
