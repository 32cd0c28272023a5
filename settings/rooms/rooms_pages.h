// The room settings: the room list and its dialog, the device kinds of a
// room and their add dialog.
#pragma once

namespace page {
class PageRegistry;
}

// Registers page::id::kSettingsRooms, kSettingsRoomDialog, kSettingsRoomDevices
// and kSettingsAddKinds.
void RegisterRoomsPages(page::PageRegistry& registry);
