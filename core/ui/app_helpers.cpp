/*
 * Builds paths under the data root and checks for an open top-level window by its object name.
 */
#include "app_helpers.h"

#include "core/data/data_root.h"

#include <QApplication>
#include <QWidget>

namespace ui {

QString AppPath(const QString& relative) {
    // Empty input gives the root with a trailing slash.
    if (relative.isEmpty()) return data::DataRoot() + '/';
    return data::RootPath(relative);
}

bool IsFormOpen(const QString& formName) {
    const auto windows = QApplication::topLevelWidgets();
    for (const QWidget* w : windows)
        if (w->objectName() == formName) return true;
    return false;
}

} // namespace ui
