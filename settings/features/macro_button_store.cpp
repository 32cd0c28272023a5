/*
 * Reads and writes the Macro_Buttons table with bound values. Reads map each row onto a
 * MacroButton, reading a null OrderID as 0 and a null PicName as empty. Each write opens a
 * data::Transaction first and returns before commit when any statement fails. New IDs and the
 * suggested order are each the highest stored value plus one.
 */
#include "macro_button_store.h"

#include "features_log.h"

#include "core/data/database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace settings {

namespace {

// One shared select list, so full and single reads map columns 0 to 2 onto ID, OrderID and PicName
// the same way.
const QString kColumns =
    QStringLiteral("select ID, ifnull(OrderID, 0), ifnull(PicName, '') from Macro_Buttons");

} // namespace

std::vector<MacroButton> ReadMacroButtons(const QSqlDatabase& db) {
    std::vector<MacroButton> buttons;
    QSqlQuery query(db);
    // Ordered by OrderID, with ID breaking ties; for example, two buttons with order 2 come in ID
    // order.
    if (!data::PrepareExec(query, kColumns + QStringLiteral(" order by OrderID, ID"))) {
        Fail(query, "the macro buttons could not be read:");
        return buttons;
    }
    while (query.next())
        buttons.push_back({query.value(0).toInt(), query.value(1).toInt(), query.value(2).toString()});
    return buttons;
}

std::optional<MacroButton> ReadMacroButton(const QSqlDatabase& db, int id) {
    QSqlQuery query(db);
    if (!data::PrepareExec(query, kColumns + QStringLiteral(" where ID=?"), {id})) {
        Fail(query, "the macro button could not be read:");
        return std::nullopt;
    }
    // An ID with no row gives nothing, without a log entry.
    if (!query.next()) return std::nullopt;
    return MacroButton{query.value(0).toInt(), query.value(1).toInt(), query.value(2).toString()};
}

int NextMacroButtonOrder(const QSqlDatabase& db) {
    QSqlQuery query(db);
    if (!data::PrepareExec(query, QStringLiteral("select ifnull(max(OrderID), 0) + 1 from Macro_Buttons")) ||
        !query.next())
        return 1;
    return query.value(0).toInt();
}

std::optional<int> InsertMacroButton(const QSqlDatabase& db, const MacroButton& button) {
    data::Transaction transaction(db);
    QSqlQuery query(db);
    // The next ID is read inside the transaction together with the insert. For example, IDs 1, 2
    // and 5 give 6; gaps are not reused.
    if (!data::PrepareExec(query, QStringLiteral("select ifnull(max(ID), 0) + 1 from Macro_Buttons")) ||
        !query.next()) {
        Fail(query, "the next macro button ID could not be read:");
        return std::nullopt;
    }
    const int id = query.value(0).toInt();
    if (!data::PrepareExec(query,
                           QStringLiteral("insert into Macro_Buttons(ID,OrderID,PicName) values(?,?,?)"),
                           {id, button.OrderID, button.PicName})) {
        Fail(query, "the macro button could not be added:");
        return std::nullopt;
    }
    // A failed commit also returns nothing, so an ID is returned only for a committed row.
    if (!transaction.commit()) return std::nullopt;
    return id;
}

bool UpdateMacroButton(const QSqlDatabase& db, const MacroButton& button) {
    data::Transaction transaction(db);
    QSqlQuery query(db);
    if (!data::PrepareExec(query, QStringLiteral("update Macro_Buttons set PicName=?, OrderID=? where ID=?"),
                           {button.PicName, button.OrderID, button.ID}))
        return Fail(query, "the macro button could not be saved:");
    // No row matched the ID. The transaction is left uncommitted and false is returned.
    if (query.numRowsAffected() != 1) {
        qCWarning(lcFeatures) << "macro button" << button.ID << "is no longer stored";
        return false;
    }
    return transaction.commit();
}

bool DeleteMacroButton(const QSqlDatabase& db, int id) {
    data::Transaction transaction(db);
    QSqlQuery query(db);
    // The command rows are deleted first and then the button, both inside the one transaction, so
    // a failed statement commits neither.
    if (!data::PrepareExec(query, QStringLiteral("delete from Macro_Buttons_Objects where MacroButtonsID=?"),
                           {id}))
        return Fail(query, "the macro button's rows could not be deleted:");
    if (!data::PrepareExec(query, QStringLiteral("delete from Macro_Buttons where ID=?"), {id}))
        return Fail(query, "the macro button could not be deleted:");
    return transaction.commit();
}

} // namespace settings
