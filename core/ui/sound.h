// The sound seam: alarm and reminder sounds, the voice messages played back,
// and the microphone they are recorded from. The calls return at once and
// never wait for the sound engines; playing and recording go on in the
// background, and what is known only later (a sound device missing, a file
// that does not decode, a microphone that does not open) comes as an event
// on the GUI thread.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace ui {

// What a voice message's playback reports once it has started, on the GUI
// thread: that it played to its end, or that it cannot be played after all
// (no sound output device to hear it on, a file the decoder refuses, the
// sound device failing). At most one of them comes, never within the call
// that started it, and none after the message was stopped.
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
    // given, when it cannot start: the file cannot be read or the sound
    // module is missing. A panel without a sound output device to hear it on
    // is found once the sound engine tries: events.failed says so then ("no
    // sound output device").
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
    // Starts a recording and returns at once: false (nothing recording),
    // with why when given, when it cannot begin at all (the sound module is
    // missing). The microphone is opened in the background; one that cannot
    // be opened, or stops working, ends the recording and failed says why,
    // once, on the GUI thread, never within this call and never after Stop.
    virtual bool Start(QString* why, std::function<void(const QString& why)> failed) = 0;
    // Ends the recording: true with its samples (empty when none came), or
    // false, with why when given, when nothing was recorded (no recording
    // runs, or its microphone had not answered yet).
    virtual bool Stop(QByteArray* samples, QString* why) = 0;
    // From a start until its stop or its failure.
    virtual bool IsRecording() const = 0;
};

} // namespace ui
