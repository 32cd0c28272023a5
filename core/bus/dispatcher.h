// The reply dispatcher: every accepted frame view passes through here.
#pragma once

#include "frame.h"

// Decides by operation code what a received frame means: checks a reply's
// source and item, stores its values in the shared state and records it in
// BusReplyState.LastReplyOp (or sets ReplyFailed); hands player, NUVO, video
// client and gateway frames on. Frames too short for what they carry are
// ignored.
void DispatchBusFrame(const bus::FrameView& view);

// Appends a copy of the view's first view[0] bytes (at most the view) to
// ReplyQueue while CollectReplies is set.
void QueueReceivedFrame(const bus::FrameView& view);
