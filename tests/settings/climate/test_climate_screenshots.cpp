// Renders the AC settings page and the device configuration page's AC panel,
// water heater and music tabs of the demo house with the generated skin, and
// keeps the pictures beside the test (climate_*.png) for looking at them.
#include "../settings_test.h"
#include "tests/support/build_paths.h"

#include "../../pages/demo_house.h"

#include "settings/climate/ac_settings_page.h"
#include "settings/climate/climate_pages.h"
#include "settings/features/ac_panel.h"
#include "settings/features/device_config_page.h"
#include "settings/features/room_music_panel.h"
#include "settings/features/water_heater_panel.h"
#include "settings/objects/command_rows_panel.h"
#include "tools/skingen/skin_pictures.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

using settingstest::SettingsTest;

namespace {

// Renders AC settings and device configuration pages of the demo house into PNG files. Setup
// generates skin 0 into the test directory, applies the demo house and its texts, and sets the
// skin background colour. Save grabs the page, expects a 1024×768 picture and writes it under the
// artifact directory. Pages are opened the way the installed program opens them.
class ClimateScreenshots : public SettingsTest {
  protected:
    void SetUp() override {
        SettingsTest::SetUp();
        RegisterClimatePages(registry);
        QString error;
        // The generator's error text is shown when it fails.
        ASSERT_TRUE(skingen::GenerateSkins(dir.path(), {0}, &error)) << error.toStdString();
        demohouse::ApplyHouse();
        demohouse::OpenTexts(dir.path());
        SkinState.BackgroundColor = 0x00B27021;
    }
    static void Save(QWidget* page, const QString& name) {
        const QImage picture = page->grab().toImage();
        EXPECT_EQ(picture.size(), QSize(1024, 768));
        ASSERT_TRUE(picture.save(support::BuildPath(CLIMATE_ARTIFACT_DIR) + "/" + name));
    }
};

TEST_F(ClimateScreenshots, AcSettings) {
    auto& p = OpenAsInstalled<TfrmSettings_AC>();
    EXPECT_EQ(p.lsvAddress->rowCount(), 3); // the demo's two panels
    p.seSubnetID_Add->setText("1");
    p.seDeviceID_Add->setText("40");
    // The add handler is called directly, so the picture includes whatever the add produced in the
    // list and the memo.
    p.imgAddAddressClick();
    Save(&p, "climate_ac_settings.png");
}

TEST_F(ClimateScreenshots, DeviceConfigurationPanels) {
    auto& p = OpenAsInstalled<TfrmSettingsForZoneConfig>();
    // Selects the living room, then the device whose item data equals the kind's number, calling
    // each click handler after its index changes.
    const auto show = [&](const QString& kind) {
        p.cboZoneName->setCurrentIndex(p.cboZoneName->findText("Living room"));
        p.cboZoneNameClick();
        const int index = p.cboDevice->findData(kind.toInt());
        ASSERT_GE(index, 0) << kind.toStdString();
        p.cboDevice->setCurrentIndex(index);
        p.cboDeviceClick();
    };
    show("19");
    EXPECT_EQ(p.panAC->seDeviceID_AC->text(), "40");
    Save(&p, "climate_device_ac.png");
    show("20");
    EXPECT_EQ(p.panWaterHeater->seDeviceID_WaterHeater->text(), "14");
    Save(&p, "climate_device_water_heater.png");
    show("7");
    settings::RoomMusicPanel& m = *p.panMusic;
    // The file names follow the tab positions. Hidden tabs are skipped, so position 4's empty name
    // is only used if that tab is visible.
    const char* const tabs[] = {"sources", "source_rows", "volume", "play", "", "copy", "zone"};
    for (int i = 0; i < m.pagemusic->count(); ++i) {
        if (!m.pagemusic->isTabVisible(i)) continue;
        m.pagemusic->setCurrentIndex(i);
        Save(&p, QStringLiteral("climate_device_music_%1.png").arg(tabs[i]));
    }
    // The music panel's source rows list must hold at least one object.
    EXPECT_GT(m.sourceRows->objects->Count(), 0);
}

} // namespace
