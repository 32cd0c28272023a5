// The community tables' steps of the upgrade: link lists, catalogues with
// their request logs, and the notices.
#include "upgrade.h"

#include "upgrade_steps.h"

namespace data {

using namespace upgrade_steps;

namespace {

// One seed row of a link table. orderId is stored as it is, so two links may share an order.
struct Link {
    const char* remark;
    const char* url;
    int orderId;
};

// Creates the link table with an AUTOINCREMENT ID and seeds it only when createTable returns true,
// so an existing table keeps its own links. An empty list creates an empty table.
void LinkList(Step& s, const QString& table, const std::vector<Link>& links) {
    if (!s.createTable(table, QStringLiteral("create table %1(ID INTEGER PRIMARY KEY AUTOINCREMENT,"
                                             "Remark VARCHAR(20) COLLATE NOCASE,URL TEXT COLLATE NOCASE,"
                                             "OrderID INTEGER)")
                                  .arg(table)))
        return;
    // The table name is placed into the SQL text, while the values are bound; the rows get IDs in
    // list order.
    for (const Link& l : links)
        s.exec(QStringLiteral("insert into %1(Remark,URL,OrderID) values(?,?,?)").arg(table),
               {QString::fromUtf8(l.remark), QString::fromUtf8(l.url), l.orderId});
}

// Seeds the catalogue only when it is new. The log table is then created whether or not the
// catalogue already existed, so a database holding only the catalogue still gains its log.
void Catalogue(Step& s, const QString& table, const QString& logTable, const QStringList& remarks) {
    if (s.createTable(table, QStringLiteral("create table %1(ID INTEGER,Remark VARCHAR(50) COLLATE NOCASE,"
                                            "primary key(ID))")
                                 .arg(table))) {
        // IDs follow list position, starting at 1; for example, the third remark gets ID 3.
        for (int i = 0; i < remarks.size(); ++i)
            s.exec(QStringLiteral("insert into %1(ID,Remark) values(?,?)").arg(table),
                   {i + 1, remarks.at(i)});
    }
    // Each request row's RequestTime defaults to the local time of its insert; the log table
    // starts empty.
    s.createTable(logTable,
                  QStringLiteral("create table %1(ID INTEGER PRIMARY KEY AUTOINCREMENT,ServiceID INTEGER,"
                                 "RequestTime DATETIME DEFAULT (datetime('now','localtime')),"
                                 "StatusID INTEGER,Remark VARCHAR(50) COLLATE NOCASE)")
                      .arg(logTable));
}

}  // namespace

// ---- Community steps -------------------------------------------------------------

bool UpgradeCommunityBills() {
    // Four links, seeded only into a new table.
    return RunStep(Panel(), "UpgradeCommunityBills", [](Step& s) {
        LinkList(s, QStringLiteral("Community_Bills"),
                 {{"Electricity & Water", "https://www.dewa.gov.ae", 1},
                  {"Telephone Bills", "https://www.etisalat.ae", 2},
                  {"Traffic", "https://www.rta.ae", 3},
                  {"Cards", "https://www.nol.ae", 4}});
    });
}

bool UpgradeCommunityNews() {
    return RunStep(Panel(), "UpgradeCommunityNews", [](Step& s) {
        // Six links with orders 1 to 6, written only into a new table.
        LinkList(s, QStringLiteral("Community_News"),
                 {{"GulfNews", "https://gulfnews.com", 1},
                  {"CNN", "https://edition.cnn.com", 2},
                  {"BBC", "https://www.bbc.com/news", 3},
                  {"Yahoo", "https://news.yahoo.com", 4},
                  {"UAE(arabic)", "https://www.albayan.ae", 5},
                  {"Arab news(arabic)", "https://www.arabnews.com", 6}});
    });
}

bool UpgradeCommunityShopping() {
    return RunStep(Panel(), "UpgradeCommunityShopping", [](Step& s) {
        // Read before the table check, so the names file is consulted on every run, even when the
        // table already exists.
        const QString url = NamesText(QStringLiteral("shopping"), QStringLiteral("1"));
        const QString table = QStringLiteral("Community_Shopping");
        // An existing table returns here, before LinkList, so the link from the names file is
        // never added to a table made earlier.
        if (s.hasTable(table)) return;
        // Creates the table with no links; the one row below depends on the names file.
        LinkList(s, table, {});
        // With no URL in the names file, the table stays empty.
        if (!url.isEmpty())
            s.exec(QStringLiteral("insert into Community_Shopping(Remark,URL,OrderID) values(?,?,1)"),
                   {QStringLiteral("Shopping"), url});
    });
}

bool UpgradeCommunityRentAndLease() {
    return RunStep(Panel(), "UpgradeCommunityRentAndLease", [](Step& s) {
        // One link, seeded only into a new table.
        LinkList(s, QStringLiteral("Community_RentAndLease"),
                 {{"Dubai Rent && lease", "https://www.dubizzle.com", 1}});
    });
}

bool UpgradeCommunityLostAndFound() {
    return RunStep(Panel(), "UpgradeCommunityLostAndFound", [](Step& s) {
        // One link, seeded only into a new table.
        LinkList(s, QStringLiteral("Community_LostAndFound"),
                 {{"Dubai Lost && Found", "https://www.dubaipolice.gov.ae", 1}});
    });
}

bool UpgradeCommunitySocialNetworking() {
    return RunStep(Panel(), "UpgradeCommunitySocialNetworking", [](Step& s) {
        // Six links with orders 1 to 6, seeded only into a new table.
        LinkList(s, QStringLiteral("Community_SocialNetworking"),
                 {{"Facebook", "https://www.facebook.com", 1},
                  {"Hi5", "https://www.hi5.com", 2},
                  {"YouTube", "https://www.youtube.com", 3},
                  {"Myspace", "https://myspace.com", 4},
                  {"Friendster", "https://www.friendster.com", 5},
                  {"Twitter", "https://twitter.com", 6}});
    });
}

bool UpgradeCommunityOnlineTV() {
    // Stream addresses are set by the installation.
    return RunStep(Panel(), "UpgradeCommunityOnlineTV", [](Step& s) {
        // Every URL is stored as an empty string, not as null.
        LinkList(s, QStringLiteral("Community_OnlineTV"),
                 {{"Arabic", "", 1},
                  {"Jordan Arabic TV", "", 2},
                  {"Korean", "", 3},
                  {"Russian", "", 4},
                  {"Greek", "", 4},
                  {"URDU", "", 5},
                  {"German", "", 6},
                  {"CCTV4(Chinese)", "", 7},
                  {"French", "", 8},
                  {"Turkish", "", 9},
                  {"Uzbekistan", "", 10},
                  {"Italy TV", "", 11}});
    });
}

bool UpgradeCommunityWeather() {
    // The weather table is created empty; LinkList with no links only creates it.
    return RunStep(Panel(), "UpgradeCommunityWeather",
                   [](Step& s) { LinkList(s, QStringLiteral("Community_Weather"), {}); });
}

bool UpgradeCommunityTopics() {
    return RunStep(Panel(), "UpgradeCommunityTopics", [](Step& s) {
        // An existing topic table is left whole.
        if (!s.createTable(
                QStringLiteral("Community_define"),
                QStringLiteral("create table Community_define(ID INTEGER,Remark VARCHAR(20) COLLATE NOCASE,"
                               "primary key(ID))")))
            return;
        const char* const topics[] = {
            "News",      "Shopping",         "Rent and Lease", "Lost and Found", "Social Networking",
            "Online TV", "Weather Forecast", "Bills"};
        // IDs 1 to 8 in list order.
        int id = 1;
        for (const char* t : topics)
            s.exec(QStringLiteral("insert into Community_define(ID,Remark) values(?,?)"),
                   {id++, QString::fromUtf8(t)});
    });
}

bool UpgradeCommunityFoodOrder() {
    return RunStep(Panel(), "UpgradeCommunityFoodOrder", [](Step& s) {
        // Two links, seeded only into a new table.
        LinkList(s, QStringLiteral("Community_FoodOrder"),
                 {{"pizzahut", "https://www.pizzahut.com", 1},
                  {"Room service Dubai", "https://www.roomservice.ae", 2}});
    });
}

bool UpgradeCommunityLessons() {
    return RunStep(Panel(), "UpgradeCommunityLessons", [](Step& s) {
        // Five lessons, IDs 1 to 5, plus an empty request log.
        Catalogue(s, QStringLiteral("Community_LessonsSchedules_define"),
                  QStringLiteral("Community_LessonsSchedules_Log_of_Request"),
                  {QStringLiteral("Aerobic"), QStringLiteral("Mosque"), QStringLiteral("Silk Screen"),
                   QStringLiteral("Painting"), QStringLiteral("Piano/Music")});
    });
}

bool UpgradeCommunityMaintenance() {
    return RunStep(Panel(), "UpgradeCommunityMaintenance", [](Step& s) {
        // Nine maintenance kinds, IDs 1 to 9, plus an empty request log.
        Catalogue(s, QStringLiteral("Community_Maintenance_define"),
                  QStringLiteral("Community_Maintenance_Log_of_Request"),
                  {QStringLiteral("Gas/Cylinder Repair"), QStringLiteral("HVAC Repair"),
                   QStringLiteral("Plumbing Repair"), QStringLiteral("Carpenter Repair"),
                   QStringLiteral("Electrical Fault"), QStringLiteral("Telephone Fault"),
                   QStringLiteral("Internet Fault"), QStringLiteral("Satellite Fault"),
                   QStringLiteral("Appliance Repair")});
    });
}

bool UpgradeCommunityReservation() {
    return RunStep(Panel(), "UpgradeCommunityReservation", [](Step& s) {
        // Eight reservation kinds, IDs 1 to 8, plus an empty request log.
        Catalogue(s, QStringLiteral("Community_Reservation_Define"),
                  QStringLiteral("Community_Reservation_Log_of_Request"),
                  {QStringLiteral("Saloon"), QStringLiteral("Barber"), QStringLiteral("Tennis"),
                   QStringLiteral("GYM"), QStringLiteral("Boat Ride"), QStringLiteral("SPA"),
                   QStringLiteral("Party Hall"), QStringLiteral("Restaurant")});
    });
}

bool UpgradeCommunityServices() {
    return RunStep(Panel(), "UpgradeCommunityServices", [](Step& s) {
        // Five services, IDs 1 to 5, plus an empty request log.
        Catalogue(s, QStringLiteral("Community_Service_Define"),
                  QStringLiteral("Community_Service_Log_Of_Request"),
                  {QStringLiteral("Gardening"), QStringLiteral("Clean"), QStringLiteral("Laundry"),
                   QStringLiteral("Pest Control"), QStringLiteral("Unpack/Packing")});
    });
}

bool UpgradeCommunityNotice() {
    return RunStep(Panel(), "UpgradeCommunityNotice", [](Step& s) {
        // A new notice table gets one row, ID 1; CreatedDate takes its default because it is not
        // written.
        if (!s.createTable(
                QStringLiteral("Community_Notice"),
                QStringLiteral("create table Community_Notice(ID INTEGER,Subject VARCHAR(50) COLLATE NOCASE,"
                               "CreatedDate DATETIME DEFAULT (datetime('now','localtime')),"
                               "Content TEXT COLLATE NOCASE,Status INTEGER,primary key(ID))")))
            return;
        // Status 0 is written explicitly, because the column has no default.
        s.exec(QStringLiteral("insert into Community_Notice(ID,Subject,Content,Status) values(?,?,?,?)"),
               {1, QStringLiteral("Electricity Cut"),
                QStringLiteral("Electricity cut will be on  8:00AM - 12:00AM ,March 29,2010"), 0});
    });
}

// Runs the fifteen steps in the order the header lists them.
bool UpgradeCommunity() {
    bool all = true;
    // step() is called before && is tested, so every step runs even after an earlier one failed.
    // For example, if News fails, all becomes false and the thirteen steps after it still run.
    for (auto step :
         {UpgradeCommunityBills, UpgradeCommunityNews, UpgradeCommunityShopping, UpgradeCommunityRentAndLease,
          UpgradeCommunityLostAndFound, UpgradeCommunitySocialNetworking, UpgradeCommunityOnlineTV,
          UpgradeCommunityWeather, UpgradeCommunityTopics, UpgradeCommunityFoodOrder, UpgradeCommunityLessons,
          UpgradeCommunityMaintenance, UpgradeCommunityReservation, UpgradeCommunityServices,
          UpgradeCommunityNotice})
        all = step() && all;
    // True only when every step returned true.
    return all;
}

} // namespace data
