#include "modules.h"

#include "ui_log.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QSet>
#include <dlfcn.h>

// Qt's global share context, exported by Qt GUI (the setter has no public
// header).
QOpenGLContext* qt_gl_global_share_context();
void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace ui {

QString ModulePath(const char* fileName) {
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QString::fromLatin1(fileName);
}

void* ModuleEntry(const char* fileName, const char* entry) {
    if (void* own = dlsym(RTLD_DEFAULT, entry)) return own;
    // One warning per module, not one per page opened.
    static QSet<QString> reported;
    const QString path = ModulePath(fileName);
    void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        if (!reported.contains(path)) qCWarning(lcUi) << "cannot load" << path << ":" << dlerror();
        reported.insert(path);
        return nullptr;
    }
    void* found = dlsym(library, entry);
    if (!found) {
        if (!reported.contains(path)) qCWarning(lcUi) << path << "has no" << entry;
        reported.insert(path);
    }
    return found;
}

void ShareOpenGLContexts() {
    if (qt_gl_global_share_context()) return;
    auto* context = new QOpenGLContext(qApp);
    if (!context->create()) {
        qCInfo(lcUi) << "no OpenGL context on" << QGuiApplication::platformName()
                     << "; web pages compose in software";
        delete context;
        return;
    }
    qt_gl_set_global_share_context(context);
}

} // namespace ui
