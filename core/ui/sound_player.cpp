#include "sound_player.h"

#include "modules.h"
#include "sound_module.h"
#include "ui_log.h"

#include <QFileInfo>

namespace ui {

namespace {

using MakeOutput = SoundOutput* (*)(SoundOutput::Events events);
using MakeInput = SoundInput* (*)();

} // namespace

MediaSoundPlayer::MediaSoundPlayer(QObject* parent) : QObject(parent) {}

MediaSoundPlayer::~MediaSoundPlayer() = default;

bool MediaSoundPlayer::EnsureOutput() {
    if (output_) return true;
    const auto make = reinterpret_cast<MakeOutput>(ModuleEntry(kSoundModule, kSoundOutputEntry));
    if (!make) return false;
    // The module's events come on this thread's event loop while the player
    // lives; the player deletes the output before it goes.
    SoundOutput::Events events;
    events.finished = [this] {
        if (!reported_) emit finished(current_);
    };
    events.failed = [this](const QString& reason) { Fail(reason); };
    output_.reset(make(std::move(events)));
    return output_ != nullptr;
}

void MediaSoundPlayer::Fail(const QString& reason) {
    if (reported_) return;
    reported_ = true;
    qCWarning(lcUi).noquote() << "cannot play" << current_ << ":" << reason;
    emit failed(current_, reason);
}

bool MediaSoundPlayer::Play(const QString& path) {
    Stop();
    current_ = path;
    reported_ = false;
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        Fail(QStringLiteral("no readable file"));
        return false;
    }
    if (!EnsureOutput()) {
        Fail(QStringLiteral("the sound module %1 is missing").arg(ModulePath(kSoundModule)));
        return false;
    }
    if (deviceNeeded_ && !output_->HasDevice()) {
        Fail(QStringLiteral("no sound output device"));
        return false;
    }
    output_->Play(info.absoluteFilePath());
    return true;
}

bool MediaSoundPlayer::HasOutputDevice() {
    return EnsureOutput() && output_->HasDevice();
}

void MediaSoundPlayer::Stop() {
    if (output_) output_->Stop();
    current_.clear();
}

bool MediaSoundPlayer::IsPlaying() const {
    return output_ && output_->IsPlaying();
}

// ---- The program's sounds ------------------------------------------------------------

MediaSounds::MediaSounds() {
    message_.SetDeviceNeeded(true);
}

bool MediaSounds::PlayMessage(const QString& path, PlaybackEvents events) {
    StopMessage();
    if (!message_.Play(path)) return false;
    // Only the message started here reports to these events, once; a stop
    // or the next message disconnects them.
    QObject::connect(&message_, &MediaSoundPlayer::finished, &messageEvents_,
                     [this, finished = events.finished](const QString&) {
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

MediaVoiceRecorder::MediaVoiceRecorder(QObject* parent) : QObject(parent) {}

MediaVoiceRecorder::~MediaVoiceRecorder() = default;

bool MediaVoiceRecorder::Start() {
    if (recording_) Stop();
    if (!input_) {
        const auto make = reinterpret_cast<MakeInput>(ModuleEntry(kSoundModule, kSoundInputEntry));
        if (make) input_.reset(make());
    }
    if (!input_) {
        qCWarning(lcUi).noquote() << "cannot record: the sound module" << ModulePath(kSoundModule)
                                  << "is missing";
        return false;
    }
    QString why;
    recording_ = input_->Start(&why);
    if (!recording_) qCWarning(lcUi).noquote() << "cannot record:" << why;
    return recording_;
}

QByteArray MediaVoiceRecorder::Stop() {
    if (!recording_) return {};
    recording_ = false;
    return input_->Stop();
}

} // namespace ui
