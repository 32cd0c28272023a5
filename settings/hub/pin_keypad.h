// The digit keypad of the settings PIN pages: ten blank-button keys with their
// digit over them (0-9 as Tag), a Clear key, and the selection frame around a
// pressed key. A touch on a digit calls onDigit, on Clear onClear.
#pragma once

#include <QRect>
#include <array>
#include <functional>
#include <memory>

class QLabel;
class QWidget;

namespace ui {
class SelectionFrame;
class TImage;
} // namespace ui

namespace settings {

struct PinKeypad {
    // Builds the keys on parent, in a 3-column block at place (1 2 3 / 4 5 6 /
    // 7 8 9 / Clear 0).
    PinKeypad(QWidget* parent, const QRect& place);
    ~PinKeypad();

    // Binds the keys; a digit key and its caption both type.
    void Connect(std::function<void(int digit)> onDigit, std::function<void()> onClear);
    // The blank-button picture of the skin on every key.
    void LoadPictures();

    std::array<ui::TImage*, 10> Image{};
    std::array<QLabel*, 10> lbl{};
    ui::TImage* imgClear = nullptr;
    QLabel* lblClear = nullptr;
    std::unique_ptr<ui::SelectionFrame> frame;
};

// The PIN's length.
inline constexpr int kSettingsPinLength = 4;

} // namespace settings
