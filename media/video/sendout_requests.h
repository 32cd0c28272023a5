// The panel's request routines of the video send-out (operation 0xFFFF):
// each builds one request, sends it to the client's subnet and device as a
// long frame and, with the wait flag, waits for the reply (the sub-command
// + 1) as the dispatcher accepts it (HandleVideoClientFrame): up to 1000 ms
// per send, three sends with the retry flag. A routine returns true when the
// awaited reply came with 0xF8; a 0xF5 answering the awaited sub-command ends
// the wait with false at once. Without the wait flag it sends once and
// returns false. While the program closes, a wait ends at once with false: a
// request that got no answer never reports success.
//
// Only one routine may wait at a time: the reply state is shared.
#pragma once

#include "core/bus/sendout_codec.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace video {

struct SendOutTiming {
    int ReplyTimeoutMs = 1000; // per send; tests shorten it
    int MaxSends = 3;          // with retry
};
SendOutTiming& Timing();

} // namespace video

// Last reply code := -1, failed flag := 0.
void ClearVideoReply();

// 1: the page count of a client list lands in BusReplyState.VideoPageCount.
// Sets the awaited list value to the list type (3, else 0) itself.
bool ReadClientListPageCount(uint8_t subnet, uint8_t device, uint8_t listType, bool wait, bool retry);
// 3: one page of a client list lands in the list reply buffer.
bool ReadClientListPage(uint8_t subnet, uint8_t device, uint16_t page, uint32_t start, uint8_t listType,
                        bool wait, bool retry);
// 5: the client's repeat mode (0 off, 1 one item, 2 the list).
bool SetClientRepeatMode(uint8_t subnet, uint8_t device, uint8_t mode, bool wait, bool retry);
// 7: one item to the client (action 1 stop, 2 pause, 3 play, 100 queue).
bool SendVideoToClient(uint8_t subnet, uint8_t device, uint32_t itemID, uint8_t action, const QString& url,
                       const QString& name, bool sameTime, uint32_t position, bool sameVolume, uint8_t mute,
                       uint8_t volume, uint8_t mediaType, bool wait, bool retry);
// 9: mode 0 deletes the entry named, 1 the whole list.
bool DeleteClientListItem(uint8_t subnet, uint8_t device, uint8_t mode, const QString& name, uint8_t listType,
                          bool wait, bool retry);
// 11: transport control; the reported state goes to the video page.
bool SendClientControl(uint8_t subnet, uint8_t device, uint8_t code, uint8_t playFlag, uint8_t target,
                       const QString& name, uint8_t listType, bool wait, bool retry);
// 13: the client's status; the reported state goes to the video page.
bool ReadClientStatus(uint8_t subnet, uint8_t device, bool wait, bool retry);
// 13 sent once without a wait, its reply taken whenever it comes: the
// client becomes the one whose replies are taken, until the next request.
// Only while no request waits (it takes the reply state).
void AskClientStatus(uint8_t subnet, uint8_t device);
// 16: mute (1), or unmute and set the volume (0).
bool SetClientVolume(uint8_t subnet, uint8_t device, uint8_t mute, uint8_t volume, bool wait, bool retry);

namespace video {

// The page in the list reply buffer, read within the buffer.
std::optional<bus::sendout::PageReply> ListReplyPage();

// A client list read page by page, as the video page's refresh does it.
struct RemoteList {
    bool complete = false; // every request answered
    QStringList names;     // in list order
    QString selected;      // the client's selected entry of that list
    int requests = 0;      // requests that were answered
};
// A page reply's payload read where it lies, as the video page's list takes
// it: its names are appended to list.names and its selected name replaces
// list.selected; last and count get the page's last index and entry count.
// False, and nothing changed, when the payload is not a whole page reply.
bool TakeListPage(const uint8_t* payload, size_t size, RemoteList& list, uint32_t& last, uint16_t& count);

// Reads the page count, then pages 1 to the count, each from the index after
// the previous page's last entry. The first unanswered request ends the
// reading incomplete; a page that carries no entries ends it complete (every
// request was answered: the list is shorter than its count said).
RemoteList ReadClientList(uint8_t subnet, uint8_t device, uint8_t listType);

} // namespace video
