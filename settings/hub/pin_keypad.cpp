/*
 * Lays out a three-column keypad of picture keys with digit captions, plus a Clear key, inside a
 * given rectangle. Connect turns each key into a touch button, and all of them share one selection
 * frame. Connect must follow construction. LoadPictures gives every digit key and the Clear key
 * the blank button picture.
 */
#include "pin_keypad.h"

#include "core/ui/controls.h"
#include "core/ui/selection_frame.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QLabel>

namespace settings {

namespace {

QLabel* KeyCaption(QWidget* parent, const QString& name, const QRect& place, const QString& text) {
    return ui::MakeLabel(parent, name, place, ui::TextLook(26, true, Qt::AlignCenter), text);
}

} // namespace

PinKeypad::PinKeypad(QWidget* parent, const QRect& place) {
    // Keys are separated by 10-pixel gaps. For a 300 by 380 place, w = (300 - 20) / 3 = 93 and h =
    // (380 - 30) / 4 = 87.
    const int w = (place.width() - 20) / 3, h = (place.height() - 30) / 4;
    for (int digit = 0; digit <= 9; ++digit) {
        // Digits 1 to 9 fill cells 0 to 8 row by row, Clear takes cell 9 and 0 takes cell 10. For
        // example, digit 5 is cell 4, column 1 of row 1, at x + 103 and y + 97.
        const int cell = digit == 0 ? 10 : digit - 1; // 0 in the middle of the last row
        const QRect key(place.x() + (cell % 3) * (w + 10), place.y() + (cell / 3) * (h + 10), w, h);
        Image[digit] = ui::MakeImage(parent, QStringLiteral("Image%1").arg(digit), key);
        lbl[digit] = KeyCaption(parent, QStringLiteral("lbl%1").arg(digit), key, QString::number(digit));
        // Both the picture and the caption carry the digit as their tag.
        ui::SetTag(Image[digit], digit);
        ui::SetTag(lbl[digit], digit);
    }
    const QRect clear(place.x(), place.y() + 3 * (h + 10), w, h);
    imgClear = ui::MakeImage(parent, QStringLiteral("imgClear"), clear);
    lblClear = KeyCaption(parent, QStringLiteral("lblClear"), clear, QStringLiteral("Clear"));
    ui::ApplyLook(lblClear, ui::TextLook(20, true, Qt::AlignCenter));
    frame =
        std::make_unique<ui::SelectionFrame>(parent, "shapeLeft", "shapeRight", "shapeTop", "shapeBottom");
}

PinKeypad::~PinKeypad() = default;

void PinKeypad::Connect(std::function<void(int)> onDigit, std::function<void()> onClear) {
    for (int digit = 0; digit <= 9; ++digit)
        (new ui::TouchButton(Image[digit], lbl[digit], frame.get()))->OnClick([onDigit, digit] {
            onDigit(digit);
        });
    (new ui::TouchButton(imgClear, lblClear, frame.get()))->OnClick(std::move(onClear));
}

void PinKeypad::LoadPictures() {
    for (ui::TImage* key : Image)
        ui::LoadBlankButtonPicture(key);
    ui::LoadBlankButtonPicture(imgClear);
}

} // namespace settings
