// A video client without its window for tests: a temporary data root with
// config/DB.db (the base schema) and Config/System.ini, a fake player that
// writes down what it is told, and the frames the client sends caught
// instead of broadcast.
#pragma once

#include "tests/support/harness.h"

#include "videoclient/video_client.h"

#include "core/bus/frame.h"
#include "core/ui/notifier.h"

#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace clienttest {

class FakePlayer : public videoclient::MediaPlayer {
  public:
    void Load(const QString& target, bool paused) override;
    void Unload() override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    void FastForward() override;
    void FastReverse() override;
    void Seek(int seconds) override;
    void SetMute(bool mute) override;
    bool Muted() const override { return muted; }
    void SetVolume(int v) override;
    int Volume() const override { return volume; }
    int State() const override { return state; }
    QString Target() const override { return target; }

    // The media plays to its end.
    void Finish();
    // The player reports that it cannot play what it was given last, as
    // libmpv does a moment after the load (the state goes to ready).
    void Fail(const QString& reason = QStringLiteral("loading failed"));
    void SetState(int s);

    QStringList calls;
    QList<int> states; // every state reported, in order
    int state = videoclient::kStopped;
    bool muted = false;
    int volume = 50;
    QString target;
    // Targets that cannot be opened: their load stays in transition until
    // the test says (Fail) that it failed.
    QStringList unopenable;
};

// Boxes are recorded and answered at once, as in every other suite.
using RecordingNotifier = support::RecordingNotifier;

// A frame the client sent, decoded.
struct Sent {
    bus::Ipv4 senderIP{};
    std::string magic;
    bool longFrame = false;
    uint8_t senderSubnet = 0, senderDevice = 0, targetSubnet = 0, targetDevice = 0;
    uint16_t op = 0;
    std::vector<uint8_t> payload;
};

constexpr uint8_t kSubnet = 1, kDevice = 60; // the client
constexpr uint8_t kPanelSubnet = 1, kPanelDevice = 0xFA;

class ClientTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes Config/System.ini before Start (the default: the client's
    // address, its loopback address and a share for //nas/videos).
    void WriteSystemIni(const QString& text);
    // Runs the start-up steps up to the lists and the address, as the
    // program does.
    bool Start();
    // The client ended and started again on the same data root (Start).
    bool StartAgain();
    // A frame from the panel to the client (or to target), as accepted. With
    // datagramBytes, only that many bytes of the datagram arrive.
    void Receive(uint16_t op, const std::vector<uint8_t>& payload, uint8_t targetSubnet = kSubnet,
                 uint8_t targetDevice = kDevice, bool longFrame = true, size_t datagramBytes = SIZE_MAX);
    void ReceiveSendOut(const std::vector<uint8_t>& payload) { Receive(0xFFFF, payload); }
    // Files entries straight into the table and ini file, then reloads.
    void File(videoclient::ListKind kind, const QStringList& names);

    QString Path(const QString& relative) const;
    QByteArray ReadFile(const QString& relative) const;
    QString Ini(const QString& file, const QString& section, const QString& key) const;
    QStringList Sections(const QString& file) const;
    QList<int> Ids(const QString& table) const;

    // A new client (the old one ended), its frames caught in sent_.
    void MakeClient();

    QTemporaryDir dir_;
    QString root_;
    QString share_; // the folder mounted for //nas/videos
    FakePlayer player_;
    RecordingNotifier notifier_;
    std::unique_ptr<videoclient::VideoClient> client_;
    std::vector<Sent> sent_;
};

} // namespace clienttest
