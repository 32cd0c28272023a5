// Renders the zone page of a room with its lights, before and after one light
// is switched on, with the generated skin, and keeps both pictures beside the
// test (zone_lights_before.png, zone_lights_after.png) for looking at them.
#include "tests/support/build_paths.h"
#include "zone_test.h"

#include "core/ui/form_layout.h"
#include "tools/skingen/skin_pictures.h"

#include <QPlainTextEdit>

using namespace zonetest;

namespace {

// Pictures the zone page shows that a skin's generated set does not hold yet.
void AddZonePictures(const QString& root) {
    using skingen::Look;
    const QColor on(250, 205, 60), off(120, 120, 130);
    const skingen::Picture pictures[] = {
        {"ByZone/Lighting/Light/Light on.jpg", Look::Glyph, QStringLiteral("\u2600"), {}, on},
        {"ByZone/Lighting/Light/Light off.jpg", Look::Glyph, QStringLiteral("\u2600"), {}, off},
        {"System/Lighting.jpg", Look::Glyph, QStringLiteral("\u2600"), {}, {}},
        {"System/Curtain.jpg", Look::Glyph, QStringLiteral("\u25C0\u25B6"), {}, {}},
        {"ByZone/Zone/Living room.jpg", Look::Glyph, QStringLiteral("\u2302"), {}, {}},
        {"ByZone/Zone/Kitchen.jpg", Look::Glyph, QStringLiteral("\u2668"), {}, {}},
        {"ByZone/Zone/Bed room.jpg", Look::Glyph, QStringLiteral("\u263E"), {}, {}},
    };
    for (const auto& p : pictures) {
        const QString path = root + "/ScreenPic0/" + p.path;
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(skingen::Render(p, 0).save(path, "JPG", 90)) << path.toStdString();
    }
}

class ZoneScreenshot : public ZoneTest {};

TEST_F(ZoneScreenshot, LightsBeforeAndAfterSwitchingOne) {
    QString error;
    ASSERT_TRUE(skingen::GenerateSkins(dir.path(), {0}, &error)) << error.toStdString();
    AddZonePictures(dir.path());
    // The demo house's first room: three lights on the dimmer 1/12, lighting,
    // curtains and an AC panel.
    WriteFile("Database/Config/English.ini",
              "[DBRoom]\n00001=Living room\n00002=Kitchen\n00003=Bedroom\n00004=Study\n"
              "[LightRemark]\n1-1=Ceiling\n1-2=Wall lights\n1-3=Reading lamp\n");
    ASSERT_TRUE(ui::OpenLanguageFilesByName("English.ini"));
    Room(1, 1, "Living room.jpg");
    Room(2, 2, "Kitchen.jpg");
    Room(3, 3, "Bed room.jpg");
    Room(4, 4, "Study.jpg");
    Systems(1, {1, 4, 19});
    AddLight({.id = 1, .channel = 1, .level = 100});
    AddLight({.id = 2, .channel = 2, .level = 80, .runOn = 2, .runOff = 2});
    AddLight({.id = 3, .channel = 3, .level = 100, .dim = false});
    auto& d = Dimmer(12, 4);
    {
        auto lock = sim->Lock();
        d.levels = {100, 0, 0, 0};
    }
    StartDevices();
    // The skin's colour, and the page's design-position file written from its
    // own design, as an installation ships it.
    SkinState.BackgroundColor = 0x00B27021;
    WriteDesignPositionsOf<TfrmZoneControl>();
    Open(1);
    ui::SetScreenSizeOverride(QSize());
    ASSERT_TRUE(Until([&] { return Level(2) != "--"; }));

    const QString folder = support::BuildPath(ZONE_ARTIFACT_DIR);
    const QImage before = SaveScreenshot(page.get(), folder, "zone_lights_before.png");

    Click(Lights().imgLight[1]);
    ASSERT_EQ(Level(1), "80%");
    const QImage after = SaveScreenshot(page.get(), folder, "zone_lights_after.png");
    EXPECT_NE(before, after);
}

} // namespace
