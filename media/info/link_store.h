// The community link lists (Community_News, Community_Bills ...): caption,
// address and order of each link. Table names come only from the fixed list
// of link tables.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <vector>

namespace info {

struct Link {
    int ID = 0;
    QString Remark;
    QString URL;
    int OrderID = 0;
};

// The links of a table by ascending OrderID; empty when the read fails.
std::vector<Link> ReadLinks(const QSqlDatabase& db, const QString& table);

} // namespace info
