// The addresses a camera's view may open: http and https pages only, and
// about:blank to clear it. Credentials written in an address
// ("http://user:secret@host/") are never shown or logged: the shown form
// leaves them out.
#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace camera {

// The address a camera's text opens: about:blank for an empty text, http for
// a text without a scheme ("192.168.0.9"); nullopt for anything but an http
// or https address with a host.
std::optional<QUrl> BrowsableUrl(const QString& text);
// An http or https address with a host.
bool IsWeb(const QUrl& url);
bool IsBlank(const QUrl& url);
// The address without user name and password, for the log.
QString ShownAddress(const QUrl& url);
QString ShownAddress(const QString& text);

} // namespace camera
