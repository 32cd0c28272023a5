// The player's replies as the dispatcher hands them over: the routing of
// 0x020B, 0x0211, 0x0217, 0x027F and 0x192F to the transfers, the busy
// workers and the audio page's decoder, which turns the text replies into
// MelvaneState and tells the page what changed.
#pragma once

#include "core/bus/frame.h"
#include "player_text.h"

#include <QLoggingCategory>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcPlayer)

namespace player {

// Puts HandleMelvaneFrame and HandleListReply into the dispatcher's
// hand-offs; RemovePlayerHandoffs empties both.
void InstallPlayerHandoffs();
void RemovePlayerHandoffs();

// A player reply frame (from its length byte on):
// 1. file data (0x0211, 0x020B) goes to the one transfer that owns it
//    (DecodeFileByName, DecodeFileByPath), and nowhere else;
// 2. with the page open (MelvaneState.Page), in multi-zone mode, every busy
//    worker whose player is the frame's source or target gets a copy;
// 3. when the frame's source or target is the current zone's player, the
//    page decoder gets it (another panel's command to the player included).
// Without the page nothing but step 1 happens.
void HandleMelvaneFrame(const bus::FrameView& view);

// The page decoder: 0x027F clears the waiting flag; 0x192F runs the text
// parsers in order, the first that matches acts. Nothing without the page.
void DecodePlayerReply(Bytes payload, uint16_t operation);

// A worker's reading of a text reply (0x192F) for its own source: whether
// it acknowledges a command, and what it says about a play-list update.
struct TWorkerReply {
    bool Acknowledged = false;
    std::optional<bool> Updating; // DISPUPDATE: true for status 1, false otherwise
    bool operator==(const TWorkerReply&) const = default;
};
TWorkerReply DecodeWorkerReply(Bytes text, char workerSource);

} // namespace player
