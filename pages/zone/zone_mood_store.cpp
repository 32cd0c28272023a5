/*
 * Runs the SQL behind a room's moods. Each function prepares one statement through the local Exec
 * helper. On failure Exec logs the step's label with the driver's error and returns false, and
 * callers turn that into an empty result, nothing or false. RenameMood and DeleteMood each hold a
 * data::Transaction for their whole run and commit only at the end, so an early return leaves it
 * uncommitted. MoodWriter expects its caller to hold the transaction. Insert must run first,
 * because NextObjectID, AddRow and AddMusic key their rows on the moodID_ it sets, which is 0
 * before then.
 */
#include "zone_mood_store.h"

#include "zone_log.h"

#include "core/data/command_rows.h"
#include "core/data/database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace zone::moods {

namespace {

// A mood name as stored and compared: without leading and trailing blanks,
// without letter case (the column's own collation, which trim() would drop).
constexpr char kNameMatches[] = "trim(MoodName)=? COLLATE NOCASE";

// Binds values in order to the ? marks. The label in what leads the warning line, so the log names
// the step that failed.
bool Exec(QSqlQuery& query, const QString& sql, const QVariantList& values, const char* what) {
    if (data::PrepareExec(query, sql, values)) return true;
    qCWarning(lcZone) << what << query.lastError().text();
    return false;
}

} // namespace

// Empty both when the room has no moods and when the query fails; only the log tells the two
// apart. Names come back trimmed, matching how they are stored and compared.
std::vector<MoodRow> ReadMoods(const QSqlDatabase& db, int roomID) {
    std::vector<MoodRow> rows;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!Exec(query, "select MoodID, MoodName from Mood where RoomID=? order by OrderID, MoodID", {roomID},
              "moods:"))
        return rows;
    while (query.next())
        rows.push_back({query.value(0).toInt(), query.value(1).toString().trimmed()});
    return rows;
}

QString MoodCommandList(const QSqlDatabase& db, int roomID, int moodID) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!Exec(query, "select * from Mood_Commands where RoomID=? and MoodID=? order by OrderID, ObjectID",
              {roomID, moodID}, "mood rows:"))
        return {};
    // The text is built from every column of the rows (select *), in the order a recall sends
    // them. It is an empty string when the query fails.
    return data::CommandListText(query);
}

std::optional<int> FindMoodID(const QSqlDatabase& db, int roomID, const QString& name) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // When several moods match the name, the lowest MoodID wins because of the order by. A failed
    // read and no match both give nothing.
    if (!Exec(
            query,
            QStringLiteral("select MoodID from Mood where RoomID=? and %1 order by MoodID").arg(kNameMatches),
            {roomID, name.trimmed()}, "mood by name:") ||
        !query.next())
        return std::nullopt;
    return query.value(0).toInt();
}

std::optional<bool> NameTaken(const QSqlDatabase& db, int roomID, const QString& name, int exceptMoodID) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!Exec(query,
              QStringLiteral("select MoodID from Mood where MoodID<>? and RoomID=? and %1").arg(kNameMatches),
              {exceptMoodID, roomID, name.trimmed()}, "mood name:"))
        return std::nullopt;
    // True when at least one other mood matches. For example, renaming mood 3 to " relax" while
    // mood 5 is "Relax" gives true.
    return query.next();
}

RenameResult RenameMood(const QSqlDatabase& db, int roomID, int moodID, const QString& name) {
    data::Transaction transaction(db);
    // The name check runs inside the same transaction as the update, so the check and the write
    // are committed together.
    const std::optional<bool> taken = NameTaken(db, roomID, name, moodID);
    if (!taken) return RenameResult::Failed;
    if (*taken) return RenameResult::Taken;
    QSqlQuery query(db);
    if (!Exec(query, "update Mood set MoodName=? where MoodID=? and RoomID=?",
              {name.trimmed(), moodID, roomID}, "renaming a mood:"))
        return RenameResult::Failed;
    // No row matched moodID in this room, so the transaction is left uncommitted.
    if (query.numRowsAffected() < 1) return RenameResult::NotFound;
    return transaction.commit() ? RenameResult::Renamed : RenameResult::Failed;
}

bool DeleteMood(const QSqlDatabase& db, int roomID, int moodID) {
    data::Transaction transaction(db);
    QSqlQuery query(db);
    // The three deletes share one transaction. A failing delete returns before the commit, so a
    // partly deleted mood is never committed.
    for (const char* table : {"Mood", "Mood_Music_Record", "Mood_Commands"}) {
        if (!Exec(query,
                  QStringLiteral("delete from %1 where RoomID=? and MoodID=?").arg(QLatin1String(table)),
                  {roomID, moodID}, "deleting a mood:"))
            return false;
    }
    return transaction.commit();
}

std::optional<MusicRecord> ReadMusicRecord(const QSqlDatabase& db, int roomID, int moodID, bool* failed) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const bool read = Exec(query,
                           "select ZoneID, ZonePowerStatus, SourceID, VOL, PlayStatus from Mood_Music_Record"
                           " where RoomID=? and MoodID=?",
                           {roomID, moodID}, "mood music:");
    // *failed separates a failed read from a mood that has no music row; both return nothing.
    if (failed) *failed = !read;
    if (!read || !query.next()) return std::nullopt;
    MusicRecord music;
    music.ZoneID = query.value(0).toInt();
    music.ZonePowerStatus = query.value(1).toInt();
    music.SourceID = query.value(2).toInt();
    music.VOL = query.value(3).toInt();
    // A NULL PlayStatus becomes 255, the not-recorded value.
    music.PlayStatus = query.value(4).isNull() ? 255 : query.value(4).toInt();
    return music;
}

// ---- Writing a recorded mood ----------------------------------------------------

MoodWriter::MoodWriter(QSqlDatabase db, int roomID) : db_(std::move(db)), roomID_(roomID) {}

std::optional<int> MoodWriter::Insert(const QString& name) {
    QSqlQuery query(db_);
    bool isNumber = false;
    // toInt reports false when GetNextID gives something that is not a number, which ends the
    // insert before any row is written.
    const int moodID = data::GetNextID(query, "Mood", "MoodID", "where RoomID=?", {roomID_}).toInt(&isNumber);
    if (!isNumber) return std::nullopt;
    // Rows an older program left behind for this MoodID would become part of
    // the new mood.
    for (const char* table : {"Mood_Commands", "Mood_Music_Record"}) {
        if (!Exec(query,
                  QStringLiteral("delete from %1 where RoomID=? and MoodID=?").arg(QLatin1String(table)),
                  {roomID_, moodID}, "clearing a mood ID:"))
            return std::nullopt;
    }
    // OrderID starts equal to the new MoodID. IsRecordMood is fixed at 1 for every mood written
    // here.
    if (!Exec(query, "insert into Mood(RoomID,MoodID,MoodName,IsRecordMood,OrderID) values(?,?,?,1,?)",
              {roomID_, moodID, name.trimmed(), moodID}, "recording a mood:"))
        return std::nullopt;
    // moodID_ is set only after the Mood row is written, because the row methods use it as their
    // key.
    moodID_ = moodID;
    return moodID;
}

std::optional<int> MoodWriter::NextObjectID() const {
    QSqlQuery query(db_);
    bool isNumber = false;
    // Counted within this mood and room only, so each mood numbers its command rows on its own.
    const int id =
        data::GetNextID(query, "Mood_Commands", "ObjectID", "where MoodID=? and RoomID=?", {moodID_, roomID_})
            .toInt(&isNumber);
    return isNumber ? std::optional<int>(id) : std::nullopt;
}

bool MoodWriter::AddRow(int objectID, const TControlObject& row) {
    QSqlQuery query(db_);
    return Exec(
        query,
        "insert into Mood_Commands(ObjectID,MoodID,RoomID,SubNetID,DeviceID,CommandTypeID,FirstParameter,"
        "SecondParameter,ThirdParameter,OrderID,DelayMS) values(?,?,?,?,?,?,?,?,?,?,0)",
        {objectID, moodID_, roomID_, row.SubNetID, row.DeviceID, row.CommandTypeID, row.FirstParameter,
         row.SecondParameter, row.ThirdParameter, objectID},
        "recording a mood row:");
}

// The music row carries the same RoomID and MoodID keys that ReadMusicRecord and DeleteMood use.
bool MoodWriter::AddMusic(const MusicRecord& music) {
    QSqlQuery query(db_);
    return Exec(
        query,
        "insert into Mood_Music_Record(RoomID,MoodID,ZoneID,ZonePowerStatus,SourceID,VOL,PlayStatus)"
        " values(?,?,?,?,?,?,?)",
        {roomID_, moodID_, music.ZoneID, music.ZonePowerStatus, music.SourceID, music.VOL, music.PlayStatus},
        "recording a mood's music:");
}

} // namespace zone::moods
