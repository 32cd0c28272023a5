#include "camera_address.h"

namespace camera {

bool IsBlank(const QUrl& url) {
    return url.scheme() == QLatin1String("about") && url.path() == QLatin1String("blank");
}

bool IsWeb(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

std::optional<QUrl> BrowsableUrl(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return QUrl(QStringLiteral("about:blank"));
    const QUrl url = QUrl::fromUserInput(trimmed);
    if (IsBlank(url) || IsWeb(url)) return url;
    return std::nullopt;
}

QString ShownAddress(const QUrl& url) {
    return url.toDisplayString(QUrl::RemoveUserInfo);
}

QString ShownAddress(const QString& text) {
    const QUrl url = QUrl::fromUserInput(text.trimmed());
    return url.isValid() ? ShownAddress(url) : QStringLiteral("(not an address)");
}

} // namespace camera
