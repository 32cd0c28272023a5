// The community pages' web view in Qt WebEngine (see info_web.h), built as a
// module of its own. It uses an off-the-record profile that keeps nothing on
// disk, opens no new windows, takes no downloads and never opens file: or
// other local addresses.
#include "info_log.h"
#include "info_web.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace info {

namespace {

// Built with only a parent and no storage name, so Qt WebEngine makes it off the record; as a
// child of owner it lives until the EngineWebView's QObject part is destroyed. Local files stay
// closed, plugins and script-opened windows are off, and media may start without a touch.
QWebEngineProfile* LockedProfile(QObject* owner) {
    auto* profile = new QWebEngineProfile(owner); // off the record
    QWebEngineSettings* s = profile->settings();
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    s->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    // Each download the profile is asked for is logged by host only and cancelled, so nothing is
    // written.
    QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile,
                     [](QWebEngineDownloadRequest* download) {
                         qCWarning(lcInfoWeb) << "refused a download from" << download->url().host();
                         download->cancel();
                     });
    return profile;
}

// Follows web links only (a page's own links and redirects too).
class LinkPage : public QWebEnginePage {
  public:
    LinkPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}

  protected:
    // Navigation type and main-frame flag are ignored, so the same rule covers typed links,
    // followed links and subframes: http or https with a host, about:blank or data: pass; every
    // other scheme, file: included, is logged and refused.
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
        if (IsWebLink(url) || url == QUrl(QStringLiteral("about:blank")) ||
            url.scheme() == QLatin1String("data"))
            return true;
        qCWarning(lcInfoWeb) << "refused to open a" << url.scheme() << "address";
        return false;
    }
    // Returning null refuses every new window or tab a page asks for.
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
};

// The layout is installed on host itself, so host must not have a layout yet; with zero margins
// the view fills it.
QWebEngineView* MakeView(QWidget* host, const QString& name, QWebEngineProfile* profile) {
    auto* view = new QWebEngineView(host);
    view->setObjectName(name);
    view->setContextMenuPolicy(Qt::NoContextMenu);
    // Parented to the view, the page is deleted with it.
    view->setPage(new LinkPage(profile, view));
    auto* fill = new QVBoxLayout(host);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(view);
    return view;
}

class EngineWebView : public QObject, public WebView {
  public:
    // The profile is made first so the view's page can be created on it. loadFinished's ok flag is
    // ignored: even a failed load sets loaded_, and it never goes back to false.
    explicit EngineWebView(QWidget* host) : profile_(LockedProfile(this)) {
        view_ = MakeView(host, QStringLiteral("web"), profile_);
        connect(view_, &QWebEngineView::loadFinished, this, [this] { loaded_ = true; });
    }
    // A page must go before its profile; the profile, a child of this object, is deleted only
    // after this body.
    ~EngineWebView() override { delete view_.data(); } // with its page, before the profile

    // address_ keeps the address asked for, not where redirects end.
    bool Open(const QUrl& url) override {
        if (!IsWebLink(url)) return false;
        address_ = url;
        view_->load(url);
        return true;
    }
    void Stop() override {
        if (view_) view_->stop();
    }
    // Scrolling runs as script in the page (the profile keeps JavaScript on), e.g. ScrollBy(0,
    // 200) runs window.scrollBy(0,200); no result is awaited.
    void ScrollBy(int dx, int dy) override {
        view_->setFocus();
        view_->page()->runJavaScript(QStringLiteral("window.scrollBy(%1,%2)").arg(dx).arg(dy));
    }
    QUrl Address() const override { return address_; }
    bool LoadedOnce() const override { return loaded_; }
    QWidget* View() const override { return view_; }

  private:
    QWebEngineProfile* profile_;
    // QPointer turns null if the host deletes the view first, which Stop checks.
    QPointer<QWebEngineView> view_;
    QUrl address_;
    bool loaded_ = false;
};

} // namespace

} // namespace info

// Looked up by name (kWebViewEntry); the caller owns the result, which MakeWebView wraps in a
// unique_ptr.
extern "C" Q_DECL_EXPORT info::WebView* TessaroMakeInfoWebView(QWidget* host) {
    return new info::EngineWebView(host);
}
