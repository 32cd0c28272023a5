// Fuzz target: what the media library reads from outside. The input is used
// as typed text (a share path, a folder or file name: checked, mapped to a
// mount, cleaned), as a name a share's folder lists (which the import stores
// only when its share path names the file again) and as the bytes of a
// picture file found by an import (its shape read from the JPEG header) or
// shown as a video's information picture (its header read first).
// Nothing may crash; a checked share path maps only below its mount, a
// cleaned folder name holds no quote, a name the import takes reads back to
// its bytes, holds no separator or control character and reaches a video
// client as it is, a path is said to travel exactly when the send-out gives
// it back unchanged, a file dialog opens in a folder that is there, a
// picture name never leaves its folder, a stored picture holds its bytes.
// A picture is stored as a save stores it: found a place by the picture
// store, written with its (here no) rows through the one way from rows to
// files.
#include "media/video/library_import.h"
#include "media/video/library_pictures.h"
#include "media/video/library_store.h"

#include "core/bus/sendout_codec.h"
#include "core/data/data_root.h"
#include "core/data/file_save.h"
#include "core/data/files_with_rows.h"
#include "core/ui/pictures.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The data root and the database whose (empty) saves the pictures go with;
// its commits skip the syncs, which only a power cut would miss.
QSqlDatabase& Rows(const QTemporaryDir& dir) {
    static QSqlDatabase* db = [&dir] {
        static int argc = 1;
        static char name[] = "fuzz_media_library";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
        data::SetDataRoot(dir.path());
        auto* opened =
            new QSqlDatabase(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rows")));
        opened->setDatabaseName(dir.filePath(QStringLiteral("Video.db")));
        if (!opened->open()) std::abort();
        QSqlQuery(*opened).exec(QStringLiteral("pragma synchronous=off"));
        return opened;
    }();
    return *db;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static QTemporaryDir dir;
    QSqlDatabase& rows = Rows(dir);
    const QByteArray data(reinterpret_cast<const char*>(bytes), int(size));
    for (const QString& text : {QString::fromUtf8(data), QString::fromLatin1(data)}) {
        const media::ShareCheck check = media::CheckSharePath(text);
        const std::vector<media::ShareMount> mounts = {{QStringLiteral("\\\\nas\\videos"), dir.path()}};
        if (check.Ok) {
            if (const std::optional<QString> local = media::MountedPath(mounts, check.Share))
                if (!local->startsWith(dir.path()) || local->contains(QStringLiteral("/../")))
                    __builtin_trap();
        }
        // The text as a video's share path: it travels exactly when the
        // send-out gives it back as it was, and then it is accepted.
        const bool travels = bus::sendout::NameText(bus::sendout::NameBytes(text)) == text;
        if (media::WhyPathCannotTravel(text).isEmpty() != travels) __builtin_trap();
        if (text.startsWith(QLatin1String("\\\\")) && media::VideoPathAccepted(text) != travels)
            __builtin_trap();
        // The text as a field's current value: the file dialog opens in a
        // folder that is there, or at its own start.
        const QString start = media::FileDialogFolder(mounts, text, dir.path());
        if (!start.isEmpty() && !QFileInfo(start).isDir()) __builtin_trap();
        if (media::CleanFolderName(text).contains(QLatin1Char('\''))) __builtin_trap();
        const QString letter = media::StartLetterOf(text);
        if (letter.size() != 1 || letter.at(0) < QLatin1Char('A') || letter.at(0) > QLatin1Char('Z'))
            __builtin_trap();
        const QString name = media::SafePictureName(text);
        if (const std::optional<QString> file = media::PictureFile(dir.path(), name))
            if (!file->startsWith(dir.path() + QLatin1Char('/')) ||
                file->mid(dir.path().size() + 1).contains('/'))
                __builtin_trap();
    }
    // The bytes as a name a share lists.
    if (media::UnstorableName(data).isEmpty()) {
        const QString name = QFile::decodeName(data);
        if (QFile::encodeName(name) != data || name.contains(QLatin1Char('\\'))) __builtin_trap();
        if (bus::sendout::NameText(bus::sendout::NameBytes(name)) != name) __builtin_trap();
        for (const QChar c : name)
            if (c.unicode() < 0x20 || c.unicode() == 0x7f) __builtin_trap();
    }
    // The bytes as a picture an import found.
    const QString picture = dir.filePath(QStringLiteral("in.jpg"));
    QFile file(picture);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(data);
        file.close();
        (void)media::ShapeOf(picture);
        // Its header as the information picture page reads it before any
        // decoding: a JPEG only when the bytes begin as one.
        if (const std::optional<ui::PictureHeader> header = ui::ReadPictureHeader(picture))
            if (header->jpeg && !data.startsWith("\xFF\xD8")) __builtin_trap();
    }
    // The bytes as a picture of a name from the share, stored by an import's
    // picture store: the stored name stays in its folder and holds the bytes.
    // Each input gets an empty picture folder, so that the folder (and the
    // store's index of it) does not grow with every input.
    QDir(dir.filePath(QStringLiteral("pic"))).removeRecursively();
    media::PictureStore store(dir.filePath(QStringLiteral("pic")));
    const QString source =
        dir.filePath(QStringLiteral("in/") + media::SafePictureName(QString::fromUtf8(data.left(40))));
    QDir().mkpath(dir.filePath(QStringLiteral("in")));
    QFile named(source);
    if (named.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        named.write(data);
        named.close();
        if (const std::optional<media::PictureStore::Place> place = store.Find(source)) {
            const QString stored = dir.filePath(QStringLiteral("pic/")) + place->name;
            if (place->name.contains(QLatin1Char('/'))) __builtin_trap();
            data::FileSet files;
            if (place->fresh) files.Add(stored, place->bytes, place->digest);
            if (data::CommitWithFiles(
                    rows, [] { return true; }, files)) {
                QFile kept(stored);
                if (!kept.open(QIODevice::ReadOnly) || kept.readAll() != data) __builtin_trap();
            }
        }
        named.remove();
    }
    return 0;
}
