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

namespace {

// The modules found missing, by path; each is logged once, not once per page
// opened.
QSet<QString>& Missing() {
    static QSet<QString> missing;
    return missing;
}

} // namespace

void* ModuleEntry(const char* fileName, const char* entry) {
    if (void* own = dlsym(RTLD_DEFAULT, entry)) return own;
    QSet<QString>& reported = Missing();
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
    } else {
        reported.remove(path); // put in place since it was missing
    }
    return found;
}

bool ModuleMissing(const char* fileName) {
    return Missing().contains(ModulePath(fileName));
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
