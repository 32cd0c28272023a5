#include "info_web.h"

#include "core/ui/modules.h"

namespace info {

namespace {

template <class T> std::unique_ptr<T> Make(const char* entry, QWidget* host) {
    ui::ShareOpenGLContexts();
    using Factory = T* (*)(QWidget*);
    auto factory = reinterpret_cast<Factory>(ui::ModuleEntry(ui::kInfoWebModule, entry));
    if (!factory) return nullptr;
    return std::unique_ptr<T>(factory(host));
}

} // namespace

std::unique_ptr<WebView> MakeWebView(QWidget* host) {
    return Make<WebView>(kWebViewEntry, host);
}

std::unique_ptr<StreamPlayer> MakeStreamPlayer(QWidget* host) {
    return Make<StreamPlayer>(kStreamPlayerEntry, host);
}

} // namespace info
