// The start-up schema upgrade of the panel and media databases: missing
// tables, columns and seed rows are added; anything already there is left as
// it is, so it runs on every start. Each step runs in its own transaction and
// is either done completely or not at all; a failed step never stops the
// steps after it.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace data {

// Texts the upgrade reads or writes outside the database. The language and
// names files come from the text services, which build on this library, so
// they are handed in. Missing functions read as empty and write nothing.
struct UpgradeTexts {
    // [section] key of the open language text file.
    std::function<QString(const QString& section, const QString& key)> readLanguageText;
    std::function<void(const QString& section, const QString& key, const QString& value)> writeLanguageText;
    // [section] key of the names file.
    std::function<QString(const QString& section, const QString& key)> readNamesText;
};

// Runs every step below in order on PanelConnection and MediaConnection
// (both open). texts stays in use for the steps run afterwards on their own.
// A database whose tables cannot be read now (another program holds it
// locked, an I/O error) gets no step at all at this start, as a step on it
// would take a table it cannot see for a missing one: the lines returned say
// which and why (empty when each open database was upgraded or tried).
QStringList UpgradeDatabase(const UpgradeTexts& texts = {});
void SetUpgradeTexts(const UpgradeTexts& texts);

// The steps, in the order UpgradeDatabase runs them. Each returns true when
// it completed (committed), false when it failed and was rolled back.
bool UpgradeAlarmHistory(); // ends by running UpgradeSecurityModes
bool UpgradeSecurityModes();
bool UpgradeSensorTypes();
bool UpgradeMusicLibrary(); // media database
bool UpgradeCommunity();    // all community steps; false when any failed
bool UpgradeLanguages();
bool UpgradeMacroButtonIcons();
bool UpgradeCommandDelays();
bool UpgradeElectricity();
bool UpgradeMediaLibrary(); // media database
bool UpgradeMoods();
bool UpgradeNuvoZones();
bool UpgradePowerStatusTables();
bool UpgradeHomeButtons();
bool UpgradeSkins();
bool UpgradeMelvaneAddress();
// A security or settings PIN found in clear is replaced by its salted hash.
bool UpgradePasswords();

// The community steps, in the order UpgradeCommunity runs them.
bool UpgradeCommunityBills();
bool UpgradeCommunityNews();
bool UpgradeCommunityShopping();
bool UpgradeCommunityRentAndLease();
bool UpgradeCommunityLostAndFound();
bool UpgradeCommunitySocialNetworking();
bool UpgradeCommunityOnlineTV();
bool UpgradeCommunityWeather();
bool UpgradeCommunityTopics();
bool UpgradeCommunityFoodOrder();
bool UpgradeCommunityLessons();
bool UpgradeCommunityMaintenance();
bool UpgradeCommunityReservation();
bool UpgradeCommunityServices();
bool UpgradeCommunityNotice();

// The command-row tables that get DelayMS, in the order they are tested.
extern const char* const kCommandDelayTables[19];

// Test seam: when set, the step whose name equals it fails at its first write
// (after earlier statements of the step ran), so its rollback can be checked.
void SetUpgradeFailureForTest(const QString& stepName);

// The colour of SkinDefine.BackgroundColor as a number: "$00BBGGRR" hex text
// or plain decimal text; empty or invalid text gives 0.
unsigned int ParseSkinColor(const QString& text);

} // namespace data
