// The on/off devices of a room (Address_OtherOnOffDevices_Of_Room): devices
// of the generic kinds, each with a list of command rows for on and one for
// off, and their three names-file texts. Values are bound; every write runs
// in its own transaction.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

namespace settings {

// The names-file section of the devices' texts (the same word as the table).
inline constexpr char kOnOffNamesSection[] = "Address_OtherOnOffDevices_Of_Room";
// The command-row object kinds of a device's on and off rows.
inline constexpr int kOnRowsKind = 6, kOffRowsKind = 7;
// The longest device name and button caption.
inline constexpr int kOnOffTextLength = 25;

// The names-file key of one text of a device: room, kind and device joined
// by "-", then "-R" (name), "-O" (on caption) or "-F" (off caption).
enum class OnOffText { Name, On, Off };
QString OnOffNameKey(int roomID, int systemID, int deviceID, OnOffText text);

// True for a device kind that is set up as on/off devices: every kind but
// lighting, TV, DVD, curtains, music, AC panel, water heater and sensors.
bool IsOnOffKind(int systemID);

// The device IDs of the room and kind, ascending.
std::vector<int> ReadOnOffDevices(const QSqlDatabase& db, int roomID, int systemID);
// A new device: the highest ID of the room and kind + 1. Nothing on failure.
std::optional<int> InsertOnOffDevice(const QSqlDatabase& db, int roomID, int systemID);
// Deletes the device with its on and off rows: all of it or nothing.
bool DeleteOnOffDevice(const QSqlDatabase& db, int roomID, int systemID, int deviceID);

} // namespace settings
