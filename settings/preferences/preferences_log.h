// The logging category of the preference pages (tessaro.settings.preferences).
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPreferences)
