// A zone page against simulated devices, built from the test harness: a
// fresh panel database, language and names files and two light pictures; the
// bus socket on loopback with a free port and a simulator answering as dimmers.
#pragma once

#include "core/bus/bus_state.h"
#include "core/bus/commands.h"
#include "core/bus/requests.h"
#include "core/bus/socket.h"
#include "core/bus/wait.h"
#include "core/data/database.h"
#include "core/ui/language_files.h"
#include "core/ui/ui_state.h"
#include "core/ui/up_down.h"
#include "core/ui/widgets.h"
#include "pages/zone/zone_control.h"
#include "pages/zone/zone_lights.h"
#include "tests/support/answer_waits.h"
#include "tests/support/harness.h"
#include "tools/busdev/busdev.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace zonetest {

constexpr uint8_t kSubnet = 1;
using support::kAnsweredReplyMs;
using support::kAnsweredRowMs;

// A light row of Address_Light_Of_Room.
struct Light {
    int room = 1, id = 1;
    int subnet = kSubnet, device = 12, channel = 1;
    int level = 100, runOn = 0, runOff = 0;
    bool dim = true;
    int order = 0;
};

// True when a picture is mostly the given colour (JPEG is lossy).
inline bool Looks(const QImage& picture, const QColor& colour) {
    if (picture.isNull()) return false;
    const QColor c = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    return std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40 &&
           std::abs(c.blue() - colour.blue()) < 40;
}

const QColor kOnColour(250, 220, 40);
const QColor kOffColour(60, 60, 70);

class ZoneTest : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        // Every test starts from the bus's own timing, whatever the one
        // before it shortened.
        bus::Timing() = {};
        bus::Batch() = {};
        SkinState.DimmerStep = 10;
        OpenDatabases();
        OpenLanguageText("[ZoneControl]\n00000=--\n[MSG_New]\n00136=No address for this light\n"
                         "[LightingTitle]\n00001=Channel\n00002=Scene\n[New20090211]\n00000=Dimming\n"
                         "[Public]\n00002=Back\n[DBSystem]\n00001=Lighting\n00002=TV\n00003=DVD\n00004=Curtain\n"
                         "00005=Fan\n00006=Socket\n00007=Music\n",
                         "[DBRoom]\n00001=Living room\n00002=Kitchen\n[LightRemark]\n1-1=Ceiling\n1-2=Wall lamp\n");
        WritePicture("ScreenPic0/ByZone/Lighting/Light/Light on.jpg", kOnColour);
        WritePicture("ScreenPic0/ByZone/Lighting/Light/Light off.jpg", kOffColour);
        StartBus();
        Devices();
    }

    void TearDown() override {
        page.reset();
        other.reset();
        Harness::TearDown();
    }

    void Room(int id, int order, const QString& pic = "Living room.jpg") {
        Sql("insert into Room (ID, PicName, OrderID) values (?, ?, ?)", {id, pic, order});
    }
    void Systems(int room, std::initializer_list<int> systems) {
        for (int s : systems)
            Sql("insert into System_Of_Room (RoomID, SystemID) values (?, ?)", {room, s});
    }
    void AddLight(const Light& l) {
        Sql("insert into Address_Light_Of_Room (RoomID, LightID, SubNetID, DeviceID, Channel, LightLevel,"
            " RunTimeOfON, RunTimeOfOff, IconID, OrderID, CanDimming) values (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, "
            "?)",
            {l.room, l.id, l.subnet, l.device, l.channel, l.level, l.runOn, l.runOff,
             l.order ? l.order : l.id, l.dim ? 1 : 0});
    }
    int StoredLevel(int room, int light) {
        QSqlQuery q(data::SharedDatabase.PanelConnection());
        if (!data::PrepareExec(q, "select LightLevel from Address_Light_Of_Room where RoomID=? and LightID=?",
                               {room, light}) ||
            !q.next())
            return -1;
        return q.value(0).toInt();
    }

    busdev::Dimmer& Dimmer(uint8_t device, int channels) {
        return sim->Add<busdev::Dimmer>(kSubnet, device, channels);
    }

    // Creates the page for a room as the home page does, and shows it as the
    // active window (not modally: the test drives it).
    void Open(int roomID) {
        page = std::make_unique<TfrmZoneControl>(Context());
        page->ShowRoom(roomID);
        ShowActive(page.get());
    }
    // The lights panel of the open page.
    zone::LightsPanel& Lights() const { return *page->panLighting; }

    QString Level(int tile) const { return Lights().lblLevel[size_t(tile)]->text(); }
    bool IconOn(int tile) const { return Looks(Lights().imgLight[size_t(tile)]->Picture(), kOnColour); }
    bool IconOff(int tile) const { return Looks(Lights().imgLight[size_t(tile)]->Picture(), kOffColour); }

    // Short waits for the rest of a test in which every device still waited
    // for stays silent (the timeout path): a silent device then costs replyMs
    // a send, a batch pass rowMs a row. Nothing that answers may be waited for
    // after this: a busy machine's simulator can answer later than that.
    static void SilentWaits(int replyMs = 40, int rowMs = 10) {
        bus::Timing().ReplyTimeoutMs = replyMs;
        bus::Batch().ReplyWaitPerRowMs = rowMs;
    }

    std::unique_ptr<TfrmZoneControl> page;
    std::unique_ptr<QWidget> other;
};

} // namespace zonetest
