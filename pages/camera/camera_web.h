// The cameras page's browser in Qt WebEngine, kept to what a camera needs:
// http and https pages only (also for links and redirects inside them), no
// new windows, no downloads, no file: addresses, and an off-the-record
// profile that keeps nothing on disk. Credentials written in a camera's
// address are taken out of it before it is opened and given only to that
// camera's server when it asks. Built as its own shared library, loaded when
// the cameras page first opens (camera_browser.h).
#pragma once

#include "pages/camera/camera_browser.h"

#include <QObject>
#include <QPointer>
#include <QWebEngineView>

class QWebEngineProfile;

namespace camera {

class CameraWebPage;

class WebBrowser : public QObject, public Browser {
    Q_OBJECT
  public:
    // Makes the browser view (named "wb") filling host. The page that owns
    // host owns the browser and deletes it before its controls.
    explicit WebBrowser(QWidget* host);
    // The view (with its page) goes before the profile.
    ~WebBrowser() override;

    void Open(const QUrl& url) override;
    QUrl Address() const override { return address_; }
    QWidget* View() const override { return view_; }

  private:
    QWebEngineProfile* profile_;
    QPointer<QWebEngineView> view_;
    CameraWebPage* page_;
    QUrl address_;
};

} // namespace camera

extern "C" Q_DECL_EXPORT camera::Browser* TessaroMakeCameraBrowser(QWidget* host);
