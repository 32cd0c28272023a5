// Bus operations by name, for the code that sends them or reads their replies.
//
// A reply carries its request's operation code + 1 (ReplyTo). Operations that
// are only ever sent by their own request routine (SendWaitOp0031 for 0x0031)
// go by that routine's name and have no constant here.
#pragma once

#include <cstdint>

// Scenes (command types 0 and 5).
constexpr uint16_t opSceneControl = 0x0002;

// Status reads of the zone page and the home page; each awaits its reply from
// the address pair it writes into DeviceReadState or AcPanelState.
constexpr uint16_t opReadChannelLevels = 0x0033;
constexpr uint16_t opReadSensorInputs = 0x012C;
constexpr uint16_t opReadPowerState = 0xD970;
constexpr uint16_t opReadPowerThreshold = 0xD974;
constexpr uint16_t opReadSensorStatus = 0xDB00;
constexpr uint16_t opReadCurtainStatus = 0xE3E2;

// The air-conditioning wall panel.
constexpr uint16_t opReadAcLimits = 0x1900;
constexpr uint16_t opReadAcState = 0xE0EC;
constexpr uint16_t opReadAcUnit = 0xE120;
constexpr uint16_t opReadAcModes = 0xE124;
constexpr uint16_t opAcControl = 0xE3D8; // also command type 10

// The multi-zone player.
constexpr uint16_t opPlayerFileReadByPath = 0x020A;
constexpr uint16_t opPlayerFileRead = 0x0210;
constexpr uint16_t opPlayerFileList = 0x0216;
constexpr uint16_t opPlayerStateRequest = 0x027E;
constexpr uint16_t opPlayerTextCommand = 0x192E;

// Frames the panel receives without a request of its own operation: the
// NUVO status text (forwarded by an RS232 gateway) and the video client's
// replies (long frames; the sub-reply code is in the payload).
constexpr uint16_t opNuvoStatus = 0xEF02;
constexpr uint16_t opVideoClient = 0xFFFF;

// The operation code of the reply to a request.
constexpr uint16_t ReplyTo(uint16_t operation) {
    return uint16_t(operation + 1);
}
