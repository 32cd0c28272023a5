// The community pages' web view. Its Qt WebEngine side lives in a module of
// its own (info_web_module.cpp, built as libtessaro_info_web.so beside the
// program) loaded the first time a page needs it, so the panel starts
// without Qt WebEngine. It opens only the addresses its rules allow: http
// and https. (The online-TV page plays its streams in the panel's video
// player, media/player.)
#pragma once

#include "link_rules.h"

#include <QString>
#include <QUrl>
#include <memory>

class QWidget;

namespace info {

class WebView {
  public:
    virtual ~WebView() = default;
    // Opens a web link (IsWebLink); anything else is refused (false).
    virtual bool Open(const QUrl& url) = 0;
    virtual void Stop() = 0;
    // Scrolls the shown document by that many pixels.
    virtual void ScrollBy(int dx, int dy) = 0;
    // The address last opened.
    virtual QUrl Address() const = 0;
    // True once a document finished loading (the scroll arrows then act).
    virtual bool LoadedOnce() const = 0;
    // The view (named "web") filling the host it was made in.
    virtual QWidget* View() const = 0;
};

// The module's entry:
//   extern "C" info::WebView* TessaroMakeInfoWebView(QWidget* host);
inline constexpr char kWebViewEntry[] = "TessaroMakeInfoWebView";

// Made from the module (loaded on first use); null, logged, when it is
// missing.
std::unique_ptr<WebView> MakeWebView(QWidget* host);

} // namespace info
