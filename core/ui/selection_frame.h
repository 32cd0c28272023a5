// The touch frame: four 2-pixel shapes just outside a touched control.
#pragma once

class QWidget;

namespace ui {

// Frames target (only when it is not hidden; a picture where it is drawn);
// the shapes share its parent.
void ShowSelectionFrame(QWidget* left, QWidget* right, QWidget* top, QWidget* bottom, QWidget* target);
void ShowPanelSelectionFrame(QWidget* left, QWidget* right, QWidget* top, QWidget* bottom, QWidget* panel);
void HideSelectionFrame(QWidget* left, QWidget* right, QWidget* top, QWidget* bottom);

} // namespace ui
