// Which addresses the video client files and plays: URLs with the schemes a
// video client needs (http, https, mms, mmsh, mmst, rtsp) and shared-folder
// paths ("\\server\share\..." or "//server/share/...") that lie under a
// configured share, mapped to the folder where that share is mounted.
// Anything else is refused.
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace videoclient {

struct ShareMount {
    QString share;  // "\\nas\videos" or "//nas/videos"
    QString folder; // where it is mounted, e.g. /mnt/videos
};

// What the player is given for an address: the URL itself, or the file under
// the share's mount folder. Nothing when the address is refused.
std::optional<QString> PlayableTarget(const QString& address, const std::vector<ShareMount>& mounts);

} // namespace videoclient
