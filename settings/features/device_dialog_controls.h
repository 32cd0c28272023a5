// The controls the device dialogs and panels of the device configuration
// page share: captions, typed fields, check boxes, pickers and the framed
// groups, in the settings pages' look.
#pragma once

#include "core/ui/controls.h"
#include "core/ui/form_layout.h"
#include "core/ui/touch_check.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace settings::device_ui {

// Bold caption, right-aligned and vertically centred, meant to stand to the left of the field it
// names; the text size defaults to 18 pixels like the other helpers here.
inline QLabel* Caption(QWidget* parent, const QString& name, const QRect& place, const QString& text,
                       int pixelSize = 18) {
    return ui::MakeLabel(parent, name, place,
                         ui::TextLook(pixelSize, true, Qt::AlignRight | Qt::AlignVCenter), text);
}

// Bold label with no text set, for a value the caller fills in later; only the size can be
// changed.
inline QLabel* Value(QWidget* parent, const QString& name, const QRect& place, int pixelSize = 18) {
    return ui::MakeLabel(parent, name, place, ui::TextLook(pixelSize, true));
}

// Passes a fixed size of 18 and the caller's maxLength on to ui::MakeTextField, so every dialog
// field has the same look and each one has a length limit.
inline QLineEdit* Field(QWidget* parent, const QString& name, const QRect& place, int maxLength) {
    return ui::MakeTextField(parent, name, place, 18, maxLength);
}

// Touch check box with white text from a style sheet and a bold 17 design font.
inline QCheckBox* CheckBox(QWidget* parent, const QString& name, const QRect& place, const QString& text) {
    auto* box = new ui::TouchCheckBox(text, parent);
    box->setObjectName(name);
    box->setGeometry(place);
    box->setStyleSheet(QStringLiteral("QCheckBox { color: white; }"));
    ui::SetDesignFont(box, ui::DesignFont(17, true));
    return box;
}

// Picker with a white background and a 16 design font that is not bold.
inline QComboBox* Picker(QWidget* parent, const QString& name, const QRect& place) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setGeometry(place);
    combo->setStyleSheet(QStringLiteral("QComboBox { background: white; }"));
    ui::SetDesignFont(combo, ui::DesignFont(16));
    return combo;
}

// The 12px top margin leaves room for the title, which is drawn in that margin 10px from the left
// and sits over the blue border.
inline QGroupBox* Group(QWidget* parent, const QString& name, const QRect& place, const QString& title) {
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(name);
    group->setGeometry(place);
    group->setStyleSheet(
        QStringLiteral("QGroupBox { color: white; border: 1px solid #3C97BF; margin-top: 12px; }"
                       "QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; }"));
    ui::SetDesignFont(group, ui::DesignFont(16, true));
    return group;
}

} // namespace settings::device_ui
