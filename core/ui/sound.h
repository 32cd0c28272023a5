// The sound seam: alarm and reminder sounds, the voice messages played back,
// and the microphone they are recorded from. The calls return at once;
// playing and recording go on in the background.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace ui {

// What a voice message's playback reports once it has started, on the GUI
// thread: that it played to its end, or that it cannot be played after all
// (a file the decoder refuses, the sound device failing). At most one of
// them comes, and none after the message was stopped.
struct PlaybackEvents {
    std::function<void()> finished;
    std::function<void(const QString& reason)> failed;
};

class SoundPlayer {
  public:
    virtual ~SoundPlayer() = default;
    // A sensor alarm's wave file (an existing file under "wav").
    virtual void PlayAlarm(const QString& path) = 0;
    // A reminder's sound on the home page's player: whatever it plays is
    // stopped and closed first (an existing file under "Reminder").
    virtual void PlayReminder(const QString& path) = 0;
    // A voice message, on a player of its own: the message before is
    // stopped. False (nothing playing, no event to come), with why when
    // given, when it cannot start: the file cannot be read, the sound module
    // is missing, or the panel has no sound output device to hear it on.
    virtual bool PlayMessage(const QString& path, PlaybackEvents events, QString* why) = 0;
    // Stops the voice message playing, if any.
    virtual void StopMessage() = 0;
};

// Plays nothing; notes each request in the log. A voice message cannot start.
class SilentSoundPlayer : public SoundPlayer {
  public:
    void PlayAlarm(const QString& path) override;
    void PlayReminder(const QString& path) override;
    bool PlayMessage(const QString& path, PlaybackEvents events, QString* why) override;
    void StopMessage() override {}
};

// The microphone of the voice messages: 8-bit unsigned mono PCM at 11025
// samples a second, the samples of one recording kept until it stops. The
// voice messages page writes them into its wave file.
class VoiceRecorder {
  public:
    static constexpr int kSampleRate = 11025;
    static constexpr int kChannels = 1;
    static constexpr int kBitsPerSample = 8;

    virtual ~VoiceRecorder() = default;
    // Starts a recording; false (nothing recording), with why when given,
    // when no microphone could be opened.
    virtual bool Start(QString* why) = 0;
    // Ends the recording and hands over its samples (empty when none came).
    virtual QByteArray Stop() = 0;
    virtual bool IsRecording() const = 0;
};

} // namespace ui
