// The logging categories of the reminder, photo, notice, community and
// weather pages, and of their web and download modules.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcInfo)
// The web module's own (links, online TV).
Q_DECLARE_LOGGING_CATEGORY(lcInfoWeb)
// The download module's own (feeds).
Q_DECLARE_LOGGING_CATEGORY(lcInfoNet)
