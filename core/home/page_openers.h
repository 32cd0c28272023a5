// The pages the home page opens, as a table of functions that the page
// libraries fill in when they are linked into the program. A page that is not
// there yet leaves its entry empty and its tile opens nothing.
//
// The program's main() fills the table before the home page starts, e.g.
//   home::HomeOpeners().zone = [](QWidget* home, int room) { ... };
// Every opener runs on the main thread, shows its page modally (exec()) and
// returns when the page has closed; the home page wraps each call with the
// hourglass cursor and the disabled tile.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace home {

struct PageOpeners {
    using Opener = std::function<void(QWidget* homePage)>;

    // The zone page of one room (TfrmZoneControl.ShowRoom + exec).
    std::function<void(QWidget* homePage, int roomID)> zone;

    // Macro tiles (MacroButtons_define.ID).
    Opener macroButtons;     // the macro buttons title: TfrmMacroButtons
    Opener lighting;         // 0 TfrmMacroLighting
    Opener security;         // 1 TfrmMacroSecurity
    Opener acPresets;        // 2 TfrmMacroEnergy
    Opener cameras;          // 3 TfrmMacroCamera
    Opener generalMusic;     // 4, music system 1: TfrmMacroMusic
    Opener multiZoneMusic;   // 4, music system 2: TfrmMelvaneMain
    Opener appliances;       // 5 TfrmMacroAppliance

    // Communication tiles (Communication_buttons_define.ID).
    Opener intercom;         // 0 TfrmIntercom (kept for the whole run by its own library)
    Opener voiceMessages;    // 1 TfrmMessage
    Opener video;            // 2 TfrmVideo
    Opener reminders;        // 3 TfrmReminder
    Opener photos;           // 4 TfrmPhoto
    Opener community;        // 5 TfrmCommunity
    Opener homeStatus;       // 6 TfrmHomeStatus
    Opener meters;           // 7 TfrmMeters

    // The settings gate: the PIN page (true when the right PIN was typed)
    // and the settings hub.
    std::function<bool(QWidget* homePage)> settingsPin;
    Opener settingsHub;

    // Makers of the page forms whose design-position files the installation
    // ships (written by `tessaro --write-design-positions DIR`); the home and
    // about pages are always written.
    std::vector<std::function<std::unique_ptr<QWidget>()>> designs;

    // Called at shut-down after the database is closed (the intercom
    // library's release and the intercom page's end).
    std::function<void()> shutdownIntercom;
};

// The program's one table.
PageOpeners& HomeOpeners();

}  // namespace home
