// Plays sound files (wave files and whatever libmpv decodes) in the
// background. One player plays one file at a time: starting another stops
// and closes the one before, as the panel's media player does. Used for the
// home page's alarms and reminders and the voice messages. The engines are
// in the sound module (sound_module.h), which the first sound class made
// starts loading on a thread of its own (sound_module_load.h): a file given
// before it has loaded waits for it and plays then, or fails when the module
// is missing. No call here waits for the module or the engines (they are
// loaded, set up, ended and answered on threads of their own).
//
// Without a sound device (a panel without speakers, a test machine) a file
// still plays to its end, silently, unless the player is told that what it
// plays must be heard (the voice messages): then it fails ("no sound output
// device") once the engine finds no device. A missing or unreadable file, or
// one the engine cannot decode, gives one log line; nothing else happens.
#pragma once

#include "sound.h"

#include <QObject>
#include <QString>
#include <memory>

namespace ui {

class SoundInput;
class SoundOutput;

class MediaSoundPlayer : public QObject {
    Q_OBJECT
  public:
    explicit MediaSoundPlayer(QObject* parent = nullptr);
    ~MediaSoundPlayer() override;

    // Stops what plays, then starts path and returns at once. False (with one
    // log line, and why when given) when the file cannot be read or the
    // sound module was found missing; failures found later (the module found
    // missing while the file waited for it, no device for a sound that must
    // be heard, a file that does not decode) come as failed().
    bool Play(const QString& path, QString* why = nullptr);
    // Stops and closes the current file.
    void Stop();
    bool IsPlaying() const;
    // The file playing or last played; empty after Stop.
    QString Source() const { return current_; }
    // What it plays must be heard: without a sound output device a file
    // fails ("no sound output device") instead of playing silently. Set it
    // before the first file.
    void SetDeviceNeeded(bool needed) { deviceNeeded_ = needed; }

  signals:
    // The file played to its end.
    void finished(const QString& path);
    // The file could not be played (after its one log line): within Play
    // when Play refuses it, later when that is found while it plays.
    void failed(const QString& path, const QString& reason);

  private:
    bool EnsureOutput();
    // Reports the current file's failure once; false.
    bool Fail(const QString& reason, QString* why = nullptr);
    // The sound module's load has ended: the file waiting for it plays.
    void ModuleSettled();

    std::unique_ptr<SoundOutput> output_; // made at the first Play once the module is there
    QString waiting_;                     // a file given before the module was there (absolute)
    QString current_;
    bool reported_ = false; // the current file's failure is logged
    bool deviceNeeded_ = false;
};

// The program's sounds: sensor alarms, reminders and voice messages each on a
// player of their own, so a reminder never cuts an alarm short. A new alarm
// stops the alarm before it, a new reminder the reminder before it, a new
// message the message before it. Alarms and reminders play silently without
// a sound output device; a voice message, which the user waits to hear,
// does not start without one.
class MediaSounds : public SoundPlayer {
  public:
    MediaSounds();
    void PlayAlarm(const QString& path) override { alarm_.Play(path); }
    void PlayReminder(const QString& path) override { reminder_.Play(path); }
    bool PlayMessage(const QString& path, PlaybackEvents events, QString* why) override;
    void StopMessage() override;

    MediaSoundPlayer& Alarm() { return alarm_; }
    MediaSoundPlayer& Reminder() { return reminder_; }
    MediaSoundPlayer& Message() { return message_; }

  private:
    MediaSoundPlayer alarm_;
    MediaSoundPlayer reminder_;
    MediaSoundPlayer message_;
    QObject messageEvents_; // the receiver of the playing message's events
};

// Records the default microphone through Qt Multimedia (QAudioSource, in the
// sound module, on a thread of its own) in the voice messages' format.
// Without the sound module Start fails at once, or, when it was asked before
// the module's load ended, just after; without a microphone (no input
// device, no sound server) the recording fails just after. Either gives one
// log line.
class MediaVoiceRecorder : public QObject, public VoiceRecorder {
    Q_OBJECT
  public:
    explicit MediaVoiceRecorder(QObject* parent = nullptr);
    ~MediaVoiceRecorder() override;

    bool Start(QString* why, std::function<void(const QString& why)> failed) override;
    bool Stop(QByteArray* samples, QString* why) override;
    bool IsRecording() const override { return recording_; }

  private:
    using Report = std::function<void(const QString& why)>;
    bool EnsureInput();
    void ModuleSettled();

    std::unique_ptr<SoundInput> input_; // made at the first Start once the module is there
    Report waiting_;                    // a recording started before the module was there
    bool recording_ = false;
    uint64_t recordings_ = 0; // counts the starts: a failure names its own
};

} // namespace ui
