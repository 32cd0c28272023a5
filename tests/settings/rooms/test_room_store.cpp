// The room and device-kind stores without widgets: reading, adding and
// modifying rooms, the dialog's input rules, the cascading room delete (all
// or nothing), the icon catalogue, and adding and deleting a room's kinds.
#include "../../support/harness.h"

#include "settings/rooms/kind_store.h"
#include "settings/rooms/room_store.h"

#include "core/data/room_list.h"

using settings::Room;
using settings::RoomInputError;

namespace {

// Each room test starts from the upgraded databases.
class RoomStore : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        OpenDatabases(Schema::Upgraded);
    }
    // The OrderIDs 3, 1 and 2 sort the rooms as IDs 2, 5, 1, so reading by order is told apart
    // from reading by ID.
    void AddRooms() {
        SqlAll({"insert into Room (ID, PicName, OrderID, RemarkLanguage1) values (1, 'a.jpg', 3, 'Hall'), "
                "(2, 'b.jpg', 1, 'Kitchen'), (5, 'c.jpg', 2, 'Study')"});
    }
    // One row in every table that belongs to a room, for rooms 2 and 5 (the
    // other key columns 1).
    void AddRowsOfRooms() {
        for (const QString& table : settings::RoomOwnedTables()) {
            QStringList columns{"RoomID"};
            for (const QString& row :
                 SelectRows("pragma_table_info('" + table + "')", "name, \"notnull\", pk"))
                if (const QStringList f = row.split('|'); f[0] != "RoomID" && (f[1] == "1" || f[2] != "0"))
                    columns << f[0];
            // One ", 1" per collected column besides RoomID, e.g. columns RoomID and ID give
            // "values (?, 1)" with the room bound to the ?.
            const QString ones = QString(", 1").repeated(columns.size() - 1);
            for (const int room : {2, 5})
                Sql("insert into " + table + " (" + columns.join(", ") + ") values (?" + ones + ")", {room});
        }
    }
    // Counts a table's rows for one room, the room bound as a parameter.
    int Count(const QString& table, int room) {
        return SqlValue("select count(*) from " + table + " where RoomID = ?", {room}).toInt();
    }
};

TEST_F(RoomStore, RoomsAreReadByOrderWithoutRoomZero) {
    AddRooms();
    // Exactly the three added rooms come back, in OrderID order 1, 2, 3, i.e. IDs 2, 5, 1.
    const std::vector<Room> rooms = settings::ReadRooms(PanelDb());
    ASSERT_EQ(rooms.size(), 3u);
    EXPECT_EQ(rooms[0], (Room{2, "b.jpg", 1, "Kitchen"}));
    EXPECT_EQ(rooms[1].ID, 5);
    EXPECT_EQ(rooms[2].ID, 1);
    // Reading an ID with no row gives an empty result.
    EXPECT_FALSE(settings::ReadRoom(PanelDb(), 9));
}

// An empty table and a table whose only OrderID is null both give 2; otherwise the highest OrderID
// plus one, 7 giving 8.
TEST_F(RoomStore, ANewRoomIsOfferedOrderTwoThenTheHighestPlusOne) {
    Sql("delete from Room");
    EXPECT_EQ(settings::ProposedOrderID(PanelDb()), 2);
    Sql("insert into Room (ID, PicName, OrderID) values (1, 'a.jpg', null)");
    EXPECT_EQ(settings::ProposedOrderID(PanelDb()), 2);
    Sql("update Room set OrderID = 7");
    EXPECT_EQ(settings::ProposedOrderID(PanelDb()), 8);
}

TEST_F(RoomStore, AddingTakesTheNextIDAndModifyingKeepsIt) {
    Sql("delete from Room");
    // The ID passed is ignored and the next one is returned: 1, then 2, on an emptied table.
    EXPECT_EQ(settings::InsertRoom(PanelDb(), {0, "a.jpg", 2, "Hall"}), 1);
    // A negative order and an apostrophe in the name are stored as given.
    EXPECT_EQ(settings::InsertRoom(PanelDb(), {0, "b.jpg", -5, "It's"}), 2);
    EXPECT_TRUE(settings::UpdateRoom(PanelDb(), {1, "c.jpg", 4, "Hall 2"}));
    EXPECT_EQ(Rows("Room", {"ID", "PicName", "OrderID", "RemarkLanguage1"}, "ID"),
              (QStringList{"1|c.jpg|4|Hall 2", "2|b.jpg|-5|It's"}));
    // The reserved room ID 0 is refused.
    EXPECT_FALSE(settings::UpdateRoom(PanelDb(), {0, "x.jpg", 1, "Reserved"}));
}

TEST_F(RoomStore, InputRulesInTheirOrder) {
    // listed holds the names of existing rooms; modified is the ID of the room being edited, 0 for
    // a new one, so a room may keep its own name.
    const std::vector<settings::RoomName> listed = {{1, "Hall"}, {2, "Kitchen"}};
    struct Case {
        const char* order;
        const char* name;
        const char* picture;
        int modified;
        RoomInputError expected;
    };
    // The rules are checked in order and the first failure wins: order "0" with an empty name and
    // picture gives OrderZero, not NameEmpty.
    const Case cases[] = {
        {"abc", "Den", "a.jpg", 0, RoomInputError::OrderNotInteger},
        {"", "Den", "a.jpg", 0, RoomInputError::OrderNotInteger},
        {"-1", "Den", "a.jpg", 0, RoomInputError::OrderNotInteger},
        {"0", "", "", 0, RoomInputError::OrderZero},
        {"-5", "Den", "a.jpg", 0, RoomInputError::None},
        {"3", "   ", "a.jpg", 0, RoomInputError::NameEmpty},
        {"3", "Den", "", 0, RoomInputError::NoPicture},
        {"3", "Hall", "a.jpg", 0, RoomInputError::NameTaken},
        {"3", " Hall ", "a.jpg", 0, RoomInputError::NameTaken}, // trimmed before the check
        {"3", "Hall", "a.jpg", 1, RoomInputError::None},        // the room itself
        {"3", "Hall", "a.jpg", 2, RoomInputError::NameTaken},   // another room
        {"3", "hall", "a.jpg", 0, RoomInputError::None},        // case-sensitive
    };
    for (const Case& c : cases)
        EXPECT_EQ(settings::CheckRoomInput(c.order, c.name, c.picture, listed, c.modified), c.expected)
            << c.order << " / " << c.name << " / " << c.modified;
}

TEST_F(RoomStore, DeletingARoomRemovesEverythingOfItAndNothingElse) {
    AddRooms();
    AddRowsOfRooms();
    // Deleting room 2 must clear its row in every owned table while room 5 keeps each of its rows.
    ASSERT_TRUE(settings::DeleteRoom(PanelDb(), 2));
    for (const QString& table : settings::RoomOwnedTables()) {
        EXPECT_EQ(Count(table, 2), 0) << table.toStdString();
        EXPECT_EQ(Count(table, 5), 1) << table.toStdString();
    }
    EXPECT_FALSE(settings::ReadRoom(PanelDb(), 2));
    // A new room that takes the ID again inherits nothing.
    Sql("delete from Room where ID > 2");
    Sql("delete from Room where ID = 1");
    EXPECT_EQ(settings::InsertRoom(PanelDb(), {0, "d.jpg", 1, "New"}), 1);
    EXPECT_EQ(settings::InsertRoom(PanelDb(), {0, "d.jpg", 1, "Newer"}), 2);
    for (const QString& table : settings::RoomOwnedTables())
        EXPECT_EQ(Count(table, 2), 0) << table.toStdString();
}

TEST_F(RoomStore, AFailingStatementOfTheCascadeLeavesEverything) {
    AddRooms();
    AddRowsOfRooms();
    const QStringList before = RootListing();
    const QStringList rooms = Rows("Room", {"ID"}, "ID");
    // The last owned table refuses the delete: the rows deleted before it
    // come back.
    Sql("create trigger refuse before delete on Address_DVD_Enable_of_Reading_Power_Status "
        "begin select raise(abort, 'refused'); end");
    EXPECT_FALSE(settings::DeleteRoom(PanelDb(), 2));
    for (const QString& table : settings::RoomOwnedTables())
        EXPECT_EQ(Count(table, 2), 1) << table.toStdString();
    EXPECT_EQ(Rows("Room", {"ID"}, "ID"), rooms);
    // Room 0 cannot be deleted.
    EXPECT_FALSE(settings::DeleteRoom(PanelDb(), 0));
}

TEST_F(RoomStore, AnUploadedIconJoinsTheCatalogueOnce) {
    Sql("delete from Room_Default_Icon");
    // Adding the same name twice returns true both times but stores one row; the IDs are then 1
    // and 2.
    EXPECT_TRUE(settings::AddRoomIcon(PanelDb(), "mine.jpg"));
    EXPECT_TRUE(settings::AddRoomIcon(PanelDb(), "mine.jpg"));
    EXPECT_TRUE(settings::AddRoomIcon(PanelDb(), "other.jpg"));
    EXPECT_EQ(Rows("Room_Default_Icon", {"ID", "PicName"}, "ID"), (QStringList{"1|mine.jpg", "2|other.jpg"}));
    EXPECT_EQ(settings::ReadRoomIcons(PanelDb()), (QStringList{"mine.jpg", "other.jpg"}));
}

TEST_F(RoomStore, TheNamesFileNameIsWrittenIntoTheRoomWhenItDiffers) {
    AddRooms();
    // "hall" differs from the stored "Hall" only in case and is still written.
    EXPECT_TRUE(data::SyncRoomName(PanelDb(), 1, "hall"));
    EXPECT_EQ(SqlValue("select RemarkLanguage1 from Room where ID = 1").toString(), "hall");
}

// ---- Device kinds ------------------------------------------------------------------

class KindStore : public RoomStore {
  protected:
    void SetUp() override {
        RoomStore::SetUp();
        AddRooms();
        // Rows 16 and 18 exist in System but are never offered, as the availability test checks.
        Sql("insert into System (ID, RemarkLanguage1, PicName) values (16, 'Reserved 16', ''), "
            "(18, 'Reserved 18', '')");
        Seed();
    }
    // The kinds and device rows of rooms 1 and 2, afresh.
    void Seed() {
        for (const char* table :
             {"System_Of_Room", "Address_Light_Of_Room", "Address_Sensor_Of_Room",
              "Address_OtherOnOffDevices_Of_Room", "OnOffDevice_Object_ON", "OnOffDevice_Object_Off"})
            Sql(QString("delete from ") + table);
        // Room 1 has kinds 1, 21, 29, 5 and 7, lights 1 and 2, sensors of types 0 and 1, and
        // on/off devices of systems 5 and 6; room 2 has one light and one sensor, so a delete that
        // spills over shows up.
        SqlAll(
            {"insert into System_Of_Room (RoomID, SystemID) values (1, 1), (1, 21), (1, 29), (1, 5), (1, 7)",
             "insert into Address_Light_Of_Room (RoomID, LightID) values (1, 1), (1, 2), (2, 1)",
             "insert into Address_Sensor_Of_Room (RoomID, ID, SensorTypeID) values (1, 1, 0), (1, 2, 1), "
             "(1, 3, 1), (2, 1, 0)",
             "insert into Address_OtherOnOffDevices_Of_Room (RoomID, SystemID, ID) values (1, 5, 1), (1, 6, "
             "1)",
             "insert into OnOffDevice_Object_ON (RoomID, SystemID, ID, ObjectID) values (1, 5, 1, 1), (1, 6, "
             "1, 1)",
             "insert into OnOffDevice_Object_Off (RoomID, SystemID, ID, ObjectID) values (1, 5, 1, 1)"});
    }
    static std::vector<int> IDs(const std::vector<settings::DeviceKind>& kinds) {
        std::vector<int> ids;
        for (const auto& k : kinds)
            ids.push_back(k.ID);
        return ids;
    }
};

TEST_F(KindStore, TheRoomsKindsAndTheOnesOfferedByName) {
    // The room's kinds are not in ID order, and the offered list leaves out the kinds room 1
    // already has.
    EXPECT_EQ(IDs(settings::ReadRoomKinds(PanelDb(), 1)), (std::vector<int>{29, 5, 1, 7, 21}));
    const std::vector<int> offered = IDs(settings::ReadAvailableKinds(PanelDb(), 1));
    EXPECT_EQ(offered, (std::vector<int>{19, 4, 10, 3, 8, 9, 6, 2, 20}));
    EXPECT_TRUE(IDs(settings::ReadRoomKinds(PanelDb(), 5)).empty());
    // Room 5 has no kinds, so 14 are offered, and 16 and 18 are not among them.
    EXPECT_EQ(settings::ReadAvailableKinds(PanelDb(), 5).size(), 14u); // never 16 or 18
}

TEST_F(KindStore, AddingKindsIsAllOrNothing) {
    // Kinds 2, 3 and 4 are read back as 4, 3, 2.
    EXPECT_TRUE(settings::AddRoomKinds(PanelDb(), 5, {2, 3, 4}));
    EXPECT_EQ(IDs(settings::ReadRoomKinds(PanelDb(), 5)), (std::vector<int>{4, 3, 2}));
    // 4 is there already: 6 is not added either.
    EXPECT_FALSE(settings::AddRoomKinds(PanelDb(), 5, {6, 4}));
    EXPECT_EQ(IDs(settings::ReadRoomKinds(PanelDb(), 5)), (std::vector<int>{4, 3, 2}));
    // An empty list is refused.
    EXPECT_FALSE(settings::AddRoomKinds(PanelDb(), 5, {}));
}

TEST_F(KindStore, DeletingAKindRemovesExactlyItsRows) {
    struct Case {
        int kind;
        QString table;
        QStringList left; // the table's rows of both rooms afterwards
        QStringList columns;
    };
    // Kind 1 removes room 1's lights, 21 its type-0 sensor (ID 1), 29 its type-1 sensors (IDs 2
    // and 3), 5 the system-5 rows of the three on/off tables, and 7 no light row at all.
    const Case cases[] = {
        {1, "Address_Light_Of_Room", {"2|1"}, {"RoomID", "LightID"}},
        {21, "Address_Sensor_Of_Room", {"1|2", "1|3", "2|1"}, {"RoomID", "ID"}},
        {29, "Address_Sensor_Of_Room", {"1|1", "2|1"}, {"RoomID", "ID"}},
        {5, "Address_OtherOnOffDevices_Of_Room", {"1|6"}, {"RoomID", "SystemID"}},
        {5, "OnOffDevice_Object_ON", {"1|6"}, {"RoomID", "SystemID"}},
        {5, "OnOffDevice_Object_Off", {}, {"RoomID", "SystemID"}},
        {7, "Address_Light_Of_Room", {"1|1", "1|2", "2|1"}, {"RoomID", "LightID"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SCOPED_TRACE(c.table.toStdString());
        Seed();
        ASSERT_TRUE(settings::DeleteRoomKind(PanelDb(), 1, c.kind));
        EXPECT_EQ(Rows(c.table, c.columns, c.columns.join(", ")), c.left);
        EXPECT_EQ(SqlValue("select count(*) from System_Of_Room where RoomID = 1 and SystemID = ?", {c.kind})
                      .toInt(),
                  0);
        // Only the deleted kind's row goes: four of room 1's five remain.
        EXPECT_EQ(SqlValue("select count(*) from System_Of_Room where RoomID = 1").toInt(), 4);
    }
}

TEST_F(KindStore, AFailedKindDeleteLeavesBothTables) {
    // The trigger aborts the delete on System_Of_Room; the light rows of kind 1 must then survive,
    // so both deletes run in one unit.
    Sql("create trigger refuse before delete on System_Of_Room begin select raise(abort, 'refused'); end");
    EXPECT_FALSE(settings::DeleteRoomKind(PanelDb(), 1, 1));
    EXPECT_EQ(Rows("Address_Light_Of_Room", {"RoomID", "LightID"}, "RoomID, LightID"),
              (QStringList{"1|1", "1|2", "2|1"}));
    EXPECT_EQ(SqlValue("select count(*) from System_Of_Room where RoomID = 1").toInt(), 5);
}

} // namespace
