// The security zone status page against the simulated module: reading the
// eight zones, a zone that does not answer, saving a zone's state, and a
// panel without a module address.
#include "security_test.h"

#include "core/ui/widgets.h"

#include <QGroupBox>
#include <QProgressBar>
#include <QRadioButton>

using namespace securitytest;

namespace {

class SecurityStatus : public SecurityTest {
  protected:
    TfrmMacro_Security_Status* OpenStatus() {
        StartDevices();
        return page = Open<TfrmMacro_Security_Status>();
    }
    QString Cell(int row, int column) const {
        const QTreeWidgetItem* item = page->lsv->topLevelItem(row);
        return item ? item->text(column) : QStringLiteral("<none>");
    }
    void SelectRow(int row) {
        QTreeWidgetItem* item = page->lsv->topLevelItem(row);
        ASSERT_TRUE(item);
        QTest::mouseClick(page->lsv->viewport(), Qt::LeftButton, {},
                          page->lsv->visualItemRect(item).center());
    }
    // A touch on a radio button's circle.
    static void Check(QRadioButton* button) { Click(button, QPoint(10, button->height() / 2)); }
    bool EditingShown() const { return !page->grpStatus->isHidden() && !page->imgSave->isHidden(); }

    TfrmMacro_Security_Status* page = nullptr;
};

TEST_F(SecurityStatus, ReadsTheEightZonesAndListsThem) {
    {
        auto lock = sim->Lock();
        module->zoneStatus[2] = 0xF5;
        module->alarmTypes = {1, 2, 3, 4, 5, 0, 9, 1};
    }
    OpenStatus();
    EXPECT_EQ(page->lsv->topLevelItemCount(), 0); // nothing is read before the user asks
    EXPECT_FALSE(EditingShown());
    EXPECT_TRUE(Sent(0x0106).empty());

    Click(page->imgReadData);
    const auto reads = Sent(0x0106);
    ASSERT_EQ(reads.size(), 8u);
    for (size_t z = 0; z < 8; ++z) {
        EXPECT_EQ(reads[z].payload, (std::vector<uint8_t>{uint8_t(z + 1)}));
        EXPECT_EQ(reads[z].targetDevice, kModule);
    }
    EXPECT_EQ(Sent(0x0136).size(), 1u);
    ASSERT_EQ(page->lsv->topLevelItemCount(), 8);
    EXPECT_EQ(Cell(0, 0), "1");
    EXPECT_EQ(Cell(7, 0), "8");
    EXPECT_EQ(Cell(0, 1), ""); // zones have no names
    EXPECT_EQ(Cell(0, 2), Text("frmMacro_Security_Status", "rdobtnEnbaled"));
    EXPECT_EQ(Cell(2, 2), Text("frmMacro_Security_Status", "rdobtnDisabled"));
    EXPECT_EQ(Cell(0, 3), Text("define_alarm_type_of_history", "1"));
    EXPECT_EQ(Cell(4, 3), Text("define_alarm_type_of_history", "5"));
    EXPECT_EQ(Cell(6, 3), ""); // an alarm type without a text
    EXPECT_TRUE(EditingShown());
    EXPECT_EQ(page->lblZoneIDValue->text(), "1");
    EXPECT_TRUE(page->rdobtnEnbaled->isChecked());
    EXPECT_TRUE(page->gauge->isHidden());
    EXPECT_TRUE(page->imgReadData->isEnabled());

    // Selecting a zone shows its state; reading again keeps it selected.
    SelectRow(2);
    EXPECT_EQ(page->lblZoneIDValue->text(), "3");
    EXPECT_TRUE(page->rdobtnDisabled->isChecked());
    SelectRow(4);
    Click(page->imgReadData);
    EXPECT_EQ(page->lblZoneIDValue->text(), "5");
    EXPECT_EQ(page->lsv->currentItem(), page->lsv->topLevelItem(4));
}

TEST_F(SecurityStatus, ASilentZoneStopsTheReadWithAMessage) {
    {
        auto lock = sim->Lock();
        module->silentZones = {4};
    }
    OpenStatus();
    // One wait for the zones that answer (a second) and the silent zone's three sends.
    bus::Timing().ReplyTimeoutMs = 1000;
    Click(page->imgReadData);
    std::vector<int> zones;
    for (const auto& r : Sent(0x0106))
        zones.push_back(r.payload.at(0));
    EXPECT_EQ(zones, (std::vector<int>{1, 2, 3, 4, 4, 4})); // three sends of zone 4, then no more
    EXPECT_TRUE(Sent(0x0136).empty());
    EXPECT_EQ(LastMemo(page), Text("frmMacro_Security_Status", "00002"));
    EXPECT_EQ(page->lsv->topLevelItemCount(), 0);
    EXPECT_FALSE(EditingShown());
    EXPECT_TRUE(page->gauge->isHidden());

    // A read that fails later leaves the rows of the last good one.
    {
        auto lock = sim->Lock();
        module->silentZones.clear();
    }
    bus::Timing().ReplyTimeoutMs = support::kAnsweredReplyMs;
    Click(page->imgReadData);
    ASSERT_EQ(page->lsv->topLevelItemCount(), 8);
    module->behaviour = busdev::Behaviour::Silent;
    bus::Timing().ReplyTimeoutMs = 150; // silent from here on: the timeout path
    Click(page->imgReadData);
    EXPECT_EQ(page->lsv->topLevelItemCount(), 8);
    EXPECT_TRUE(EditingShown());
}

TEST_F(SecurityStatus, SavingAZoneDisabledSendsItAndTheListFollowsTheReply) {
    OpenStatus();
    Click(page->imgReadData);
    SelectRow(2);
    EXPECT_EQ(Cell(2, 2), Text("frmMacro_Security_Status", "rdobtnEnbaled"));
    Check(page->rdobtnDisabled);
    Click(page->imgSave);
    const auto saves = Sent(0x013E);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].payload, (std::vector<uint8_t>{3, 0xF5}));
    EXPECT_EQ(Cell(2, 2), Text("frmMacro_Security_Status", "rdobtnDisabled"));
    EXPECT_EQ(SecurityState.SecurityZones[2].Status, 0xF5);
    EXPECT_EQ(page->lblZoneIDValue->text(), "3");
    {
        auto lock = sim->Lock();
        EXPECT_EQ(module->zoneStatus[2], 0xF5);
    }

    // Refused by the module: a message, and the zone stays as it was.
    module->behaviour = busdev::Behaviour::Fail;
    SelectRow(4);
    Check(page->rdobtnDisabled);
    Click(page->lblSave);               // the caption saves as the picture does
    EXPECT_EQ(Sent(0x013E).size(), 2u); // a failure reply ends the request at once
    EXPECT_EQ(LastMemo(page), Text("frmMacro_Security_Status", "00001"));
    EXPECT_EQ(Cell(4, 2), Text("frmMacro_Security_Status", "rdobtnEnbaled"));
    EXPECT_EQ(SecurityState.SecurityZones[4].Status, 0xF8);
    EXPECT_TRUE(page->imgSave->isEnabled());
}

TEST_F(SecurityStatus, WithoutAModuleAddressItSaysSoAndSendsNothing) {
    Sql("update Macro_Security_Address set SubnetID=0, DeviceID=0");
    OpenStatus();
    Click(page->imgReadData);
    EXPECT_EQ(LastMemo(page), Text("frmMacro_Security_Status", "00003"));
    Flush();
    EXPECT_TRUE(Sent(0x0106).empty());
    EXPECT_TRUE(Sent(0x0136).empty());
    EXPECT_EQ(page->lsv->topLevelItemCount(), 0);
}

} // namespace
