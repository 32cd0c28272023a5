#include "sound.h"

#include "ui_log.h"

namespace ui {

void SilentSoundPlayer::PlayAlarm(const QString& path) { qCInfo(lcUi) << "alarm sound" << path; }

void SilentSoundPlayer::PlayReminder(const QString& path) { qCInfo(lcUi) << "reminder sound" << path; }

} // namespace ui
