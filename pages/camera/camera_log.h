// The logging category of the cameras page.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcCamera)
// The browser module's own.
Q_DECLARE_LOGGING_CATEGORY(lcCameraWeb)
