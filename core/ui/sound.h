// The sound seam: alarm and reminder sounds, later voice messages. Both calls
// return at once; playing goes on in the background.
#pragma once

#include <QString>

namespace ui {

class SoundPlayer {
  public:
    virtual ~SoundPlayer() = default;
    // A sensor alarm's wave file (an existing file under "wav").
    virtual void PlayAlarm(const QString& path) = 0;
    // A reminder's sound on the home page's player: whatever it plays is
    // stopped and closed first (an existing file under "Reminder").
    virtual void PlayReminder(const QString& path) = 0;
};

// Plays nothing; notes each request in the log.
class SilentSoundPlayer : public SoundPlayer {
  public:
    void PlayAlarm(const QString& path) override;
    void PlayReminder(const QString& path) override;
};

} // namespace ui
