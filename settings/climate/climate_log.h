// The logging category of the climate settings pages (tessaro.settings.climate).
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcClimate)
