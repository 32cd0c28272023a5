// Renders the appliances page, the schedule list and the schedule editor of
// the demo house with the generated skin and keeps the pictures beside the
// test (appliances.png, schedule_list.png, schedule_editor.png,
// schedule_editor_check.png) for looking at them.
#include "appliance_test.h"
#include "tests/support/build_paths.h"

#include "../demo_house.h"

#include "core/ui/form_layout.h"
#include "core/ui/ui_state.h"
#include "tools/skingen/skin_pictures.h"

#include <QDir>
#include <QFileInfo>

using namespace appliancetest;

namespace {

class ApplianceScreenshot : public ApplianceTest {
  protected:
    void SetUp() override {
        ApplianceTest::SetUp();
        QString error;
        ASSERT_TRUE(skingen::GenerateSkins(dir.path(), {0}, &error)) << error.toStdString();
        // The demo house's appliance pictures, drawn as tessaro-demo-pictures draws them.
        const std::pair<const char*, const char*> appliances[] = {
            {"Coffee maker", "\u2615"}, {"Washing machine", "\u2652"}, {"Garden pump", "\u2614"}};
        for (const auto& [name, glyph] : appliances) {
            const QString path = Path(QStringLiteral("ScreenPic0/ByMacro/Appliance/%1.jpg").arg(name));
            QDir().mkpath(QFileInfo(path).path());
            ASSERT_TRUE(
                skingen::Render(skingen::BodyTile(QString::fromUtf8(glyph)), 0).save(path, "JPG", 92));
        }
        demohouse::ApplyHouse();
        demohouse::OpenTexts(dir.path());
        SkinState.BackgroundColor = 0x00B27021;
        clock.Set(QDateTime::currentDateTime());
    }
    void Save(const QString& name) {
        SaveScreenshot(OpenedPage(), support::BuildPath(APPLIANCE_ARTIFACT_DIR), name);
    }
};

TEST_F(ApplianceScreenshot, AppliancesWithTheCoffeeMakerChosen) {
    auto& p = Open<TfrmMacroAppliance>();
    EXPECT_EQ(p.lbl[0]->text(), "Coffee maker");
    EXPECT_TRUE(p.img[2]->HasPicture());
    Click(p.img[0]);
    Save("appliances.png");
}

TEST_F(ApplianceScreenshot, TheScheduleListAndTheEditor) {
    auto& list = Open<TfrmScheduleOfAppliance>();
    EXPECT_EQ(list.SelectedKey(), 1);
    Save("schedule_list.png");

    auto& editor = Open<TfrmSetupSchedule>();
    editor.SetMode(TfrmSetupSchedule::kModify, 1);
    EXPECT_EQ(editor.cboAppliance->currentText(), "Garden pump");
    Save("schedule_editor.png");
    ChooseNumber(editor.cboHourEnd, 6);
    Click(editor.imgSave);
    EXPECT_FALSE(editor.isHidden());
    Save("schedule_editor_check.png");
}

} // namespace
