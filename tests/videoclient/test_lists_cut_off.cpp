// A list's rows and its ini file across a kill: a change of a list (an entry
// removed in the window, a whole list removed, a new entry the panel sends)
// is ended by SIGKILL just before each of its calls that change a file in
// turn, in a process of its own (this test program again), and Vidalko is
// then started on what it left. After every cut the rows and the sections
// are both as they were or both as changed, and nothing the change prepared
// is left beside the list files.
#include "client_fixture.h"

#include "core/bus/sendout_codec.h"
#include "core/data/data_root.h"
#include "core/ui/ini_file.h"
#include "tests/support/cut_at_call.h"
#include "tests/support/cut_child.h"
#include "tools/busdev/busdev.h"

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <cstdio>

using namespace clienttest;
using videoclient::ListKind;

namespace {

struct Change {
    const char* name;
    ListKind kind;
    std::function<void(videoclient::VideoClient& client, ClientTest& test)> run;
    friend void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }
};

class ListsCutOff : public ClientTest, public testing::WithParamInterface<Change> {
  public:
    // The panel's request, as the client receives it.
    void FromThePanel(const bus::sendout::Bytes& request) { ReceiveSendOut(request); }

  protected:
    // The list as a start finds it: its rows and each section's keys.
    QStringList State() const {
        const bool video = GetParam().kind == ListKind::Video;
        QStringList state;
        const QString connection = QStringLiteral("cut-state");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(Path(QStringLiteral("config/DB.db")));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(video ? "select VideoID from VideoListNeeded order by 1"
                                     : "select ID from OnlineTVListNeeded order by 1"));
            while (q.next())
                state << QStringLiteral("row ") + q.value(0).toString();
        }
        QSqlDatabase::removeDatabase(connection);
        const ui::IniFile ini(Path(video ? "config/Videolist.ini" : "config/OnlineTVList.ini"));
        for (const QString& section : ini.ReadSections()) {
            QStringList keys;
            for (const QString& key : ini.ReadSection(section))
                keys << key + '=' + ini.ReadString(section, key);
            state << QStringLiteral("[%1] %2").arg(section, keys.join(' '));
        }
        return state;
    }
    QStringList Leftovers() const {
        return QDir(Path(QStringLiteral("config")))
            .entryList({QStringLiteral("*.tessaro-save-*")}, QDir::Files | QDir::Hidden);
    }
    // Every file of the data root, to put it back before each cut.
    QMap<QString, QByteArray> Files() const {
        QMap<QString, QByteArray> files;
        for (const QString& folder : {QStringLiteral("config")})
            for (const QString& file : QDir(Path(folder)).entryList(QDir::Files | QDir::Hidden))
                files[folder + '/' + file] = ReadFile(folder + '/' + file);
        return files;
    }
    void PutBack(const QMap<QString, QByteArray>& files) {
        ASSERT_TRUE(QDir(Path(QStringLiteral("config"))).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("config"))));
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            QFile f(Path(it.key()));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(it.value());
        }
    }
    // This test again in a process of its own, cut at the given call; its
    // count of calls when it was not cut, -1 when it was.
    int RunChild(int cutAt) { return support::RunCutChild(root_, cutAt, {}, "the change"); }
    // Vidalko started on the data root and ended once it is up.
    void StartVidalko() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        support::RunUntilUp(VIDALKO_PATH,
                            {"--root", root_, "--local-ips", "127.0.0.20", "--port",
                             QString::number(busdev::FreeUdpPort()), "--null-output", "--no-dialogs",
                             "--quit-after-startup"},
                            env);
    }

    // ---- The child: the change itself ----------------------------------------------------
    void ChangeInChild(int cutAt) {
        root_ = support::CutChildRoot();
        data::SetDataRoot(root_);
        support::CutAtCall cut(cutAt); // before the connection is opened
        MakeClient();
        ASSERT_TRUE(Start());
        notifier_.answer = ui::kIdYes;
        cut.Arm();
        GetParam().run(*client_, *this);
        support::PrintCutCalls(cut.Calls());
    }
};

TEST_P(ListsCutOff, RowsAndSectionsAreBothOldOrBothNewAfterEveryCut) {
    if (support::IsCutChild()) {
        ChangeInChild(support::CutChildAt());
        return;
    }
    ASSERT_TRUE(Start());
    File(ListKind::Video, {"Kept", "Other"});
    File(ListKind::OnlineTV, {"News", "Sport"});
    client_.reset(); // the parent holds no connection while the children change the lists
    const QMap<QString, QByteArray> before = Files();
    const QStringList old = State();

    // Uncut, the change changes both.
    const int calls = RunChild(0);
    StartVidalko();
    const QStringList changed = State();
    ASSERT_NE(changed, old) << "the change changed nothing";
    ASSERT_GT(calls, 0);

    support::CutTally tally{.before = old,
                            .changed = changed,
                            .disagree = "rows and sections disagree",
                            .changedName = "changed"};
    for (int cut = 1; cut <= calls; ++cut) {
        SCOPED_TRACE("cut before call " + std::to_string(cut) + " of " + std::to_string(calls));
        PutBack(before);
        ASSERT_EQ(RunChild(cut), -1) << "not cut";
        StartVidalko();
        tally.Count(State());
        EXPECT_EQ(Leftovers().join(' ').toStdString(), "") << "left beside the list files";
    }
    // The cuts fell on both sides of the commit.
    EXPECT_GT(tally.asBefore, 0);
    EXPECT_GT(tally.asChanged, 0);
    std::printf("%s: %d calls, %d cuts kept the old list, %d the changed one\n", GetParam().name, calls,
                tally.asBefore, tally.asChanged);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ListsCutOff,
    testing::Values(
        Change{
            "AVideoRemovedInTheWindow", ListKind::Video,
            [](videoclient::VideoClient& client, ClientTest&) { client.RemoveCurrent(ListKind::Video, 0); }},
        Change{"AllChannelsRemovedInTheWindow", ListKind::OnlineTV,
               [](videoclient::VideoClient& client, ClientTest&) { client.RemoveAll(ListKind::OnlineTV); }},
        Change{"ANewVideoFromThePanel", ListKind::Video,
               [](videoclient::VideoClient&, ClientTest& test) {
                   static_cast<ListsCutOff&>(test).FromThePanel(bus::sendout::Encode(
                       bus::sendout::SendItemRequest{5, bus::sendout::kActionQueue, 1, "http://a.example/new",
                                                     "New", 0, 0, 0, 0, 0, 0}));
               }}),
    [](const testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

} // namespace
