// The key a TV or DVD command list belongs to (object kinds 4 and 5), as the
// add dialog and the command-row editor show it: the key's picture
// (imgCurkey, stretched) with its caption over it (lblCurKey), so that a key
// without a caption (an arrow, play, eject) is known by its picture.
#pragma once

#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace ui {
class TImage;
}

namespace settings {

struct KeyPicture {
    ui::TImage* image = nullptr;
    QLabel* caption = nullptr;

    // The picture and, over it, the caption (Arial fontPx bold, centred).
    static KeyPicture Make(QWidget* parent, const QRect& place, int fontPx);
    // For kinds 4 and 5: the picture file (when one is given) and the caption
    // over it, and true. Any other kind hides both: false.
    bool Show(int kind, const QString& picture, const QString& text);
};

} // namespace settings
