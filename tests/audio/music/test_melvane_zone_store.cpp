// The player's zone store without widgets: names and addresses checked,
// values bound, the save compared with the zone's own row, a delete in one
// transaction that also removes the zone's command rows and cache files.
#include "audio/music/melvane_zone_store.h"

#include "tests/support/harness.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace music;

// The fixture opens the databases with the upgraded schema. Its two helpers read back the zone and
// address tables ordered by ZoneID, each row's fields joined by "|", which is the form every
// expectation below compares against.
class ZoneStore : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        OpenDatabases(Schema::Upgraded);
    }
    QStringList Zones() { return SelectRows("Macro_Music_Zone_Define", "ZoneID, Remark", "ZoneID"); }
    QStringList Addresses() {
        // typeof(SubNetID) reports the SQLite storage class, so the expectations also check that
        // address fields are stored as integers and not as the typed text.
        return SelectRows("Melvane_Address", "ZoneID, typeof(SubNetID), SubNetID, DeviceID", "ZoneID");
    }
};

TEST_F(ZoneStore, AddressFieldsAreNumbersFrom0To254) {
    struct Case {
        const char* text;
        bool emptyIsZero;
        std::optional<int> expected;
    };
    // Surrounding spaces are trimmed and only 0 to 254 is accepted. An empty field counts as 0
    // only when emptyIsZero is set. Signs, trailing letters, a digit string too long for an int
    // and a non-ASCII digit are all refused.
    const Case cases[] = {
        {"0", false, 0},   {"254", false, 254},       {" 12 ", false, 12}, {"255", false, {}},
        {"-1", false, {}}, {"", false, {}},           {"", true, 0},       {"1a", true, {}},
        {"+5", true, {}},  {"99999999999", true, {}}, {"٣", true, {}}};
    for (const Case& c : cases)
        EXPECT_EQ(ParsePlayerAddress(QString::fromUtf8(c.text), c.emptyIsZero), c.expected) << c.text;
}

// The third argument is the ZoneID being edited, and 0 excludes no zone. A name that matches
// another shown zone's name ignoring case is a duplicate, while matching the edited zone's own
// name is allowed. Commas and control characters such as bell or tab make a name bad; an
// apostrophe does not.
TEST_F(ZoneStore, NamesAreRefusedEmptyWithControlsOrCommasOrTakenByAnotherZone) {
    const std::vector<ShownZoneName> shown{{1, "Living room"}, {2, "Kitchen"}};
    EXPECT_EQ(CheckZoneName("  ", shown, 0), ZoneInputError::EmptyName);
    EXPECT_EQ(CheckZoneName("Hall,upstairs", shown, 0), ZoneInputError::BadName);
    EXPECT_EQ(CheckZoneName(QString("Hall") + QChar(0x07), shown, 0), ZoneInputError::BadName);
    EXPECT_EQ(CheckZoneName("Hall\tupstairs", shown, 0), ZoneInputError::BadName);
    EXPECT_EQ(CheckZoneName("KITCHEN", shown, 0), ZoneInputError::DuplicateName);
    EXPECT_EQ(CheckZoneName("kitchen", shown, 2), ZoneInputError::None); // its own name
    EXPECT_EQ(CheckZoneName("kitchen", shown, 1), ZoneInputError::DuplicateName);
    EXPECT_EQ(CheckZoneName("O'Neil", shown, 0), ZoneInputError::None);
}

// The last argument is the list of shown names used for the duplicate check. The second name looks
// like SQL and is stored exactly as typed with the table intact, so the values are bound rather
// than spliced into the statement.
TEST_F(ZoneStore, AddGivesTheNextIDStoresAsTypedAndRefusesBadInput) {
    // The first zone of an empty table is zone 1; empty address fields are 0.
    EXPECT_EQ(AddMelvaneZone(PanelDb(), {"O'Neil", "", ""}, {}), 1);
    EXPECT_EQ(AddMelvaneZone(PanelDb(), {"Kitchen'); drop table Melvane_Address; --", "1", "91"}, {}), 2);
    EXPECT_EQ(Zones(), (QStringList{"1|O'Neil", "2|Kitchen'); drop table Melvane_Address; --"}));
    EXPECT_EQ(Addresses(), (QStringList{"1|integer|0|0", "2|integer|1|91"}));
    // Refused: nothing stored.
    EXPECT_FALSE(AddMelvaneZone(PanelDb(), {"Hall", "1", "255"}, {}));
    EXPECT_FALSE(AddMelvaneZone(PanelDb(), {"Hall", "x", "1"}, {}));
    // The only fault in this input is the duplicate name: "o'neil" matches the shown "O'Neil"
    // ignoring case.
    EXPECT_FALSE(AddMelvaneZone(PanelDb(), {"o'neil", "1", "1"}, {{1, "O'Neil"}}));
    // The unchanged counts show that each refused add stored neither a zone row nor an address
    // row.
    EXPECT_EQ(Zones().size(), 2);
    EXPECT_EQ(Addresses().size(), 2);
}

TEST_F(ZoneStore, SaveComparesWithTheZonesOwnRowAndNeverStoresMinusOne) {
    Sql("insert into Macro_Music_Zone_Define (ZoneID, Remark) values (1, 'A'), (2, 'B'), (3, 'C')");
    Sql("insert into Melvane_Address (ZoneID, SubNetID, DeviceID) values (1, 1, 90), (2, 1, 91)");
    // Zone 2 given zone 1's address: compared with zone 2's row, so it is stored.
    EXPECT_TRUE(SaveMelvaneZone(PanelDb(), 2, {"B", "1", "90"}, {}));
    // Zone 3 has no address row yet: one is inserted.
    EXPECT_TRUE(SaveMelvaneZone(PanelDb(), 3, {"C", "2", "5"}, {}));
    // Unchanged: nothing to store.
    EXPECT_TRUE(SaveMelvaneZone(PanelDb(), 1, {"A", "1", "90"}, {}));
    // Zone 2 now holds the same address as zone 1, so the save enforces no uniqueness of addresses
    // across zones.
    EXPECT_EQ(Addresses(), (QStringList{"1|integer|1|90", "2|integer|1|90", "3|integer|2|5"}));
    // Empty, non-numeric or out of range: refused, never -1.
    for (const MelvaneZoneInput& bad : {MelvaneZoneInput{"A", "", "90"}, MelvaneZoneInput{"A", "1", "abc"},
                                        MelvaneZoneInput{"A", "1", "300"}, MelvaneZoneInput{"A,1", "1", "9"}})
        EXPECT_FALSE(SaveMelvaneZone(PanelDb(), 1, bad, {}));
    // An unknown zone is refused even when its input is valid.
    EXPECT_FALSE(SaveMelvaneZone(PanelDb(), 9, {"Z", "1", "1"}, {})); // no such zone
    EXPECT_EQ(Addresses(), (QStringList{"1|integer|1|90", "2|integer|1|90", "3|integer|2|5"}));
}

TEST_F(ZoneStore, DeleteRemovesBothRowsAndTheZonesCacheFilesOnly) {
    Sql("insert into Macro_Music_Zone_Define (ZoneID, Remark) values (1, 'A'), (12, 'B')");
    Sql("insert into Melvane_Address (ZoneID, SubNetID, DeviceID) values (1, 1, 90), (12, 1, 91)");
    const QString cache = Path("Melvane Cache");
    QDir().mkpath(cache);
    // Files are matched by the zone's ID followed by an underscore at the start of the name. For
    // zone 1 that removes "1_A.txt", "1_A_Seq.txt" and "1_A_3.txt", but not "12_A.txt", "10_B.txt"
    // or "x1_A.txt".
    for (const char* name : {"1_A.txt", "1_A_Seq.txt", "1_A_3.txt", "12_A.txt", "10_B.txt", "x1_A.txt"})
        WriteFile(QString("Melvane Cache/") + name, "x");
    EXPECT_TRUE(DeleteMelvaneZone(PanelDb(), 1, cache));
    EXPECT_EQ(Zones(), (QStringList{"12|B"}));
    EXPECT_EQ(Addresses(), (QStringList{"12|integer|1|91"}));
    EXPECT_EQ(QDir(cache).entryList(QDir::Files, QDir::Name),
              (QStringList{"10_B.txt", "12_A.txt", "x1_A.txt"}));
    // The second delete returns false because the zone's row no longer exists.
    EXPECT_FALSE(DeleteMelvaneZone(PanelDb(), 1, cache)); // gone already
}

TEST_F(ZoneStore, ADeletedZonesCommandRowsGoSoTheNextZoneOfItsIDStartsEmpty) {
    Sql("insert into Macro_Music_Zone_Define (ZoneID, Remark) values (1, 'A'), (2, 'B')");
    Sql("insert into Melvane_Address (ZoneID, SubNetID, DeviceID) values (1, 1, 90), (2, 1, 91)");
    const struct {
        const char* table;
        QStringList owner;
    } tables[] = {{"Macro_Music_Zone_Source", {"ZoneID", "TypeID"}},
                  {"Macro_Music_Zone_Volume", {"ZoneID", "TypeID"}},
                  {"Macro_Music_Play_Control", {"ZoneID", "TypeID"}},
                  {"Macro_Music_Read_Zone_Status", {"ZoneID"}}};
    for (const auto& t : tables)
        for (int zone : {1, 2}) {
            const QVariantList owner = t.owner.size() == 2 ? QVariantList{zone, 1} : QVariantList{zone};
            // Each table gets one row per zone, and its last value comes back as FirstParameter so
            // the surviving row shows which zone it belonged to.
            AddCommandRows(t.table, t.owner, owner, {{1, 75, 9, zone}});
        }
    EXPECT_TRUE(DeleteMelvaneZone(PanelDb(), 2, {}));
    for (const auto& t : tables)
        EXPECT_EQ(SelectRows(t.table, "ZoneID, FirstParameter", "ZoneID"), QStringList{"1|1"}) << t.table;
    EXPECT_EQ(Addresses(), (QStringList{"1|integer|1|90"}));
    // A zone added now takes ZoneID 2 again, with its own address and no rows.
    EXPECT_EQ(AddMelvaneZone(PanelDb(), {"C", "1", "92"}, {{1, "A"}}), 2);
    for (const auto& t : tables)
        EXPECT_EQ(SqlValue(QString("select count(*) from %1 where ZoneID = 2").arg(t.table)).toInt(), 0)
            << t.table;
    EXPECT_EQ(Addresses(), (QStringList{"1|integer|1|90", "2|integer|1|92"}));
}

TEST_F(ZoneStore, AFailingDeleteLeavesBothRows) {
    Sql("insert into Macro_Music_Zone_Define (ZoneID, Remark) values (1, 'A')");
    Sql("insert into Melvane_Address (ZoneID, SubNetID, DeviceID) values (1, 1, 90)");
    // The address delete fails after the zone's delete ran: the transaction undoes it.
    Sql("create trigger refuse before delete on Melvane_Address begin select raise(abort, 'refused'); end");
    EXPECT_FALSE(DeleteMelvaneZone(PanelDb(), 1, {}));
    EXPECT_EQ(Zones(), (QStringList{"1|A"}));
    EXPECT_EQ(Addresses(), (QStringList{"1|integer|1|90"}));
}

} // namespace
