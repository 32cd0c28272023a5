/*
 * Finds combo box items by their whole text or by their leading dash-separated fields, and steps
 * the current item forward or back with wraparound.
 */
#include "list_helpers.h"

#include "core/ui/text_helpers.h"

#include <QComboBox>

namespace ui {

int GetItemIndexIncboCtrl(const QComboBox* combo, const QString& text, bool wholeText, int fieldCount) {
    if (!wholeText && fieldCount != 1 && fieldCount != 2) return -1;
    for (int i = 0; i < combo->count(); ++i) {
        const QString item = combo->itemText(i).trimmed();
        if (wholeText) {
            if (item == text) return i;
            continue;
        }
        // Items match on their first "-" field, and on the second too when fieldCount is 2:
        // "3-Hall-East" matches "3-Hall" with 2. Items are trimmed, the text is not.
        bool equal = GetDelimitedField(item, 1, "-") == GetDelimitedField(text, 1, "-");
        if (equal && fieldCount == 2)
            equal = GetDelimitedField(item, 2, "-") == GetDelimitedField(text, 2, "-");
        if (equal) return i;
    }
    return -1;
}

namespace {
// Back from 0 or from no item (-1) goes to the last; forward from the last or from -1 goes to 0.
int Step(int current, int count, int direction) {
    if (direction == 1) return (current <= 0) ? count - 1 : current - 1;
    return (current < 0 || current >= count - 1) ? 0 : current + 1;
}
} // namespace

void CycleComboItem(QComboBox* combo, int direction) {
    if (!combo || combo->count() == 0) return;
    combo->setCurrentIndex(Step(combo->currentIndex(), combo->count(), direction));
}

} // namespace ui
