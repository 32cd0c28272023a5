/*
 * Reads and writes the NeededID flags of the two home-button tables. Table maps a section to its
 * table, and Write updates one row per button, stopping at the first failure. SaveHomeButtons runs
 * both writes inside one transaction and commits only when both succeed.
 */
#include "home_buttons_store.h"

#include "preferences_log.h"

#include "core/data/database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace preferences {

namespace {

QString Table(HomeSection section) {
    return section == HomeSection::Communication ? QStringLiteral("Communication_buttons_define")
                                                 : QStringLiteral("MacroButtons_define");
}

bool Write(const QSqlDatabase& db, HomeSection section, const std::vector<HomeButton>& buttons) {
    QSqlQuery query(db);
    for (const HomeButton& button : buttons) {
        if (!data::PrepareExec(query,
                               QStringLiteral("update %1 set NeededID=? where ID=?").arg(Table(section)),
                               {button.Needed ? 1 : 0, button.ID})) {
            qCWarning(lcPreferences) << "home buttons not saved:" << query.lastError().text();
            return false;
        }
    }
    return true;
}

} // namespace

std::vector<HomeButton> ReadHomeButtons(const QSqlDatabase& db, HomeSection section) {
    std::vector<HomeButton> buttons;
    QSqlQuery query(db);
    if (!data::PrepareExec(
            query, QStringLiteral("select ID, NeededID from %1 order by OrderID").arg(Table(section)))) {
        qCWarning(lcPreferences) << "home buttons not read:" << query.lastError().text();
        return buttons;
    }
    while (query.next())
        buttons.push_back({query.value(0).toInt(), query.value(1).toInt() == 1});
    return buttons;
}

bool SaveHomeButtons(const QSqlDatabase& db, const std::vector<HomeButton>& communication,
                     const std::vector<HomeButton>& macro) {
    data::Transaction t(db);
    // The && chain stops at the first false, so commit is reached only after both sections are
    // written; otherwise t is left uncommitted.
    return Write(db, HomeSection::Communication, communication) && Write(db, HomeSection::Macro, macro) &&
           t.commit();
}

} // namespace preferences
