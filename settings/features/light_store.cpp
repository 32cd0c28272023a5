/*
 * Reads and writes a room's light channels in Address_Light_Of_Room and its scenes in Scene and
 * Scene_Control_Objects, and checks the light dialog's typed fields. Reads select the shared
 * kLightColumns list and map each row through LightOf; scalar lookups go through IntOf with a
 * fallback. Each insert reads the room's highest ID and inserts one past it inside the same
 * transaction. Each write commits only when its statements succeeded.
 */
#include "light_store.h"

#include "features_log.h"

#include "core/data/database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace settings {

namespace {

// The trailing space lets a where clause be appended; the column order here is the index order
// that LightOf reads.
const QString kLightColumns = QStringLiteral(
    "select RoomID, LightID, SubNetID, DeviceID, Channel, LightLevel, RunTimeOfON, RunTimeOfOff, OrderID, "
    "CanDimming from Address_Light_Of_Room ");

Light LightOf(const QSqlQuery& q) {
    Light l;
    l.RoomID = q.value(0).toInt();
    l.LightID = q.value(1).toInt();
    l.SubNetID = q.value(2).toInt();
    l.DeviceID = q.value(3).toInt();
    l.Channel = q.value(4).toInt();
    l.LightLevel = q.value(5).toInt();
    l.RunTimeOfON = q.value(6).toInt();
    l.RunTimeOfOff = q.value(7).toInt();
    l.OrderID = q.value(8).toInt();
    l.CanDimming = q.value(9).toBool();
    return l;
}

// Returns fallback when the statement fails, yields no row or yields NULL, as max() does over a
// room with no rows.
int IntOf(const QSqlDatabase& db, const QString& sql, const QVariantList& values, int fallback) {
    QSqlQuery query(db);
    if (!data::PrepareExec(query, sql, values) || !query.next() || query.value(0).isNull()) return fallback;
    return query.value(0).toInt();
}

// Trims first, so " 12 " counts as 12; empty or non-numeric text fails.
bool InRange(const QString& text, int low, int high) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok && value >= low && value <= high;
}

} // namespace

std::vector<Light> ReadLights(const QSqlDatabase& db, int roomID) {
    std::vector<Light> lights;
    QSqlQuery query(db);
    if (!data::PrepareExec(
            query, kLightColumns + QStringLiteral("where RoomID = ? order by OrderID, LightID"), {roomID}))
        qCWarning(lcFeatures) << "the lights could not be read:" << query.lastError().text();
    // A failed statement leaves the query inactive, so the result is an empty list after the
    // warning.
    while (query.isActive() && query.next())
        lights.push_back(LightOf(query));
    return lights;
}

std::optional<Light> ReadLight(const QSqlDatabase& db, int roomID, int lightID) {
    QSqlQuery query(db);
    if (!data::PrepareExec(query, kLightColumns + QStringLiteral("where RoomID = ? and LightID = ?"),
                           {roomID, lightID}) ||
        !query.next())
        return std::nullopt;
    return LightOf(query);
}

int NextLightOrderID(const QSqlDatabase& db, int roomID) {
    // No lights give NULL, hence the fallback 0 and order ID 1; a highest OrderID of 7 gives 8.
    return IntOf(db, QStringLiteral("select max(OrderID) from Address_Light_Of_Room where RoomID = ?"),
                 {roomID}, 0) +
           1;
}

int LightCount(const QSqlDatabase& db, int roomID) {
    return IntOf(db, QStringLiteral("select count(*) from Address_Light_Of_Room where RoomID = ?"), {roomID},
                 0);
}

std::optional<int> InsertLight(const QSqlDatabase& db, const Light& light) {
    data::Transaction transaction(db);
    // The room's LightIDs 1 and 3 give 4, so gaps are not reused; light.LightID is not read.
    const int id =
        IntOf(db, QStringLiteral("select max(LightID) from Address_Light_Of_Room where RoomID = ?"),
              {light.RoomID}, 0) +
        1;
    QSqlQuery query(db);
    if (!data::PrepareExec(
            query,
            QStringLiteral("insert into Address_Light_Of_Room (RoomID, LightID, SubNetID, DeviceID, "
                           "Channel, LightLevel, RunTimeOfON, RunTimeOfOff, IconID, OrderID, "
                           "CanDimming) values (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?)"),
            {light.RoomID, id, light.SubNetID, light.DeviceID, light.Channel,
             light.CanDimming ? light.LightLevel : 100, light.RunTimeOfON, light.RunTimeOfOff, light.OrderID,
             light.CanDimming ? 1 : 0}) ||
        !transaction.commit()) {
        qCWarning(lcFeatures) << "the light could not be added:" << query.lastError().text();
        return std::nullopt;
    }
    return id;
}

bool UpdateLight(const QSqlDatabase& db, const Light& light) {
    data::Transaction transaction(db);
    QSqlQuery query(db);
    if (!data::PrepareExec(
            query,
            QStringLiteral("update Address_Light_Of_Room set SubNetID = ?, DeviceID = ?, Channel = ?, "
                           "LightLevel = ?, RunTimeOfON = ?, RunTimeOfOff = ?, OrderID = ?, "
                           "CanDimming = ? where RoomID = ? and LightID = ?"),
            {light.SubNetID, light.DeviceID, light.Channel, light.CanDimming ? light.LightLevel : 100,
             light.RunTimeOfON, light.RunTimeOfOff, light.OrderID, light.CanDimming ? 1 : 0, light.RoomID,
             light.LightID}) ||
        query.numRowsAffected() != 1 || !transaction.commit()) {
        qCWarning(lcFeatures) << "the light could not be written:" << query.lastError().text();
        return false;
    }
    return true;
}

bool DeleteLight(const QSqlDatabase& db, int roomID, int lightID) {
    data::Transaction transaction(db);
    QSqlQuery query(db);
    if (!data::PrepareExec(
            query, QStringLiteral("delete from Address_Light_Of_Room where RoomID = ? and LightID = ?"),
            {roomID, lightID}) ||
        !transaction.commit()) {
        qCWarning(lcFeatures) << "the light could not be deleted:" << query.lastError().text();
        return false;
    }
    return true;
}

std::vector<int> ReadScenes(const QSqlDatabase& db, int roomID) {
    std::vector<int> scenes;
    QSqlQuery query(db);
    if (!data::PrepareExec(
            query, QStringLiteral("select SceneID from Scene where RoomID = ? order by SceneID"), {roomID}))
        qCWarning(lcFeatures) << "the scenes could not be read:" << query.lastError().text();
    // As in ReadLights, a failed statement gives an empty list.
    while (query.isActive() && query.next())
        scenes.push_back(query.value(0).toInt());
    return scenes;
}

std::optional<int> InsertScene(const QSqlDatabase& db, int roomID) {
    data::Transaction transaction(db);
    // The room's highest SceneID plus one, or 1 for a room without scenes.
    const int id =
        IntOf(db, QStringLiteral("select max(SceneID) from Scene where RoomID = ?"), {roomID}, 0) + 1;
    QSqlQuery query(db);
    if (!data::PrepareExec(query, QStringLiteral("insert into Scene (RoomID, SceneID) values (?, ?)"),
                           {roomID, id}) ||
        !transaction.commit()) {
        qCWarning(lcFeatures) << "the scene could not be added:" << query.lastError().text();
        return std::nullopt;
    }
    return id;
}

bool DeleteScene(const QSqlDatabase& db, int roomID, int sceneID) {
    data::Transaction transaction(db);
    QSqlQuery query(db);
    // The command rows go first, then the scene row, within one transaction.
    for (const char* table : {"Scene_Control_Objects", "Scene"}) {
        if (!data::PrepareExec(
                query,
                QStringLiteral("delete from %1 where RoomID = ? and SceneID = ?").arg(QLatin1String(table)),
                {roomID, sceneID})) {
            qCWarning(lcFeatures) << "the scene could not be deleted:" << query.lastError().text();
            return false; // both or neither
        }
    }
    return transaction.commit();
}

LightInputError CheckLightInput(const LightInput& input, int* field) {
    // The order of this array gives the field index: 0 on minutes, 1 off minutes, 2 on seconds, 3
    // off seconds.
    const QString* times[] = {&input.onMinutes, &input.offMinutes, &input.onSeconds, &input.offSeconds};
    for (int i = 0; i < 4; ++i) {
        // The first two are minutes, 0 to 60; the last two are seconds, 0 to 59. Off seconds typed
        // as "60" fail with field 3.
        if (!InRange(*times[i], 0, i < 2 ? kMaxRunMinutes : 59)) {
            if (field) *field = i;
            return LightInputError::RunTime;
        }
    }
    // The name is checked only after all running times, so a bad time is reported first.
    if (input.name.trimmed().isEmpty()) return LightInputError::NameEmpty;
    if (!InRange(input.subnet, 0, 254)) return LightInputError::Subnet;
    if (!InRange(input.device, 0, 254)) return LightInputError::Device;
    if (!InRange(input.channel, 0, 254)) return LightInputError::Channel;
    bool ok = false;
    // Any whole number is accepted for the order, negative ones too.
    input.order.trimmed().toInt(&ok);
    if (!ok) return LightInputError::Order;
    return LightInputError::None;
}

} // namespace settings
