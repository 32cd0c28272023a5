/*
 * Plays sound files and records the microphone through the sound module, which may still be
 * loading when a sound or recording is asked for. Each player and recorder connects to the load's
 * settled signal and asks for the load at construction. A request made before the answer is kept
 * in waiting_ and carried out by ModuleSettled. Once the load has settled, the module's output or
 * input is made on first use. Failures are reported at most once per file played and per
 * recording: reported_ and the recordings_ counter silence late or repeated ones.
 */
#include "sound_player.h"

#include "sound_module.h"
#include "sound_module_load.h"
#include "ui_log.h"

#include "core/data/data_root.h"

#include <QFileInfo>
#include <utility>

namespace ui {

// Every sound class starts the module's load when it is made (the program
// makes its sounds at start), and takes the module's answer when it comes.
MediaSoundPlayer::MediaSoundPlayer(QObject* parent) : QObject(parent) {
    SoundModuleLoad& module = SoundModuleLoad::Get();
    connect(&module, &SoundModuleLoad::settled, this, &MediaSoundPlayer::ModuleSettled);
    module.StartSoon();
}

MediaSoundPlayer::~MediaSoundPlayer() = default;

bool MediaSoundPlayer::EnsureOutput() {
    if (output_) return true;
    const SoundModuleLoad::MakeOutput make = SoundModuleLoad::Get().Output();
    // Null until the load settles, and for good when the module is missing; output_ then stays
    // null and every call asks again.
    if (!make) return false;
    // The module's events come on this thread's event loop while the player
    // lives; the player deletes the output before it goes.
    SoundOutput::Events events;
    // A file whose failure was already reported sends no finished signal.
    events.finished = [this] {
        if (!reported_) emit finished(current_);
    };
    events.failed = [this](const QString& reason) { Fail(reason); };
    output_.reset(make(std::move(events), deviceNeeded_));
    return output_ != nullptr;
}

// The caller's why is filled every time, but only the first failure after a Play is logged and
// signalled.
bool MediaSoundPlayer::Fail(const QString& reason, QString* why) {
    if (why) *why = reason;
    if (reported_) return false;
    reported_ = true;
    qCWarning(lcUi).noquote() << "cannot play" << current_ << ":" << reason;
    emit failed(current_, reason);
    return false;
}

bool MediaSoundPlayer::Play(const QString& path, QString* why) {
    // Stopping first clears any waiting path and ends the previous file, so none of its events can
    // be confused with this one's.
    Stop();
    current_ = path;
    reported_ = false;
    const QFileInfo info(path);
    if (!info.exists())
        return Fail(QStringLiteral("cannot read %1: the file is not there").arg(data::ShownPath(path)), why);
    if (!info.isFile() || !info.isReadable())
        return Fail(QStringLiteral("cannot read %1: it is no readable file").arg(data::ShownPath(path)), why);
    SoundModuleLoad& module = SoundModuleLoad::Get();
    // Start bypasses StartSoon's zero-delay timer. Returning true here means accepted, not
    // playing: IsPlaying counts the waiting path.
    if (!module.Settled()) { // it plays once the module is there
        waiting_ = info.absoluteFilePath();
        module.Start();
        return true;
    }
    if (!EnsureOutput()) return Fail(module.MissingReason(), why);
    output_->Play(info.absoluteFilePath());
    return true;
}

void MediaSoundPlayer::ModuleSettled() {
    // Empty when nothing was asked for before the answer, or when a Stop cleared the request.
    if (waiting_.isEmpty()) return;
    const QString path = std::exchange(waiting_, QString());
    if (!EnsureOutput()) {
        Fail(SoundModuleLoad::Get().MissingReason());
        return;
    }
    output_->Play(path);
}

void MediaSoundPlayer::Stop() {
    waiting_.clear();
    if (output_) output_->Stop();
    current_.clear();
}

bool MediaSoundPlayer::IsPlaying() const {
    return !waiting_.isEmpty() || (output_ && output_->IsPlaying());
}

// ---- The program's sounds ------------------------------------------------------------

MediaSounds::MediaSounds() {
    // The message player fails with "no sound output device" where other players would play
    // silently.
    message_.SetDeviceNeeded(true);
}

bool MediaSounds::PlayMessage(const QString& path, PlaybackEvents events, QString* why) {
    StopMessage();
    if (!message_.Play(path, why)) return false;
    // Only the message started here reports to these events, once; a stop
    // or the next message disconnects them.
    QObject::connect(&message_, &MediaSoundPlayer::finished, &messageEvents_,
                     [this, finished = events.finished](const QString&) {
                         // Disconnecting before the callback runs keeps a PlayMessage made from
                         // inside it from losing its own new connections.
                         QObject::disconnect(&message_, nullptr, &messageEvents_, nullptr);
                         if (finished) finished();
                     });
    QObject::connect(&message_, &MediaSoundPlayer::failed, &messageEvents_,
                     [this, failed = events.failed](const QString&, const QString& reason) {
                         QObject::disconnect(&message_, nullptr, &messageEvents_, nullptr);
                         if (failed) failed(reason);
                     });
    return true;
}

void MediaSounds::StopMessage() {
    QObject::disconnect(&message_, nullptr, &messageEvents_, nullptr);
    message_.Stop();
}

// ---- Recorder ---------------------------------------------------------------------

MediaVoiceRecorder::MediaVoiceRecorder(QObject* parent) : QObject(parent) {
    SoundModuleLoad& module = SoundModuleLoad::Get();
    connect(&module, &SoundModuleLoad::settled, this, &MediaVoiceRecorder::ModuleSettled);
    module.StartSoon();
}

MediaVoiceRecorder::~MediaVoiceRecorder() = default;

bool MediaVoiceRecorder::EnsureInput() {
    if (!input_) {
        if (const SoundModuleLoad::MakeInput make = SoundModuleLoad::Get().Input()) input_.reset(make());
    }
    return input_ != nullptr;
}

bool MediaVoiceRecorder::Start(QString* why, std::function<void(const QString& why)> failed) {
    // Restarting discards the earlier recording's samples.
    if (recording_) {
        QByteArray dropped;
        Stop(&dropped, nullptr);
    }
    SoundModuleLoad& module = SoundModuleLoad::Get();
    // A missing module fails here at once; while the load is still running, the start is accepted
    // and deferred.
    if (module.Settled() && !EnsureInput()) {
        const QString reason = module.MissingReason();
        qCWarning(lcUi).noquote() << "cannot record:" << reason;
        if (why) *why = reason;
        return false;
    }
    recording_ = true;
    // Says nothing after a stop; the input goes before this recorder.
    Report report = [this, recording = ++recordings_, failed = std::move(failed)](const QString& reason) {
        if (!recording_ || recording != recordings_) return;
        recording_ = false;
        qCWarning(lcUi).noquote() << "cannot record:" << reason;
        if (failed) failed(reason);
    };
    if (!module.Settled()) { // the microphone opens once the module is there
        waiting_ = std::move(report);
        module.Start();
        return true;
    }
    input_->Start(std::move(report));
    return true;
}

void MediaVoiceRecorder::ModuleSettled() {
    if (!waiting_) return;
    Report report = std::exchange(waiting_, Report());
    if (!EnsureInput()) {
        // This clears recording_ through the report itself, so the caller's failed callback is
        // called.
        report(SoundModuleLoad::Get().MissingReason());
        return;
    }
    input_->Start(std::move(report));
}

bool MediaVoiceRecorder::Stop(QByteArray* samples, QString* why) {
    samples->clear();
    if (!recording_) {
        if (why) *why = QStringLiteral("nothing is being recorded");
        return false;
    }
    recording_ = false;
    // Making the pending report stale keeps a failure of the stopped recording from reaching the
    // caller.
    ++recordings_;
    // A report still waiting means the module had not answered, so no input was started.
    if (waiting_) { // the microphone was not opened yet
        waiting_ = Report();
        const QString reason = QStringLiteral("the microphone did not answer");
        qCWarning(lcUi).noquote() << "nothing recorded:" << reason;
        if (why) *why = reason;
        return false;
    }
    QString reason;
    if (!input_->Stop(samples, &reason)) {
        qCWarning(lcUi).noquote() << "nothing recorded:" << reason;
        if (why) *why = reason;
        return false;
    }
    return true;
}

} // namespace ui
