// What the sound module (libtessaro_sound.so, loaded on a thread of its own
// as soon as a sound class of sound_player.h is made: sound_module_load.h)
// offers the sound player and the voice recorder of sound_player.h. Sounds
// play through libmpv, the microphone records through Qt Multimedia. Every
// call returns at once and none waits for either: whatever can wait (loading
// and setting up libmpv, ending it, opening and closing the microphone) runs
// on threads of the module's own, and the answers come as events on the
// caller's (the GUI) thread. Only this interface crosses the library's edge;
// the module logs nothing itself.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace ui {

// One player: plays one file at a time to its end.
class SoundOutput {
  public:
    struct Events {
        std::function<void()> finished;                    // the file played to its end
        std::function<void(const QString& reason)> failed; // it cannot be played
    };
    virtual ~SoundOutput() = default;
    // Stops what plays and starts the file (an absolute path). Of a file
    // stopped or replaced no event comes.
    virtual void Play(const QString& path) = 0;
    // Stops and closes the file.
    virtual void Stop() = 0;
    // From Play until the file ends, fails or is stopped.
    virtual bool IsPlaying() const = 0;
};

// The microphone in the voice messages' format (VoiceRecorder in sound.h).
class SoundInput {
  public:
    virtual ~SoundInput() = default;
    // Opens the microphone and records. A microphone that cannot be opened,
    // or stops working, is reported through failed, once, on the caller's
    // thread, and never after Stop.
    virtual void Start(std::function<void(const QString& why)> failed) = 0;
    // Ends the recording: true with the samples that came (none left in the
    // sound server's buffers are waited for), or false, with why, when the
    // microphone had not opened (yet).
    virtual bool Stop(QByteArray* samples, QString* why) = 0;
};

// The module's entries:
//   extern "C" ui::SoundOutput* TessaroMakeSoundOutput(ui::SoundOutput::Events events, bool deviceNeeded);
//     deviceNeeded: what it plays must be heard, and without a sound output
//     device it fails ("no sound output device"); otherwise it plays
//     silently then.
//   extern "C" ui::SoundInput* TessaroMakeSoundInput();
//   extern "C" void TessaroPrepareSound();
//     Called once on the thread that loaded the module, before the first
//     sound: it makes there what would otherwise be made on the GUI thread
//     at the first sound (the thread that makes libmpv's threads, which
//     would wait while a library loads on another thread).
inline constexpr char kSoundOutputEntry[] = "TessaroMakeSoundOutput";
inline constexpr char kSoundInputEntry[] = "TessaroMakeSoundInput";
inline constexpr char kSoundPrepareEntry[] = "TessaroPrepareSound";
// The reason of a sound that must be heard where no device plays it.
inline constexpr char kNoOutputDevice[] = "no sound output device";

} // namespace ui
