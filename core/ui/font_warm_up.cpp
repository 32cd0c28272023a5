/*
 * Starts the thread, which reads fontconfig, sets configured_, then waits for ApplicationReady or
 * Join to decide whether Qt lists the fonts.
 */
#include "font_warm_up.h"

#include "startup_trace.h"

#include <QFontDatabase>
#include <QStringList>
#include <fontconfig/fontconfig.h>

namespace ui {

FontWarmUp::FontWarmUp()
    : thread_([this] {
          FcInit();
          StartupMark("fontconfig read");
          std::unique_lock lock(mutex_);
          configured_ = true;
          changed_.notify_all();
          changed_.wait(lock, [this] { return state_ != State::Waiting; });
          if (state_ == State::ApplicationReady) {
              // Unlocked so that Set can proceed during the listing.
              lock.unlock();
              QFontDatabase::families();
              StartupMark("fonts listed");
          }
      }) {}

} // namespace ui
