#include "music_backup.h"

#include "music_log.h"

#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/data/file_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>

namespace settings::music {

namespace {

// The name the other file is attached under.
const QString kAlias = QStringLiteral("music_file");

QStringList CommandColumns(QStringList owner) {
    return owner << QStringLiteral("ObjectID") << QStringLiteral("OrderID") << QStringLiteral("Remark")
                 << QStringLiteral("SubNetID") << QStringLiteral("DeviceID")
                 << QStringLiteral("CommandTypeID") << QStringLiteral("FirstParameter")
                 << QStringLiteral("SecondParameter") << QStringLiteral("ThirdParameter")
                 << QStringLiteral("DelayMS");
}

bool SetError(QString* error, const QString& text) {
    qCWarning(lcMusicSettings).noquote() << text;
    if (error) *error = text;
    return false;
}

std::filesystem::path FsPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// The path as a canonical absolute path, also for a file that does not exist
// yet (its folder made canonical).
QString Canonical(const QString& path) {
    const QFileInfo info(path);
    if (info.exists()) return info.canonicalFilePath();
    const QString folder = info.absoluteDir().canonicalPath();
    if (folder.isEmpty()) return QDir::cleanPath(info.absoluteFilePath());
    return folder + QLatin1Char('/') + info.fileName();
}

bool SameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    std::error_code ec;
    if (std::filesystem::equivalent(FsPath(a), FsPath(b), ec) && !ec) return true;
    return Canonical(a) == Canonical(b);
}

// The other file, attached to the panel connection while it lives.
class Attached {
  public:
    Attached(QSqlDatabase db, const QString& path) : db_(std::move(db)) {
        QSqlQuery query(db_);
        // An absolute path starts with '/': SQLite never reads it as a URI
        // with options of its own, even on a connection opened by URI.
        const QString absolute = QFileInfo(path).absoluteFilePath();
        ok_ = data::PrepareExec(query, QStringLiteral("attach database ? as %1").arg(kAlias), {absolute});
        if (!ok_) error_ = data::ErrorReason(query.lastError());
    }
    ~Attached() {
        if (!ok_) return;
        QSqlQuery query(db_);
        if (!query.exec(QStringLiteral("detach database %1").arg(kAlias)))
            qCWarning(lcMusicSettings).noquote()
                << "the music file could not be detached:" << query.lastError().text();
    }
    Attached(const Attached&) = delete;
    Attached& operator=(const Attached&) = delete;
    bool ok() const { return ok_; }
    const QString& error() const { return error_; }

  private:
    QSqlDatabase db_;
    bool ok_ = false;
    QString error_;
};

// What the attached file lacks of the ten tables and their columns.
QString CheckAttached(const QSqlDatabase& db) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    QStringList problems;
    for (const MusicTable& table : MusicTables()) {
        if (!query.exec(QStringLiteral("pragma %1.table_info(%2)").arg(kAlias, table.name)))
            return QStringLiteral("the file cannot be read: %1").arg(data::ErrorReason(query.lastError()));
        QSet<QString> present;
        while (query.next())
            present.insert(query.value(1).toString().toLower());
        if (present.isEmpty()) {
            problems << QStringLiteral("table %1 is missing").arg(table.name);
            continue;
        }
        for (const QString& column : table.columns)
            if (!present.contains(column.toLower()))
                problems << QStringLiteral("column %1.%2 is missing").arg(table.name, column);
    }
    return problems.join(QStringLiteral("; "));
}

// What the music settings take in a column, as an SQL condition: a whole
// number in a range, or a text of limited length. NULL passes here; the
// tables' own NOT NULL rules refuse it where it does not belong.
QString ValueRule(const QString& column) {
    const auto whole = [&column](qint64 lowest, qint64 highest) {
        return QStringLiteral("(typeof(%1) = 'null' or (typeof(%1) = 'integer' and %1 between %2 and %3))")
            .arg(column)
            .arg(lowest)
            .arg(highest);
    };
    if (column == QLatin1String("Remark"))
        return QStringLiteral("(typeof(%1) = 'null' or (typeof(%1) = 'text' and length(%1) <= %2))")
            .arg(column)
            .arg(kMaxMusicText);
    if (column == QLatin1String("SubNetID") || column == QLatin1String("DeviceID")) return whole(0, 254);
    if (column == QLatin1String("CommandTypeID")) return whole(0, 255);
    if (column.endsWith(QLatin1String("Parameter"))) return whole(0, 65535);
    if (column == QLatin1String("DelayMS")) return whole(0, 60000);
    return whole(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

// The columns of the attached file whose values the music settings would
// refuse, with the number of such rows.
QString CheckAttachedValues(const QSqlDatabase& db) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    QStringList problems;
    for (const MusicTable& table : MusicTables()) {
        QStringList counts;
        for (const QString& column : table.columns)
            counts << QStringLiteral("sum(not %1)").arg(ValueRule(column));
        const QString sql =
            QStringLiteral("select %1 from %2.%3").arg(counts.join(QLatin1Char(',')), kAlias, table.name);
        if (!query.exec(sql) || !query.next())
            return QStringLiteral("the file cannot be read: %1").arg(data::ErrorReason(query.lastError()));
        for (qsizetype i = 0; i < table.columns.size(); ++i)
            if (const qint64 refused = query.value(int(i)).toLongLong(); refused > 0)
                problems << QStringLiteral("%1.%2 holds %3 value(s) the music settings refuse")
                                .arg(table.name, table.columns[i])
                                .arg(refused);
    }
    return problems.join(QStringLiteral("; "));
}

// What the attached file lacks as a source of music tables: tables, columns
// or values the music settings take.
QString CheckAttachedSource(const QSqlDatabase& db) {
    const QString problems = CheckAttached(db);
    return problems.isEmpty() ? CheckAttachedValues(db) : problems;
}

// Copies the ten tables from one schema of the connection into the other
// (both emptied first), in a transaction of its own. The error is the
// database's reason ("database or disk is full"), for the line the user
// reads; the log names the table.
bool CopyTables(const QSqlDatabase& db, const QString& from, const QString& to, QString* error) {
    const auto failed = [error](const QString& step, const QString& reason) {
        qCWarning(lcMusicSettings).noquote() << step << reason;
        if (error) *error = reason;
        return false;
    };
    data::Transaction transaction(db);
    if (!transaction.active())
        return failed(QStringLiteral("no transaction could be started:"), transaction.error());
    QSqlQuery query(db);
    for (const MusicTable& table : MusicTables())
        if (!data::PrepareExec(query, QStringLiteral("delete from %1.%2").arg(to, table.name)))
            return failed(QStringLiteral("%1.%2 could not be emptied:").arg(to, table.name),
                          data::ErrorReason(query.lastError()));
    for (const MusicTable& table : MusicTables()) {
        const QString columns = table.columns.join(QLatin1Char(','));
        const QString sql =
            QStringLiteral("insert into %1.%2(%3) select %3 from %4.%2").arg(to, table.name, columns, from);
        if (!data::PrepareExec(query, sql))
            return failed(QStringLiteral("%1.%2 could not be copied:").arg(to, table.name),
                          data::ErrorReason(query.lastError()));
    }
    query.finish();
    if (!transaction.commit())
        return failed(QStringLiteral("the copy could not be committed:"), transaction.error());
    return true;
}

} // namespace

const std::vector<MusicTable>& MusicTables() {
    static const std::vector<MusicTable> tables = {
        {QStringLiteral("Define_Source_of_music"), {QStringLiteral("SourceID")}},
        {QStringLiteral("Macro_Music_AllonOff"), CommandColumns({QStringLiteral("TypeID")})},
        {QStringLiteral("Macro_Music_Function_Enabled"),
         {QStringLiteral("ID"), QStringLiteral("PriviousSong"), QStringLiteral("NextSong"),
          QStringLiteral("PlayAndPause")}},
        {QStringLiteral("Macro_Music_NUVO"), {QStringLiteral("IsNUVO")}},
        {QStringLiteral("Macro_Music_Play_Control"),
         CommandColumns({QStringLiteral("ZoneID"), QStringLiteral("TypeID")})},
        {QStringLiteral("Macro_Music_Read_Source_Status"), CommandColumns({QStringLiteral("SourceID")})},
        {QStringLiteral("Macro_Music_Read_Zone_Status"), CommandColumns({QStringLiteral("ZoneID")})},
        {QStringLiteral("Macro_Music_Zone_Define"),
         {QStringLiteral("ZoneID"), QStringLiteral("Remark"), QStringLiteral("DefaultZone")}},
        {QStringLiteral("Macro_Music_Zone_Source"),
         CommandColumns({QStringLiteral("ZoneID"), QStringLiteral("TypeID")})},
        {QStringLiteral("Macro_Music_Zone_Volume"),
         CommandColumns({QStringLiteral("ZoneID"), QStringLiteral("TypeID")})},
    };
    return tables;
}

bool IsLiveDatabase(const QSqlDatabase& db, const QString& path) {
    // The files as SQLite has them open (a connection's name may be a URI),
    // of this connection and of the shared panel and media connections.
    QStringList live;
    std::vector<QSqlDatabase> connections{db};
    for (const char* name : {data::kPanelConnection, data::kMediaConnection})
        if (QSqlDatabase::contains(QLatin1String(name)))
            connections.push_back(QSqlDatabase::database(QLatin1String(name), false));
    for (const QSqlDatabase& connection : connections) {
        if (!connection.isOpen()) continue;
        QSqlQuery query(connection);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("pragma database_list"))) continue;
        while (query.next())
            if (!query.value(2).toString().isEmpty()) live << query.value(2).toString();
    }
    for (const QString& file : live)
        if (SameFile(file, path)) return true;
    return false;
}

QString CheckMusicFile(const QSqlDatabase& db, const QString& path) {
    if (!QFileInfo(path).isFile()) return QStringLiteral("no file %1").arg(path);
    if (IsLiveDatabase(db, path)) return QStringLiteral("%1 is a live database of the panel").arg(path);
    const Attached attached(db, path);
    if (!attached.ok()) return QStringLiteral("the file cannot be opened: %1").arg(attached.error());
    return CheckAttachedSource(db);
}

bool BackupMusicTables(const QSqlDatabase& db, const QString& blankPath, const QString& target,
                       QString* error) {
    if (target.trimmed().isEmpty()) return SetError(error, QStringLiteral("no backup file was chosen"));
    if (IsLiveDatabase(db, target) || IsLiveDatabase(db, blankPath))
        return SetError(error, QStringLiteral("%1 is a live database of the panel").arg(target));
    QFile blank(blankPath);
    if (!blank.open(QIODevice::ReadOnly))
        return SetError(
            error,
            QStringLiteral("the blank music database %1 cannot be read").arg(data::ShownPath(blankPath)));

    // The target is replaced in one step once the new file is complete and on
    // the disk: its content goes to a file without a name beside it (opened
    // now, so that a folder that cannot be written fails first). The database
    // is built in a private folder of its own, away from the user's folder,
    // so that a run that fails or is killed leaves nothing there; the folder
    // a killed run leaves goes at the next backup.
    const QFileInfo info(target);
    if (!info.absoluteDir().exists())
        return SetError(error,
                        QStringLiteral("the folder of %1 does not exist").arg(data::ShownPath(target)));
    data::FileWriter out(target);
    if (!out.Open()) return SetError(error, out.ErrorString());
    const data::WorkFolder work(QStringLiteral("tessaro-music-backup"));
    if (!work.IsValid())
        return SetError(error,
                        QStringLiteral("no working folder for the backup: %1").arg(work.ErrorString()));
    const QString building = work.FilePath(QStringLiteral("music.db"));
    {
        data::FileWriter copy(building);
        if (!copy.Open() || !copy.WriteFrom(blank) || !copy.Commit())
            return SetError(error, QStringLiteral("the backup cannot be built: %1").arg(copy.ErrorString()));
    }
    {
        const Attached attached(db, building);
        if (!attached.ok())
            return SetError(
                error, QStringLiteral("the blank music database cannot be opened: %1").arg(attached.error()));
        const QString problems = CheckAttached(db);
        if (!problems.isEmpty())
            return SetError(error,
                            QStringLiteral("the blank music database is not usable: %1").arg(problems));
        if (!CopyTables(db, QStringLiteral("main"), kAlias, error)) return false;
    }
    QFile built(building);
    if (!built.open(QIODevice::ReadOnly))
        return SetError(error, QStringLiteral("the backup cannot be read back: %1").arg(built.errorString()));
    if (!out.WriteFrom(built) || !out.Commit()) return SetError(error, out.ErrorString());
    return true;
}

bool RestoreMusicTablesFromFile(const QSqlDatabase& db, const QString& path, QString* error) {
    if (!QFileInfo(path).isFile())
        return SetError(error, QStringLiteral("no file %1").arg(data::ShownPath(path)));
    if (IsLiveDatabase(db, path))
        return SetError(error,
                        QStringLiteral("%1 is a live database of the panel").arg(data::ShownPath(path)));
    const Attached attached(db, path);
    if (!attached.ok())
        return SetError(error, QStringLiteral("the file cannot be opened: %1").arg(attached.error()));
    const QString problems = CheckAttachedSource(db);
    if (!problems.isEmpty())
        return SetError(error, QStringLiteral("the file is not a music backup: %1").arg(problems));
    return CopyTables(db, kAlias, QStringLiteral("main"), error);
}

} // namespace settings::music
