// What the mood tab opens its dialogs with.
#pragma once

#include <QString>
#include <ostream>

namespace zone {

// The record and edit dialogs: the room and its name as the zone page shows it.
struct MoodRoomArgs {
    int roomID = 0;
    QString roomName;
    bool operator==(const MoodRoomArgs&) const = default;
};

// The name dialog: the room, and the mood with its present name.
struct MoodNameArgs {
    int roomID = 0;
    QString roomName;
    int moodID = 0;
    QString moodName;
    bool operator==(const MoodNameArgs&) const = default;
};

inline void PrintTo(const MoodNameArgs& a, std::ostream* os) {
    *os << "MoodNameArgs{" << a.roomID << ", " << a.roomName.toStdString() << ", " << a.moodID << ", "
        << a.moodName.toStdString() << "}";
}

} // namespace zone
