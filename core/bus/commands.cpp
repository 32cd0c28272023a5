/*
 * Parses command-list text into rows and runs them on the bus, either once in order or as a
 * confirmed batch that resends unconfirmed rows pass after pass. SendControlCommand maps each
 * row's command type to a request routine. ReplyConfirmsRow checks a queued reply against a row's
 * target, reply operation and parameter bytes. A batch shares ReplyQueue with the dispatcher:
 * while CollectReplies is set, queued replies accumulate there, and BatchRows holds the rows with
 * their Confirmed marks. Waits run through WaitUntil, with predicates that watch the close and
 * cancel flags.
 */
#include "commands.h"

#include "bus_state.h"
#include "operations.h"
#include "requests.h"
#include "wait.h"

#include <QStringList>
#include <limits>

namespace bus {

// A function-local static, so tests can change the timings through the returned reference and
// ResetBusState can restore the defaults.
BatchTiming& Batch() {
    static BatchTiming timing;
    return timing;
}

QStringList CommandRows(const QString& list) {
    QStringList rows = list.split(';');
    // Only a blank last part is dropped. "a;b;" gives two rows, while "a;;b" keeps its empty
    // middle row, which then fails to parse.
    if (!rows.isEmpty() && rows.last().trimmed().isEmpty()) rows.removeLast();
    return rows;
}

namespace {

// A field as a decimal number from 0 to max: digits only (spaces around it
// aside), so a sign, a NUL byte or a number too large for its field is no
// number at all.
std::optional<int> Field(const QString& text, int max) {
    const QString digits = text.trimmed();
    if (digits.isEmpty()) return std::nullopt;
    // The running value is checked after every digit, so a long digit run cannot overflow. For
    // example, "300" in a byte field reaches 300 > 255 and gives nothing.
    qint64 value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value > max) return std::nullopt;
    }
    return int(value);
}

}  // namespace

std::optional<TControlObject> ParseCommandRow(const QString& row) {
    const QStringList f = row.trimmed().split('-');
    // A row with fewer than seven '-'-separated fields, such as "1-1-2-0-5", lacks numeric fields
    // and gives nothing.
    if (f.size() < 7) return std::nullopt;
    // SubNetID, DeviceID and CommandTypeID are bytes; the three parameters 16-bit.
    constexpr int kMax[7] = {0, 0xFF, 0xFF, 0xFF, 0xFFFF, 0xFFFF, 0xFFFF};
    int v[7] = {};
    for (int i = 1; i <= 6; ++i) {
        const auto value = Field(f[i], kMax[i]);
        if (!value) return std::nullopt;
        v[i] = *value;
    }
    TControlObject o;
    // Field 0 is read loosely with toInt and becomes 0 when it is not a number. Only fields 1 to 6
    // must pass Field, so kMax[0] is never used.
    o.ObjectID = f[0].trimmed().toInt();
    o.SubNetID = uint8_t(v[1]);
    o.DeviceID = uint8_t(v[2]);
    o.CommandTypeID = uint8_t(v[3]);
    o.FirstParameter = uint16_t(v[4]);
    o.SecondParameter = uint16_t(v[5]);
    o.ThirdParameter = uint16_t(v[6]);
    // A missing or non-numeric delay becomes 0. A numeric delay out of range, such as 99999, is
    // kept for the caller to drop or clamp.
    o.DelayMS = f.size() > 7 ? Field(f[7], std::numeric_limits<int>::max()).value_or(0) : 0;
    return o;
}

bool ReplyConfirmsRow(const std::vector<uint8_t>& v, const TControlObject& row) {
    // A view too short to hold the first payload byte cannot confirm any row.
    if (v.size() < view::Payload + 1) return false;
    if (v[view::SenderSubnet] != row.SubNetID || v[view::SenderDevice] != row.DeviceID) return false;
    const uint16_t op = ViewOperation(v);
    // Bounded by the copy itself: a queued copy holds the frame's first
    // length-byte bytes, which may be fewer than a header and its CRC.
    const size_t payloadLength = PayloadLength(v);
    // Bytes past the copy read as -1, which never equals a byte value, so a short reply fails the
    // comparison instead of reading out of range.
    auto at = [&](size_t k) -> int { return k < payloadLength ? v[view::Payload + k] : -1; };
    // Matched against the bytes the row's frame actually carried.
    const int p1 = row.FirstParameter & 0xFF;
    const int p2 = row.SecondParameter & 0xFF;
    // Each case checks the reply operation for the type's request. Types 5 and 6 are types 0 and 4
    // with 255 as the first byte. Type 12 compares the high byte of p2 and then its low byte.
    switch (row.CommandTypeID) {
    case 0: return op == ReplyTo(opSceneControl) && at(0) == p1 && at(1) == p2;
    case 5: return op == ReplyTo(opSceneControl) && at(0) == 255 && at(1) == p2;
    case 1: return op == 0x001B && at(0) == p1 && at(1) == p2;
    case 2: return op == 0xE01D && at(0) == p1;
    case 4: return op == 0x0032 && at(0) == p1 && at(1) == 0xF8;
    case 6: return op == 0x0032 && at(0) == 255 && at(1) == 0xF8;
    case 7: return op == 0xE3E1 && at(0) == p1;
    case 8: return op == 0xF117 && at(0) == p1;
    case 9: return op == 0xE3D5 && at(0) == p1;
    case 10: return op == ReplyTo(opAcControl) && at(0) == p1;
    case 11: return op == 0x0105 && at(0) == p1 && at(1) == p2;
    case 12: return op == 0x010D && at(0) == p1 && at(1) == (row.SecondParameter >> 8) && at(2) == p2;
    default: return false;
    }
}

}  // namespace bus

bool SendControlCommand(uint8_t s, uint8_t d, uint8_t type, uint16_t p1, uint16_t p2, uint16_t p3, bool wait,
                        bool retry) {
    // Most types send only the low bytes of p1 and p2. Types 4 and 6 also pass p3 whole, and type
    // 12 passes p2 whole.
    const uint8_t b1 = uint8_t(p1), b2 = uint8_t(p2);
    switch (type) {
    case 0: return SendWaitOp0002(s, d, b1, b2, wait, retry);
    case 1: return SendWaitOp001A(s, d, b1, b2, wait, retry);
    case 2: return SendWaitOpE01C(s, d, b1, b2, wait, retry);
    case 4: return SendWaitOp0031(s, d, b1, b2, p3, wait, retry);
    case 5: return SendWaitOp0002(s, d, 255, b2, wait, retry);
    case 6: return SendWaitOp0031(s, d, 255, b2, p3, wait, retry);
    case 7: return SendWaitOpE3E0(s, d, b1, b2, wait, retry);
    case 8: return SendWaitOpF116(s, d, b1, b2, wait, retry);
    case 9: return SendWaitOpE3D4(s, d, b1, b2, wait, retry);
    case 10: return SendWaitOpE3D8(s, d, b1, b2, wait, retry);
    case 11: return SendWaitOp0104(s, d, b1, b2, wait, retry);
    case 12: return SendWaitOp010C(s, d, b1, p2, 0, 0, wait, retry);
    default: return false;  // 3 (no command) and unknown types send nothing
    }
}

bool SendObjectList(const QString& list, bool wait, bool retry, const bus::Progress& progress) {
    const QStringList rows = bus::CommandRows(list);
    if (progress) progress(0);
    int done = 0;
    for (const QString& text : rows) {
        const auto row = bus::ParseCommandRow(text);
        if (!row) return false;  // a partly run list is not a success
        const bool ok = SendControlCommand(row->SubNetID, row->DeviceID, row->CommandTypeID, row->FirstParameter,
                                           row->SecondParameter, row->ThirdParameter, wait, retry);
        // Without wait, a row's failure is ignored and the list goes on.
        if (wait && !ok) return false;
        ++done;
        // For example, the second of four rows reports 50.
        if (progress) progress(done * 100 / int(rows.size()));
        // A delay outside 0..60000 is dropped rather than clamped. A type-10 row with no delay
        // still pauses for ClimateRowPauseMs.
        int delay = (row->DelayMS >= 0 && row->DelayMS <= bus::kMaxRowDelayMs) ? row->DelayMS : 0;
        if (delay == 0 && row->CommandTypeID == 10) delay = bus::Batch().ClimateRowPauseMs;
        if (delay > 0) bus::WaitUntil([] { return BusCloseFlags.AppClosing; }, delay);
        // This is checked after every row's wait, the last row's included, so an app closing
        // during the list always gives false.
        if (BusCloseFlags.AppClosing) return false;
    }
    return true;
}

namespace {

// Kinds other than 1 to 3 never cancel.
bool BatchCancelled(int kind) {
    switch (kind) {
    case 1: return BusCloseFlags.BatchCancelZone;
    case 2: return BusCloseFlags.BatchCancelMacro;
    case 3: return BusCloseFlags.BatchCancelLighting;
    default: return false;
    }
}

// Recounted on each call, since matching changes Confirmed marks between calls.
int Unconfirmed() {
    int n = 0;
    for (const auto& row : ReplyQueue.BatchRows) n += !row.Confirmed;
    return n;
}

// Marks the rows that the queued replies confirm, oldest reply first;
// matching stops when the batch is cancelled.
void MatchQueue(int cancelKind, const bus::Progress& progress) {
    auto& rows = ReplyQueue.BatchRows;
    // Each unconfirmed row scans the whole queue, and replies are not removed, so one reply can
    // confirm several identical rows.
    for (auto& row : rows) {
        if (BatchCancelled(cancelKind)) return;
        if (row.Confirmed) continue;
        for (const auto& reply : ReplyQueue.ReplyQueue) {
            if (bus::ReplyConfirmsRow(reply, row)) {
                row.Confirmed = true;
                // For example, four rows with three confirmed report 75.
                if (progress) progress(int(rows.size() - size_t(Unconfirmed())) * 100 / int(rows.size()));
                break;
            }
        }
    }
}

struct CollectGuard {
    // Clears CollectReplies on every return from the batch, including cancels and failures.
    ~CollectGuard() { BusCloseFlags.CollectReplies = false; }
};

}  // namespace

bool SendObjectsConfirmed(const QString& list, const bus::Progress& progress, int cancelKind) {
    if (progress) progress(0);
    const QStringList texts = bus::CommandRows(list);
    if (texts.isEmpty()) return false;

    std::vector<TControlObject> rows;
    rows.reserve(size_t(texts.size()));
    for (const QString& text : texts) {
        auto row = bus::ParseCommandRow(text);
        if (!row) return false;  // nothing sent
        // Rows are renumbered 1..n. Delays are clamped rather than dropped, so 70000 becomes
        // 60000.
        row->ObjectID = int(rows.size()) + 1;
        row->DelayMS = std::clamp(row->DelayMS, 0, bus::kMaxRowDelayMs);
        row->Confirmed = false;
        rows.push_back(*row);
    }
    ReplyQueue.BatchRows = std::move(rows);
    // Replies left from an earlier batch are cleared before collecting starts.
    ReplyQueue.ReplyQueue.clear();

    BusCloseFlags.CollectReplies = true;
    CollectGuard collecting;
    const auto& batch = bus::Batch();
    for (int pass = 1; pass <= batch.Passes; ++pass) {
        if (BatchCancelled(cancelKind)) return false;
        for (size_t i = 0; i < ReplyQueue.BatchRows.size(); ++i) {
            if (BatchCancelled(cancelKind)) return false;
            const TControlObject row = ReplyQueue.BatchRows[i];  // a nested batch may replace the rows
            if (row.Confirmed) continue;
            // Sent without waiting or retrying; confirmation comes only from replies matched
            // later.
            SendControlCommand(row.SubNetID, row.DeviceID, row.CommandTypeID, row.FirstParameter,
                               row.SecondParameter, row.ThirdParameter, false, false);
            // The row's delay, cut short by a cancel (the batch then ends at its next check).
            bus::WaitUntil([&] { return BatchCancelled(cancelKind) || BusCloseFlags.AppClosing; },
                           row.DelayMS > 0 ? row.DelayMS : batch.PacingMs);
        }
        if (BatchCancelled(cancelKind) || BusCloseFlags.AppClosing) return false;
        const int total = int(ReplyQueue.BatchRows.size());
        if (progress && total) progress((total - Unconfirmed()) * 100 / total);

        // Wait up to 70 ms per unconfirmed row, ending as soon as all are confirmed.
        const int waitMs = batch.ReplyWaitPerRowMs * Unconfirmed();
        bool cancelled = false;
        // With three unconfirmed rows and the default 70 ms, this wait lasts at most 210 ms. Each
        // check matches the queue again, and cancelled records whether a cancel or close ended the
        // wait.
        bus::WaitUntil(
            [&] {
                if (BatchCancelled(cancelKind) || BusCloseFlags.AppClosing) return cancelled = true;
                MatchQueue(cancelKind, progress);
                return Unconfirmed() == 0;
            },
            waitMs);
        if (cancelled || BatchCancelled(cancelKind)) return false;
        // One last match catches replies that arrived after the wait's final check.
        MatchQueue(cancelKind, progress);
        if (Unconfirmed() == 0) return true;
    }
    // After Passes passes (10 by default) with rows still unconfirmed, the batch fails.
    return false;
}
