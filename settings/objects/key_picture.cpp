/*
 * Builds and drives one key picture: Make places a picture and a word-wrapped caption on the same
 * rectangle, both hidden, and Show later reveals them only for kinds 4 and 5.
 */
#include "key_picture.h"

#include "core/ui/controls.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/widgets.h"

#include <QLabel>

namespace settings {

KeyPicture KeyPicture::Make(QWidget* parent, const QRect& place, int fontPx) {
    KeyPicture key;
    key.image = ui::MakeImage(parent, QStringLiteral("imgCurkey"), place);
    key.caption = ui::MakeLabel(parent, QStringLiteral("lblCurKey"), place,
                                ui::TextLook(fontPx, true, Qt::AlignCenter));
    key.caption->setWordWrap(true);
    key.image->hide();
    key.caption->hide();
    return key;
}

bool KeyPicture::Show(int kind, const QString& picture, const QString& text) {
    const bool key = kind == 4 || kind == 5;
    const bool pictured = key && !picture.isEmpty();
    // The picture shows only when a picture name is given; a kind 4 or 5 without one still shows
    // its caption.
    image->setVisible(pictured);
    if (pictured) ui::LoadImagePicture(image, picture); // a missing file leaves it empty
    caption->setVisible(key);
    caption->setText(key ? text : QString());
    return key;
}

} // namespace settings
