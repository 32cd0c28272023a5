// The logging category of the command-row editors (tessaro.settings.objects).
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcObjects)
