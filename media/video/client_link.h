// How the video page reaches the video clients: the send-out routines, one
// object the page holds so tests can stand in for the clients.
#pragma once

#include "media/video/sendout_requests.h"

#include <QString>
#include <cstdint>

namespace video {

struct ItemToSend {
    uint32_t ID = 0;
    uint8_t Action = 0; // 1 stop, 2 pause, 3 play, 100 queue
    QString Url, Name;
    bool SameTime = false;
    uint32_t Position = 0;
    bool SameVolume = false;
    uint8_t Mute = 0, Volume = 0;
    uint8_t Type = 0; // 0 video, 3 online TV
};

class ClientLink {
  public:
    virtual ~ClientLink() = default;
    virtual bool SendItem(uint8_t subnet, uint8_t device, const ItemToSend& item, bool wait, bool retry) {
        return SendVideoToClient(subnet, device, item.ID, item.Action, item.Url, item.Name, item.SameTime,
                                 item.Position, item.SameVolume, item.Mute, item.Volume, item.Type, wait,
                                 retry);
    }
    virtual bool Control(uint8_t subnet, uint8_t device, uint8_t code, uint8_t playFlag, uint8_t target,
                         const QString& name, uint8_t type, bool wait, bool retry) {
        return SendClientControl(subnet, device, code, playFlag, target, name, type, wait, retry);
    }
    virtual bool Status(uint8_t subnet, uint8_t device, bool wait, bool retry) {
        return ReadClientStatus(subnet, device, wait, retry);
    }
    // A status read whose reply comes when it comes, with no wait.
    virtual void AskStatus(uint8_t subnet, uint8_t device) { AskClientStatus(subnet, device); }
    virtual bool Repeat(uint8_t subnet, uint8_t device, uint8_t mode, bool wait, bool retry) {
        return SetClientRepeatMode(subnet, device, mode, wait, retry);
    }
    virtual bool Volume(uint8_t subnet, uint8_t device, uint8_t mute, uint8_t volume, bool wait, bool retry) {
        return SetClientVolume(subnet, device, mute, volume, wait, retry);
    }
    virtual bool Delete(uint8_t subnet, uint8_t device, const QString& name, uint8_t type, bool wait,
                        bool retry) {
        return DeleteClientListItem(subnet, device, 0, name, type, wait, retry);
    }
    virtual RemoteList ReadList(uint8_t subnet, uint8_t device, uint8_t type) {
        return ReadClientList(subnet, device, type);
    }
};

} // namespace video
