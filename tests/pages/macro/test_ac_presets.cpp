// The AC presets page against simulated AC panels: each button's 0xE3D8
// sequence to every panel in order, the memo lines and the preset tiles.
#include "macro_test.h"

#include "pages/macro/macro_ac_presets.h"

#include <QPlainTextEdit>
#include <ostream>

using namespace macrotest;

namespace {

using Items = std::vector<std::vector<uint8_t>>; // [item, value] in order

// Each preset test builds on this fixture. SetUp fixes the four preset temperatures. Panel adds a
// panel's address row and its simulated panel together, so the rows the page reads match the
// devices that answer.
class AcPresets : public MacroTest {
  protected:
    void SetUp() override {
        MacroTest::SetUp();
        // The parameterized cases and the caption checks depend on these values: Cold sends 16,
        // Cool 24, Hot 30 and Warm 26 as its last item.
        Sql("update Macro_AC_Temperature set ColdTem=16, CoolTem=24, HotTem=30, WarmTem=26");
    }
    busdev::AcPanel& Panel(uint8_t device) {
        // Tests call Panel before Open, so the page starts with every address row in place.
        Sql("insert into Macro_AC_Device_Addr (SubNetID, DeviceID) values (?, ?)", {kSubnet, device});
        auto& panel = sim->Add<busdev::AcPanel>(kSubnet, device);
        panel.heatMax = 30; // takes the hot preset's 30 degrees
        return panel;
    }
    TfrmMacroEnergy& Open() { return Harness::Open<TfrmMacroEnergy>(); }
    // Casts the harness's opened page, so it is only valid after Open.
    TfrmMacroEnergy& Page() const { return *static_cast<TfrmMacroEnergy*>(OpenedPage()); }
    // What each device received, in order of arrival.
    Items ItemsTo(uint8_t device) const {
        Items items;
        for (const auto& f : Sent(0xE3D8))
            if (f.targetDevice == device) items.push_back(f.payload);
        return items;
    }
    // Keeps only the targets of all 0xE3D8 frames in send order. It shows whether one panel got
    // all its items before the next got any.
    std::vector<int> Order() const {
        std::vector<int> devices;
        for (const auto& f : Sent(0xE3D8))
            devices.push_back(f.targetDevice);
        return devices;
    }
    QString Memo() const { return Page().memo->toPlainText(); }
    // Checks buttons kCold to kWarm at index k - 1. A single hidden image or caption makes the
    // whole set count as hidden.
    bool PresetsShown() const {
        for (int k = TfrmMacroEnergy::kCold; k <= TfrmMacroEnergy::kWarm; ++k)
            if (Page().imgButton[size_t(k - 1)]->isHidden() || Page().lblButton[size_t(k - 1)]->isHidden())
                return false;
        return true;
    }
};

struct PresetCase {
    const char* name;
    int button;
    Items items; // to each panel
};

// Lets gtest name a failing case by its fields. For example, Cold prints "Cold (button 1) sends
// [3, 1] [6, 0] [4, 16]".
void PrintTo(const PresetCase& c, std::ostream* os) {
    *os << c.name << " (button " << c.button << ") sends";
    for (const auto& item : c.items)
        *os << " [" << int(item[0]) << ", " << int(item[1]) << "]";
}

class AcPresetSequence : public AcPresets, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(AcPresetSequence, SendsTheButtonsItemsToEachPanelInOrder) {
    Panel(40);
    Panel(41);
    StartDevices();
    auto& p = Open();
    const PresetCase& c = GetParam();
    // Button numbers start at 1 and the widget arrays at 0.
    Click(p.imgButton[size_t(c.button - 1)]);
    EXPECT_EQ(ItemsTo(40), c.items);
    EXPECT_EQ(ItemsTo(41), c.items);
    // The first panel receives all its items before the second one any.
    std::vector<int> order(c.items.size(), 40);
    order.insert(order.end(), c.items.size(), 41);
    EXPECT_EQ(Order(), order);
    EXPECT_TRUE(Memo().startsWith("1." + p.lblButton[size_t(c.button - 1)]->text() + ",Done."))
        << Memo().toStdString();
    EXPECT_TRUE(p.imgButton[size_t(c.button - 1)]->isEnabled());
}

// Every button sends [3, 1] first, except All off, which sends only [3, 0]. Cold and Cool then
// send [6, 0] and the temperature as item 4; Hot and Warm send [6, 1] and the temperature as item
// 7. The lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(Buttons, AcPresetSequence,
                         ::testing::Values(PresetCase{"Cold", 1, {{3, 1}, {6, 0}, {4, 16}}},
                                           PresetCase{"Cool", 2, {{3, 1}, {6, 0}, {4, 24}}},
                                           PresetCase{"Hot", 3, {{3, 1}, {6, 1}, {7, 30}}},
                                           PresetCase{"Warm", 4, {{3, 1}, {6, 1}, {7, 26}}},
                                           PresetCase{"AllOn", 5, {{3, 1}}},
                                           PresetCase{"AllOff", 6, {{3, 0}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AcPresets, AllOffHidesThePresetsOnSuccessAndAllOnShowsThemAgain) {
    auto& panel = Panel(40);
    StartDevices();
    auto& p = Open();
    EXPECT_TRUE(PresetsShown());
    Click(p.imgButton[TfrmMacroEnergy::kAllOff - 1]);
    EXPECT_FALSE(PresetsShown());
    {
        // The panel's state is read while holding the simulator's lock.
        auto lock = sim->Lock();
        EXPECT_EQ(panel.power, 0);
    }

    // A failed all on leaves them hidden; a successful one shows them.
    panel.behaviour = busdev::Behaviour::Fail;
    // The caption triggers the same action as the tile.
    Click(p.lblButton[TfrmMacroEnergy::kAllOn - 1]);
    EXPECT_FALSE(PresetsShown());
    panel.behaviour = busdev::Behaviour::Normal;
    Click(p.imgButton[TfrmMacroEnergy::kAllOn - 1]);
    EXPECT_TRUE(PresetsShown());
}

TEST_F(AcPresets, ASilentFirstPanelEndsTheRunWithItsAddress) {
    Panel(40).behaviour = busdev::Behaviour::Silent;
    Panel(41);
    StartDevices();
    // Three waits of 150 ms each keep this test short.
    bus::Timing().ReplyTimeoutMs = 150; // the silent panel's three waits; nothing else is waited for
    auto& p = Open();
    Click(p.imgButton[TfrmMacroEnergy::kHot - 1]);
    EXPECT_EQ(ItemsTo(40), (Items{{3, 1}, {3, 1}, {3, 1}})); // three sends of the power item
    EXPECT_TRUE(ItemsTo(41).empty());
    const QStringList lines = Memo().split('\n');
    ASSERT_EQ(lines.size(), 1);
    // The memo names the panel that stopped the run by its subnet and device. Panel 41 is never
    // reached.
    EXPECT_EQ(lines[0], "1.Hot(30C),Failed(Subnet ID:1,Device ID:40)");
    // A failed run leaves the presets as they were; only a successful All off hides them.
    EXPECT_TRUE(PresetsShown());
}

TEST_F(AcPresets, AFailureReplyEndsTheRunAtThatPanel) {
    Panel(40);
    Panel(41).behaviour = busdev::Behaviour::Fail;
    Panel(42);
    StartDevices();
    auto& p = Open();
    Click(p.imgButton[TfrmMacroEnergy::kAllOff - 1]);
    EXPECT_EQ(ItemsTo(40), (Items{{3, 0}}));
    EXPECT_EQ(ItemsTo(41), (Items{{3, 0}}));
    EXPECT_TRUE(ItemsTo(42).empty());
    // The memo holds exactly one line, so nothing is written after the failing panel.
    EXPECT_EQ(Memo(), "1.All off,Failed(Subnet ID:1,Device ID:41)");
    EXPECT_TRUE(PresetsShown());
}

TEST_F(AcPresets, CaptionsCarryTheTemperatureAndTheUnit) {
    auto& celsius = Open();
    EXPECT_EQ(celsius.lblButton[0]->text(), "Cold(16C)");
    EXPECT_EQ(celsius.lblButton[3]->text(), "Warm(26C)");
    EXPECT_EQ(celsius.lblButton[4]->text(), "All on");

    // Unit 1 gives the F suffix; Unit 2 gives C again.
    Sql("update Macro_AC_Unit set Unit=1");
    auto& fahrenheit = Open();
    EXPECT_EQ(fahrenheit.lblButton[1]->text(), "Cool(24F)");
    Sql("update Macro_AC_Unit set Unit=2");
    EXPECT_EQ(Open().lblButton[2]->text(), "Hot(30C)");
}

TEST_F(AcPresets, WithoutPanelsEveryButtonSucceedsAtOnce) {
    // Without a temperature row the captions show 0, and with no panel rows there is nothing to
    // send.
    Sql("delete from Macro_AC_Temperature");
    StartDevices();
    auto& p = Open();
    EXPECT_EQ(p.lblButton[0]->text(), "Cold(0C)");
    Click(p.imgButton[TfrmMacroEnergy::kCool - 1]);
    // Lets pending events run, so a late frame would be caught.
    Flush();
    EXPECT_TRUE(Sent(0xE3D8).empty());
    EXPECT_EQ(Memo(), "1.Cool(0C),Done.");
}

} // namespace
