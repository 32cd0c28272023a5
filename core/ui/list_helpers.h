// Searching and stepping through combo boxes.
#pragma once

#include <QString>

class QComboBox;

namespace ui {

// The index of the first matching item, -1 when none; see the comparison
// rules in the source.
int GetItemIndexIncboCtrl(const QComboBox* combo, const QString& text, bool wholeText, int fieldCount);
// direction 1 steps back, anything else forward; both wrap around.
void CycleComboItem(QComboBox* combo, int direction);

} // namespace ui
