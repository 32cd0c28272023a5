/*
 * Holds the one instance of each shared state group, value-initialised at program start.
 */
#include "shared_state.h"

TBusReplyState BusReplyState;
TBusCloseFlags BusCloseFlags;
TReplyQueue ReplyQueue;
std::vector<TControlObject> CommandClipboard;
TDefinitionLists DefinitionLists;
TDeviceReadState DeviceReadState;
TAcPanelState AcPanelState;
TSecurityState SecurityState;
TGatewayState GatewayState;
TMeterState MeterState;
TMusicState MusicState;
TSkinState SkinState;
TSettingsFlags SettingsFlags;
THomeLists HomeLists;
int32_t SensorAlarmCounter = 0;

// Each group is assigned a fresh default value, so vectors empty and fields return to zero.
void ResetSharedState() {
    BusReplyState = {};
    BusCloseFlags = {};
    ReplyQueue = {};
    CommandClipboard.clear();
    DefinitionLists = {};
    DeviceReadState = {};
    AcPanelState = {};
    SecurityState = {};
    GatewayState = {};
    MeterState = {};
    MusicState = {};
    SkinState = {};
    SettingsFlags = {};
    HomeLists = {};
    SensorAlarmCounter = 0;
}
