// The curtains of a room (Address_Curtain_Of_Room): the module address and,
// for opening, closing and (optionally) stopping, one command each. Values
// are bound; every write runs in its own transaction.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

namespace settings {

// The longest curtain name (names file [CurtainName_Of_Room]).
inline constexpr int kCurtainNameLength = 25;
// The longest run time of a curtain command, in seconds.
inline constexpr int kMaxCurtainRunTime = 3600;
// The command type that sends nothing.
inline constexpr int kNoCommandType = 3;

// One action's command: a command type and its three parameters (the third
// is a run time in seconds).
struct CurtainCommand {
    int type = kNoCommandType;
    int first = 0, second = 0, third = 0;
    bool operator==(const CurtainCommand&) const = default;
};

struct Curtain {
    int RoomID = 0;
    int ID = 0;      // 0 for a curtain not yet written
    int OrderID = 0; // a new curtain gets its ID; modifying keeps it
    int SubNetID = 0, DeviceID = 0;
    CurtainCommand open, close, stop;
    bool stopEnabled = false; // without a stop action the stop command is 3, 0, 0, 0
    bool operator==(const Curtain&) const = default;
};

// The command types an action offers: universal switch, nothing, curtain.
const std::vector<int>& CurtainCommandTypes();

std::vector<Curtain> ReadCurtains(const QSqlDatabase& db, int roomID); // by ID
std::optional<Curtain> ReadCurtain(const QSqlDatabase& db, int roomID, int curtainID);
// A new curtain: the room's highest ID + 1, OrderID the same. Its ID,
// nothing on failure.
std::optional<int> InsertCurtain(const QSqlDatabase& db, const Curtain& curtain);
// Writes the address and the three commands; OrderID stays.
bool UpdateCurtain(const QSqlDatabase& db, const Curtain& curtain);
bool DeleteCurtain(const QSqlDatabase& db, int roomID, int curtainID);

// A run time as minutes ":" seconds without leading zeros (75 s: "1:15"),
// capped at 3600 s.
QString CurtainRunTimeText(int seconds);

// A typed number in [low, high]; nothing for another text (as every
// address and parameter field of these dialogs is read).
std::optional<int> ParseIntInRange(const QString& text, int low, int high);
// A typed whole number (no range); "-1" is refused as the panel's input
// checks always refused it.
std::optional<int> ParseWholeNumber(const QString& text);

} // namespace settings
