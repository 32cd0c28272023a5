/*
 * An address passes only when QUrl finds it valid, it has a host and its scheme matches a listed
 * one ignoring case, so file: addresses or bare paths fail.
 */
#include "link_rules.h"

#include <initializer_list>

namespace info {

namespace {

bool HasScheme(const QUrl& url, std::initializer_list<const char*> schemes) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    for (const char* s : schemes)
        if (scheme == QLatin1String(s)) return true;
    return false;
}

} // namespace

bool IsWebLink(const QUrl& url) {
    return HasScheme(url, {"http", "https"});
}

bool IsStreamLink(const QUrl& url) {
    return HasScheme(url, {"http", "https", "mms", "mmsh", "mmst", "rtsp"});
}

} // namespace info
