// The macro pages against simulated devices, built from the test harness: a
// panel database with the command-row delays, language and names files, the
// bus socket on loopback with a free port and the devices the rows address.
#pragma once

#include "core/bus/bus_state.h"
#include "core/bus/commands.h"
#include "core/bus/requests.h"
#include "core/ui/controls.h"
#include "core/ui/form_layout.h"
#include "core/ui/widgets.h"
#include "tests/support/answer_waits.h"
#include "tests/support/harness.h"
#include "tools/busdev/busdev.h"
#include "tools/busdev/models.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace macrotest {

constexpr uint8_t kSubnet = 1;

// A command row of a command-row table.
struct Row {
    int device = 12;
    int type = 4;
    int p1 = 1, p2 = 100, p3 = 0;
    int delay = 0;
};

class MacroTest : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        OpenCommandDatabases();
        OpenLanguageText("[Public]\n00002=Close\n00003=Done.\n00004=Failed\n00005=All on\n00006=All off\n"
                         "[20091010]\n00001=Running\n00002=Failed. Please try again.\n"
                         "[MacroButton]\n00000=Macro\n[New20090211]\n00001=Lighting\n"
                         "[frmSettings_Channel_Setup]\nLabel5=Subnet ID:\nLabel6=Device ID:\n"
                         "[MacroAC]\n00000=AC presets\n00001=All on\n00002=All off\n00003=Cold\n00004=Cool\n"
                         "00005=Hot\n00006=Warm\n");
        // The devices answer: long waits cost nothing and hold on a busy machine.
        bus::Timing().ReplyTimeoutMs = support::kAnsweredReplyMs;
        bus::Batch().ReplyWaitPerRowMs = support::kAnsweredRowMs;
        bus::Batch().TakeOverWaitMs = 50;
        ui::SetScreenSizeOverride(QSize(1024, 768)); // the pages as designed
        StartBus();
        Devices();
    }

    busdev::Dimmer& Dimmer(uint8_t device, int channels = 4) {
        return sim->Add<busdev::Dimmer>(kSubnet, device, channels);
    }

    // The 0x0031 frames a dimmer received, as [channel, level].
    std::vector<std::vector<uint8_t>> ChannelFrames(uint8_t device) const {
        std::vector<std::vector<uint8_t>> frames;
        for (const auto& f : Sent(0x0031))
            if (f.targetDevice == device) frames.push_back({f.payload[0], f.payload[1]});
        return frames;
    }

    // Runs fn once from the event loop as soon as ready() holds (checked
    // every few milliseconds), while a handler waits.
    static void When(std::function<bool()> ready, std::function<void()> fn) {
        auto* timer = new QTimer;
        timer->setInterval(2);
        QObject::connect(timer, &QTimer::timeout, [timer, ready, fn] {
            if (!ready()) return;
            timer->stop();
            timer->deleteLater();
            fn();
        });
        timer->start();
    }
};

} // namespace macrotest
