/*
 * Reads and writes the Camera table with bound values, logging failed statements through Fail.
 * Every read uses one select whose null columns get defaults, and From turns each row into a
 * Camera; adding takes the next ID inside a transaction.
 */
#include "camera_store.h"

#include "features_log.h"

#include "core/data/database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace settings {

namespace {

// Defaults for nulls are location 1 (kLocalCamera), type 0 (kWebCamera) and empty texts; the
// column order must stay the one From reads.
const QString kSelect =
    QStringLiteral("select ID, ifnull(LocationTypeID, 1), ifnull(TypeID, 0), "
                   "ifnull(CityName, ''), ifnull(CameraURL, ''), ifnull(RemoteIPAddr, '') "
                   "from Camera");

Camera From(const QSqlQuery& q) {
    return {q.value(0).toInt(),    q.value(1).toInt(),    q.value(2).toInt(),
            q.value(3).toString(), q.value(4).toString(), q.value(5).toString()};
}

} // namespace

std::vector<Camera> ReadCameras(const QSqlDatabase& db, int location) {
    std::vector<Camera> cameras;
    QSqlQuery query(db);
    if (!data::PrepareExec(query, kSelect + QStringLiteral(" where LocationTypeID=? order by ID"),
                           {location})) {
        Fail(query, "the cameras could not be read:");
        return cameras;
    }
    while (query.next())
        cameras.push_back(From(query));
    return cameras;
}

std::optional<Camera> ReadCamera(const QSqlDatabase& db, int id) {
    QSqlQuery query(db);
    if (!data::PrepareExec(query, kSelect + QStringLiteral(" where ID=?"), {id})) {
        Fail(query, "the camera could not be read:");
        return std::nullopt;
    }
    // A missing ID gives nothing without a log line; only a failed statement is logged.
    if (!query.next()) return std::nullopt;
    return From(query);
}

std::optional<int> InsertCamera(const QSqlDatabase& db, const Camera& camera) {
    data::Transaction transaction(db);
    QSqlQuery query(db);
    // The maximum over all rows plus 1: IDs 1, 2 and 5 give 6, and an empty table gives 1.
    if (!data::PrepareExec(query, QStringLiteral("select ifnull(max(ID), 0) + 1 from Camera")) ||
        !query.next()) {
        Fail(query, "the next camera ID could not be read:");
        return std::nullopt;
    }
    const int id = query.value(0).toInt();
    // RemoteIPAddr and the struct's ID are not written, so a new camera's remote address is null
    // and reads back as empty.
    if (!data::PrepareExec(query,
                           QStringLiteral("insert into Camera(ID,LocationTypeID,TypeID,CityName,CameraURL) "
                                          "values(?,?,?,?,?)"),
                           {id, camera.LocationTypeID, camera.TypeID, camera.CityName, camera.CameraURL})) {
        Fail(query, "the camera could not be added:");
        return std::nullopt;
    }
    if (!transaction.commit()) return std::nullopt;
    return id;
}

bool UpdateCamera(const QSqlDatabase& db, const Camera& camera) {
    QSqlQuery query(db);
    if (!data::PrepareExec(
            query,
            QStringLiteral("update Camera set CityName=?, CameraURL=?, TypeID=?, LocationTypeID=? "
                           "where ID=?"),
            {camera.CityName, camera.CameraURL, camera.TypeID, camera.LocationTypeID, camera.ID}))
        return Fail(query, "the camera could not be saved:");
    // True only when exactly one row changed; an unknown ID gives false without a log line.
    return query.numRowsAffected() == 1;
}

bool DeleteCamera(const QSqlDatabase& db, int id) {
    QSqlQuery query(db);
    if (!data::PrepareExec(query, QStringLiteral("delete from Camera where ID=?"), {id}))
        return Fail(query, "the camera could not be deleted:");
    // True whenever the statement ran, even when no camera had that ID.
    return true;
}

} // namespace settings
