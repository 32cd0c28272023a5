/*
 * Builds the pages' widgets with their names, geometry, Arial fonts and palettes, keeps a
 * control's number in its dynamic Tag property, and manages an override wait cursor. Captions go
 * through ApplyLook, which passes the look's font to SetDesignFont so that it scales with the
 * page. Report lists take the skin's colours and get column widths from weights. BusyCursor shares
 * a flag with an optional zero-delay timer, so the cursor is restored once, by whichever of the
 * timer or the destructor runs first.
 */
#include "controls.h"

#include "form_layout.h"
#include "skin_colours.h"
#include "widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTimer>
#include <QVariant>

namespace ui {

// A null control, or one without a Tag property, reads as 0, because an invalid QVariant converts
// to 0.
int Tag(const QObject* control) { return control ? control->property("Tag").toInt() : 0; }

void SetTag(QObject* control, int tag) {
    if (control) control->setProperty("Tag", tag);
}

LabelLook CaptionLook(Qt::Alignment align) {
    LabelLook look;
    look.colour = CaptionGold(); // $3C97BF
    look.pointSize = 10;
    look.align = align;
    return look;
}

LabelLook TextLook(int pixelSize, bool bold, Qt::Alignment align) {
    LabelLook look;
    look.pixelSize = pixelSize;
    look.bold = bold;
    look.align = align;
    return look;
}

QFont LookFont(const LabelLook& look) {
    QFont font(QStringLiteral("Arial"));
    // Pixel size wins when both sizes are set; with neither, the font keeps Qt's default size.
    if (look.pixelSize > 0) font.setPixelSize(look.pixelSize);
    else if (look.pointSize > 0) font.setPointSize(look.pointSize);
    font.setBold(look.bold);
    return font;
}

QFont DesignFont(int pixelSize, bool bold) {
    return LookFont(TextLook(pixelSize, bold));
}

QFont AtLeastMessageSize(QFont font) {
    // QFontInfo gives the resolved pixel size, so a point-sized font is compared in pixels too; 10
    // pixels becomes 13, while 16 stays 16.
    if (QFontInfo(font).pixelSize() < kMessagePixelSize) font.setPixelSize(kMessagePixelSize);
    return font;
}

TImage* MakeImage(QWidget* parent, const QString& name, const QRect& place, bool stretch) {
    auto* image = new TImage(parent);
    image->setObjectName(name);
    image->setGeometry(place);
    image->SetStretch(stretch);
    return image;
}

TImage* MakeTileImage(QWidget* parent, const QString& name, const QRect& place) {
    TImage* image = MakeImage(parent, name, place);
    image->SetProportional(true);
    return image;
}

void ApplyLook(QLabel* label, const LabelLook& look) {
    label->setTextFormat(look.markup ? Qt::RichText : Qt::PlainText);
    label->setAlignment(look.align);
    label->setWordWrap(look.wrap);
    // A translucent background with no autofill lets the page behind show through the caption.
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAutoFillBackground(false);
    // A look may change after the layout (a caption re-styled at run time):
    // its size is the design's, scaled with the page.
    SetDesignFont(label, LookFont(look));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, look.colour);
    label->setPalette(p);
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QRect& place, const LabelLook& look,
                  const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    ApplyLook(label, look);
    return label;
}

QLineEdit* MakeTextField(QWidget* parent, const QString& name, const QRect& place, int pixelSize,
                         int maxLength, bool bold) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setGeometry(place);
    // Zero or a negative value keeps QLineEdit's own limit.
    if (maxLength > 0) field->setMaxLength(maxLength);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    field->setFont(font);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: white; color: black; }"));
    return field;
}

QComboBox* MakeComboBox(QWidget* parent, const QString& name, const QRect& place, int pixelSize) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setGeometry(place);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    combo->setFont(font);
    return combo;
}

QFrame* MakePanel(QWidget* parent, const QString& name, const QRect& place) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setGeometry(place);
    panel->setFrameShape(QFrame::NoFrame);
    return panel;
}

QPlainTextEdit* MakeMemo(QWidget* parent, const QString& name, const QRect& place) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setGeometry(place);
    memo->setReadOnly(true);
    return memo;
}

TListView* MakeReportList(QWidget* parent, const QString& name, const QRect& place) {
    auto* list = new TListView(parent);
    list->setObjectName(name);
    list->setGeometry(place);
    // One whole row at a time matches ChosenIndex, which reads any selected cell as naming its
    // row.
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->header()->setStretchLastSection(false);
    list->setFont(QFont(QStringLiteral("Arial"), 11));
    // The skin's colour behind (as the design layout paints lists), white text.
    QPalette p = list->palette();
    // Base paints the rows' area and Window paints the rest, both in the skin's colour.
    p.setColor(QPalette::Base, SkinBackgroundColor());
    p.setColor(QPalette::Window, SkinBackgroundColor());
    p.setColor(QPalette::Text, SurfaceTextColour());
    list->setPalette(p);
    list->setAutoFillBackground(true);
    return list;
}

void FitColumns(TListView* list, std::initializer_list<float> weights) {
    float total = 0;
    for (float w : weights)
        total += w;
    // Weights that sum to zero or less leave the list untouched, which avoids dividing by zero.
    if (total <= 0) return;
    list->setColumnCount(int(weights.size()));
    // Inside the frame, with room for a vertical scroll bar.
    const float width = float(list->width() - 2 * list->frameWidth() -
                              list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list));
    int column = 0;
    for (float w : weights)
        list->setColumnWidth(column++, qRound(width * w / total));
}

namespace {
// The override cursor is restored exactly once, by whichever comes first.
void Restore(bool& active) {
    // QApplication keeps override cursors on a stack, so a second restore would pop a cursor set
    // by someone else.
    if (!active) return;
    active = false;
    QApplication::restoreOverrideCursor();
}
} // namespace

BusyCursor::BusyCursor(Until until) : active_(std::make_shared<bool>(true)) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The lambda holds its own shared_ptr copy, so it can still read the flag after the BusyCursor
    // is gone. With ScopeEnd, only the destructor restores the cursor.
    if (until == Until::EventLoop) QTimer::singleShot(0, [active = active_] { Restore(*active); });
}

BusyCursor::~BusyCursor() { Restore(*active_); }

} // namespace ui
