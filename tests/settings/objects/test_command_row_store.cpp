// The command-row store without widgets: adding blank rows to every kind's
// table, the order of each kind's list, saving, deleting, and copying and
// pasting rows between owners of different kinds.
#include "../settings_test.h"

#include "settings/objects/command_row_store.h"

using namespace settings;
using settingstest::SettingsTest;

namespace {

class CommandRowStore : public SettingsTest {
  protected:
    QSqlDatabase db() { return PanelDb(); }
    // An owner of the kind whose keys are 30, 31, 32 (as many as it has).
    static CommandOwner OwnerOf(const ObjectKind& kind, int first = 30) {
        CommandOwner owner{kind.kind, {}};
        for (int k = 0; k < kind.ownerColumns.size(); ++k)
            owner.keys.push_back(first + k);
        return owner;
    }
    void AddRows(const ObjectKind& kind, const CommandOwner& owner, std::vector<CommandRow> rows, int first) {
        QVariantList keys;
        for (int key : owner.keys)
            keys << key;
        AddCommandRows(kind.table, kind.ownerColumns, keys, rows, first);
    }
    static TControlObject Row(int objectID, int orderID, const QString& remark, int type, int p1, int p2,
                              int p3, int delay) {
        TControlObject r;
        r.ObjectID = objectID;
        r.OrderID = orderID;
        r.Remark = remark;
        r.SubNetID = 1;
        r.DeviceID = uint8_t(10 + objectID);
        r.CommandTypeID = uint8_t(type);
        r.FirstParameter = uint16_t(p1);
        r.SecondParameter = uint16_t(p2);
        r.ThirdParameter = uint16_t(p3);
        r.DelayMS = delay;
        return r;
    }
};

TEST_F(CommandRowStore, TheKindMapHasKinds1To20Without9) {
    std::vector<int> kinds;
    for (const ObjectKind& k : ObjectKinds())
        kinds.push_back(k.kind);
    EXPECT_EQ(kinds, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
    EXPECT_FALSE(FindObjectKind(9));
    EXPECT_FALSE(FindObjectKind(21));
    EXPECT_FALSE(IsValidOwner({8, {}}));     // too few keys
    EXPECT_FALSE(IsValidOwner({8, {1, 2}})); // too many
    EXPECT_FALSE(AddBlankRows(db(), {9, {1}}, 2));
}

// Every kind: rows are numbered after the owner's highest ObjectID only (other
// owners of the table do not count), OrderID = ObjectID, and the columns the
// dialog does not write come out as a blank row (the table's defaults).
TEST_F(CommandRowStore, AddingRowsToEveryKindsTable) {
    for (const ObjectKind& kind : ObjectKinds()) {
        SCOPED_TRACE(kind.table.toStdString());
        const CommandOwner owner = OwnerOf(kind);
        const CommandOwner other = OwnerOf(kind, 60);
        AddRows(kind, other, {{}, {}}, 40); // another owner's rows 40, 41
        EXPECT_EQ(NextObjectID(db(), owner), 1);
        ASSERT_TRUE(AddBlankRows(db(), owner, 2));
        std::vector<TControlObject> rows = ReadCommandRows(db(), owner);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].ObjectID, 1);
        EXPECT_EQ(rows[1].ObjectID, 2);

        AddRows(kind, owner, {{}}, 7); // the owner's highest is now 7
        ASSERT_TRUE(AddBlankRows(db(), owner, 3));
        rows = ReadCommandRows(db(), owner);
        ASSERT_EQ(rows.size(), 6u);
        for (int i = 3; i < 6; ++i) {
            const TControlObject& r = rows[size_t(i)];
            EXPECT_EQ(r.ObjectID, 8 + i - 3);
            EXPECT_EQ(r.OrderID, r.ObjectID);
            TControlObject blank;
            blank.ObjectID = r.ObjectID;
            blank.OrderID = r.OrderID;
            blank.CommandTypeID = 3;
            EXPECT_EQ(r, blank) << "row " << r.ObjectID;
        }
        EXPECT_EQ(ReadCommandRows(db(), other).size(), 2u);
        // A count of 0 or less writes nothing and succeeds.
        EXPECT_TRUE(AddBlankRows(db(), owner, 0));
        EXPECT_TRUE(AddBlankRows(db(), owner, -1));
        EXPECT_EQ(ReadCommandRows(db(), owner).size(), 6u);
    }
}

// A security mode's list shows its rows in ObjectID order, the order the
// security page sends them in; every other list in OrderID order. A copy
// takes the ticked rows by ObjectID for the status reads of a music zone or
// source (kinds 19 and 20), the order their reader sends them in, and by
// OrderID for every other kind: the music controls (kinds 10-13) go out in
// that order, a security mode's rows (kind 2) go out by ObjectID but are
// copied by OrderID all the same.
TEST_F(CommandRowStore, ListsAreOrderedAsTheirRowsAreSent) {
    for (const ObjectKind& kind : ObjectKinds()) {
        SCOPED_TRACE(kind.table.toStdString());
        const CommandOwner owner = OwnerOf(kind);
        AddRows(kind, owner, {{}, {}, {}}, 1);
        // ObjectIDs 1, 2, 3 with OrderIDs 3, 1, 2.
        const QStringList keys = kind.ownerColumns;
        QStringList where;
        for (int k = 0; k < keys.size(); ++k)
            where << QString("%1 = %2").arg(keys[k]).arg(owner.keys[size_t(k)]);
        Sql(QString("update %1 set OrderID = (ObjectID %% 3) + 1 where %2")
                .arg(kind.table, where.join(" and "))
                .replace("%%", "%"));
        std::vector<int> listed;
        for (const TControlObject& row : ReadCommandRows(db(), owner))
            listed.push_back(row.ObjectID);
        EXPECT_EQ(listed, kind.kind == 2 ? (std::vector<int>{1, 2, 3}) : (std::vector<int>{3, 1, 2}));
        std::vector<int> copied;
        for (const TControlObject& row : CopyCommandRows(db(), owner, {1, 3}))
            copied.push_back(row.ObjectID);
        const bool statusRead = kind.kind == 19 || kind.kind == 20;
        EXPECT_EQ(copied, statusRead ? (std::vector<int>{1, 3}) : (std::vector<int>{3, 1}))
            << "copied by ObjectID for the status reads, by OrderID for every other kind";
    }
}

// Rows whose OrderIDs run against their ObjectIDs, copied and pasted into an
// empty list and into a list holding one row (parameter 32): the pasted rows
// go out in the order the copied ones went out in, for the status reads
// (sent in ObjectID order) and the music controls (sent in OrderID order).
TEST_F(CommandRowStore, PastedRowsGoOutInTheOrderTheCopiedRowsWentOutIn) {
    struct Case {
        const char* name;
        int kind;
        bool targetHasRow;
        std::string sent; // the target's first parameters in the order they are sent in
    };
    const Case cases[] = {
        {"zone status into a list with a row", 19, true, "32 1 2"},
        {"zone status into an empty list", 19, false, "1 2"},
        {"source status into a list with a row", 20, true, "32 1 2"},
        {"source status into an empty list", 20, false, "1 2"},
        {"source control into a list with a row", 10, true, "32 2 1"},
        {"source control into an empty list", 10, false, "2 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ObjectKind kind = *FindObjectKind(c.kind);
        Sql("delete from " + kind.table);
        // The order the bus senders read the rows in: the zone and source
        // status readers by ObjectID, the general music page's controls by OrderID.
        const QString sentBy = c.kind == 10 ? "OrderID, ObjectID" : "ObjectID";
        const auto sent = [&](const CommandOwner& owner) {
            QStringList where;
            for (int k = 0; k < kind.ownerColumns.size(); ++k)
                where << QString("%1=%2").arg(kind.ownerColumns[k]).arg(owner.keys[size_t(k)]);
            return SelectRows(kind.table + " where " + where.join(" and "), "FirstParameter", sentBy)
                .join(' ')
                .toStdString();
        };
        // Source: ObjectID 1 (parameter 1, OrderID 2), ObjectID 2 (parameter 2, OrderID 1).
        const CommandOwner source = OwnerOf(kind);
        AddRows(kind, source, {{1, 75, 9, 1}, {1, 75, 9, 2}}, 1);
        std::vector<TControlObject> rows = ReadCommandRowsByID(db(), source, {1, 2});
        ASSERT_EQ(rows.size(), 2u);
        rows[0].OrderID = 2;
        rows[1].OrderID = 1;
        ASSERT_TRUE(UpdateCommandRows(db(), source, rows));
        ASSERT_EQ(sent(source), c.kind == 10 ? "2 1" : "1 2");

        const CommandOwner target = OwnerOf(kind, 40);
        if (c.targetHasRow) AddRows(kind, target, {{1, 75, 9, 32}}, 1);
        ASSERT_TRUE(PasteCommandRows(db(), target, CopyCommandRows(db(), source, {1, 2})));
        EXPECT_EQ(sent(target), c.sent);
    }
}

TEST_F(CommandRowStore, NinetyNineRowsInOneTransactionOrNone) {
    const CommandOwner level{8, {2}};
    ASSERT_TRUE(AddBlankRows(db(), level, 99));
    EXPECT_EQ(ReadCommandRows(db(), level).size(), 99u);
    // The 3rd row of the next click fails: none of its rows stays.
    Sql("create trigger refuse before insert on Macro_Lighting_Object when new.ObjectID = 102 "
        "begin select raise(abort, 'refused'); end");
    EXPECT_FALSE(AddBlankRows(db(), level, 5));
    EXPECT_EQ(ReadCommandRows(db(), level).size(), 99u);
}

TEST_F(CommandRowStore, UpdateWritesEveryColumnInOneTransaction) {
    const CommandOwner scene{1, {2, 3}};
    AddCommandRows("Scene_Control_Objects", {"RoomID", "SceneID"}, {2, 3}, {{}, {}});
    const TControlObject first = Row(1, 5, "Bob's lamp", 4, 2, 75, 150, 300);
    ASSERT_TRUE(UpdateCommandRows(db(), scene, {first}));
    EXPECT_EQ(ReadCommandRowsByID(db(), scene, {1}).at(0), first);
    // A row that is no longer there: nothing of the save is written.
    TControlObject changed = first;
    changed.Remark = "changed";
    TControlObject missing = Row(9, 9, "gone", 0, 1, 1, 0, 0);
    EXPECT_FALSE(UpdateCommandRows(db(), scene, {changed, missing}));
    EXPECT_EQ(ReadCommandRowsByID(db(), scene, {1}).at(0).Remark, "Bob's lamp");
}

TEST_F(CommandRowStore, DeleteRemovesOnlyTheOwnersRows) {
    AddCommandRows("Macro_Lighting_Object", {"LightLevelID"}, {1}, {{}, {}, {}});
    AddCommandRows("Macro_Lighting_Object", {"LightLevelID"}, {2}, {{}, {}});
    ASSERT_TRUE(DeleteCommandRows(db(), {8, {1}}, {1, 3}));
    EXPECT_EQ(Rows("Macro_Lighting_Object", {"LightLevelID", "ObjectID"}, "LightLevelID, ObjectID"),
              (QStringList{"1|2", "2|1", "2|2"}));
}

// Rows copied from a lighting macro level paste into a security mode and a
// macro button: ObjectIDs continue the target's, OrderIDs are kept in an
// empty target and follow the new ObjectIDs otherwise; everything else
// (address, type, parameters, delay, a remark with a quote) is kept.
TEST_F(CommandRowStore, CopyAndPasteBetweenOwnersOfDifferentKinds) {
    const CommandOwner level{8, {1}};
    AddCommandRows("Macro_Lighting_Object", {"LightLevelID"}, {1}, {{}, {}, {}, {}});
    const std::vector<TControlObject> source{
        Row(1, 4, "Bob's lamp", 4, 2, 75, 150, 300), Row(2, 2, "hall", 0, 1, 3, 0, 0),
        Row(3, 9, "porch \"x\"", 7, 1, 2, 0, 50), Row(4, 1, "not copied", 0, 1, 1, 0, 0)};
    ASSERT_TRUE(UpdateCommandRows(db(), level, source));

    // Checked 1, 3 and 4 of 4, plus an ID without a row: the rows found, in list (OrderID) order.
    const std::vector<TControlObject> clip = CopyCommandRows(db(), level, {3, 1, 2, 77});
    ASSERT_EQ(clip.size(), 3u);
    EXPECT_EQ(clip[0].ObjectID, 2);
    EXPECT_EQ(clip[1].ObjectID, 1);
    EXPECT_EQ(clip[2].ObjectID, 3);

    const CommandOwner mode{2, {40}};
    ASSERT_TRUE(PasteCommandRows(db(), mode, clip));
    std::vector<TControlObject> pasted = ReadCommandRows(db(), mode);
    ASSERT_EQ(pasted.size(), 3u);
    std::sort(pasted.begin(), pasted.end(), [](auto& a, auto& b) { return a.ObjectID < b.ObjectID; });
    for (size_t i = 0; i < 3; ++i) {
        TControlObject expected = clip[i];
        expected.ObjectID = int(i) + 1; // OrderIDs kept: the mode had no rows
        EXPECT_EQ(pasted[i], expected);
    }

    const CommandOwner button{3, {6}};
    AddCommandRows("Macro_Buttons_Objects", {"MacroButtonsID"}, {6}, {{}, {}}, 4); // rows 4, 5
    ASSERT_TRUE(PasteCommandRows(db(), button, clip));
    const auto added = ReadCommandRowsByID(db(), button, {6, 7, 8});
    ASSERT_EQ(added.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(added[i].ObjectID, 6 + int(i));
        EXPECT_EQ(added[i].OrderID, 6 + int(i));
        EXPECT_EQ(added[i].Remark, clip[i].Remark);
        EXPECT_EQ(added[i].ThirdParameter, clip[i].ThirdParameter);
        EXPECT_EQ(added[i].DelayMS, clip[i].DelayMS);
    }
    // Pasting again adds the rows again.
    ASSERT_TRUE(PasteCommandRows(db(), button, clip));
    EXPECT_EQ(ReadCommandRows(db(), button).size(), 8u);
}

TEST_F(CommandRowStore, AFailedPasteWritesNothing) {
    const CommandOwner mode{2, {40}};
    const std::vector<TControlObject> clip{Row(1, 1, "a", 0, 1, 1, 0, 0), Row(2, 2, "b", 0, 1, 1, 0, 0)};
    Sql("create trigger refuse before insert on Macro_Security_Object_New when new.Remark = 'b' "
        "begin select raise(abort, 'refused'); end");
    EXPECT_FALSE(PasteCommandRows(db(), mode, clip));
    EXPECT_TRUE(ReadCommandRows(db(), mode).empty());
}

} // namespace
