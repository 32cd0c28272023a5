#include "sound_module_load.h"

#include "modules.h"

#include <QMetaObject>
#include <QTimer>
#include <system_error>
#include <thread>
#include <utility>

namespace ui {

namespace {

std::function<void()>& LoadHook() {
    static std::function<void()> hook;
    return hook;
}

} // namespace

void SetSoundModuleLoadHook(std::function<void()> hook) {
    LoadHook() = std::move(hook);
}

SoundModuleLoad& SoundModuleLoad::Get() {
    // Never destroyed: the loading thread may answer while the process ends.
    static auto* load = new SoundModuleLoad;
    return *load;
}

void SoundModuleLoad::StartSoon() {
    if (started_ || std::exchange(soon_, true)) return;
    QTimer::singleShot(0, this, [this] { Start(); });
}

void SoundModuleLoad::Start() {
    if (started_) return;
    started_ = true;
    path_ = ModulePath(kSoundModule);
    // The thread answers through this object, which lives as long as the
    // process; the path and the hook are its own copies.
    auto load = [this, path = path_, hook = LoadHook()] {
        if (hook) hook();
        const FoundModule found =
            FindModuleEntries(path, {kSoundOutputEntry, kSoundInputEntry, kSoundPrepareEntry});
        void* output = nullptr;
        void* input = nullptr;
        if (found.error.isEmpty()) {
            output = found.entries[0];
            input = found.entries[1];
            reinterpret_cast<void (*)()>(found.entries[2])(); // what the first sound needs, made here
        }
        QMetaObject::invokeMethod(
            this, [this, output, input, error = found.error] { Take(output, input, error); },
            Qt::QueuedConnection);
    };
    try {
        std::thread(std::move(load)).detach();
    } catch (const std::system_error& e) { // no thread to be had: no sound either
        QMetaObject::invokeMethod(
            this,
            [this, why = QString::fromLocal8Bit(e.what())] {
                Take(nullptr, nullptr, QStringLiteral("cannot load %1: no thread: %2").arg(path_, why));
            },
            Qt::QueuedConnection);
    }
}

void SoundModuleLoad::Take(void* output, void* input, const QString& error) {
    NoteModuleFound(path_, error);
    output_ = reinterpret_cast<MakeOutput>(output);
    input_ = reinterpret_cast<MakeInput>(input);
    settled_ = true;
    emit settled();
}

QString SoundModuleLoad::MissingReason() const {
    return QStringLiteral("the sound module %1 is missing").arg(path_);
}

} // namespace ui
