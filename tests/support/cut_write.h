// A write cut off mid-way, as a power cut or a kill leaves it: the database
// file holds some pages of a transaction that never committed, and its
// journal beside it ("<file>-journal", hot) holds what they were before. The
// next connection that may write rolls the journal back and finds the rows
// committed before the cut, none of the cut write's.
#pragma once

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace support {

// Leaves the database at path as a write of statements cut off part-way
// would: the statements run in a transaction on a copy whose page cache is
// too small to hold them (so their pages reach the file before any commit),
// and the copy and its journal, taken while the transaction is still open,
// replace the file. Fails the test when the cut write changed no page.
inline void CutOffWrite(const QString& path, const QStringList& statements) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString copy = scratch.filePath(QStringLiteral("cut.db"));
    ASSERT_TRUE(QFile::copy(path, copy));
    const QString connection = QStringLiteral("cut-write-") + path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(copy);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("pragma cache_size=1")));
        ASSERT_TRUE(db.transaction());
        for (const QString& statement : statements)
            ASSERT_TRUE(q.exec(statement))
                << statement.toStdString() << ": " << q.lastError().text().toStdString();
        q.finish();
        const auto bytes = [](const QString& file) {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray cut = bytes(copy), journal = bytes(copy + QStringLiteral("-journal"));
        EXPECT_NE(cut, bytes(path)) << "the cut write reached no page of the file";
        ASSERT_FALSE(journal.isEmpty()) << "no journal";
        for (const auto& [file, content] :
             {std::pair{path, cut}, std::pair{path + QStringLiteral("-journal"), journal}}) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                        f.write(content) == content.size());
        }
        db.rollback();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

} // namespace support
