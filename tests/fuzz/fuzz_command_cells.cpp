// Fuzz target: the command-row editor's cell texts as an installer types them
// (ten cells separated by '|'). Every command type's normalizing runs on
// them; a row the save accepts must hold values in their ranges and show and
// save again as the same row.
#include "core/data/records.h"
#include "settings/objects/command_row_cells.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

namespace {

// Fills the shared definition lists once, so that the row parsing and normalizing have type,
// status, alarm and mode names to work with; each type's id is its index in the array below.
void FillLists() {
    const char* const types[] = {"Scene",
                                 "Sequence",
                                 "Universal switch",
                                 "Broadcast scene",
                                 "Single channel",
                                 "Broadcast channel",
                                 "Channel with run time",
                                 "Curtain",
                                 "Panel control",
                                 "Music control",
                                 "AC control",
                                 "Security mode",
                                 "Alarm"};
    for (int id = 0; id <= 12; ++id)
        DefinitionLists.ControlTypes.push_back({id, QString::fromLatin1(types[id])});
    DefinitionLists.SwitchStatuses = {{0, "Off"}, {1, "On"}};
    DefinitionLists.CurtainStatuses = {{0, "Stop"}, {1, "Open"}, {2, "Close"}};
    DefinitionLists.SecurityAlarmTypes = {{1, "Fire", 4}, {2, "Burglar", 7}};
    DefinitionLists.SecurityModes = {{1, "Vacation"}, {2, "Away"}};
}

// Cells the save refuses are no failure; a row it accepts must hold its numbers in range, keep a
// remark no longer than the typed one, and survive a round trip through its own cell texts.
void Check(const QStringList& cells) {
    const auto row = settings::RowFromCells(cells);
    if (!row) return;
    if (row->SubNetID > 254 || row->DeviceID > 254 || row->CommandTypeID > 12 || row->DelayMS < 0 ||
        row->DelayMS > 60000 || row->Remark.size() > cells.value(settings::kCellRemark).size())
        __builtin_trap();
    if ((row->CommandTypeID == 5 || row->CommandTypeID == 6) && row->FirstParameter != 255) __builtin_trap();
    // Showing the row and reading it again must give an equal row.
    const auto again = settings::RowFromCells(settings::RowCells(*row));
    if (!again || !(*again == *row)) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Runs FillLists only on the first input, since every input calls this function again.
    static const bool filled = (FillLists(), true);
    (void)filled;
    QStringList cells =
        QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)).split(QLatin1Char('|'));
    // Pads with empty cells, then drops any past the last, so "1|2" still gives a full row.
    while (cells.size() < settings::kCommandCells)
        cells << QString();
    cells = cells.mid(0, settings::kCommandCells);
    Check(cells);
    // Type 13 lies one past the last listed id, so normalizing also meets a type no list names.
    for (int type = 0; type <= 13; ++type) {
        QStringList normalized = cells;
        settings::NormalizeParameters(normalized, type);
        Check(normalized);
    }
    return 0;
}
