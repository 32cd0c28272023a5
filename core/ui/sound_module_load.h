// The sound module (sound_module.h) loaded once per process, on a thread of
// its own, as soon as a sound class of sound_player.h is made: loading it
// (Qt Multimedia, the libmpv layer) holds the dynamic loader for a tenth of a
// second and more, longer still while another thread loads libmpv, and the
// GUI thread never waits for it. The answer comes as an event on the GUI
// thread (settled); a sound asked for before it waits for it there.
#pragma once

#include "sound_module.h"

#include <QObject>
#include <QString>
#include <functional>

namespace ui {

class SoundModuleLoad : public QObject {
    Q_OBJECT
  public:
    using MakeOutput = SoundOutput* (*)(SoundOutput::Events events, bool deviceNeeded);
    using MakeInput = SoundInput* (*)();

    // The process's one load, on the GUI thread.
    static SoundModuleLoad& Get();

    // Starts the load once the GUI thread's events are next handled (so that
    // it does not compete with the start-up's own loading), unless it
    // started already. Returns at once.
    void StartSoon();
    // Starts the load now, unless it started already. Returns at once.
    void Start();
    // The load has ended: its answer came to the GUI thread.
    bool Settled() const { return settled_; }
    // Once settled, the module's entries; null when it is missing
    // (MissingReason says so, with the module's path).
    MakeOutput Output() const { return output_; }
    MakeInput Input() const { return input_; }
    QString MissingReason() const;

  signals:
    // The load has ended, found or not (once).
    void settled();

  private:
    SoundModuleLoad() = default;
    void Take(void* output, void* input, const QString& error);

    bool soon_ = false; // a start is on its way
    bool started_ = false;
    bool settled_ = false;
    MakeOutput output_ = nullptr;
    MakeInput input_ = nullptr;
    QString path_; // the module's, from the start on
};

// Test seam: hook runs on the loading thread just before the module is
// looked for (a test holds the load there, or notes the thread). Set it
// before the load starts.
void SetSoundModuleLoadHook(std::function<void()> hook);

} // namespace ui
