// Command lists as pages keep and run them: the command list text of a
// button read from its command-row table, and the confirmed batch of a page
// whose touches may nest.
#pragma once

#include "core/bus/commands.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

namespace page {

// The command list text of the rows a SELECT yields, whose first eight
// columns are ObjectID, SubNetID, DeviceID, CommandTypeID, FirstParameter,
// SecondParameter, ThirdParameter, DelayMS: each row's fields joined by '-',
// rows joined by ';', in the query's order. Empty when there is no row or the
// query fails (logged).
QString ReadCommandListText(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});

// One touch's confirmed batch on a page whose batches watch a cancel flag
// (kind 1 BatchCancelZone, 2 BatchCancelMacro, 3 BatchCancelLighting):
//
//   page::ConfirmedBatch batch(2);   // takes the kind over
//   const bool ok = batch.Run(list, progress);
//
// Taking over: when a batch of the kind is still running (its flag is
// clear), the flag is set and events run for bus::Batch().TakeOverWaitMs, so
// that the running batch ends at its next check once this touch's handler has
// returned; then the flag is cleared for this batch. A second touch during a
// running batch thus runs completely, and the first one then reports
// failure. However the touch ends, the destructor sets the flag again: the
// kind is idle.
class ConfirmedBatch {
  public:
    explicit ConfirmedBatch(int cancelKind);
    ~ConfirmedBatch();
    ConfirmedBatch(const ConfirmedBatch&) = delete;
    ConfirmedBatch& operator=(const ConfirmedBatch&) = delete;

    // SendObjectsConfirmed with the list, the progress display and the kind.
    bool Run(const QString& list, const bus::Progress& progress) const;

  private:
    int kind_;
    bool* flag_; // null for a kind without a flag
};

} // namespace page
