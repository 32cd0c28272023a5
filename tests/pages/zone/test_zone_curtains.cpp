// The curtain panel of the zone page against a simulated curtain module:
// the buttons' commands, the status reads and labels, paging and the touch
// frame.
#include "zone_test.h"

#include "tools/busdev/models.h"

#include <QTimer>

#include "pages/zone/zone_curtains.h"

using namespace zonetest;

namespace {

// A row of Address_Curtain_Of_Room.
struct Curtain {
    // One curtain row. The defaults give device 30, type 7 commands with first parameter 1 and
    // second parameter 1 to open, 2 to close and 0 to stop, and stop enabled.
    int id = 1;
    int device = 30;
    int openType = 7, openFirst = 1, openSecond = 1;
    int closeType = 7, closeFirst = 1, closeSecond = 2;
    int stopType = 7, stopFirst = 1, stopSecond = 0;
    int stop = 1;
    QString name = "Garden";
};

// Replies arrive within kAnsweredReplyMs. The three Public texts get distinct captions so the
// button captions and the status labels can be told apart. Room 1 lists only system 4, so the
// curtain panel is the one shown on opening.
class ZoneCurtains : public ZoneTest {
  protected:
    void SetUp() override {
        ZoneTest::SetUp();
        bus::Timing().ReplyTimeoutMs = kAnsweredReplyMs;
        SetText("Public", "00008", "Open up");
        SetText("Public", "00009", "Halt");
        SetText("Public", "00010", "Close down");
        Room(1, 1);
        Systems(1, {4}); // the curtains show when the room opens
    }
    // OrderID equals the curtain ID, the subnet is 1 and every third parameter is 0. The name key
    // is "room-id", e.g. "1-3" for curtain 3 of room 1. A failed ASSERT here returns only from
    // this helper.
    void AddCurtain(const Curtain& c, int room = 1) {
        Sql("insert into Address_Curtain_Of_Room (RoomID, ID, OrderID, SubNetID, DeviceID,"
            " CommandTypeForOpen, FirstParameterForOpen, SecondParameterForOpen, ThirdParameterForOpen,"
            " CommandTypeForClose, FirstParameterForClose, SecondParameterForClose, ThirdParameterForClose,"
            " EnabledStopFunction, CommandTypeForStop, FirstParameterForStop, SecondParameterForStop,"
            " ThirdParameterForStop) values (?, ?, ?, 1, ?, ?, ?, ?, 0, ?, ?, ?, 0, ?, ?, ?, ?, 0)",
            {room, c.id, c.id, c.device, c.openType, c.openFirst, c.openSecond, c.closeType, c.closeFirst,
             c.closeSecond, c.stop, c.stopType, c.stopFirst, c.stopSecond});
        ASSERT_TRUE(LanguageFiles.NamesIni.WriteString("CurtainName_Of_Room",
                                                       QString("%1-%2").arg(room).arg(c.id), c.name));
    }
    // A ten-minute interval keeps the status timer from firing, so status reads happen only when
    // the test triggers them.
    void Open(int roomID) {
        ZoneTest::Open(roomID);
        page->timUpdateStatus->setInterval(600000); // the test reads when it wants
    }
    zone::CurtainsPanel& Curtains() const { return static_cast<zone::CurtainsPanel&>(*page->panCurtain); }
    // Text of the status label in slot k of the curtain page currently shown.
    QString Status(int k) const { return Curtains().lblCurtainStatus[size_t(k)]->text(); }
    // Where a frame of the journal stands (-1: not there).
    static long IndexOf(const std::vector<busdev::Received>& journal, uint16_t op,
                        std::vector<uint8_t> payload) {
        // Index of the first journal frame matching both op and payload.
        for (size_t i = 0; i < journal.size(); ++i)
            if (journal[i].op == op && journal[i].payload == payload) return long(i);
        return -1;
    }
};

TEST_F(ZoneCurtains, OpenSendsTheCurtainCommandThenReadsTheStatusForItsLabel) {
    AddCurtain({});
    sim->Add<busdev::CurtainModule>(kSubnet, 30, 2);
    StartDevices();
    Open(1);
    ASSERT_FALSE(page->panCurtain->isHidden());
    EXPECT_EQ(Curtains().lblCurtain[0]->text(), "Garden");
    EXPECT_EQ(Curtains().lblOpenCutain[0]->text(), "Open up");
    EXPECT_EQ(Curtains().lblCloseCurtain[0]->text(), "Close down");
    EXPECT_EQ(Curtains().lblStopCutain[0]->text(), "Halt");
    EXPECT_FALSE(Curtains().imgCurtainStop[0]->isHidden());
    // Before any read the label shows "(--)"; with one curtain, slot 1 stays hidden.
    EXPECT_EQ(Status(0), "(--)");
    EXPECT_TRUE(Curtains().imgCurtainOn[1]->isHidden());

    Click(Curtains().imgCurtainOn[0]);
    Flush();
    const auto journal = sim->Journal();
    // The command payload {1, 1} is the open row's first and second parameters; the status read
    // {1} carries only the first parameter.
    const long command = IndexOf(journal, 0xE3E0, {1, 1}), status = IndexOf(journal, 0xE3E2, {1});
    ASSERT_GE(command, 0);
    EXPECT_EQ(journal[size_t(command)].targetSubnet, kSubnet);
    EXPECT_EQ(journal[size_t(command)].targetDevice, 30);
    ASSERT_GT(status, command) << "the status is read after the command";
    EXPECT_EQ(journal[size_t(status)].targetDevice, 30);
    EXPECT_EQ(Sent(0xE3E0).size(), 1u);
    // The answered status 1 is labelled with the open caption and kept as Status 1 in
    // ShownCurtains.
    EXPECT_EQ(Status(0), "(Open up)");
    EXPECT_TRUE(Curtains().imgCurtainOn[0]->isEnabled());
    ASSERT_EQ(Curtains().ShownCurtains().size(), 1u);
    EXPECT_EQ(Curtains().ShownCurtains()[0].Status, std::optional<uint8_t>(1));

    // The captions send the same commands as their pictures.
    sim->ClearJournal();
    // Close sends {1, 2}, and its read status shows the close caption. Stop is checked without a
    // Flush, and its status 0 shows the stop caption.
    Click(Curtains().lblCloseCurtain[0]);
    Flush();
    EXPECT_GE(IndexOf(sim->Journal(), 0xE3E0, {1, 2}), 0);
    EXPECT_EQ(Status(0), "(Close down)");
    Click(Curtains().lblStopCutain[0]);
    EXPECT_EQ(Status(0), "(Halt)");
    EXPECT_EQ(Curtains().ShownCurtains()[0].Status, std::optional<uint8_t>(0));
}

TEST_F(ZoneCurtains, TheRefreshReadsTheControllersCurtainsWithTheirOpenParameter) {
    AddCurtain({.id = 1});
    // A universal-switch curtain: no status label and no status read.
    AddCurtain({.id = 2,
                .device = 31,
                .openType = 2,
                .openFirst = 5,
                .openSecond = 255,
                .closeType = 2,
                .closeFirst = 5,
                .closeSecond = 0,
                .stop = 0,
                .name = "Blind"});
    // A controller that does not answer.
    AddCurtain({.id = 3, .device = 32, .openFirst = 2, .closeFirst = 2, .stopFirst = 2, .name = "Door"});
    // The module answers status 2 for curtain 1, which the refresh shows as the close caption.
    auto& module = sim->Add<busdev::CurtainModule>(kSubnet, 30, 2);
    sim->Add<busdev::UniversalSwitch>(kSubnet, 31);
    {
        auto lock = sim->Lock();
        module.status = {2, 0};
    }
    StartDevices();
    // One wait for the controller's answer (a second) and the silent one's three sends.
    bus::Timing().ReplyTimeoutMs = 1000;
    Open(1);
    // Curtain 2 is a universal-switch row with stop disabled, so its status label, stop picture
    // and stop caption are hidden.
    EXPECT_TRUE(Curtains().lblCurtainStatus[1]->isHidden());
    EXPECT_TRUE(Curtains().imgCurtainStop[1]->isHidden());
    EXPECT_TRUE(Curtains().lblStopCutain[1]->isHidden());

    page->RefreshDeviceStatus(1);
    Flush();
    EXPECT_EQ(Status(0), "(Close down)");
    EXPECT_EQ(Status(2), "(--)");
    const auto reads = Sent(0xE3E2);
    // Each read carries the curtain's first parameter: {1} for curtain 1 and {2} for curtain 3.
    ASSERT_EQ(reads.size(), 4u) << "one read of 1/30, three of the silent 1/32";
    EXPECT_EQ(reads[0].payload, (std::vector<uint8_t>{1}));
    for (size_t i = 1; i < reads.size(); ++i) {
        EXPECT_EQ(reads[i].targetDevice, 32);
        EXPECT_EQ(reads[i].payload, (std::vector<uint8_t>{2}));
    }

    // The universal switch's button sends its row and reads no status.
    sim->ClearJournal();
    Click(Curtains().imgCurtainOn[1]);
    Flush();
    // The switch row is sent as 0xE01C with the open row's first and second parameters, {5, 255}.
    ASSERT_EQ(Sent(0xE01C).size(), 1u);
    EXPECT_EQ(Sent(0xE01C)[0].payload, (std::vector<uint8_t>{5, 255}));
    EXPECT_TRUE(Sent(0xE3E2).empty());

    // A command without an answer leaves the label as it was.
    sim->ClearJournal();
    // With no answers, the close of curtain 3 goes out three times, no status read follows, and
    // the label keeps "(--)".
    SilentWaits();
    Click(Curtains().imgCurtainOff[2]);
    Flush();
    EXPECT_EQ(Sent(0xE3E0).size(), 3u);
    EXPECT_TRUE(Sent(0xE3E2).empty());
    EXPECT_EQ(Status(2), "(--)");
}

// Four curtains fit on a page, so five make two pages. Curtain 2 has stop disabled, so only its
// stop picture is hidden.
TEST_F(ZoneCurtains, FiveCurtainsMakeTwoPagesAndARoomWithoutCurtainsShowsNone) {
    for (int id = 1; id <= 5; ++id)
        AddCurtain({.id = id, .stop = id == 2 ? 0 : 1, .name = QString("C%1").arg(id)});
    Room(2, 2);
    Systems(2, {4});
    StartDevices();
    Open(1);
    for (int k = 0; k < 4; ++k)
        EXPECT_FALSE(Curtains().imgCurtainOn[size_t(k)]->isHidden());
    EXPECT_TRUE(Curtains().imgCurtainStop[1]->isHidden()) << "stop not enabled";
    EXPECT_FALSE(Curtains().imgCurtainOff[1]->isHidden());
    // The first page shows no previous arrow and does show the next arrow.
    EXPECT_TRUE(Curtains().imgCurtainPre->isHidden());
    ASSERT_FALSE(Curtains().imgCurtainNext->isHidden());

    // Page 2 holds only C5, in slot 0. Going back puts C4 in slot 3 again.
    Click(Curtains().imgCurtainNext);
    EXPECT_EQ(Curtains().lblCurtain[0]->text(), "C5");
    EXPECT_TRUE(Curtains().imgCurtainOn[1]->isHidden());
    EXPECT_TRUE(Curtains().lblCurtain[1]->isHidden());
    EXPECT_FALSE(Curtains().imgCurtainPre->isHidden());
    EXPECT_TRUE(Curtains().imgCurtainNext->isHidden());
    Click(Curtains().imgCurtainPre);
    EXPECT_EQ(Curtains().lblCurtain[3]->text(), "C4");

    // Room 2 lists system 4 but has no curtain rows, so every slot and both arrows hide and
    // ShownCurtains is empty.
    page->SelectRoom(2);
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(Curtains().imgCurtainOn[size_t(k)]->isHidden());
        EXPECT_TRUE(Curtains().lblCurtain[size_t(k)]->isHidden());
    }
    EXPECT_TRUE(Curtains().imgCurtainPre->isHidden());
    EXPECT_TRUE(Curtains().imgCurtainNext->isHidden());
    EXPECT_TRUE(Curtains().ShownCurtains().empty());
}

// Pressing a caption shows the left frame shape around its button, within 4 pixels on each side.
// Releasing hides it again.
TEST_F(ZoneCurtains, PressingACaptionFramesItsButton) {
    for (int id = 1; id <= 3; ++id)
        AddCurtain({.id = id});
    SilentWaits(); // nobody answers
    StartDevices();
    Open(1);
    QWidget* left = Find(page.get(), "shape_l_curtain");
    ASSERT_TRUE(left);
    QWidget* button = Curtains().imgCurtainOff[2];
    QTest::mousePress(Curtains().lblCloseCurtain[2], Qt::LeftButton);
    EXPECT_FALSE(left->isHidden());
    EXPECT_TRUE(button->geometry().adjusted(-4, -4, 4, 4).contains(left->geometry()));
    QTest::mouseRelease(Curtains().lblCloseCurtain[2], Qt::LeftButton);
    EXPECT_TRUE(left->isHidden());
}

TEST_F(ZoneCurtains, ACommandThatDoesNotFitItsFieldsSendsNothing) {
    // An open second parameter of 70000 does not fit the command's field, so the open touch sends
    // nothing. The close touch still sends {1, 2}.
    AddCurtain({.openSecond = 70000});
    sim->Add<busdev::CurtainModule>(kSubnet, 30, 2);
    StartDevices();
    Open(1);
    Click(Curtains().imgCurtainOn[0]);
    Click(Curtains().imgCurtainOff[0]); // the other buttons still work
    Flush();
    ASSERT_EQ(Sent(0xE3E0).size(), 1u);
    EXPECT_EQ(Sent(0xE3E0)[0].payload, (std::vector<uint8_t>{1, 2}));
}

} // namespace
