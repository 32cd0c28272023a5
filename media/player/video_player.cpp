/*
 * Makes the video player through the factory its library exports, found by name; nullptr when
 * module or entry cannot be had.
 */
#include "video_player.h"

#include "core/ui/modules.h"

namespace mediaplayer {

std::unique_ptr<VideoPlayer> MakeVideoPlayer(QWidget* host) {
    using Factory = VideoPlayer* (*)(QWidget*);
    auto factory = reinterpret_cast<Factory>(ui::ModuleEntry(kVideoPlayerModule, kVideoPlayerEntry));
    if (!factory) return nullptr;
    return std::unique_ptr<VideoPlayer>(factory(host));
}

} // namespace mediaplayer
