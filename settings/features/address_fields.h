// The typed address fields of the device configuration page's panels: a
// titled group of captioned fields with a save button, and the 0-254 check
// that answers a bad value with the range message.
#pragma once

#include "core/page/page.h"

#include <optional>
#include <vector>

class QLineEdit;

namespace ui {
class TouchButton;
}

namespace settings {

// Builds the group on the panel: a title line, one row per field (caption
// left of it) and the save button under them; returns the fields in order.
std::vector<QLineEdit*>
MakeAddressFields(QWidget* panel, const char* title,
                  const std::vector<std::pair<const char*, const char*>>& labelsAndFields,
                  const char* savePicture, const char* saveCaption, ui::TouchButton** save);
// The fields' values when each is a whole number 0-254; otherwise the range
// message goes into the page's memo box and nothing is returned.
std::optional<std::vector<int>> CheckedAddress(const page::Page& page, const std::vector<QLineEdit*>& fields);

} // namespace settings
