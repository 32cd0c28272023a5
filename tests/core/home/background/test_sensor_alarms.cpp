// The sensor alarm poll against simulated dry-contact sensors: the contact
// rules, what one alarm writes, and one status read per address.
#include "background_test.h"
#include "core/bus/bus_state.h"
#include "core/bus/requests.h"
#include "core/home/background/home_lists.h"
#include "core/home/background/sensor_alarms.h"
#include "core/ui/sound_player.h"
#include "tests/support/test_wav.h"
#include "tools/busdev/models.h"

#include <QDir>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using hometest::BackgroundTest;

// A status reply as the dispatcher stores it: from the length byte on.
home::SensorReply Reply(uint8_t subnet, uint8_t device, const std::vector<uint8_t>& states) {
    // Layout: byte 0 is the length (state count + 11), bytes 1 and 2 the subnet and device, bytes
    // 5 and 6 are 0xDB 0x01, and contact n's state sits at byte 8 + n.
    home::SensorReply b{};
    // Three states give a length byte of 14.
    b[0] = uint8_t(states.size() + 11);
    b[1] = subnet;
    b[2] = device;
    b[5] = 0xDB;
    b[6] = 0x01;
    // The loop stops at the end of the buffer, so extra states are cut off rather than written
    // past it.
    for (size_t i = 0; i < states.size() && 9 + i < b.size(); ++i)
        b[9 + i] = states[i];
    return b;
}

// Normally closed (NC 1) is ok only at state 1; any other NC value counts as open and is ok at 0
// or 2 but not at 1; contact 4 is ok only at 0, whatever its NC.
TEST(SensorContacts, Rules) {
    struct Case {
        const char* name;
        uint8_t contact, nc, state;
        bool ok;
    } cases[] = {
        {"NC reporting 0", 1, 1, 0, false},     {"NC reporting 1", 1, 1, 1, true},
        {"NC reporting 2", 2, 1, 2, false},     {"NO reporting 1", 1, 0, 1, false},
        {"NO reporting 0", 3, 0, 0, true},      {"NO reporting 2", 3, 0, 2, true},
        {"contact 4 at 0, NC", 4, 1, 0, true},  {"contact 4 at 0, NO", 4, 0, 0, true},
        {"contact 4 at 1, NC", 4, 1, 1, false}, {"contact 4 at 1, NO", 4, 0, 1, false},
        {"contact 4 at 7", 4, 0, 7, false},     {"NC other than 1 counts as NO", 5, 2, 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(home::ContactOk(c.contact, c.nc, c.state), c.ok) << c.name;
}

// Only contacts 1 up to the payload count (the length byte minus 11) are read: three states allow
// contacts 1 to 3, and 89 allow 1 to 89.
TEST(SensorContacts, OnlyBytesInsideTheReply) {
    const auto b = Reply(1, 20, {0, 1, 2});
    EXPECT_EQ(home::ContactState(b, 1), std::optional<uint8_t>(0));
    EXPECT_EQ(home::ContactState(b, 3), std::optional<uint8_t>(2));
    EXPECT_EQ(home::ContactState(b, 4), std::nullopt) << "past the reply's payload";
    EXPECT_EQ(home::ContactState(b, 0), std::nullopt) << "not a payload byte";

    const auto full = Reply(1, 20, std::vector<uint8_t>(89, 1)); // the longest plain frame
    EXPECT_EQ(home::ContactState(full, 89), std::optional<uint8_t>(1));
    EXPECT_EQ(home::ContactState(full, 90), std::nullopt);
    auto stale = full;
    stale[0] = 0xFF; // a long frame declaring more than the buffer holds
    stale[9] = 0x01;
    stale[10] = 0x00;
    stale[99] = 1;
    // Even with a length byte declaring more, contact 91, at byte 99, is the highest ever read.
    EXPECT_EQ(home::ContactState(stale, 91), std::optional<uint8_t>(1));
    EXPECT_EQ(home::ContactState(stale, 92), std::nullopt) << "92 and above are never evaluated";
    EXPECT_EQ(home::ContactState(stale, 255), std::nullopt);
}

// The name table gives room 3 the name Kitchen and sensor 3-7 the name Window, its open and closed
// remarks and its sound file.
class SensorPollTest : public BackgroundTest {
  protected:
    void SetUp() override {
        BackgroundTest::SetUp();
        names[QStringLiteral("DBRoom/00003")] = QStringLiteral("Kitchen");
        names[QStringLiteral("SensorNameOfRoom/3-7")] = QStringLiteral("Window");
        names[QStringLiteral("SensorNotOKRemark/3-7")] = QStringLiteral("Open");
        names[QStringLiteral("SensorOKRemark/3-7")] = QStringLiteral("Closed");
        names[QStringLiteral("alarm_vol_file_name_five_in_one/3-7")] = QStringLiteral("window.wav");
        poll = std::make_unique<home::SensorAlarmPoll>(env);
    }
    void TearDown() override {
        poll.reset();
        BackgroundTest::TearDown();
    }
    // msg, log and vol switch the memo line, the history row and the sound for that sensor.
    void AddSensor(int room, int id, int subnet, int device, int contact, int nc, int msg, int log, int vol) {
        Sql(QStringLiteral(
                 "insert into Address_Sensor_Of_Room(RoomID, ID, SubNetID, DeviceID, ContactNo, NC,"
                 " EnabledMsgAlarm, EnabledSaveAlarmLogToDB, EnabledVOLAlarm) values(?,?,?,?,?,?,?,?,?)"),
             {room, id, subnet, device, contact, nc, msg, log, vol});
    }
    std::unique_ptr<home::SensorAlarmPoll> poll;
};

// Contact 2 is normally closed and reads 0, which raises the alarm; contact 1 is normally open and
// reads 1, also an alarm, but with no option set it writes nothing.
TEST_F(SensorPollTest, OneAlarmWritesSoundLineAndHistory) {
    AddSensor(3, 7, 1, 20, 2, 1, 1, 1, 1); // normally closed, every option
    AddSensor(3, 8, 1, 20, 1, 0, 0, 0, 0); // same address, no option: still judged, writes nothing
    WriteFile(QStringLiteral("wav/window.wav"), "RIFF");
    auto& sensor = sim->Add<busdev::DryContactSensor>(1, 20, 3);
    sensor.contacts = {1, 0, 0}; // contact 2 open: alarm; contact 1 in alarm but without options
    StartDevices();

    poll->LoadSensorAlarmList();
    // Both contacts share address 1/20, so the list holds one device with two contacts.
    ASSERT_EQ(HomeLists.SensorDevices.size(), 1u);
    EXPECT_EQ(HomeLists.SensorDevices[0].Contacts.size(), 2u);
    EXPECT_TRUE(poll->timerReadSensorStatus()->isActive());
    // After loading a non-empty list, the poll runs at kPollMs.
    EXPECT_EQ(poll->timerReadSensorStatus()->interval(), home::SensorAlarmPoll::kPollMs);

    clock.Set(QDateTime(QDate(2026, 12, 16), QTime(9, 5, 3)));
    poll->timerReadSensorStatusTimer();
    ASSERT_EQ(memo.size(), 1);
    EXPECT_EQ(memo[0], home::AlarmStamp(clock.Now()) + QStringLiteral(",Kitchen,Window:Open"));
    EXPECT_EQ(SensorAlarmCounter, 1);
    ASSERT_EQ(sound.alarms.size(), 1);
    EXPECT_TRUE(sound.alarms[0].endsWith(QStringLiteral("/wav/window.wav")));
    EXPECT_EQ(SelectRows(QStringLiteral("Alarm_History"), QStringLiteral("RoomID, AlarmDescription")),
              QStringList{QStringLiteral("3|Window")});
    EXPECT_TRUE(poll->timerReadSensorStatus()->isActive()) << "on again after the poll";

    // Nothing remembers the state: the next poll raises it again.
    poll->timerReadSensorStatusTimer();
    EXPECT_EQ(memo.size(), 2);
    EXPECT_EQ(SensorAlarmCounter, 2);
    EXPECT_EQ(SelectRows(QStringLiteral("Alarm_History"), QStringLiteral("RoomID")).size(), 2);

    // Closed again: no alarm.
    {
        auto lock = sim->Lock();
        // Contact 2 now reads 1, which is ok for a normally closed contact.
        sensor.contacts = {1, 1, 0};
    }
    poll->timerReadSensorStatusTimer();
    EXPECT_EQ(memo.size(), 2);
}

// The second argument of CheckSensorAlarms indexes the loaded device list; 0 is device 1/20.
TEST_F(SensorPollTest, AlarmSoundPlaysThroughTheSoundModuleAndABadFileStopsNothing) {
    AddSensor(3, 7, 1, 20, 2, 1, 1, 1, 1); // normally closed, every option
    ui::MediaSounds sounds;
    env.sound = &sounds;
    poll = std::make_unique<home::SensorAlarmPoll>(env);
    poll->LoadSensorAlarmList();
    QSignalSpy finished(&sounds.Alarm(), &ui::MediaSoundPlayer::finished);
    QSignalSpy failed(&sounds.Alarm(), &ui::MediaSoundPlayer::failed);
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("wav"))));
    ASSERT_TRUE(testwav::WriteWave(Path(QStringLiteral("wav/window.wav")), 300));

    poll->CheckSensorAlarms(Reply(1, 20, {1, 0, 0}), 0);
    EXPECT_EQ(memo.size(), 1) << "the call returns while the sound plays";
    ASSERT_TRUE(finished.wait(15000));
    EXPECT_TRUE(finished.at(0).at(0).toString().endsWith(QStringLiteral("/wav/window.wav")));

    // A file that is no sound: reported once; the line and the history row
    // are written all the same.
    WriteFile(QStringLiteral("wav/window.wav"), "RIFF");
    poll->CheckSensorAlarms(Reply(1, 20, {1, 0, 0}), 0);
    ASSERT_TRUE(failed.wait(15000));
    EXPECT_EQ(failed.size(), 1);
    EXPECT_EQ(memo.size(), 2);
    EXPECT_EQ(SelectRows(QStringLiteral("Alarm_History"), QStringLiteral("RoomID")).size(), 2);
}

// Device 22's only sensor has no option, so it stays out of the list and no request is ever sent
// to it.
TEST_F(SensorPollTest, OneReadPerAddressWithoutRetry) {
    AddSensor(3, 7, 1, 20, 1, 1, 1, 0, 0);
    AddSensor(3, 8, 1, 20, 2, 1, 0, 1, 0); // second contact, same address
    AddSensor(4, 1, 1, 21, 1, 1, 0, 0, 1); // silent device
    AddSensor(4, 2, 1, 22, 1, 1, 0, 0, 0); // no alarm option: never read
    sim->Add<busdev::DryContactSensor>(1, 20, 2).contacts = {1, 1};
    sim->Add<busdev::DryContactSensor>(1, 21, 1).behaviour = busdev::Behaviour::Silent;
    sim->Add<busdev::DryContactSensor>(1, 22, 1);
    StartDevices();
    // One wait for both devices: a second for device 20's answer and the silent one's send.
    bus::Timing().ReplyTimeoutMs = 1000;

    poll->LoadSensorAlarmList();
    ASSERT_EQ(HomeLists.SensorDevices.size(), 2u);
    poll->timerReadSensorStatusTimer();
    std::map<int, int> reads;
    for (const auto& f : Sent(0xDB00))
        ++reads[f.targetDevice];
    // Device 20 is read once for its two contacts, and silent device 21 gets exactly one send.
    EXPECT_EQ(reads, (std::map<int, int>{{20, 1}, {21, 1}}));
    EXPECT_TRUE(memo.isEmpty());
}

// A reply counts only when its subnet and device match the listed entry at the given index; index
// 5 is beyond the one-entry list.
TEST_F(SensorPollTest, RepliesJudgedOnlyFromTheirDevice) {
    AddSensor(3, 7, 1, 20, 2, 1, 1, 0, 0);
    AddSensor(3, 8, 1, 20, 9, 1, 1, 0, 0); // beyond a three-contact reply
    poll->LoadSensorAlarmList();
    ASSERT_EQ(HomeLists.SensorDevices.size(), 1u);

    poll->CheckSensorAlarms(Reply(1, 21, {0, 0, 0}), 0); // another device's reply
    poll->CheckSensorAlarms(Reply(2, 20, {0, 0, 0}), 0); // another subnet
    poll->CheckSensorAlarms(Reply(1, 20, {0, 0, 0}), 5); // no such device
    EXPECT_TRUE(memo.isEmpty());

    // Stale bytes past the reply (contact 9) are not judged.
    auto b = Reply(1, 20, {1, 0, 1});
    // Setting the byte for contact 9 to 0 would alarm a normally closed contact if it were read;
    // only contact 2 must produce a line.
    b[9 + 8] = 0;
    poll->CheckSensorAlarms(b, 0);
    ASSERT_EQ(memo.size(), 1);
    EXPECT_TRUE(memo[0].endsWith(QStringLiteral(",Kitchen,Window:Open")));
}

// A sensor with no option leaves the list empty and the timer off; StartTimer then runs it at
// kIdleMs, and a tick on the empty list only turns it back on.
TEST_F(SensorPollTest, NoSensorsLeavesTheIdleTimer) {
    AddSensor(3, 7, 1, 20, 2, 1, 0, 0, 0);
    poll->LoadSensorAlarmList();
    EXPECT_TRUE(HomeLists.SensorDevices.empty());
    EXPECT_FALSE(poll->timerReadSensorStatus()->isActive());
    poll->StartTimer();
    EXPECT_EQ(poll->timerReadSensorStatus()->interval(), home::SensorAlarmPoll::kIdleMs);
    poll->timerReadSensorStatusTimer(); // returns at once
    EXPECT_TRUE(poll->timerReadSensorStatus()->isActive());
}

// While closing, the tick returns with the timer still off and nothing written.
TEST_F(SensorPollTest, ClosingEndsThePollWithTheTimerOff) {
    AddSensor(3, 7, 1, 20, 2, 1, 1, 0, 0);
    sim->Add<busdev::DryContactSensor>(1, 20, 3);
    StartDevices();
    poll->LoadSensorAlarmList();
    BusCloseFlags.AppClosing = true;
    poll->timerReadSensorStatusTimer();
    EXPECT_FALSE(poll->timerReadSensorStatus()->isActive());
    EXPECT_TRUE(memo.isEmpty());
}

} // namespace
