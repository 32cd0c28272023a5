// What a panel of the zone page may ask of its page: the room and the system
// it shows, whether it is the active window, its status timer and the
// lighting panel's tabs. The panels reach nothing else of the frame.
#pragma once

#include <QString>

namespace zone {

class ZoneHost {
  public:
    // The lighting panel's tabs (TabSheet1 .. TabSheet3).
    enum class LightingTab { Lights, Scenes, Moods };

    // The room the page shows, and its name as the page's title shows it.
    virtual int RoomID() const = 0;
    virtual QString ShownRoomName() const = 0;
    // The system chosen in the system selector.
    virtual int SystemID() const = 0;
    // True while the page is the application's active window.
    virtual bool IsActiveForm() const = 0;

    // The status timer: on runs it at the status interval (if it is not
    // running), off stops it.
    virtual void SetStatusTimer(bool on) = 0;
    // Stops it and starts it again at the interval it has, around a panel's
    // own read of the states.
    virtual void StopStatusTimer() = 0;
    virtual void StartStatusTimer() = 0;

    // The lighting panel's tabs are on screen (the lighting system is chosen).
    virtual bool LightingTabsShown() const = 0;
    virtual void ShowLightingTab(LightingTab tab) = 0;
    // The lighting panel's other tabs (scenes, moods) follow its first page.
    virtual void LoadLightingTabs(int roomID) = 0;

  protected:
    ~ZoneHost() = default;
};

} // namespace zone
