// The fixture of the settings pages' tests: the panel database with the
// command-row tables, the English texts the editors use, the definition lists
// the program loads at start-up, and the settings pages registered.
#pragma once

#include "../support/harness.h"

#include "core/data/records.h"
#include "core/ui/ui_state.h"
#include "settings/features/features_pages.h"
#include "settings/hub/hub_pages.h"
#include "settings/objects/objects_pages.h"

namespace settingstest {

// Prepares each settings-page test on top of the harness: SetUp first runs the harness's own
// setup, then opens the command databases and loads the English texts (kTexts plus a
// lighting-macro section), then refills the definition lists and only last registers the hub,
// objects and features pages. The pages are registered after the texts and lists they may read are
// in place. Derived fixtures call this SetUp before their own.
inline const QByteArray kTexts =
    "[Public]\n00002=Close\n00023=Object ID\n00024=Order\n00025=Remark\n"
    "00026=Subnet ID\n00027=Device ID\n00028=Command type\n00029=First parameter\n"
    "00030=Second parameter\n00031=Third parameter\n00032=Save\n"
    "[MSG_New]\n00001=Please enter a whole number from X to Y.\n00097=Delay (ms)\n"
    "[frmSettings_Channel_Setup]\n00008=Please enter a whole number.\n"
    "[ParameterOfControlType]\n00001=Area\n00002=Scene\n00003=Sequence\n00004=Switch\n"
    "00005=State\n00006=Channel\n00007=Level\n00008=Run time\n00009=All channels\n"
    "00010=Channel\n00011=Alarm type\n00012=Mode\n"
    "[frmsettings_change_psw_of_settings]\n00001=The current password is wrong.\n"
    "00002=The password must have % digits.\n00003=The passwords differ.\n"
    "00004=Saved.\n";

class SettingsTest : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        OpenCommandDatabases();
        OpenLanguageText(kTexts, "[MacroLighting]\n1=All on\n2=Dimmed\n5=All off\n");
        // Each name sits at the index equal to its control-type ID, so the 13 entries must stay in
        // step with the loop's bound of 12 below.
        const char* const types[] = {"Scene",
                                     "Sequence",
                                     "Universal switch",
                                     "Broadcast scene",
                                     "Single channel",
                                     "Broadcast channel",
                                     "Channel with run time",
                                     "Curtain",
                                     "Panel control",
                                     "Music control",
                                     "AC control",
                                     "Security mode",
                                     "Alarm"};
        // The lists are cleared or assigned whole rather than appended to, so a list filled by an
        // earlier test never leaves its entries in the next one.
        DefinitionLists.ControlTypes.clear();
        for (int id = 0; id <= 12; ++id)
            DefinitionLists.ControlTypes.push_back({id, QString::fromLatin1(types[id])});
        DefinitionLists.SwitchStatuses = {{0, "Off"}, {1, "On"}};
        DefinitionLists.CurtainStatuses = {{0, "Stop"}, {1, "Open"}, {2, "Close"}};
        DefinitionLists.SecurityAlarmTypes = {{1, "Fire", 4}, {2, "Burglar", 7}};
        RegisterHubPages(registry);
        RegisterObjectsPages(registry);
        RegisterFeaturesPages(registry);
    }
};

} // namespace settingstest
