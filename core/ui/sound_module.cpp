// The sound module on Qt Multimedia (GStreamer): built as a shared library of
// its own, loaded when the first sound plays or the first recording starts.
#include "sound_module.h"

#include "sound.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QAudioSource>
#include <QBuffer>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>
#include <memory>

namespace ui {

namespace {

class MediaOutput : public SoundOutput {
  public:
    explicit MediaOutput(Events events) : events_(std::move(events)) {
        // Qt 6.4's FFmpeg backend crashes playing sound without a sound
        // device; the GStreamer one plays silently. The choice is read when
        // the first player of the process is made.
        if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "gstreamer");
        player_.setAudioOutput(&output_);
        QObject::connect(&player_, &QMediaPlayer::errorOccurred, &player_,
                         [this](QMediaPlayer::Error error, const QString& text) {
                             if (error != QMediaPlayer::NoError) events_.failed(text);
                         });
        QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &player_,
                         [this](QMediaPlayer::MediaStatus status) {
                             if (status == QMediaPlayer::EndOfMedia) events_.finished();
                             if (status == QMediaPlayer::InvalidMedia)
                                 events_.failed(QStringLiteral("not a sound file GStreamer can play"));
                         });
    }
    ~MediaOutput() override {
        player_.disconnect();
        player_.stop();
    }

    void Play(const QString& path) override {
        player_.setSource(QUrl::fromLocalFile(path));
        player_.play();
    }
    void Stop() override {
        player_.stop();
        player_.setSource(QUrl());
    }
    bool IsPlaying() const override { return player_.playbackState() == QMediaPlayer::PlayingState; }
    bool HasDevice() const override { return !QMediaDevices::audioOutputs().isEmpty(); }

  private:
    Events events_;
    QAudioOutput output_; // outlives the player that plays through it
    QMediaPlayer player_;
};

class MediaInput : public SoundInput {
  public:
    ~MediaInput() override {
        if (source_) source_->stop();
    }

    bool Start(QString* why) override {
        Stop();
        QAudioFormat format;
        format.setSampleRate(VoiceRecorder::kSampleRate);
        format.setChannelCount(VoiceRecorder::kChannels);
        format.setSampleFormat(QAudioFormat::UInt8);
        const QAudioDevice microphone = QMediaDevices::defaultAudioInput();
        if (microphone.isNull()) {
            *why = QStringLiteral("no microphone");
            return false;
        }
        if (!microphone.isFormatSupported(format)) {
            *why = QStringLiteral("the microphone does not take 8-bit mono at %1 Hz")
                       .arg(VoiceRecorder::kSampleRate);
            return false;
        }
        samples_.close();
        samples_.setData(QByteArray());
        samples_.open(QIODevice::WriteOnly);
        source_ = std::make_unique<QAudioSource>(microphone, format);
        source_->start(&samples_);
        if (source_->error() != QAudio::NoError) {
            *why = QStringLiteral("the microphone did not open, error %1").arg(int(source_->error()));
            source_.reset();
            samples_.close();
            return false;
        }
        return true;
    }

    QByteArray Stop() override {
        if (!source_) return {};
        source_->stop(); // what the device still holds is written into the buffer
        source_.reset();
        samples_.close();
        QByteArray taken = samples_.data();
        samples_.setData(QByteArray());
        return taken;
    }

  private:
    std::unique_ptr<QAudioSource> source_; // while recording
    QBuffer samples_;
};

} // namespace

} // namespace ui

extern "C" Q_DECL_EXPORT ui::SoundOutput* TessaroMakeSoundOutput(ui::SoundOutput::Events events) {
    return new ui::MediaOutput(std::move(events));
}

extern "C" Q_DECL_EXPORT ui::SoundInput* TessaroMakeSoundInput() {
    return new ui::MediaInput;
}
