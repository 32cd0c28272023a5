// A music backup to be killed: backs up the music tables of the panel
// database named by the first argument (a copy of a test's) into the file
// named by the third, from the blank music database named by the second.
// Another connection of this process holds the panel database's write lock
// all the while, so the backup waits in its copy (no time limit) until the
// test kills this process; it writes the line "started" before the backup.
#include "settings/music/music_backup.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: music_backup_child <panel database> <blank database> <backup file>\n");
        return 2;
    }
    const QString panel = QString::fromLocal8Bit(argv[1]);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("child_panel"));
    db.setDatabaseName(panel);
    QSqlDatabase lock = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("child_lock"));
    lock.setDatabaseName(panel);
    if (!db.open() || !lock.open()) return 3;
    QSqlQuery query(db);
    // The schema is read now, while nothing holds the file.
    if (!query.exec(QStringLiteral("select count(*) from sqlite_master")) ||
        !query.exec(QStringLiteral("pragma busy_timeout = 2147483647")))
        return 4;
    query.finish();
    if (!QSqlQuery(lock).exec(QStringLiteral("begin exclusive"))) return 5;
    std::puts("started");
    std::fflush(stdout);
    QString error;
    const bool ok = settings::music::BackupMusicTables(db, QString::fromLocal8Bit(argv[2]),
                                                       QString::fromLocal8Bit(argv[3]), &error);
    std::fprintf(stderr, "the backup ended: %s\n", ok ? "done" : qPrintable(error));
    return ok ? 0 : 1;
}
