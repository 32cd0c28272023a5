// Small builders for the home pages' designed controls.
#pragma once

#include "core/ui/widgets.h"

#include <QLabel>

namespace home {

// A white, transparent caption in Arial of the given pixel size.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h, int pixels,
                  bool bold = false);

// A stretched picture control.
ui::TImage* MakeImage(QWidget* parent, const char* name, int x, int y, int w, int h);

}  // namespace home
