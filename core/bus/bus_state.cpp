/*
 * Defines the single instance of each shared bus state group. It also resets every group to its
 * program-start value, along with the socket, receiver, settings, timings, hand-offs and messages.
 */
#include "bus_state.h"

#include "commands.h"
#include "handoffs.h"
#include "receive.h"
#include "requests.h"
#include "sendout_state.h"
#include "socket.h"

TBusReplyState BusReplyState;
TBusCloseFlags BusCloseFlags;
TReplyQueue ReplyQueue;
TDeviceReadState DeviceReadState;
TAcPanelState AcPanelState;
TSecurityState SecurityState;
TGatewayState GatewayState;
TMeterState MeterState;
TMusicState MusicState;

namespace bus {

void ResetBusState() {
    // The receiver stops and the socket closes first, so no received frame reaches a group while
    // the groups are being cleared.
    StopReceiver();
    CloseBusSocket();
    PanelNetwork = {};
    BusReplyState = {};
    BusCloseFlags = {};
    ReplyQueue = {};
    DeviceReadState = {};
    AcPanelState = {};
    SecurityState = {};
    GatewayState = {};
    MeterState = {};
    MusicState = {};
    SendOutState = {};
    Settings() = {};
    Timing() = {};
    Batch() = {};
    Hooks() = {};
    Messages() = DefaultMessages();
    SetLocalAddressOverride({});
}

} // namespace bus
