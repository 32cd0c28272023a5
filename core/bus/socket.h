// The panel's one bus socket and the frame sender.
//
// On Linux the socket is bound to 0.0.0.0:<port> with SO_REUSEADDR and
// SO_BROADCAST, so it receives the segment's broadcasts (a socket bound to a
// unicast address gets none), and each datagram goes out with the panel's
// configured address as its UDP source (IP_PKTINFO), so the receivers' "not
// from myself" and third-octet filters work, on loopback too.
#pragma once

#include "frame.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

// The socket unit's own variables.
struct TPanelNetwork {
    QString PanelIPText;
    std::array<uint8_t, 4> PanelIP{};
    uint8_t PanelSubnet = 0;
    int BusSocket = -1;
    bus::Ipv4 BusAddress{};  // the panel's address the socket speaks for
    bool SocketOpen = false;
    uint8_t CrcHigh = 0, CrcLow = 0;
    std::array<uint8_t, 1300> SendBuffer{};
    std::array<uint8_t, 1300> VideoReplyBuffer{};
    std::array<QString, 5> LocalAddresses;
};
extern TPanelNetwork PanelNetwork;

namespace bus {

// Settings of the transport. Production values are the defaults; tests and
// the demo change them before OpenBusSocket.
struct BusSettings {
    uint16_t Port = 6000;
    QString BroadcastOverride;  // empty: the address-class rule
};
BusSettings& Settings();

// Where the bus layer reports what the Parts show in a message box. The text
// layer installs the real dialogs; until then messages go to the log.
struct BusMessages {
    // A language text by section and key, e.g. ("MSG_New", "00003").
    std::function<void(const QString& section, const QString& key)> ShowLanguageText;
    // An error box: the exception's message followed by "(routine)".
    std::function<void(const QString& text)> ShowError;
};
BusMessages& Messages();
// The messages of a bus without a text layer: both go to the log.
BusMessages DefaultMessages();

// The address a frame from the panel goes to.
Ipv4 DestinationFor(const Ipv4& panelIP);

bool OnMainThread();

// Test seam: the computer's address list as GetLocalIP sees it. Empty = ask
// the machine. The environment variable TESSARO_LOCAL_IPS ("a,b,c") sets it
// too.
void SetLocalAddressOverride(const QStringList& addresses);

// Sends one datagram from fd with source as its UDP source address
// (IP_PKTINFO), so receivers see the configured address, on loopback too.
void SendDatagramFrom(int fd, const Ipv4& source, const Ipv4& destination, uint16_t port, const uint8_t* data,
                      size_t size);

// Closes the bus socket (shut-down and tests).
void CloseBusSocket();

// A bus socket for a program's own address: bound to 0.0.0.0:port with
// SO_REUSEADDR and SO_BROADCAST, non-blocking, its own datagrams dropped in the
// kernel. Refused (-1) when own is not an address of this machine. The caller
// owns the descriptor.
int OpenUdpSocket(const Ipv4& own, uint16_t port);

// The computer's IPv4 addresses as texts, non-loopback first, loopback last
// (or the test seam's list).
QStringList LocalAddressList();

// Takes an exclusive lock file; false when another process holds it. The lock
// lives as long as the process.
bool AcquireInstanceLock(const QString& lockFilePath);

}  // namespace bus

// Binds the bus socket for the panel's address. On failure shows
// [MSG_New] 00003 and returns false.
bool OpenBusSocket(const QString& panelIPText);

// Builds and sends one datagram to the class broadcast address. Safe to call
// from any thread. Long-frame callers put the payload length into payload
// bytes 0..1. A payload longer than 1273 bytes is refused with an error box,
// shown from the GUI thread (queued) whatever thread sent.
void pblSendBUF(const uint8_t* payload, size_t n, uint16_t operation, uint8_t targetSubnet,
                uint8_t targetDevice, bool longFrame = false);
inline void pblSendBUF(const std::vector<uint8_t>& payload, uint16_t operation, uint8_t targetSubnet,
                       uint8_t targetDevice, bool longFrame = false) {
    pblSendBUF(payload.data(), payload.size(), operation, targetSubnet, targetDevice, longFrame);
}

// The computer's name, at most 15 characters.
QString GetComputerNameText();

// The computer's first IPv4 address; fills PanelNetwork.LocalAddresses with
// up to five (non-loopback first, loopback last). The host name is kept for
// the callers' sake; the addresses come from the interfaces.
QString GetLocalIP(const QString& hostName);
