// The way into the settings from the home page: its Settings tile opens the
// PIN gate; the right PIN opens the hub, a wrong one or Back nothing; the
// unlocked flag is cleared again once the hub has closed.
#include "../../support/harness.h"

#include "core/data/password.h"
#include "core/home/main_pexo.h"
#include "core/page/page_ids.h"
#include "core/ui/ui_state.h"
#include "core/ui/widgets.h"
#include "settings/hub/hub_pages.h"
#include "settings/hub/settings_hub_page.h"
#include "settings/hub/settings_pin_page.h"

#include <QLineEdit>
#include <QTest>

namespace {

// Each test prepares start-up and creates the database and language files, so the home page starts
// as installed, and registers the hub's pages.
class HomeToSettings : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        PrepareStartup();
        CreateDatabaseFiles();
        CreateLanguageFiles();
        RegisterHubPages(registry);
    }
    // Builds the home page with the default clock, requires FormCreate to report Started, shows
    // the page, and then stores the settings PIN 2580.
    std::unique_ptr<home::TfrmMain_Pexo> Start() {
        page::PageContext context = Context();
        context.clock = &page::DefaultClock();
        auto page = std::make_unique<home::TfrmMain_Pexo>(context);
        EXPECT_EQ(page->FormCreate(), home::StartupOutcome::Started);
        page->show();
        const support::TestsOwnWrite own;
        EXPECT_TRUE(data::StorePassword(PanelDb(), data::PasswordTable::Settings, "2580", 10));
        return page;
    }
};

TEST_F(HomeToSettings, TheRightPinOpensTheHub) {
    auto home = Start();
    bool hubShown = false, unlockedInHub = false;
    // The gate's callback types the PIN. The hub's callback records whether the unlocked flag is
    // set while the hub is open, then closes the hub.
    WhenShown<TfrmPassword_for_settings>([&](TfrmPassword_for_settings& gate) {
        for (int digit : {2, 5, 8, 0})
            gate.image1Click(digit);
        WhenShown<TfrmSettingsZone>([&](TfrmSettingsZone& hub) {
            hubShown = true;
            unlockedInHub = SettingsFlags.SettingsUnlocked;
            hub.reject();
        });
    });
    QTest::mouseClick(home->imgSettings, Qt::LeftButton);
    EXPECT_TRUE(hubShown);
    EXPECT_TRUE(unlockedInHub);
    // Once the hub has closed, the flag is cleared again.
    EXPECT_FALSE(SettingsFlags.SettingsUnlocked);
}

TEST_F(HomeToSettings, AWrongPinAndBackOpenNothing) {
    auto home = Start();
    int hubs = 0;
    // The hub page is replaced by a counter, so any opening of the hub would show up as a count.
    registry.Add(page::id::kSettingsHub,
                 [&hubs](const page::PageContext&, QWidget*, const page::PageArgs&) { return ++hubs; });
    WhenShown<TfrmPassword_for_settings>([](TfrmPassword_for_settings& gate) {
        for (int digit : {2, 5, 8, 1})
            gate.image1Click(digit);
        // A wrong fourth digit empties the field; Back then closes the gate.
        EXPECT_TRUE(gate.editPSW->text().isEmpty());
        QTest::mouseClick(gate.imgClose, Qt::LeftButton);
    });
    QTest::mouseClick(home->imgSettings, Qt::LeftButton);
    EXPECT_EQ(hubs, 0);
    EXPECT_FALSE(SettingsFlags.SettingsUnlocked);
}

} // namespace
