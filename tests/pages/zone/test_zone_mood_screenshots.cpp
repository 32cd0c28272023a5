// Renders the mood tab after a recall with music, the record dialog with its
// curtain list, the editing dialog and the name dialog, with the generated
// skin and the program's English texts; the pictures stay in this build
// folder: zone_moods.png, zone_mood_record.png, zone_mood_edit.png,
// zone_mood_name.png.
#include "tests/support/build_paths.h"
#include "zone_moods_test.h"

#include "core/ui/form_layout.h"
#include "pages/zone/zone_mood_edit.h"
#include "pages/zone/zone_mood_name.h"
#include "pages/zone/zone_mood_record.h"
#include "tools/skingen/skin_pictures.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>

using namespace zonetest;

namespace {

// Builds one room with a light, two curtains, an AC panel, eleven moods and music, so each dialog
// has content to draw.
class ZoneMoodScreenshots : public ZoneMoodsTest {
  protected:
    void SetUp() override {
        ZoneMoodsTest::SetUp();
        QString error;
        // Skins are generated into the fixture's temporary folder for index 0 only; a failure
        // stops SetUp with the generator's message.
        ASSERT_TRUE(skingen::GenerateSkins(dir.path(), {0}, &error)) << error.toStdString();
        QFile texts(support::BuildPath(TESSARO_SOURCE_DIR) + "/assets/language/English.ini");
        ASSERT_TRUE(texts.open(QIODevice::ReadOnly));
        // The second string adds the room, light and curtain names alongside the shipped English
        // texts.
        OpenLanguageText(texts.readAll(),
                         "[DBRoom]\n00001=Living room\n00002=Kitchen\n[LightRemark]\n1-1=Ceiling\n"
                         "[CurtainName_Of_Room]\n1-1=Window\n1-2=Door\n");
        Systems(1, {4, 7, 19});
        AddLight({.id = 1, .channel = 1});
        // Two curtains on device 30 in room 1: the first has its stop function enabled, the second
        // does not.
        Sql("insert into Address_Curtain_Of_Room (RoomID, ID, OrderID, SubNetID, DeviceID, "
            "CommandTypeForOpen,"
            " FirstParameterForOpen, EnabledStopFunction) values (1, 1, 1, 1, 30, 7, 1, 1), (1, 2, 2, 1, 30, "
            "7,"
            " 2, 0)");
        Sql("insert into Address_Panel_with_AC_Of_Room (RoomID, SubNetID, DeviceID) values (1, 1, 40)");
        NuvoTables();
        const char* names[] = {"Relax",   "Evening", "Party", "Cinema",       "Reading", "Dinner",
                               "Morning", "Sleep",   "Away",  "Welcome home", "Night"};
        // Eleven moods is one more than a page of ten, so the tab has a second page.
        for (int i = 0; i < 11; ++i)
            AddMood(1, i + 1, names[i]);
        // Mood 1 gets both a dimmer row and a music record, so its recall runs both stages.
        AddMoodRow(1, 1, 1, {.device = 12, .type = 4, .p1 = 1, .p2 = 30});
        AddMoodMusic(1, 1, 1, 1, 2, 25, 2);
        Dimmer(12, 4);
        sim->Add<busdev::AcPanel>(kSubnet, 40);
        Gateway().volume = 30;
        StartDevices();
        SkinState.BackgroundColor = 0x00B27021;
        // A fixed 1024x768 screen keeps the pictures independent of the host; TearDown clears it
        // again.
        ui::SetScreenSizeOverride(QSize(1024, 768));
        // The design-position files, as an installation ships them.
        for (const auto& form : registry.MakeDesigns(Context()))
            ASSERT_TRUE(ui::SaveFormDesignPosition(form.get(), dir.filePath("FormsDesignPosition"), &error))
                << error.toStdString();
        WriteDesignPositionsOf<TfrmZoneControl>();
    }
    void TearDown() override {
        // Resetting the override keeps the fixed size from leaking into later tests.
        ui::SetScreenSizeOverride(QSize());
        ZoneMoodsTest::TearDown();
    }
    static void Save(QWidget* w, const QString& name) {
        SaveScreenshot(w, support::BuildPath(ZONE_ARTIFACT_DIR), name, QSize()); // pages and a small dialog
    }
};

TEST_F(ZoneMoodScreenshots, TabAndDialogs) {
    OpenMoods();
    // Pressing before the click leaves the first tile framed in the picture.
    Moods().imgMood1MouseDown(1);
    Click(Moods().imgMood[0]);
    // The outcome is compared with the language file's text, so the picture shows a finished
    // recall in English.
    EXPECT_EQ(MoodOutcome(), ui::LangText("Public", "00003"));
    Save(page.get(), "zone_moods.png");

    TfrmSaveCurrentMood record(Context());
    record.InitRoom(1, "Living room");
    ShowActive(&record);
    for (QCheckBox* box : {record.chkLighting, record.chkCurtain, record.chkMusic})
        box->click();
    record.strgrdCurtainSelectCell(2, 1);
    record.editMoodName->setText("Evening");
    record.imgStartToRecordClick(); // the name is taken: the memo says so
    Save(&record, "zone_mood_record.png");

    TfrmEditMood edit(Context());
    edit.InitRoom(1, "Living room");
    ShowActive(&edit);
    edit.imgDownClick();
    Save(&edit, "zone_mood_edit.png");

    TfrmChangeMoodName name(Context());
    name.InitMood(1, "Living room", 3, "Party");
    name.editMoodName->setText("Relax");
    name.imgSaveClick();
    // The save runs before the dialog is shown, so the picture includes whatever the save reported
    // for the duplicate name.
    ShowActive(&name);
    Save(&name, "zone_mood_name.png");
}

} // namespace
