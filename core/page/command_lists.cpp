/*
 * Turns a button's command rows into list text and ties a confirmed batch to the cancel flag of
 * its kind. The constructor takes the flag over, Run sends the list under that kind, and the
 * destructor marks the kind idle again. The batch object's lifetime must therefore span the whole
 * send.
 */
#include "command_lists.h"

#include "page_log.h"

#include "core/bus/bus_state.h"
#include "core/bus/wait.h"
#include "core/data/database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace page {

QString ReadCommandListText(const QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!data::PrepareExec(query, sql, values)) {
        qCWarning(lcPage) << "command rows not read:" << query.lastError().text();
        return {};
    }
    QStringList rows;
    while (query.next()) {
        QStringList fields;
        // Each column is read as an integer, so a row 5,1,20,2,3,100,0,0 becomes
        // "5-1-20-2-3-100-0-0"; a null or non-numeric column reads as 0.
        for (int i = 0; i < 8; ++i)
            fields << QString::number(query.value(i).toLongLong());
        rows << fields.join(QLatin1Char('-'));
    }
    return rows.join(QLatin1Char(';'));
}

namespace {

bool* CancelFlag(int kind) {
    switch (kind) {
    case 1:
        return &BusCloseFlags.BatchCancelZone;
    case 2:
        return &BusCloseFlags.BatchCancelMacro;
    case 3:
        return &BusCloseFlags.BatchCancelLighting;
    default:
        return nullptr;
    }
}

} // namespace

ConfirmedBatch::ConfirmedBatch(int cancelKind) : kind_(cancelKind), flag_(CancelFlag(cancelKind)) {
    if (!flag_) return;
    // Setting the flag asks the running batch to stop. The wait gives it time to stop, but it ends
    // early if the application starts closing.
    if (!*flag_) {
        // Another batch of this kind is running further down the stack.
        *flag_ = true;
        bus::WaitUntil([] { return BusCloseFlags.AppClosing; }, bus::Batch().TakeOverWaitMs);
    }
    *flag_ = false;
}

ConfirmedBatch::~ConfirmedBatch() {
    if (flag_) *flag_ = true;
}

bool ConfirmedBatch::Run(const QString& list, const bus::Progress& progress) const {
    return SendObjectsConfirmed(list, progress, kind_);
}

} // namespace page
