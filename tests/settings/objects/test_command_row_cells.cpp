// The editor's cell texts without widgets: what a stored row shows, how a
// type change fits the parameters, and the conversions and refusals of a
// save.
#include "../settings_test.h"

#include "settings/objects/command_row_cells.h"

using namespace settings;
using settingstest::SettingsTest;

namespace {

class CommandRowCells : public SettingsTest {};

TControlObject Row(int type, int p1, int p2, int p3) {
    TControlObject r;
    r.ObjectID = 4;
    r.OrderID = 2;
    r.Remark = "Bob's lamp";
    r.SubNetID = 1;
    r.DeviceID = 12;
    r.CommandTypeID = uint8_t(type);
    r.FirstParameter = uint16_t(p1);
    r.SecondParameter = uint16_t(p2);
    r.ThirdParameter = uint16_t(p3);
    r.DelayMS = 250;
    return r;
}

TEST_F(CommandRowCells, AStoredRowShowsAndSavesAsItWas) {
    struct Case {
        TControlObject row;
        QString first, second, runTime;
    };
    const Case cases[] = {
        {Row(0, 3, 2, 0), "3(Area)", "2(Scene)", "N/A"},
        {Row(2, 5, 1, 0), "5(Switch)", "On(State)", "N/A"},
        {Row(3, 0, 0, 0), "0", "0", "N/A"},
        {Row(4, 2, 75, 150), "2(Channel)", "75(Level)", "2:30(Run time)"},
        {Row(5, 255, 3, 0), "All channels", "3(Scene)", "N/A"},
        {Row(6, 255, 40, 61), "Channel", "40(Level)", "1:1(Run time)"},
        {Row(7, 1, 2, 0), "1(Switch)", "Close(State)", "N/A"},
        {Row(12, 1, 7, 0), "1(Area)", "Burglar(Alarm type)", "N/A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.row.CommandTypeID));
        const QStringList cells = RowCells(c.row);
        EXPECT_EQ(cells[kCellFirst], c.first);
        EXPECT_EQ(cells[kCellSecond], c.second);
        EXPECT_EQ(cells[kCellRunTime], c.runTime);
        EXPECT_EQ(RowFromCells(cells), c.row);
    }
}

// Run time m:s in seconds ("N/A" 0); types 5 and 6 always 255 as first
// parameter; statuses by name.
TEST_F(CommandRowCells, SaveConversions) {
    QStringList cells = RowCells(Row(4, 2, 75, 0));
    cells[kCellRunTime] = "2:30(Run time)";
    EXPECT_EQ(RowFromCells(cells)->ThirdParameter, 150);
    cells[kCellRunTime] = "N/A";
    EXPECT_EQ(RowFromCells(cells)->ThirdParameter, 0);

    for (int type : {5, 6}) {
        QStringList fixed = RowCells(Row(type, 255, 3, 0));
        fixed[kCellFirst] = "17";
        EXPECT_EQ(RowFromCells(fixed)->FirstParameter, 255) << type;
    }
    QStringList curtain = RowCells(Row(7, 1, 0, 0));
    curtain[kCellSecond] = "Open(State)";
    EXPECT_EQ(RowFromCells(curtain)->SecondParameter, 1);
    // Only channel commands (4, 6) carry a run time; whatever the cell holds,
    // another type is saved with 0 (a row read back shows what was saved).
    for (const char* runTime : {"1:30(Run time)", "N/A:5"}) {
        curtain[kCellRunTime] = runTime;
        EXPECT_EQ(RowFromCells(curtain)->ThirdParameter, 0) << runTime;
    }
}

TEST_F(CommandRowCells, SaveRefusesWhatTheDatabaseWouldStoreSilently) {
    struct Case {
        int cell;
        QString text;
        CellError error;
    };
    const Case cases[] = {
        {kCellOrderID, "x2", CellError::OrderID},
        {kCellOrderID, "", CellError::OrderID},
        {kCellType, "Teleport", CellError::Type},
        {kCellSecond, "Sideways(State)", CellError::Status},
        {kCellDelay, "70000", CellError::Delay},
        {kCellSubNetID, "255", CellError::Address},
        {kCellFirst, "abc(Switch)", CellError::Parameter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QStringList cells = RowCells(Row(7, 1, 2, 0));
        cells[c.cell] = c.text;
        CellError error = CellError::None;
        EXPECT_FALSE(RowFromCells(cells, &error));
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(CommandRowCells, NormalizeFitsTheParametersToTheType) {
    // A channel row becomes a curtain row: the level turns into curtain state 0,
    // the run time goes.
    QStringList cells = RowCells(Row(4, 2, 75, 150));
    NormalizeParameters(cells, 7);
    EXPECT_EQ(cells[kCellFirst], "2(Switch)");
    EXPECT_EQ(cells[kCellSecond], "Stop(State)");
    EXPECT_EQ(cells[kCellRunTime], "N/A");
    cells[kCellType] = "Curtain";
    EXPECT_EQ(RowFromCells(cells)->SecondParameter, 0);

    // Back to a channel: a first parameter of 0 becomes 1, the run time 0:0.
    cells = RowCells(Row(3, 0, 0, 0));
    NormalizeParameters(cells, 4);
    EXPECT_EQ(cells[kCellFirst], "1(Channel)");
    EXPECT_EQ(cells[kCellSecond], "0(Level)");
    EXPECT_EQ(cells[kCellRunTime], "0:0(Run time)");
    // A switch row keeps a known state and replaces an unknown one by the first.
    cells = RowCells(Row(0, 3, 9, 0));
    NormalizeParameters(cells, 2);
    EXPECT_EQ(cells[kCellSecond], "Off(State)");
    // Types 5 and 6 show their fixed first-parameter text.
    NormalizeParameters(cells, 5);
    EXPECT_EQ(cells[kCellFirst], "All channels");
}

} // namespace
