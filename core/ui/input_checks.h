// Input checks with the panel's standard messages.
#pragma once

#include <QString>
#include <optional>

namespace ui {

// The text read as an integer; the text "-1" counts as not an integer.
// Not an integer: [frmSettings_Channel_Setup] 00008 (when showMessage).
// Out of [lowest, highest] with the range flag: [MSG_New] 00001 with every
// "X" replaced by lowest and every "Y" by highest (when showMessage).
bool CheckIntInput(const QString& text, bool checkRange, int lowest, int highest, bool showMessage);
// The text read as a number; the text "-1" counts as not a number.
// Not a number: [MSG_New] 00002 (when showMessage).
bool CheckFloatInput(const QString& text, bool showMessage);

} // namespace ui

namespace ui {

// The range message [MSG_New] 00001 for lowest..highest ("X" and "Y" replaced).
QString RangeMessage(int lowest, int highest);
// The typed whole number when CheckIntInput(text, true, lowest, highest,
// false) passes (so never -1), nothing otherwise.
std::optional<int> IntInput(const QString& text, int lowest, int highest);

} // namespace ui
