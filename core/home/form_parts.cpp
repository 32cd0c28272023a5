/*
 * Builds named, positioned controls for the home pages. MakeLabel gives a white caption in Arial
 * at a pixel size, with a transparent background. MakeImage gives a stretched TImage. Each new
 * widget is parented to the given widget, which owns it.
 */
#include "form_parts.h"

#include <QFont>
#include <QPalette>

namespace home {

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h, int pixels,
                  bool bold) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(x, y, w, h);
    // Lets the page's background picture show behind the text.
    l->setAttribute(Qt::WA_TranslucentBackground);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    l->setFont(font);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    return l;
}

ui::TImage* MakeImage(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* img = new ui::TImage(parent);
    img->setObjectName(QString::fromLatin1(name));
    img->setGeometry(x, y, w, h);
    img->SetStretch(true);
    return img;
}

}  // namespace home
