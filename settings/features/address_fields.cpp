/*
 * Builds the labelled address fields shared by the device configuration panels, and checks what
 * was typed into them. MakeAddressFields lays out a title, one caption-and-field row per pair and
 * a save button under the last row, returning the fields in the order given. CheckedAddress takes
 * those fields back and either returns all their values or writes one range message to the page.
 */
#include "address_fields.h"

#include "room_climate_store.h"

#include "core/ui/controls.h"
#include "core/ui/input_checks.h"
#include "core/ui/touch_button.h"

#include <QLineEdit>

namespace settings {

std::vector<QLineEdit*>
MakeAddressFields(QWidget* panel, const char* title,
                  const std::vector<std::pair<const char*, const char*>>& labelsAndFields,
                  const char* savePicture, const char* saveCaption, ui::TouchButton** save) {
    ui::MakeLabel(panel, QString::fromLatin1(title), {40, 20, 600, 36}, ui::TextLook(20, true));
    std::vector<QLineEdit*> fields;
    // Rows start at y 80 and step 56: two fields sit at 80 and 136, y ends at 192, and the button
    // goes at 200.
    int y = 80;
    for (const auto& [label, field] : labelsAndFields) {
        ui::MakeLabel(panel, QString::fromLatin1(label), {40, y, 200, 40},
                      ui::TextLook(18, true, Qt::AlignRight | Qt::AlignVCenter));
        fields.push_back(ui::MakeTextField(panel, QString::fromLatin1(field), {250, y, 90, 40}, 18, 3));
        y += 56;
    }
    *save = ui::MakeTouchButton(panel, QString::fromLatin1(savePicture), QString::fromLatin1(saveCaption),
                                {250, y + 8, 130, 56}, ui::TextLook(16, true, Qt::AlignCenter));
    return fields;
}

std::optional<std::vector<int>> CheckedAddress(const page::Page& page,
                                               const std::vector<QLineEdit*>& fields) {
    std::vector<int> values;
    for (const QLineEdit* field : fields) {
        // The first bad field stops the check with a single message, and the values of the fields
        // before it are discarded.
        const std::optional<int> value = ui::IntInput(field->text(), 0, kMaxBusAddress);
        if (!value) {
            page.AddMemo(ui::RangeMessage(0, kMaxBusAddress));
            return std::nullopt;
        }
        values.push_back(*value);
    }
    return values;
}

} // namespace settings
