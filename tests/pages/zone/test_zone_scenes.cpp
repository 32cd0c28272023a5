// The Scene tab against simulated devices: a scene runs as a confirmed batch,
// its outcome line, a silent device through the ten passes, a second scene or
// a light touched during a run, and the paging of the tab.
#include "zone_commands_test.h"

#include "tests/support/when_true.h"

#include <QSignalSpy>

using namespace zonetest;

namespace {

constexpr uint8_t kSceneModule = 20;

class ZoneScenes : public ZoneCommandsTest {
  protected:
    void SetUp() override {
        ZoneCommandsTest::SetUp();
        Room(1, 1);
        Systems(1, {1});
    }
    // A dimmer row (channel, level) and a scene-module row (area, scene).
    static CommandRow Light(int channel, int level) {
        return {.device = 12, .type = 4, .p1 = channel, .p2 = level};
    }
    static CommandRow SceneOf(int area, int scene) {
        return {.device = kSceneModule, .type = 0, .p1 = area, .p2 = scene};
    }
    // Opens room 1 (no lights: the lighting panel opens on the Scene tab).
    void OpenScenes() {
        Open(1);
        ASSERT_EQ(page->pageLighting->currentWidget(), page->TabSheet2);
        bus::Batch().TakeOverWaitMs = 20; // a second scene waits that long for the first to stop
    }
    QString Outcome() const { return Scenes().lblHint->text(); }
};

TEST_F(ZoneScenes, ATwoRowSceneSendsOneFramePerRowWhenBothAnswer) {
    AddScene(1, 1);
    AddSceneRow(1, 1, 1, Light(1, 100));
    AddSceneRow(1, 1, 2, SceneOf(1, 2));
    auto& dimmer = Dimmer(12, 4);
    auto& module = sim->Add<busdev::SceneModule>(kSubnet, kSceneModule);
    StartDevices();
    OpenScenes();
    EXPECT_EQ(Scenes().SceneHint(0), "1-1-12-4-1-100-0-0;2-1-20-0-1-2-0-0");
    EXPECT_EQ(Scenes().lblSceneName[0]->text(), "All on");
    EXPECT_TRUE(Scenes().gauge->isHidden());

    QSignalSpy ran(&Scenes(), &zone::ScenePanel::sceneRan);
    Click(Scenes().imgScene[0]);
    ASSERT_EQ(ran.size(), 1);
    EXPECT_EQ(ran[0], (QVariantList{0, true}));
    EXPECT_EQ(Outcome(), "Done.");
    EXPECT_FALSE(Scenes().lblHint->isHidden());
    EXPECT_FALSE(Scenes().gauge->isHidden());
    EXPECT_EQ(Scenes().gauge->value(), 100);
    Flush();
    ASSERT_EQ(Sent(0x0031).size(), 1u);
    EXPECT_EQ(Sent(0x0031)[0].payload, (std::vector<uint8_t>{1, 100, 0, 0}));
    ASSERT_EQ(Sent(0x0002).size(), 1u);
    EXPECT_EQ(Sent(0x0002)[0].payload, (std::vector<uint8_t>{1, 2}));
    {
        auto lock = sim->Lock();
        EXPECT_EQ(dimmer.levels[0], 100);
        EXPECT_EQ(module.scenes[1], 2);
    }
    // The run is over: the flag rests set, the tile is enabled, the timer runs.
    EXPECT_TRUE(BusCloseFlags.BatchCancelZone);
    EXPECT_TRUE(Scenes().imgScene[0]->isEnabled());
    EXPECT_TRUE(page->timUpdateStatus->isActive());

    // The name runs the same scene.
    sim->ClearJournal();
    Click(Scenes().lblSceneName[0]);
    ASSERT_EQ(ran.size(), 2);
    EXPECT_EQ(ran[1], (QVariantList{0, true}));
    Flush();
    EXPECT_EQ(Sent(0x0031).size(), 1u);
    EXPECT_EQ(Sent(0x0002).size(), 1u);
}

TEST_F(ZoneScenes, ASilentDeviceGetsItsRowInEachOfTheTenPassesAndTheSceneFails) {
    AddScene(1, 1);
    AddSceneRow(1, 1, 1, Light(1, 100));
    AddSceneRow(1, 1, 2, SceneOf(1, 2));
    Dimmer(12, 4);
    sim->Add<busdev::SceneModule>(kSubnet, kSceneModule).behaviour = busdev::Behaviour::Silent;
    StartDevices();
    OpenScenes();
    // Every pass waits its whole time for the silent row; the dimmer's answer
    // has the ten passes (over a second) to come.
    bus::Batch().ReplyWaitPerRowMs = 100;

    QSignalSpy ran(&Scenes(), &zone::ScenePanel::sceneRan);
    Click(Scenes().imgScene[0]);
    ASSERT_EQ(ran.size(), 1);
    EXPECT_EQ(ran[0], (QVariantList{0, false}));
    EXPECT_EQ(Outcome(), "Failed.");
    Flush();
    // The dimmer's row goes out until its answer confirms it (in the first
    // pass unless the machine is busy), not in every pass.
    EXPECT_GE(Sent(0x0031).size(), 1u);
    EXPECT_LT(Sent(0x0031).size(), 10u);
    const auto scene = Sent(0x0002);
    ASSERT_EQ(scene.size(), 10u);
    for (const auto& f : scene)
        EXPECT_EQ(f.payload, (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(Scenes().gauge->value(), 50);
}

TEST_F(ZoneScenes, ASecondSceneTouchedDuringTheFirstEndsTheFirstWithFailure) {
    AddScene(1, 1);
    AddScene(1, 2);
    AddSceneRow(1, 1, 1, SceneOf(1, 1)); // the scene module stays silent: ten passes
    AddSceneRow(1, 2, 1, Light(2, 60));
    Dimmer(12, 4);
    sim->Add<busdev::SceneModule>(kSubnet, kSceneModule).behaviour = busdev::Behaviour::Silent;
    StartDevices();
    OpenScenes();

    SilentWaits(); // the first scene's passes; the second's dimmer answers
    QSignalSpy ran(&Scenes(), &zone::ScenePanel::sceneRan);
    QStringList lines; // the outcome line as each run ends
    QObject::connect(&Scenes(), &zone::ScenePanel::sceneRan, [&] { lines << Outcome(); });
    // The second touch arrives while the first scene runs (waits for its replies).
    const support::WhenTrue second([&] { return !Scenes().imgScene[0]->isEnabled(); },
                                   [&] {
                                       bus::Batch().ReplyWaitPerRowMs = kAnsweredRowMs;
                                       Click(Scenes().imgScene[1]);
                                   });
    Click(Scenes().imgScene[0]);
    ASSERT_TRUE(second.Done());
    ASSERT_EQ(ran.size(), 2);
    EXPECT_EQ(ran[0], (QVariantList{1, true}));  // the second, inside the first
    EXPECT_EQ(ran[1], (QVariantList{0, false})); // then the first, cancelled
    // Each run writes its line: the second its success, then the first,
    // returning last, its failure, which the line keeps.
    EXPECT_EQ(lines, (QStringList{"Done.", "Failed."}));
    EXPECT_EQ(Outcome(), "Failed.");
    Flush();
    EXPECT_LT(Sent(0x0002).size(), 10u);
    ASSERT_EQ(Sent(0x0031).size(), 1u);
    EXPECT_EQ(Sent(0x0031)[0].payload, (std::vector<uint8_t>{2, 60, 0, 0}));
    EXPECT_TRUE(Scenes().imgScene[0]->isEnabled());
    EXPECT_TRUE(Scenes().imgScene[1]->isEnabled());
    EXPECT_TRUE(BusCloseFlags.BatchCancelZone);
}

TEST_F(ZoneScenes, TouchingALightStopsARunningSceneAtItsNextRow) {
    AddLight({});
    AddScene(1, 1);
    AddSceneRow(1, 1, 1, SceneOf(1, 1));
    Dimmer(12, 4);
    sim->Add<busdev::SceneModule>(kSubnet, kSceneModule).behaviour = busdev::Behaviour::Silent;
    StartDevices();
    Open(1);
    page->pageLighting->setCurrentWidget(page->TabSheet2);

    SilentWaits(); // the scene's passes; the light's dimmer answers its request's long wait
    bus::Timing().ReplyTimeoutMs = kAnsweredReplyMs;
    QSignalSpy ran(&Scenes(), &zone::ScenePanel::sceneRan);
    // The light is touched while the scene runs.
    const support::WhenTrue touch([&] { return !Scenes().imgScene[0]->isEnabled(); },
                                  [&] {
                                      page->pageLighting->setCurrentWidget(page->TabSheet1);
                                      Click(Lights().imgLight[0]);
                                  });
    Click(Scenes().imgScene[0]);
    ASSERT_TRUE(touch.Done());
    ASSERT_EQ(ran.size(), 1);
    EXPECT_EQ(ran[0], (QVariantList{0, false}));
    EXPECT_EQ(Outcome(), "Failed.");
    Flush();
    EXPECT_LT(Sent(0x0002).size(), 10u);
    EXPECT_EQ(Sent(0x0031).size(), 1u); // the light
}

TEST_F(ZoneScenes, ElevenScenesPageTenAndOneAndASceneWithoutRowsFails) {
    for (int s = 1; s <= 11; ++s)
        AddScene(1, s);
    AddSceneRow(1, 2, 1, Light(1, 100));
    StartDevices();
    OpenScenes();
    for (int k = 0; k < 10; ++k)
        EXPECT_FALSE(Scenes().imgScene[size_t(k)]->isHidden()) << k;
    EXPECT_FALSE(Scenes().imgNextPageOfScene->isHidden());
    EXPECT_TRUE(Scenes().imgLastPageOfScene->isHidden());
    EXPECT_EQ(Scenes().lblSceneName[1]->text(), "Evening");
    EXPECT_EQ(ui::Tag(Scenes().lblSceneName[9]), 10);

    // A scene without rows is listed and ends with the failure line, sending nothing.
    QSignalSpy ran(&Scenes(), &zone::ScenePanel::sceneRan);
    Click(Scenes().imgScene[0]);
    EXPECT_EQ(ran.value(0), (QVariantList{0, false}));
    EXPECT_EQ(Outcome(), "Failed.");

    Click(Scenes().imgNextPageOfScene);
    EXPECT_FALSE(Scenes().imgScene[0]->isHidden());
    for (int k = 1; k < 10; ++k)
        EXPECT_TRUE(Scenes().imgScene[size_t(k)]->isHidden()) << k;
    EXPECT_TRUE(Scenes().imgNextPageOfScene->isHidden());
    EXPECT_FALSE(Scenes().imgLastPageOfScene->isHidden());
    // A new page hides the last outcome.
    EXPECT_TRUE(Scenes().lblHint->isHidden());
    EXPECT_TRUE(Scenes().gauge->isHidden());
    Click(Scenes().imgLastPageOfScene);
    EXPECT_FALSE(Scenes().imgScene[9]->isHidden());
    EXPECT_EQ(Scenes().SceneHint(1), "1-1-12-4-1-100-0-0");
    Flush();
    EXPECT_TRUE(Sent(0x0031).empty());
}

} // namespace
