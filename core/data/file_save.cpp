#include "file_save.h"

#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace data {

bool SaveFile(const QString& path, const QByteArray& bytes, QString* error) {
    // Unbuffered: a write that fails says so at once. (With Qt's buffer the
    // data would only be written when the file is committed, and a failure
    // there still renamed an empty file over the old one.)
    QSaveFile file(path);
    auto fail = [&](const QString& why) {
        if (error) *error = QStringLiteral("cannot write %1: %2").arg(path, why);
        file.cancelWriting(); // the temporary file is removed, the old file stays
        return false;
    };
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return fail(file.errorString());
    if (file.write(bytes) != bytes.size() || file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    // A file system that allocates late reports a full disk only here.
    if (::fsync(file.handle()) != 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (!file.commit()) {
        if (error) *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace data
