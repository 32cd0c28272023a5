/*
 * Builds a 3x4 keypad of picture keys with digit captions on a parent, and either forwards touches
 * to given callbacks (Connect) or types the digits itself into a group of line edits (TypeInto).
 * In the second mode the keypad filters focus and mouse events of those fields to track which one
 * is the target, and Type and Clear act on that target. Fields and target are held as QPointer, so
 * a deleted field reads as null.
 */
#include "pin_keypad.h"

#include "core/ui/controls.h"
#include "core/ui/keyboard.h"
#include "core/ui/selection_frame.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

namespace ui {

namespace {

QLabel* KeyCaption(QWidget* parent, const QString& name, const QRect& place, const QString& text) {
    return MakeLabel(parent, name, place, TextLook(26, true, Qt::AlignCenter), text);
}

} // namespace

PinKeypad::PinKeypad(QWidget* parent, const QRect& place) : QObject(parent) {
    // Three columns and four rows with 10-pixel gaps between them: a 320x430 place gives 100x100
    // keys.
    const int w = (place.width() - 20) / 3, h = (place.height() - 30) / 4;
    for (int digit = 0; digit <= 9; ++digit) {
        // Digits 1-9 fill cells 0-8 row by row; 0 takes cell 10, column 1 of row 3, and the Clear
        // key built below takes column 0 of that row.
        const int cell = digit == 0 ? 10 : digit - 1; // 0 in the middle of the last row
        const QRect key(place.x() + (cell % 3) * (w + 10), place.y() + (cell / 3) * (h + 10), w, h);
        Image[digit] = MakeImage(parent, QStringLiteral("Image%1").arg(digit), key);
        lbl[digit] = KeyCaption(parent, QStringLiteral("lbl%1").arg(digit), key, QString::number(digit));
        SetTag(Image[digit], digit);
        SetTag(lbl[digit], digit);
    }
    const QRect clear(place.x(), place.y() + 3 * (h + 10), w, h);
    imgClear = MakeImage(parent, QStringLiteral("imgClear"), clear);
    lblClear = KeyCaption(parent, QStringLiteral("lblClear"), clear, QStringLiteral("Clear"));
    ApplyLook(lblClear, TextLook(20, true, Qt::AlignCenter));
    frame = std::make_unique<SelectionFrame>(parent, "shapeLeft", "shapeRight", "shapeTop", "shapeBottom");
}

PinKeypad::~PinKeypad() = default;

void PinKeypad::Connect(std::function<void(int)> onDigit, std::function<void()> onClear) {
    for (int digit = 0; digit <= 9; ++digit)
        (new TouchButton(Image[digit], lbl[digit], frame.get()))->OnClick([onDigit, digit] {
            onDigit(digit);
        });
    (new TouchButton(imgClear, lblClear, frame.get()))->OnClick(std::move(onClear));
}

void PinKeypad::TypeInto(std::vector<QLineEdit*> fields, int maxLength) {
    maxLength_ = maxLength;
    for (QLineEdit* field : fields) {
        fields_.emplace_back(field);
        SetTypedByKeypad(field);
        field->installEventFilter(this);
    }
    target_ = fields.empty() ? nullptr : fields.front();
    Connect([this](int digit) { Type(digit); }, [this] { Clear(); });
}

void PinKeypad::SetTarget(QLineEdit* field) {
    target_ = field;
}

bool PinKeypad::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress)
        for (const QPointer<QLineEdit>& field : fields_)
            if (field == watched) target_ = field;
    return QObject::eventFilter(watched, event);
}

void PinKeypad::Type(int digit) {
    if (!target_) return;
    if (target_->text().size() < maxLength_) {
        target_->setText(target_->text() + QString::number(digit));
        target_->setCursorPosition(int(target_->text().size()));
        return;
    }
    // A full field passes the focus on; the digit is not typed.
    const auto at = std::find(fields_.begin(), fields_.end(), target_);
    // With maxLength 4, a fifth digit on "1234" moves the target to the next field when one
    // follows and is still alive; on the last field the target stays and only gets the focus.
    if (at != fields_.end() && at + 1 != fields_.end() && *(at + 1)) target_ = *(at + 1);
    target_->setFocus();
}

void PinKeypad::Clear() {
    if (target_) target_->clear();
}

void PinKeypad::LoadPictures() {
    for (TImage* key : Image)
        LoadBlankButtonPicture(key);
    LoadBlankButtonPicture(imgClear);
}

} // namespace ui
