// The logging category the libmpv player writes to. The player is linked into
// two programs, and each gives it its own category: Vidalko its client's
// (videoclient/player_log.cpp), the panel its video player library's
// (media/player/video_player_mpv.cpp).
#pragma once

#include <QLoggingCategory>

const QLoggingCategory& lcMpvPlayer();
