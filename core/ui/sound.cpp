/*
 * Logs each request and plays nothing; PlayMessage always returns false with a reason, so no
 * playback event ever follows it.
 */
#include "sound.h"

#include "ui_log.h"

namespace ui {

void SilentSoundPlayer::PlayAlarm(const QString& path) { qCInfo(lcUi) << "alarm sound" << path; }

void SilentSoundPlayer::PlayReminder(const QString& path) { qCInfo(lcUi) << "reminder sound" << path; }

bool SilentSoundPlayer::PlayMessage(const QString& path, PlaybackEvents, QString* why) {
    qCInfo(lcUi) << "voice message not played:" << path;
    if (why) *why = QStringLiteral("no sound output device");
    return false;
}

} // namespace ui
