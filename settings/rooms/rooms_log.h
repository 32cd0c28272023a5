// The logging category of the room settings (tessaro.settings.rooms).
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcRooms)
