/*
 * Runs the start-up schema upgrade. UpgradeDatabase points this file's run-wide globals at its own
 * probe cache and its set of unreadable connections, records each open database whose tables
 * cannot be read, then calls the steps in a fixed order, and clears the globals when it returns.
 * Each panel step hands a lambda to RunStep together with the panel connection and a step name;
 * inside it, Step's createTable, hasTable, hasField, rows and exec add missing tables, columns and
 * rows. Most seed rows are inserted only when createTable returns true, so a table that already
 * exists keeps its own rows. Texts kept outside the database come from the callbacks stored by
 * SetUpgradeTexts.
 */
#include "upgrade.h"

#include "upgrade_steps.h"

#include "data_root.h"
#include "password.h"

#include <QScopeGuard>
#include <QSet>
#include <memory>
#include <vector>

namespace data {

// Nineteen names, matching the extern declaration's size. UpgradeCommandDelays walks them in this
// order, and a name whose table is absent is logged and skipped rather than failing the step.
const char* const kCommandDelayTables[19] = {
    "Address_DVD_Of_Room",          "Address_Music_PlayControl_of_Room",
    "Address_Music_source_of_room", "Address_Music_VOL_Of_Room",
    "Address_TV_Of_Room",           "Macro_Buttons_Objects",
    "Macro_Lighting_Object",        "Macro_Music_AllonOff",
    "Macro_Music_Play_Control",     "Macro_Music_Read_Source_Status",
    "Macro_Music_Read_Zone_Status", "Macro_Security_Object",
    "OnOffDevice_Object_Off",       "OnOffDevice_Object_ON",
    "Scene_Control_Objects",        "Macro_Music_Zone_Source",
    "Macro_Appliance_Object",       "Macro_Music_Zone_Volume",
    "Address_Music_onoff_of_Room"};

namespace {
// Copied in by SetUpgradeTexts and left in place after UpgradeDatabase returns, so a step called
// on its own later still reads the same callbacks.
UpgradeTexts g_texts;
// Empty unless a test set it; steps read it through InjectedFailure.
QString g_failStep;
}  // namespace

namespace upgrade_steps {

// Gives an empty string when no reader was handed in, so a caller cannot tell a missing callback
// from a missing key.
QString LanguageText(const QString& section, const QString& key) {
    return g_texts.readLanguageText ? g_texts.readLanguageText(section, key) : QString();
}
QString NamesText(const QString& section, const QString& key) {
    return g_texts.readNamesText ? g_texts.readNamesText(section, key) : QString();
}
// Returns a reference to the global itself, so a later SetUpgradeFailureForTest call is seen
// through a reference taken earlier.
const QString& InjectedFailure() {
    return g_failStep;
}

namespace {
// These two vectors run in parallel: the connection name at index i owns the probe at index i.
// Both are null outside UpgradeDatabase, because they point at that function's locals.
std::vector<std::unique_ptr<SchemaProbe>>* g_runProbes = nullptr;
std::vector<QString>* g_runProbeNames = nullptr;
// The connections the running upgrade leaves alone: their tables could not
// be read when it began.
QSet<QString>* g_runUnreadable = nullptr;
} // namespace

// False whenever no run is active, so a step called on its own outside UpgradeDatabase never skips
// a database.
bool LeftAlone(const QSqlDatabase& db) {
    return g_runUnreadable && g_runUnreadable->contains(db.connectionName());
}

// Gives one probe per connection name for the whole run. The first request for a name appends the
// name and a new probe at the same index, and later requests find them by a linear search. It
// returns null outside a run or when the connection is closed, and no probe is created for a
// closed connection.
SchemaProbe* RunProbe(const QSqlDatabase& db) {
    if (!g_runProbes || !db.isOpen()) return nullptr;
    const QString name = db.connectionName();
    for (size_t i = 0; i < g_runProbeNames->size(); ++i)
        if ((*g_runProbeNames)[i] == name) return (*g_runProbes)[i].get();
    g_runProbeNames->push_back(name);
    g_runProbes->push_back(std::make_unique<SchemaProbe>(db));
    return g_runProbes->back().get();
}

// The command row columns of the tables the upgrade creates.
const QString kCommandColumns = QStringLiteral("ObjectID INTEGER,OrderID INTEGER,Remark VARCHAR(50) COLLATE "
                                               "NOCASE NULL,SubNetID INTEGER,DeviceID INTEGER,"
                                               "CommandTypeID INTEGER,FirstParameter INTEGER,SecondParameter "
                                               "INTEGER,ThirdParameter INTEGER,DelayMS INTEGER");

}  // namespace upgrade_steps

using namespace upgrade_steps;

// Replaces all three callbacks together; any callback missing from texts becomes empty, even if an
// earlier call had set it.
void SetUpgradeTexts(const UpgradeTexts& texts) {
    g_texts = texts;
}
// Passing an empty name turns the injected failure off again.
void SetUpgradeFailureForTest(const QString& stepName) {
    g_failStep = stepName;
}

// Accepts a "$" prefix or a case-insensitive "0x" prefix for hex, and otherwise reads decimal, all
// after trimming. For example, "$10" gives 16, " 0X1f " gives 31 and "12" gives 12. Text that
// toUInt rejects, such as "-5", "$" or "abc", gives 0, the same value as empty text.
unsigned int ParseSkinColor(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    bool ok = false;
    unsigned int value = 0;
    if (t.startsWith(QLatin1Char('$')))
        value = t.mid(1).toUInt(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = t.mid(2).toUInt(&ok, 16);
    else
        value = t.toUInt(&ok, 10);
    // When toUInt fails, 0 is returned whatever toUInt produced.
    return ok ? value : 0;
}

// ---- Panel steps -------------------------------------------------------------------

bool UpgradeAlarmHistory() {
    // The createTable result is ignored: the table has no seed rows, so there is nothing more to
    // do whether or not it was made.
    const bool ok = RunStep(Panel(), "UpgradeAlarmHistory", [](Step& s) {
        s.createTable(
            QStringLiteral("Macro_Security_Alarm_History"),
            QStringLiteral("create table Macro_Security_Alarm_History(ID INTEGER PRIMARY KEY AUTOINCREMENT,"
                           "AlarmDate DATETIME,AlarmHour INTEGER DEFAULT 0 NOT NULL,"
                           "AlarmMinute INTEGER DEFAULT 0 NOT NULL,AlarmSecond INTEGER DEFAULT 0 NOT NULL,"
                           "ZoneID INTEGER DEFAULT 0 NOT NULL,SubnetID INTEGER DEFAULT 0 NOT NULL,"
                           "DeviceID INTEGER DEFAULT 0 NOT NULL,ChannelNo INTEGER DEFAULT 0 NOT NULL,"
                           "AlarmTypeID INTEGER DEFAULT 0 NOT NULL,Remark VARCHAR(50) COLLATE NOCASE NULL)"));
    });
    // Runs after the first step and regardless of its result, so a rolled-back alarm table never
    // stops the security modes; the two results are combined only afterwards.
    const bool modes = UpgradeSecurityModes();
    return ok && modes;
}

bool UpgradeSecurityModes() {
    return RunStep(Panel(), "UpgradeSecurityModes", [](Step& s) {
        if (s.createTable(
                QStringLiteral("Macro_Security_Define_Security_Mode_of_Module"),
                QStringLiteral("create table Macro_Security_Define_Security_Mode_of_Module(ID INTEGER,"
                               "Remark VARCHAR(50) COLLATE NOCASE NOT NULL,primary key(ID))"))) {
            // Seeded only into a newly created table: IDs 1 to 6 with their remarks.
            const std::pair<int, const char*> modes[] = {{1, "Vacation"},         {2, "Away"}, {3, "Night"},
                                                         {4, "Night with Guest"}, {5, "Day"},  {6, "Disarm"}};
            for (const auto& [id, remark] : modes)
                s.exec(QStringLiteral("insert into Macro_Security_Define_Security_Mode_of_Module(ID,Remark) "
                                      "values (?,?)"),
                       {id, QString::fromUtf8(remark)});
        }
        // One mode's values. id, confirm, order and picture fill Macro_Security_Mode_New; id, type
        // and p2 become the ModeID, CommandTypeID and SecondParameter of its command row.
        struct Mode {
            int id, confirm, order;
            const char* picture;
            int type, p2;
        };
        // Static, because it is read twice: for the mode rows and for the command rows. Nine
        // entries, with IDs 7, 9 and 11 left out.
        static const Mode kModes[] = {{1, 0, 9, "vacation.jpg", 11, 1},
                                      {2, 0, 1, "away.jpg", 11, 2},
                                      {3, 0, 3, "away.jpg", 11, 3},
                                      {4, 0, 4, "night visitor.jpg", 11, 4},
                                      {5, 0, 5, "day.jpg", 11, 5},
                                      {6, 0, 6, "disarm.jpg", 11, 6},
                                      {8, 0, 6, "emergency panic.jpg", 12, 1024},
                                      {10, 1, 7, "ambulance.jpg", 12, 2048},
                                      {12, 1, 8, "police panic.jpg", 12, 1024}};
        if (s.createTable(
                QStringLiteral("Macro_Security_Mode_New"),
                QStringLiteral("create table Macro_Security_Mode_New(ID INTEGER,ConfirmTypeID INTEGER,"
                               "OrderID INTEGER,PicNameOfButton TEXT COLLATE NOCASE NULL,"
                               "primary key(ID))"))) {
            for (const Mode& m : kModes)
                s.exec(QStringLiteral(
                           "insert into Macro_Security_Mode_New(ID,ConfirmTypeID,OrderID,PicNameOfButton) "
                           "values (?,?,?,?)"),
                       {m.id, m.confirm, m.order, QString::fromUtf8(m.picture)});
        }
        // The command table's columns are the shared command columns, preceded by ModeID, and its
        // key is the pair (ModeID, ObjectID).
        if (s.createTable(QStringLiteral("Macro_Security_Object_New"),
                          QStringLiteral("create table Macro_Security_Object_New(ModeID INTEGER,%1,"
                                         "primary key(ModeID,ObjectID))")
                              .arg(kCommandColumns))) {
            // The security module's address: the first row of the older command
            // table; 0/0 when it has none or is missing.
            QVariant subnet = 0, device = 0;
            // Without this check, selecting from a missing table would be a failing statement
            // inside the step.
            if (s.hasTable(QStringLiteral("Macro_Security_Object"))) {
                const auto first =
                    s.rows(QStringLiteral("select SubNetID,DeviceID from Macro_Security_Object limit 1"));
                if (!first.empty()) {
                    // A null column would otherwise be bound as null; it is turned into 0 so that
                    // every command row gets a number.
                    subnet = first.front().at(0).isNull() ? QVariant(0) : first.front().at(0);
                    device = first.front().at(1).isNull() ? QVariant(0) : first.front().at(1);
                }
            }
            // Each mode gets one command row with ObjectID 1, OrderID 1, FirstParameter 1,
            // ThirdParameter 0 and DelayMS 0. For example, mode 2 becomes ModeID 2, CommandTypeID
            // 11 and SecondParameter 2 at the module's address.
            for (const Mode& m : kModes)
                s.exec(
                    QStringLiteral("insert into Macro_Security_Object_New(ModeID,ObjectID,OrderID,SubNetID,"
                                   "DeviceID,CommandTypeID,FirstParameter,SecondParameter,ThirdParameter,"
                                   "DelayMS) values (?,1,1,?,?,?,1,?,0,0)"),
                    {m.id, subnet, device, m.type, m.p2});
        }
    });
}

bool UpgradeSensorTypes() {
    return RunStep(Panel(), "UpgradeSensorTypes", [](Step& s) {
        // Inserted only when ID 29 is absent, so an edited remark is not overwritten on a later
        // start.
        if (!s.hasRows(QStringLiteral("select 1 from System where ID=?"), {29}))
            s.exec(QStringLiteral("insert into System (ID,RemarkLanguage1) values(?,?)"),
                   {29, QStringLiteral("4 input sensor")});
        // Writes the default text only when the language file has none and a writer was handed in;
        // an existing translation is kept.
        if (LanguageText(QStringLiteral("DBSystem"), QStringLiteral("00029")).isEmpty() &&
            g_texts.writeLanguageText)
            g_texts.writeLanguageText(QStringLiteral("DBSystem"), QStringLiteral("00029"),
                                      QStringLiteral("4 input sensor"));
        const QString sensors = QStringLiteral("Address_Sensor_Of_Room");
        // An older table gets the column with a default of 0.
        if (!s.hasField(sensors, QStringLiteral("SensorTypeID")))
            s.exec(QStringLiteral(
                "alter table Address_Sensor_Of_Room add SensorTypeID INTEGER DEFAULT 0 NOT NULL"));
        // Rows that already hold null in the column, which the added NOT NULL default does not
        // cover, are set to 0. The update runs only when the select finds such a row.
        if (s.hasRows(
                QStringLiteral("select 1 from Address_Sensor_Of_Room where SensorTypeID is null limit 1")))
            s.exec(QStringLiteral(
                "update Address_Sensor_Of_Room set SensorTypeID=0 where SensorTypeID is null"));
    });
}

// Adds OrderID first, because the inserts below write that column.
bool UpgradeLanguages() {
    return RunStep(Panel(), "UpgradeLanguages", [](Step& s) {
        if (!s.hasField(QStringLiteral("Define_language"), QStringLiteral("OrderID")))
            s.exec(QStringLiteral("alter table Define_language add OrderID INTEGER DEFAULT 0 NOT NULL"));
        static const char* const kLanguages[26] = {"English",
                                                   "Simplified Chinese",
                                                   "Traditional Chinese",
                                                   "Arabic",
                                                   "Farsi",
                                                   "French",
                                                   "Espanol",
                                                   "Russian",
                                                   "Deutsch",
                                                   "Turkish",
                                                   "Urdo",
                                                   "Hindi",
                                                   "Thai",
                                                   "Indonesian",
                                                   "Tagaloge",
                                                   "Korean",
                                                   "Japanese",
                                                   "Serbian",
                                                   "Greek",
                                                   "Norwegian",
                                                   "Swedish",
                                                   "Portuguese",
                                                   "Italian",
                                                   "Slovenian",
                                                   "Romanian",
                                                   "Polish"};
        // A table with 26 rows or more is the installer's: a language removed
        // there stays removed. A shorter one gets the missing default rows;
        // nothing is deleted, so the installer's own rows stay.
        QSet<int> present;
        // Only the IDs are read; the language names of existing rows are never compared.
        const auto rows = s.rows(QStringLiteral("select ID from Define_language"));
        if (rows.size() >= 26) return;
        for (const QVariantList& row : rows)
            present.insert(row.at(0).toInt());
        // For example, a table holding IDs 1, 2 and 5 gets 23 new rows: 3, 4 and 6 to 26. Each new
        // row has FileName equal to its name plus ".ini" (ID 1 gives "English.ini"), OrderID equal
        // to its ID, and IsReady set to 1 only for IDs 1 and 2.
        for (int id = 1; id <= 26; ++id) {
            if (present.contains(id)) continue;
            // The ID runs from 1, so the array index is id - 1, and ID 26 is the last entry.
            const QString name = QString::fromUtf8(kLanguages[id - 1]);
            s.exec(QStringLiteral("insert into Define_language(ID,LanguageName,FileName,IsReady,OrderID) "
                                  "values(?,?,?,?,?)"),
                   {id, name, name + QStringLiteral(".ini"), id <= 2 ? 1 : 0, id});
        }
    });
}

bool UpgradeMacroButtonIcons() {
    return RunStep(Panel(), "UpgradeMacroButtonIcons", [](Step& s) {
        // An existing icon table is left whole: no icon is added to it.
        if (!s.createTable(
                QStringLiteral("Macro_Buttons_Icon"),
                QStringLiteral("create table Macro_Buttons_Icon(ID INTEGER PRIMARY KEY AUTOINCREMENT,"
                               "PicName VARCHAR(50) COLLATE NOCASE NULL)")))
            return;
        static const char* const kIcons[] = {
            "Romentic.jpg",      "Party.jpg",         "TV time.jpg",
            "Bed time.jpg",      "Manual.jpg",        "Energy saving model.jpg",
            "visitor mode.jpg",  "night visitor.jpg", "BBQ.jpg",
            "Swimming time.jpg", "Prayer.jpg",        "Dinning.jpg"};
        // The IDs come from AUTOINCREMENT, so a new table gets IDs 1 to 12 in the order of the
        // list.
        for (const char* icon : kIcons)
            s.exec(QStringLiteral("insert into Macro_Buttons_Icon(PicName) values (?)"),
                   {QString::fromUtf8(icon)});
    });
}

bool UpgradeCommandDelays() {
    return RunStep(Panel(), "UpgradeCommandDelays", [](Step& s) {
        // Each table's check is independent of the others, so a table that already has DelayMS
        // does not stop the tables after it.
        for (const char* name : kCommandDelayTables) {
            const QString table = QString::fromLatin1(name);
            if (!s.hasTable(table)) {
                qCWarning(lcData).noquote() << "UpgradeCommandDelays: table missing:" << table;
                continue;
            }
            // The name comes from the fixed list, not from input, so it is placed directly into
            // the alter statement.
            if (!s.hasField(table, QStringLiteral("DelayMS")))
                s.exec(QStringLiteral("alter table %1 add DelayMS INTEGER DEFAULT 0 NOT NULL").arg(table));
        }
    });
}

bool UpgradeElectricity() {
    return RunStep(Panel(), "UpgradeElectricity", [](Step& s) {
        // StartDegree and IntervalSecond are each added only if missing, so on a later start only
        // the update below can still change anything.
        const QString meter = QStringLiteral("Electricity_Meter_Address");
        if (!s.hasField(meter, QStringLiteral("StartDegree")))
            s.exec(QStringLiteral(
                "alter table Electricity_Meter_Address add StartDegree REAL DEFAULT 0 NOT NULL"));
        // The column is added with a default of 0, which the update below then treats as "no
        // interval".
        if (!s.hasField(meter, QStringLiteral("IntervalSecond")))
            s.exec(QStringLiteral(
                "alter table Electricity_Meter_Address add IntervalSecond INTEGER DEFAULT 0 NOT NULL"));
        // The default read interval, unless an interval is already stored.
        if (s.hasRows(QStringLiteral("select 1 from Electricity_Meter_Address "
                                     "where IntervalSecond is null or IntervalSecond=0 limit 1")))
            s.exec(QStringLiteral("update Electricity_Meter_Address set IntervalSecond=600 "
                                  "where IntervalSecond is null or IntervalSecond=0"));

        // Charge types 1 to 3 are seeded only into a new table.
        if (s.createTable(QStringLiteral("Electricity_Meter_Charge_Type"),
                          QStringLiteral("create table Electricity_Meter_Charge_Type(ID INTEGER,"
                                         "Remark VARCHAR(50) COLLATE NOCASE NULL,primary key(ID))"))) {
            const std::pair<int, const char*> types[] = {
                {1, "Basic Charge"}, {2, "BaseLine"}, {3, "Over BaseLine"}};
            for (const auto& [id, remark] : types)
                s.exec(QStringLiteral("insert into Electricity_Meter_Charge_Type(ID,Remark) values(?,?)"),
                       {id, QString::fromUtf8(remark)});
        }
        // One currency row, ID 1, is seeded only into a new table.
        if (s.createTable(QStringLiteral("Electricity_Meter_Currency"),
                          QStringLiteral("create table Electricity_Meter_Currency(ID INTEGER,"
                                         "CurrencyName VARCHAR(50) COLLATE NOCASE NULL,primary key(ID))")))
            s.exec(QStringLiteral("insert into Electricity_Meter_Currency(ID,CurrencyName) values(?,?)"),
                   {1, QStringLiteral("AED")});
        // HasFinihedUpgraded is not written by the copy below, so the copied days hold null in it.
        if (s.createTable(
                QStringLiteral("Electricity_Meter_Daily"),
                QStringLiteral("create table Electricity_Meter_Daily(YearNo INTEGER,MonthNo INTEGER,"
                               "DayNo INTEGER,ToalActiveDegree REAL,HasFinihedUpgraded INTEGER,"
                               "primary key(YearNo,MonthNo,DayNo))"))) {
            // The daily totals of the older hourly table: the reading of hour 0
            // of each day.
            if (s.hasTable(QStringLiteral("Electricity_Meter_Day")))
                s.exec(QStringLiteral(
                    "insert into Electricity_Meter_Daily(YearNo,MonthNo,DayNo,ToalActiveDegree) "
                    "select YearNo,MonthNo,DayNo,max(ToalActiveDegree) from Electricity_Meter_Day "
                    "where HourNo=0 group by YearNo,MonthNo,DayNo"));
        }
        // The basic charge gets one row, ID 1 with an expense of 35, only into a new table.
        if (s.createTable(QStringLiteral("Electricity_Meter_Expense_of_Basic_Charge"),
                          QStringLiteral("create table Electricity_Meter_Expense_of_Basic_Charge(ID INTEGER,"
                                         "Expense REAL,primary key(ID))")))
            s.exec(QStringLiteral(
                       "insert into Electricity_Meter_Expense_of_Basic_Charge(ID,Expense) values(?,?)"),
                   {1, 35});
        // Remark is not inserted, so the formula rows hold null in it.
        if (s.createTable(
                QStringLiteral("Electricity_Meter_Formula"),
                QStringLiteral("create table Electricity_Meter_Formula(FormulaID INTEGER,"
                               "Remark VARCHAR(50) COLLATE NOCASE NULL,StartKWH INTEGER,EndKWH INTEGER,"
                               "RangeKWH INTEGER,UnitPrice REAL,primary key(FormulaID))"))) {
            struct Tier {
                int id, start, end, range;
                double price;
            };
            // RangeKWH = EndKWH - StartKWH + 1. For example, 2001 to 4000 gives 2000, and 6001 to
            // 1000000 gives 994000.
            const Tier tiers[] = {{1, 1, 2000, 2000, 0.2},
                                  {2, 2001, 4000, 2000, 0.24},
                                  {3, 4001, 6000, 2000, 0.28},
                                  {4, 6001, 1000000, 994000, 0.33}};
            for (const Tier& t : tiers)
                s.exec(
                    QStringLiteral("insert into Electricity_Meter_Formula(FormulaID,StartKWH,EndKWH,RangeKWH,"
                                   "UnitPrice) values(?,?,?,?,?)"),
                    {t.id, t.start, t.end, t.range, t.price});
        }
    });
}

bool UpgradeMoods() {
    return RunStep(Panel(), "UpgradeMoods", [](Step& s) {
        // Both mood tables are created empty when missing; the results of createTable are not
        // needed because nothing is seeded.
        s.createTable(
            QStringLiteral("Mood"),
            QStringLiteral("create table Mood(RoomID INTEGER,MoodID INTEGER,MoodName VARCHAR(50) COLLATE "
                           "NOCASE,Remark VARCHAR(50) COLLATE NOCASE,IsRecordMood INTEGER,OrderID INTEGER,"
                           "primary key(RoomID,MoodID))"));
        // Mood commands use the shared command columns, keyed by room, mood and object.
        s.createTable(QStringLiteral("Mood_Commands"),
                      QStringLiteral("create table Mood_Commands(RoomID INTEGER,MoodID INTEGER,%1,"
                                     "primary key(RoomID,MoodID,ObjectID))")
                          .arg(kCommandColumns));
    });
}

bool UpgradeNuvoZones() {
    return RunStep(Panel(), "UpgradeNuvoZones", [](Step& s) {
        // The NUVO zone map and the mood music record are created empty; each key holds one row
        // per room, or per room and mood.
        s.createTable(QStringLiteral("Address_Music_Using_ZoneID_Of_NUVO"),
                      QStringLiteral("create table Address_Music_Using_ZoneID_Of_NUVO(RoomID INTEGER,"
                                     "UsingZoneID INTEGER,primary key(RoomID))"));
        s.createTable(
            QStringLiteral("Mood_Music_Record"),
            QStringLiteral("create table Mood_Music_Record(RoomID INTEGER,MoodID INTEGER,ZoneID INTEGER,"
                           "ZonePowerStatus INTEGER,SourceID INTEGER,VOL INTEGER,PlayStatus INTEGER,"
                           "primary key(RoomID,MoodID))"));
    });
}

bool UpgradePowerStatusTables() {
    return RunStep(Panel(), "UpgradePowerStatusTables", [](Step& s) {
        // The two tables share a schema, and the name is substituted for %1.
        for (const char* name :
             {"Address_TV_Enable_of_Reading_Power_Status", "Address_DVD_Enable_of_Reading_Power_Status"}) {
            const QString table = QString::fromLatin1(name);
            s.createTable(table,
                          QStringLiteral("create table %1(RoomID INTEGER,Enabled INTEGER DEFAULT 0 NOT NULL,"
                                         "primary key(RoomID))")
                              .arg(table));
        }
    });
}

bool UpgradeHomeButtons() {
    return RunStep(Panel(), "UpgradeHomeButtons", [](Step& s) {
        for (const char* name : {"MacroButtons_define", "Communication_buttons_define"}) {
            const QString table = QString::fromLatin1(name);
            // Once the column exists the table is skipped, so the update below runs only on the
            // start that added the column, and values set later are not reset.
            if (s.hasField(table, QStringLiteral("NeededID"))) continue;
            s.exec(QStringLiteral("alter table %1 add NeededID INTEGER DEFAULT 1 NOT NULL").arg(table));
            // Sets every existing row to 1 right after the column is added.
            s.exec(QStringLiteral("update %1 set NeededID=1").arg(table));
        }
    });
}

bool UpgradeSkins() {
    return RunStep(Panel(), "UpgradeSkins", [](Step& s) {
        if (s.createTable(
                QStringLiteral("SkinDefine"),
                QStringLiteral("create table SkinDefine(SkinID INTEGER,Remark VARCHAR(20) COLLATE NOCASE,"
                               "BackgroundColor VARCHAR(50) COLLATE NOCASE,primary key(SkinID))"))) {
            // The colours are stored as text, as written here; ParseSkinColor turns them into
            // numbers where they are read.
            const std::pair<const char*, const char*> skins[] = {
                {"Blue", "$00B27021"},       {"Green", "$002F6B60"},  {"pink grey", "$00605990"},
                {"Green grey", "$004F5E7E"}, {"Grey", "$0069616B"},   {"Dark Orange", "$0028599F"},
                {"Grey 2", "$006F6F6F"},     {"Purple", "$00D2387F"}, {"Red", "$001F23D9"},
                {"Light Green", "$0024734A"}};
            // SkinIDs start at 0 in list order, so the first skin is 0 and the tenth is 9.
            int id = 0;
            for (const auto& [remark, colour] : skins)
                s.exec(QStringLiteral("insert into SkinDefine(SkinID,Remark,BackgroundColor) values(?,?,?)"),
                       {id++, QString::fromUtf8(remark), QString::fromUtf8(colour)});
        }
        // A new SkinUsing table gets record 1 pointing at SkinID 0, the first skin seeded above.
        if (s.createTable(
                QStringLiteral("SkinUsing"),
                QStringLiteral(
                    "create table SkinUsing(RecordID INTEGER,SkinID INTEGER,primary key(RecordID))")))
            s.exec(QStringLiteral("insert into SkinUsing(RecordID,SkinID) values(1,0)"));
    });
}

bool UpgradeMelvaneAddress() {
    return RunStep(Panel(), "UpgradeMelvaneAddress", [](Step& s) {
        // Created without a key or seed rows, so nothing stops duplicate rows.
        s.createTable(
            QStringLiteral("Melvane_Address"),
            QStringLiteral("create table Melvane_Address(ZoneID INTEGER,SubNetID INTEGER,DeviceID INTEGER)"));
    });
}

// ---- The whole upgrade -------------------------------------------------------------

QStringList UpgradeDatabase(const UpgradeTexts& texts) {
    // Stored first, because the steps below read the callbacks through the global.
    SetUpgradeTexts(texts);
    // One probe per connection for all the steps: the names of the tables
    // are read once, and again only after a step changed the schema.
    std::vector<std::unique_ptr<SchemaProbe>> probes;
    std::vector<QString> probeNames;
    QSet<QString> unreadable;
    g_runProbes = &probes;
    g_runProbeNames = &probeNames;
    g_runUnreadable = &unreadable;
    // Clears the pointers on every return path, so no global is left pointing at the locals after
    // this function ends.
    const auto done = qScopeGuard([] {
        g_runProbes = nullptr;
        g_runProbeNames = nullptr;
        g_runUnreadable = nullptr;
    });
    // A database that cannot be read now is left as it is, whole: the next
    // start upgrades it.
    QStringList notUpgraded;
    // Every open connection whose Prepared_File lookup yields no value is marked. A closed
    // connection is skipped without a line.
    for (const QSqlDatabase& db : {Panel(), Media()}) {
        QString why;
        // why is filled by FindTable and shown in the line that is returned.
        if (!db.isOpen() || FindTable(db, QStringLiteral("Prepared_File"), &why).has_value()) continue;
        // LeftAlone reads this set, so the steps skip this connection for the rest of the run.
        unreadable.insert(db.connectionName());
        const QString line =
            QStringLiteral("%1 is not upgraded at this start: its tables cannot be read (%2)")
                .arg(ShownPath(DatabaseFileOf(db)), why);
        qCWarning(lcData).noquote() << line;
        notUpgraded << line;
    }
    // The step results are ignored here; a failed step neither stops the ones after it nor shows
    // up in the returned list.
    UpgradeAlarmHistory();
    UpgradeSensorTypes();
    UpgradeMusicLibrary();
    UpgradeCommunity();
    UpgradeLanguages();
    UpgradeMacroButtonIcons();
    UpgradeCommandDelays();
    UpgradeElectricity();
    UpgradeMediaLibrary();
    UpgradeMoods();
    UpgradeNuvoZones();
    UpgradePowerStatusTables();
    UpgradeHomeButtons();
    UpgradeSkins();
    UpgradeMelvaneAddress();
    // Runs last and outside RunStep.
    UpgradePasswords();
    // Lists only the databases that were left alone; it is empty when every open database was
    // tried.
    return notUpgraded;
}

// Returns false only when the panel is left alone. Otherwise it returns true whatever
// ReadStoredPassword did with either table.
bool UpgradePasswords() {
    // Reading a password table replaces a PIN kept there in clear (by an
    // older program or by hand) with its salted hash, overwriting the old
    // value in the file.
    if (LeftAlone(Panel())) return false;
    // Called only for what the read does to a PIN kept in clear; the value returned is discarded.
    for (const PasswordTable table : {PasswordTable::Security, PasswordTable::Settings})
        ReadStoredPassword(Panel(), table);
    return true;
}

} // namespace data
