/*
 * Holds the single instances of the shared interface state and puts them, with the language files,
 * notifier, screen size, keyboard program and picture cache, back to program-start values.
 */
#include "ui_state.h"

#include "form_layout.h"
#include "keyboard.h"
#include "language_files.h"
#include "notifier.h"
#include "pictures.h"

TSkinState SkinState;
TSettingsFlags SettingsFlags;
std::vector<TControlObject> CommandClipboard;
TIntercomSettings IntercomSettings;

namespace ui {

void ResetUiState() {
    SkinState = {};
    SettingsFlags = {};
    CommandClipboard.clear();
    IntercomSettings = {};
    // The language files are closed before their record is emptied.
    CloseLanguageFiles();
    LanguageFiles = {};
    SetNotifier(nullptr);
    SetScreenSizeOverride({});
    SetKeyboardProgram({});
    ClearPictureCache();
    SetPictureRevalidateInterval(1000);
}

} // namespace ui
