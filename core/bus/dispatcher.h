// The reply dispatcher: every accepted frame view passes through here.
#pragma once

#include "frame.h"

void DispatchBusFrame(const bus::FrameView& view);
