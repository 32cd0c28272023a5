// The curtains, on/off devices and sensors of the device configuration page:
// their stores (next IDs, curtain commands and run times, a device deleted
// with its on and off rows, sensor types and input rules, the sound file
// kept inside "wav"), their dialogs' database effects and refusals, and the
// three panels on the page.
#include "../settings_test.h"

#include "settings/features/curtain_dialog.h"
#include "settings/features/curtain_panel.h"
#include "settings/features/curtain_store.h"
#include "settings/features/device_config_page.h"
#include "settings/features/onoff_dialog.h"
#include "settings/features/onoff_panel.h"
#include "settings/features/onoff_store.h"
#include "settings/features/sensor_dialogs.h"
#include "settings/features/sensor_panels.h"
#include "settings/features/sensor_store.h"
#include "settings/objects/command_rows_panel.h"

#include "core/data/file_save.h"
#include "core/ui/definition_lists.h"
#include "core/ui/language_files.h"
#include "core/ui/string_grid.h"
#include "tests/support/full_disk.h"
#include "tests/support/touch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <optional>

using settings::Curtain;
using settings::CurtainCommand;
using settings::SensorInputError;
using settingstest::SettingsTest;

namespace {

const QByteArray kTexts = "[DBSystem]\n00001=Lighting\n00004=Curtain\n00005=Fan\n00021=Sensor\n"
                          "00029=Four-input sensor\n[SettingsForPIRSensor]\n00001=Yes\n00002=No\n"
                          "[define_yes_no]\n0=No\n1=Yes\n";

// Each test starts from this fixture's database. Room 1 holds curtains 1 and 3, on/off devices 1
// and 2 of kind 5 and 5 of kind 13, and sensors 2 (type 0) and 6 (type 1). Room 2 holds only
// sensor 9. Room 3, "Empty", holds nothing, so anything added there gets ID 1.
class DeviceKinds : public SettingsTest {
  protected:
    // The base setup runs first, so the language text and every statement below go into what it
    // has prepared.
    void SetUp() override {
        SettingsTest::SetUp();
        // The second text supplies the names. It has the three room names, the name "Drapes" for
        // curtain key "1-1", the three texts of on/off device 1 of kind 5 in room 1 under the
        // "room-kind-id-R/O/F" keys that OnOffNameKey builds, and the name "Door" for sensor key
        // "1-2".
        OpenLanguageText(settingstest::kTexts + kTexts,
                         "[DBRoom]\n00001=Hall\n00002=Den\n00003=Empty\n[CurtainName_Of_Room]\n1-1=Drapes\n"
                         "[Address_OtherOnOffDevices_Of_Room]\n1-5-1-R=Ceiling fan\n1-5-1-O=Spin\n"
                         "1-5-1-F=Stop\n[SensorNameOfRoom]\n1-2=Door\n");
        // The column defaults to 0, so every sensor row inserted without a type reads back as the
        // multi-sensor type; the rows below give only sensor 6 type 1. The store tests expect type
        // 0 for kMultiSensorType and type 1 for kFourInputType.
        Sql("alter table Address_Sensor_Of_Room add SensorTypeID INTEGER DEFAULT 0 NOT NULL");
        // Kind 29 needs its own System row so the page can offer "Four-input sensor"; only room 1
        // is linked to it below.
        Sql("insert into System (ID, RemarkLanguage1) values (29, 'Four-input sensor')");
        // Room 1 is linked to kinds 4, 5, 21 and 29 and room 3 to kinds 4 and 5; room 2 gets no
        // kinds. Curtain 3 has a close run time of 5000 s and an OrderID of 9, which the modify
        // tests expect to come back as 3600 and 9. Sensor 6 is the only four-input sensor.
        SqlAll(
            {"insert into Room (ID, PicName, OrderID, RemarkLanguage1) values (1, 'a.jpg', 1, 'Hall'), "
             "(2, 'b.jpg', 2, 'Den'), (3, 'c.jpg', 3, 'Empty')",
             "insert into System_Of_Room (RoomID, SystemID) values (1, 4), (1, 5), (1, 21), (1, 29), "
             "(3, 4), (3, 5)",
             // Curtain 1: open type 4 with 75 s, close type 7, no stop; curtain 3: a stop of type 6.
             "insert into Address_Curtain_Of_Room (RoomID, ID, OrderID, SubNetID, DeviceID, "
             "CommandTypeForOpen, FirstParameterForOpen, SecondParameterForOpen, ThirdParameterForOpen, "
             "CommandTypeForClose, FirstParameterForClose, SecondParameterForClose, ThirdParameterForClose, "
             "EnabledStopFunction, CommandTypeForStop, FirstParameterForStop, SecondParameterForStop, "
             "ThirdParameterForStop) values "
             "(1, 1, 1, 1, 30, 4, 1, 100, 75, 7, 1, 2, 0, 0, 3, 0, 0, 0), "
             "(1, 3, 9, 1, 31, 7, 2, 1, 3600, 2, 5, 1, 5000, 1, 6, 0, 0, 65)",
             "insert into Address_OtherOnOffDevices_Of_Room (RoomID, SystemID, ID) values (1, 5, 1), "
             "(1, 5, 2), (1, 13, 5)",
             "insert into Address_Sensor_Of_Room (RoomID, ID, SubNetID, DeviceID, ContactNo, NC, OrderID, "
             "EnabledMsgAlarm, EnabledSaveAlarmLogToDB, EnabledVOLAlarm, SensorTypeID) values "
             "(1, 2, 1, 50, 1, 1, 1, 1, 1, 0, 0), (1, 6, 1, 52, 3, 0, 2, 0, 0, 0, 1), "
             "(2, 9, 1, 51, 4, 0, 1, 0, 0, 0, 0)"});
        // The key columns name the owner of each command row. The "ID" column in later Rows
        // queries is therefore the device's ID: device 1 of kind 5 owns one ON row and two OFF
        // rows, and device 2 owns one ON row.
        AddCommandRows("OnOffDevice_Object_ON", {"RoomID", "SystemID", "ID"}, {1, 5, 1}, {{1, 20, 0, 1}});
        AddCommandRows("OnOffDevice_Object_Off", {"RoomID", "SystemID", "ID"}, {1, 5, 1},
                       {{1, 20, 0, 2}, {1, 20, 0, 3}});
        AddCommandRows("OnOffDevice_Object_ON", {"RoomID", "SystemID", "ID"}, {1, 5, 2}, {{1, 21, 0, 4}});
    }
    // findText gives -1 for a text that is not in the list, and setCurrentIndex(-1) clears the
    // choice, so a missing text leaves nothing chosen rather than keeping the old entry.
    static void Choose(QComboBox* combo, const QString& text) {
        combo->setCurrentIndex(combo->findText(text));
    }
    // Only the index is set, so each click handler is called by hand right after its choice. The
    // room is handled before the kind, as a user's clicks would do it.
    static void Show(TfrmSettingsForZoneConfig& p, const QString& room, const QString& kind) {
        Choose(p.cboZoneName, room);
        p.cboZoneNameClick();
        Choose(p.cboDevice, kind);
        p.cboDeviceClick();
    }
    // The dialogs write their refusals into the child named "memo". The tests match its lines,
    // such as "1.The save failed: ".
    QString Memo(QWidget* p) { return Find<QPlainTextEdit>(p, "memo")->toPlainText(); }
    // Each row comes back as its 17 columns joined by "|" in the order listed here, sorted by ID.
    // The open, close and stop groups each hold type, first, second and third parameter, and the
    // stop group is preceded by EnabledStopFunction.
    QStringList CurtainRows(const QString& where = "RoomID = 1") {
        return SelectRows("Address_Curtain_Of_Room where " + where,
                          "ID, OrderID, SubNetID, DeviceID, CommandTypeForOpen, FirstParameterForOpen, "
                          "SecondParameterForOpen, ThirdParameterForOpen, CommandTypeForClose, "
                          "FirstParameterForClose, SecondParameterForClose, ThirdParameterForClose, "
                          "EnabledStopFunction, CommandTypeForStop, FirstParameterForStop, "
                          "SecondParameterForStop, ThirdParameterForStop",
                          "ID");
    }
};

// ---- Stores ------------------------------------------------------------------------------

TEST_F(DeviceKinds, CurtainsAreNumberedPerRoomAndWriteNoStopCommandWithoutAStopAction) {
    // Room 1 already holds curtains 1 and 3, so a new curtain takes the highest ID plus one (4),
    // not the free 2. Its OrderID is also 4.
    Curtain c;
    c.RoomID = 1;
    c.SubNetID = 1;
    c.DeviceID = 32;
    // 5000 s is written as 3600, the longest run time stored.
    c.open = {7, 1, 1, 5000}; // run time capped
    c.close = {2, 4, 0, 20};
    c.stop = {7, 1, 0, 30}; // held by the fields, but the curtain has no stop
    // InsertCurtain returns the new ID; the same curtain in room 2, which has none, gets ID 1.
    EXPECT_EQ(settings::InsertCurtain(PanelDb(), c), 4);
    c.RoomID = 2;
    EXPECT_EQ(settings::InsertCurtain(PanelDb(), c), 1);
    // stopEnabled was left off, so the stop columns hold 0 and then 3, 0, 0, 0, not the 7, 1, 0,
    // 30 in c.stop.
    EXPECT_EQ(CurtainRows("RoomID = 1 and ID = 4"), QStringList{"4|4|1|32|7|1|1|3600|2|4|0|20|0|3|0|0|0"});
    // Modifying keeps OrderID and writes the stop command once it is enabled.
    c = *settings::ReadCurtain(PanelDb(), 1, 3);
    // Curtain 3 was inserted with EnabledStopFunction 1 and stop 6, 0, 0, 65, and ReadCurtain maps
    // those columns back into the struct.
    EXPECT_TRUE(c.stopEnabled);
    EXPECT_EQ(c.stop, (CurtainCommand{6, 0, 0, 65}));
    c.stop = {2, 9, 1, 0};
    c.DeviceID = 33;
    // The update keeps OrderID 9 and also caps the stored close run time of 5000 to 3600 on the
    // way back.
    EXPECT_TRUE(settings::UpdateCurtain(PanelDb(), c));
    EXPECT_EQ(CurtainRows("RoomID = 1 and ID = 3"), QStringList{"3|9|1|33|7|2|1|3600|2|5|1|3600|1|2|9|1|0"});
    c.ID = 99; // no such curtain
    // With no row for ID 99, UpdateCurtain reports false.
    EXPECT_FALSE(settings::UpdateCurtain(PanelDb(), c));
    EXPECT_TRUE(settings::DeleteCurtain(PanelDb(), 1, 3));
    // Deleting curtain 3 leaves curtains 1 and 4 in room 1.
    EXPECT_EQ(settings::ReadCurtains(PanelDb(), 1).size(), 2u);
}

TEST_F(DeviceKinds, RunTimesAndTypedNumbers) {
    // The text is minutes and seconds with no zero padding, so 65 reads "1:5". Times above 3600
    // are capped first, so 5000 reads "60:0" like 3600.
    const std::pair<int, const char*> times[] = {{75, "1:15"},   {65, "1:5"},    {0, "0:0"},
                                                 {3600, "60:0"}, {5000, "60:0"}, {59, "0:59"}};
    for (const auto& [seconds, text] : times)
        EXPECT_EQ(settings::CurtainRunTimeText(seconds), text) << seconds;
    // Spaces around the digits are accepted. Values outside 0..254, signs that make the value
    // negative, fractions, letters and the empty string all give no value.
    const std::pair<const char*, bool> bytes[] = {{"0", true},    {"254", true}, {" 12 ", true},
                                                  {"255", false}, {"-1", false}, {"x", false},
                                                  {"", false},    {"1.5", false}};
    for (const auto& [text, ok] : bytes)
        EXPECT_EQ(settings::ParseIntInRange(text, 0, 254).has_value(), ok) << text;
    // "-3" is read, but "-1" gives no value, so -1 is one whole number this parser refuses.
    EXPECT_EQ(settings::ParseWholeNumber("-3"), -3);
    EXPECT_FALSE(settings::ParseWholeNumber("-1"));
}

TEST_F(DeviceKinds, OnOffDevicesAreNumberedPerRoomAndKindAndGoWithTheirRows) {
    // Numbering runs per room and kind. Kind 5 in room 1 holds 1 and 2, so it gets 3. Kind 14
    // holds none and gets 1; the ID 5 of kind 13 does not count.
    EXPECT_EQ(settings::InsertOnOffDevice(PanelDb(), 1, 5), 3);
    EXPECT_EQ(settings::InsertOnOffDevice(PanelDb(), 1, 14), 1);
    EXPECT_EQ(settings::ReadOnOffDevices(PanelDb(), 1, 5), (std::vector<int>{1, 2, 3}));
    // The key is room, kind and device ID joined by "-", followed by R for the name, O for the on
    // text and F for the off text.
    EXPECT_EQ(settings::OnOffNameKey(3, 12, 3, settings::OnOffText::Name), "3-12-3-R");
    EXPECT_EQ(settings::OnOffNameKey(3, 12, 3, settings::OnOffText::On), "3-12-3-O");
    EXPECT_EQ(settings::OnOffNameKey(3, 12, 3, settings::OnOffText::Off), "3-12-3-F");
    // Only these listed kinds are checked; the kind numbers the fixture uses for curtains (4),
    // sensors (21, 29) and lighting (1) are among those refused.
    for (const int kind : {1, 2, 3, 4, 7, 19, 20, 21, 29, 0})
        EXPECT_FALSE(settings::IsOnOffKind(kind)) << kind;
    for (const int kind : {5, 6, 8, 12, 22, 30})
        EXPECT_TRUE(settings::IsOnOffKind(kind)) << kind;

    // A refused delete of the device leaves its rows too.
    Sql("create trigger refuse before delete on Address_OtherOnOffDevices_Of_Room "
        "begin select raise(abort, 'refused'); end");
    // The trigger aborts any delete from the device table. The device and its ON and OFF rows go
    // together, so with the device refused, all three of its command rows are still there.
    EXPECT_FALSE(settings::DeleteOnOffDevice(PanelDb(), 1, 5, 1));
    EXPECT_EQ(Rows("OnOffDevice_Object_ON", {"ID"}, "ID"), (QStringList{"1", "2"}));
    EXPECT_EQ(Rows("OnOffDevice_Object_Off", {"ID"}).size(), 2);
    Sql("drop trigger refuse");
    // With the trigger dropped, the device and all three of its rows go.
    EXPECT_TRUE(settings::DeleteOnOffDevice(PanelDb(), 1, 5, 1));
    EXPECT_EQ(Rows("OnOffDevice_Object_ON", {"ID"}), QStringList{"2"}); // the other device's row stays
    EXPECT_EQ(Rows("OnOffDevice_Object_Off", {"ID"}), QStringList{});
    // Device 3, added above, stays with device 2; IDs are not renumbered after a delete.
    EXPECT_EQ(settings::ReadOnOffDevices(PanelDb(), 1, 5), (std::vector<int>{2, 3}));
}

TEST_F(DeviceKinds, SensorIDsAreUniqueWithinTheRoomAcrossBothTypes) {
    settings::Sensor s;
    s.RoomID = 1;
    s.SubNetID = 1;
    s.DeviceID = 50;
    s.ContactNo = 2;
    s.DeviceRemark = "Window";
    // The next ID is taken over both sensor types in the room: 6 is the highest, so the new one
    // gets 7.
    EXPECT_EQ(settings::InsertSensor(PanelDb(), s), 7); // highest of the room is 6 (a four-input one)
    s.RoomID = 3;
    EXPECT_EQ(settings::InsertSensor(PanelDb(), s), 1);
    s.SensorTypeID = settings::kFourInputType;
    // NC 1 is not written for a four-input sensor, and neither is the remark. The row below reads
    // "2||1|", with NC and DeviceRemark empty.
    s.NC = 1; // not written for a four-input sensor
    EXPECT_EQ(settings::InsertSensor(PanelDb(), s), 2);
    // A multi-sensor stored with no NC set reads -1 here.
    EXPECT_EQ(
        SelectRows("Address_Sensor_Of_Room where RoomID = 3", "ID, NC, SensorTypeID, DeviceRemark", "ID"),
        (QStringList{"1|-1|0|Window", "2||1|"}));
    // Room 1's multi-sensors are 2 and the new 7; its only four-input sensor is 6.
    EXPECT_EQ(settings::ReadSensors(PanelDb(), 1, settings::kMultiSensorType).size(), 2u);
    EXPECT_EQ(settings::ReadSensors(PanelDb(), 1, settings::kFourInputType).size(), 1u);
    // Deleting needs no type.
    EXPECT_TRUE(settings::DeleteSensor(PanelDb(), 1, 6));
    EXPECT_TRUE(settings::ReadSensors(PanelDb(), 1, settings::kFourInputType).empty());
}

// Each case breaks exactly one field, and the error names that field. Subnet and device must be in
// 0..254. Contact must be a whole number that is not negative; "9" passes. Order may be empty or
// any whole number but -1, so "-3" passes.
TEST_F(DeviceKinds, SensorInputRulesInTheirOrder) {
    struct Case {
        settings::SensorInput input;
        SensorInputError expected;
    };
    const Case cases[] = {
        {{"0", "254", "9", "-3"}, SensorInputError::None},
        {{"254", "0", "4", ""}, SensorInputError::None},
        {{"255", "1", "1", "1"}, SensorInputError::Subnet},
        {{"1", "255", "1", "1"}, SensorInputError::Device},
        {{"1", "-1", "1", "1"}, SensorInputError::Device},
        {{"1", "1", "one", "1"}, SensorInputError::Contact},
        {{"1", "1", "-1", "1"}, SensorInputError::Contact},
        {{"1", "1", "1", "-1"}, SensorInputError::Order},
        {{"1", "1", "1", "x"}, SensorInputError::Order},
    };
    for (const Case& c : cases)
        EXPECT_EQ(settings::CheckSensorInput(c.input), c.expected)
            << c.input.subnet.toStdString() << " " << c.input.device.toStdString() << " "
            << c.input.contact.toStdString() << " " << c.input.order.toStdString();
}

// AddSoundFile only records the copy in a FileSet, and Commit writes it. Both must succeed for the
// lambda to report true.
TEST_F(DeviceKinds, ASoundFileIsCopiedOnlyInsideItsFolder) {
    WriteFile("in/bell.wav", "new");
    WriteFile("wav/old.wav", "old");
    const QString wav = Path("wav");
    const auto copySound = [&](const QString& source, const QString& name, bool overwrite) {
        data::FileSet files;
        return settings::AddSoundFile(files, source, wav, name, overwrite) && files.Commit();
    };
    // A name with "..", either kind of slash, or no text at all is refused before anything is
    // written, so no file appears next to "wav".
    for (const char* bad : {"../escape.wav", "..", "a/b.wav", "a\\b.wav", ""})
        EXPECT_FALSE(copySound(Path("in/bell.wav"), bad, true)) << bad;
    EXPECT_FALSE(QFile::exists(Path("escape.wav")));
    EXPECT_TRUE(copySound(Path("in/bell.wav"), "bell.wav", true));
    EXPECT_EQ(ReadFile("wav/bell.wav"), "new");
    // Without overwrite, an existing file of that name is kept and the call still succeeds.
    EXPECT_TRUE(copySound(Path("in/bell.wav"), "old.wav", false));
    EXPECT_EQ(ReadFile("wav/old.wav"), "old"); // kept
    EXPECT_TRUE(copySound(Path("in/bell.wav"), "old.wav", true));
    EXPECT_EQ(ReadFile("wav/old.wav"), "new"); // replaced
    // A source that is not there makes the copy fail.
    EXPECT_FALSE(copySound(Path("in/missing.wav"), "missing.wav", true));
}

// ---- The curtain dialog ------------------------------------------------------------------

TEST_F(DeviceKinds, ANewCurtainWithoutTypesSendsNothingAndItsAddressIsChecked) {
    // InitDialog takes the mode, room ID, curtain name, curtain ID and room name. In add mode no
    // ID is shown, and the stop group stays hidden until the stop box is checked.
    auto& d = Open<TfrmSettings_Curtain_Setup>();
    d.InitDialog(TfrmSettings_Curtain_Setup::kAdd, 3, {}, 0, "Empty");
    EXPECT_FALSE(d.lblCurCurtainIDValue->isVisible());
    EXPECT_FALSE(d.groups[2].group->isVisible());
    EXPECT_EQ(d.groups[0].cboType->count(), 3); // universal switch, nothing, curtain
    d.editDeviceName->setText("Blind");
    d.seSubnetID->setText("255");
    // 255 is outside the subnet range, so the save is refused with the memo's line and the focus
    // goes to the field to correct.
    EXPECT_FALSE(d.Save());
    EXPECT_TRUE(Memo(&d).contains("Please enter a whole number."));
    EXPECT_TRUE(d.seSubnetID->hasFocus());
    d.seSubnetID->setText("1");
    d.groups[0].seSecondPara->setText("300"); // on screen while no type is chosen
    // The second parameter is checked whenever its field is on screen; 300 is refused.
    EXPECT_FALSE(d.Save());
    EXPECT_TRUE(d.groups[0].seSecondPara->hasFocus());
    d.groups[0].seSecondPara->setText("0");
    // The hidden stop group's fields do not count.
    d.groups[2].seFirstPara->setText("999");
    d.groups[0].seMinute->setText("1");
    d.groups[0].seSecond->setText("5");
    // Nothing counts as changed until a save succeeds.
    EXPECT_FALSE(d.DataChangedMarked());
    EXPECT_TRUE(d.Save());
    EXPECT_TRUE(d.DataChangedMarked());
    EXPECT_FALSE(d.isVisible());
    // No type chosen stores 3 with zero parameters in the open and close groups, and the stop is
    // written as 3, 0, 0, 0 since it is not enabled. The open run time is 1 min 5 s, giving 65.
    // The device ID was never typed and reads 0.
    EXPECT_EQ(CurtainRows("RoomID = 3"), QStringList{"1|1|1|0|3|0|0|65|3|0|0|0|0|3|0|0|0"});
    // The name goes to the names file under "room-id", here "3-1".
    EXPECT_EQ(Context().Name("CurtainName_Of_Room", "3-1"), "Blind");
}

TEST_F(DeviceKinds, CurtainTypesPickTheirSecondParameterAndItsDefault) {
    auto& d = Open<TfrmSettings_Curtain_Setup>();
    d.InitDialog(TfrmSettings_Curtain_Setup::kAdd, 3, {}, 0, "Empty");
    auto& open = d.groups[0];
    auto& close = d.groups[1];
    Choose(open.cboType, "Curtain");
    // Choosing "Curtain" swaps the second parameter's field for the status list and hides the run
    // time.
    EXPECT_TRUE(open.cboCurtainStatus->isVisible());
    EXPECT_FALSE(open.seSecondPara->isVisible());
    EXPECT_FALSE(open.seMinute->isVisible()); // no run time for the offered types
    EXPECT_EQ(open.lblHintFirstPara->text(), GetParameterCaption(7, 1));
    Choose(close.cboType, "Universal switch");
    EXPECT_TRUE(close.cboUniversalSwitch->isVisible());
    EXPECT_FALSE(close.cboCurtainStatus->isVisible());
    close.seSecondPara->setText("x"); // hidden: not checked, not read
    // Checking the stop box shows the stop group, and from then on its fields are read.
    d.chkExist->setChecked(true);
    EXPECT_TRUE(d.groups[2].group->isVisible());
    Choose(d.groups[2].cboType, "Curtain");
    Choose(d.groups[2].cboCurtainStatus, "Stop");
    d.groups[2].seMinute->setText("9"); // hidden once a type is chosen: no run time
    EXPECT_TRUE(d.Save());
    // Type 7 without a status stores 2, type 2 without a switch status 0.
    EXPECT_EQ(CurtainRows("RoomID = 3"), QStringList{"1|1|0|0|7|0|2|0|2|0|0|0|1|7|0|0|0"});
}

TEST_F(DeviceKinds, ModifyingACurtainShowsItsCommandsAndWritesRunTimesBackCapped) {
    auto& d = Open<TfrmSettings_Curtain_Setup>();
    // In modify mode the dialog reads curtain 3 from the database. The name comes from the
    // argument, not from the names file.
    d.InitDialog(TfrmSettings_Curtain_Setup::kModify, 1, "Big", 3, "Hall");
    EXPECT_TRUE(d.lblCurCurtainIDValue->isVisible());
    EXPECT_EQ(d.lblCurCurtainIDValue->text(), "3");
    EXPECT_EQ(d.editDeviceName->text(), "Big");
    EXPECT_EQ(d.groups[0].cboType->currentText(), "Curtain");
    // Curtain 3's open command is type 7 with second parameter 1, which shows as "Open".
    EXPECT_EQ(d.groups[0].cboCurtainStatus->currentText(), "Open");
    // 3600 s shows as 60 minutes and 0 seconds.
    EXPECT_EQ(d.groups[0].seMinute->text(), "60");
    EXPECT_EQ(d.groups[0].seSecond->text(), "0");
    EXPECT_EQ(d.groups[1].cboType->currentText(), "Universal switch");
    // Type 2 with second parameter 1 shows as "On".
    EXPECT_EQ(d.groups[1].cboUniversalSwitch->currentText(), "On");
    // 5000 s shows its whole minutes, 83.
    EXPECT_EQ(d.groups[1].seMinute->text(), "83"); // 5000 s
    EXPECT_TRUE(d.chkExist->isChecked());
    EXPECT_EQ(d.groups[2].cboType->currentIndex(), -1); // type 6 is not offered
    // Unchecking the stop function writes 3, 0, 0, 0 whatever the stop fields hold.
    d.groups[2].seFirstPara->setText("77");
    d.chkExist->setChecked(false);
    // The open and close commands are saved as shown, so the close run time goes back as 3600, not
    // 5000. OrderID 9 and the subnet are kept.
    EXPECT_TRUE(d.Save());
    EXPECT_EQ(CurtainRows("RoomID = 1 and ID = 3"), QStringList{"3|9|1|31|7|2|1|3600|2|5|1|3600|0|3|0|0|0"});
    EXPECT_EQ(Context().Name("CurtainName_Of_Room", "1-3"), "Big");
}

TEST_F(DeviceKinds, AStoredRunTimeShowsItsWholeMinutesAndIsSavedBackCapped) {
    struct Case {
        int stored;
        const char* minutes;
        const char* seconds;
        int saved;
    };
    // The minutes are the stored seconds divided by 60 and the seconds are the remainder, both
    // shown uncapped. The value saved is capped at 3600. For example, 15359 shows as 255:59 and
    // saves as 3600, while 3599 saves unchanged.
    const Case cases[] = {{65, "1", "5", 65},       {3599, "59", "59", 3599}, {3600, "60", "0", 3600},
                          {6000, "100", "0", 3600}, {7200, "120", "0", 3600}, {15359, "255", "59", 3600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Sql("update Address_Curtain_Of_Room set ThirdParameterForOpen = ? where RoomID = 1 and ID = 3",
            {c.stored});
        // A new dialog is opened for each case, so each one reads the value just stored.
        auto& d = Open<TfrmSettings_Curtain_Setup>();
        d.InitDialog(TfrmSettings_Curtain_Setup::kModify, 1, "Big", 3, "Hall");
        EXPECT_EQ(d.groups[0].seMinute->text(), c.minutes);
        EXPECT_EQ(d.groups[0].seSecond->text(), c.seconds);
        EXPECT_TRUE(d.Save());
        EXPECT_EQ(SqlValue("select ThirdParameterForOpen from Address_Curtain_Of_Room where RoomID = 1 and "
                           "ID = 3")
                      .toInt(),
                  c.saved);
    }
}

// ---- The on/off device dialog -------------------------------------------------------------

TEST_F(DeviceKinds, ANewOnOffDeviceGetsTheNextIDAndItsThreeNamesKeys) {
    // Kind 12 in room 3 already holds 1 and 2, so the new device is 3.
    Sql("insert into Address_OtherOnOffDevices_Of_Room (RoomID, SystemID, ID) values (3, 12, 1), (3, 12, 2)");
    auto& d = Open<TfrmSettings_OnOffDevice_Setup>();
    settings::OnOffDialogArgs args;
    args.roomID = 3;
    args.roomName = "Empty";
    args.kindName = "Fan";
    args.systemID = 12;
    d.InitDialog(args);
    // The kind name is appended to the title in brackets.
    EXPECT_TRUE(d.lblTitle->text().endsWith("(Fan)"));
    d.editDeviceRemark->setText("Attic fan");
    d.editOnRemark->setText("Run");
    // The off caption stays empty: saved as it is.
    EXPECT_TRUE(d.Save());
    EXPECT_EQ(settings::ReadOnOffDevices(PanelDb(), 3, 12), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Context().Name("Address_OtherOnOffDevices_Of_Room", "3-12-3-R"), "Attic fan");
    EXPECT_EQ(Context().Name("Address_OtherOnOffDevices_Of_Room", "3-12-3-O"), "Run");
    // The empty off text is still written, so its key exists with no value.
    EXPECT_TRUE(LanguageFiles.NamesIni.ValueExists("Address_OtherOnOffDevices_Of_Room", "3-12-3-F"));

    // Modifying writes the texts only.
    auto& m = Open<TfrmSettings_OnOffDevice_Setup>();
    // The same arguments are reused with the mode and device switched.
    args.mode = TfrmSettings_OnOffDevice_Setup::kModify;
    args.deviceID = 2;
    args.deviceRemark = "Old";
    m.InitDialog(args);
    EXPECT_EQ(m.editDeviceRemark->text(), "Old");
    m.editOffRemark->setText("Halt");
    EXPECT_TRUE(m.Save());
    EXPECT_TRUE(m.DataChangedMarked());
    // Modifying adds no device: room 3 kind 12 still has three.
    EXPECT_EQ(settings::ReadOnOffDevices(PanelDb(), 3, 12).size(), 3u);
    EXPECT_EQ(Context().Name("Address_OtherOnOffDevices_Of_Room", "3-12-2-F"), "Halt");
}

// ---- The sensor dialogs ------------------------------------------------------------------------

TEST_F(DeviceKinds, AMultiSensorContactIsCheckedAndSavedWithItsTextsAndSound) {
    WriteFile("in/siren.wav", "siren");
    auto& d = Open<TfrmSetupSensor>();
    // The last argument is the kind, 21 for a multi-sensor; the ID is 0 when adding. NC starts
    // with neither of its two entries chosen, and the sound field is hidden until the alarm sound
    // is checked.
    d.InitDialog(SensorDialog::kAdd, 3, 0, "Sensor", "Empty", 21);
    EXPECT_FALSE(d.lblIDValue->isVisible());
    EXPECT_EQ(d.cboNC->count(), 2);
    EXPECT_EQ(d.cboNC->currentIndex(), -1);
    EXPECT_FALSE(d.editVOLPath->isVisible());
    d.editControlledDeviceName->setText("Back door");
    d.editOKRemark->setText("Shut");
    d.editNotOKRemark->setText("Open!");
    d.editSubnetID->setText("255");
    d.editDeviceID->setText("254");
    d.editContactNo->setText("9");
    EXPECT_FALSE(d.Save());
    // Subnet 255 is the first field refused, so the focus goes there even though the device and
    // contact are valid.
    EXPECT_TRUE(d.editSubnetID->hasFocus());
    EXPECT_TRUE(Memo(&d).contains("Please enter a whole number."));
    d.editSubnetID->setText("0");
    d.chkEnabledVOLAlarm->setChecked(true);
    EXPECT_TRUE(d.editVOLPath->isVisible());
    // ChooseFile is set so the open-file click receives this path. Only the file's name,
    // "siren.wav", is kept as the sound's name.
    d.ChooseFile = [this] { return Path("in/siren.wav"); };
    d.imgOpenFileClick();
    EXPECT_EQ(d.SoundFileName, "siren.wav");
    // Unchecking the alarm sound still copies the chosen file and names it.
    d.chkEnabledVOLAlarm->setChecked(false);
    d.chkEnabledMsgAlarm->setChecked(true);
    EXPECT_TRUE(d.Save());
    // The empty order field is saved as 0 and shown so after the save.
    EXPECT_EQ(d.editOrderID->text(), "0");
    // No NC was chosen, so -1 is stored. The log box was never checked, and the alarm sound is
    // off, so EnabledVOLAlarm is 0 even though the file was copied.
    EXPECT_EQ(SelectRows("Address_Sensor_Of_Room where RoomID = 3",
                         "ID, SubNetID, DeviceID, ContactNo, NC, OrderID, EnabledMsgAlarm, "
                         "EnabledSaveAlarmLogToDB, EnabledVOLAlarm, DeviceRemark, SensorTypeID"),
              QStringList{"1|0|254|9|-1|0|1|0|0|Back door|0"});
    EXPECT_EQ(ReadFile("wav/siren.wav"), "siren");
    EXPECT_EQ(Context().Name("alarm_vol_file_name_five_in_one", "3-1"), "siren.wav");
    EXPECT_EQ(Context().Name("SensorNameOfRoom", "3-1"), "Back door");
    EXPECT_EQ(Context().Name("SensorOKRemark", "3-1"), "Shut");
    EXPECT_EQ(Context().Name("SensorNotOKRemark", "3-1"), "Open!");
}

TEST_F(DeviceKinds, ModifyingASensorShowsItsSoundAndKeepsTheFileInWav) {
    WriteFile("wav/bell.wav", "kept");
    WriteFile("in/bell.wav", "other");
    // The sensor's sound name is read from the names file under "1-2", not from the row.
    Sql("update Address_Sensor_Of_Room set EnabledVOLAlarm = 1 where RoomID = 1 and ID = 2");
    LanguageFiles.NamesIni.WriteString("alarm_vol_file_name_five_in_one", "1-2", "bell.wav");
    auto& d = Open<TfrmSetupSensor>();
    d.InitDialog(SensorDialog::kModify, 1, 2, "Sensor", "Hall", 21);
    EXPECT_EQ(d.lblIDValue->text(), "2");
    EXPECT_EQ(d.editControlledDeviceName->text(), "Door");
    // NC 1 shows as "Yes".
    EXPECT_EQ(d.cboNC->currentText(), "Yes");
    EXPECT_TRUE(d.chkEnabledLog->isChecked());
    // The log box carries the stored value but is not shown.
    EXPECT_FALSE(d.chkEnabledLog->isVisible());
    EXPECT_TRUE(d.editVOLPath->isVisible());
    EXPECT_EQ(d.editVOLPath->text().toStdString(), "bell.wav");
    d.ChooseFile = [this] { return Path("in/bell.wav"); };
    // The chosen file has the same name as the one already in "wav".
    d.imgOpenFileClick();
    d.editContactNo->setText("4");
    EXPECT_TRUE(d.Save());
    EXPECT_EQ(ReadFile("wav/bell.wav"), "kept"); // a modified sensor never replaces the file
    // The row keeps NC 1 and the log flag, which were not edited, and stores the sound's name.
    EXPECT_EQ(
        SelectRows("Address_Sensor_Of_Room where RoomID = 1 and ID = 2",
                   "ContactNo, NC, EnabledSaveAlarmLogToDB, EnabledVOLAlarm, AlarmVOLFile, SensorTypeID"),
        QStringList{"4|1|1|1|bell.wav|0"});
}

// A sensor saved again with the sound it was loaded with is checked as a
// newly chosen sound is: its file must still be in "wav". One removed since
// says so, with the file, and nothing is stored; put back, the save goes
// through.
TEST_F(DeviceKinds, ASensorsOwnSoundMustStillBeInWavWhenItIsSavedAgain) {
    WriteFile("wav/bell.wav", "kept");
    Sql("update Address_Sensor_Of_Room set EnabledVOLAlarm = 1, AlarmVOLFile = 'bell.wav' "
        "where RoomID = 1 and ID = 2");
    LanguageFiles.NamesIni.WriteString("alarm_vol_file_name_five_in_one", "1-2", "bell.wav");
    auto& d = Open<TfrmSetupSensor>();
    d.InitDialog(SensorDialog::kModify, 1, 2, "Sensor", "Hall", 21);
    ASSERT_EQ(d.editVOLPath->text().toStdString(), "bell.wav");
    // The file is removed after the dialog has loaded its name, so the save's own check is what
    // finds it missing.
    ASSERT_TRUE(QFile::remove(Path("wav/bell.wav")));
    d.editContactNo->setText("4");
    const QStringList before = SelectRows("Address_Sensor_Of_Room where RoomID = 1 and ID = 2", "ContactNo");
    EXPECT_FALSE(d.Save());
    // The memo names the file by its place under "wav" and says why it could not be read.
    EXPECT_EQ(Memo(&d), "1.The sound could not be copied: cannot read wav/bell.wav: the file is not there");
    // Nothing is written: the contact number stays as it was before the refused save.
    EXPECT_EQ(SelectRows("Address_Sensor_Of_Room where RoomID = 1 and ID = 2", "ContactNo"), before);
    EXPECT_TRUE(d.isVisible());
    WriteFile("wav/bell.wav", "kept");
    // Once the file is back, the same open dialog saves without being reopened.
    EXPECT_TRUE(d.Save()) << Memo(&d).toStdString();
    EXPECT_EQ(SelectRows("Address_Sensor_Of_Room where RoomID = 1 and ID = 2", "ContactNo, AlarmVOLFile"),
              QStringList{"4|bell.wav"});
}

// With "Enabled VOL Alarm" off the sound is not needed: one that cannot be
// in "wav" (the sensor's own, removed since; a chosen one whose copy fails)
// is left out, unsaid, and the sensor is saved without it. On a full disk
// the sound's failed copy is not taken for the reason of the save that then
// fails: the line gives the database's.
TEST_F(DeviceKinds, WithTheAlarmOffASensorIsSavedWithoutASoundThatCannotBeInWav) {
    WriteFile("in/siren.wav", "siren");
    WriteFile("wav/bell.wav", "kept");
    Sql("update Address_Sensor_Of_Room set EnabledVOLAlarm = 1, AlarmVOLFile = 'bell.wav' "
        "where RoomID = 1 and ID = 2");
    LanguageFiles.NamesIni.WriteString("alarm_vol_file_name_five_in_one", "1-2", "bell.wav");
    // A folder stands where the copy of siren.wav would go, so every copy of that sound fails.
    ASSERT_TRUE(QDir().mkpath(Path("wav/siren.wav"))); // a folder where the chosen sound's copy goes
    struct Case {
        const char* name;
        int room, sensor; // sensor 0: a new one
        bool fullDisk;
        const char* said; // the memo's line begins so; empty: saved
    };
    const Case cases[] = {
        {"its own sound removed from wav", 1, 2, false, ""},
        {"a chosen sound that cannot be copied", 3, 0, false, ""},
        {"a full disk", 3, 0, true, "1.The save failed: "},
    };
    // bell.wav is removed before any case runs, so the modified sensor's own sound is missing from
    // "wav".
    ASSERT_TRUE(QFile::remove(Path("wav/bell.wav")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before =
            SelectRows("Address_Sensor_Of_Room", "RoomID, ID, EnabledVOLAlarm, AlarmVOLFile", "RoomID, ID");
        auto& d = Open<TfrmSetupSensor>();
        if (c.sensor) {
            d.InitDialog(SensorDialog::kModify, c.room, c.sensor, "Sensor", "Hall", 21);
            ASSERT_EQ(d.editVOLPath->text().toStdString(), "bell.wav");
        } else {
            d.InitDialog(SensorDialog::kAdd, c.room, 0, "Sensor", "Empty", 21);
            for (QLineEdit* e : {d.editSubnetID, d.editDeviceID, d.editContactNo})
                e->setText("1");
            d.chkEnabledVOLAlarm->setChecked(true);
            d.ChooseFile = [this] { return Path("in/siren.wav"); };
            d.imgOpenFileClick();
        }
        // The alarm sound is turned off last, after the sound has been loaded or chosen.
        d.chkEnabledVOLAlarm->setChecked(false);
        {
            // The full disk exists only inside this block, so the checks below and the next case
            // run with room again.
            std::optional<support::FullDisk> full;
            if (c.fullDisk) full.emplace();
            // The save is reached by tapping the label's centre rather than by calling Save.
            support::TouchCentre(d.lblSave);
        }
        const QString memo = Memo(&d);
        const int id = c.sensor ? c.sensor : 1;
        const QString key = QStringLiteral("%1-%2").arg(c.room).arg(id);
        if (*c.said) {
            EXPECT_TRUE(memo.startsWith(c.said)) << memo.toStdString();
            // The line gives the database's reason, which mentions the disk, and says nothing
            // about the sound under "wav".
            EXPECT_TRUE(memo.contains("disk") && !memo.contains("wav")) << memo.toStdString();
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(SelectRows("Address_Sensor_Of_Room", "RoomID, ID, EnabledVOLAlarm, AlarmVOLFile",
                                 "RoomID, ID"),
                      before);
            continue;
        }
        EXPECT_TRUE(memo.isEmpty()) << memo.toStdString();
        EXPECT_FALSE(d.isVisible());
        EXPECT_TRUE(d.DataChangedMarked());
        const QString where = QStringLiteral(" where RoomID = %1 and ID = %2").arg(c.room).arg(id);
        // A saved sensor keeps the alarm off and stores no sound name, in the row or in the names
        // file.
        EXPECT_EQ(SelectRows("Address_Sensor_Of_Room" + where, "EnabledVOLAlarm, AlarmVOLFile")
                      .join(',')
                      .toStdString(),
                  "0|");
        EXPECT_EQ(Context().Name("alarm_vol_file_name_five_in_one", key).toStdString(), "");
        if (!c.sensor) Sql("delete from Address_Sensor_Of_Room where RoomID = 3");
    }
    // No copy replaced the folder in any case.
    EXPECT_TRUE(QFileInfo(Path("wav/siren.wav")).isDir());
}

// A sensor's alarm sound shows as it is stored, by its name in "wav" (as the
// library's pictures show by their names in theirs), in both dialogs, never
// by its path under the data root; saved again, that file is the sound and
// stays as it is.
TEST_F(DeviceKinds, TheVolFileFieldShowsTheSoundAsStored) {
    WriteFile("wav/doorbell.wav", "ding");
    Sql("update Address_Sensor_Of_Room set EnabledVOLAlarm = 1, AlarmVOLFile = 'doorbell.wav' "
        "where RoomID = 1 and ID in (2, 6)");
    {
        // The names are written inside this block only, for both sensors' keys.
        const support::TestsOwnWrite own;
        for (const char* key : {"1-2", "1-6"})
            LanguageFiles.NamesIni.WriteString("alarm_vol_file_name_five_in_one", key, "doorbell.wav");
    }
    const struct {
        const char* what;
        int sensor, kind;
    } cases[] = {{"a multi-sensor contact", 2, 21}, {"an input of a four-input module", 6, 29}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both dialogs are used through their shared SensorDialog base, and the kind argument, 29
        // or 21, picks the one to open.
        SensorDialog& d = c.kind == 29 ? static_cast<SensorDialog&>(Open<TfrmSetup_4_input_sensor>())
                                       : static_cast<SensorDialog&>(Open<TfrmSetupSensor>());
        d.InitDialog(SensorDialog::kModify, 1, c.sensor, "Sensor", "Hall", c.kind);
        EXPECT_TRUE(d.editVOLPath->isVisible());
        EXPECT_EQ(d.editVOLPath->text().toStdString(), "doorbell.wav");
        EXPECT_TRUE(d.Save()) << Memo(&d).toStdString();
        // Saving again leaves the file's contents unchanged.
        EXPECT_EQ(ReadFile("wav/doorbell.wav"), "ding");
        EXPECT_EQ(
            SelectRows(QStringLiteral("Address_Sensor_Of_Room where RoomID = 1 and ID = %1").arg(c.sensor),
                       "EnabledVOLAlarm, AlarmVOLFile"),
            QStringList{"1|doorbell.wav"});
    }
}

TEST_F(DeviceKinds, ASoundNameThatWouldLeaveWavIsNotTaken) {
    auto& d = Open<TfrmSetupSensor>();
    d.InitDialog(SensorDialog::kAdd, 3, 0, "Sensor", "Empty", 21);
    d.chkEnabledVOLAlarm->setChecked(true);
    // The chosen path has ".." parts and backslashes. Neither the sound's name nor the field takes
    // anything from it.
    d.ChooseFile = [] { return QStringLiteral("C:\\sounds\\..\\..\\evil.wav"); };
    d.imgOpenFileClick();
    EXPECT_TRUE(d.SoundFileName.isEmpty());
    EXPECT_TRUE(d.editVOLPath->text().isEmpty());
    // A stored name with a folder in it is not shown as a path either.
    Sql("update Address_Sensor_Of_Room set EnabledVOLAlarm = 1 where RoomID = 1 and ID = 2");
    {
        const support::TestsOwnWrite own;
        // The stored name has folder parts in it.
        LanguageFiles.NamesIni.WriteString("alarm_vol_file_name_five_in_one", "1-2", "../../Database/DB.db");
    }
    auto& m = Open<TfrmSetupSensor>();
    m.InitDialog(SensorDialog::kModify, 1, 2, "Sensor", "Hall", 21);
    // Such a name is shown as nothing and kept as no sound.
    EXPECT_TRUE(m.editVOLPath->text().isEmpty());
    EXPECT_TRUE(m.SoundFileName.isEmpty());
}

// A sensor that cannot be stored says why, stores nothing (neither its row
// nor its names) and the dialog stays open: with the data root full the
// database refuses the row and the memo gives its reason; a chosen sound
// that cannot be copied (wav full, or a folder where the copy goes) is said
// before anything is written. Once there is room, the same save goes
// through with the sound in place.
TEST_F(DeviceKinds, ASensorThatCannotBeStoredSaysWhyAndStoresNothing) {
    WriteFile("in/siren.wav", "siren");
    struct Case {
        const char* name;
        bool fullDisk;
        bool sound;         // a sound is chosen
        bool folderInPlace; // a folder stands where the sound's copy goes
        const char* said;   // the memo's line begins so
    };
    // The cases differ in whether the disk is full, whether a sound is chosen and whether a folder
    // blocks the copy. Each expects its own opening of the memo's single line.
    const Case cases[] = {
        {"the data root full", true, false, false, "1.The save failed: "},
        {"wav full", true, true, false, "1.The sound could not be copied: cannot write wav/siren.wav: "},
        {"a folder where the sound goes", false, true, true,
         "1.The sound could not be copied: cannot write wav/siren.wav: it is a folder"},
    };
    // Comparing these columns before and after shows that no row was added or changed.
    const QStringList columns{"RoomID", "ID", "SubNetID", "DeviceID", "ContactNo", "EnabledVOLAlarm"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.folderInPlace) {
            ASSERT_TRUE(QDir().mkpath(Path("wav/siren.wav")));
        }
        const QStringList rows = Rows("Address_Sensor_Of_Room", columns, "RoomID, ID");
        // The names file is compared byte for byte, so even a name written and undone would show.
        const QByteArray names = ReadFile("Database/Config/English.ini");
        auto& d = Open<TfrmSetupSensor>();
        d.InitDialog(SensorDialog::kAdd, 3, 0, "Sensor", "Empty", 21);
        d.editControlledDeviceName->setText("Back door");
        for (QLineEdit* e : {d.editSubnetID, d.editDeviceID, d.editContactNo})
            e->setText("1");
        if (c.sound) {
            d.chkEnabledVOLAlarm->setChecked(true);
            d.ChooseFile = [this] { return Path("in/siren.wav"); };
            d.imgOpenFileClick();
        }
        {
            std::optional<support::FullDisk> full;
            // The full disk ends with this block, before the retry below.
            if (c.fullDisk) full.emplace();
            support::TouchCentre(d.lblSave);
        }
        const QString memo = Memo(&d);
        EXPECT_TRUE(memo.startsWith(c.said)) << memo.toStdString();
        // The database's own words: "database or disk is full" on a full
        // disk, "disk I/O error" where a file may grow no further.
        if (!c.sound) {
            EXPECT_TRUE(memo.contains("disk")) << memo.toStdString();
        }
        // Each refusal must fit on one line of the memo.
        EXPECT_EQ(memo.count('\n'), 0) << "one line";
        EXPECT_TRUE(d.isVisible());
        // A refused save leaves the dialog unmarked as changed.
        EXPECT_FALSE(d.DataChangedMarked());
        EXPECT_EQ(Rows("Address_Sensor_Of_Room", columns, "RoomID, ID"), rows);
        EXPECT_EQ(ReadFile("Database/Config/English.ini"), names);
        // No copy of the sound is left behind in any case, not even a partial one.
        EXPECT_FALSE(QFileInfo(Path("wav/siren.wav")).isFile());

        if (c.folderInPlace) {
            ASSERT_TRUE(QDir(Path("wav/siren.wav")).removeRecursively());
        }
        // The retry uses the same open dialog and its choices.
        EXPECT_TRUE(d.Save()) << Memo(&d).toStdString();
        EXPECT_EQ(SelectRows("Address_Sensor_Of_Room where RoomID = 3", "ID, EnabledVOLAlarm, DeviceRemark"),
                  QStringList{c.sound ? "1|1|Back door" : "1|0|Back door"});
        EXPECT_EQ(Context().Name("alarm_vol_file_name_five_in_one", "3-1"), c.sound ? "siren.wav" : "");
        EXPECT_EQ(ReadFile("wav/siren.wav"), c.sound ? "siren" : "");
        // The new row and the copied file are removed so the next case starts from room 3 empty
        // and without siren.wav.
        Sql("delete from Address_Sensor_Of_Room where RoomID = 3");
        QFile::remove(Path("wav/siren.wav"));
    }
}

TEST_F(DeviceKinds, AFourInputSensorIsWrittenAsOneWithoutNC) {
    auto& d = Open<TfrmSetup_4_input_sensor>();
    // The four-input dialog has no NC list at all.
    EXPECT_EQ(d.cboNC, nullptr);
    // Room 1's highest sensor ID is 6, so the new four-input sensor becomes 7.
    d.InitDialog(SensorDialog::kAdd, 1, 0, "Four-input sensor", "Hall", 29);
    d.editControlledDeviceName->setText("Gate");
    for (QLineEdit* e : {d.editSubnetID, d.editDeviceID, d.editContactNo})
        e->setText("2");
    // -3 is a valid order, since only -1 is refused.
    d.editOrderID->setText("-3");
    EXPECT_TRUE(d.Save());
    // NC and DeviceRemark stay empty and the type is 1. The name goes only to the names file,
    // under "1-7".
    EXPECT_EQ(SelectRows("Address_Sensor_Of_Room where RoomID = 1 and ID = 7",
                         "SubNetID, ContactNo, NC, OrderID, DeviceRemark, SensorTypeID"),
              QStringList{"2|2||-3||1"});
    EXPECT_EQ(Context().Name("SensorNameOfRoom", "1-7"), "Gate");
    auto& m = Open<TfrmSetup_4_input_sensor>();
    m.InitDialog(SensorDialog::kModify, 1, 7, "Four-input sensor", "Hall", 29);
    // The negative order is read back as it was stored.
    EXPECT_EQ(m.editOrderID->text(), "-3");
    m.editContactNo->setText("3");
    // Modifying keeps the type at 1.
    EXPECT_TRUE(m.Save());
    EXPECT_EQ(SelectRows("Address_Sensor_Of_Room where RoomID = 1 and ID = 7", "ContactNo, SensorTypeID"),
              QStringList{"3|1"});
}

TEST_F(DeviceKinds, ADialogOpenedWithoutARoomWritesNothing) {
    // Opened on their own (the demo's pictures): no room, no kind.
    EXPECT_FALSE(Open<TfrmSettings_Curtain_Setup>().Save());
    auto& onoff = Open<TfrmSettings_OnOffDevice_Setup>();
    // The on/off dialog gets default arguments: no room, no kind.
    onoff.InitDialog({});
    EXPECT_EQ(onoff.lblTitle->text(), "Add device"); // no empty "()"
    EXPECT_FALSE(onoff.Save());
    // The address fields are filled so that the missing room, not invalid input, is what stops the
    // save.
    const auto fill = [](SensorDialog& d) {
        for (QLineEdit* e : {d.editSubnetID, d.editDeviceID, d.editContactNo})
            e->setText("1");
        return d.Save();
    };
    EXPECT_FALSE(fill(Open<TfrmSetupSensor>()));
    EXPECT_FALSE(fill(Open<TfrmSetup_4_input_sensor>()));
    // None of the three tables gains a row with RoomID 0.
    for (const char* table :
         {"Address_Curtain_Of_Room", "Address_OtherOnOffDevices_Of_Room", "Address_Sensor_Of_Room"})
        EXPECT_EQ(SqlValue(QStringLiteral("select count(*) from %1 where RoomID = 0").arg(table)).toInt(), 0)
            << table;
}

// ---- The panels on the page ----------------------------------------------------------------------

TEST_F(DeviceKinds, TheCurtainPanelShowsEachCommandOfTheChosenCurtain) {
    auto& p = Open<TfrmSettingsForZoneConfig>();
    // Room 3 has no curtains, so the grid shows the header and one empty row, and no ID is shown.
    Show(p, "Empty", "Curtain");
    settings::CurtainPanel& c = *p.panCurtain;
    EXPECT_TRUE(c.isVisible());
    EXPECT_EQ(c.strgrdCurtain->rowCount(), 2); // one empty row
    EXPECT_TRUE(c.lblIDValue->text().isEmpty());
    Show(p, "Hall", "Curtain");
    // Row 1 is curtain 1, and column 2 holds its name from the names file.
    EXPECT_EQ(ui::GridText(c.strgrdCurtain, 1, 2), "Drapes");
    EXPECT_EQ(c.lblDeviceNameValue->text(), "Drapes");
    EXPECT_EQ(c.lblDeviceIDValue->text(), "30");
    // Curtain 1 opens with type 4, shown as "Single channel", and its 75 s run time shows as
    // "1:15".
    EXPECT_EQ(c.groups[0].lblType->text(), "Single channel");
    EXPECT_EQ(c.groups[0].lblThirdPara->text(), "1:15");
    EXPECT_TRUE(c.groups[0].lblThirdPara->isVisible());
    // Curtain 1 closes with type 7 and second parameter 2, shown as "Close"; that type shows no
    // run time.
    EXPECT_EQ(c.groups[1].lblSecondPara->text(), "Close");
    EXPECT_FALSE(c.groups[1].lblThirdPara->isVisible());
    // Curtain 1's stop is not enabled, so its group is hidden.
    EXPECT_FALSE(c.groups[2].group->isVisible());
    // Choosing row 2 shows curtain 3, whose stop is enabled.
    ui::ChooseGridRow(c.strgrdCurtain, 2);
    EXPECT_EQ(c.lblIDValue->text(), "3");
    EXPECT_TRUE(c.groups[2].group->isVisible());
    EXPECT_EQ(c.groups[1].lblSecondPara->text(), "On");
    // The stored 5000 s shows capped, as "60:0".
    EXPECT_EQ(c.groups[1].lblThirdPara->text(), "60:0");
    // Type 6 hides its first parameter's value but shows the hint.
    EXPECT_FALSE(c.groups[2].lblFirstPara->isVisible());
    EXPECT_EQ(c.groups[2].lblHintFirstPara->text(), GetParameterCaption(6, 1));
    // The stop's third parameter is 65, shown as "1:5".
    EXPECT_EQ(c.groups[2].lblThirdPara->text(), "1:5");

    // The callback acts on the next dialog of this type to be shown. Here it changes the device to
    // 40 and saves.
    WhenShown<TfrmSettings_Curtain_Setup>([](TfrmSettings_Curtain_Setup& d) {
        EXPECT_EQ(d.CurtainID, 3);
        d.seDeviceID->setText("40");
        d.imgSaveClick();
    });
    // The panel opens the dialog on the chosen curtain, 3, and refreshes its labels after the
    // save.
    c.imgModifyCurtainClick();
    EXPECT_EQ(c.lblDeviceIDValue->text(), "40");
    // The delete asks its question through the notifier before removing the curtain. Afterwards
    // only curtain 1 is left, in the one row below the header.
    c.imgDeleteCurtainClick();
    EXPECT_EQ(notifier.texts.last(), "Delete this curtain?");
    EXPECT_EQ(c.strgrdCurtain->rowCount(), 2);
    EXPECT_EQ(Context().Name("CurtainName_Of_Room", "1-1"), "Drapes"); // the name stays
}

TEST_F(DeviceKinds, TheOnOffPanelKeepsBothListsOnTheChosenDevice) {
    auto& p = Open<TfrmSettingsForZoneConfig>();
    // "Fan" is kind 5, under which room 1 holds devices 1 and 2.
    Show(p, "Hall", "Fan");
    settings::OnOffPanel& o = *p.panOther_device;
    EXPECT_TRUE(o.isVisible());
    EXPECT_FALSE(p.lblNoPanel->isVisible());
    // Three rows: the header and the two devices.
    EXPECT_EQ(o.strgrdOthers->rowCount(), 3);
    // Columns 2 to 4 hold the name, the on text and the off text from the "R", "O" and "F" keys.
    EXPECT_EQ(ui::GridText(o.strgrdOthers, 1, 2), "Ceiling fan");
    EXPECT_EQ(ui::GridText(o.strgrdOthers, 1, 3), "Spin");
    EXPECT_EQ(ui::GridText(o.strgrdOthers, 1, 4), "Stop");
    // Page 0 holds the ON list, which shows device 1's single ON row.
    EXPECT_EQ(o.pageObject_onoffdevice->currentIndex(), 0);
    EXPECT_EQ(o.onRows->ListedIDs(), std::vector<int>{1});
    o.pageObject_onoffdevice->setCurrentIndex(1);
    // Device 1's two OFF rows are listed, and the total label counts them.
    EXPECT_EQ(o.offRows->ListedIDs(), (std::vector<int>{1, 2}));
    EXPECT_EQ(o.offRows->lblTotalObjectsValue->text(), "2");
    // Choosing device 2 points both lists at it, including the ON list on the page not shown.
    // Device 2 has no OFF rows.
    ui::ChooseGridRow(o.strgrdOthers, 2);
    EXPECT_EQ(*o.offRows->Owner(), (settings::CommandOwner{7, {1, 5, 2}}));
    EXPECT_TRUE(o.offRows->ListedIDs().empty());
    EXPECT_EQ(*o.onRows->Owner(), (settings::CommandOwner{6, {1, 5, 2}})); // the hidden list too
    EXPECT_EQ(o.onRows->ListedIDs(), std::vector<int>{1});

    // The add button opens the dialog in add mode; it saves a device named "Desk fan".
    WhenShown<TfrmSettings_OnOffDevice_Setup>([](TfrmSettings_OnOffDevice_Setup& d) {
        EXPECT_EQ(d.Mode, TfrmSettings_OnOffDevice_Setup::kAdd);
        d.editDeviceRemark->setText("Desk fan");
        d.imgSaveClick();
    });
    o.imgAddOthersClick();
    // The new device gets ID 3 and a grid row of its own.
    EXPECT_EQ(o.strgrdOthers->rowCount(), 4);
    EXPECT_EQ(ui::GridText(o.strgrdOthers, 3, 2), "Desk fan");
    // Row 1 is device 1 again, and the modify dialog loads its on text.
    ui::ChooseGridRow(o.strgrdOthers, 1);
    WhenShown<TfrmSettings_OnOffDevice_Setup>([](TfrmSettings_OnOffDevice_Setup& d) {
        EXPECT_EQ(d.editOnRemark->text(), "Spin");
        d.editOnRemark->setText("Go");
        d.imgSaveClick();
    });
    o.imgModifyOthersClick();
    EXPECT_EQ(ui::GridText(o.strgrdOthers, 1, 3), "Go");
    // The question names the device. Its delete removes both of its OFF rows, while device 2's ON
    // row stays.
    o.imgDeleteOthersClick();
    EXPECT_EQ(notifier.texts.last(), "Delete this device and its on and off rows?(Ceiling fan)");
    EXPECT_EQ(o.strgrdOthers->rowCount(), 3);
    EXPECT_EQ(Rows("OnOffDevice_Object_Off", {"ID"}), QStringList{});
    EXPECT_EQ(Rows("OnOffDevice_Object_ON", {"ID"}), QStringList{"2"});
}

TEST_F(DeviceKinds, TheSensorPanelsListTheirTypeAndDeleteAfterTheQuestion) {
    auto& p = Open<TfrmSettingsForZoneConfig>();
    // Kind 21 lists only the multi-sensors of room 1, which is sensor 2; sensor 6 is four-input
    // and is not listed here.
    Show(p, "Hall", "Sensor");
    settings::SensorPanel& s = *p.panSensor;
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(s.grid->objectName(), "strgridForSensor");
    EXPECT_EQ(s.grid->columnCount(), 14);
    EXPECT_EQ(s.grid->rowCount(), 2);
    EXPECT_EQ(ui::GridText(s.grid, 1, 3), "Door");
    // Column 9 shows NC 1 as "Yes" from the yes/no texts.
    EXPECT_EQ(ui::GridText(s.grid, 1, 9), "Yes"); // NC 1
    EXPECT_EQ(ui::GridText(s.grid, 1, 11), "Yes");
    // The log column holds a value but has zero width.
    EXPECT_EQ(s.grid->columnWidth(11), 0); // the log column is hidden
    EXPECT_GT(s.grid->columnWidth(12), 0);

    // Choosing the four-input kind hides the multi-sensor panel and shows its own, with one column
    // fewer.
    Show(p, "Hall", "Four-input sensor");
    EXPECT_FALSE(s.isVisible());
    settings::SensorPanel& f = *p.pan4inputSensor;
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.grid->columnCount(), 13);
    // Row 1 is sensor 6, and column 8 shows its contact number, 3.
    EXPECT_EQ(ui::GridText(f.grid, 1, 1), "6");
    EXPECT_EQ(ui::GridText(f.grid, 1, 8), "3");
    // Answering No leaves the sensor and its row in place.
    notifier.answer = ui::kIdNo;
    f.imgDeleteClick();
    // Sensor 6 has no name in the names file, so the question carries none.
    EXPECT_EQ(notifier.texts.last(), "Delete this sensor?"); // no name: none in the question
    EXPECT_EQ(f.grid->rowCount(), 2);
    notifier.answer = ui::kIdYes;
    // Answering Yes deletes sensor 6. The grid keeps its one row below the header, but that row is
    // now empty.
    f.imgDeleteClick();
    EXPECT_EQ(f.grid->rowCount(), 2);
    EXPECT_EQ(ui::GridFilledRows(f.grid), 0);
}

} // namespace
