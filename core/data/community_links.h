// The community link lists (Community_News, Community_Bills ...): caption,
// address and order of each link, read by the community pages and edited by
// the settings. Table names come only from the fixed list of link tables;
// captions and addresses are bound values, stored as typed.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

namespace data {

struct Link {
    int ID = 0;
    QString Remark;
    QString URL;
    int OrderID = 0;
};

// The longest caption the link tables hold.
inline constexpr int kLinkRemarkLength = 20;

// The link table of a community category (1 news ... 8 bills); empty for any
// other category.
QString CommunityLinkTable(int categoryID);

// How a link list is ordered: by OrderID (the link pages and the settings)
// or by ID, the order the links were added in (the weather page's cities).
enum class LinkOrder { ByOrderID, ByID };

// The links of a table in ascending order (OrderID, then ID, unless told);
// empty when the read fails.
std::vector<Link> ReadLinks(const QSqlDatabase& db, const QString& table,
                            LinkOrder order = LinkOrder::ByOrderID);
// Adds a link (its ID given by the table); nothing when it failed or the
// caption is longer than the column.
std::optional<int> InsertLink(const QSqlDatabase& db, const QString& table, const Link& link);
// Changes the caption, address and order of link.ID.
bool UpdateLink(const QSqlDatabase& db, const QString& table, const Link& link);
bool DeleteLink(const QSqlDatabase& db, const QString& table, int id);

} // namespace data
