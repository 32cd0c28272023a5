// The record dialog: which systems it offers, its messages, the rows it
// writes for lights, the AC panel, curtains and the music zone (one
// transaction: all or nothing), and a device that does not answer.
#include "zone_moods_test.h"

#include "pages/zone/zone_mood_record.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

using namespace zonetest;

namespace {

constexpr uint8_t kAcPanel = 40, kCurtains = 30, kSwitch = 31;
constexpr int kCurtainSystem = 4, kMusic = 7, kAc = 19;

class ZoneMoodRecord : public ZoneMoodsTest {
  protected:
    void SetUp() override {
        ZoneMoodsTest::SetUp();
        Systems(1, {kAc, kCurtainSystem, kMusic});
        AddLight({.id = 1, .channel = 1});
        AddLight({.id = 2, .channel = 3});
        Sql("insert into Address_Panel_with_AC_Of_Room (RoomID, SubNetID, DeviceID) values (1, ?, ?)",
            {int(kSubnet), int(kAcPanel)});
        // A curtain of the controller (type 7) with stop, one on a universal switch (type 2).
        Sql("insert into Address_Curtain_Of_Room (RoomID, ID, OrderID, SubNetID, DeviceID, "
            "CommandTypeForOpen,"
            " FirstParameterForOpen, FirstParameterForClose, FirstParameterForStop, EnabledStopFunction)"
            " values (1, 1, 1, ?, ?, 7, 1, 1, 1, 1)",
            {int(kSubnet), int(kCurtains)});
        Sql("insert into Address_Curtain_Of_Room (RoomID, ID, OrderID, SubNetID, DeviceID, "
            "CommandTypeForOpen,"
            " FirstParameterForOpen, FirstParameterForClose) values (1, 2, 2, ?, ?, 2, 21, 22)",
            {int(kSubnet), int(kSwitch)});
        NuvoTables();
    }
    // Devices as the room stands: channel 1 at 40, channel 3 off; the AC on in
    // heat mode at 21 with fan 2; the zone on source 2 at volume 33, playing.
    void StartRoom(bool acAnswers = true) {
        auto& dimmer = Dimmer(12, 4);
        dimmer.levels = {40, 90, 0, 70};
        if (acAnswers) {
            auto& ac = sim->Add<busdev::AcPanel>(kSubnet, kAcPanel);
            ac.power = 1;
            ac.mode = 1;
            ac.fan = 2;
            ac.heat = 21;
        }
        auto& gateway = Gateway();
        gateway.source = 2;
        gateway.volume = 33;
        StartDevices();
    }
    void OpenDialog(int room = 1) {
        dialog = std::make_unique<TfrmSaveCurrentMood>(Context());
        dialog->InitRoom(room, "Living room");
        ShowActive(dialog.get());
    }
    void Tick(std::initializer_list<QCheckBox*> boxes) {
        for (QCheckBox* box : boxes)
            box->click();
    }
    // Chooses a curtain's operation as the user does: the row, then the list.
    void Choose(int row, int operation) {
        dialog->strgrdCurtain->setCurrentCell(row, TfrmSaveCurrentMood::kOperation);
        dialog->cboCurtain->setCurrentIndex(dialog->cboCurtain->findData(operation));
        dialog->cboCurtainChange();
    }
    // The memo's lines, oldest first (the memo shows the newest on top).
    QStringList Lines() const {
        QStringList lines = dialog->memo->toPlainText().split('\n', Qt::SkipEmptyParts);
        std::reverse(lines.begin(), lines.end());
        return lines;
    }
    QStringList CommandRows() const {
        return Rows("Mood_Commands",
                    {"RoomID", "MoodID", "ObjectID", "OrderID", "SubNetID", "DeviceID", "CommandTypeID",
                     "FirstParameter", "SecondParameter", "ThirdParameter", "DelayMS"},
                    "ObjectID");
    }
    void TearDown() override {
        dialog.reset();
        ZoneMoodsTest::TearDown();
    }
    std::unique_ptr<TfrmSaveCurrentMood> dialog;
};

TEST_F(ZoneMoodRecord, RecordsLightsAcCurtainAndMusicInOrder) {
    AddMood(1, 1, "Relax");
    AddMood(1, 3, "Party");
    StartRoom();
    OpenDialog();
    for (QCheckBox* box : {dialog->chkLighting, dialog->chkAC, dialog->chkMusic, dialog->chkCurtain})
        EXPECT_FALSE(box->isHidden()) << box->objectName().toStdString();
    Tick({dialog->chkLighting, dialog->chkAC, dialog->chkMusic, dialog->chkCurtain});
    EXPECT_FALSE(dialog->panCurtain->isHidden());
    Choose(1, TfrmSaveCurrentMood::kClose);
    Choose(2, TfrmSaveCurrentMood::kNotRecorded);
    dialog->editMoodName->setText("  Evening ");
    dialog->imgStartToRecordClick();

    EXPECT_EQ(Lines(), QStringList{"1.Successfully Record!"});
    EXPECT_TRUE(dialog->DataChangedMarked());
    // After moods 1 and 3 comes 4; the name is stored trimmed.
    EXPECT_EQ(Rows("Mood", {"MoodID", "MoodName", "IsRecordMood"}, "MoodID").last(), "4|Evening|1");
    // Every row: OrderID = ObjectID, no delay. Lights (type 4, channel, level),
    // the AC in heat (power, mode, fan, heating set point), the closing curtain.
    EXPECT_EQ(CommandRows(),
              (QStringList{"1|4|1|1|1|12|4|1|40|0|0", "1|4|2|2|1|12|4|3|0|0|0", "1|4|3|3|1|40|10|3|1|0|0",
                           "1|4|4|4|1|40|10|6|1|0|0", "1|4|5|5|1|40|10|5|2|0|0", "1|4|6|6|1|40|10|7|21|0|0",
                           "1|4|7|7|1|30|7|1|2|0|0"}));
    EXPECT_EQ(Rows("Mood_Music_Record",
                   {"RoomID", "MoodID", "ZoneID", "ZonePowerStatus", "SourceID", "VOL", "PlayStatus"}),
              QStringList{"1|4|1|1|2|33|2"});
}

// What the AC and the curtains write for their states.
struct AcCurtainCase {
    const char* name;
    int power, mode;
    int curtain, operation; // grid row and its operation
    QStringList rows;       // CommandTypeID|FirstParameter|SecondParameter from ObjectID 1
};

void PrintTo(const AcCurtainCase& c, std::ostream* os) {
    *os << c.name;
}

class ZoneMoodRecordRows : public ZoneMoodRecord, public ::testing::WithParamInterface<AcCurtainCase> {};

TEST_P(ZoneMoodRecordRows, WritesTheRowsOfTheState) {
    const AcCurtainCase& c = GetParam();
    Dimmer(12, 4);
    auto& ac = sim->Add<busdev::AcPanel>(kSubnet, kAcPanel);
    ac.power = uint8_t(c.power);
    ac.mode = uint8_t(c.mode);
    ac.fan = 3;
    ac.cool = 23;
    StartDevices();
    OpenDialog();
    Tick({dialog->chkAC, dialog->chkCurtain});
    Choose(1, TfrmSaveCurrentMood::kNotRecorded);
    Choose(2, TfrmSaveCurrentMood::kNotRecorded);
    if (c.curtain) Choose(c.curtain, c.operation);
    dialog->editMoodName->setText("State");
    dialog->imgStartToRecordClick();
    EXPECT_EQ(Rows("Mood_Commands", {"CommandTypeID", "FirstParameter", "SecondParameter"}, "ObjectID"),
              c.rows);
    EXPECT_EQ(Rows("Mood_Commands", {"ObjectID", "OrderID"}, "ObjectID").size(), c.rows.size());
}

INSTANTIATE_TEST_SUITE_P(
    States, ZoneMoodRecordRows,
    ::testing::Values(
        AcCurtainCase{"AcOff", 0, 1, 0, 0, {"10|3|0"}},
        AcCurtainCase{"AcCool", 1, 0, 0, 0, {"10|3|1", "10|6|0", "10|5|3", "10|4|23"}},
        AcCurtainCase{"AcFanModeHasNoSetPoint", 1, 2, 0, 0, {"10|3|1", "10|6|2", "10|5|3"}},
        AcCurtainCase{"ControllerStops", 0, 0, 1, TfrmSaveCurrentMood::kStop, {"10|3|0", "7|1|0"}},
        AcCurtainCase{"SwitchOpens", 0, 0, 2, TfrmSaveCurrentMood::kOpen, {"10|3|0", "2|21|255"}},
        AcCurtainCase{"SwitchCloses", 0, 0, 2, TfrmSaveCurrentMood::kClose, {"10|3|0", "2|22|0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZoneMoodRecord, ZoneOffRecordsPowerOffAndNoPlayStatus) {
    Dimmer(12, 4);
    auto& gateway = Gateway();
    gateway.on = false;
    StartDevices();
    OpenDialog();
    Tick({dialog->chkMusic});
    dialog->editMoodName->setText("Quiet");
    dialog->imgStartToRecordClick();
    EXPECT_EQ(Rows("Mood_Music_Record", {"ZoneID", "ZonePowerStatus", "PlayStatus"}), QStringList{"1|0|255"});
    EXPECT_TRUE(Rows("Mood_Commands", {"ObjectID"}).isEmpty());
}

TEST_F(ZoneMoodRecord, AFailureInTheMiddleLeavesNothing) {
    // Rows an older program left for MoodID 1 do not join the new mood either.
    AddMoodRow(1, 1, 9, {.device = 99, .type = 4});
    StartRoom();
    // The third command row cannot be written.
    Sql("create trigger refuse before insert on Mood_Commands when new.ObjectID = 3 and new.MoodID = 1"
        " begin select raise(abort, 'disk full'); end");
    OpenDialog();
    Tick({dialog->chkLighting, dialog->chkAC, dialog->chkMusic});
    dialog->editMoodName->setText("Evening");
    dialog->imgStartToRecordClick();
    EXPECT_EQ(Lines(), QStringList{"1.Unsuccessfully Record: disk full"});
    EXPECT_FALSE(dialog->DataChangedMarked());
    EXPECT_EQ(MoodKeys(), QStringList{"Mood_Commands:1|1"});
    EXPECT_TRUE(dialog->imgStartToRecord->isEnabled());
}

TEST_F(ZoneMoodRecord, ASilentAcPanelWritesNothing) {
    StartRoom(/*acAnswers=*/false);
    // One wait for the lights' answers (a second) and the silent panel's sends.
    bus::Timing().ReplyTimeoutMs = 1000;
    OpenDialog();
    Tick({dialog->chkLighting, dialog->chkAC});
    dialog->editMoodName->setText("Evening");
    dialog->imgStartToRecordClick();
    EXPECT_EQ(Lines(), QStringList{"1.Unsuccessfully Record!"});
    EXPECT_TRUE(MoodKeys().isEmpty());
}

// The dialog's messages before anything is read.
struct MessageCase {
    const char* name;
    bool roomHasSystems;
    bool tick;
    const char* typed;
    QStringList lines;
};

void PrintTo(const MessageCase& c, std::ostream* os) {
    *os << c.name;
}

class ZoneMoodRecordMessages : public ZoneMoodRecord, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(ZoneMoodRecordMessages, TellsWhatIsMissing) {
    const MessageCase& c = GetParam();
    AddMood(1, 1, "Relax");
    StartRoom();
    OpenDialog(c.roomHasSystems ? 1 : 2);
    if (c.tick) Tick({dialog->chkLighting});
    dialog->editMoodName->setText(c.typed);
    dialog->imgStartToRecordClick();
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_EQ(MoodKeys(), QStringList{"Mood:1|1"});
    EXPECT_TRUE(dialog->imgStartToRecord->isEnabled());
    Flush();
    EXPECT_TRUE(Sent(0x0033).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Messages, ZoneMoodRecordMessages,
    ::testing::Values(
        MessageCase{
            "NoSystem",
            false,
            false,
            "Evening",
            {"1.Current room do not exist any system which can be recoraded!", "2.Unsuccessfully Record!"}},
        MessageCase{"NothingTicked",
                    true,
                    false,
                    "Evening",
                    {"1.Please select systems that you want to record!", "2.Unsuccessfully Record!"}},
        MessageCase{"EmptyName", true, true, "", {"1.Please type mood name!"}},
        MessageCase{"BlankName", true, true, "   ", {"1.Please type mood name!"}},
        MessageCase{"DuplicateName", true, true, " Relax ", {"1.The mood name has already existed!"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
