// The program's sounds for the home page: sensor alarms and reminders each on
// a Qt Multimedia player of their own, so a reminder never cuts an alarm
// short. A new alarm stops the alarm before it, a new reminder the reminder
// before it.
#pragma once

#include "core/ui/sound.h"
#include "core/ui/sound_player.h"

namespace home {

class MediaSounds : public ui::SoundPlayer {
  public:
    void PlayAlarm(const QString& path) override { alarm_.Play(path); }
    void PlayReminder(const QString& path) override { reminder_.Play(path); }

    ui::MediaSoundPlayer& Alarm() { return alarm_; }
    ui::MediaSoundPlayer& Reminder() { return reminder_; }

  private:
    ui::MediaSoundPlayer alarm_;
    ui::MediaSoundPlayer reminder_;
};

} // namespace home
