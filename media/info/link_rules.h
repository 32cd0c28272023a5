// Which addresses the community pages open: the web view http and https,
// the online-TV player the schemes a video client plays (http, https, mms,
// mmsh, mmst, rtsp). Used by the pages and by their web module.
#pragma once

#include <QUrl>

namespace info {

// http and https, with a host.
bool IsWebLink(const QUrl& url);
// http, https, mms, mmsh, mmst and rtsp, with a host.
bool IsStreamLink(const QUrl& url);

} // namespace info
