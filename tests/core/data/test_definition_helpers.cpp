// Media category walk, date format and alarm history.
#include "core/data/records.h"
#include "core/data/definition_helpers.h"

#include "tests/support/harness.h"

#include "core/data/database.h"
#include "core/data/db_dump.h"
#include "core/data/schema.h"
#include "core/data/upgrade.h"

#include <QSqlError>

namespace {

// Fixture that gives each test freshly upgraded music and media databases, so the category tables
// hold only their seeded rows.
class DbTest : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        OpenDatabases();
        ASSERT_TRUE(data::UpgradeMusicLibrary()); // the music category tables
        ASSERT_TRUE(data::UpgradeMediaLibrary()); // the online-TV ones, seeded with (0, 7) and (7, 0)
    }
    // Adds one parent-to-child row to the named category table in the media database.
    void Link(const char* table, int parent, int child) {
        MediaSqlAll({QStringLiteral("insert into %1(ParentID, CategoryID) values(%2,%3)")
                   .arg(QLatin1String(table))
                   .arg(parent)
                   .arg(child)});
    }
};

TEST_F(DbTest, CategoryIdsWalkTheTreeDepthFirst) {
    // Video: 1 -> 3 -> (6, 5) ; 1 -> 2 ; 3 -> 0 (ignored)
    Link("Video_Category_RS", 1, 3);
    Link("Video_Category_RS", 1, 2);
    Link("Video_Category_RS", 3, 6);
    Link("Video_Category_RS", 3, 5);
    Link("Video_Category_RS", 3, 0);
    Link("Video_Category_RS", 0, 9); // never walked into
    Link("music_Category_RS", 4, 8);
    // Kind 0 reads the video table: from 1 it reaches 3 and 2, then 6 and 5 under 3. The child 0
    // under 3 is left out, so 9 under 0 never appears.
    EXPECT_EQ(GetCategoryIDs(QStringLiteral("1"), 0), "(1,2,3,5,6)");
    EXPECT_EQ(GetCategoryIDs(QStringLiteral("7"), 3), "(7)");
    // Kind 3 starts from the seeded online-TV rows: (0, 7) adds 7, and (7, 0) points back to 0 and
    // adds nothing.
    EXPECT_EQ(GetCategoryIDs(QStringLiteral("0"), 3), "(0,7)");
    EXPECT_EQ(GetCategoryIDs(QStringLiteral("4"), 1), "(4,8)");
    EXPECT_EQ(GetCategoryIDs(QStringLiteral("4"), 0), "(4)"); // each kind has its own tree
    EXPECT_EQ(GetCategoryIDs(QStringLiteral("4"), 2), "(4)"); // no such kind: no children
    // The ID ends up in an "in" clause: only numbers pass.
    EXPECT_EQ(GetCategoryIDs(QStringLiteral("1) or (1=1"), 0), "()");
}

TEST_F(DbTest, CategoryWalkStopsFiveLevelsDownAndSurvivesCycles) {
    // Builds the chain 1 -> 2 -> ... -> 8 in the music table.
    for (int i = 1; i <= 7; ++i)
        Link("music_Category_RS", i, i + 1);
    // The start plus five levels below it: 7 and 8 lie deeper and are cut off.
    EXPECT_EQ(GetCategoryIDs(QStringLiteral("1"), 1), "(1,2,3,4,5,6)");
    Link("Video_Category_RS", 1, 2);
    Link("Video_Category_RS", 2, 1);
    // Found IDs are not deduplicated, so the cycle 1 <-> 2 repeats until the depth limit ends it,
    // giving six entries.
    EXPECT_EQ(GetCategoryIDs(QStringLiteral("1"), 0), "(1,2,1,2,1,2)");
    // A failing walk still gives a closed list of what was found.
    {
        QSqlQuery drop(MediaDb());
        ASSERT_TRUE(drop.exec(QStringLiteral("drop table OnlineTV_Category_RS")))
            << drop.lastError().text().toStdString();
    }
    // With the online-TV table gone the child lookup fails, yet the start ID still comes back
    // inside closed parentheses.
    EXPECT_EQ(GetCategoryIDs(QStringLiteral("7"), 3), "(7)");
}

TEST(DateFormat, Patterns) {
    struct Case {
        const char *first, *middle, *last, *separator, *expected;
    } cases[] = {
        {"d", "m", "y", "-", "9-2-2012"}, {"y", "m", "d", "/", "2012/2/9"}, {"m", "d", "y", ".", "2.9.2012"},
        {"d", "x", "y", "-", "9-2012"},   {"d", "m", "", "-", "9-2-"},      {"D", "M", "Y", "/", "9/2/2012"},
    };
    // Each case sets all four shared DefinitionLists fields before formatting, so no case depends
    // on the one before it. "x" is no known part and drops out with its separator, an empty part
    // leaves a trailing separator, and capitals work like lower case.
    for (const auto& c : cases) {
        DefinitionLists.DatePart1 = QString::fromLatin1(c.first);
        DefinitionLists.DatePart2 = QString::fromLatin1(c.middle);
        DefinitionLists.DatePart3 = QString::fromLatin1(c.last);
        DefinitionLists.DateSeparator = QString::fromLatin1(c.separator);
        EXPECT_EQ(FormatDateByPattern(2012, 2, 9), c.expected) << c.first << c.middle << c.last;
    }
}

TEST_F(DbTest, AlarmHistoryStoresTextAsGiven) {
    // The quotes and SQL text must reach the row unchanged.
    EXPECT_TRUE(AddAlarmHistory(3, QStringLiteral("O'Neil's door'); drop table Alarm_History; --")));
    EXPECT_EQ(
        Rows(QStringLiteral("Alarm_History"), {QStringLiteral("RoomID"), QStringLiteral("AlarmDescription")}),
        QStringList{QStringLiteral("3|O'Neil's door'); drop table Alarm_History; --")});
    // Finishes the shared panel query so that no active statement holds the table while it is
    // dropped.
    data::SharedDatabase.PanelQuery(6).finish();
    SqlAll({QStringLiteral("drop table Alarm_History")});
    // With the table gone the insert fails, and the failure is returned as false.
    EXPECT_FALSE(AddAlarmHistory(3, QStringLiteral("x")));
}

} // namespace
