/*
 * Keeps the data root in a file-local string, filled on first use from the executable's folder (or
 * the working folder when no QCoreApplication exists) unless SetDataRoot has set it, and builds
 * paths under it. RootPath and SafeJoin both end in ResolveCase, which finds an existing entry
 * whatever its letter case; SafeJoin first refuses names that could leave the folder.
 */
#include "data_root.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace data {

namespace {
QString g_root;
}

QString DataRoot() {
    if (g_root.isEmpty()) {
        const auto* app = QCoreApplication::instance();
        // The result is cached, so an application created later changes nothing until
        // ResetDataRoot clears it.
        g_root = app ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    }
    return g_root;
}

void ResetDataRoot() { g_root.clear(); }

QString ShownPath(const QString& path) {
    const QString root = DataRoot();
    const QString clean = QDir::cleanPath(path);
    // The '/' after the root is required so that /opt/app2 is not shown relative to /opt/app;
    // root.size() > 1 leaves out a root of '/'.
    if (root.size() > 1 && clean.size() > root.size() + 1 && clean.startsWith(root) &&
        clean.at(root.size()) == QLatin1Char('/'))
        return clean.mid(root.size() + 1);
    return path;
}

void SetDataRoot(const QString& root) {
    QString clean = QDir::cleanPath(QDir(root).absolutePath());
    while (clean.size() > 1 && clean.endsWith('/')) clean.chop(1);
    g_root = clean;
}

QString ResolveCase(const QString& path) {
    const QFileInfo info(path);
    // An existing path, or one whose folder is missing, comes back unchanged; only the last part
    // is looked up.
    if (info.exists()) return path;
    const QDir dir = info.dir();
    if (!dir.exists()) return path;
    const QString wanted = info.fileName();
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return path;
}

QString RootPath(const QString& relative) {
    QString path = DataRoot();
    // Each part is resolved against the result so far: "Database\\config.ini" finds
    // Database/Config.INI when only that spelling exists.
    const QStringList parts = QString(relative).replace('\\', '/').split('/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part == QLatin1String(".")) continue;
        path = ResolveCase(path + '/' + part);
    }
    return path;
}

std::optional<QString> SafeJoin(const QString& folder, const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return std::nullopt;
    if (name.contains('/') || name.contains('\\') || name.contains(QChar(0))) return std::nullopt;
    // name[1] == ':' also refuses drive-letter forms such as "C:x".
    if (QDir::isAbsolutePath(name) || (name.size() > 1 && name[1] == ':')) return std::nullopt;
    QString base = folder;
    while (base.size() > 1 && base.endsWith('/')) base.chop(1);
    return ResolveCase(base + '/' + name);
}

}  // namespace data
