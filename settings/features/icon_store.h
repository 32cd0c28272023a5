// The icons offered for the buttons of the security modes and the macro
// buttons: one table of picture names per kind, in ID order. An uploaded
// icon is added once.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace settings {

enum class IconTable {
    Security,     // Macro_Security_ICON
    MacroButtons, // Macro_Buttons_Icon
    Appliances    // the pictures of every appliance row (Macro_Appliance), deleted ones too
};

// The offered icons in ID order; empty on failure (logged).
QStringList ReadIcons(const QSqlDatabase& db, IconTable table);
// Adds the picture name unless the table has it already; false when a
// statement failed. The appliances' pictures are offered through their rows:
// nothing is added for them.
bool AddIcon(const QSqlDatabase& db, IconTable table, const QString& picName);

} // namespace settings
