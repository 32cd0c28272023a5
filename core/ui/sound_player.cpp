#include "sound_player.h"

#include "modules.h"
#include "sound_module.h"
#include "ui_log.h"

#include "core/data/data_root.h"

#include <QFileInfo>

namespace ui {

namespace {

using MakeOutput = SoundOutput* (*)(SoundOutput::Events events, bool deviceNeeded);
using MakeInput = SoundInput* (*)();

struct SoundEntries {
    MakeOutput output = nullptr;
    MakeInput input = nullptr;
};

// The module's entries, both looked up at the first need and kept once
// found: a lookup takes the dynamic loader's lock, which the module's own
// threads hold for long while they load libmpv and what it loads.
const SoundEntries& Entries() {
    static SoundEntries entries;
    if (!entries.output || !entries.input) {
        entries.output = reinterpret_cast<MakeOutput>(ModuleEntry(kSoundModule, kSoundOutputEntry));
        if (entries.output)
            entries.input = reinterpret_cast<MakeInput>(ModuleEntry(kSoundModule, kSoundInputEntry));
    }
    return entries;
}

QString ModuleMissingReason() {
    return QStringLiteral("the sound module %1 is missing").arg(ModulePath(kSoundModule));
}

} // namespace

MediaSoundPlayer::MediaSoundPlayer(QObject* parent) : QObject(parent) {}

MediaSoundPlayer::~MediaSoundPlayer() = default;

bool MediaSoundPlayer::EnsureOutput() {
    if (output_) return true;
    const MakeOutput make = Entries().output;
    if (!make) return false;
    // The module's events come on this thread's event loop while the player
    // lives; the player deletes the output before it goes.
    SoundOutput::Events events;
    events.finished = [this] {
        if (!reported_) emit finished(current_);
    };
    events.failed = [this](const QString& reason) { Fail(reason); };
    output_.reset(make(std::move(events), deviceNeeded_));
    return output_ != nullptr;
}

bool MediaSoundPlayer::Fail(const QString& reason, QString* why) {
    if (why) *why = reason;
    if (reported_) return false;
    reported_ = true;
    qCWarning(lcUi).noquote() << "cannot play" << current_ << ":" << reason;
    emit failed(current_, reason);
    return false;
}

bool MediaSoundPlayer::Play(const QString& path, QString* why) {
    Stop();
    current_ = path;
    reported_ = false;
    const QFileInfo info(path);
    if (!info.exists())
        return Fail(QStringLiteral("cannot read %1: the file is not there").arg(data::ShownPath(path)), why);
    if (!info.isFile() || !info.isReadable())
        return Fail(QStringLiteral("cannot read %1: it is no readable file").arg(data::ShownPath(path)), why);
    if (!EnsureOutput()) return Fail(ModuleMissingReason(), why);
    output_->Play(info.absoluteFilePath());
    return true;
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

bool MediaSounds::PlayMessage(const QString& path, PlaybackEvents events, QString* why) {
    StopMessage();
    if (!message_.Play(path, why)) return false;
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

bool MediaVoiceRecorder::Start(QString* why, std::function<void(const QString& why)> failed) {
    if (recording_) {
        QByteArray dropped;
        Stop(&dropped, nullptr);
    }
    if (!input_) {
        if (const MakeInput make = Entries().input) input_.reset(make());
    }
    if (!input_) {
        const QString reason = ModuleMissingReason();
        qCWarning(lcUi).noquote() << "cannot record:" << reason;
        if (why) *why = reason;
        return false;
    }
    recording_ = true;
    // The input says nothing after a stop, and goes before this recorder.
    input_->Start([this, recording = ++recordings_, failed = std::move(failed)](const QString& reason) {
        if (!recording_ || recording != recordings_) return;
        recording_ = false;
        qCWarning(lcUi).noquote() << "cannot record:" << reason;
        if (failed) failed(reason);
    });
    return true;
}

bool MediaVoiceRecorder::Stop(QByteArray* samples, QString* why) {
    samples->clear();
    if (!recording_) {
        if (why) *why = QStringLiteral("nothing is being recorded");
        return false;
    }
    recording_ = false;
    ++recordings_;
    QString reason;
    if (!input_->Stop(samples, &reason)) {
        qCWarning(lcUi).noquote() << "nothing recorded:" << reason;
        if (why) *why = reason;
        return false;
    }
    return true;
}

} // namespace ui
