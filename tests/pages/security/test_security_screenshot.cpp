// Renders the security pages with the generated skin and the demo house's
// modes, and keeps the pictures beside the test for looking at them:
// security_modes.png (a PIN mode chosen, two digits typed), security_yes.png
// (a Yes mode chosen), security_zones.png (after reading the zones, zone 3
// disabled) and security_alarms.png (after a search).
#include "security_test.h"
#include "tests/support/build_paths.h"

#include "core/ui/form_layout.h"
#include "core/ui/ui_state.h"
#include "tools/skingen/skin_pictures.h"

#include <QDateEdit>

using namespace securitytest;

namespace {

class SecurityScreenshot : public SecurityTest {
  protected:
    void SetUp() override {
        SecurityTest::SetUp();
        QString error;
        ASSERT_TRUE(skingen::GenerateSkins(dir.path(), {0}, &error)) << error.toStdString();
        WriteFile("Database/Config/English.ini",
                  "[MacroSecurityButtonName]\n1=Vacation\n2=Away\n3=Night\n"
                  "4=Night with guest\n5=Day\n6=Disarm\n8=Emergency\n10=Ambulance\n"
                  "12=Police\n");
        ASSERT_TRUE(ui::OpenLanguageFilesByName("English.ini"));
        // The demo house's modes, as the upgrade seeds them.
        const struct {
            int id, confirm, order;
            const char* picture;
        } modes[] = {
            {1, 0, 9, "vacation.jpg"},        {2, 0, 1, "away.jpg"},       {3, 0, 3, "away.jpg"},
            {4, 0, 4, "night visitor.jpg"},   {5, 0, 5, "day.jpg"},        {6, 0, 6, "disarm.jpg"},
            {8, 0, 6, "emergency panic.jpg"}, {10, 1, 7, "ambulance.jpg"}, {12, 1, 8, "police panic.jpg"}};
        for (const auto& m : modes) {
            Sql("insert into Macro_Security_Mode_New (ID, ConfirmTypeID, OrderID, PicNameOfButton) values "
                "(?,?,?,?)",
                {m.id, m.confirm, m.order, m.picture});
            Sql("insert into Macro_Security_Object_New (ModeID, ObjectID, OrderID, SubNetID, DeviceID,"
                " CommandTypeID, FirstParameter, SecondParameter, ThirdParameter, DelayMS)"
                " values (?, 1, 1, ?, ?, 11, 1, ?, 0, 0)",
                {m.id, kSubnet, kModule, m.id});
        }
        SkinState.BackgroundColor = 0x00B27021;
        StartDevices();
    }

    // Opens a page with its design-position file written from its own
    // design, as an installation ships it.
    template <class P> P* OpenAsInstalled() {
        WriteDesignPositions([&]() -> QWidget* { return new P(Context()); });
        P* page = Open<P>();
        ui::SetScreenSizeOverride(QSize());
        return page;
    }

    void Save(QWidget* page, const char* name) {
        SaveScreenshot(page, support::BuildPath(SECURITY_ARTIFACT_DIR), QString::fromLatin1(name));
    }
};

TEST_F(SecurityScreenshot, ModesZonesAndAlarms) {
    auto* modes = OpenAsInstalled<TfrmMacroSecurity>();
    Click(modes->imgBtn[0]);
    Click(modes->keyImage[2]);
    Click(modes->keyImage[5]);
    Save(modes, "security_modes.png");
    Click(modes->imgBtn[7]); // Police: the Yes panel
    ASSERT_FALSE(modes->panDialog->isHidden());
    Save(modes, "security_yes.png");

    auto* zones = OpenAsInstalled<TfrmMacro_Security_Status>();
    {
        auto lock = sim->Lock();
        module->zoneStatus[2] = 0xF5;
        module->alarmTypes = {1, 1, 2, 3, 1, 1, 4, 5};
    }
    Click(zones->imgReadData);
    ASSERT_EQ(zones->lsv->topLevelItemCount(), 8);
    Save(zones, "security_zones.png");

    {
        auto lock = sim->Lock();
        module->log[0].remark = "Front door";
        module->log[1].remark = "Window 'kitchen'";
    }
    auto* alarms = OpenAsInstalled<TfrmAlarmHistory>();
    Click(alarms->imgSearch);
    ASSERT_GT(alarms->lsv->topLevelItemCount(), 0);
    Save(alarms, "security_alarms.png");
}

} // namespace
