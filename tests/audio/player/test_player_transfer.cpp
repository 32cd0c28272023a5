// Playlist files from the simulated player on loopback: chunk by chunk,
// long frames and small chunks, the tag bytes, a silent, failing or slow
// player, the special playlist, and a worker's transfer beside the page's.
#include "audio/player/player_commands.h"
#include "core/bus/wait.h"
#include "player_fixture.h"

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace player;
using namespace playertest;

namespace {

QStringList Songs(int n, const QString& stem) {
    QStringList songs;
    for (int i = 1; i <= n; ++i)
        songs << QStringLiteral("%1 %2 \u00e9").arg(stem).arg(i);
    return songs;
}

struct ReadAsked {
    uint32_t offset;
    uint16_t count;
    bool operator==(const ReadAsked&) const = default;
};

void PrintTo(const ReadAsked& r, std::ostream* os) {
    *os << r.offset << '+' << r.count;
}

class Transfers : public PlayerLoopback {
  protected:
    // The read requests (payload byte 0 = 1) the player got for op.
    std::vector<ReadAsked> Reads(uint16_t op, uint8_t device = Player) {
        std::vector<ReadAsked> reads;
        for (const busdev::Received& r : sim->Journal()) {
            if (r.op != op || r.targetDevice != device || r.payload.size() != 9 || r.payload[0] != 1)
                continue;
            const auto& p = r.payload;
            reads.push_back({uint32_t(p[3]) << 24 | uint32_t(p[4]) << 16 | uint32_t(p[5]) << 8 | p[6],
                             uint16_t(p[7] << 8 | p[8])});
        }
        return reads;
    }
    // The reads the panel should ask for: from each offset the rest, at most
    // 1024, while the player answers at most chunk bytes.
    static std::vector<ReadAsked> ExpectedReads(uint32_t size, int chunk) {
        std::vector<ReadAsked> reads;
        for (uint32_t offset = 0; offset < size;) {
            const auto asked = uint16_t(std::min<uint32_t>(size - offset, 1024));
            reads.push_back({offset, asked});
            offset += std::min<uint32_t>(asked, uint32_t(chunk));
        }
        return reads;
    }
    // Waits until the simulator has seen n frames of op, then a moment
    // longer only when more would be wrong.
    void SettleJournal(uint16_t op, size_t n) {
        sim->WaitForJournal(
            [&](const auto& j) {
                return size_t(std::count_if(j.begin(), j.end(), [&](const auto& r) { return r.op == op; })) >=
                       n;
            },
            2000);
    }
};

struct TransferCase {
    const char* name;
    PlaylistKind kind;
    int maxChunk; // the most data bytes the player puts in one reply
    int songs;
};

std::ostream& operator<<(std::ostream& os, const TransferCase& c) {
    return os << c.name;
}

class PlaylistTransfers : public Transfers, public ::testing::WithParamInterface<TransferCase> {};

TEST_P(PlaylistTransfers, WholeFileInChunks) {
    const TransferCase& c = GetParam();
    const auto& category = player->sources['2'].categories[0]; // "Morning.PLS", number 1
    Model([&] {
        player->maxChunk = c.maxChunk;
        player->sources['2'].categories[0].songs = Songs(c.songs, QStringLiteral("Song"));
    });
    const QByteArray file = c.kind == PlaylistKind::ByName ? busdev::MelvanePlayer::FileByName(category)
                                                           : busdev::MelvanePlayer::FileByPath(category);

    PlayerTransfer t(c.kind);
    const QString name = c.kind == PlaylistKind::ByName ? QStringLiteral("Morning.PLS")
                                                        : QStringLiteral("\\FTP_PLS\\Morning.PLS");
    ASSERT_TRUE(t.Open(name, S, Player));
    ASSERT_TRUE(t.WaitDone(5000)) << TransferStateName(t.Status().State);

    const TPlaylistFile result = t.Result();
    EXPECT_EQ(result.Category, 1);
    EXPECT_EQ(result.Name, QStringLiteral("Morning"));
    EXPECT_EQ(result.Songs, category.songs);
    const TTransferStatus status = t.Status();
    EXPECT_EQ(status.Size, file.size());
    EXPECT_EQ(status.Offset, file.size());

    // The open with the transfer's tags, then one read per chunk from the
    // offset reached; after the last chunk nothing more.
    const auto expected = ExpectedReads(uint32_t(file.size()), c.maxChunk);
    SettleJournal(t.RequestOperation(), expected.size() + 1);
    const auto journal = sim->Journal();
    const auto open = std::find_if(journal.begin(), journal.end(), [&](const auto& r) {
        return r.op == t.RequestOperation() && !r.payload.empty() && r.payload[0] == 0;
    });
    ASSERT_NE(open, journal.end());
    const auto payload = c.kind == PlaylistKind::ByName ? OpenByNamePayload(name, status.R1, status.R2)
                                                        : OpenByPathPayload(name, status.R1, status.R2);
    EXPECT_EQ(open->payload, *payload);
    EXPECT_EQ(Reads(t.RequestOperation()), expected);
}

INSTANTIATE_TEST_SUITE_P(Player, PlaylistTransfers,
                         ::testing::Values(
                             // 31 records, 3968 bytes: 1024, 1024, 1024, 896, each a long frame
                             TransferCase{"ByPathFullChunks", PlaylistKind::ByPath, 1024, 30},
                             // 300 bytes a chunk: records cut between chunks carry over
                             TransferCase{"ByPathChunksOf300", PlaylistKind::ByPath, 300, 12},
                             // 40 bytes a chunk: every reply a short frame
                             TransferCase{"ByPathChunksOf40ShortFrames", PlaylistKind::ByPath, 40, 3},
                             TransferCase{"ByNameFullChunks", PlaylistKind::ByName, 1024, 20},
                             TransferCase{"ByNameChunksOf300", PlaylistKind::ByName, 300, 9},
                             TransferCase{"ByNameChunksOf40ShortFrames", PlaylistKind::ByName, 40, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file of 2500 bytes is read as 1024, 1024 and 452 bytes.
TEST_F(Transfers, ReadsUpToTheSizeAndNoFurther) {
    auto category = player->sources['2'].categories[0];
    category.songs = Songs(18, QStringLiteral("S"));
    QByteArray file = busdev::MelvanePlayer::FileByPath(category); // 19 records: 2432 bytes
    file.append(QByteArray(2500 - file.size(), '\0'));
    Model([&] { player->files[QStringLiteral("Big.PLS")] = file; });

    PlayerTransfer t(PlaylistKind::ByPath);
    ASSERT_TRUE(RequestPlaylistFile(t, QStringLiteral("\\FTP_PLS\\Big.PLS"), S, Player, false));
    ASSERT_TRUE(t.WaitDone(5000));
    EXPECT_EQ(t.Result().Songs, category.songs);
    SettleJournal(0x020A, 4);
    EXPECT_EQ(Reads(0x020A), (std::vector<ReadAsked>{{0, 1024}, {1024, 1024}, {2048, 452}}));
    RequestPlaylistFile(t, {}, S, Player, true); // the continue step at the end sends nothing
    SendStateRequest(S, Player2);
    sim->WaitForJournal([](const auto& j) { return !j.empty() && j.back().targetDevice == Player2; }, 2000);
    EXPECT_EQ(Reads(0x020A).size(), 3u);
}

// With r1 = 0xF8 and r2 = 1 the open reply looks like a by-path data reply;
// the transfer still takes it as its open reply.
TEST_F(Transfers, TagsThatLookLikeADataReply) {
    SetTagSource([] { return std::pair<uint8_t, uint8_t>{0xF8, 1}; });
    Model([&] { player->sources['2'].categories[0].songs = Songs(10, QStringLiteral("T")); });
    PlayerTransfer t(PlaylistKind::ByPath);
    ASSERT_TRUE(t.Open(QStringLiteral("\\FTP_PLS\\Morning.PLS"), S, Player));
    ASSERT_TRUE(t.WaitDone(5000));
    EXPECT_EQ(t.Status().Size, 11 * 128);
    EXPECT_EQ(t.Result().Songs.size(), 10);
}

TEST_F(Transfers, SilentOrFailingPlayerEndsTheOpen) {
    TransferTimings().OpenTimeoutMs = 150;
    for (auto behaviour : {busdev::Behaviour::Silent, busdev::Behaviour::Fail}) {
        player->behaviour = behaviour;
        PlayerTransfer t(PlaylistKind::ByPath);
        EXPECT_FALSE(t.Open(QStringLiteral("\\FTP_PLS\\Morning.PLS"), S, Player));
        EXPECT_EQ(t.Status().State, TransferState::Failed);
        EXPECT_FALSE(t.WaitDone(0));
    }
    EXPECT_TRUE(Reads(0x020A).empty());
}

TEST_F(Transfers, UnknownFileIsAFailedOpen) {
    TransferTimings().OpenTimeoutMs = 150;
    PlayerTransfer t(PlaylistKind::ByName);
    EXPECT_FALSE(t.Open(QStringLiteral("Nothing.PLS"), S, Player));
}

TEST_F(Transfers, SlowPlayerStillCompletes) {
    player->behaviour = busdev::Behaviour::Slow;
    player->slowMs = 30;
    Model([&] { player->sources['2'].categories[0].songs = Songs(9, QStringLiteral("Slow")); });
    PlayerTransfer t(PlaylistKind::ByPath);
    ASSERT_TRUE(t.Open(QStringLiteral("\\FTP_PLS\\Morning.PLS"), S, Player));
    EXPECT_TRUE(t.WaitDone(5000));
    EXPECT_EQ(t.Result().Songs.size(), 9);
}

TEST_F(Transfers, SpecialPlaylistEndsWithoutAskingForMore) {
    busdev::MelvanePlayer::Category special{4, QStringLiteral("Special.pls"), Songs(12, QStringLiteral("X"))};
    Model([&] { player->files[QStringLiteral("SPECIAL.PLS")] = busdev::MelvanePlayer::FileByName(special); });
    PlayerTransfer t(PlaylistKind::ByName);
    ASSERT_TRUE(t.Open(QStringLiteral("SPECIAL.PLS"), S, Player));
    EXPECT_FALSE(t.WaitDone(5000));
    EXPECT_EQ(t.Status().State, TransferState::Skipped);
    EXPECT_EQ(t.Result(), TPlaylistFile{});
    SendStateRequest(S, Player2);
    sim->WaitForJournal([](const auto& j) { return !j.empty() && j.back().targetDevice == Player2; }, 2000);
    EXPECT_EQ(Reads(0x0210).size(), 1u);
}

TEST_F(Transfers, OpenThatNeedsALongFrameIsRefused) {
    PlayerTransfer t(PlaylistKind::ByPath);
    EXPECT_FALSE(t.Open(QStringLiteral("\\FTP_PLS\\") + QString(60, u'n'), S, Player));
    EXPECT_EQ(t.Status().State, TransferState::Idle);
}

// A worker reads from its player on its own thread while the page reads
// from another: each transfer gets its own file, decoded once, by itself.
TEST_F(Transfers, WorkerAndPageSideBySide) {
    Model([&] {
        player->maxChunk = 500;
        player2->maxChunk = 700;
        player->sources['2'].categories[0].songs = Songs(20, QStringLiteral("Page"));
        player2->sources['2'].categories[1].songs = Songs(25, QStringLiteral("Worker"));
    });

    std::atomic<bool> workerDone{false};
    TPlaylistFile workerFile;
    bool workerComplete = false;
    std::thread worker([&] {
        PlayerTransfer t(PlaylistKind::ByPath);
        if (t.Open(QStringLiteral("\\FTP_PLS\\Evening.PLS"), S, Player2)) workerComplete = t.WaitDone(5000);
        workerFile = t.Result();
        workerDone = true;
        // Wakes the main thread's wait, as a worker's queued signal would.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
    });
    PlayerTransfer page(PlaylistKind::ByPath);
    const bool opened = page.Open(QStringLiteral("\\FTP_PLS\\Morning.PLS"), S, Player);
    const bool pageComplete = opened && page.WaitDone(5000);
    EXPECT_TRUE(bus::WaitUntil([&] { return workerDone.load(); }, 10000));
    worker.join();

    EXPECT_TRUE(pageComplete);
    EXPECT_EQ(page.Result().Songs, Songs(20, QStringLiteral("Page")));
    EXPECT_TRUE(workerComplete);
    EXPECT_EQ(workerFile.Category, 3);
    EXPECT_EQ(workerFile.Songs, Songs(25, QStringLiteral("Worker")));
}

} // namespace
