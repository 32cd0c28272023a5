#include "dispatcher.h"

void DispatchBusFrame(const bus::FrameView& /*view*/) {}
