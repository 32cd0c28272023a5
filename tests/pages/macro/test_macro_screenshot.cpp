// Renders the macro buttons, the lighting macro and the AC presets of the
// demo house with the generated skin, each after a touch, and keeps the
// pictures beside the test (macro_buttons.png, macro_lighting.png,
// ac_presets.png, ac_presets_off.png) for looking at them.
#include "macro_test.h"
#include "tests/support/build_paths.h"

#include "../demo_house.h"
#include "pages/macro/macro_ac_presets.h"
#include "pages/macro/macro_buttons.h"
#include "pages/macro/macro_lighting.h"

#include "core/ui/form_layout.h"
#include "core/ui/ui_state.h"
#include "tools/skingen/skin_pictures.h"

#include <QPlainTextEdit>

using namespace macrotest;

namespace {

class MacroScreenshot : public MacroTest {
  protected:
    void SetUp() override {
        MacroTest::SetUp();
        QString error;
        ASSERT_TRUE(skingen::GenerateSkins(dir.path(), {0}, &error)) << error.toStdString();
        demohouse::ApplyHouse();
        demohouse::OpenTexts(dir.path());
        // The demo house's devices.
        Dimmer(12);
        Dimmer(13);
        sim->Add<busdev::SceneModule>(kSubnet, 20);
        sim->Add<busdev::CurtainModule>(kSubnet, 30, 2);
        sim->Add<busdev::AcPanel>(kSubnet, 40);
        sim->Add<busdev::AcPanel>(kSubnet, 41);
        StartDevices();
        SkinState.BackgroundColor = 0x00B27021;
    }
    void Save(const QString& name) {
        SaveScreenshot(OpenedPage(), support::BuildPath(MACRO_ARTIFACT_DIR), name);
    }
};

TEST_F(MacroScreenshot, MacroButtonsAfterTouchingParty) {
    auto& p = Open<TfrmMacroButtons>();
    EXPECT_EQ(p.Label[0]->text(), "Party");
    Click(p.Image[0]);
    EXPECT_EQ(p.lblHint->text(), "Done.");
    Save("macro_buttons.png");
}

TEST_F(MacroScreenshot, LightingMacroAfterTouchingSeventyFivePercent) {
    auto& p = Open<TfrmMacroLighting>();
    Click(p.imgLevel[1]);
    EXPECT_EQ(p.lblHint->text(), "Done.");
    EXPECT_EQ(Sent(0x0031).size(), 8u); // every light of the house
    Save("macro_lighting.png");
}

TEST_F(MacroScreenshot, AcPresetsAfterHotThenAllOff) {
    auto& p = Open<TfrmMacroEnergy>();
    Click(p.imgButton[TfrmMacroEnergy::kHot - 1]);
    Save("ac_presets.png");
    Click(p.imgButton[TfrmMacroEnergy::kAllOff - 1]);
    EXPECT_TRUE(p.imgButton[0]->isHidden());
    Save("ac_presets_off.png");
}

} // namespace
