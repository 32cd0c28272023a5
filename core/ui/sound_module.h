// What the sound module (libtessaro_sound.so, Qt Multimedia, loaded at the
// first sound played or recording started: modules.h) offers the sound player
// and the voice recorder of sound_player.h. Only this interface crosses the
// library's edge; the module logs nothing itself.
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
    // Stops what plays and starts the file (an absolute path); returns at once.
    virtual void Play(const QString& path) = 0;
    // Stops and closes the file.
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
    // True when the system offers a sound output device; without one a file
    // still plays to its end, silently.
    virtual bool HasDevice() const = 0;
};

// The microphone in the voice messages' format (VoiceRecorder in sound.h).
class SoundInput {
  public:
    virtual ~SoundInput() = default;
    // Starts recording; false, with why, when no microphone could be opened.
    virtual bool Start(QString* why) = 0;
    // Ends the recording and hands over its samples.
    virtual QByteArray Stop() = 0;
};

// The module's entries:
//   extern "C" ui::SoundOutput* TessaroMakeSoundOutput(ui::SoundOutput::Events events);
//   extern "C" ui::SoundInput* TessaroMakeSoundInput();
inline constexpr char kSoundOutputEntry[] = "TessaroMakeSoundOutput";
inline constexpr char kSoundInputEntry[] = "TessaroMakeSoundInput";

} // namespace ui
