// The program folder and the test whether a page is open.
#pragma once

#include <QString>

namespace ui {

// The data root followed by a relative path ('\\' or '/'), parts matched
// without letter case.
QString AppPath(const QString& relative);
// True when a top-level window of exactly that objectName exists.
bool IsFormOpen(const QString& formName);

} // namespace ui
