/*
 * Provides a fake player that records each call as a line of text and steps through state changes,
 * emitting each one, and a fixture that sets a video client up on a temporary data root with its
 * database, System.ini and a shared folder. The fixture captures the datagrams the client's bus
 * transmits by decoding their header fields. It feeds the client frames as if they came from the
 * panel. A test builds the client in SetUp, then calls Start, which opens the database, files and
 * lists and clears the recorded calls. Helpers add list entries to both the database and the ini
 * files, and read back files, ini values and table ids.
 */
#include "client_fixture.h"

#include "core/bus/socket.h"
#include "core/data/data_root.h"
#include "core/data/schema.h"
#include "core/ui/ini_file.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace clienttest {

using videoclient::PlayState;

// ---- Fake player ----------------------------------------------------------------

void FakePlayer::SetState(int s) {
    state = s;
    states << s;
    emit StateChanged(s);
}

// The state always passes through kTransitioning. A target listed in unopenable stays there, so a
// test can see a load that never opens.
void FakePlayer::Load(const QString& t, bool paused) {
    calls << QStringLiteral("load %1%2").arg(t, paused ? " paused" : "");
    target = t;
    SetState(videoclient::kTransitioning);
    if (unopenable.contains(t)) return;
    SetState(paused ? videoclient::kPaused : videoclient::kPlaying);
}

void FakePlayer::Unload() {
    calls << QStringLiteral("unload");
    target.clear();
    SetState(videoclient::kStopped);
}

// From stopped, ended or ready, play passes through kTransitioning first; with no target loaded,
// the call is recorded but the state does not change.
void FakePlayer::Play() {
    calls << QStringLiteral("play");
    if (state == videoclient::kStopped || state == videoclient::kMediaEnded || state == videoclient::kReady) {
        if (target.isEmpty()) return;
        SetState(videoclient::kTransitioning);
    }
    SetState(videoclient::kPlaying);
}

// Pausing while stopped is recorded but leaves the state stopped.
void FakePlayer::Pause() {
    calls << QStringLiteral("pause");
    if (state != videoclient::kStopped) SetState(videoclient::kPaused);
}

void FakePlayer::Stop() {
    calls << QStringLiteral("stop");
    SetState(videoclient::kStopped);
}

void FakePlayer::FastForward() {
    calls << QStringLiteral("forward");
    SetState(videoclient::kFastForward);
}

void FakePlayer::FastReverse() {
    calls << QStringLiteral("reverse");
    SetState(videoclient::kFastReverse);
}

void FakePlayer::Seek(int seconds) {
    calls << QStringLiteral("seek %1").arg(seconds);
}

void FakePlayer::SetMute(bool mute) {
    calls << QStringLiteral("mute %1").arg(mute ? 1 : 0);
    muted = mute;
}

void FakePlayer::SetVolume(int v) {
    calls << QStringLiteral("volume %1").arg(v);
    volume = v;
}

void FakePlayer::Finish() {
    SetState(videoclient::kMediaEnded);
    emit EndOfFile();
}

// The state falls back to ready before CannotPlay is emitted, and the current target is named in
// it.
void FakePlayer::Fail(const QString& reason) {
    SetState(videoclient::kReady);
    emit CannotPlay(target, reason);
}

// ---- Fixture --------------------------------------------------------------------

void ClientTest::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    root_ = dir_.path();
    data::SetDataRoot(root_);
    share_ = root_ + "/mnt";
    QDir().mkpath(share_);
    QString error;
    ASSERT_TRUE(data::CreateDatabaseFile(Path("config/DB.db"), data::SchemaKind::VideoClient, &error))
        << error.toStdString();
    // The share written as \\nas\videos maps to the mnt folder under the root, which is the share
    // that File's video paths name.
    WriteSystemIni(QStringLiteral("[SubnetID]\nSubnetID=1\n[DeviceID]\nDeviceID=60\n[ip]\nip=127.0.0.20\n"
                                  "[SharedFolders]\n\\\\nas\\videos=%1\n")
                       .arg(share_));
    // Matches the ip in System.ini and the address Receive passes to AcceptDatagram as the
    // receiver.
    bus::SetLocalAddressOverride({QStringLiteral("127.0.0.20")});
    ui::SetNotifier(&notifier_);
    MakeClient();
}

void ClientTest::MakeClient() {
    client_.reset(); // its connection closed before the new one opens it
    client_ = std::make_unique<videoclient::VideoClient>(&player_);
    // Decodes by fixed offsets: bytes 0–3 sender IP, 4–13 magic, 0xFF at 16 for a long frame,
    // 17–18 sender, 21–22 operation high byte first (0x12, 0x34 give 0x1234), 23–24 target, and
    // the payload from 25 up to the last two bytes.
    client_->Bus().SetTransmit([this](const std::vector<uint8_t>& d) {
        Sent s;
        std::copy(d.begin(), d.begin() + 4, s.senderIP.begin());
        s.magic.assign(d.begin() + 4, d.begin() + 14);
        s.longFrame = d[16] == 0xFF;
        s.senderSubnet = d[17];
        s.senderDevice = d[18];
        s.op = uint16_t(d[21] << 8 | d[22]);
        s.targetSubnet = d[23];
        s.targetDevice = d[24];
        s.payload.assign(d.begin() + 25, d.end() - 2);
        sent_.push_back(s);
    });
}

// A fresh client on the same root, so a test can check that what the old one wrote is read back.
bool ClientTest::StartAgain() {
    MakeClient();
    return Start();
}

// The client goes first, then the notifier and the address override are cleared so the next test
// starts without them.
void ClientTest::TearDown() {
    client_.reset();
    ui::SetNotifier(nullptr);
    bus::SetLocalAddressOverride({});
}

void ClientTest::WriteSystemIni(const QString& text) {
    QDir().mkpath(Path("config"));
    QFile f(Path("config/System.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// Returns false when the database does not open or the address settings do not load. The recorded
// calls are cleared last, so a test sees only the calls made after start.
bool ClientTest::Start() {
    if (!client_->OpenDatabase()) return false;
    client_->FinishCutOffSaves();
    client_->OpenIniFiles();
    client_->CreateOnlineTVTable();
    client_->LoadLists();
    if (!client_->LoadAddressSettings()) return false;
    player_.calls.clear();
    return true;
}

// datagramBytes cuts the built datagram short before it is accepted, so a test can send a
// truncated frame; a datagram that is not accepted fails the test.
void ClientTest::Receive(uint16_t op, const std::vector<uint8_t>& payload, uint8_t targetSubnet,
                         uint8_t targetDevice, bool longFrame, size_t datagramBytes) {
    bus::FrameHeader h;
    h.senderIP = {127, 0, 0, 1};
    h.senderSubnet = kPanelSubnet;
    h.senderDevice = kPanelDevice;
    h.operation = op;
    h.targetSubnet = targetSubnet;
    h.targetDevice = targetDevice;
    const auto d = bus::BuildDatagram(h, payload, longFrame);
    const auto view = bus::AcceptDatagram(d.data(), std::min(d.size(), datagramBytes), h.senderIP,
                                          bus::Ipv4{127, 0, 0, 20});
    ASSERT_TRUE(view);
    client_->HandleReceivedFrame(*view);
}

void ClientTest::File(videoclient::ListKind kind, const QStringList& names) {
    const bool video = kind == videoclient::ListKind::Video;
    ui::IniFile ini(Path(video ? "config/Videolist.ini" : "config/OnlineTVList.ini"));
    {
        const support::TestsOwnWrite own;
        QSqlDatabase db = QSqlDatabase::database(videoclient::kConnection, false);
        QSqlQuery q(db);
        // Ids continue from the row count: with two rows present, the names get 3 and 4.
        int id = Ids(video ? "VideoListNeeded" : "OnlineTVListNeeded").size() + 1;
        for (const QString& name : names) {
            q.prepare(video ? "insert into VideoListNeeded(VideoID,Status) values(?,1)"
                            : "insert into OnlineTVListNeeded(ID,Status) values(?,1)");
            q.addBindValue(id);
            EXPECT_TRUE(q.exec());
            ini.WriteString(QString::number(id), video ? "VideoName" : "Name", name);
            ini.WriteString(QString::number(id), video ? "VideoPath" : "URL",
                            video ? "\\\\nas\\videos\\" + name + ".mp4" : "http://tv.example/" + name);
            ++id;
        }
    }
    // The client reopens the ini files and reloads its lists so that it sees the new entries.
    client_->OpenIniFiles();
    client_->LoadLists();
}

QString ClientTest::Path(const QString& relative) const {
    return data::RootPath(relative);
}

QByteArray ClientTest::ReadFile(const QString& relative) const {
    QFile f(Path(relative));
    // A file that does not exist reads as an empty byte array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString ClientTest::Ini(const QString& file, const QString& section, const QString& key) const {
    return ui::IniFile(Path("config/" + file)).ReadString(section, key);
}

QStringList ClientTest::Sections(const QString& file) const {
    return ui::IniFile(Path("config/" + file)).ReadSections();
}

QList<int> ClientTest::Ids(const QString& table) const {
    QSqlDatabase db = QSqlDatabase::database(videoclient::kConnection, false);
    QSqlQuery q(db);
    QList<int> ids;
    // Takes the first column in its order; a failed query gives an empty list.
    if (!q.exec("select * from " + table + " order by 1")) return ids;
    while (q.next())
        ids << q.value(0).toInt();
    return ids;
}

} // namespace clienttest
