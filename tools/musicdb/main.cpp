// tessaro-musicdb: makes a music database file (the blank music database and
// the shipped music settings) from SQL text, at build time.
//
//   tessaro-musicdb --out FILE SQL_FILE...
//
// Runs the statements of the SQL files in order, in one transaction, on a new
// database built under a temporary name beside FILE and renamed over it only
// when every statement succeeded. A statement ends with ';' at the end of a
// line; lines starting with "--" are comments.
#include "core/data/schema.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <filesystem>

namespace {

// Exit statuses, as the help text states: 1 when the file could not be made, 2 for a wrong or
// missing option.
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Returning the status lets a caller write return Fail(...) directly from main.
int Fail(const QString& text, int status = kExitFailed) {
    std::fprintf(stderr, "tessaro-musicdb: %s\n", qPrintable(text));
    return status;
}

// Returns true only when every statement of every SQL file ran, in the order given, and the single
// transaction committed; otherwise it returns false with error set to the first failure, naming
// the file, SQLite's message and the statement.
bool Build(const QString& path, const QStringList& sqlFiles, QString* error) {
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("musicdb"));
        db.setDatabaseName(path);
        if (!db.open()) {
            *error = db.lastError().text();
        } else if (!db.transaction()) {
            *error = db.lastError().text();
        } else {
            // ok turns true once the transaction is open; each failing step sets it false, and the
            // loops stop at the first failure.
            ok = true;
            QSqlQuery query(db);
            for (const QString& file : sqlFiles) {
                QFile in(file);
                if (!in.open(QIODevice::ReadOnly)) {
                    *error = QStringLiteral("%1 cannot be read").arg(file);
                    ok = false;
                    break;
                }
                for (const QString& statement : data::SplitSqlStatements(QString::fromUtf8(in.readAll()))) {
                    if (!query.exec(statement)) {
                        *error = QStringLiteral("%1: %2\n%3").arg(file, query.lastError().text(), statement);
                        ok = false;
                        break;
                    }
                }
                if (!ok) break;
            }
            // Releases the last statement before the commit or rollback.
            query.finish();
            if (ok && !db.commit()) {
                *error = db.lastError().text();
                ok = false;
            }
            // A failed read, statement or commit rolls everything back, so nothing partly built is
            // committed.
            if (!ok) db.rollback();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("musicdb"));
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tessaro-musicdb"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Makes a music database file from SQL text files.\nExit status: "
                       "0 done, 1 the file could not be made, 2 a wrong option."));
    parser.addHelpOption();
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("The database file to make."),
                                       QStringLiteral("FILE"));
    parser.addOption(outOption);
    parser.addPositionalArgument(QStringLiteral("SQL_FILE"), QStringLiteral("SQL text files, run in order."),
                                 QStringLiteral("SQL_FILE..."));
    // A parse error is a usage error, status 2.
    if (!parser.parse(app.arguments())) return Fail(parser.errorText(), kExitUsage);
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    const QString out = parser.value(outOption);
    const QStringList files = parser.positionalArguments();
    // Both --out and at least one SQL file are required.
    if (out.isEmpty() || files.isEmpty())
        return Fail(QStringLiteral("--out FILE and an SQL file are needed"), kExitUsage);

    // With --out music.db the database is built as music.db.partial; a stale one left by an
    // earlier run is removed first, so the statements start on an empty database.
    const QString partial = out + QStringLiteral(".partial");
    QFile::remove(partial);
    QString error;
    // On failure the partial file is removed and an existing FILE is left untouched.
    if (!Build(partial, files, &error)) {
        QFile::remove(partial);
        return Fail(error);
    }
    std::error_code ec;
    // Unlike the rename in tessaro-mkdb, this one goes over an existing FILE and replaces it.
    std::filesystem::rename(QFile::encodeName(partial).toStdString(), QFile::encodeName(out).toStdString(),
                            ec);
    if (ec) {
        QFile::remove(partial);
        return Fail(
            QStringLiteral("%1 could not be written: %2").arg(out, QString::fromStdString(ec.message())));
    }
    return 0;
}
