// The cameras the camera page shows: local cameras (on the building's
// network) and internet cameras. Their names are in the names file; the
// table keeps the name as typed too. Structs in and out, values bound.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

namespace settings {

enum CameraLocation { kInternetCamera = 0, kLocalCamera = 1 };
enum CameraType { kWebCamera = 0, kApplicationCamera = 1 };

struct Camera {
    int ID = 0;
    int LocationTypeID = kLocalCamera;
    int TypeID = kWebCamera;
    QString CityName;
    QString CameraURL;
    QString RemoteIPAddr; // shown, never written here
};

// The cameras of one location in ID order; empty on failure (logged).
std::vector<Camera> ReadCameras(const QSqlDatabase& db, int location);
std::optional<Camera> ReadCamera(const QSqlDatabase& db, int id);
// Adds a camera with the next ID (highest + 1, 1 for the first); its ID, or
// nothing when it failed.
std::optional<int> InsertCamera(const QSqlDatabase& db, const Camera& camera);
// Writes name, address, type and location of camera.ID (its remote address
// stays); false when there is no such camera or the write failed.
bool UpdateCamera(const QSqlDatabase& db, const Camera& camera);
bool DeleteCamera(const QSqlDatabase& db, int id);

} // namespace settings
