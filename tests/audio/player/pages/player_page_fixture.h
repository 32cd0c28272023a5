// The multi-zone player page against simulated players on loopback: the
// demo's two zones (Living room on 1/90, Bedroom on 1/91), Audio.ini naming
// the multi-zone player as the music system, and short waits.
#pragma once

#include "audio/player/pages/melvane_main.h"
#include "audio/player/pages/melvane_main_panels.h"
#include "audio/player/player_commands.h"
#include "audio/player/player_replies.h"
#include "audio/player/player_state.h"
#include "core/bus/bus_state.h"
#include "core/bus/requests.h"
#include "core/bus/wait.h"
#include "core/ui/language_files.h"
#include "core/ui/touch_button.h"
#include "tests/support/harness.h"
#include "tools/busdev/player_model.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace playertest {

constexpr uint8_t kSubnet = 1, kLiving = 90, kBedroom = 91;

class PlayerPageTest : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        OpenDatabases(Schema::Upgraded);
        SqlAll({"INSERT INTO Macro_Music_Zone_Define (ZoneID, Remark, DefaultZone) VALUES "
                "(1, 'Living room', 1), (2, 'Bedroom', 0)",
                "INSERT INTO Melvane_Address (ZoneID, SubNetID, DeviceID) VALUES (1, 1, 90), (2, 1, 91)"});
        OpenLanguageText("[Public]\n00002=Close\n",
                         "[MacroMusic_ZoneName]\n00001=Living room\n00002=Bedroom\n");
        WriteFile("Database/Audio.ini", "[MusicSystem]\nMusicSystem=2\n");
        LanguageFiles.AudioIni = ui::IniFile(Path("Database/Audio.ini"));
        MusicState.MusicSystem = 2;
        StartBus();
        bus::Timing() = {600, 2};
        living = &Devices().Add<busdev::MelvanePlayer>(kSubnet, kLiving);
        bedroom = &Devices().Add<busdev::MelvanePlayer>(kSubnet, kBedroom);
        for (busdev::MelvanePlayer* p : {living, bedroom}) {
            p->categoriesPerBlock = 6;
            p->songsPerBlock = 8;
        }
    }
    void TearDown() override {
        closer.reset();
        page.reset();
        player::RemovePlayerHandoffs();
        player::ResetMelvaneState();
        LanguageFiles.AudioIni = {};
        Harness::TearDown();
    }

    static player::MelvanePageTiming Fast() {
        player::MelvanePageTiming t;
        t.ReplyMs = 150;
        t.LocateMs = 300;
        t.SettleMs = 20;
        t.MessageTickMs = 40;
        t.UpdateWaitMs = 3000;
        t.UpdatingDelayMs = 30;
        t.PollMs = 100;
        t.Workers.RoundMs = 150;
        return t;
    }
    // Fast, but a command waits long for its answer: a wait ends at the
    // answer, so only a busy machine makes it last, and then a slow answer is
    // not taken for a silent player and sent again.
    static player::MelvanePageTiming Patient() {
        player::MelvanePageTiming t = Fast();
        t.ReplyMs = 3000;
        return t;
    }

    // Starts the players and shows the page; returns once it has opened on
    // its zone.
    // Tests of a silent player open the page with Fast(), so its four sends
    // run out quickly.
    player::TfrmMelvaneMain& OpenPage(const player::MelvanePageTiming& timing = Patient()) {
        if (!started_) {
            StartDevices();
            started_ = true;
        }
        page = std::make_unique<player::TfrmMelvaneMain>(Context(), timing);
        ShowActive(page.get());
        EXPECT_TRUE(Until([&] { return page->Shown(); }, 15000));
        return *page;
    }

    // Silences players, then lets the page read what they answered before:
    // every frame they had is answered by the time the marker of Flush is
    // received, and the page reads every waiting answer at once. No late
    // answer to the status poll can then end a wait that follows.
    void Silence(std::initializer_list<busdev::MelvanePlayer*> players) {
        Model([&] {
            for (busdev::MelvanePlayer* p : players)
                p->behaviour = busdev::Behaviour::Silent;
        });
        Flush();
        QCoreApplication::processEvents();
    }

    // The player reports its play-list update (status 1: running, 2: ended)
    // to the panel, as it does unasked.
    void ReportUpdate(const busdev::MelvanePlayer& player, int status) {
        for (const busdev::Received& r : Sent(player::opPlayerTextCommand)) {
            if (r.targetDevice != player.DeviceID()) continue;
            const std::string text = "#S1DISPUPDATE,STATUS" + std::to_string(status) + "\r";
            Devices().SendFrom(player.Subnet(), player.DeviceID(), player.DeviceType(),
                               player::opPlayerTextReply, r.senderSubnet, r.senderDevice,
                               std::vector<uint8_t>(text.begin(), text.end()));
            return;
        }
        ADD_FAILURE() << "the player was sent nothing";
    }

    // The players' state belongs to the simulator's thread.
    template <class F> void Model(F&& change) {
        auto lock = Devices().Lock();
        change();
    }

    // The text commands a player received, in order (after a Flush); the
    // status poll's questions only when asked for.
    QStringList Texts(uint8_t device, bool withPolls = false) {
        Flush();
        QStringList texts;
        for (const busdev::Received& r : Sent(player::opPlayerTextCommand))
            if (r.targetDevice == device)
                texts << QString::fromLatin1(reinterpret_cast<const char*>(r.payload.data()),
                                             qsizetype(r.payload.size()))
                             .trimmed();
        if (!withPolls) texts.removeAll(QStringLiteral("*Z1STATUS?"));
        return texts;
    }
    // Every frame sent to the players so far.
    size_t PlayerFrames() {
        Flush();
        size_t n = 0;
        for (const busdev::Received& r : Devices().Journal())
            if (r.targetDevice == kLiving || r.targetDevice == kBedroom) ++n;
        return n;
    }
    void ClearSent() {
        Flush();
        Devices().ClearJournal();
    }

    // Closes the page as soon as the condition holds (checked every 5 ms);
    // what it saw then is kept in closedWhile.
    void CloseWhen(std::function<bool()> condition) {
        closer = std::make_unique<QTimer>();
        closer->setInterval(5);
        QObject::connect(closer.get(), &QTimer::timeout, [this, condition] {
            if (!page || !condition()) return;
            closedWhile = true;
            closer->stop();
            page->close();
        });
        closer->start();
    }
    // The page has closed: hidden, its poll and workers stopped, the
    // replies no longer routed to it, and nothing more reaches the players.
    void ExpectClosedCleanly() {
        ASSERT_TRUE(Until([&] { return !page->isVisible(); }, 10000));
        EXPECT_TRUE(closedWhile);
        EXPECT_FALSE(page->WaitRunning());
        EXPECT_EQ(player::MelvaneState.Page, nullptr);
        EXPECT_FALSE(page->Poll() && page->Poll()->Running());
        EXPECT_FALSE(player::MelvaneState.WaitingFlag);
        const size_t before = PlayerFrames();
        bus::WaitFor(4 * Fast().PollMs); // several poll rounds: none sends
        EXPECT_EQ(PlayerFrames(), before);
    }

    player::MelvaneListPanel& Lists() { return *page->pnlSDAndFTP; }
    player::MelvaneInfoPanel& Info() { return *page->Panel1; }
    QStringList ShownCategories() {
        QStringList shown;
        for (QLabel* l : Lists().lblCategory)
            if (!l->isHidden()) shown << l->text();
        return shown;
    }
    QStringList ShownSongs() {
        QStringList shown;
        for (QLabel* l : Lists().lblSong)
            if (!l->isHidden()) shown << l->text();
        return shown;
    }
    // The marked label (white on black) of a set, by number from 1; 0 none.
    template <size_t N> static int Marked(const std::array<QLabel*, N>& labels) {
        for (size_t i = 0; i < N; ++i)
            if (!labels[i]->isHidden() && labels[i]->palette().color(QPalette::WindowText) == Qt::black)
                return int(i) + 1;
        return 0;
    }

    // n categories numbered as given (or 1..n), category k with songs[k] songs.
    static std::vector<busdev::MelvanePlayer::Category> Library(const std::vector<int>& numbers,
                                                                const std::vector<int>& songs) {
        std::vector<busdev::MelvanePlayer::Category> library;
        for (size_t i = 0; i < numbers.size(); ++i) {
            busdev::MelvanePlayer::Category c;
            c.number = numbers[i];
            c.fileName = QStringLiteral("List %1.PLS").arg(numbers[i]);
            const int n = i < songs.size() ? songs[i] : 2;
            for (int s = 1; s <= n; ++s)
                c.songs << QStringLiteral("Song %1-%2").arg(numbers[i]).arg(s);
            library.push_back(c);
        }
        return library;
    }

    busdev::MelvanePlayer* living = nullptr;
    busdev::MelvanePlayer* bedroom = nullptr;
    std::unique_ptr<player::TfrmMelvaneMain> page;
    std::unique_ptr<QTimer> closer;
    bool closedWhile = false;

  private:
    bool started_ = false;
};

} // namespace playertest
