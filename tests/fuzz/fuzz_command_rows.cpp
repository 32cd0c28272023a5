// Fuzz target: a command list text (as the pages build them from the
// database) split into rows and each row parsed. A row that parses must hold
// exactly the numbers written in it, nothing cut to fit its field, and must
// read back the same when written out again.
#include "core/bus/commands.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

namespace {

// The decimal text of a field as written, without spaces and leading zeros.
QString Written(const QString& field) {
    QString digits = field.trimmed();
    while (digits.size() > 1 && digits.front() == u'0')
        digits.remove(0, 1);
    return digits;
}

void Check(const QString& text) {
    const auto row = bus::ParseCommandRow(text);
    if (!row) return;
    const QStringList f = text.trimmed().split('-');
    const int values[] = {row->SubNetID,       row->DeviceID,        row->CommandTypeID,
                          row->FirstParameter, row->SecondParameter, row->ThirdParameter};
    for (int i = 0; i < 6; ++i)
        if (Written(f[i + 1]) != QString::number(values[i])) __builtin_trap();
    if (row->DelayMS < 0) __builtin_trap();

    const QString again = QStringLiteral("%1-%2-%3-%4-%5-%6-%7-%8")
                              .arg(row->ObjectID)
                              .arg(row->SubNetID)
                              .arg(row->DeviceID)
                              .arg(row->CommandTypeID)
                              .arg(row->FirstParameter)
                              .arg(row->SecondParameter)
                              .arg(row->ThirdParameter)
                              .arg(row->DelayMS);
    const auto back = bus::ParseCommandRow(again);
    if (!back || !(*back == *row)) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString list = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString& row : bus::CommandRows(list))
        Check(row);
    return 0;
}
