#include "camera_browser.h"

#include "camera_log.h"

#include "core/ui/modules.h"

#include <QGuiApplication>
#include <QOpenGLContext>

// Qt's global share context, exported by Qt GUI (the setter has no public
// header).
QOpenGLContext* qt_gl_global_share_context();
void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace camera {

namespace {

using Factory = Browser* (*)(QWidget* host);

// Qt WebEngine draws through OpenGL contexts shared with the widgets' ones,
// which a program normally asks for with Qt::AA_ShareOpenGLContexts before its
// application object exists. That makes the application create an OpenGL
// context at start, a large part of the start-up's time and memory on a real
// display, although the panel may never open its cameras. So the shared
// context is made here instead, just before Qt WebEngine is loaded. Where no
// OpenGL context can be made (offscreen) there is none, and Qt WebEngine
// composes in software as it does there anyway.
void ShareOpenGLContexts() {
    if (qt_gl_global_share_context()) return;
    auto* context = new QOpenGLContext(qApp);
    if (!context->create()) {
        qCInfo(lcCamera) << "no OpenGL context on" << QGuiApplication::platformName()
                         << "; the camera browser composes in software";
        delete context;
        return;
    }
    qt_gl_set_global_share_context(context);
}

} // namespace

QString BrowserLibraryPath() {
    return ui::ModulePath(ui::kCameraWebModule);
}

std::unique_ptr<Browser> MakeBrowser(QWidget* host) {
    ShareOpenGLContexts();
    auto factory = reinterpret_cast<Factory>(ui::ModuleEntry(ui::kCameraWebModule, kBrowserEntry));
    if (!factory) return nullptr;
    return std::unique_ptr<Browser>(factory(host));
}

} // namespace camera
