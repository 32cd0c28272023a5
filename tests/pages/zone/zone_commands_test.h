// The zone page's command panels (scenes, TV and DVD, water heater, on/off
// devices, music) against simulated devices: the zone page fixture with the
// command-row tables' delays and the power status tables, every text the
// panels show, long reply waits for the devices that answer.
#pragma once

#include "zone_test.h"

#include "core/bus/commands.h"
#include "core/data/upgrade.h"
#include "pages/zone/zone_music.h"
#include "pages/zone/zone_on_off.h"
#include "pages/zone/zone_scenes.h"
#include "pages/zone/zone_tv_dvd.h"
#include "pages/zone/zone_water_heater.h"
#include "tools/busdev/models.h"

#include <QProgressBar>

namespace zonetest {

// One command row of a command-row table.
struct CommandRow {
    int subnet = kSubnet, device = 0, type = 0;
    int p1 = 0, p2 = 0, p3 = 0;
    int delay = 0;
};

inline const char kCommandTexts[] =
    "[ZoneControl]\n00000=--\n00001=On\n00002=Off\n[MSG_New]\n00136=No address for this light\n"
    "[LightingTitle]\n00001=Channel\n00002=Scene\n[New20090211]\n00000=Dimming\n"
    "[Public]\n00002=Back\n00003=Done.\n[20091010]\n00001=Running, please wait...\n00002=Failed.\n"
    "[DBSystem]\n00001=Lighting\n00002=TV\n00003=DVD\n00004=Curtain\n00005=Fan\n00006=Socket\n00007=Music\n"
    "[DVD]\n00001=On\n00002=Off\n00003=Mute\n00004=Menu\n00005=OK\n[TV]\n00001=Exit\n"
    "[WaterHeater]\n00000=Stopped\n00001=Water heater\n00002=Running\n"
    "[ZoneControl_20090615]\n00002=Source\n00003=Volume\n00004=Play\n[Music]\n00000=Music\n"
    "[MacroMusic_New]\n00004=Max\n";

inline const char kCommandNames[] =
    "[DBRoom]\n00001=Living room\n00002=Kitchen\n[LightRemark]\n1-1=Ceiling\n"
    "[SceneNameOfLighting]\n1-1=All on\n1-2=Evening\n"
    "[Address_OtherOnOffDevices_Of_Room]\n1-5-1-R=Ceiling fan\n1-5-1-O=Fan on\n1-5-1-F=Fan off\n"
    "1-5-2-R=Desk fan\n1-5-3-R=Window fan\n"
    "[MusicButton1To6]\n00001=Radio\n00002=CD\n00007=Garden\n";

class ZoneCommandsTest : public ZoneTest {
  protected:
    void SetUp() override {
        ZoneTest::SetUp();
        ASSERT_TRUE(data::UpgradeCommandDelays());
        ASSERT_TRUE(data::UpgradePowerStatusTables());
        OpenLanguageText(kCommandTexts, kCommandNames);
        // Long waits for the devices that answer: a wait ends when the answer
        // comes, and a busy machine's simulator may answer late. A test whose
        // device stays silent shortens them with SilentWaits().
        bus::Timing().ReplyTimeoutMs = kAnsweredReplyMs;
        bus::Batch().PacingMs = 2;
        bus::Batch().ReplyWaitPerRowMs = kAnsweredRowMs;
    }

    // A row of a command-row table whose owner columns (RoomID, and the
    // button's or scene's columns) are given as column=value pairs.
    void AddRow(const QString& table, const QStringList& ownerColumns, const QVariantList& owner,
                int objectID, const CommandRow& r) {
        AddCommandRows(table, ownerColumns, owner, {{r.subnet, r.device, r.type, r.p1, r.p2, r.p3, r.delay}},
                       objectID);
    }
    void AddSceneRow(int room, int scene, int objectID, const CommandRow& r) {
        AddRow("Scene_Control_Objects", {"RoomID", "SceneID"}, {room, scene}, objectID, r);
    }
    void AddScene(int room, int scene) {
        Sql("insert into Scene (RoomID, SceneID) values (?, ?)", {room, scene});
    }

    // Touch feedback by design names: pressing a control frames an image (the
    // frame's left shape shows beside it); releasing hides the frame, or
    // leaves it where it stays.
    void ExpectFeedback(const QString& pressed, const QString& framed, const QString& leftShape,
                        bool staysOnRelease = false) {
        QWidget* control = Find(page.get(), pressed);
        QWidget* image = Find(page.get(), framed);
        QWidget* left = Find(page.get(), leftShape);
        if (!control || !image || !left) return;
        ASSERT_FALSE(control->isHidden()) << pressed.toStdString();
        QTest::mousePress(control, Qt::LeftButton);
        EXPECT_FALSE(left->isHidden()) << pressed.toStdString();
        EXPECT_EQ(left->parentWidget(), image->parentWidget()) << framed.toStdString();
        EXPECT_TRUE(image->geometry().adjusted(-4, -4, 4, 4).contains(left->geometry()))
            << pressed.toStdString() << " frames " << framed.toStdString();
        QTest::mouseRelease(control, Qt::LeftButton);
        EXPECT_EQ(left->isHidden(), !staysOnRelease) << pressed.toStdString() << " released";
    }

    // The frames of an operation to one device.
    std::vector<busdev::Received> SentTo(uint16_t op, uint8_t device) const {
        std::vector<busdev::Received> out;
        for (const auto& f : Sent(op))
            if (f.targetDevice == device) out.push_back(f);
        return out;
    }

    zone::ScenePanel& Scenes() const { return *static_cast<zone::ScenePanel*>(page->scenePanel); }
    zone::TVPanel& TV() const { return *static_cast<zone::TVPanel*>(page->panTV); }
    zone::DVDPanel& DVD() const { return *static_cast<zone::DVDPanel*>(page->panDVD); }
    zone::WaterHeaterPanel& WaterHeater() const {
        return *static_cast<zone::WaterHeaterPanel*>(page->panWaterHeater);
    }
    zone::OnOffDevicePanel& OnOff() const {
        return *static_cast<zone::OnOffDevicePanel*>(page->panOnOffDevice);
    }
    zone::MusicPanel& Music() const { return *static_cast<zone::MusicPanel*>(page->panMusic); }
};

} // namespace zonetest
