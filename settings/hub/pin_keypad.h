// The settings PIN pages type on the kit's keypad (core/ui/pin_keypad.h).
#pragma once

#include "core/ui/pin_keypad.h"

namespace settings {

using PinKeypad = ui::PinKeypad;

// The PIN's length.
inline constexpr int kSettingsPinLength = 4;

} // namespace settings
