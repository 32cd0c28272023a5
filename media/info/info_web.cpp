/*
 * Makes the web view by calling the info web module's exported factory, after
 * ui::ShareOpenGLContexts; null when no entry is found.
 */
#include "info_web.h"

#include "core/ui/modules.h"

namespace info {

std::unique_ptr<WebView> MakeWebView(QWidget* host) {
    ui::ShareOpenGLContexts();
    using Factory = WebView* (*)(QWidget*);
    auto factory = reinterpret_cast<Factory>(ui::ModuleEntry(ui::kInfoWebModule, kWebViewEntry));
    if (!factory) return nullptr;
    return std::unique_ptr<WebView>(factory(host));
}

} // namespace info
