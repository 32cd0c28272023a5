#include "camera_browser.h"

#include "camera_log.h"

#include <QCoreApplication>
#include <QFile>
#include <dlfcn.h>

namespace camera {

namespace {
using Factory = Browser* (*)(QWidget* host);
}

QString BrowserLibraryPath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/libtessaro_camera_web.so");
}

std::unique_ptr<Browser> MakeBrowser(QWidget* host) {
    auto factory = reinterpret_cast<Factory>(dlsym(RTLD_DEFAULT, kBrowserEntry));
    if (!factory) {
        const QString path = BrowserLibraryPath();
        // Loaded once and kept: its code stays in use while any view lives.
        void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            qCWarning(lcCamera) << "no camera browser library:" << dlerror();
            return nullptr;
        }
        factory = reinterpret_cast<Factory>(dlsym(library, kBrowserEntry));
        if (!factory) {
            qCWarning(lcCamera) << "the camera browser library has no" << kBrowserEntry;
            return nullptr;
        }
    }
    return std::unique_ptr<Browser>(factory(host));
}

} // namespace camera
