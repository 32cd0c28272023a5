// The sensors of the zone page against simulated dry-contact and four-input
// sensors: what each state shows, the alarms of a sensor that is not OK and
// the paging.
#include "zone_test.h"

#include "tools/busdev/models.h"

#include <QTimer>

#include "core/data/definition_helpers.h"
#include "pages/zone/zone_sensors.h"

#include <QPlainTextEdit>

using namespace zonetest;

namespace {

// Each status picture is written in one flat colour in SetUp. Shows() tells the pictures apart by
// comparing an image against these colours.
const QColor kUnknownColour(90, 90, 200);
const QColor kOkColour(40, 200, 60);
const QColor kNotOkColour(220, 40, 40);

// A row of Address_Sensor_Of_Room with its names.
struct Sensor {
    // The id also serves as the row's OrderID and as the name key "1-id".
    int id = 1;
    int device = 50;
    int contact = 1;
    int nc = 0;
    // The type is written to SensorTypeID, which SetUp adds to the table.
    int type = 0; // 0 dry contact, 1 four-input
    bool message = false, history = false, sound = false;
    QString name = "Window";
};

// The fixture sets up room 1 with pictures for the unknown, OK and not-OK states and with a short
// reply wait.
class ZoneSensors : public ZoneTest {
  protected:
    void SetUp() override {
        ZoneTest::SetUp();
        // Answered devices reply within this wait. The silent test below lengthens it with
        // SilentWaits().
        bus::Timing().ReplyTimeoutMs = kAnsweredReplyMs;
        // The column the start-up upgrade adds.
        Sql("alter table Address_Sensor_Of_Room add SensorTypeID INTEGER DEFAULT 0 NOT NULL");
        WritePicture("ScreenPic0/PublicPic/Status/Unknow.jpg", kUnknownColour);
        WritePicture("ScreenPic0/PublicPic/Status/OK.jpg", kOkColour);
        WritePicture("ScreenPic0/PublicPic/Status/NotOK.jpg", kNotOkColour);
        Room(1, 1);
    }

    // The row gets RoomID 1, subnet 1 and OrderID = id. The names are written under key "1-id".
    // For example, id 2 named "Door" gives the key "1-2" and the status texts "Door OK" and "Door
    // alarm", with "alarm.wav" as its sound.
    void AddSensor(const Sensor& s) {
        Sql("insert into Address_Sensor_Of_Room (RoomID, ID, SubNetID, DeviceID, ContactNo, NC, OrderID,"
            " EnabledMsgAlarm, EnabledSaveAlarmLogToDB, EnabledVOLAlarm, SensorTypeID)"
            " values (1, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?)",
            {s.id, s.device, s.contact, s.nc, s.id, int(s.message), int(s.history), int(s.sound), s.type});
        const QString key = QString("1-%1").arg(s.id);
        SetName("SensorNameOfRoom", key, s.name);
        SetName("SensorOKRemark", key, s.name + " OK");
        SetName("SensorNotOKRemark", key, s.name + " alarm");
        SetName("alarm_vol_file_name_five_in_one", key, "alarm.wav");
    }

    // The page for a room, its status timer left to the test.
    void Open(int roomID) {
        ZoneTest::Open(roomID);
        // With an interval this long, the timer does not refresh during a test. Tests refresh
        // through Refresh() instead.
        page->timUpdateStatus->setInterval(600000);
    }
    zone::SensorsPanel& Sensors() const { return static_cast<zone::SensorsPanel&>(*page->sensorPanel); }
    QString Status(int k) const { return Sensors().lblSensorStatus[size_t(k)]->text(); }
    bool Shows(int k, const QColor& colour) const {
        return Looks(Sensors().imgSensorStatus[size_t(k)]->Picture(), colour);
    }
    // The flush puts the read requests of the pass into the journal, so Sent() can count them.
    void Refresh() {
        Sensors().RefreshSensorStatus(1);
        Flush();
    }
};

// ---- Dry-contact states ---------------------------------------------------------------

struct ContactCase {
    const char* name;
    int contact, nc;
    uint8_t state;
    // Describes the status text and picture the case expects after one refresh.
    int shown; // 1 OK, 0 not OK, -1 unchanged
};

// Google Test uses this to print a failing case by its fields instead of raw bytes.
void PrintTo(const ContactCase& c, std::ostream* os) {
    *os << c.name << ": contact " << c.contact << " NC " << c.nc << " state " << int(c.state) << " shows "
        << (c.shown == 1   ? "OK"
            : c.shown == 0 ? "not OK"
                           : "unchanged");
}

class ZoneContactStates : public ZoneSensors, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ZoneContactStates, ShowTheTextAndPictureOfTheState) {
    const ContactCase& c = GetParam();
    AddSensor({.contact = c.contact, .nc = c.nc, .message = true});
    // The simulated sensor has four contacts, and all of them are set to the case's state.
    auto& sensor = sim->Add<busdev::DryContactSensor>(kSubnet, 50, 4);
    {
        auto lock = sim->Lock();
        for (auto& s : sensor.contacts)
            s = c.state;
    }
    StartDevices();
    Open(1);
    ASSERT_FALSE(Sensors().panSensor[0]->isHidden());
    EXPECT_EQ(Sensors().lblSensorTitle[0]->text(), "Window");
    // Before any reply, the panel shows "--" and the unknown picture.
    EXPECT_EQ(Status(0), "--");
    EXPECT_TRUE(Shows(0, kUnknownColour));

    Refresh();
    // One refresh sends one read, to the sensor's device 50.
    ASSERT_EQ(Sent(0xDB00).size(), 1u);
    EXPECT_EQ(Sent(0xDB00)[0].targetDevice, 50);
    switch (c.shown) {
    case 1:
        EXPECT_EQ(Status(0), "Window OK");
        EXPECT_TRUE(Shows(0, kOkColour));
        break;
    case 0:
        EXPECT_EQ(Status(0), "Window alarm");
        EXPECT_TRUE(Shows(0, kNotOkColour));
        break;
    // This covers contacts 0 and 5, whose state the reply never changes.
    default:
        EXPECT_EQ(Status(0), "--");
        EXPECT_TRUE(Shows(0, kUnknownColour));
        break;
    }
    // Only a contact that is not OK raises its alarm line.
    EXPECT_EQ(page->memo->toPlainText().contains("Window:Window alarm"), c.shown == 0);
}

// Following the table: for contacts 1 to 3, state 0 is OK unless NC is 1, and then state 1 is OK.
// Any other state, or NC 2, is not OK. Contact 4 is OK only at 0, whatever the NC value. Contacts
// 0 and 5, outside the four-contact reply, leave "--". Each case name becomes its test name.
INSTANTIATE_TEST_SUITE_P(Cases, ZoneContactStates,
                         ::testing::Values(ContactCase{"NormallyOpenAtZero", 1, 0, 0, 1},
                                           ContactCase{"NormallyOpenAtOne", 1, 0, 1, 0},
                                           // Not OK here, unlike the home page's alarm poll.
                                           ContactCase{"NormallyOpenAtTwo", 2, 0, 2, 0},
                                           ContactCase{"NormallyClosedAtOne", 2, 1, 1, 1},
                                           ContactCase{"NormallyClosedAtTwo", 2, 1, 2, 0},
                                           ContactCase{"NcOtherThanOneCountsAsOpen", 1, 2, 1, 0},
                                           ContactCase{"NormallyClosedAtZero", 3, 1, 0, 0},
                                           ContactCase{"ContactFourAtOneWhateverNc", 4, 1, 1, 0},
                                           ContactCase{"ContactFourAtZero", 4, 1, 0, 1},
                                           ContactCase{"ContactBeyondTheReply", 5, 0, 1, -1},
                                           ContactCase{"ContactZero", 0, 0, 1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Four-input sensors -----------------------------------------------------------------

TEST_F(ZoneSensors, FourInputKindsDecideWhatIsOkAndTheDeviceIsReadOncePerPass) {
    // All four sensors share device 51 and read its inputs 1 to 4.
    AddSensor({.id = 1, .device = 51, .contact = 1, .type = 1, .name = "Motion"});
    AddSensor({.id = 2, .device = 51, .contact = 2, .type = 1, .name = "Door"});
    AddSensor({.id = 3, .device = 51, .contact = 3, .type = 1, .name = "Pir"});
    AddSensor({.id = 4, .device = 51, .contact = 4, .type = 1, .name = "Leak"});
    auto& inputs = sim->Add<busdev::InputSensor>(kSubnet, 51);
    {
        auto lock = sim->Lock();
        // Traced pairwise: kind 1 at state 0 is OK and at 1 is an alarm. Kind 0 at 0 is an alarm,
        // and at 1 the next pass shows it OK. Kind 2 changes nothing.
        inputs.kinds = {1, 0, 2, 1};
        inputs.states = {0, 0, 1, 1};
    }
    StartDevices();
    Open(1);
    Refresh();
    EXPECT_EQ(Sent(0x012C).size(), 1u) << "one read answers for every shown input of the device";
    EXPECT_EQ(Status(0), "Motion OK"); // kind 1 at 0
    EXPECT_TRUE(Shows(0, kOkColour));
    EXPECT_EQ(Status(1), "Door alarm"); // kind 0 at 0
    EXPECT_TRUE(Shows(1, kNotOkColour));
    EXPECT_EQ(Status(2), "--"); // kind 2 shows nothing new
    EXPECT_TRUE(Shows(2, kUnknownColour));
    // The panel's tag becomes 1 even though its text stays "--".
    EXPECT_EQ(ui::Tag(Sensors().panSensor[2]), 1) << "but counts as read";
    EXPECT_EQ(Status(3), "Leak alarm"); // kind 1 at 1
    // No sensor here has message on, so neither the Door alarm nor the Leak alarm reaches the
    // notifier.
    EXPECT_TRUE(notifier.shown.isEmpty());

    // The next states show at the next pass.
    {
        auto lock = sim->Lock();
        inputs.states = {1, 1, 1, 0};
    }
    Refresh();
    EXPECT_EQ(Status(0), "Motion alarm");
    EXPECT_EQ(Status(1), "Door OK");
    EXPECT_EQ(Status(3), "Leak OK");
}

// ---- Alarms ----------------------------------------------------------------------------------

TEST_F(ZoneSensors, AnAlarmWritesItsMemoLineHistoryRowAndSoundAtEveryRefresh) {
    // The sound file has to exist under wav for the sound option to play it.
    WriteFile("wav/alarm.wav", "RIFF");
    AddSensor({.id = 1, .contact = 2, .message = true, .history = true, .sound = true, .name = "Window"});
    // The four-input sensor has only message on, so it adds no history row and no sound.
    AddSensor({.id = 2, .device = 51, .contact = 1, .type = 1, .message = true, .name = "Motion"});
    auto& contacts = sim->Add<busdev::DryContactSensor>(kSubnet, 50, 4);
    auto& inputs = sim->Add<busdev::InputSensor>(kSubnet, 51);
    {
        auto lock = sim->Lock();
        // Contact 2 is at 1 with NC 0, which is not OK for the window on contact 2.
        contacts.contacts = {0, 1, 0, 0}; // contact 2 open
        inputs.kinds = {1, 1, 2, 2};
        inputs.states = {1, 0, 0, 0}; // input 1 in alarm
    }
    StartDevices();
    // The home page counts the alarms and keeps their lines.
    int counted = 6;
    QStringList homeLines;
    // The page is built by hand so the home-page hooks are in its context. ShowRoom, ShowActive
    // and the long interval stand in for Open().
    page::PageContext context = Context();
    context.nextSensorAlarm = [&] { return ++counted; };
    context.homeMemo = [&](const QString& line) { homeLines << line; };
    page = std::make_unique<TfrmZoneControl>(context);
    page->ShowRoom(1);
    ShowActive(page.get());
    page->timUpdateStatus->setInterval(600000);

    Refresh();
    // The stamp comes from the test clock, so it matches the time of the refresh that just ran.
    const QString stamp = SensorAlarmStamp(clock.Now());
    ASSERT_EQ(homeLines.size(), 2);
    EXPECT_EQ(homeLines[0], "7," + stamp + ",Living room,Window:Window alarm");
    EXPECT_EQ(homeLines[1], stamp + ",Living room,Motion:Motion alarm") << "four-input lines carry no number";
    EXPECT_EQ(counted, 8) << "both alarms are counted";
    EXPECT_EQ(sound.alarms, QStringList{Path("wav/alarm.wav")});
    // Only the window has history on, so one row for room 1 is written.
    EXPECT_EQ(Rows("Alarm_History", {"RoomID", "AlarmDescription"}), QStringList{"1|Window"});
    EXPECT_TRUE(page->memo->toPlainText().isEmpty()) << "the lines go to the home page";

    // A sensor that stays in alarm raises it again at every refresh.
    Refresh();
    ASSERT_EQ(homeLines.size(), 4);
    // The counter continues from 8 across refreshes, so the third line starts with 9.
    EXPECT_TRUE(homeLines[2].startsWith("9,"));
    EXPECT_EQ(sound.alarms.size(), 2);
    EXPECT_EQ(Rows("Alarm_History", {"RoomID", "AlarmDescription"}), QStringList({"1|Window", "1|Window"}));
}

TEST_F(ZoneSensors, WithoutTheHomePageTheLineGoesToThePagesMemoAndOptionsOffRaiseNothing) {
    AddSensor({.id = 1, .contact = 1, .message = true, .name = "Window"});
    // Contact 2 at 1 is in alarm, but with message, history and sound all off it only changes the
    // status.
    AddSensor({.id = 2, .contact = 2, .name = "Smoke"}); // in alarm, no option on
    auto& contacts = sim->Add<busdev::DryContactSensor>(kSubnet, 50, 4);
    {
        auto lock = sim->Lock();
        contacts.contacts = {1, 1, 0, 0};
    }
    StartDevices();
    Open(1);
    Refresh();
    EXPECT_EQ(Status(1), "Smoke alarm");
    // With no home-page hooks, the page's own memo takes the window's line, prefixed "1.1,"
    // instead of a counter number.
    EXPECT_EQ(page->memo->toPlainText(),
              "1.1," + SensorAlarmStamp(clock.Now()) + ",Living room,Window:Window alarm");
    EXPECT_TRUE(sound.alarms.isEmpty()) << "sound option off";
    EXPECT_TRUE(Rows("Alarm_History", {"AlarmDescription"}).isEmpty());
}

TEST_F(ZoneSensors, ASoundNameOutsideTheSoundFolderIsNotPlayed) {
    WriteFile("alarm.wav", "RIFF");
    AddSensor({.sound = true});
    ASSERT_TRUE(LanguageFiles.NamesIni.WriteString("alarm_vol_file_name_five_in_one", "1-1", "../alarm.wav"));
    auto& contacts = sim->Add<busdev::DryContactSensor>(kSubnet, 50, 4);
    {
        auto lock = sim->Lock();
        contacts.contacts = {1, 0, 0, 0};
    }
    StartDevices();
    Open(1);
    Refresh();
    EXPECT_EQ(Status(0), "Window alarm");
    EXPECT_TRUE(sound.alarms.isEmpty());
}

// ---- Paging and failures -----------------------------------------------------------------

TEST_F(ZoneSensors, FiveSensorsMakeTwoPagesAndTheArrowsReadThePageShown) {
    // Ids 1 to 4 use contacts 1 to 4, and id 5 reuses contact 1. With four panels per page, five
    // sensors make two pages.
    for (int id = 1; id <= 5; ++id)
        AddSensor({.id = id, .contact = id <= 4 ? id : 1, .name = QString("S%1").arg(id)});
    sim->Add<busdev::DryContactSensor>(kSubnet, 50, 4);
    StartDevices();
    Open(1);
    for (int k = 0; k < 4; ++k)
        EXPECT_FALSE(Sensors().panSensor[size_t(k)]->isHidden());
    EXPECT_TRUE(Sensors().imgPRE_Sensor->isHidden());
    ASSERT_FALSE(Sensors().imgNext_Sensor->isHidden());
    EXPECT_EQ(Sensors().SensorPageCount(), 2);

    Click(Sensors().imgNext_Sensor);
    EXPECT_EQ(Sensors().lblSensorTitle[0]->text(), "S5");
    EXPECT_TRUE(Sensors().panSensor[1]->isHidden());
    EXPECT_FALSE(Sensors().imgPRE_Sensor->isHidden());
    EXPECT_TRUE(Sensors().imgNext_Sensor->isHidden());
    Flush();
    // The second page holds only S5, so one read goes out.
    EXPECT_EQ(Sent(0xDB00).size(), 1u) << "the arrow reads the page it shows";
    EXPECT_EQ(Status(0), "S5 OK");
    EXPECT_TRUE(page->timUpdateStatus->isActive());

    Click(Sensors().imgPRE_Sensor);
    EXPECT_EQ(Sensors().lblSensorTitle[0]->text(), "S1");
    Flush();
    // Going back reads the four panels of page one, adding 4 to the earlier 1.
    EXPECT_EQ(Sent(0xDB00).size(), 5u) << "dry contacts are read once per panel";
}

TEST_F(ZoneSensors, ASilentSensorKeepsItsDisplayAndARoomWithoutSensorsShowsNone) {
    AddSensor({});
    auto& contacts = sim->Add<busdev::DryContactSensor>(kSubnet, 50, 4);
    Room(2, 2);
    StartDevices();
    Open(1);
    Refresh();
    EXPECT_EQ(Status(0), "Window OK");
    // Silent, the device no longer answers, and SilentWaits() shortens the wait for it.
    contacts.behaviour = busdev::Behaviour::Silent;
    SilentWaits();
    {
        auto lock = sim->Lock();
        contacts.contacts = {1, 0, 0, 0};
    }
    Refresh();
    // Contact 1 now sits at 1, but no reply arrives, so the last status, OK, stays.
    EXPECT_EQ(Status(0), "Window OK");

    // Room 2 has no sensors, so every panel and both arrows are hidden.
    page->SelectRoom(2);
    for (QFrame* panel : Sensors().panSensor)
        EXPECT_TRUE(panel->isHidden());
    EXPECT_TRUE(Sensors().imgPRE_Sensor->isHidden());
    EXPECT_TRUE(Sensors().imgNext_Sensor->isHidden());
}

} // namespace
