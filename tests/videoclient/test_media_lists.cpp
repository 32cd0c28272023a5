// The client's lists as stored: a row of the list's table and a section of
// its ini file per entry, changed together. What an interrupted change left
// (a row without its section, a section without its row, a section missing a
// key) is removed when the lists are loaded.
#include "client_fixture.h"

#include "core/ui/ini_file.h"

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

} // namespace
