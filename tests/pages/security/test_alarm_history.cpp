// The alarm history page against the simulated module's two logs: the
// search by dates, the download from the last record down, what is stored
// and what the list shows.
#include "security_test.h"

#include <QDateEdit>
#include <QProgressBar>

using namespace securitytest;

namespace {

using Record = busdev::SecurityModule::LogRecord;

// A record of the module's log dated in 2026.
Record At(int month, int day, int hour, int minute, int second, int zone, const std::string& remark = "Alarm",
          int type = 1, int channel = 2) {
    Record r;
    // The fields go zone, two-digit year, month, day, hour, minute, second, subnet, device, alarm
    // type, channel. The year is always 26, the same 26 that the search's date range carries.
    r.fields = {uint8_t(zone),   26,      uint8_t(month), uint8_t(day),  uint8_t(hour),   uint8_t(minute),
                uint8_t(second), kSubnet, kModule,        uint8_t(type), uint8_t(channel)};
    r.remark = remark;
    return r;
}

class AlarmHistory : public SecurityTest {
  protected:
    // Both logs are replaced under the simulator's lock, the same way every other change to the
    // module's state is made in these tests.
    void Logs(std::vector<Record> first, std::vector<Record> second) {
        auto lock = sim->Lock();
        module->log = std::move(first);
        module->log2 = std::move(second);
    }
    TfrmAlarmHistory* OpenHistory() {
        StartDevices();
        return page = Open<TfrmAlarmHistory>();
    }
    // Reads the first two payload bytes as a big-endian record number. For example, {0, 5} gives
    // 5.
    std::vector<int> Requested(uint16_t op) const {
        std::vector<int> numbers;
        for (const auto& r : Sent(op))
            numbers.push_back(r.payload.at(0) << 8 | r.payload.at(1));
        return numbers;
    }
    // Joins the first eight columns of each row with '|' and the rows with newlines, so a single
    // comparison checks both the order and the content.
    std::string Shown() const {
        QStringList rows;
        for (int i = 0; i < page->lsv->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < 8; ++c)
                cells << page->lsv->topLevelItem(i)->text(c);
            rows << cells.join('|');
        }
        return rows.join('\n').toStdString();
    }
    // Sorted by date and then time, so the expected lines are in ascending order whatever order
    // the rows were inserted in.
    std::string Stored() const {
        return Rows("Macro_Security_Alarm_History",
                    {"AlarmDate", "AlarmHour", "AlarmMinute", "AlarmSecond", "ZoneID", "Remark"},
                    "AlarmDate,AlarmHour,AlarmMinute,AlarmSecond")
            .join('\n')
            .toStdString();
    }
    static std::string Lines(const QStringList& lines) { return lines.join('\n').toStdString(); }

    TfrmAlarmHistory* page = nullptr;
};

TEST_F(AlarmHistory, SearchReadsBothLogsLastToFirstAndStoresOnlyNewRecords) {
    // The first log's 1 November record lies outside the default week. The second log repeats the
    // first log's 14 December record.
    Logs({At(11, 1, 8, 0, 0, 9), At(12, 10, 8, 0, 0, 1), At(12, 12, 9, 5, 7, 2), At(12, 14, 10, 0, 0, 3),
          At(12, 15, 23, 59, 59, 4)},
         {At(12, 11, 12, 0, 0, 5), At(12, 14, 10, 0, 0, 3)}); // the second log holds one of the first's too
    // Stored by an earlier search.
    Sql("insert into Macro_Security_Alarm_History (AlarmDate, AlarmHour, AlarmMinute, AlarmSecond, ZoneID,"
        " SubnetID, DeviceID, ChannelNo, AlarmTypeID, Remark) values ('2026-12-12', 9, 5, 7, 2, 1, 60, 2, 1, "
        "'old')");
    OpenHistory();
    // A week up to today (the harness's clock: 16 December 2026).
    EXPECT_EQ(page->dateFrom->date(), QDate(2026, 12, 9));
    EXPECT_EQ(page->dateTo->date(), QDate(2026, 12, 16));

    Click(page->imgSearch);
    // 0x0138 and 0x0174 ask for the date range of the first log and the second log. The payload is
    // the from-date and then the to-date, each as year, month, day: 26-12-9 to 26-12-16.
    for (uint16_t op : {0x0138, 0x0174}) {
        const auto range = Sent(op);
        ASSERT_EQ(range.size(), 1u) << op;
        EXPECT_EQ(range[0].targetDevice, kModule);
        EXPECT_EQ(range[0].payload, (std::vector<uint8_t>{26, 12, 9, 26, 12, 16})) << op;
    }
    // The first log is read from record 5 down to 2; the November record, number 1, is never asked
    // for. The second log is read as 2, then 1.
    EXPECT_EQ(Requested(0x013A), (std::vector<int>{5, 4, 3, 2}));
    EXPECT_EQ(Requested(0x0176), (std::vector<int>{2, 1}));
    // The 14 December record that appears in both logs is stored once. The 12 December row keeps
    // its earlier remark 'old' instead of taking the downloaded 'Alarm'.
    const std::string stored =
        Lines({"2026-12-10|8|0|0|1|Alarm", "2026-12-11|12|0|0|5|Alarm", "2026-12-12|9|5|7|2|old",
               "2026-12-14|10|0|0|3|Alarm", "2026-12-15|23|59|59|4|Alarm"});
    EXPECT_EQ(Stored(), stored);
    // The list runs newest first and is numbered from 1. Time fields are not padded, so 10:0:0.
    // Alarm type 1 shows as "Burglar", followed by the subnet, device and channel.
    const std::string shown =
        Lines({"1|15-12-2026 23:59:59|4|Burglar|Alarm|1|60|2", "2|14-12-2026 10:0:0|3|Burglar|Alarm|1|60|2",
               "3|12-12-2026 9:5:7|2|Burglar|old|1|60|2", "4|11-12-2026 12:0:0|5|Burglar|Alarm|1|60|2",
               "5|10-12-2026 8:0:0|1|Burglar|Alarm|1|60|2"});
    EXPECT_EQ(Shown(), shown);
    EXPECT_TRUE(page->memo->toPlainText().isEmpty());
    EXPECT_TRUE(page->Gauge1->isHidden());
    EXPECT_TRUE(page->imgSearch->isEnabled());

    // The same search again stores nothing twice.
    sim->ClearJournal();
    Click(page->imgSearch);
    // The records are downloaded again; only storing skips the ones already there.
    EXPECT_EQ(Requested(0x013A).size(), 4u);
    EXPECT_EQ(Stored(), stored);
    EXPECT_EQ(Shown(), shown);
}

TEST_F(AlarmHistory, AToDateBeforeTheFromDateSendsNothing) {
    Sql("insert into Macro_Security_Alarm_History (AlarmDate, AlarmHour, AlarmMinute, AlarmSecond, ZoneID,"
        " SubnetID, DeviceID, ChannelNo, AlarmTypeID, Remark) values ('2026-12-12', 9, 5, 7, 2, 1, 60, 2, 1, "
        "'x')");
    OpenHistory();
    // A memo line and a filled list are set up so the test can show that the search clears both
    // before it checks the dates.
    page->AddMemo("earlier");
    page->ShowStoredHistory(QDate(2026, 12, 1), QDate(2026, 12, 31));
    ASSERT_EQ(page->lsv->topLevelItemCount(), 1);
    page->dateFrom->setDate(QDate(2026, 12, 16));
    page->dateTo->setDate(QDate(2026, 12, 15));
    Click(page->imgSearch);
    EXPECT_TRUE(page->memo->toPlainText().isEmpty());
    EXPECT_EQ(page->lsv->topLevelItemCount(), 0);
    Flush();
    EXPECT_TRUE(Sent(0x0138).empty());
    EXPECT_TRUE(Sent(0x0174).empty());
}

TEST_F(AlarmHistory, RemarksAreStoredAsSentAndImpossibleRecordsSkipped) {
    // The test covers a quote in a remark, 30 February, hour 24, and control characters in a
    // remark. The stored rows show the quote kept and the control characters dropped.
    Logs({At(12, 10, 8, 0, 0, 1, "Door 'A' open"), At(2, 30, 10, 0, 0, 2, "30 February"),
          At(12, 11, 24, 0, 0, 3, "Hour 24"), At(12, 12, 7, 30, 0, 4, "Bell\a\x01 rang\r\n")},
         {});
    OpenHistory();
    // The from-date moves back to 1 February so the 30 February record falls inside the range.
    page->dateFrom->setDate(QDate(2026, 2, 1));
    Click(page->imgSearch);
    EXPECT_EQ(Requested(0x013A), (std::vector<int>{4, 3, 2, 1})); // the download goes on past both
    EXPECT_TRUE(Sent(0x0176).empty());
    EXPECT_EQ(Stored(), Lines({"2026-12-10|8|0|0|1|Door 'A' open", "2026-12-12|7|30|0|4|Bell rang"}));
    ASSERT_EQ(page->lsv->topLevelItemCount(), 2);
    EXPECT_EQ(page->lsv->topLevelItem(1)->text(4), "Door 'A' open");
    EXPECT_TRUE(page->memo->toPlainText().isEmpty());
}

TEST_F(AlarmHistory, EmptyLogsAndAnUnansweredSearchAreReported) {
    // The only record falls outside the default week, so the range reply leads to message 00034
    // and no records are requested.
    Logs({At(11, 1, 8, 0, 0, 1)}, {});
    OpenHistory();
    Click(page->imgSearch);
    EXPECT_EQ(LastMemo(page), Text("MSG_New", "00034"));
    EXPECT_TRUE(Sent(0x013A).empty());

    sim->ClearJournal();
    module->behaviour = busdev::Behaviour::Silent;
    bus::Timing().ReplyTimeoutMs = 150; // silent from here on: the timeout path
    Click(page->imgSearch);
    EXPECT_EQ(LastMemo(page), Text("MSG_New", "00033"));
    // Only the timeout message remains, so the earlier 00034 line was cleared.
    EXPECT_EQ(page->memo->blockCount(), 1); // each search starts with an empty memo
    EXPECT_TRUE(Sent(0x0174).empty());      // the first range already failed
    EXPECT_TRUE(Stored().empty());
    EXPECT_TRUE(page->imgSearch->isEnabled());
}

TEST_F(AlarmHistory, WithoutAModuleAddressItSaysSoAndSendsNothing) {
    Sql("delete from Macro_Security_Address");
    OpenHistory();
    Click(page->imgSearch);
    EXPECT_EQ(LastMemo(page), Text("frmAlarmHistory", "00005"));
    Flush();
    EXPECT_TRUE(Sent(0x0138).empty());
}

} // namespace
