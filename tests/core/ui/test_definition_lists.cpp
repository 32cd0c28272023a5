// Definition lists: loading with language names, getters, parameter captions.
#include "core/ui/definition_lists.h"
#include "tests/support/harness.h"

#include "core/data/records.h"
#include "core/ui/ui_state.h"

#include <QComboBox>

namespace {

// Each test starts with the switch-status and security-mode tables emptied, so the rows a test
// inserts are the only ones the loaders see.
class DefinitionListsTest : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        OpenCommandDatabases();
        OpenLanguageText({});
        for (const char* table :
             {"Define_Universal_Switch_Status", "Macro_Security_Define_Security_Mode_of_Module"})
            Sql(QStringLiteral("delete from %1").arg(QLatin1String(table)));
    }
};

// Names come from the language file, keyed by the row's ID under one section per list, not from
// the table's Remark column; rows load in ascending ID whatever order they were inserted in.
TEST_F(DefinitionListsTest, LoadersTakeNamesFromTheLanguageFileInTableOrder) {
    // The remark 'ignored' never becomes a name: status 1 reads "On" below, from section
    // UniversalSwitch.
    Sql(QStringLiteral("insert into Define_Universal_Switch_Status(ID, Remark) values(1,'ignored'),(0,'')"));
    Sql(QStringLiteral(
        "insert into Macro_Security_Define_Security_Mode_of_Module(ID, Remark) values(2,''),(1,''),(3,'')"));
    SetText("UniversalSwitch", "0", "Off");
    SetText("UniversalSwitch", "1", "On");
    SetText("define_security_mode_of_module", "1", "Vacation");
    SetText("define_security_mode_of_module", "2", "Away");
    ASSERT_TRUE(LoadUniversalSwitchStatuses());
    ASSERT_TRUE(LoadSecurityModes());
    ASSERT_EQ(DefinitionLists.SwitchStatuses.size(), 2u);
    EXPECT_EQ(DefinitionLists.SwitchStatuses[0].ID, 0); // ordered by ID
    // Mode 3 has no language text, so it loads with an empty name instead of being dropped.
    ASSERT_EQ(DefinitionLists.SecurityModes.size(), 3u);
    EXPECT_EQ(DefinitionLists.SecurityModes[2].Remark, ""); // no text: empty name

    // The start-up lists, as start-up loads them.
    DefinitionLists.ControlTypes = {{0, "Scene"}, {4, "Single channel"}, {12, "Security alarm"}};
    DefinitionLists.CurtainStatuses = {{0, ""}, {1, "Open"}, {2, "Close"}};
    DefinitionLists.SecurityAlarmTypes = {{1, "Fire", 1024}, {2, "Gas", 2048}};
    EXPECT_EQ(GetControlTypeName(4), "Single channel");
    EXPECT_EQ(GetControlTypeName(99), "");
    EXPECT_EQ(GetControlTypeID("Security alarm"), 12);
    EXPECT_EQ(GetControlTypeID("security alarm"), -1); // names compare exactly
    EXPECT_EQ(GetUniversalSwitchStatusName(1), "On");
    EXPECT_EQ(GetUniversalSwitchStatusID("Off"), 0);
    // For a name in the list the note is that name itself.
    EXPECT_EQ(GetUniversalSwitchStatusNote("On"), "On");
    EXPECT_EQ(GetUniversalSwitchStatusNote("Dim"), "Off"); // not in the list: the first name
    EXPECT_EQ(GetCurtainStatusName(2), "Close");
    EXPECT_EQ(GetCurtainStatusName(0), ""); // a row without a language text has an empty name
    EXPECT_EQ(GetCurtainStatusID("Open"), 1);
    EXPECT_EQ(GetAlarmTypeName(2048), "Gas"); // looked up by Value
    EXPECT_EQ(GetAlarmTypeName(2), "");
    EXPECT_EQ(GetAlarmTypeValue("Fire"), 1024);
    EXPECT_EQ(GetAlarmTypeValue("Flood"), -1);
    EXPECT_EQ(GetSecurityModeName(1), "Vacation");
    EXPECT_EQ(GetSecurityModeID("Away"), 2);
    EXPECT_EQ(GetSecurityModeID("Home"), -1);

    // Filling the combo drops its stale entry and adds the status names in list order.
    QComboBox combo;
    combo.addItem(QStringLiteral("stale"));
    FillUniversalSwitchStatusCombo(&combo);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), "Off");
    EXPECT_EQ(combo.itemText(1), "On");
}

// The switch-status loader leaves the previous list in place when its table is empty, while the
// security-mode loader clears it; both still report success.
TEST_F(DefinitionListsTest, EmptyTablesKeepOrEmptyTheListsAsEachLoaderDoes) {
    DefinitionLists.SwitchStatuses = {{1, "kept"}};
    DefinitionLists.SecurityModes = {{1, "gone"}};
    EXPECT_TRUE(LoadUniversalSwitchStatuses());
    EXPECT_TRUE(LoadSecurityModes());
    EXPECT_EQ(DefinitionLists.SwitchStatuses.size(), 1u);
    EXPECT_TRUE(DefinitionLists.SecurityModes.empty());
    // The kept list's only entry is "kept", so an unknown name gets it as the first-name fallback.
    EXPECT_EQ(GetUniversalSwitchStatusNote("x"), "kept");

    // A failing statement (missing table) keeps what was loaded.
    Sql(QStringLiteral("drop table Macro_Security_Define_Security_Mode_of_Module"));
    DefinitionLists.SecurityModes = {{3, "kept"}};
    // The statement fails on the dropped table, so the loader returns false and the list keeps its
    // one entry.
    EXPECT_FALSE(LoadSecurityModes());
    EXPECT_EQ(DefinitionLists.SecurityModes.size(), 1u);

    // With no entries there is no first name, so the fallback note is empty.
    DefinitionLists.SwitchStatuses.clear();
    EXPECT_EQ(GetUniversalSwitchStatusNote("x"), "");
}

// Every key "00001" to "00012" has text "t" and the key, so each caption shows in parentheses
// which key a type and parameter map to; an empty caption means that pair has none.
TEST_F(DefinitionListsTest, ParameterCaptionsByTypeAndParameter) {
    for (int k = 1; k <= 12; ++k)
        SetText("ParameterOfControlType", QStringLiteral("%1").arg(k, 5, 10, QChar('0')),
             QStringLiteral("t%1").arg(k, 5, 10, QChar('0')));
    // Worked pairs: type 0 parameters 1 and 2 give keys 00001 and 00002, type 4 parameter 3 gives
    // 00008, type 7 parameter 2 gives 00005; types 3, 8, 11 and 12 and parameters 0 and 4 give no
    // caption.
    struct Case {
        int type, parameter;
        const char* caption;
    } cases[] = {
        {0, 1, "(t00001)"}, {0, 2, "(t00002)"}, {0, 3, ""}, {1, 2, "(t00003)"}, {2, 1, "(t00004)"},
        {3, 1, ""},         {3, 2, ""},         {3, 3, ""}, {4, 3, "(t00008)"}, {5, 1, "(t00009)"},
        {6, 1, "(t00010)"}, {7, 2, "(t00005)"}, {8, 1, ""}, {11, 2, ""},        {12, 1, ""},
        {4, 0, ""},         {4, 4, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetParameterCaption(c.type, c.parameter), c.caption) << c.type << "/" << c.parameter;
    // ParameterCaptionKey still returns a key for type 12 parameter 2, although
    // GetParameterCaption gives no caption for that pair.
    EXPECT_EQ(ParameterCaptionKey(12, 2), "00011"); // the view still names types 11 and 12
    // Types 4 and 6 count as channel commands and 5 does not; in the command-list view these are
    // the types whose third cell reads as a count and remainder.
    EXPECT_TRUE(IsChannelCommandType(4));
    EXPECT_TRUE(IsChannelCommandType(6));
    EXPECT_FALSE(IsChannelCommandType(5));
}

} // namespace
