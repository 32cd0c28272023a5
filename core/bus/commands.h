// Command lists: the actions installers give to buttons, scenes, moods, macros
// and schedules, turned into bus requests.
//
// A command list text holds rows separated by ';', each row's fields by '-':
// ObjectID, SubNetID, DeviceID, CommandTypeID, FirstParameter,
// SecondParameter, ThirdParameter, DelayMS (further fields are ignored).
#pragma once

#include "frame.h"
#include "bus_records.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace bus {

constexpr int kMaxRowDelayMs = 60000;

// A progress display (a page's gauge): called with 0..100. The first call of
// a confirmed batch also makes the gauge visible.
using Progress = std::function<void(int percent)>;

// One row parsed from a command list text. Nothing when fields 2 to 7 are not
// all decimal numbers within their field's range (an empty row included):
// SubNetID, DeviceID and CommandTypeID 0-255, the parameters 0-65535; a sign
// or a NUL byte makes a field no number. DelayMS is kept as written (0 when it
// is not such a number); callers apply their own range rule.
std::optional<TControlObject> ParseCommandRow(const QString& row);

// The rows of a command list text: its ';'-separated parts, a trailing ';'
// ignored.
QStringList CommandRows(const QString& list);

// Timing of the confirmed batch; tests may shorten the reply wait.
struct BatchTiming {
    int PacingMs = 10;        // between sends of a row without a delay of its own
    int ReplyWaitPerRowMs = 70;
    int Passes = 10;
    int ClimateRowPauseMs = 10;  // after a type-10 row without a delay in a plain list
    int TakeOverWaitMs = 1000;   // a page's second batch, after cancelling its first (page::ConfirmedBatch)
};
BatchTiming& Batch();

// Whether a queued reply confirms a row of a batch. The reply is a frame view
// or the dispatcher's copy of one (its first view[0] bytes); only the payload
// bytes that it holds are read.
bool ReplyConfirmsRow(const std::vector<uint8_t>& view, const TControlObject& row);

}  // namespace bus

// Runs one row: the request routine of its command type with the same target,
// parameters and flags. Type 3 and unknown types send nothing and give false.
bool SendControlCommand(uint8_t subnet, uint8_t device, uint8_t commandType, uint16_t p1, uint16_t p2,
                        uint16_t p3, bool wait, bool retry);

// Runs a whole list once, row by row with each row's delay (0-60000 ms,
// otherwise none). With wait set it stops at the first row that fails and
// returns false. A row that does not parse ends the list with false; nothing
// after it is sent.
bool SendObjectList(const QString& list, bool wait, bool retry, const bus::Progress& progress = {});

// Runs a list as a confirmed batch: sends every unconfirmed row without
// waiting, collects the replies, marks the confirmed rows and repeats, up to
// ten passes. cancelKind 1, 2, 3 watch BatchCancelZone, BatchCancelMacro,
// BatchCancelLighting; a set flag ends the batch with false.
bool SendObjectsConfirmed(const QString& list, const bus::Progress& progress, int cancelKind);
