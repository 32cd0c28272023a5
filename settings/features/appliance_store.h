// The appliances of the appliance page: each one's place and picture. A
// deleted appliance keeps its row (IsLoad 0) with its schedules, picture and
// name, so its ID is never given out again; its command rows go. The names
// are in the names file, the command rows in the command-row store (object
// kind 14: appliance and on/off action). Structs in and out, values bound.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace settings {

struct Appliance {
    int ID = 0;
    int OrderID = 0;
    QString PicName;
};

// The appliances in use (IsLoad not 0) in page order; empty on failure.
std::vector<Appliance> ReadAppliances(const QSqlDatabase& db);
std::optional<Appliance> ReadAppliance(const QSqlDatabase& db, int id);
// The proposed Order ID of a new appliance: the highest + 1, where an empty
// table counts as 1 (so the first appliance is proposed 2).
int NextApplianceOrder(const QSqlDatabase& db);
// Adds an appliance in use with the highest ApplianceID of all rows + 1 (1
// for the first); its ID, or nothing when it failed.
std::optional<int> InsertAppliance(const QSqlDatabase& db, const Appliance& appliance);
bool UpdateAppliance(const QSqlDatabase& db, const Appliance& appliance);
// Deletes the appliance's command rows and marks it deleted (IsLoad 0), in
// one transaction.
bool DeleteAppliance(const QSqlDatabase& db, int id);
// The on/off action IDs in the order the table gives them.
std::vector<int> ReadOnOffTypes(const QSqlDatabase& db);

} // namespace settings
