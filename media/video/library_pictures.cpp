#include "library_pictures.h"

#include "library_log.h"

#include "core/data/data_root.h"
#include "core/data/file_save.h"
#include "core/data/sha256.h"
#include "core/ui/pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <utility>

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

PictureStore::PictureStore(QString folder) : folder_(std::move(folder)) {}

bool PictureStore::Ready() {
    if (ready_) return true;
    if (!QDir().mkpath(folder_)) return false;
    struct stat folder {};
    if (::stat(QFile::encodeName(folder_).constData(), &folder) != 0) return false;
    folderDevice_ = folder.st_dev;
    folderInode_ = folder.st_ino;
    const QDir dir(folder_);
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        Add(file.fileName(), file.size(), {});
    ready_ = true;
    return true;
}

void PictureStore::Add(const QString& name, qint64 size, const QByteArray& digest) {
    stored_.insert(name, {size, digest});
    folded_.insert(name.toLower());
    bySize_[size].append(name);
}

bool PictureStore::IsNameOf(const QString& stored, const QString& name, const QString& base,
                            const QString& suffix) {
    if (stored == name) return true;
    // base-N plus the suffix, N from 1
    if (stored.size() <= base.size() + 1 + suffix.size() || !stored.startsWith(base) ||
        stored.at(base.size()) != QLatin1Char('-') || !stored.endsWith(suffix))
        return false;
    // N: digits without a leading zero
    const QStringView digits =
        QStringView(stored).mid(base.size() + 1, stored.size() - base.size() - 1 - suffix.size());
    if (digits.front() == QLatin1Char('0')) return false;
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

bool PictureStore::Holds(const QString& name, const QByteArray& bytes, const QByteArray& digest) {
    const auto it = stored_.find(name);
    if (it == stored_.end() || it->size != bytes.size()) return false;
    // A name Find gave a picture not in place yet holds that picture (its
    // digest tells: the bytes went to their writer).
    if (const auto reserved = reserved_.constFind(name); reserved != reserved_.cend())
        return *reserved == digest;
    const QString path = folder_ + QLatin1Char('/') + name;
    if (it->digest.isEmpty()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return false;
        it->digest = data::DigestOfOpenFile(file.handle());
        if (it->digest.isEmpty()) return false;
    }
    if (it->digest != digest) return false;
    QFile file(path); // the same digest: the bytes themselves decide
    return file.open(QIODevice::ReadOnly) && file.readAll() == bytes;
}

QString PictureStore::Looked::Candidate(int n) const {
    return n == 0 ? name : QStringLiteral("%1-%2%3").arg(base, QString::number(n), suffix);
}

std::optional<PictureStore::Looked> PictureStore::Look(const QString& source, QString* error) {
    auto fail = [error](const QString& why) -> std::optional<Looked> {
        if (error) *error = why;
        return std::nullopt;
    };
    // Each reason names the file it could not read or write, from the data root.
    if (!Ready()) return fail(QStringLiteral("cannot make the folder %1").arg(data::ShownPath(folder_)));
    const QFileInfo info(source);
    Looked found;
    found.name = SafePictureName(info.fileName());
    found.base = QFileInfo(found.name).completeBaseName();
    found.suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + QFileInfo(found.name).suffix();
    // A picture already in the folder under its own name is stored as it is
    // (the folder told by its device and inode, which one call reads).
    struct stat parent {};
    if (info.fileName() == found.name &&
        ::stat(QFile::encodeName(info.absolutePath()).constData(), &parent) == 0 &&
        parent.st_dev == folderDevice_ && parent.st_ino == folderInode_) {
        found.stored = found.name;
        return found;
    }

    QFile in(source);
    const auto cannotRead = [&] {
        return fail(QStringLiteral("cannot read %1: %2").arg(data::ShownPath(source), in.errorString()));
    };
    if (!in.open(QIODevice::ReadOnly)) return cannotRead();
    found.bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) return cannotRead();
    // The picture's one digest: it finds a stored copy, and a fresh one's
    // record takes it.
    found.digest = data::Sha256::HexOf(found.bytes);

    // A picture stored before under one of its names (the same size, then
    // the same content) is not copied again.
    for (const QString& stored : std::as_const(bySize_[found.bytes.size()]))
        if (IsNameOf(stored, found.name, found.base, found.suffix) &&
            Holds(stored, found.bytes, found.digest)) {
            found.stored = stored;
            return found;
        }
    // Else the first of its names not taken is the one to try.
    int& firstFree = firstFree_[found.name];
    int n = firstFree;
    while (n < kMaxNames && stored_.contains(found.Candidate(n)))
        ++n;
    firstFree = n;
    found.firstFree = n;
    return found;
}

std::optional<PictureStore::Place> PictureStore::Find(const QString& source, QString* error) {
    const auto fail = [error](const QString& why) -> std::optional<Place> {
        if (error) *error = why;
        return std::nullopt;
    };
    for (;;) {
        std::optional<Looked> found = Look(source, error);
        if (!found) return std::nullopt;
        if (found->stored) return Place{*found->stored, {}, {}, false};
        if (found->firstFree >= kMaxNames) return fail(QStringLiteral("no free picture name"));
        const QString next = found->Candidate(found->firstFree);
        // SafePictureName made it a plain name of the folder.
        if (next.contains(QLatin1Char('/')) || next == QLatin1String(".") || next == QLatin1String(".."))
            return fail(QStringLiteral("bad picture name"));
        // A name the folder holds in another letter case is taken (a file
        // system without letter case would find that file); the store knows
        // the folder's names, so it is not listed again for each picture.
        if (folded_.contains(next.toLower())) {
            Add(next, -1, {});
            continue;
        }
        // A file of that name made since the folder was read is another's
        // (or this picture, when it holds it): it is looked at as stored,
        // and the picture looked up again.
        if (const QFileInfo taken(folder_ + QLatin1Char('/') + next); taken.exists()) {
            Add(next, taken.size(), {});
            continue;
        }
        Add(next, found->bytes.size(), found->digest);
        reserved_.insert(next, found->digest);
        return Place{next, std::move(found->bytes), found->digest, true};
    }
}

PictureShape ShapeOf(const QString& file) {
    const std::optional<QSize> size = ui::GetJpegSize(file);
    if (!size || size->width() <= 0 || size->height() <= 0) return PictureShape::Unreadable;
    return size->width() > size->height() ? PictureShape::Landscape : PictureShape::Upright;
}

} // namespace media
