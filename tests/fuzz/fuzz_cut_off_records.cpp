// Fuzz target: a start's finishing of the records of saves whose files were
// not all put in place (data::FinishCutOffFiles). The input is the records
// table as someone who could write the database left it: records separated
// by 0x1e, their file, prepared file and digest by 0x1f; a prepared file
// named in a record is made with the record's digest field as its content
// when it lies in a folder of the data root. Whatever they say, nothing
// outside the data root changes (a folder there is reached by a link from
// inside), the database and the lock file stay, and a file no save removes
// stays whole.
#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/data/files_with_rows.h"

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

constexpr int kMaxRecords = 8;

struct Fixture {
    QTemporaryDir dir;
    QString root, outside;
    QSqlDatabase db;
};

QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Writes the file; the fixture's own files must be written, a prepared file
// an input names may have a name no file can have.
void Write(const QString& path, const QByteArray& bytes, bool must = true) {
    QFile file(path);
    if ((!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) && must)
        std::abort();
}

Fixture& Setup() {
    static Fixture* fixture = [] {
        static int argc = 1;
        static char name[] = "fuzz_cut_off_records";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
        auto* f = new Fixture;
        f->root = f->dir.filePath(QStringLiteral("root"));
        f->outside = f->dir.filePath(QStringLiteral("outside"));
        for (const char* folder : {"root/wav", "root/Message", "root/Database/Config", "outside"})
            QDir().mkpath(f->dir.filePath(QLatin1String(folder)));
        // A folder of the root that is a link out of it.
        QFile::link(f->outside, f->root + QStringLiteral("/Message/linked"));
        QFile::link(f->outside, f->root + QStringLiteral("/linked"));
        data::SetDataRoot(f->root);
        f->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("records"));
        f->db.setDatabaseName(f->root + QStringLiteral("/Database/DB.db"));
        if (!f->db.open()) std::abort();
        return f;
    }();
    return *fixture;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fixture& f = Setup();
    // The root and the folder outside as a start finds them.
    QDir(f.outside).removeRecursively();
    QDir().mkpath(f.outside);
    Write(f.outside + QStringLiteral("/canary.wav"), "canary");
    Write(f.root + QStringLiteral("/Database/Config/English.ini"), "[DBRoom]\n00001=Hall\n");
    Write(f.root + QStringLiteral("/wav/bell.wav"), "bell");
    Write(f.root + QStringLiteral("/tessaro.lock"), "lock");
    QSqlQuery q(f.db);
    q.exec(QStringLiteral("drop table if exists Prepared_File"));
    q.exec(
        QStringLiteral("create table Prepared_File(ID integer primary key, FilePath text not null, TempName "
                       "text not null, Digest text not null)"));
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    int made = 0;
    for (const QByteArray& record : input.split('\x1e')) {
        if (++made > kMaxRecords) break;
        const QList<QByteArray> fields = record.split('\x1f');
        const QString file = QString::fromUtf8(fields.value(0));
        const QString temporary = QString::fromUtf8(fields.value(1));
        const QByteArray digest = fields.value(2);
        // The prepared file is made only in a real folder of the root, reached
        // through no link, and only under a name a file can have.
        if (!temporary.isEmpty() && !temporary.contains(QLatin1Char('/')) && !temporary.contains(QChar(0)) &&
            !file.contains(QChar(0)) && !file.contains(QLatin1String(".."))) {
            const QString folder =
                QDir::cleanPath(QFileInfo(f.root + QLatin1Char('/') + file).absolutePath());
            const QString root = QFileInfo(f.root).canonicalFilePath();
            if (QFileInfo(folder).canonicalFilePath() == folder &&
                (folder == root || folder.startsWith(root + QLatin1Char('/'))))
                Write(folder + QLatin1Char('/') + temporary, digest, false);
        }
        q.prepare(QStringLiteral("insert into Prepared_File(FilePath, TempName, Digest) values(?, ?, ?)"));
        q.addBindValue(file);
        q.addBindValue(temporary);
        q.addBindValue(QString::fromLatin1(digest));
        q.exec();
    }
    data::FinishCutOffFiles({{f.db,
                              {{f.root + QStringLiteral("/wav"), {}, {}},
                               {f.root + QStringLiteral("/Database/Config"), {}, {}},
                               {f.root + QStringLiteral("/Message"), QStringLiteral("*.wav"), {}}}}});
    // Outside the root: as it was.
    if (Read(f.outside + QStringLiteral("/canary.wav")) != "canary") __builtin_trap();
    if (QDir(f.outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System) !=
        QStringList{QStringLiteral("canary.wav")})
        __builtin_trap();
    // The database and the lock stay; the names file is whole or a prepared
    // text put in its place, never gone.
    if (!QFileInfo(f.root + QStringLiteral("/Database/DB.db")).isFile()) __builtin_trap();
    if (Read(f.root + QStringLiteral("/tessaro.lock")) != "lock") __builtin_trap();
    if (!QFileInfo(f.root + QStringLiteral("/Database/Config/English.ini")).isFile()) __builtin_trap();
    if (!QFileInfo(f.root + QStringLiteral("/wav/bell.wav")).isFile()) __builtin_trap();
    return 0;
}
