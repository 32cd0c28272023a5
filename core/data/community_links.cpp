/*
 * Reads and edits the community link tables through the shared database helpers. Table names are
 * spliced into the SQL text, so every write first checks the name against CommunityLinkTable's
 * fixed list, and ReadLinks checks it with IsPlainName. Captions, addresses and order go in as
 * bound values. Each write runs inside a Transaction that rolls back when it is destroyed without
 * a commit, so an early return keeps nothing.
 */
#include "community_links.h"

#include "data_log.h"
#include "database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <iterator>

namespace data {

namespace {

// Only the categories' tables are written, and only captions that fit.
bool IsLinkTable(const QString& table) {
    // Walks the ids from 1 until CommunityLinkTable returns an empty name, so the check follows
    // the table array without a separate count; the comparison is case-sensitive.
    for (int id = 1; !CommunityLinkTable(id).isEmpty(); ++id)
        if (CommunityLinkTable(id) == table) return true;
    return false;
}

bool Writable(const QString& table, const Link& link) {
    // Remark.size() counts UTF-16 units: a 20-character caption passes, and one of 21 is refused
    // before any SQL runs.
    return IsLinkTable(table) && link.Remark.size() <= kLinkRemarkLength;
}

} // namespace

QString CommunityLinkTable(int categoryID) {
    static const char* const tables[] = {"Community_News",
                                         "Community_Shopping",
                                         "Community_RentAndLease",
                                         "Community_LostAndFound",
                                         "Community_SocialNetworking",
                                         "Community_OnlineTV",
                                         "Community_Weather",
                                         "Community_Bills"};
    // Categories are 1-based: 1 gives Community_News, 8 gives Community_Bills, and 0 or 9 gives an
    // empty name.
    if (categoryID < 1 || categoryID > int(std::size(tables))) return {};
    return QString::fromLatin1(tables[categoryID - 1]);
}

std::vector<Link> ReadLinks(const QSqlDatabase& db, const QString& table, LinkOrder order) {
    std::vector<Link> links;
    QSqlQuery query(db);
    // ByOrderID settles equal OrderIDs by ID, so the order stays the same from one read to the
    // next.
    const QString orderBy = order == LinkOrder::ByID ? QStringLiteral("ID") : QStringLiteral("OrderID, ID");
    if (!IsPlainName(table) ||
        !PrepareExec(
            query,
            QStringLiteral("select ID, Remark, URL, OrderID from %1 order by %2").arg(table, orderBy))) {
        qCWarning(lcData) << "links of" << table << ":" << query.lastError().text();
        return links;
    }
    while (query.next())
        links.push_back({query.value(0).toInt(), query.value(1).toString(), query.value(2).toString(),
                         query.value(3).toInt()});
    return links;
}

std::optional<int> InsertLink(const QSqlDatabase& db, const QString& table, const Link& link) {
    if (!Writable(table, link)) return std::nullopt;
    // Leaving without commit destroys t, which rolls the insert back.
    Transaction t(db);
    QSqlQuery query(db);
    if (!PrepareExec(query, QStringLiteral("insert into %1(Remark,URL,OrderID) values(?,?,?)").arg(table),
                     {link.Remark, link.URL, link.OrderID})) {
        qCWarning(lcData) << "link not added to" << table << ":" << query.lastError().text();
        return std::nullopt;
    }
    // The ID is read before the commit; if the commit fails, nothing is returned even though an ID
    // was handed out.
    const int id = query.lastInsertId().toInt();
    if (!t.commit()) return std::nullopt;
    return id;
}

bool UpdateLink(const QSqlDatabase& db, const QString& table, const Link& link) {
    if (!Writable(table, link)) return false;
    Transaction t(db);
    QSqlQuery query(db);
    if (!PrepareExec(query, QStringLiteral("update %1 set Remark=?, URL=?, OrderID=? where ID=?").arg(table),
                     {link.Remark, link.URL, link.OrderID, link.ID})) {
        qCWarning(lcData) << "link not changed in" << table << ":" << query.lastError().text();
        return false;
    }
    return t.commit();
}

bool DeleteLink(const QSqlDatabase& db, const QString& table, int id) {
    // Only the table name is checked; deleting an ID that does not exist still commits and returns
    // true.
    if (!IsLinkTable(table)) return false;
    Transaction t(db);
    QSqlQuery query(db);
    if (!PrepareExec(query, QStringLiteral("delete from %1 where ID=?").arg(table), {id})) {
        qCWarning(lcData) << "link not deleted from" << table << ":" << query.lastError().text();
        return false;
    }
    return t.commit();
}

} // namespace data
