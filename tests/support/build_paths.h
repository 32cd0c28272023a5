// Where the test programs find the tree's files, the programs they start and
// the folder their screenshots go to. The build names each of them relative
// to the build folder (TESSARO_SOURCE_DIR "..", ZONE_ARTIFACT_DIR
// "tests/pages/zone", TESSARO_PATH "apps/tessaro/tessaro"), never with the
// clone's own folder, so that the compile of a test is the same in every
// clone and the compiler cache serves it; BuildPath turns one into the path
// to use.
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace support {

// The build folder: the nearest folder above the running program that holds
// CMakeCache.txt.
inline const QString& BuildFolder() {
    static const QString folder = [] {
        QDir dir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
        while (!dir.exists(QStringLiteral("CMakeCache.txt")))
            if (!dir.cdUp()) return QString();
        return dir.absolutePath();
    }();
    return folder;
}

// A path the build gave relative to the build folder, made whole.
inline QString BuildPath(const QString& relative) {
    return QDir::cleanPath(BuildFolder() + QLatin1Char('/') + relative);
}

} // namespace support
