/*
 * Checks the database upgrade on the panel and media databases the harness opens. One test pins
 * the shipped schema and its definition rows exactly; others run UpgradeDatabase on that base, on
 * databases made older by SQL, or twice in a row, and compare created tables, seed rows, added
 * columns and rows that must survive. Single steps such as UpgradeLanguages or UpgradeElectricity
 * are also called directly after setup SQL, to show that each adds only its own missing piece,
 * leaves nothing half-made when its table is missing, and does nothing to a database it cannot
 * read. Table lists are compared through Names and Lower, so that letter case and order do not
 * count.
 */
#include <QMap>

#include "tests/support/harness.h"

#include "core/data/database.h"
#include "core/data/db_dump.h"
#include "core/data/schema.h"
#include "core/data/upgrade.h"

#include <QFile>
#include <sqlite3.h>

namespace {

// The tables the upgrade creates, per database.
const QStringList kCreatedPanelTables = {"Macro_Security_Alarm_History",
                                         "Macro_Security_Define_Security_Mode_of_Module",
                                         "Macro_Security_Mode_New",
                                         "Macro_Security_Object_New",
                                         "Macro_Buttons_Icon",
                                         "Electricity_Meter_Charge_Type",
                                         "Electricity_Meter_Currency",
                                         "Electricity_Meter_Daily",
                                         "Electricity_Meter_Expense_of_Basic_Charge",
                                         "Electricity_Meter_Formula",
                                         "Mood",
                                         "Mood_Commands",
                                         "Mood_Music_Record",
                                         "Address_Music_Using_ZoneID_Of_NUVO",
                                         "Address_TV_Enable_of_Reading_Power_Status",
                                         "Address_DVD_Enable_of_Reading_Power_Status",
                                         "SkinDefine",
                                         "SkinUsing",
                                         "Melvane_Address",
                                         "Community_Bills",
                                         "Community_News",
                                         "Community_Shopping",
                                         "Community_RentAndLease",
                                         "Community_LostAndFound",
                                         "Community_SocialNetworking",
                                         "Community_OnlineTV",
                                         "Community_Weather",
                                         "Community_FoodOrder",
                                         "Community_define",
                                         "Community_Service_Define",
                                         "Community_Maintenance_define",
                                         "Community_Reservation_Define",
                                         "Community_LessonsSchedules_define",
                                         "Community_Service_Log_Of_Request",
                                         "Community_Maintenance_Log_of_Request",
                                         "Community_Reservation_Log_of_Request",
                                         "Community_LessonsSchedules_Log_of_Request",
                                         "Community_Notice"};
// The tables the upgrade adds to the media database; the lock test checks that each one exists
// only after the lock is gone.
const QStringList kCreatedMediaTables = {"Music_Category_def",    "Music_Category_RS",    "Music_Info",
                                         "OnlineTV_Category_def", "OnlineTV_Category_RS", "OnlineTV_Info",
                                         "Format_of_video",       "Format_of_PIC"};

// Tables that must exist before any upgrade (the installation ships them).
const QStringList kShippedPanelTables = {"AddLevel_define",
                                         "Address_Curtain_Of_Room",
                                         "Address_Light_Of_Room",
                                         "Address_OtherOnOffDevices_Of_Room",
                                         "Address_Panel_with_AC_Of_Room",
                                         "Address_WaterHeater_Of_Room",
                                         "Address_Sensor_Of_Room",
                                         "Address_TV_Of_Room",
                                         "Address_DVD_Of_Room",
                                         "Address_Music_source_of_room",
                                         "Address_Music_VOL_Of_Room",
                                         "Address_Music_PlayControl_of_Room",
                                         "Address_Music_onoff_of_Room",
                                         "Alarm_History",
                                         "Camera",
                                         "Communication_buttons_define",
                                         "Define_Command_Type",
                                         "Define_Curtain_Status",
                                         "Define_Date_Format",
                                         "Define_language",
                                         "Define_Music_VOL",
                                         "Define_Music_onoff",
                                         "Define_Source_of_music",
                                         "Define_Universal_Switch_Status",
                                         "Define_YesNo",
                                         "Electricity_Meter_Address",
                                         "Electricity_Meter_Day",
                                         "Electricity_Meter_Month",
                                         "Light_Icon",
                                         "LocalIP",
                                         "Macro_AC_Device_Addr",
                                         "Macro_AC_Temperature",
                                         "Macro_AC_Unit",
                                         "Macro_Appliance",
                                         "Macro_Appliance_Object",
                                         "Macro_Appliance_Schedule",
                                         "Macro_Appliance_onoff_define",
                                         "Macro_Buttons",
                                         "Macro_Buttons_Objects",
                                         "MacroButtons_define",
                                         "Macro_Lighting",
                                         "Macro_Lighting_Object",
                                         "Macro_Music_AllonOff",
                                         "Macro_Music_AllonOff_define",
                                         "Macro_Music_Function_Enabled",
                                         "Macro_Music_NUVO",
                                         "Macro_Music_Play_Control",
                                         "Macro_Music_Play_control_define",
                                         "Macro_Music_Read_Source_Status",
                                         "Macro_Music_Read_Zone_Status",
                                         "Macro_Music_Zone_Define",
                                         "Macro_Music_Zone_Source",
                                         "Macro_Music_Zone_Volume",
                                         "Macro_Security_Address",
                                         "Macro_Security_ICON",
                                         "Macro_Security_Object",
                                         "Macro_Security_PSW",
                                         "Macro_Security_define_Alarm_Type_Running",
                                         "Message",
                                         "OnOffDevice_Object_ON",
                                         "OnOffDevice_Object_Off",
                                         "PhotoTimerInterval",
                                         "Reminder",
                                         "Reminder_Alarm_VOL_Define",
                                         "Room",
                                         "Room_Default_Icon",
                                         "Scene",
                                         "Scene_Control_Objects",
                                         "SubNetIDOfSoftware",
                                         "System",
                                         "System_Of_Room",
                                         "p_for_settings"};

// Collects the table names of a dump in the dump's own order and ignores the row lines.
QStringList Names(const data::DatabaseDump& dump) {
    QStringList names;
    for (const auto& [name, lines] : dump)
        names << name;
    return names;
}

// Takes the list by value and returns it lower-cased and sorted, so two lists that differ only in
// case or order compare equal. sqlite_sequence is dropped because SQLite makes it on its own for
// AUTOINCREMENT tables; it is not a shipped table.
QStringList Lower(QStringList list) {
    for (QString& s : list)
        s = s.toLower();
    list.removeAll("sqlite_sequence");
    list.sort();
    return list;
}

} // namespace

// Each test opens the panel and media databases through the harness; Rows and MediaRows then read
// them as "a|b" strings, with a null shown as "<null>".
class Upgrade : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        OpenDatabases();
    }
};

// Both databases must hold exactly these tables, no more and no fewer, before any upgrade has run.
TEST_F(Upgrade, BaseSchemaHoldsExactlyTheShippedTables) {
    EXPECT_EQ(Lower(Names(data::DumpDatabase(PanelDb()))), Lower(kShippedPanelTables));
    EXPECT_EQ(Lower(Names(data::DumpDatabase(MediaDb()))),
              Lower({"Video_Info", "Video_Category_def", "Video_Category_RS", "Video_TargetMachine",
                     "Letter_def", "Resolution_def", "Surround_def"}));
    // Definition rows the pages rely on.
    EXPECT_EQ(Rows("Define_Command_Type", {"ID"}).size(), 13);
    // The list is exact, so IDs 3 and 4 must be absent; any added status row fails the test.
    EXPECT_EQ(Rows("Define_Curtain_Status", {"ID"}, "ID"), QStringList({"0", "1", "2", "5"}));
    EXPECT_EQ(Rows("Define_YesNo", {"ID", "Remark"}, "ID"), QStringList({"0|No", "1|Yes"}));
    EXPECT_EQ(Rows("SubNetIDOfSoftware", {"SubNetID"}), QStringList{"1"});
    // One row whose LocalIP is an empty string, not an empty table.
    EXPECT_EQ(Rows("LocalIP", {"LocalIP"}), QStringList{""});
    EXPECT_EQ(Rows("MacroButtons_define", {"ID"}, "ID"), QStringList({"0", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(Rows("Communication_buttons_define", {"ID"}).size(), 8);
    EXPECT_EQ(Rows("Macro_Lighting", {"ID"}, "ID"), QStringList({"1", "2", "3", "4", "5"}));
    EXPECT_EQ(Rows("Room", {"ID"}), QStringList{"0"});
    // 1024 and 2048 are also the second parameters of the panic modes' seeded security objects
    // that the fresh-install test expects.
    EXPECT_TRUE(Rows("Macro_Security_define_Alarm_Type_Running", {"Value"}).contains("1024"));
    EXPECT_TRUE(Rows("Macro_Security_define_Alarm_Type_Running", {"Value"}).contains("2048"));
    EXPECT_EQ(Rows("Define_language", {"ID"}).size(), 26);
    EXPECT_EQ(MediaRows("Letter_def", {"ID"}).size(), 30);
}

// An upgrade of the shipped base must create every listed table and fill in exactly these seed
// rows.
TEST_F(Upgrade, FreshInstallGetsExactlyTheSeedRows) {
    data::UpgradeDatabase();
    // dbErrors collects database errors during the run; joining them prints all of them if the
    // check fails.
    EXPECT_TRUE(dbErrors.isEmpty()) << dbErrors.join("\n").toStdString();
    for (const QString& t : kCreatedPanelTables)
        EXPECT_EQ(data::FindTable(PanelDb(), t), true) << t.toStdString();
    for (const QString& t : kCreatedMediaTables)
        EXPECT_EQ(data::FindTable(MediaDb(), t), true) << t.toStdString();

    EXPECT_EQ(Rows("Macro_Security_Define_Security_Mode_of_Module", {"ID", "Remark"}),
              QStringList({"1|Vacation", "2|Away", "3|Night", "4|Night with Guest", "5|Day", "6|Disarm"}));
    // Ordered by ID; IDs 7, 9 and 11 do not exist, and modes 3 and 8 share their picture or
    // OrderID with another mode.
    EXPECT_EQ(Rows("Macro_Security_Mode_New", {"ID", "ConfirmTypeID", "OrderID", "PicNameOfButton"}, "ID"),
              QStringList({"1|0|9|vacation.jpg", "2|0|1|away.jpg", "3|0|3|away.jpg",
                           "4|0|4|night visitor.jpg", "5|0|5|day.jpg", "6|0|6|disarm.jpg",
                           "8|0|6|emergency panic.jpg", "10|1|7|ambulance.jpg", "12|1|8|police panic.jpg"}));
    // Nine objects, one per mode, all at subnet 0 and device 0: modes 1 to 6 use command type 11
    // with the mode number as second parameter, and modes 8, 10 and 12 use type 12 with 1024 or
    // 2048.
    EXPECT_EQ(
        Rows("Macro_Security_Object_New",
             {"ModeID", "ObjectID", "OrderID", "SubNetID", "DeviceID", "CommandTypeID", "FirstParameter",
              "SecondParameter", "ThirdParameter", "DelayMS"},
             "ModeID"),
        QStringList({"1|1|1|0|0|11|1|1|0|0", "2|1|1|0|0|11|1|2|0|0", "3|1|1|0|0|11|1|3|0|0",
                     "4|1|1|0|0|11|1|4|0|0", "5|1|1|0|0|11|1|5|0|0", "6|1|1|0|0|11|1|6|0|0",
                     "8|1|1|0|0|12|1|1024|0|0", "10|1|1|0|0|12|1|2048|0|0", "12|1|1|0|0|12|1|1024|0|0"}));
    EXPECT_TRUE(Rows("Macro_Security_Alarm_History", {"ID"}).isEmpty());

    // The row with the highest ID is 29, the one the sensor step adds.
    EXPECT_EQ(Rows("System", {"ID", "RemarkLanguage1"}, "ID").last(), "29|4 input sensor");
    const QStringList languages =
        Rows("Define_language", {"ID", "LanguageName", "FileName", "IsReady", "OrderID"}, "ID");
    // 26 languages, with their IDs and OrderIDs running 1 to 26; Polish is the last one and is the
    // one with IsReady 0.
    ASSERT_EQ(languages.size(), 26);
    EXPECT_EQ(languages[0], "1|English|English.ini|1|1");
    EXPECT_EQ(languages[1], "2|Simplified Chinese|Simplified Chinese.ini|1|2");
    EXPECT_EQ(languages[25], "26|Polish|Polish.ini|0|26");

    const QStringList icons = Rows("Macro_Buttons_Icon", {"ID", "PicName"});
    ASSERT_EQ(icons.size(), 12);
    EXPECT_EQ(icons.first(), "1|Romentic.jpg");
    EXPECT_EQ(icons.last(), "12|Dinning.jpg");

    EXPECT_EQ(Rows("Electricity_Meter_Charge_Type", {"ID", "Remark"}),
              QStringList({"1|Basic Charge", "2|BaseLine", "3|Over BaseLine"}));
    EXPECT_EQ(Rows("Electricity_Meter_Currency", {"ID", "CurrencyName"}), QStringList{"1|AED"});
    EXPECT_EQ(Rows("Electricity_Meter_Expense_of_Basic_Charge", {"ID", "Expense"}), QStringList{"1|35"});
    EXPECT_EQ(Rows("Electricity_Meter_Formula", {"FormulaID", "StartKWH", "EndKWH", "RangeKWH", "UnitPrice"}),
              QStringList({"1|1|2000|2000|0.2", "2|2001|4000|2000|0.24", "3|4001|6000|2000|0.28",
                           "4|6001|1000000|994000|0.33"}));
    EXPECT_TRUE(Rows("Electricity_Meter_Daily", {"YearNo"}).isEmpty());
    EXPECT_EQ(Rows("Electricity_Meter_Address", {"IntervalSecond", "StartDegree"}), QStringList{"600|0"});

    const QStringList skins = Rows("SkinDefine", {"SkinID", "Remark", "BackgroundColor"}, "SkinID");
    ASSERT_EQ(skins.size(), 10);
    EXPECT_EQ(skins[0], "0|Blue|$00B27021");
    EXPECT_EQ(skins[2], "2|pink grey|$00605990");
    EXPECT_EQ(skins[9], "9|Light Green|$0024734A");
    EXPECT_EQ(Rows("SkinUsing", {"RecordID", "SkinID"}), QStringList{"1|0"});

    // QStringList(6, "1") stands for six rows, each with NeededID 1.
    EXPECT_EQ(Rows("MacroButtons_define", {"NeededID"}), QStringList(6, "1"));
    EXPECT_EQ(Rows("Communication_buttons_define", {"NeededID"}), QStringList(8, "1"));
    // Every table in kCommandDelayTables must gain a DelayMS column.
    for (const char* t : data::kCommandDelayTables)
        EXPECT_TRUE(data::QueryHasField(data::SharedDatabase.PanelQuery(1), t, "DelayMS")) << t;
    EXPECT_TRUE(
        data::QueryHasField(data::SharedDatabase.PanelQuery(1), "Address_Sensor_Of_Room", "SensorTypeID"));

    // Community.
    EXPECT_EQ(Rows("Community_Bills", {"Remark", "OrderID"}),
              QStringList({"Electricity & Water|1", "Telephone Bills|2", "Traffic|3", "Cards|4"}));
    EXPECT_EQ(Rows("Community_News", {"Remark"}),
              QStringList({"GulfNews", "CNN", "BBC", "Yahoo", "UAE(arabic)", "Arab news(arabic)"}));
    EXPECT_TRUE(Rows("Community_Shopping", {"Remark"}).isEmpty());
    EXPECT_EQ(Rows("Community_RentAndLease", {"Remark", "OrderID"}), QStringList{"Dubai Rent && lease|1"});
    EXPECT_EQ(Rows("Community_LostAndFound", {"Remark", "OrderID"}), QStringList{"Dubai Lost && Found|1"});
    EXPECT_EQ(Rows("Community_SocialNetworking", {"Remark"}),
              QStringList({"Facebook", "Hi5", "YouTube", "Myspace", "Friendster", "Twitter"}));
    // OrderID is not unique: IDs 4 and 5 both have 4, and ID 12 has 11.
    const QStringList tv = Rows("Community_OnlineTV", {"ID", "Remark", "OrderID"});
    ASSERT_EQ(tv.size(), 12);
    EXPECT_EQ(tv[3], "4|Russian|4");
    EXPECT_EQ(tv[4], "5|Greek|4");
    EXPECT_EQ(tv[11], "12|Italy TV|11");
    EXPECT_TRUE(Rows("Community_Weather", {"ID"}).isEmpty());
    EXPECT_EQ(Rows("Community_FoodOrder", {"Remark", "OrderID"}),
              QStringList({"pizzahut|1", "Room service Dubai|2"}));
    EXPECT_EQ(Rows("Community_define", {"ID", "Remark"}),
              QStringList({"1|News", "2|Shopping", "3|Rent and Lease", "4|Lost and Found",
                           "5|Social Networking", "6|Online TV", "7|Weather Forecast", "8|Bills"}));
    EXPECT_EQ(Rows("Community_Service_Define", {"ID", "Remark"}),
              QStringList({"1|Gardening", "2|Clean", "3|Laundry", "4|Pest Control", "5|Unpack/Packing"}));
    EXPECT_EQ(Rows("Community_Maintenance_define", {"Remark"}).size(), 9);
    EXPECT_EQ(Rows("Community_Maintenance_define", {"ID", "Remark"}).last(), "9|Appliance Repair");
    EXPECT_EQ(Rows("Community_Reservation_Define", {"ID", "Remark"}).last(), "8|Restaurant");
    EXPECT_EQ(Rows("Community_LessonsSchedules_define", {"ID", "Remark"}).first(), "1|Aerobic");
    for (const char* log :
         {"Community_Service_Log_Of_Request", "Community_Maintenance_Log_of_Request",
          "Community_Reservation_Log_of_Request", "Community_LessonsSchedules_Log_of_Request"})
        EXPECT_TRUE(Rows(log, {"ID"}).isEmpty()) << log;
    const QStringList notice = Rows("Community_Notice", {"ID", "Subject", "Content", "Status"});
    EXPECT_EQ(notice,
              QStringList{"1|Electricity Cut|Electricity cut will be on  8:00AM - 12:00AM ,March 29,2010|0"});
    // CreatedDate is filled when the notice is inserted, so only its presence is checked.
    EXPECT_FALSE(Rows("Community_Notice", {"CreatedDate"}).first().isEmpty());

    // Media.
    EXPECT_EQ(MediaRows("OnlineTV_Category_def", {"ID", "Remark", "LayerID"}), QStringList{"7|Online TV|1"});
    // Two relation rows, one in each direction between 0 and 7.
    EXPECT_EQ(MediaRows("OnlineTV_Category_RS", {"ParentID", "CategoryID"}), QStringList({"0|7", "7|0"}));
    EXPECT_EQ(MediaRows("OnlineTV_Info", {"ID", "TVName", "StartLetter", "CategoryID"}),
              QStringList({"2|Jordan Arabic TV|J|7", "3|German|G|7", "4|Greek|G|7", "5|French|F|7"}));
    const QStringList formats = MediaRows("Format_of_video", {"Format"});
    ASSERT_EQ(formats.size(), 36);
    EXPECT_EQ(formats.first(), "3g2");
    EXPECT_TRUE(formats.contains("dv-avi"));
    EXPECT_EQ(formats.last(), "yuv");
    EXPECT_EQ(MediaRows("Format_of_PIC", {"Format"}), QStringList({"bmp", "gif", "jpeg", "jpg"}));
    EXPECT_TRUE(data::QueryHasField(data::SharedDatabase.MediaQuery(1), "Video_Info", "TypeID"));
    EXPECT_TRUE(data::QueryHasField(data::SharedDatabase.MediaQuery(1), "Video_Info", "PicNameOfInfo"));
    // With an empty column list an empty result means no rows: the three music tables are created
    // empty.
    for (const char* t : {"Music_Category_def", "Music_Category_RS", "Music_Info"})
        EXPECT_TRUE(MediaRows(t, {}).isEmpty()) << t;
}

// A run on an already upgraded database must leave both databases as they were, seen by row count
// and by content.
TEST_F(Upgrade, SecondRunChangesNothing) {
    data::UpgradeDatabase();
    const auto panelBefore = data::DumpDatabase(PanelDb());
    const auto mediaBefore = data::DumpDatabase(MediaDb());
    auto changes = [](const QSqlDatabase& db) {
        QSqlQuery q(db);
        // total_changes() counts the rows this connection has changed since it opened, so an
        // unchanged count also catches a rewrite of the same values, which a dump comparison would
        // miss; -1 stands for a query that could not be read.
        return q.exec("select total_changes()") && q.next() ? q.value(0).toLongLong() : -1;
    };
    const long long panelChanges = changes(PanelDb()), mediaChanges = changes(MediaDb());
    data::UpgradeDatabase();
    // A current database is only read: not a single row written.
    EXPECT_EQ(changes(PanelDb()), panelChanges);
    EXPECT_EQ(changes(MediaDb()), mediaChanges);
    EXPECT_EQ(data::DumpDatabase(PanelDb()), panelBefore);
    EXPECT_EQ(data::DumpDatabase(MediaDb()), mediaBefore);
    EXPECT_TRUE(dbErrors.isEmpty());
}

// Older tables are rebuilt without the columns the upgrade adds, and old rows are put in; the
// upgrade must add the columns and keep those rows.
TEST_F(Upgrade, OldDatabaseGetsMissingColumnsAndKeepsItsRows) {
    SqlAll({// An older language table: no OrderID, three rows of which one was renamed by the installer.
           "drop table Define_language",
           "create table Define_language(ID integer, LanguageName text, FileName text, IsReady integer)",
           "insert into Define_language values(1, 'English (UK)', 'English.ini', 1)",
           "insert into Define_language values(4, 'Arabic', 'Arabic.ini', 1)",
           "insert into Define_language values(40, 'Klingon', 'Klingon.ini', 0)",
           // An older sensor table whose SensorTypeID is nullable.
           "drop table Address_Sensor_Of_Room",
           "create table Address_Sensor_Of_Room(RoomID integer, ID integer, SubNetID integer, DeviceID "
           "integer, "
           "SensorTypeID integer)",
           "insert into Address_Sensor_Of_Room values(1, 1, 1, 20, null)",
           "insert into Address_Sensor_Of_Room values(1, 2, 1, 21, 1)",
           // The security module's address and old hourly meter totals.
           "insert into Macro_Security_Object(ModeID, ObjectID, SubNetID, DeviceID) values(1, 1, 1, 80)",
           "insert into Macro_Security_Object(ModeID, ObjectID, SubNetID, DeviceID) values(2, 1, 2, 90)",
           "insert into Electricity_Meter_Day values(2010, 3, 1, 0, 100.5)",
           "insert into Electricity_Meter_Day values(2010, 3, 1, 5, 103)",
           "insert into Electricity_Meter_Day values(2010, 3, 2, 0, 120)",
           "insert into Macro_Buttons_Objects(MacroButtonsID, ObjectID, CommandTypeID) values(1, 1, 4)"});
    MediaSqlAll({"insert into Video_Info(VideoID, VideoName) values(1, 'Film')"});

    data::UpgradeDatabase();
    EXPECT_TRUE(dbErrors.isEmpty()) << dbErrors.join("\n").toStdString();

    // Only the missing languages are added; the installer's rows stay.
    const QStringList languages = Rows("Define_language", {"ID", "LanguageName", "OrderID"}, "ID");
    // 27 = the three old rows (IDs 1, 4 and 40) plus the 24 shipped IDs that were missing (2, 3
    // and 5 to 26).
    ASSERT_EQ(languages.size(), 27);
    // Old rows get OrderID 0 from the added column, while added rows take their shipped order,
    // such as 2 for ID 2.
    EXPECT_EQ(languages[0], "1|English (UK)|0");
    EXPECT_EQ(languages[1], "2|Simplified Chinese|2");
    EXPECT_EQ(languages[3], "4|Arabic|0");
    EXPECT_EQ(languages[26], "40|Klingon|0");

    // The null SensorTypeID becomes 0; the set value 1 stays.
    EXPECT_EQ(Rows("Address_Sensor_Of_Room", {"ID", "SensorTypeID"}), QStringList({"1|0", "2|1"}));
    // All nine new objects take subnet 1 and device 80, the address of the old ModeID 1 object,
    // and not the 2/90 of ModeID 2.
    EXPECT_EQ(Rows("Macro_Security_Object_New", {"SubNetID", "DeviceID"}), QStringList(9, "1|80"));
    // Day 1 had two old rows (100.5 and 103), and the daily total kept is 100.5, from the row
    // whose fourth column is 0; HasFinihedUpgraded is left null.
    EXPECT_EQ(Rows("Electricity_Meter_Daily",
                   {"YearNo", "MonthNo", "DayNo", "ToalActiveDegree", "HasFinihedUpgraded"}),
              QStringList({"2010|3|1|100.5|<null>", "2010|3|2|120|<null>"}));
    // The existing button object gains DelayMS 0.
    EXPECT_EQ(Rows("Macro_Buttons_Objects", {"ObjectID", "CommandTypeID", "DelayMS"}), QStringList{"1|4|0"});
    // The old video row gains TypeID 0 and a null PicNameOfInfo.
    EXPECT_EQ(MediaRows("Video_Info", {"VideoID", "TypeID", "PicNameOfInfo"}), QStringList{"1|0|<null>"});

    // A restart keeps everything, the installer's rows included.
    const auto after = data::DumpDatabase(PanelDb());
    // A second run must not touch the rows the upgrade kept or added.
    data::UpgradeDatabase();
    EXPECT_EQ(data::DumpDatabase(PanelDb()), after);
}

// Each case runs its setup SQL and then only its step; the cases share the same databases in
// sequence, so a later case also sees what earlier cases left.
TEST_F(Upgrade, EachMissingPieceIsAddedByItsStep) {
    struct Case {
        const char* name;
        QStringList panelSetup;
        QStringList mediaSetup;
        bool (*step)();
        std::function<void(Upgrade&)> check;
    };
    const Case cases[] = {
        {"command delays",
         {"create table Old as select RoomID, TVButtonsID, ObjectID from Address_TV_Of_Room",
          "drop table Address_TV_Of_Room", "alter table Old rename to Address_TV_Of_Room",
          "insert into Address_TV_Of_Room values(1, 1, 1)"},
         {},
         data::UpgradeCommandDelays,
         [](Upgrade& t) {
             // The TV table was rebuilt from three of its columns, so it lacks DelayMS until the
             // step adds it; the row inserted before that gets 0.
             EXPECT_EQ(t.Rows("Address_TV_Of_Room", {"ObjectID", "DelayMS"}), QStringList{"1|0"});
         }},
        {"electricity columns",
         {"insert into Electricity_Meter_Address(SubnetID, DeviceID, IsExist) values(1, 5, 1)"},
         {},
         data::UpgradeElectricity,
         [](Upgrade& t) {
             // The shipped row (DeviceID 0) and the row inserted without the newer columns both
             // end with IntervalSecond 600 and StartDegree 0.
             EXPECT_EQ(t.Rows("Electricity_Meter_Address", {"DeviceID", "IntervalSecond", "StartDegree"}),
                       QStringList({"0|600|0", "5|600|0"}));
         }},
        {"home buttons",
         {},
         {},
         data::UpgradeHomeButtons,
         [](Upgrade& t) {
             EXPECT_EQ(t.Rows("Communication_buttons_define", {"NeededID"}), QStringList(8, "1"));
         }},
        {"media library on an empty video table",
         {},
         {"drop table Video_Info", "create table Video_Info(VideoID integer primary key, VideoName text)"},
         data::UpgradeMediaLibrary,
         [](Upgrade& t) {
             // On a video table rebuilt with only two columns, the step still adds TypeID and
             // fills in all 36 video formats.
             EXPECT_TRUE(data::QueryHasField(data::SharedDatabase.MediaQuery(1), "Video_Info", "TypeID"));
             EXPECT_EQ(t.MediaRows("Format_of_video", {"Format"}).size(), 36);
         }},
        {"community log only",
         {"create table Community_Service_Define(ID integer primary key, Remark text)",
          "insert into Community_Service_Define values(1, 'Mine')"},
         {},
         data::UpgradeCommunityServices,
         [](Upgrade& t) {
             // A define table that already exists keeps its single row and gets no seeds; only the
             // missing log table is created.
             EXPECT_EQ(t.Rows("Community_Service_Define", {"ID", "Remark"}), QStringList{"1|Mine"});
             EXPECT_EQ(data::FindTable(t.PanelDb(), "Community_Service_Log_Of_Request"), true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SqlAll(c.panelSetup);
        MediaSqlAll(c.mediaSetup);
        EXPECT_TRUE(c.step());
        c.check(*this);
    }
}

TEST_F(Upgrade, LanguagesAreAddedOnlyToAShortTableAndNeverDeleted) {
    struct Case {
        const char* name;
        QStringList setup;
        QStringList expectedIDs; // after the upgrade, by ID
    };
    // Builds the IDs from..to as text and appends the extra IDs given in more.
    auto ids = [](int from, int to, QStringList more = {}) {
        QStringList list;
        for (int id = from; id <= to; ++id)
            list << QString::number(id);
        return list + more;
    };
    QStringList without7 = ids(1, 26);
    without7.removeAll("7");
    // The rule the three cases show: a table of 27 rows (26 removed, 27 and 28 added) or of 26
    // rows (7 swapped for 40) gets nothing back, while a table of 25 rows (7 removed) gets ID 7
    // added.
    const Case cases[] = {
        {"the installer removed Polish and added two languages: 27 rows stay as they are",
         {"delete from Define_language where ID=26",
          "insert into Define_language(ID, LanguageName, FileName, IsReady, OrderID) values(27, 'Czech', "
          "'Czech.ini', 1, 27), (28, 'Dutch', 'Dutch.ini', 1, 28)"},
         ids(1, 25, {"27", "28"})},
        {"26 rows with one replaced: nothing comes back",
         {"delete from Define_language where ID=7",
          "insert into Define_language(ID, LanguageName, FileName, IsReady, OrderID) values(40, 'Klingon', "
          "'Klingon.ini', 0, 40)"},
         without7 + QStringList{"40"}},
        {"25 rows: the missing one is added, the others kept",
         {"delete from Define_language where ID=7",
          "update Define_language set LanguageName='Mine' where ID=1"},
         ids(1, 26)},
    };
    QStringList values;
    for (int id = 1; id <= 26; ++id)
        values << QStringLiteral("(%1, 'L%1', 'L%1.ini', 0, %1)").arg(id);
    // Placeholder names L1 to L26 tell the rows kept from the table apart from shipped ones the
    // step adds.
    const QString all26 = values.join(',');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from the 26 placeholder rows, so no case depends on the one
        // before it.
        SqlAll({"delete from Define_language"});
        SqlAll({"insert into Define_language(ID, LanguageName, FileName, IsReady, OrderID) values " + all26});
        SqlAll(c.setup);
        EXPECT_TRUE(data::UpgradeLanguages());
        EXPECT_EQ(Rows("Define_language", {"ID"}, "ID"), c.expectedIDs);
        // The installer's rows keep their names.
        const QStringList names = Rows("Define_language", {"LanguageName"}, "ID");
        // L2 is present in every case, so an existing row's name is never replaced.
        EXPECT_TRUE(names.contains("L2"));
    }
    // After the last case, ID 1 keeps the name set by hand, and the re-added ID 7 carries its
    // shipped name.
    EXPECT_EQ(Rows("Define_language", {"ID", "LanguageName"}, "ID").first(), "1|Mine");
    EXPECT_TRUE(Rows("Define_language", {"ID", "LanguageName"}, "ID").contains("7|Espanol"));
}

// A stored interval of 300 survives later runs, while 0 counts as unset and is replaced by 600.
TEST_F(Upgrade, StoredMeterIntervalSurvivesRestarts) {
    data::UpgradeDatabase();
    SqlAll({"update Electricity_Meter_Address set IntervalSecond=300"});
    data::UpgradeDatabase();
    EXPECT_EQ(Rows("Electricity_Meter_Address", {"IntervalSecond"}), QStringList{"300"});
    SqlAll({"update Electricity_Meter_Address set IntervalSecond=0"});
    data::UpgradeDatabase();
    EXPECT_EQ(Rows("Electricity_Meter_Address", {"IntervalSecond"}), QStringList{"600"});
}

TEST_F(Upgrade, FailedStepIsRolledBackAndLaterStepsStillRun) {
    // The named step is made to fail inside the next run; giving an empty name afterwards turns
    // the failure off.
    data::SetUpgradeFailureForTest("UpgradeSecurityModes");
    data::UpgradeDatabase();
    // None of the failed step's three tables is left behind, while tables of other steps are still
    // created.
    for (const char* t : {"Macro_Security_Define_Security_Mode_of_Module", "Macro_Security_Mode_New",
                          "Macro_Security_Object_New"})
        EXPECT_EQ(data::FindTable(PanelDb(), t), false) << t;
    EXPECT_EQ(data::FindTable(PanelDb(), "Macro_Security_Alarm_History"), true);
    EXPECT_EQ(data::FindTable(PanelDb(), "Melvane_Address"), true);

    // The next start completes the step, seeds included.
    data::SetUpgradeFailureForTest({});
    // Running the step alone then creates the tables with all nine modes and nine objects.
    EXPECT_TRUE(data::UpgradeSecurityModes());
    EXPECT_EQ(Rows("Macro_Security_Mode_New", {"ID"}).size(), 9);
    EXPECT_EQ(Rows("Macro_Security_Object_New", {"ModeID"}).size(), 9);
}

// Another program holds the media database write-locked (past the busy
// timeout) while the upgrade runs: a database whose tables cannot be read is
// not one without tables. The upgrade leaves it whole and says so; a step run
// on its own on it does nothing (each took every table for a missing one and
// tried to make it: "table Music_Category_def already exists"); once the
// lock is gone, the next run upgrades it.
TEST_F(Upgrade, ADatabaseThatCannotBeReadIsNotUpgraded) {
    // The media database is dumped first so it can be checked for any change made while it was
    // locked.
    const data::DatabaseDump mediaBefore = data::DumpDatabase(MediaDb());
    sqlite3* other = nullptr;
    ASSERT_EQ(::sqlite3_open(QFile::encodeName(Path("Database/Video/Video.db")).constData(), &other),
              SQLITE_OK);
    // A separate SQLite connection holds an exclusive transaction, so the harness's connection can
    // read none of the media tables until the rollback.
    ASSERT_EQ(::sqlite3_exec(other, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
    // UpgradeDatabase returns the messages it has for the user; here it gives a single message
    // that names the database and SQLite's error.
    const QStringList said = data::UpgradeDatabase();
    EXPECT_EQ(said, QStringList{"Database/Video/Video.db is not upgraded at this start: its tables cannot be "
                                "read (database is locked)"});
    // The lock affects only the media database; the panel database is still upgraded in the same
    // run.
    EXPECT_EQ(data::FindTable(PanelDb(), "Community_News"), true) << "the panel database is upgraded";
    EXPECT_FALSE(data::UpgradeMusicLibrary()) << "a step on a database it cannot read";
    ::sqlite3_exec(other, "rollback", nullptr, nullptr, nullptr);
    ::sqlite3_close(other);
    EXPECT_EQ(data::DumpDatabase(MediaDb()), mediaBefore) << "the locked database changed";

    // Once the lock is released, a run gives no messages and creates the media tables.
    EXPECT_EQ(data::UpgradeDatabase(), QStringList());
    for (const QString& t : kCreatedMediaTables)
        EXPECT_EQ(data::FindTable(MediaDb(), t), true) << t.toStdString();
}

TEST_F(Upgrade, StepWithAMissingTableLeavesNothingHalfDone) {
    // Without the meter table the electricity step cannot run at all.
    SqlAll({"drop table Electricity_Meter_Address"});
    // Without the meter table the step fails, and none of its five tables is created.
    EXPECT_FALSE(data::UpgradeElectricity());
    for (const char* t :
         {"Electricity_Meter_Charge_Type", "Electricity_Meter_Currency", "Electricity_Meter_Daily",
          "Electricity_Meter_Expense_of_Basic_Charge", "Electricity_Meter_Formula"})
        EXPECT_EQ(data::FindTable(PanelDb(), t), false) << t;
    // Without the sensor table the system row of the sensor step is not kept either.
    SqlAll({"drop table Address_Sensor_Of_Room"});
    // Without the sensor table the step fails, and System row 29 is not left behind.
    EXPECT_FALSE(data::UpgradeSensorTypes());
    EXPECT_FALSE(Rows("System", {"ID"}).contains("29"));
    // A missing command-row table is skipped; the tables after it still get DelayMS.
    SqlAll({"drop table Address_DVD_Of_Room"});
    // The missing DVD table is skipped rather than failing the step, and later tables still gain
    // DelayMS.
    EXPECT_TRUE(data::UpgradeCommandDelays());
    EXPECT_TRUE(
        data::QueryHasField(data::SharedDatabase.PanelQuery(1), "Address_Music_onoff_of_Room", "DelayMS"));
}

// The text callbacks use "section/key" names in two maps: the language map can be read and
// written, and the names map is only read.
TEST_F(Upgrade, LanguageAndNamesTextsAreUsed) {
    QMap<QString, QString> language, names;
    names["shopping/1"] = "https://shop.example";
    data::UpgradeTexts texts;
    texts.readLanguageText = [&](const QString& s, const QString& k) { return language.value(s + "/" + k); };
    texts.writeLanguageText = [&](const QString& s, const QString& k, const QString& v) {
        language[s + "/" + k] = v;
    };
    texts.readNamesText = [&](const QString& s, const QString& k) { return names.value(s + "/" + k); };
    data::UpgradeDatabase(texts);
    // The upgrade writes the text of System row 29 under DBSystem/00029, and the shopping row
    // takes its URL from the names text.
    EXPECT_EQ(language.value("DBSystem/00029"), "4 input sensor");
    EXPECT_EQ(Rows("Community_Shopping", {"Remark", "URL", "OrderID"}),
              QStringList{"Shopping|https://shop.example|1"});

    // A text already stored under that key is kept by the next run and not overwritten.
    language["DBSystem/00029"] = "Vier Eingänge";
    data::UpgradeDatabase(texts);
    EXPECT_EQ(language.value("DBSystem/00029"), "Vier Eingänge");
}
