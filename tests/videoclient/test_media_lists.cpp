// The client's lists as stored: a row of the list's table and a section of
// its ini file per entry, changed together. What an interrupted change left
// (a row without its section, a section without its row, a section missing a
// key) is removed when the lists are loaded.
#include "client_fixture.h"

#include "core/bus/sendout_codec.h"
#include "core/ui/ini_file.h"
#include "tests/support/full_database_disk.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>

using namespace clienttest;
using videoclient::ListKind;

namespace {

class MediaLists : public ClientTest {
  protected:
    void SetUp() override {
        ClientTest::SetUp();
        ASSERT_TRUE(Start());
    }
    void Rows(const QString& table, const QString& column, const QList<int>& ids) {
        QSqlQuery q(QSqlDatabase::database(videoclient::kConnection, false));
        for (int id : ids) {
            q.prepare(QStringLiteral("insert into %1(%2,Status) values(?,1)").arg(table, column));
            q.addBindValue(id);
            ASSERT_TRUE(q.exec());
        }
    }
    void WriteIni(const QString& file, const QByteArray& text) {
        QFile f(Path("config/" + file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    // The start-up's steps for the lists.
    void Restart() {
        client_->OpenIniFiles();
        client_->LoadLists();
    }
    QStringList Names(ListKind kind) const {
        QStringList names;
        for (const auto& e : client_->List(kind).Entries())
            names << e.name;
        return names;
    }
};

TEST_F(MediaLists, LoadingRemovesWhatInterruptedChangesLeft) {
    // 1 and 4 whole; 2 lost its path, 3 its section; 6 and 7 lost their rows
    // (a delete, or an older program's delete-all); "Notes" is no entry's.
    Rows("VideoListNeeded", "VideoID", {1, 2, 3, 4, 5});
    WriteIni("Videolist.ini", "; kept comment\n"
                              "[1]\nVideoName=One\nVideoPath=\\\\nas\\videos\\1.mp4\n"
                              "[2]\nVideoName=Two\n"
                              "[4]\nVideoName=Four\nVideoPath=\\\\nas\\videos\\4.mp4\n"
                              "[5]\nVideoPath=\\\\nas\\videos\\5.mp4\n"
                              "[6]\nVideoName=Six\nVideoPath=\\\\nas\\videos\\6.mp4\n"
                              "[Notes]\nText=kept\n"
                              "[7]\nVideoName=Seven\nVideoPath=\\\\nas\\videos\\7.mp4\n");
    Rows("OnlineTVListNeeded", "ID", {2});
    WriteIni("OnlineTVList.ini", "[1]\nName=Old\nURL=http://tv.example/old\n"
                                 "[2]\nName=News\nURL=http://tv.example/news\n");
    Restart();

    EXPECT_EQ(Names(ListKind::Video), (QStringList{"One", "Four"}));
    EXPECT_EQ(Ids("VideoListNeeded"), (QList<int>{1, 4}));
    EXPECT_EQ(ReadFile("config/Videolist.ini"),
              QByteArray("; kept comment\n"
                         "[1]\nVideoName=One\nVideoPath=\\\\nas\\videos\\1.mp4\n"
                         "[4]\nVideoName=Four\nVideoPath=\\\\nas\\videos\\4.mp4\n"
                         "[Notes]\nText=kept\n"));
    EXPECT_EQ(Names(ListKind::OnlineTV), QStringList{"News"});
    EXPECT_EQ(Sections("OnlineTVList.ini"), QStringList{"2"});

    // A new channel takes ID 3 (after the largest row), a new video ID 5,
    // each with nothing but its own keys.
    ReceiveSendOut(bus::sendout::Encode(bus::sendout::SendItemRequest{
        1, bus::sendout::kActionQueue, 1, "http://a.example/v", "Vee", 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Ids("VideoListNeeded"), (QList<int>{1, 4, 5}));
    EXPECT_EQ(Ini("Videolist.ini", "5", "VideoName"), "Vee");
    EXPECT_EQ(Ini("Videolist.ini", "5", "VideoPath"), "http://a.example/v");

    // Loading a consistent list again changes nothing.
    const QByteArray before = ReadFile("config/Videolist.ini");
    Restart();
    EXPECT_EQ(Names(ListKind::Video), (QStringList{"One", "Four", "Vee"}));
    EXPECT_EQ(ReadFile("config/Videolist.ini"), before);
}

// A record naming a list file to go, made by hand (no save of Vidalko
// removes a file): the start leaves the file byte for byte, clears the
// record and says so once. Before, it deleted the music list.
TEST_F(MediaLists, ARecordOfAListFileToGoIsClearedWithTheFileLeftAsItIs) {
    WriteIni("MusicList.ini", "[1]\nName=Song\n");
    const QByteArray music = ReadFile("config/MusicList.ini");
    {
        const support::TestsOwnWrite own;
        QSqlQuery q(QSqlDatabase::database(videoclient::kConnection, false));
        ASSERT_TRUE(
            q.exec("create table if not exists Prepared_File(ID integer primary key, FilePath text not "
                   "null, TempName text not null, Digest text not null)"));
        ASSERT_TRUE(q.prepare("insert into Prepared_File(FilePath, TempName, Digest) values(?, '', ?)"));
        q.addBindValue(QStringLiteral("config/MusicList.ini"));
        q.addBindValue(
            QString::fromLatin1(QCryptographicHash::hash(music, QCryptographicHash::Sha256).toHex()));
        ASSERT_TRUE(q.exec());
    }
    notifier_.texts.clear();
    ASSERT_TRUE(StartAgain());
    EXPECT_EQ(ReadFile("config/MusicList.ini"), music);
    ASSERT_EQ(notifier_.texts.size(), 1) << notifier_.texts.join('\n').toStdString();
    EXPECT_TRUE(notifier_.texts.first().contains("config/MusicList.ini is no file that saves remove"))
        << notifier_.texts.first().toStdString();
    EXPECT_EQ(Ids("Prepared_File"), QList<int>()) << "the record is cleared";
}

TEST_F(MediaLists, AnEntryIsItsRowAndItsWholeSectionOrNothing) {
    // A section an earlier entry 1 left is replaced, not merged.
    WriteIni("OnlineTVList.ini", "[1]\nName=Old\nURL=http://tv.example/old\nExtra=old\n");
    client_->OpenIniFiles(); // read without loading: the row-less section is still there
    auto& list = client_->List(ListKind::OnlineTV);
    const auto index = list.Add(" Fresh ", "http://tv.example/fresh");
    ASSERT_TRUE(index);
    EXPECT_EQ(ReadFile("config/OnlineTVList.ini"),
              QByteArray("[1]\nName=Fresh\nURL=http://tv.example/fresh\n"));
    EXPECT_EQ(Ids("OnlineTVListNeeded"), QList<int>{1});

    // Removing takes the row and the section.
    ASSERT_TRUE(list.Remove(*index));
    EXPECT_TRUE(Ids("OnlineTVListNeeded").isEmpty());
    EXPECT_TRUE(Sections("OnlineTVList.ini").isEmpty());
}

// ---- A refused commit ------------------------------------------------------------------

// Each change of a list (the window's removes, the panel's deletes and a new
// entry it sends) on a database whose commit fails as on a full disk: the
// window says why (the panel is answered failed), and after a restart both
// lists are what they were, in the database and in the ini files.
using Panel = std::function<void(const bus::sendout::Bytes& request)>;
struct RefusedCase {
    const char* name;
    // The change, made on the client or sent by the panel.
    std::function<void(videoclient::VideoClient& client, const Panel& panel)> change;
    QString box;               // the window's line; empty where the panel asked
    bus::sendout::Bytes reply; // to the panel; empty where the window asked
    friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }
};

class RefusedCommit : public MediaLists, public testing::WithParamInterface<RefusedCase> {
  protected:
    void SetUp() override {
        ClientTest::SetUp();
        disk_.emplace(); // before the client's connection opens
        ASSERT_TRUE(Start());
    }
    void TearDown() override {
        ClientTest::TearDown();
        disk_.reset(); // after the connection it served
    }
    // A list as a start finds it: rows, and each section's keys, a line each.
    std::string Stored(ListKind kind) const {
        const bool video = kind == ListKind::Video;
        const QString file = video ? "Videolist.ini" : "OnlineTVList.ini";
        QStringList stored;
        for (const int id : Ids(video ? "VideoListNeeded" : "OnlineTVListNeeded"))
            stored << QStringLiteral("row %1").arg(id);
        for (const QString& section : Sections(file))
            stored << QStringLiteral("[%1] %2 %3")
                          .arg(section, Ini(file, section, video ? "VideoName" : "Name"),
                               Ini(file, section, video ? "VideoPath" : "URL"));
        return stored.join('\n').toStdString();
    }
    std::optional<support::FullDatabaseDisk> disk_;
};

TEST_P(RefusedCommit, ChangesNeitherRowsNorSectionsAndSaysWhy) {
    const RefusedCase& c = GetParam();
    File(ListKind::Video, {"Kept", "Other"});
    File(ListKind::OnlineTV, {"News", "Sport"});
    const std::string videos = Stored(ListKind::Video), channels = Stored(ListKind::OnlineTV);
    const std::string videoFile = ReadFile("config/Videolist.ini").toStdString();
    const std::string channelFile = ReadFile("config/OnlineTVList.ini").toStdString();
    const auto shown = [this](ListKind kind) { return Names(kind).join('|').toStdString(); };
    notifier_.answer = ui::kIdYes;
    notifier_.texts.clear();
    sent_.clear();

    disk_->Arm();
    c.change(*client_, [this](const bus::sendout::Bytes& request) { ReceiveSendOut(request); });
    EXPECT_TRUE(disk_->Failed()) << "the commit was not refused";
    disk_->Disarm();

    if (!c.box.isEmpty()) {
        // After the question.
        EXPECT_EQ(notifier_.texts.value(1).toStdString(), c.box.toStdString())
            << notifier_.texts.join('\n').toStdString();
    } else {
        ASSERT_EQ(sent_.size(), 1u);
        EXPECT_EQ(sent_[0].payload, c.reply);
        EXPECT_TRUE(notifier_.texts.isEmpty()) << notifier_.texts.join('\n').toStdString();
    }
    EXPECT_EQ(shown(ListKind::Video), "Kept|Other");
    EXPECT_EQ(shown(ListKind::OnlineTV), "News|Sport");

    ASSERT_TRUE(StartAgain());
    EXPECT_EQ(shown(ListKind::Video), "Kept|Other");
    EXPECT_EQ(shown(ListKind::OnlineTV), "News|Sport");
    EXPECT_EQ(Stored(ListKind::Video), videos);
    EXPECT_EQ(Stored(ListKind::OnlineTV), channels);
    EXPECT_EQ(ReadFile("config/Videolist.ini").toStdString(), videoFile);
    EXPECT_EQ(ReadFile("config/OnlineTVList.ini").toStdString(), channelFile);
    EXPECT_EQ(QDir(Path("config"))
                  .entryList({"*.tessaro-save-*"}, QDir::Files | QDir::Hidden)
                  .join(' ')
                  .toStdString(),
              "")
        << "a prepared list file left behind";
}

using bus::sendout::DeleteRequest;
using bus::sendout::SendItemRequest;
const bus::sendout::Bytes kDeleteFailed{0, 5, 0, 10, 0xF5};

INSTANTIATE_TEST_SUITE_P(
    MediaLists, RefusedCommit,
    testing::Values(
        RefusedCase{
            "TheWindowRemovesAVideo",
            [](videoclient::VideoClient& client, const Panel&) { client.RemoveCurrent(ListKind::Video, 0); },
            "The video Kept could not be removed, it stays in the list: database or disk is full",
            {}},
        RefusedCase{
            "TheWindowRemovesAChannel",
            [](videoclient::VideoClient& client, const Panel&) {
                client.RemoveCurrent(ListKind::OnlineTV, 1);
            },
            "The online TV Sport could not be removed, it stays in the list: database or disk is full",
            {}},
        RefusedCase{"TheWindowRemovesAllVideos",
                    [](videoclient::VideoClient& client, const Panel&) { client.RemoveAll(ListKind::Video); },
                    "The videos could not be removed, they stay in the list: database or disk is full",
                    {}},
        RefusedCase{
            "TheWindowRemovesAllChannels",
            [](videoclient::VideoClient& client, const Panel&) { client.RemoveAll(ListKind::OnlineTV); },
            "The online TV channels could not be removed, they stay in the list: database or disk is "
            "full",
            {}},
        RefusedCase{"ThePanelDeletesAVideo",
                    [](videoclient::VideoClient&, const Panel& panel) {
                        panel(Encode(DeleteRequest{0, "Kept", 0}));
                    },
                    {},
                    kDeleteFailed},
        RefusedCase{"ThePanelDeletesAllChannels",
                    [](videoclient::VideoClient&, const Panel& panel) {
                        panel(Encode(DeleteRequest{1, "", 3}));
                    },
                    {},
                    kDeleteFailed},
        RefusedCase{"ThePanelSendsANewChannel",
                    [](videoclient::VideoClient&, const Panel& panel) {
                        panel(Encode(SendItemRequest{9, bus::sendout::kActionQueue, 1,
                                                     "http://tv.example/new", "New", 0, 0, 0, 0, 0, 3}));
                    },
                    {},
                    bus::sendout::Bytes{0, 11, 0, 8, 0, 0, 0, 9, 0xF5, 100, 3}}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

} // namespace
