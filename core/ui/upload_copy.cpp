#include "upload_copy.h"

#include "ui_log.h"

#include "core/data/data_root.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace ui {

UploadCopy CopyUpload(const QString& source, const QString& folder, const QString& fileName, bool replace) {
    const std::optional<QString> target = data::SafeJoin(folder, fileName);
    if (!target) {
        qCWarning(lcUi) << "an uploaded file name that leaves its folder was refused:" << fileName;
        return UploadCopy::Failed;
    }
    const QFileInfo targetInfo(*target);
    if (targetInfo.exists()) {
        const QFileInfo sourceInfo(source);
        // Copying a file onto itself would only put it at risk.
        if (sourceInfo.exists() && sourceInfo.canonicalFilePath() == targetInfo.canonicalFilePath())
            return UploadCopy::SameFile;
        if (!replace) return UploadCopy::Kept;
    }
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        qCWarning(lcUi) << "the uploaded file could not be read:" << source << in.errorString();
        return UploadCopy::Failed;
    }
    if (!QDir().mkpath(folder)) {
        qCWarning(lcUi) << "the folder for an uploaded file could not be made:" << folder;
        return UploadCopy::Failed;
    }
    // The target is replaced only when the whole content was written.
    QSaveFile out(*target);
    if (!out.open(QIODevice::WriteOnly)) {
        qCWarning(lcUi) << "the uploaded file could not be written:" << *target << out.errorString();
        return UploadCopy::Failed;
    }
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 read = in.read(buffer.data(), buffer.size());
        if (read < 0) {
            qCWarning(lcUi) << "the uploaded file could not be read:" << source << in.errorString();
            out.cancelWriting();
            return UploadCopy::Failed;
        }
        if (read == 0) break;
        if (out.write(buffer.constData(), read) != read) {
            qCWarning(lcUi) << "the uploaded file could not be written:" << *target << out.errorString();
            out.cancelWriting();
            return UploadCopy::Failed;
        }
    }
    if (!out.commit()) {
        qCWarning(lcUi) << "the uploaded file could not be written:" << *target << out.errorString();
        return UploadCopy::Failed;
    }
    return UploadCopy::Copied;
}

} // namespace ui
