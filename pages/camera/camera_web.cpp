#include "camera_web.h"
#include "camera_log.h"

#include "pages/camera/camera_address.h"

#include <QAuthenticator>
#include <QLoggingCategory>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWidget>

namespace camera {

namespace {

int PortOf(const QUrl& url) {
    return url.port(url.scheme().toLower() == QLatin1String("https") ? 443 : 80);
}

} // namespace

// The page of the view: only web pages, never a new window; a camera's
// credentials go to the camera's own server only, once per opening.
class CameraWebPage : public QWebEnginePage {
  public:
    CameraWebPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {
        connect(this, &QWebEnginePage::authenticationRequired, this, &CameraWebPage::Authenticate);
    }

    void SetCredentials(const QUrl& server, const QString& user, const QString& password) {
        server_ = server;
        user_ = user;
        password_ = password;
        answered_ = false;
    }

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
        if (IsWeb(url) || IsBlank(url)) return true;
        qCWarning(lcCameraWeb).noquote() << "camera page: refused to open" << ShownAddress(url);
        return false;
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

  private:
    void Authenticate(const QUrl& requestUrl, QAuthenticator* authenticator) {
        const bool ours = !user_.isEmpty() && requestUrl.host() == server_.host() &&
                          PortOf(requestUrl) == PortOf(server_) &&
                          requestUrl.scheme().toLower() == server_.scheme().toLower();
        if (!ours || answered_) {
            *authenticator = QAuthenticator(); // no answer: the camera's own error page shows
            return;
        }
        answered_ = true;
        authenticator->setUser(user_);
        authenticator->setPassword(password_);
    }

    QUrl server_;
    QString user_, password_;
    bool answered_ = false;
};

WebBrowser::WebBrowser(QWidget* host) {
    profile_ = new QWebEngineProfile; // off the record: nothing on disk, nothing shared
    profile_->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    profile_->settings()->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    profile_->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    connect(profile_, &QWebEngineProfile::downloadRequested, this, [](QWebEngineDownloadRequest* download) {
        qCWarning(lcCameraWeb).noquote()
            << "camera page: refused a download from" << ShownAddress(download->url());
        download->cancel();
    });
    view_ = new QWebEngineView(host);
    view_->setObjectName(QStringLiteral("wb"));
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    page_ = new CameraWebPage(profile_, view_);
    view_->setPage(page_);
    auto* fill = new QVBoxLayout(host);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(view_);
}

WebBrowser::~WebBrowser() {
    delete view_.data(); // with its page, before the profile
    delete profile_;
}

void WebBrowser::Open(const QUrl& url) {
    if (!IsWeb(url) && !IsBlank(url)) return;
    QUrl address = url;
    address.setUserInfo(QString());
    page_->SetCredentials(address, url.userName(), url.password());
    address_ = address;
    view_->load(address);
}

} // namespace camera

camera::Browser* TessaroMakeCameraBrowser(QWidget* host) {
    return new camera::WebBrowser(host);
}
