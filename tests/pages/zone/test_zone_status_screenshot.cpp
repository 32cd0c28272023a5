// Renders the zone page of a room with every status panel, with the generated
// skin, as the simulated devices report them: the lights with the AC panel
// and the sensors beside them (zone_status_lights.png), then the curtains
// (zone_status_curtains.png). The pictures stay beside the test for looking
// at them.
#include "tests/support/build_paths.h"
#include "zone_test.h"

#include "tools/busdev/models.h"

#include <QTimer>

#include "core/ui/form_layout.h"
#include "pages/zone/zone_ac.h"
#include "pages/zone/zone_curtains.h"
#include "pages/zone/zone_sensors.h"
#include "tools/skingen/skin_pictures.h"

#include <QDir>
#include <QFileInfo>

using namespace zonetest;

namespace {

// Uses the zone fixture unchanged. The test builds its own skin and data.
class ZoneStatusScreenshot : public ZoneTest {};

TEST_F(ZoneStatusScreenshot, EveryPanelOfARoom) {
    QString error;
    // Builds skin 0 in the test folder. Without it, the page would have no pictures to draw.
    ASSERT_TRUE(skingen::GenerateSkins(dir.path(), {0}, &error)) << error.toStdString();
    // The selector pictures the installer chooses.
    using skingen::Look;
    // These are drawn as glyphs into ScreenPic0, beside the generated skin, at the paths the page
    // loads.
    const skingen::Picture extra[] = {
        {"System/Lighting.jpg", Look::Glyph, QStringLiteral("\u2600"), {}, {}},
        {"System/Curtain.jpg", Look::Glyph, QStringLiteral("\u25C0\u25B6"), {}, {}},
        {"ByZone/Zone/Living room.jpg", Look::Glyph, QStringLiteral("\u2302"), {}, {}},
    };
    for (const auto& p : extra) {
        const QString path = dir.path() + "/ScreenPic0/" + p.path;
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(skingen::Render(p, 0).save(path, "JPG", 90)) << path.toStdString();
    }
    // The shipped English.ini is copied into the test folder so the page's captions come from it.
    QFile english(support::BuildPath(TESSARO_SOURCE_DIR) + "/assets/language/English.ini");
    ASSERT_TRUE(english.open(QIODevice::ReadOnly));
    WriteFile("Language/English.ini", english.readAll());
    // Names and remarks are keyed "room-id". For example, sensor 1's not-OK remark "Open" is what
    // its panel shows below.
    WriteFile("Database/Config/English.ini",
              "[DBRoom]\n00001=Living room\n"
              "[LightRemark]\n1-1=Ceiling\n1-2=Wall lights\n"
              "[CurtainName_Of_Room]\n1-1=Garden curtain\n1-2=Side curtain\n"
              "[SensorNameOfRoom]\n1-1=Garden window\n1-2=Smoke\n1-3=Motion\n1-4=Terrace door\n"
              "[SensorOKRemark]\n1-1=Closed\n1-2=Clear\n1-3=Quiet\n1-4=Closed\n"
              "[SensorNotOKRemark]\n1-1=Open\n1-2=Smoke!\n1-3=Movement\n1-4=Open\n");
    ASSERT_TRUE(ui::OpenLanguageFilesByName("English.ini"));

    Room(1, 1, "Living room.jpg");
    // The first two systems are lighting and curtains, the order the click on imgSystem[1] relies
    // on.
    Systems(1, {1, 4, 19, 21});
    AddLight({.id = 1, .channel = 1, .level = 100});
    AddLight({.id = 2, .channel = 2, .level = 80});
    Sql("alter table Address_Sensor_Of_Room add SensorTypeID INTEGER DEFAULT 0 NOT NULL");
    // Sensors 1 and 2 are contacts 1 and 2 of dry-contact device 50. Sensors 3 and 4 are inputs 1
    // and 2 of four-input device 51. The AC panel is device 40.
    SqlAll({"insert into Address_Sensor_Of_Room (RoomID, ID, SubNetID, DeviceID, ContactNo, NC, OrderID,"
            " SensorTypeID) values (1, 1, 1, 50, 1, 0, 1, 0)",
            "insert into Address_Sensor_Of_Room (RoomID, ID, SubNetID, DeviceID, ContactNo, NC, OrderID,"
            " SensorTypeID) values (1, 2, 1, 50, 2, 0, 2, 0)",
            "insert into Address_Sensor_Of_Room (RoomID, ID, SubNetID, DeviceID, ContactNo, NC, OrderID,"
            " SensorTypeID) values (1, 3, 1, 51, 1, 0, 3, 1)",
            "insert into Address_Sensor_Of_Room (RoomID, ID, SubNetID, DeviceID, ContactNo, NC, OrderID,"
            " SensorTypeID) values (1, 4, 1, 51, 2, 0, 4, 1)",
            "insert into Address_Panel_with_AC_Of_Room (RoomID, SubNetID, DeviceID) values (1, 1, 40)"});
    // Curtain n gets ID and OrderID n on device 30. Each of its commands is type 7 with n as the
    // first parameter, and the second parameter is 1 to open, 2 to close and 0 to stop. Only
    // curtain 1 has its stop enabled.
    for (int id = 1; id <= 2; ++id)
        Sql("insert into Address_Curtain_Of_Room (RoomID, ID, OrderID, SubNetID, DeviceID, "
            "CommandTypeForOpen,"
            " FirstParameterForOpen, SecondParameterForOpen, CommandTypeForClose, FirstParameterForClose,"
            " SecondParameterForClose, EnabledStopFunction, CommandTypeForStop, FirstParameterForStop,"
            " SecondParameterForStop) values (1, ?, ?, 1, 30, 7, ?, 1, 7, ?, 2, ?, 7, ?, 0)",
            {id, id, id, id, id == 1 ? 1 : 0, id});

    auto& dimmer = Dimmer(12, 4);
    auto& contacts = sim->Add<busdev::DryContactSensor>(kSubnet, 50, 4);
    auto& inputs = sim->Add<busdev::InputSensor>(kSubnet, 51);
    auto& ac = sim->Add<busdev::AcPanel>(kSubnet, 40);
    auto& curtains = sim->Add<busdev::CurtainModule>(kSubnet, 30, 2);
    {
        auto lock = sim->Lock();
        dimmer.levels = {100, 0, 0, 0};
        // Traced through the remarks: contact 1 at 1 shows "Open", and contact 2 at 0 shows
        // "Clear". Input 1 of kind 1 at 0 shows "Quiet", and input 2 of kind 2 stays "--".
        contacts.contacts = {1, 0, 0, 0}; // the garden window is open
        inputs.kinds = {1, 2, 2, 2};
        inputs.states = {0, 0, 0, 0};
        ac.power = 1;
        ac.mode = 0;
        ac.fan = 2;
        ac.cool = 23;
        ac.current = 26;
        curtains.status = {1, 2};
    }
    StartDevices();
    SkinState.BackgroundColor = 0x00B27021;
    WriteDesignPositionsOf<TfrmZoneControl>();
    Open(1);
    ui::SetScreenSizeOverride(QSize());
    // Channel 2's level is the last to arrive. Waiting for it keeps "--" out of the picture.
    ASSERT_TRUE(Until([&] { return Lights().lblLevel[1]->text() != "--"; }));
    // Calling the timer slot directly runs the sensor and AC refresh now instead of after its
    // interval.
    page->timUpdateStatusTimer(); // the first status refresh
    auto& sensors = static_cast<zone::SensorsPanel&>(*page->sensorPanel);
    auto& acPanel = static_cast<zone::AcPanel&>(*page->panAC);
    EXPECT_EQ(sensors.lblSensorStatus[0]->text(), "Open");
    EXPECT_EQ(sensors.lblSensorStatus[1]->text(), "Clear");
    EXPECT_EQ(sensors.lblSensorStatus[2]->text(), "Quiet");
    EXPECT_EQ(sensors.lblSensorStatus[3]->text(), "--");
    EXPECT_EQ(acPanel.lblACOnOff->text(), "On");
    EXPECT_EQ(acPanel.lblMode->text(), "Cool");

    const QString folder = support::BuildPath(ZONE_ARTIFACT_DIR);
    const QImage lights = SaveScreenshot(page.get(), folder, "zone_status_lights.png");

    Click(page->imgSystem[1]); // the curtains
    ASSERT_FALSE(page->panCurtain->isHidden());
    // The curtain panel was just shown, so its states are read here. The statuses 1 and 2 show as
    // "(Open)" and "(Close)".
    page->RefreshDeviceStatus(1);
    auto& curtainPanel = static_cast<zone::CurtainsPanel&>(*page->panCurtain);
    EXPECT_EQ(curtainPanel.lblCurtainStatus[0]->text(), "(Open)");
    EXPECT_EQ(curtainPanel.lblCurtainStatus[1]->text(), "(Close)");
    const QImage curtainPicture = SaveScreenshot(page.get(), folder, "zone_status_curtains.png");
    // The two pictures must differ, which shows that the curtain panel replaced the lights.
    EXPECT_NE(lights, curtainPicture);
}

} // namespace
