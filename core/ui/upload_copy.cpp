#include "upload_copy.h"

#include "ui_log.h"

#include "core/data/data_root.h"
#include "core/data/failure_note.h"
#include "core/data/file_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ui {

UploadCopy AddUpload(data::FileSet& files, const QString& source, const QString& folder,
                     const QString& fileName, bool replace) {
    const std::optional<QString> target = data::SafeJoin(folder, fileName);
    if (!target) {
        qCWarning(lcUi) << "an uploaded file name that leaves its folder was refused:" << fileName;
        data::NoteFailure(QStringLiteral("the file name %1 cannot be used").arg(fileName));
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
        data::NoteFailure(
            QStringLiteral("cannot read %1: %2").arg(data::ShownPath(source), in.errorString()));
        return UploadCopy::Failed;
    }
    if (!QDir().mkpath(folder)) {
        qCWarning(lcUi) << "the folder for an uploaded file could not be made:" << folder;
        data::NoteFailure(QStringLiteral("cannot make the folder %1").arg(data::ShownPath(folder)));
        return UploadCopy::Failed;
    }
    // Written whole and flushed beside the target with the set's other
    // files; the target is replaced only once all of them are.
    files.AddCopy(source, *target);
    return UploadCopy::Copied;
}

} // namespace ui
