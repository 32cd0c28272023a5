// The client's start-up steps and settings: System.ini's defaults and
// repairs, the local address, the files and table it creates, the address it
// answers to, and the command rows it can send.
#include "client_fixture.h"

#include "core/bus/socket.h"
#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/data/database_check.h"

#include <QFile>

using namespace clienttest;
using videoclient::ListKind;

namespace {

TEST_F(ClientTest, AnEmptySystemIniGivesTheDefaultsAndStoresTheFirstAddress) {
    WriteSystemIni({});
    bus::SetLocalAddressOverride({"127.0.0.7", "127.0.0.8"});
    ASSERT_TRUE(Start());
    EXPECT_EQ(client_->Bus().subnet, 0);
    EXPECT_EQ(client_->Bus().device, 0);
    EXPECT_FALSE(player_.muted);
    EXPECT_EQ(player_.volume, 20);
    EXPECT_EQ(client_->State().VideoRepeatMode, 2);
    EXPECT_EQ(client_->State().MusicRepeatMode, 2);
    EXPECT_EQ(client_->State().LocalIPText, "127.0.0.7");
    EXPECT_EQ(Ini("System.ini", "ip", "ip"), "127.0.0.7");
    EXPECT_EQ(client_->StatusText(videoclient::kAddress), "Subnet ID:0 Device ID:0");
    EXPECT_EQ(client_->StatusText(videoclient::kLocalAddress), "IP:127.0.0.7");
    EXPECT_EQ(client_->StatusText(videoclient::kPlayMode), "Play mode:Repeat list");
}

TEST_F(ClientTest, AStoredAddressOfTheComputerIsKeptAndNothingWritten) {
    WriteSystemIni("[ip]\nip=127.0.0.9\nRepeateVideo=1\nrepeate=1\nRepeateMusic=0\n");
    bus::SetLocalAddressOverride({"127.0.0.7", "127.0.0.8", "127.0.0.9"});
    const QByteArray before = ReadFile("config/System.ini");
    ASSERT_TRUE(Start());
    EXPECT_EQ(client_->State().LocalIPText, "127.0.0.9");
    EXPECT_EQ(ReadFile("config/System.ini"), before);
}

// "abc" and "-1" are repaired to 2. "5" is kept, although the status line then has no name after
// "Play mode:".
TEST_F(ClientTest, PlayModesAreRepairedOrKept) {
    struct Case {
        const char* stored;
        int mode;
        const char* statusText;
    } cases[] = {{"abc", 2, "Play mode:Repeat list"},
                 {"-1", 2, "Play mode:Repeat list"},
                 {"5", 5, "Play mode:"},
                 {"0", 0, "Play mode:Repeat off"},
                 {"1", 1, "Play mode:Repeat one "}};
    for (const auto& c : cases) {
        // "repeate" holds 9 and "RepeateMusic" holds "x" in every case, so the checks below show
        // both are rewritten rather than read on their own.
        WriteSystemIni(QStringLiteral("[ip]\nip=127.0.0.20\nRepeateVideo=%1\nrepeate=9\nRepeateMusic=x\n")
                           .arg(c.stored));
        // A fresh client for each case, so Start reads the file just written and not the previous
        // case's state.
        client_ = std::make_unique<videoclient::VideoClient>(&player_);
        ASSERT_TRUE(Start()) << c.stored;
        EXPECT_EQ(client_->State().VideoRepeatMode, c.mode) << c.stored;
        EXPECT_EQ(Ini("System.ini", "ip", "RepeateVideo"), QString::number(c.mode)) << c.stored;
        // "repeate" ends equal to the video mode whatever it held before.
        EXPECT_EQ(Ini("System.ini", "ip", "repeate"), QString::number(c.mode)) << c.stored;
        // "x" is not a number, so the music mode falls back to 2.
        EXPECT_EQ(Ini("System.ini", "ip", "RepeateMusic"), "2") << c.stored;
        EXPECT_EQ(client_->StatusText(videoclient::kPlayMode), c.statusText) << c.stored;
    }
}

// The file is written under [IP] and read back under both "IP" and "ip", so the section is found
// whatever its letter case.
TEST_F(ClientTest, MuteAndVolumeFromSystemIniAndBackAtShutDown) {
    WriteSystemIni("[IP]\nip=127.0.0.20\nMUTE=1\nVOL=35\n");
    ASSERT_TRUE(Start());
    EXPECT_TRUE(player_.muted);
    EXPECT_EQ(player_.volume, 35);
    // The fake player is changed directly, so SaveVolumeSettings must read the player's current
    // mute and volume, not the values it loaded at start.
    player_.SetMute(false);
    player_.SetVolume(64);
    client_->SaveVolumeSettings();
    EXPECT_EQ(Ini("System.ini", "IP", "MUTE"), "0");
    EXPECT_EQ(Ini("System.ini", "ip", "VOL"), "64");
}

// The video list file is the only one of the three left uncreated. The table is looked up on the
// client's own connection, with false so that the lookup does not open it.
TEST_F(ClientTest, StartUpCreatesTheOnlineTVTableAndTheEmptyListFiles) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(QFile::exists(Path("config/OnlineTVList.ini")));
    EXPECT_TRUE(QFile::exists(Path("config/MusicList.ini")));
    EXPECT_FALSE(QFile::exists(Path("config/Videolist.ini")));
    EXPECT_EQ(data::FindTable(QSqlDatabase::database(videoclient::kConnection, false), "OnlineTVListNeeded"),
              true);
}

// First half: the database exists, but "none" leaves no usable local address, so loading the
// address settings fails.
TEST_F(ClientTest, WithoutADatabaseOrAnAddressStartUpFails) {
    bus::SetLocalAddressOverride({"none"});
    ASSERT_TRUE(client_->OpenDatabase());
    client_->OpenIniFiles();
    EXPECT_FALSE(client_->LoadAddressSettings());

    // The client is destroyed before DB.db is removed, so its connection is gone first.
    client_.reset();
    QFile::remove(Path("config/DB.db"));
    client_ = std::make_unique<videoclient::VideoClient>(&player_);
    EXPECT_FALSE(client_->OpenDatabase());
    ASSERT_FALSE(notifier_.texts.isEmpty());
    // The refusal, then the command that makes the database.
    const QStringList lines = notifier_.texts.last().split('\n');
    ASSERT_EQ(lines.size(), 2) << notifier_.texts.last().toStdString();
    // The first line ends with the failing routine's name in parentheses.
    EXPECT_TRUE(lines[0].endsWith("(TfrmMain.OpenCnn)")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "Make one with: " + data::MkdbCommand() + " --root " +
                            data::ShellQuoted(data::DataRoot()) + " config/DB.db");
    // A refused open creates no database file.
    EXPECT_FALSE(QFile::exists(Path("config/DB.db")));
}

// Each list numbers its entries from 1 on its own, and the padding around "  Alpha  " is trimmed.
TEST_F(ClientTest, TheListsLoadInIdOrderWithTheirFiledNames) {
    ASSERT_TRUE(Start());
    File(ListKind::Video, {"  Alpha  ", "Beta"});
    File(ListKind::OnlineTV, {"News"});
    ASSERT_EQ(client_->List(ListKind::Video).Count(), 2);
    EXPECT_EQ(client_->List(ListKind::Video).At(0), (videoclient::ListEntry{1, "Alpha"}));
    EXPECT_EQ(client_->List(ListKind::Video).At(1), (videoclient::ListEntry{2, "Beta"}));
    EXPECT_EQ(client_->List(ListKind::OnlineTV).At(0), (videoclient::ListEntry{1, "News"}));
}

// The new address is written to two sections and used at once. A switch frame sent to the old 1/60
// goes unanswered, while one sent to 2/70 is answered from 2/70.
TEST_F(ClientTest, TheAddressDialogsChangeAppliesAtOnce) {
    ASSERT_TRUE(Start());
    client_->SetClientAddress(2, 70);
    EXPECT_EQ(Ini("System.ini", "SubnetID", "SubnetID"), "2");
    EXPECT_EQ(Ini("System.ini", "DeviceID", "DeviceID"), "70");
    EXPECT_EQ(client_->StatusText(videoclient::kAddress), "Subnet ID:2 Device ID:70");
    Receive(0xE01C, {5, 100}, kSubnet, kDevice);
    EXPECT_TRUE(sent_.empty());
    Receive(0xE01C, {5, 100}, 2, 70);
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0].senderSubnet, 2);
    EXPECT_EQ(sent_[0].senderDevice, 70);
}

// ---- The bus endpoint --------------------------------------------------------------

TEST_F(ClientTest, ASwitchCommandIsConfirmedAsItCame) {
    ASSERT_TRUE(Start());
    // A short frame, so the reply must stay short too.
    Receive(0xE01C, {0x05, 0x64}, kSubnet, kDevice, false);
    ASSERT_EQ(sent_.size(), 1u);
    const Sent& s = sent_[0];
    // The confirmation's operation is one above the request's (0xE01C to 0xE01D), and it echoes
    // the payload. It goes to the panel at 1/0xFA from the default System.ini's address,
    // 127.0.0.20.
    EXPECT_EQ(s.op, 0xE01D);
    EXPECT_EQ(s.payload, (std::vector<uint8_t>{0x05, 0x64}));
    EXPECT_EQ(s.senderSubnet, kSubnet);
    EXPECT_EQ(s.senderDevice, kDevice);
    EXPECT_EQ(s.targetSubnet, kPanelSubnet);
    EXPECT_EQ(s.targetDevice, kPanelDevice);
    EXPECT_EQ(s.magic, "VELKORANTE");
    EXPECT_EQ(s.senderIP, (bus::Ipv4{127, 0, 0, 20}));
    EXPECT_FALSE(s.longFrame);
}

// Only frames for 1/60 or for 255/255 are answered, and only for the send-out operation or a
// complete two-byte switch. A frame for subnet 255 with the client's own device is not answered.
// Sub-commands 2, 17 and 0 (the fourth payload byte) get no answer either.
TEST_F(ClientTest, OnlyFramesForTheClientOrEveryoneAreCarriedOut) {
    ASSERT_TRUE(Start());
    struct Case {
        const char* name;
        uint16_t op;
        uint8_t subnet, device;
        std::vector<uint8_t> payload;
        bool answered;
    } cases[] = {
        {"to the client", 0xFFFF, kSubnet, kDevice, {0, 4, 0, 13}, true},
        {"to everyone", 0xFFFF, 255, 255, {0, 4, 0, 13}, true},
        {"to another device", 0xFFFF, kSubnet, 61, {0, 4, 0, 13}, false},
        {"to the subnet only", 0xFFFF, 255, kDevice, {0, 4, 0, 13}, false},
        {"another operation", 0x0031, kSubnet, kDevice, {1, 100, 0, 0}, false},
        {"sub-command 2", 0xFFFF, kSubnet, kDevice, {0, 8, 0, 2, 0xF8, 0, 0, 0}, false},
        {"sub-command 17", 0xFFFF, kSubnet, kDevice, {0, 7, 0, 17, 0xF8, 0, 0}, false},
        {"sub-command 0", 0xFFFF, kSubnet, kDevice, {0, 4, 0, 0}, false},
        {"a switch without its two bytes", 0xE01C, kSubnet, kDevice, {5}, false},
    };
    for (const auto& c : cases) {
        sent_.clear();
        // The send-out operation arrives as a long frame, and every other operation as a short
        // one.
        Receive(c.op, c.payload, c.subnet, c.device, c.op == 0xFFFF);
        EXPECT_EQ(!sent_.empty(), c.answered) << c.name;
    }
}

// The type picks the operation. For 0x0208 the payload carries 7 then 8. Types 5 and 6 put 255 in
// place of 7. Type 12 sends the 0x0208 as 0x02, 8, followed by 0, 9. Types 4 and 6 add 300 as the
// big-endian bytes 0x01 0x2C. Types 3 and 13 give no frame.
TEST(ClientCommandRows, EachCommandTypeHasItsFrame) {
    using videoclient::CommandFrame;
    using videoclient::ControlCommandFrame;
    struct Case {
        uint8_t type;
        std::optional<CommandFrame> frame;
    } cases[] = {
        {0, CommandFrame{0x0002, {7, 8}}},
        {1, CommandFrame{0x001A, {7, 8}}},
        {2, CommandFrame{0xE01C, {7, 8}}},
        {3, std::nullopt},
        {4, CommandFrame{0x0031, {7, 8, 0x01, 0x2C}}},
        {5, CommandFrame{0x0002, {255, 8}}},
        {6, CommandFrame{0x0031, {255, 8, 0x01, 0x2C}}},
        {7, CommandFrame{0xE3E0, {7, 8}}},
        {8, CommandFrame{0xF116, {7, 8}}},
        {9, CommandFrame{0xE3D4, {7, 8}}},
        {10, CommandFrame{0xE3D8, {7, 8}}},
        {11, CommandFrame{0x0104, {7, 8}}},
        {12, CommandFrame{0x010C, {7, 0x02, 8, 0, 9}}},
        {13, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ControlCommandFrame(c.type, 7, 0x0208, 300, 9), c.frame) << int(c.type);
}

} // namespace
