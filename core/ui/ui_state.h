// The user interface's process-wide state: the skin and cursor, the settings
// area's flags and the command-row clipboard of the installer's editors.
#pragma once

#include "core/bus/bus_records.h"

#include <QString>
#include <cstdint>
#include <vector>

struct TSkinState {
    uint8_t SkinNumber = 0;
    int32_t BackgroundColor = 0;
    int32_t BrandVariant = 0;
    bool Is64BitWindows = false;
    int32_t CursorValue = 0;  // 0 arrow, -1 hidden
    uint8_t DimmerStep = 0;
};

struct TSettingsFlags {
    bool SettingsUnlocked = false;
    bool RoomsChanged = false;
    bool HomeButtonsChanged = false;
    QString NewMoodName;
    int32_t MsgDlgResult = 0;
};

// The intercom's addresses from Database/IPIntercom.ini, read at start-up for
// the intercom page.
struct TIntercomSettings {
    QString LocalDeviceNo;
    QString OutsideIP;
    QString OutsideDeviceNo;
    int IntercomEnabled = 0; // 1 only when [Enable] Enable is the integer 1
};

// The single instances.
extern TSkinState SkinState;
extern TSettingsFlags SettingsFlags;
extern std::vector<TControlObject> CommandClipboard;
extern TIntercomSettings IntercomSettings;

namespace ui {
// Puts the groups above, the language files, the notifier, the screen size,
// the keyboard program, the music read timing and the picture cache back to
// their program-start values (tests).
void ResetUiState();
} // namespace ui
