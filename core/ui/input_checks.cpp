/*
 * Checks typed text as a whole number or a decimal and, when asked, shows the language file's
 * message for the failure. RangeMessage and IntInput reuse the same message key and check without
 * showing anything.
 */
#include "input_checks.h"

#include "core/ui/language_files.h"
#include "core/ui/notifier.h"

namespace ui {

bool CheckIntInput(const QString& text, bool checkRange, int lowest, int highest, bool showMessage) {
    bool ok = false;
    int value = text.trimmed().toInt(&ok);
    // A failed parse becomes -1, so "abc" and a typed "-1" take the same path to message 00008.
    if (!ok) value = -1;
    if (value == -1) {
        if (showMessage) ShowMessage(LangText("frmSettings_Channel_Setup", "00008"));
        return false;
    }
    // Both bounds are inclusive: with 1..10, "10" passes and "11" fails.
    if (checkRange && (value > highest || value < lowest)) {
        if (showMessage) {
            QString msg = LangText("MSG_New", "00001");
            // With lowest 1 and highest 10, "from X to Y" becomes "from 1 to 10".
            msg.replace('X', QString::number(lowest)).replace('Y', QString::number(highest));
            ShowMessage(msg);
        }
        return false;
    }
    return true;
}

bool CheckFloatInput(const QString& text, bool showMessage) {
    bool ok = false;
    double value = text.trimmed().toDouble(&ok);
    if (!ok) value = -1;
    if (value == -1) {
        if (showMessage) ShowMessage(LangText("MSG_New", "00002"));
        return false;
    }
    return true;
}

} // namespace ui

namespace ui {

QString RangeMessage(int lowest, int highest) {
    QString msg = LangText("MSG_New", "00001", "Please enter a whole number from X to Y.");
    return msg.replace('X', QString::number(lowest)).replace('Y', QString::number(highest));
}

std::optional<int> IntInput(const QString& text, int lowest, int highest) {
    if (!CheckIntInput(text, true, lowest, highest, false)) return std::nullopt;
    // The check has already proved that the trimmed text parses and lies in range, so this second
    // parse needs no flag.
    return text.trimmed().toInt();
}

} // namespace ui
