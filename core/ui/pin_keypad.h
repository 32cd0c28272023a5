// The digit keypad of the PIN fields (the settings PIN pages, the security
// PIN): ten blank-button keys with their digit over them (0-9 as Tag), a
// Clear key, and the selection frame around a pressed key. A touch on a
// digit calls onDigit, on Clear onClear; or the keypad types into a group of
// PIN fields itself (TypeInto).
#pragma once

#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QWidget;

namespace ui {

class SelectionFrame;
class TImage;

class PinKeypad : public QObject {
    Q_OBJECT
  public:
    // Builds the keys on parent (which the keypad belongs to, unless its
    // page keeps and frees it), in a 3-column block at place (1 2 3 / 4 5 6 /
    // 7 8 9 / Clear 0).
    PinKeypad(QWidget* parent, const QRect& place);
    ~PinKeypad() override;

    // Binds the keys; a digit key and its caption both type.
    void Connect(std::function<void(int digit)> onDigit, std::function<void()> onClear);
    // Binds the keys to type into fields of at most maxLength digits: the
    // field touched last (the first at the start) takes the digits, a full
    // field passes the focus on to the next one (the digit is not typed),
    // Clear empties it. The fields take no on-screen keyboard.
    void TypeInto(std::vector<QLineEdit*> fields, int maxLength);
    // What a digit key and the Clear key do to the fields.
    void Type(int digit);
    void Clear();
    // The field the keys type into (null without fields).
    QLineEdit* Target() const { return target_; }
    void SetTarget(QLineEdit* field);
    // The blank-button picture of the skin on every key.
    void LoadPictures();

    std::array<TImage*, 10> Image{};
    std::array<QLabel*, 10> lbl{};
    TImage* imgClear = nullptr;
    QLabel* lblClear = nullptr;
    std::unique_ptr<SelectionFrame> frame;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::vector<QPointer<QLineEdit>> fields_;
    QPointer<QLineEdit> target_;
    int maxLength_ = 0;
};

} // namespace ui
