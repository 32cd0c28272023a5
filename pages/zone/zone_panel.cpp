/*
 * A shared base for the zone page's panels: it gives each panel its owning zone page as a ZoneHost
 * and empty room, system and status calls.
 */
#include "zone_panel.h"

#include "zone_control.h"

namespace zone {

ZonePanel::ZonePanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place)
    : page::Panel(page, parent, name, place) {}

// The owning page must be a TfrmZoneControl, because the static cast does not check this.
ZoneHost& ZonePanel::Zone() const {
    return static_cast<TfrmZoneControl&>(OwnerPage());
}

// These are empty defaults, so a panel overrides only the calls it answers.
void ZonePanel::LoadRoom(int) {}
void ZonePanel::LoadSystem(int, int) {}
void ZonePanel::RefreshStatus(int) {}

} // namespace zone
