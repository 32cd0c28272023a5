#include "playable.h"

#include "core/data/data_root.h"

#include <QStringList>
#include <QUrl>

namespace videoclient {

namespace {

// "\\a\b\" and "//a/b/" both become "//a/b".
QString Normalised(QString path) {
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

std::optional<QString> FromShare(const QString& address, const std::vector<ShareMount>& mounts) {
    const QString path = Normalised(address);
    if (!path.startsWith(QLatin1String("//"))) return std::nullopt;
    for (const ShareMount& m : mounts) {
        const QString share = Normalised(m.share.trimmed());
        if (!share.startsWith(QLatin1String("//")) || share.size() <= 2 || m.folder.trimmed().isEmpty())
            continue;
        if (!path.startsWith(share, Qt::CaseInsensitive)) continue;
        const QString rest = path.mid(share.size());
        if (!rest.isEmpty() && !rest.startsWith(QLatin1Char('/')))
            continue; // "//nas/videos2" is another share
        QString target = m.folder.trimmed();
        const QStringList parts = rest.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (parts.isEmpty()) return std::nullopt; // the share itself is no file
        for (const QString& part : parts) {
            const auto joined = data::SafeJoin(target, part);
            if (!joined) return std::nullopt;
            target = *joined;
        }
        return target;
    }
    return std::nullopt;
}

// The scheme of an address that has one ("http" of "http://host/a"): a
// letter, then letters, digits, '+', '-' or '.', then "://"; empty otherwise.
// Read by hand, not with a regular expression: this runs on the receive path,
// and a thread's first match takes the dynamic loader's lock, which the
// thread loading libmpv may hold for a long time.
QString SchemeOf(const QString& address) {
    const qsizetype end = address.indexOf(QLatin1String("://"));
    if (end <= 0) return {};
    for (qsizetype i = 0; i < end; ++i) {
        const char16_t c = address[i].unicode();
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
        const bool other = (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
        if (!letter && !(i > 0 && other)) return {};
    }
    return address.left(end);
}

} // namespace

std::optional<QString> PlayableTarget(const QString& address, const std::vector<ShareMount>& mounts) {
    const QString a = address.trimmed();
    if (a.isEmpty()) return std::nullopt;
    if (const QString scheme = SchemeOf(a); !scheme.isEmpty()) {
        static const QStringList allowed{"http", "https", "mms", "mmsh", "mmst", "rtsp"};
        if (!allowed.contains(scheme.toLower())) return std::nullopt;
        const QUrl url(a, QUrl::StrictMode);
        if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
        return a;
    }
    return FromShare(a, mounts);
}

} // namespace videoclient
