// The light channels (Address_Light_Of_Room) and lighting scenes (Scene and
// their command rows) of a room, and the light dialog's input rules. Values
// are bound; every write runs in its own transaction.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

namespace settings {

// The longest light name (names file [LightRemark]).
inline constexpr int kLightNameLength = 25;
// The longest scene name (names file [SceneNameOfLighting]).
inline constexpr int kSceneNameLength = 25;
// A running time: at most 60 minutes and 59 seconds.
inline constexpr int kMaxRunMinutes = 60;

struct Light {
    int RoomID = 0;
    int LightID = 0; // 0 for a light not yet written
    int SubNetID = 0, DeviceID = 0, Channel = 0;
    int LightLevel = 100; // percent; 100 for a light that cannot dim
    int RunTimeOfON = 0;  // seconds
    int RunTimeOfOff = 0;
    int OrderID = 0;
    bool CanDimming = true;
    bool operator==(const Light&) const = default;
};

std::vector<Light> ReadLights(const QSqlDatabase& db, int roomID); // by OrderID
std::optional<Light> ReadLight(const QSqlDatabase& db, int roomID, int lightID);
// The highest OrderID of the room's lights + 1 (1 for the first).
int NextLightOrderID(const QSqlDatabase& db, int roomID);
int LightCount(const QSqlDatabase& db, int roomID);
// A new light (LightID: the room's highest + 1, icon pair 1); a light that
// cannot dim is stored at 100 %. Its LightID, nothing on failure.
std::optional<int> InsertLight(const QSqlDatabase& db, const Light& light);
bool UpdateLight(const QSqlDatabase& db, const Light& light);
bool DeleteLight(const QSqlDatabase& db, int roomID, int lightID);

// The room's scene IDs, ascending.
std::vector<int> ReadScenes(const QSqlDatabase& db, int roomID);
// A new scene (the room's highest SceneID + 1); nothing on failure.
std::optional<int> InsertScene(const QSqlDatabase& db, int roomID);
// Deletes a scene with its command rows, both or neither.
bool DeleteScene(const QSqlDatabase& db, int roomID, int sceneID);

// The light dialog's fields as typed, checked in the dialog's order.
struct LightInput {
    QString onMinutes, offMinutes, onSeconds, offSeconds;
    QString name, subnet, device, channel, order;
};
enum class LightInputError { None, RunTime, NameEmpty, Subnet, Device, Channel, Order };
// The first field that fails (field: which running-time field, 0-3 in the
// order above, for RunTime).
LightInputError CheckLightInput(const LightInput& input, int* field = nullptr);

} // namespace settings
