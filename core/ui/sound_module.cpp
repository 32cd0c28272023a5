// The sound module: sounds on libmpv, the microphone on Qt Multimedia. Built
// as a shared library of its own, which the sound classes load on a thread
// of their own (sound_player.h).
//
// Neither engine is ever waited for on the caller's (the GUI) thread. libmpv
// is made and ended on threads of its own (the libmpv layer,
// core/mpv/mpv_api.h) and otherwise given only commands that do not wait,
// its events read as they come. Qt Multimedia's audio input waits for the sound server while it
// finds, opens and closes the microphone, so all of it lives on the
// microphone's thread; the samples it writes are taken from a buffer that
// is only ever held to append or take them.
#include "sound_module.h"

#include "sound.h"

#include "core/mpv/mpv_api.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QIODevice>
#include <QMediaDevices>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <chrono>
#include <clocale>
#include <future>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace ui {

namespace {

using mpv::Mpv;

// ---- Sounds on libmpv -----------------------------------------------------------------

// A handle that plays sound only: no picture, no scripts, no configuration,
// no side files, local files only. Where no sound device can be opened it
// plays silently, unless the sound must be heard: then the file fails.
mpv_handle* MakeSoundHandle(bool deviceNeeded, QString* error) {
    return mpv::MakeMpvHandle(
        {
            {"vid", "no", true},
            {"vo", "null", true},
            {"demuxer-lavf-o", "protocol_whitelist=[file]", true},
            // The outputs of a panel. Not SDL's, which crashes when two handles
            // open it at once, nor JACK's.
            {"ao", "pipewire,pulse,alsa", true},
            {"audio-client-name", "tessaro", false},
            {"audio-fallback-to-null", deviceNeeded ? "no" : "yes", true},
        },
        error);
}

QString SoundFailure(int error) {
    if (error == MPV_ERROR_AO_INIT_FAILED) return QString::fromLatin1(kNoOutputDevice);
    if (error == MPV_ERROR_UNKNOWN_FORMAT || error == MPV_ERROR_NOTHING_TO_PLAY)
        return QStringLiteral("not a sound file libmpv can play");
    return QStringLiteral("libmpv: %1").arg(QString::fromUtf8(Mpv()->error_string(error)));
}

class MpvSound final : public SoundOutput {
  public:
    MpvSound(Events events, bool deviceNeeded) : events_(std::move(events)), deviceNeeded_(deviceNeeded) {
        receiver_.sound = this;
        // libmpv reads numbers in the C locale (set once, here on the GUI
        // thread, before any handle of this module is made).
        if (qstrcmp(std::setlocale(LC_NUMERIC, nullptr), "C") != 0) std::setlocale(LC_NUMERIC, "C");
    }
    ~MpvSound() override {
        handleLoad_.reset(); // a handle still being made is ended where it is made
        if (mpv_) mpv::EndInBackground(std::exchange(mpv_, nullptr));
    }

    void Play(const QString& path) override {
        path_ = path;
        playing_ = true;
        ++play_;
        if (mpv_) {
            IssueLoad();
        } else if (tried_) { // no libmpv: said as the file's failure, after this call
            FailLater(error_);
        } else {
            pending_ = true;
            StartLoading();
        }
    }
    void Stop() override {
        playing_ = false;
        pending_ = false;
        ++play_;
        load_.Forget();
        mpv::Command(mpv_, {"stop"});
    }
    bool IsPlaying() const override { return playing_; }

  private:
    // Receives libmpv's wakeups and the handle, on the caller's thread.
    struct Receiver : QObject {
        MpvSound* sound = nullptr;
    };

    void StartLoading() {
        if (handleLoad_) return;
        handleLoad_ = std::make_unique<mpv::MpvLoad>(
            &receiver_, [needed = deviceNeeded_](QString* error) { return MakeSoundHandle(needed, error); },
            [this](mpv_handle* handle, const QString& error) { Take(handle, error); });
    }

    void Take(mpv_handle* handle, const QString& error) {
        handleLoad_.reset();
        tried_ = true;
        if (!handle) {
            error_ = error;
            if (std::exchange(pending_, false)) Fail(error_);
            return;
        }
        mpv_ = handle;
        Mpv()->set_wakeup_callback(
            mpv_,
            [](void* receiver) {
                // On a libmpv thread: the events are read on the caller's.
                auto* r = static_cast<Receiver*>(receiver);
                QMetaObject::invokeMethod(
                    r, [r] { r->sound->DrainEvents(); }, Qt::QueuedConnection);
            },
            &receiver_);
        if (std::exchange(pending_, false)) IssueLoad();
    }

    void IssueLoad() { load_.Load(mpv_, path_.toUtf8()); }

    void Fail(const QString& reason) {
        if (!playing_) return;
        playing_ = false;
        if (events_.failed) events_.failed(reason);
    }

    void FailLater(const QString& reason) {
        QMetaObject::invokeMethod(
            &receiver_,
            [this, reason, play = play_] {
                if (play == play_) Fail(reason);
            },
            Qt::QueuedConnection);
    }

    void DrainEvents() {
        while (mpv_) {
            const mpv_event* event = Mpv()->wait_event(mpv_, 0);
            if (event->event_id == MPV_EVENT_NONE) break;
            // What concerns a file that was replaced or stopped changes nothing.
            if (!load_.Concerns(*event)) continue;
            if (event->event_id == MPV_EVENT_COMMAND_REPLY) {
                if (event->error < 0) Fail(SoundFailure(event->error)); // refused: nothing of it will start
            } else if (event->event_id == MPV_EVENT_END_FILE) {
                const auto* end = static_cast<const mpv_event_end_file*>(event->data);
                if (end->reason == MPV_END_FILE_REASON_ERROR) {
                    Fail(SoundFailure(end->error));
                } else if (playing_) {
                    playing_ = false;
                    if (end->reason == MPV_END_FILE_REASON_EOF && events_.finished) events_.finished();
                }
            }
        }
    }

    Events events_;
    const bool deviceNeeded_;
    Receiver receiver_;
    std::unique_ptr<mpv::MpvLoad> handleLoad_; // while the handle is being made
    mpv_handle* mpv_ = nullptr;
    bool tried_ = false; // the handle was made, or could not be
    QString error_;      // why it could not be
    QString path_;
    bool playing_ = false;
    bool pending_ = false; // a file waits for the handle
    uint64_t play_ = 0;    // counts the files given and the stops
    mpv::LastLoad load_;   // the file given last
};

// ---- The microphone on Qt Multimedia --------------------------------------------------

// The microphone's thread: one for the process, made at the first
// recording (by the thread maker: making it here could wait for a library
// being loaded on another thread). Every call of Qt Multimedia's audio input
// runs there. It ends with the application object, which waits a few
// seconds for it at most (a sound server that does not answer keeps it: it
// is left to the process's end); from then on there is none (null).
QObject* MicrophoneThread() {
    struct Microphones {
        QThread* thread = new QThread;
        QObject* context = new QObject;
        std::promise<void> started;
        bool ended = false; // on the GUI thread
    };
    static Microphones* microphones = [] {
        auto* m = new Microphones;
        m->thread->setObjectName(QStringLiteral("microphone"));
        m->context->moveToThread(m->thread); // what is posted to it waits for the thread
        mpv::RunOnAThreadOfItsOwn([m] {
            m->thread->start();
            m->started.set_value();
        });
        qAddPostRoutine([] {
            microphones->ended = true;
            if (microphones->started.get_future().wait_for(std::chrono::seconds(5)) !=
                std::future_status::ready)
                return;
            QMetaObject::invokeMethod(microphones->context, [] {
                delete microphones->context;
                QThread::currentThread()->quit();
            });
            if (microphones->thread->wait(QDeadlineTimer(5000))) delete microphones->thread;
        });
        return m;
    }();
    return microphones->ended ? nullptr : microphones->context;
}

// Runs work on the microphone's thread, while there is one.
void OnMicrophoneThread(std::function<void()> work) {
    if (QObject* thread = MicrophoneThread()) QMetaObject::invokeMethod(thread, std::move(work));
}

// What the GUI thread and the microphone's thread share of one microphone.
struct Recording {
    std::mutex mutex;
    uint64_t current = 0;        // the recording wanted now; 0 when none
    uint64_t last = 0;           // the last one started
    bool opened = false;         // the current one's microphone records
    QByteArray samples;          // the current one's samples so far
    QObject* receiver = nullptr; // on the GUI thread; null once it went
};

// Where Qt Multimedia writes the samples of one recording (on the
// microphone's thread): into the shared buffer while that recording is the
// current one, nowhere once it was stopped.
class SampleSink : public QIODevice {
  public:
    SampleSink(std::shared_ptr<Recording> recording, uint64_t id)
        : recording_(std::move(recording)), id_(id) {
        open(QIODevice::WriteOnly);
    }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        std::lock_guard lock(recording_->mutex);
        if (recording_->current == id_) recording_->samples.append(data, size);
        return size;
    }

  private:
    std::shared_ptr<Recording> recording_;
    const uint64_t id_;
};

// The microphone's device, on the microphone's thread only.
class Microphone {
  public:
    ~Microphone() { Close(); }

    bool Open(const std::shared_ptr<Recording>& recording, uint64_t id, QString* why) {
        Close();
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
        sink_ = std::make_unique<SampleSink>(recording, id);
        source_ = std::make_unique<QAudioSource>(microphone, format);
        source_->start(sink_.get());
        if (source_->error() != QAudio::NoError) {
            *why = QStringLiteral("the microphone did not open, error %1").arg(int(source_->error()));
            Close();
            return false;
        }
        return true;
    }
    void Close() {
        if (source_) source_->stop();
        source_.reset();
        sink_.reset();
    }
    QAudioSource* Source() const { return source_.get(); }

  private:
    std::unique_ptr<SampleSink> sink_;
    std::unique_ptr<QAudioSource> source_;
};

// Says a recording's failure on the GUI thread, unless it was stopped or
// its recorder went meanwhile.
void ReportMicrophoneFailure(const std::shared_ptr<Recording>& recording, uint64_t id,
                             const std::shared_ptr<std::function<void(const QString&)>>& failed,
                             const QString& why) {
    std::lock_guard lock(recording->mutex);
    if (!recording->receiver || recording->current != id) return;
    QMetaObject::invokeMethod(
        recording->receiver,
        [recording, id, failed, why] {
            {
                std::lock_guard answer(recording->mutex);
                if (recording->current != id) return;
                recording->current = 0;
                recording->opened = false;
                recording->samples.clear();
            }
            if (*failed) (*failed)(why);
        },
        Qt::QueuedConnection);
}

class MediaInput final : public SoundInput {
  public:
    MediaInput() { recording_->receiver = &receiver_; }
    ~MediaInput() override {
        {
            std::lock_guard lock(recording_->mutex);
            recording_->receiver = nullptr;
            recording_->current = 0;
        }
        // The device goes on its own thread, with the last hold on it.
        OnMicrophoneThread([device = std::move(device_)] { device->Close(); });
    }

    void Start(std::function<void(const QString& why)> failed) override {
        uint64_t id;
        {
            std::lock_guard lock(recording_->mutex);
            id = ++recording_->last;
            recording_->current = id;
            recording_->opened = false;
            recording_->samples.clear();
        }
        auto report = std::make_shared<std::function<void(const QString&)>>(std::move(failed));
        OnMicrophoneThread([recording = recording_, device = device_, id, report] {
            {
                std::lock_guard lock(recording->mutex);
                if (recording->current != id) return; // stopped before it was opened
            }
            QString why;
            if (!device->Open(recording, id, &why)) {
                ReportMicrophoneFailure(recording, id, report, why);
                return;
            }
            QObject::connect(device->Source(), &QAudioSource::stateChanged, device->Source(),
                             [recording, device = device.get(), id, report](QAudio::State state) {
                                 if (state != QAudio::StoppedState || !device->Source() ||
                                     device->Source()->error() == QAudio::NoError)
                                     return;
                                 ReportMicrophoneFailure(recording, id, report,
                                                         QStringLiteral("the microphone stopped, error %1")
                                                             .arg(int(device->Source()->error())));
                             });
            std::lock_guard lock(recording->mutex);
            if (recording->current == id) recording->opened = true;
        });
    }

    bool Stop(QByteArray* samples, QString* why) override {
        bool opened = false;
        {
            std::lock_guard lock(recording_->mutex);
            opened = recording_->opened;
            *samples = std::exchange(recording_->samples, QByteArray());
            recording_->current = 0;
            recording_->opened = false;
        }
        OnMicrophoneThread([device = device_] { device->Close(); });
        if (!opened) {
            samples->clear();
            *why = QStringLiteral("the microphone did not answer");
        }
        return opened;
    }

  private:
    QObject receiver_; // the failures come to it
    std::shared_ptr<Recording> recording_ = std::make_shared<Recording>();
    std::shared_ptr<Microphone> device_ = std::make_shared<Microphone>();
};

} // namespace

} // namespace ui

extern "C" Q_DECL_EXPORT ui::SoundOutput* TessaroMakeSoundOutput(ui::SoundOutput::Events events,
                                                                 bool deviceNeeded) {
    return new ui::MpvSound(std::move(events), deviceNeeded);
}

extern "C" Q_DECL_EXPORT ui::SoundInput* TessaroMakeSoundInput() {
    return new ui::MediaInput;
}

extern "C" Q_DECL_EXPORT void TessaroPrepareSound() {
    mpv::MakeThreadMaker();
}
