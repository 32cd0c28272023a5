// Fuzz target: a music backup file as it lies on disk, chosen by the
// installer for a restore. The input is written to a file and restored into a
// panel database holding the ten music tables with a few rows. Nothing may
// crash; a restore that fails leaves every table exactly as it was, one that
// succeeds took a file that holds all ten tables and left only values the
// music settings take; either way the file is detached again.
#include "core/data/schema.h"
#include "settings/music/music_backup.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace {

struct Fixture {
    int argc = 1;
    char name[16] = "fuzz_music_file";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    QTemporaryDir dir;
    QSqlDatabase db;

    Fixture() {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fuzz_panel"));
        db.setDatabaseName(dir.filePath(QStringLiteral("panel.db")));
        if (!db.open()) __builtin_trap();
        QFile schema(QStringLiteral(MUSIC_TABLES_SQL));
        if (!schema.open(QIODevice::ReadOnly)) __builtin_trap();
        QSqlQuery query(db);
        for (const QString& statement : data::SplitSqlStatements(QString::fromUtf8(schema.readAll())))
            if (!query.exec(statement)) __builtin_trap();
        for (const char* sql :
             {"insert into Macro_Music_Zone_Define (ZoneID, Remark) values (1, 'Lounge')",
              "insert into Define_Source_of_music (SourceID) values (1)",
              "insert into Macro_Music_NUVO values (1)",
              "insert into Macro_Music_Zone_Source (ZoneID, TypeID, ObjectID, OrderID, SubNetID, DeviceID) "
              "values (1, 1, 1, 1, 1, 75)"})
            if (!query.exec(QString::fromLatin1(sql))) __builtin_trap();
    }

    QString Content() {
        QString all;
        QSqlQuery query(db);
        for (const settings::music::MusicTable& table : settings::music::MusicTables()) {
            if (!query.exec(QStringLiteral("select * from %1").arg(table.name))) __builtin_trap();
            while (query.next())
                for (int i = 0; i < query.record().count(); ++i)
                    all += query.value(i).toString() + QLatin1Char('|');
            all += QLatin1Char('\n');
        }
        return all;
    }

    // Whether the tables hold only what the music settings take: addresses
    // 0-254 and remarks of at most 255 characters.
    bool Sound() {
        QSqlQuery query(db);
        for (const char* table :
             {"Macro_Music_AllonOff", "Macro_Music_Play_Control", "Macro_Music_Read_Source_Status",
              "Macro_Music_Read_Zone_Status", "Macro_Music_Zone_Source", "Macro_Music_Zone_Volume"}) {
            if (!query.exec(QStringLiteral(
                                "select count(*) from %1 where typeof(SubNetID) not in ('integer', 'null') "
                                "or typeof(DeviceID) not in ('integer', 'null') or SubNetID not between 0 "
                                "and 254 or DeviceID not between 0 and 254 or length(Remark) > 255")
                                .arg(QLatin1String(table))) ||
                !query.next())
                __builtin_trap();
            if (query.value(0).toInt() != 0) return false;
        }
        if (!query.exec(
                QStringLiteral("select count(*) from Macro_Music_Zone_Define where length(Remark) > 255")) ||
            !query.next())
            __builtin_trap();
        return query.value(0).toInt() == 0;
    }

    bool Attached() {
        QSqlQuery query(db);
        if (!query.exec(
                QStringLiteral("select count(*) from pragma_database_list where name='music_file'")) ||
            !query.next())
            __builtin_trap();
        return query.value(0).toInt() != 0;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static Fixture* fixture = new Fixture;
    const QString path = fixture->dir.filePath(QStringLiteral("input.db"));
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) __builtin_trap();
        file.write(reinterpret_cast<const char*>(bytes), qint64(size));
    }
    const QString before = fixture->Content();
    const bool fine = settings::music::CheckMusicFile(fixture->db, path).isEmpty();
    const bool restored = settings::music::RestoreMusicTablesFromFile(fixture->db, path);
    if (restored && !fine) __builtin_trap();
    if (!restored && fixture->Content() != before) __builtin_trap();
    if (fixture->Attached()) __builtin_trap();
    if (restored && !fixture->Sound()) __builtin_trap();
    if (restored) {
        // Back to the fixture's rows for the next input.
        QSqlQuery query(fixture->db);
        for (const settings::music::MusicTable& table : settings::music::MusicTables())
            query.exec(QStringLiteral("delete from %1").arg(table.name));
        query.exec(
            QStringLiteral("insert into Macro_Music_Zone_Define (ZoneID, Remark) values (1, 'Lounge')"));
        query.exec(QStringLiteral("insert into Define_Source_of_music (SourceID) values (1)"));
        query.exec(QStringLiteral("insert into Macro_Music_NUVO values (1)"));
        query.exec(QStringLiteral("insert into Macro_Music_Zone_Source (ZoneID, TypeID, ObjectID, OrderID, "
                                  "SubNetID, DeviceID) values (1, 1, 1, 1, 1, 75)"));
    }
    return 0;
}
