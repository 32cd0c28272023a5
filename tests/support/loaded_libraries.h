// The libraries a program loaded, read from the dynamic loader's own record
// (LD_DEBUG=files on its standard error).
#pragma once

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

namespace support {

// Qt's heavy modules and the panel's modules loaded later (libtessaro_*.so).
inline const QRegularExpression& LateLibrary() {
    static const QRegularExpression late(
        QStringLiteral("^(libQt6(Charts|Multimedia|Network|WebEngine\\w*)\\.so|libtessaro_\\w+\\.so)"));
    return late;
}

// The libraries the process loaded, by file name, from the loader's lines
// "file=NAME [0];  needed by WHO [0]" or "...;  dynamically loaded by ...";
// but the sound module, which the panel loads at start on a thread of its
// own, and what the loader says it needed (the libmpv layer, Qt Multimedia
// and what that links).
inline QStringList LoadedBesidesTheSoundModule(const QString& err) {
    QStringList files;
    QSet<QString> sound{QStringLiteral("libtessaro_sound.so")};
    static const QRegularExpression line(
        QStringLiteral("file=(\\S+) \\[\\d+\\];  (?:needed by (\\S+)|dynamically)"));
    for (auto it = line.globalMatch(err); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString file = QFileInfo(m.captured(1)).fileName();
        if (sound.contains(file) || sound.contains(QFileInfo(m.captured(2)).fileName()))
            sound.insert(file);
        else
            files << file;
    }
    return files;
}

} // namespace support
