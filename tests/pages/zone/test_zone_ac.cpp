// The AC panel of the zone page against a simulated wall panel: the read
// sequence and what it shows, power, the set-point, fan and mode arrows, and
// what is not sent.
#include "zone_test.h"

#include "tools/busdev/models.h"

#include <QTimer>

#include "pages/zone/zone_ac.h"

using namespace zonetest;

namespace {

class ZoneAc : public ZoneTest {
  protected:
    void SetUp() override {
        ZoneTest::SetUp();
        bus::Timing().ReplyTimeoutMs = kAnsweredReplyMs;
        for (int i = 0; i < 4; ++i) {
            // "%.5d" pads with zeros to five digits, so i = 2 gives the key "00002". Indices 0 to
            // 3 name the modes Cool, Heat, Fan, Auto and the fans Auto, High, Medium, Low.
            const QString key = QString::asprintf("%.5d", i);
            SetText("ACMode", key, QStringList{"Cool", "Heat", "Fan", "Auto"}[i]);
            SetText("FAN", key, QStringList{"Auto", "High", "Medium", "Low"}[i]);
        }
        // These are the texts the power label shows for on and off.
        SetText("ZoneControl", "00001", "On");
        SetText("ZoneControl", "00002", "Off");
        Room(1, 1);
        // Room 1's AC panel is at device 40. The simulated panel added at the same address answers
        // for it.
        Sql("insert into Address_Panel_with_AC_Of_Room (RoomID, SubNetID, DeviceID) values (1, 1, 40)");
        ac = &sim->Add<busdev::AcPanel>(kSubnet, 40);
    }
    // Sets the wall panel's state under the simulator's lock.
    template <class F> void Panel(F change) {
        auto lock = sim->Lock();
        change(*ac);
    }
    void Open(int roomID) {
        ZoneTest::Open(roomID);
        // At ten minutes the status timer never fires during a test, so the journal holds only the
        // reads and controls the test triggers.
        page->timUpdateStatus->setInterval(600000); // the test reads when it wants
    }
    zone::AcPanel& Ac() const { return static_cast<zone::AcPanel&>(*page->panAC); }
    bool Visible(QWidget* w) const { return !w->isHidden(); }
    // The 0xE3D8 items sent since the journal was cleared, as [item, value].
    std::vector<std::vector<uint8_t>> Controls() {
        Flush();
        std::vector<std::vector<uint8_t>> out;
        for (const auto& r : Sent(0xE3D8))
            out.push_back(r.payload);
        return out;
    }

    busdev::AcPanel* ac = nullptr;
};

TEST_F(ZoneAc, TheReadSequenceFillsTheLabels) {
    Panel([](busdev::AcPanel& p) {
        p.unit = 1;
        p.current = 75;
        p.power = 1;
        p.mode = 1; // heat
        p.fan = 2;  // medium
        p.cool = 72;
        p.heat = 70;
    });
    StartDevices();
    Open(1);
    ASSERT_FALSE(page->panAC->isHidden());
    // Before any read the power label shows "--" and the power button is disabled.
    EXPECT_EQ(Ac().lblACOnOff->text(), "--");
    EXPECT_FALSE(Ac().imgACOnOff->isEnabled());
    EXPECT_FALSE(Visible(Ac().lblFAN));

    ASSERT_TRUE(Ac().ReadACStatus(1));
    Flush();
    std::vector<uint16_t> ops;
    for (const auto& r : sim->Journal())
        if (r.targetDevice == 40) ops.push_back(r.op);
    // ReadACStatus sends these four reads to device 40, in this order.
    EXPECT_EQ(ops, (std::vector<uint16_t>{0xE120, 0x1900, 0xE124, 0xE0EC}));
    // unit = 1 makes both unit labels show F.
    EXPECT_EQ(Ac().lblUnit1->text(), "F");
    EXPECT_EQ(Ac().lblUnit3->text(), "F");
    EXPECT_EQ(Ac().lblCurTMP->text(), "75");
    EXPECT_EQ(Ac().lblACOnOff->text(), "On");
    EXPECT_TRUE(Ac().imgACOnOff->isEnabled());
    // In heat mode the set point shown is the heating one, 70, not the cooling 72.
    EXPECT_EQ(Ac().lblTMPSetting->text(), "70") << "heat shows the heating set point";
    EXPECT_EQ(Ac().lblMode->text(), "Heat");
    EXPECT_EQ(Ac().lblFAN->text(), "Medium");
    for (QWidget* w :
         std::initializer_list<QWidget*>{Ac().lblTMPSetting, Ac().imgLeftTmpSet, Ac().imgRightTmpSet,
                                         Ac().lblFAN, Ac().imgLeftFAN, Ac().lblMode, Ac().imgRightMode})
        EXPECT_TRUE(Visible(w)) << w->objectName().toStdString();
    EXPECT_TRUE(Ac().ACStatusRead);

    const zone::AcPanel::Shown shown = Ac().State();
    EXPECT_TRUE(shown.Present);
    EXPECT_EQ(shown.DeviceID, 40);
    EXPECT_EQ(shown.Power, 1);
    EXPECT_EQ(shown.Mode, 1);
    EXPECT_EQ(shown.Fan, 2);
    EXPECT_EQ(shown.CoolSetPoint, 72);
    EXPECT_EQ(shown.HeatSetPoint, 70);
    EXPECT_EQ(shown.SetPoint, 70);
    EXPECT_TRUE(shown.Fahrenheit);

    // A room without an AC panel hides it.
    Room(2, 2);
    // Room 2 has no AC panel row, so the panel is hidden and ReadACStatus returns false.
    page->SelectRoom(2);
    EXPECT_TRUE(page->panAC->isHidden());
    EXPECT_FALSE(Ac().ReadACStatus(2));
}

TEST_F(ZoneAc, PowerOnShowsFanModeAndSetPoint) {
    Panel([](busdev::AcPanel& p) {
        p.power = 0;
        p.mode = 0;
        p.fan = 1;
        p.cool = 23;
    });
    StartDevices();
    Open(1);
    page->RefreshDeviceStatus(1);
    EXPECT_EQ(Ac().lblACOnOff->text(), "Off");
    // With the power off, the fan, mode and set point widgets are hidden; only power and the
    // current temperature stay visible.
    for (QWidget* w : std::initializer_list<QWidget*>{Ac().lblTMPSetting, Ac().lblFAN, Ac().imgFANPic,
                                                      Ac().lblMode, Ac().imgModePic, Ac().imgLeftMode})
        EXPECT_FALSE(Visible(w)) << w->objectName().toStdString();
    EXPECT_TRUE(Visible(Ac().imgACOnOff));
    EXPECT_TRUE(Visible(Ac().lblCurTMP));

    sim->ClearJournal();
    Click(Ac().imgACOnOff);
    EXPECT_EQ(Controls(), (std::vector<std::vector<uint8_t>>{{3, 1}}));
    EXPECT_EQ(Ac().lblACOnOff->text(), "On");
    EXPECT_TRUE(Visible(Ac().lblFAN));
    // After power on, fan 1 shows High and mode 0 shows Cool with the cooling set point 23. No
    // extra read is sent: Controls() holds only [3, 1].
    EXPECT_EQ(Ac().lblFAN->text(), "High");
    EXPECT_TRUE(Visible(Ac().lblMode));
    EXPECT_EQ(Ac().lblMode->text(), "Cool");
    EXPECT_TRUE(Visible(Ac().lblTMPSetting));
    EXPECT_EQ(Ac().lblTMPSetting->text(), "23");
    EXPECT_TRUE(Ac().imgACOnOff->isEnabled());
    EXPECT_TRUE(page->timUpdateStatus->isActive()) << "the control resumes the status timer";

    // Touched again: off, [3, 0], only power and temperature left.
    sim->ClearJournal();
    Click(Ac().lblACOnOff);
    EXPECT_EQ(Controls(), (std::vector<std::vector<uint8_t>>{{3, 0}}));
    EXPECT_EQ(Ac().lblACOnOff->text(), "Off");
    EXPECT_FALSE(Visible(Ac().lblFAN));
}

TEST_F(ZoneAc, ModeArrowsCycleThroughThePanelsModeList) {
    Panel([](busdev::AcPanel& p) {
        p.power = 1;
        // The arrows step through the panel's own list, so Fan (2) is skipped. Going right from
        // Cool gives Heat and then Auto, and the list wraps at both ends.
        p.modes = {0, 1, 3};
        p.mode = 0;
        p.cool = 24;
        p.heat = 19;
    });
    StartDevices();
    Open(1);
    page->RefreshDeviceStatus(1);
    ASSERT_EQ(Ac().lblMode->text(), "Cool");

    sim->ClearJournal();
    Click(Ac().imgRightMode);
    EXPECT_EQ(Ac().lblMode->text(), "Heat");
    EXPECT_EQ(Ac().lblTMPSetting->text(), "19");
    Click(Ac().imgRightMode);
    EXPECT_EQ(Ac().lblMode->text(), "Auto");
    EXPECT_FALSE(Visible(Ac().lblTMPSetting)) << "auto has no set point";
    EXPECT_FALSE(Visible(Ac().imgLeftTmpSet));
    EXPECT_TRUE(Visible(Ac().imgRightMode));
    Click(Ac().imgRightMode); // past the end: the first again
    EXPECT_EQ(Ac().lblMode->text(), "Cool");
    EXPECT_TRUE(Visible(Ac().lblTMPSetting));
    EXPECT_EQ(Ac().lblTMPSetting->text(), "24");
    Click(Ac().imgLeftMode); // before the first: the last
    EXPECT_EQ(Ac().lblMode->text(), "Auto");
    // Each arrow touch sends one mode control carrying the new mode's value.
    EXPECT_EQ(Controls(), (std::vector<std::vector<uint8_t>>{{6, 1}, {6, 3}, {6, 0}, {6, 3}}));
    EXPECT_EQ(Ac().State().Mode, 3);
}

TEST_F(ZoneAc, FanAndSetPointArrowsStepWithinTheListsAndLimits) {
    Panel([](busdev::AcPanel& p) {
        p.power = 1;
        // Fan 3 (Low) is last in the list, so the right arrow wraps to 0 (Auto).
        p.fans = {0, 1, 3};
        p.fan = 3;
        p.mode = 0;
        p.cool = 30;
        p.coolMin = 18;
        p.coolMax = 30;
    });
    StartDevices();
    Open(1);
    page->RefreshDeviceStatus(1);
    ASSERT_EQ(Ac().lblFAN->text(), "Low");

    sim->ClearJournal();
    Click(Ac().imgRightFAN);
    EXPECT_EQ(Ac().lblFAN->text(), "Auto");
    Click(Ac().imgRightTmpSet); // 31 is above the limit: nothing is sent
    EXPECT_EQ(Ac().lblTMPSetting->text(), "30");
    Click(Ac().imgLeftTmpSet);
    EXPECT_EQ(Ac().lblTMPSetting->text(), "29");
    // Only the fan change and the step down to 29 were sent. The refused step to 31 left no
    // control behind.
    EXPECT_EQ(Controls(), (std::vector<std::vector<uint8_t>>{{5, 0}, {4, 29}}));
}

TEST_F(ZoneAc, AfterASilentUnitReadTouchingPowerSendsNothing) {
    ac->behaviour = busdev::Behaviour::Silent;
    SilentWaits();
    StartDevices();
    Open(1);
    EXPECT_FALSE(Ac().ReadACStatus(1));
    EXPECT_FALSE(Ac().imgACOnOff->isEnabled()) << "never read: the button waits";
    sim->ClearJournal();
    Click(Ac().imgACOnOff);
    EXPECT_TRUE(Controls().empty());
    EXPECT_TRUE(Sent(0xE120).empty());
    // Its handler reached all the same reads the state first and sends nothing.
    Ac().imgACOnOffClick();
    EXPECT_TRUE(Controls().empty());
    EXPECT_EQ(Sent(0xE120).size(), 1u) << "once, without resending";
    EXPECT_EQ(Ac().lblACOnOff->text(), "--");
    EXPECT_FALSE(Ac().ACStatusRead);
}

TEST_F(ZoneAc, AFailedControlChangesNothingOnTheScreen) {
    Panel([](busdev::AcPanel& p) { p.power = 1; });
    StartDevices();
    Open(1);
    page->RefreshDeviceStatus(1);
    ASSERT_EQ(Ac().lblACOnOff->text(), "On");
    // The panel now answers with failure. The single send ends the control, and the labels keep
    // their last shown state.
    ac->behaviour = busdev::Behaviour::Fail;
    sim->ClearJournal();
    Click(Ac().imgACOnOff);
    EXPECT_EQ(Controls(), (std::vector<std::vector<uint8_t>>{{3, 0}})) << "a failure answer ends the sends";
    EXPECT_EQ(Ac().lblACOnOff->text(), "On");
    EXPECT_TRUE(Visible(Ac().lblFAN));
}

TEST_F(ZoneAc, IndexesPastTheWallPanelsListsLeaveTheDisplay) {
    Panel([](busdev::AcPanel& p) {
        p.power = 1;
        p.mode = 1;
        p.fan = 2;
    });
    StartDevices();
    Open(1);
    page->RefreshDeviceStatus(1);
    ASSERT_EQ(Ac().lblMode->text(), "Heat");
    // Indices 9 and 4 lie past the four entries of each list, so the mode and fan labels and the
    // mode tag stay as they were. The current temperature still updates to 25.
    AcPanelState.AcModeIndex = 9;
    AcPanelState.AcFanIndex = 4;
    AcPanelState.AcCurrentTemp = 25;
    Ac().ShowACStatus();
    EXPECT_EQ(Ac().lblMode->text(), "Heat");
    EXPECT_EQ(ui::Tag(Ac().lblMode), 1);
    EXPECT_EQ(Ac().lblFAN->text(), "Medium");
    EXPECT_EQ(Ac().lblCurTMP->text(), "25");
}

} // namespace
