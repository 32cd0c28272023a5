/*
 * Loads the panel's optional shared libraries on demand and resolves their entry functions with
 * dlopen and dlsym, remembering which modules were found missing so each is warned about once.
 * ModuleEntry does both steps on the calling thread: FindModuleEntries resolves and
 * NoteModuleFound records. ShareOpenGLContexts makes Qt's global share context late, just before a
 * web module loads.
 */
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

namespace {

// The folder a test names for the modules; empty: beside the program.
QString& ModuleFolder() {
    static QString folder;
    return folder;
}

// The modules found missing, by path; each is logged once, not once per page
// opened.
QSet<QString>& Missing() {
    static QSet<QString> missing;
    return missing;
}

} // namespace

QString ModulePath(const char* fileName) {
    const QString& folder = ModuleFolder();
    return (folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder) + QLatin1Char('/') +
           QString::fromLatin1(fileName);
}

void SetModuleFolder(const QString& folder) {
    ModuleFolder() = folder;
}

FoundModule FindModuleEntries(const QString& path, std::initializer_list<const char*> entries) {
    FoundModule found;
    void* library = RTLD_DEFAULT;
    // Only the first entry is probed in the process: when it resolves there, every entry is taken
    // from the process and no library is opened; an empty list always opens the library.
    if (entries.size() == 0 || !dlsym(RTLD_DEFAULT, *entries.begin())) {
        // The handle is never closed here, so the library stays loaded; RTLD_LOCAL keeps its
        // symbols out of the process's global lookup.
        library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            found.error = QStringLiteral("cannot load %1: %2").arg(path, QString::fromLocal8Bit(dlerror()));
            return found;
        }
    }
    for (const char* entry : entries) {
        void* address = dlsym(library, entry);
        if (!address) {
            // One missing entry empties the whole result, so callers get all the entries or none.
            found.entries.clear();
            found.error = QStringLiteral("%1 has no %2").arg(path, QString::fromLatin1(entry));
            return found;
        }
        found.entries.push_back(address);
    }
    return found;
}

void NoteModuleFound(const QString& path, const QString& error) {
    QSet<QString>& reported = Missing();
    if (error.isEmpty()) {
        // Clearing the mark makes ModuleMissing false again and lets a later loss be warned about
        // once more.
        reported.remove(path); // put in place since it was missing
        return;
    }
    if (!reported.contains(path)) qCWarning(lcUi).noquote() << error;
    reported.insert(path);
}

void* ModuleEntry(const char* fileName, const char* entry) {
    const QString path = ModulePath(fileName);
    const FoundModule found = FindModuleEntries(path, {entry});
    NoteModuleFound(path, found.error);
    return found.entries.empty() ? nullptr : found.entries.front();
}

bool ModuleMissing(const char* fileName) {
    return Missing().contains(ModulePath(fileName));
}

void ShareOpenGLContexts() {
    // An existing share context ends the call, so repeated calls make only one.
    if (qt_gl_global_share_context()) return;
    // Owned by qApp, so it lives as long as the application; on failure it is deleted at once.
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
