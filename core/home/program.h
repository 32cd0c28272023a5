// The program block of the panel: options, test seams, the home page's
// start-up, the message loop and the shut-down.
//
//   tessaro [--root DIR] [--local-ips A,B,...] [--port N] [--broadcast ADDR]
//           [--screen WxH] [--quit-after-startup] [--screenshot FILE]
//           [--no-dialogs] [--write-design-positions DIR] [--room ID --room-screenshot FILE]
//           [--page-screenshot ID=FILE]
#pragma once

#include "core/page/page_context.h"

#include <QString>
#include <functional>

class QWidget;

namespace page {
class PageRegistry;
}

namespace home {

// The demo's look at a room (--room ID --room-screenshot FILE): given the
// home page, the page context, the room and the file, it opens the room's
// page, saves its pictures and returns the exit status.
using RoomDemo =
    std::function<int(QWidget* homePage, const page::PageContext& context, int roomID, const QString& file)>;

// Runs the whole program with the pages of registry; returns the process's
// exit status.
int RunProgram(int argc, char** argv, page::PageRegistry& registry, const RoomDemo& roomDemo = {});

// Saves a picture of a widget and says where on standard output.
bool SaveScreenshot(QWidget* page, const QString& file);

}  // namespace home
