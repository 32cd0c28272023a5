// The browser the cameras page shows a camera's own web page in (Qt
// WebEngine), kept to what a camera needs: http and https pages only (also
// for links and redirects inside them), no new windows, no downloads, no
// file: addresses, and an off-the-record profile that keeps nothing on disk.
// Credentials written in a camera's address ("http://user:secret@host/") are
// taken out of it before it is opened and given only to that camera's server
// when it asks; the address without them is all that is shown or logged.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWebEngineView>
#include <optional>

class QWebEngineProfile;

class QWidget;

namespace camera {

// The address a camera's text opens: about:blank for an empty text, http for
// a text without a scheme ("192.168.0.9"); nullopt for anything but an http
// or https address with a host.
std::optional<QUrl> BrowsableUrl(const QString& text);
// The address without user name and password, for the log.
QString ShownAddress(const QUrl& url);
QString ShownAddress(const QString& text);

class CameraWebPage;

class CameraBrowser : public QObject {
    Q_OBJECT
  public:
    // Makes the browser view (named "wb") filling host. The page that owns
    // host owns the browser and deletes it before its controls.
    explicit CameraBrowser(QWidget* host);
    // The view (with its page) goes before the profile.
    ~CameraBrowser() override;

    // Opens an address BrowsableUrl accepted (about:blank clears the view).
    void Open(const QUrl& url);
    // The address last opened, without credentials.
    QUrl Address() const { return address_; }
    QWebEngineView* View() const { return view_; }

  private:
    QWebEngineProfile* profile_;
    QPointer<QWebEngineView> view_;
    CameraWebPage* page_;
    QUrl address_;
};

} // namespace camera
