// The logging category of the music settings (tessaro.settings.music).
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcMusicSettings)
