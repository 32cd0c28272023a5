/*
 * Registers the four room-settings page classes in the registry under their page ids, so opening
 * an id builds that class.
 */
#include "rooms_pages.h"

#include "room_dialog.h"
#include "room_kinds_page.h"
#include "room_list_page.h"

#include "core/page/page_ids.h"
#include "core/page/page_registry.h"

void RegisterRoomsPages(page::PageRegistry& registry) {
    registry.AddPage<TfrmSettingsForRoom>(page::id::kSettingsRooms);
    registry.AddPage<TfrmSettings_Setup_Room>(page::id::kSettingsRoomDialog);
    registry.AddPage<TfrmSettings_Device_Of_Room>(page::id::kSettingsRoomDevices);
    registry.AddPage<TfrmSettings_Setup_Device>(page::id::kSettingsAddKinds);
}
