#include "library_pictures.h"

#include "library_log.h"

#include "core/data/data_root.h"
#include "core/ui/pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace media {

QString PictureFolder() {
    return data::RootPath(QStringLiteral("Video/pic"));
}

std::optional<QString> PictureFile(const QString& folder, const QString& name) {
    if (name.trimmed().isEmpty()) return std::nullopt;
    return data::SafeJoin(folder, name);
}

QString SafePictureName(const QString& fileName) {
    QString name = fileName.left(120);
    for (QChar& c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c == QChar(0x7f))
            c = QLatin1Char('_');
    if (name.startsWith(QLatin1Char('.'))) name[0] = QLatin1Char('_');
    return name.isEmpty() ? QStringLiteral("picture.jpg") : name;
}

namespace {

bool SameContent(const QString& a, const QString& b) {
    QFile fa(a), fb(b);
    if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    while (!fa.atEnd()) {
        if (fa.read(64 * 1024) != fb.read(64 * 1024)) return false;
    }
    return true;
}

} // namespace

std::optional<QString> StorePicture(const QString& source, const QString& folder, QString* error) {
    auto fail = [error](const QString& why) -> std::optional<QString> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!QDir().mkpath(folder)) return fail(QStringLiteral("cannot make the picture folder"));
    const QFileInfo info(source);
    const QString name = SafePictureName(info.fileName());
    const QString base = QFileInfo(name).completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + QFileInfo(name).suffix();
    // A picture already in the folder under its own name is stored as it is.
    if (QFileInfo(info.absolutePath()) == QFileInfo(folder) && info.fileName() == name) return name;

    QTemporaryFile temp(folder + QStringLiteral("/.picture-XXXXXX"));
    {
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly)) return fail(in.errorString());
        if (!temp.open()) return fail(temp.errorString());
        while (!in.atEnd()) {
            const QByteArray chunk = in.read(256 * 1024);
            if (chunk.isEmpty() && in.error() != QFileDevice::NoError) return fail(in.errorString());
            if (temp.write(chunk) != chunk.size()) return fail(temp.errorString());
        }
        if (!temp.flush()) return fail(temp.errorString());
    }
    for (int n = 0; n < 10000; ++n) {
        const QString candidate = n == 0 ? name : QStringLiteral("%1-%2%3").arg(base).arg(n).arg(suffix);
        const std::optional<QString> target = data::SafeJoin(folder, candidate);
        if (!target) return fail(QStringLiteral("bad picture name"));
        if (QFileInfo::exists(*target)) {
            if (SameContent(*target, temp.fileName())) return candidate;
            continue;
        }
        // rename() does not replace: a name taken meanwhile tries the next one.
        if (temp.rename(*target)) {
            temp.setAutoRemove(false);
            return candidate;
        }
    }
    return fail(QStringLiteral("no free picture name"));
}

PictureShape ShapeOf(const QString& file) {
    const std::optional<QSize> size = ui::GetJpegSize(file);
    if (!size || size->width() <= 0 || size->height() <= 0) return PictureShape::Unreadable;
    return size->width() > size->height() ? PictureShape::Landscape : PictureShape::Upright;
}

} // namespace media
