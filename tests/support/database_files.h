// Database files as a program may find them at start (another program's,
// a damaged one, one that is no database at all), and the files of a folder
// with their contents, to show that a run wrote nothing.
#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace support {

// Runs the statements on the SQLite file at path (made when missing), in one
// transaction.
inline void WriteDatabase(const QString& path, const QStringList& statements) {
    const QString connection = QStringLiteral("write-database-") + path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        ASSERT_TRUE(db.transaction());
        QSqlQuery q(db);
        for (const QString& statement : statements)
            ASSERT_TRUE(q.exec(statement))
                << statement.toStdString() << ": " << q.lastError().text().toStdString();
        q.finish();
        ASSERT_TRUE(db.commit());
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

// The statements that make a table of its own with rows over many pages
// (a hundred rows of 500 letters).
inline QStringList TableOfManyRows(const QString& table, char letter) {
    QStringList statements{QStringLiteral("create table %1(ID integer primary key, Text text)").arg(table)};
    for (int i = 1; i <= 100; ++i)
        statements << QStringLiteral("insert into %1(ID, Text) values(%2, '%3')")
                          .arg(table)
                          .arg(i)
                          .arg(QString(500, QLatin1Char(letter)));
    return statements;
}

// Another program's database: one table of its own (Notes) with rows enough
// for several pages.
inline void WriteForeignDatabase(const QString& path) {
    WriteDatabase(path, TableOfManyRows("Notes", 'n'));
}

// Damages the database at path as a crash during a write can: rows over
// several pages are added (a table of their own), then garbage is written
// over the header of a page near the end, which SQLite's quick check finds.
inline void DamageDatabase(const QString& path) {
    WriteDatabase(path, TableOfManyRows("Filler", 'f'));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_GT(f.size(), 10 * 4096);
    ASSERT_TRUE(f.seek(f.size() - 3 * 4096));
    ASSERT_EQ(f.write(QByteArray(64, '\x7f')), 64);
}

// Every file under folder with its content, by its path relative to folder
// ("Database/DB.db"); folders by their path and a '/'.
inline QMap<QString, QByteArray> FilesUnder(const QString& folder) {
    QMap<QString, QByteArray> files;
    const QDir base(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = base.relativeFilePath(path);
        if (it.fileInfo().isDir()) {
            files[relative + QLatin1Char('/')] = {};
            continue;
        }
        QFile f(path);
        files[relative] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArrayLiteral("(unreadable)");
    }
    return files;
}

// The names of the files that differ between two listings of FilesUnder
// (added, removed or changed), for a failure message.
inline QStringList ChangedFiles(const QMap<QString, QByteArray>& before,
                                const QMap<QString, QByteArray>& after) {
    QStringList changed;
    for (auto it = before.begin(); it != before.end(); ++it)
        if (!after.contains(it.key()) || after.value(it.key()) != it.value()) changed << it.key();
    for (auto it = after.begin(); it != after.end(); ++it)
        if (!before.contains(it.key())) changed << it.key();
    changed.sort();
    return changed;
}

} // namespace support
