// The base of the zone page's panels. The frame (zone_control.cpp) tells each
// panel when its room or its system is chosen and when the status timer asks
// for the devices' states; a panel asks the frame through its ZoneHost
// (zone_host.h) and reaches none of its controls. Each panel is a class in
// its own pair of files.
#pragma once

#include "core/page/page.h"
#include "zone_host.h"

namespace zone {

class ZonePanel : public page::Panel {
    Q_OBJECT
  public:
    ZonePanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place);

    // The zone page this panel belongs to, as far as a panel may see it.
    ZoneHost& Zone() const;

    // The room was chosen (the middle column's panels fill themselves).
    virtual void LoadRoom(int roomID);
    // The panel's system was chosen: its first page for the room.
    virtual void LoadSystem(int roomID, int systemID);
    // The status timer asks for the room's device states.
    virtual void RefreshStatus(int roomID);
};

} // namespace zone
