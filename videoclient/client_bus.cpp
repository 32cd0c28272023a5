/*
 * Maps the client's command rows to bus frames and sends frames from the client's own UDP socket,
 * or to a test hook when one is set. Open binds the socket on the configured bus port for the
 * local address and hands it to a receiver. Send fills the header from the local address and the
 * public subnet and device, builds the datagram and sends it to the destination derived from the
 * local address. The reply helpers and SendControlCommand all go through Send.
 */
#include "client_bus.h"

#include "client_log.h"
#include "core/bus/receive.h"
#include "core/bus/socket.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace videoclient {

std::optional<CommandFrame> ControlCommandFrame(uint8_t type, uint16_t first, uint16_t second, uint16_t third,
                                                uint8_t extra) {
    // Only the low bytes of first and second are sent, except that type 12 also sends second's
    // high byte; third is split high byte first, so 0x1234 gives hi 0x12 and lo 0x34.
    const uint8_t p1 = uint8_t(first), p2 = uint8_t(second);
    const uint8_t hi = uint8_t(third >> 8), lo = uint8_t(third);
    switch (type) {
    case 0:
        return CommandFrame{0x0002, {p1, p2}};
    case 1:
        return CommandFrame{0x001A, {p1, p2}};
    case 2:
        return CommandFrame{0xE01C, {p1, p2}};
    case 4:
        return CommandFrame{0x0031, {p1, p2, hi, lo}};
    case 5:
        // Types 5 and 6 are types 0 and 4 with 255 in place of the first byte.
        return CommandFrame{0x0002, {255, p2}};
    case 6:
        return CommandFrame{0x0031, {255, p2, hi, lo}};
    case 7:
        return CommandFrame{0xE3E0, {p1, p2}};
    case 8:
        return CommandFrame{0xF116, {p1, p2}};
    case 9:
        return CommandFrame{0xE3D4, {p1, p2}};
    case 10:
        return CommandFrame{0xE3D8, {p1, p2}};
    case 11:
        return CommandFrame{0x0104, {p1, p2}};
    case 12:
        // Example: first 3, second 0x0105 and extra 9 give the payload {3, 0x01, 0x05, 0, 9}.
        return CommandFrame{0x010C, {p1, uint8_t(second >> 8), p2, 0, extra}};
    default:
        return std::nullopt;
    }
}

ClientBus::ClientBus(QObject* parent) : QObject(parent) {}

ClientBus::~ClientBus() {
    Close();
}

bool ClientBus::Open(FrameHandler handler) {
    // Closing first means a second Open replaces the earlier socket and receiver.
    Close();
    fd_ = bus::OpenUdpSocket(local_, bus::Settings().Port);
    if (fd_ < 0) {
        qCWarning(lcClient) << "bus socket: cannot bind" << bus::FormatIpv4(local_) << "port"
                            << bus::Settings().Port << std::strerror(errno);
        return false;
    }
    receiver_ = std::make_unique<BusReceiver>(fd_, local_, std::move(handler));
    return true;
}

void ClientBus::Close() {
    // The receiver is destroyed before the descriptor it was given is closed.
    receiver_.reset();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void ClientBus::Send(uint16_t operation, const std::vector<uint8_t>& payload, uint8_t targetSubnet,
                     uint8_t targetDevice, bool longFrame) {
    bus::FrameHeader header;
    header.senderIP = local_;
    header.generation = 0; // the client always sends the first magic
    header.senderSubnet = subnet;
    header.senderDevice = device;
    header.operation = operation;
    header.targetSubnet = targetSubnet;
    header.targetDevice = targetDevice;
    std::array<uint8_t, bus::kMaxDatagram> datagram; // this call's own storage
    const size_t size =
        bus::BuildDatagram(datagram.data(), header, payload.data(), payload.size(), longFrame);
    // BuildDatagram returns 0 when the payload does not fit, and the frame is then dropped.
    if (size == 0) {
        qCWarning(lcClient) << "a frame of" << payload.size() << "payload bytes is too long(pblSendBUF)";
        return;
    }
    // The test hook takes precedence and works even when no socket is open.
    if (transmit_) {
        transmit_(std::vector<uint8_t>(datagram.begin(), datagram.begin() + qsizetype(size)));
        return;
    }
    if (fd_ < 0) return;
    bus::SendDatagramFrom(fd_, local_, bus::DestinationFor(local_), bus::Settings().Port, datagram.data(),
                          size);
}

void ClientBus::SendSwitchReply(uint8_t targetSubnet, uint8_t targetDevice, uint8_t b1, uint8_t b2) {
    Send(0xE01D, {b1, b2}, targetSubnet, targetDevice);
}

void ClientBus::SendExtendedReply(uint8_t targetSubnet, uint8_t targetDevice,
                                  const std::array<uint8_t, 7>& bytes) {
    const std::vector<uint8_t> payload{0x00,     0x0B,     0x00,     0x08,     bytes[0], bytes[1],
                                       bytes[2], bytes[3], bytes[4], bytes[5], bytes[6]};
    Send(0xFFFF, payload, targetSubnet, targetDevice, false);
}

bool ClientBus::SendControlCommand(uint8_t s, uint8_t d, uint8_t type, uint16_t first, uint16_t second,
                                   uint16_t third, uint8_t extra) {
    if (const auto frame = ControlCommandFrame(type, first, second, third, extra))
        Send(frame->operation, frame->payload, s, d);
    // The result is false in every case, since no reply is awaited.
    return false;
}

} // namespace videoclient
