#include "camera_browser.h"

#include "camera_log.h"

#include "core/ui/modules.h"

namespace camera {

QString BrowserLibraryPath() {
    return ui::ModulePath(ui::kCameraWebModule);
}

namespace {

using Factory = Browser* (*)(QWidget* host);

} // namespace

std::unique_ptr<Browser> MakeBrowser(QWidget* host) {
    ui::ShareOpenGLContexts();
    auto factory = reinterpret_cast<Factory>(ui::ModuleEntry(ui::kCameraWebModule, kBrowserEntry));
    if (!factory) return nullptr;
    return std::unique_ptr<Browser>(factory(host));
}

} // namespace camera
