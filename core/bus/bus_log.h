// The logging category of the bus library (defined by its library).
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcBus)
