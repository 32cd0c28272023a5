// The demo's look at a room: opens its zone page as a room tile would, shows
// it once, touches its first light as a finger would, and shows it again once
// the device has answered and the page has refreshed.
#pragma once

#include "core/page/page_context.h"

#include <QString>

class QWidget;

namespace tessaro {

// Saves FILE with "-before" before the touch and FILE after it; the exit
// status (0 when both pictures were saved).
int ShowRoomDemo(QWidget* homePage, const page::PageContext& context, int roomID, const QString& file);

} // namespace tessaro
