// The macro buttons' table: each button's place on the macro buttons page and
// its icon. The buttons' names are in the names file and their command rows
// in the command-row store (object kind 3). Structs in and out, values bound,
// each write in one transaction.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

namespace settings {

struct MacroButton {
    int ID = 0;
    int OrderID = 0;
    QString PicName;
};

// The buttons in page order (OrderID, then ID); empty on failure (logged).
std::vector<MacroButton> ReadMacroButtons(const QSqlDatabase& db);
std::optional<MacroButton> ReadMacroButton(const QSqlDatabase& db, int id);
// The highest OrderID + 1; 1 without buttons.
int NextMacroButtonOrder(const QSqlDatabase& db);
// Adds a button with the next free ID (highest + 1, 1 for the first) and
// returns that ID; nothing when it failed.
std::optional<int> InsertMacroButton(const QSqlDatabase& db, const MacroButton& button);
// Writes order and icon of the button with button.ID; false when there is no
// such button or the write failed.
bool UpdateMacroButton(const QSqlDatabase& db, const MacroButton& button);
// Deletes the button and its command rows together; false (nothing deleted)
// when a statement failed.
bool DeleteMacroButton(const QSqlDatabase& db, int id);

} // namespace settings
