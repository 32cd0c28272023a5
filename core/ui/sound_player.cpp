#include "sound_player.h"

#include "ui_log.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QAudioSource>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

namespace ui {

MediaSoundPlayer::MediaSoundPlayer(QObject* parent) : QObject(parent) {}

MediaSoundPlayer::~MediaSoundPlayer() {
    if (player_) {
        player_->disconnect(this);
        player_->stop();
    }
}

void MediaSoundPlayer::EnsurePlayer() {
    if (player_) return;
    // Qt 6.4's FFmpeg backend crashes playing sound without a sound device;
    // the GStreamer one plays silently. The choice is read when the first
    // player of the process is made.
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "gstreamer");
    player_ = new QMediaPlayer(this);
    output_ = new QAudioOutput(this);
    player_->setAudioOutput(output_);
    connect(player_, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error error, const QString& text) {
                if (error != QMediaPlayer::NoError) Fail(text);
            });
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia && !reported_) emit finished(current_);
        if (status == QMediaPlayer::InvalidMedia) Fail(QStringLiteral("not a sound file GStreamer can play"));
    });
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
    EnsurePlayer();
    player_->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    player_->play();
    return true;
}

void MediaSoundPlayer::Stop() {
    if (player_) {
        player_->stop();
        player_->setSource(QUrl());
    }
    current_.clear();
}

bool MediaSoundPlayer::IsPlaying() const {
    return player_ && player_->playbackState() == QMediaPlayer::PlayingState;
}

// ---- Recorder ---------------------------------------------------------------------

MediaVoiceRecorder::MediaVoiceRecorder(QObject* parent) : QObject(parent) {}

MediaVoiceRecorder::~MediaVoiceRecorder() {
    if (source_) source_->stop();
}

bool MediaVoiceRecorder::Start() {
    if (source_) Stop();
    QAudioFormat format;
    format.setSampleRate(kSampleRate);
    format.setChannelCount(kChannels);
    format.setSampleFormat(QAudioFormat::UInt8);
    const QAudioDevice microphone = QMediaDevices::defaultAudioInput();
    if (microphone.isNull()) {
        qCWarning(lcUi) << "cannot record: no microphone";
        return false;
    }
    if (!microphone.isFormatSupported(format)) {
        qCWarning(lcUi) << "cannot record: the microphone does not take 8-bit mono at" << kSampleRate << "Hz";
        return false;
    }
    samples_.close();
    samples_.setData(QByteArray());
    samples_.open(QIODevice::WriteOnly);
    source_ = new QAudioSource(microphone, format, this);
    source_->start(&samples_);
    if (source_->error() != QAudio::NoError) {
        qCWarning(lcUi) << "cannot record: the microphone did not open, error" << source_->error();
        delete source_;
        source_ = nullptr;
        samples_.close();
        return false;
    }
    return true;
}

QByteArray MediaVoiceRecorder::Stop() {
    if (!source_) return {};
    source_->stop(); // what the device still holds is written into the buffer
    delete source_;
    source_ = nullptr;
    samples_.close();
    QByteArray taken = samples_.data();
    samples_.setData(QByteArray());
    return taken;
}

} // namespace ui
