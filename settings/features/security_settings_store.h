// The security settings' tables: the security modes (the buttons of the
// security page, their order, icon and how a switch is confirmed), their
// command rows, the icons offered for the buttons and the security module's
// bus address. Structs in and out, every value bound, each write in one
// transaction. The command rows themselves are the command-row store's
// (object kind 2).
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace settings {

// How a switch to a mode is confirmed.
enum SecurityConfirm { kConfirmByPassword = 0, kConfirmByDialog = 1 };

struct SecurityMode {
    int ID = 0;
    int OrderID = 0;
    int ConfirmTypeID = kConfirmByDialog;
    QString PicName; // the button's icon file name
};

struct SecurityAddress {
    int subnet = 0;
    int device = 0;
    bool operator==(const SecurityAddress&) const = default;
};

// The modes in button order (OrderID, then ID); empty on failure (logged).
std::vector<SecurityMode> ReadSecurityModes(const QSqlDatabase& db);
std::optional<SecurityMode> ReadSecurityMode(const QSqlDatabase& db, int id);
// The highest OrderID + 1; 1 without modes.
int NextSecurityOrder(const QSqlDatabase& db);
// Adds a mode with the next free ID (highest + 1, 1 for the first) and
// returns that ID; nothing when it failed (nothing written).
std::optional<int> InsertSecurityMode(const QSqlDatabase& db, const SecurityMode& mode);
// Writes order, confirmation and icon of the mode with mode.ID; false when
// there is no such mode or the write failed.
bool UpdateSecurityMode(const QSqlDatabase& db, const SecurityMode& mode);
// Deletes the mode and its command rows together; false (nothing deleted)
// when a statement failed.
bool DeleteSecurityMode(const QSqlDatabase& db, int id);

// The security module's address; nothing when no row is stored.
std::optional<SecurityAddress> ReadSecurityAddress(const QSqlDatabase& db);
// Stores the module's address and moves the mode rows that addressed the old
// module address to the new one (rows addressing other devices stay). The
// address row is written even when the table had none. One transaction;
// false (nothing changed) when a statement failed or a number is outside
// 0-254.
bool SaveSecurityAddress(const QSqlDatabase& db, const SecurityAddress& address);

} // namespace settings
