// The logging category of the feature settings pages (tessaro.settings.features).
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcFeatures)
