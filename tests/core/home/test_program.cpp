// The panel program as a process: start-up to the home page and exit, the
// early exits' statuses, and a second copy on the same data root.
#include "tests/support/harness.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>


namespace {

class ProgramTest : public support::Harness {
  public:
    void SetUp() override {
        Harness::SetUp();
        PrepareStartup();
    }
protected:
    QStringList Args(const QStringList& more = {}) const {
        return QStringList{"--root", root, "--local-ips", "127.0.0.1", "--port", QString::number(port),
                           "--no-dialogs", "-platform", "offscreen"} +
               more;
    }
    // Runs the program to its end; its exit status and standard error.
    std::pair<int, QString> Run(const QStringList& args,
                                const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(TESSARO_PATH), args);
        if (!p.waitForFinished(30000)) {
            ADD_FAILURE() << "still running after 30 s";
            p.kill();
            p.waitForFinished();
        }
        out = QString::fromUtf8(p.readAllStandardOutput());
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
    }
    // A machine with no display at all: the X11 platform and nowhere to connect.
    static QProcessEnvironment NoDisplay() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        return env;
    }
    QString out;
};

}  // namespace

TEST_F(ProgramTest, QuitAfterStartupExitsCleanly) {
    CreateDatabaseFiles();
    CreateLanguageFiles();
    const auto [status, err] = Run(Args({"--quit-after-startup"}));
    EXPECT_EQ(status, 0) << err.toStdString();
    EXPECT_TRUE(err.contains("start-up complete")) << err.toStdString();
}

TEST_F(ProgramTest, MissingDatabaseExitsWithAnErrorAndCreatesNoFile) {
    CreateLanguageFiles();
    const auto [status, err] = Run(Args({"--quit-after-startup"}));
    EXPECT_NE(status, 0);
    EXPECT_TRUE(err.contains("DB.db")) << err.toStdString();
    EXPECT_FALSE(QFile::exists(Path("Database/DB.db")));
}

TEST_F(ProgramTest, ASecondCopyIsRefusedWhileTheFirstKeepsRunning) {
    CreateDatabaseFiles();
    CreateLanguageFiles();
    QProcess first;
    first.start(QStringLiteral(TESSARO_PATH), Args());
    ASSERT_TRUE(first.waitForStarted());
    QString firstErr;
    // The first copy reports that its start-up is complete.
    for (int i = 0; i < 100 && !firstErr.contains("start-up complete"); ++i) {
        first.waitForReadyRead(300);
        firstErr += QString::fromUtf8(first.readAllStandardError());
    }
    ASSERT_TRUE(firstErr.contains("start-up complete")) << firstErr.toStdString();

    const auto [status, err] = Run(Args({"--quit-after-startup"}));
    EXPECT_NE(status, 0);
    EXPECT_TRUE(err.contains("The panel cannot open its network port")) << err.toStdString();  // [MSG_New] 00003

    EXPECT_EQ(first.state(), QProcess::Running);
    first.terminate();
    EXPECT_TRUE(first.waitForFinished(10000));
}

TEST_F(ProgramTest, HelpAndOptionErrorsNeedNoDisplay) {
    const auto [status, err] = Run({"--help"}, NoDisplay());
    EXPECT_EQ(status, 0) << err.toStdString();
    EXPECT_TRUE(out.contains("--port <port>")) << out.toStdString();
    EXPECT_TRUE(out.contains("(default: 6000)")) << out.toStdString();
    EXPECT_TRUE(out.startsWith("Usage: tessaro [options]")) << out.toStdString();
    EXPECT_TRUE(out.contains("--root <dir>")) << out.toStdString();
    EXPECT_FALSE(out.contains("platformtheme")) << "Qt's own options stay out of the usage";

    struct Case {
        const char* name;
        QStringList args;
        const char* message;
    };
    const Case cases[] = {
        {"unknown option", {"--bogus"}, "Unknown option 'bogus'"},
        {"stray argument", {"extra"}, "unexpected argument extra"},
        {"port not a number", {"--port", "sixty"}, "bad port sixty"},
        {"port out of range", {"--port", "70000"}, "bad port 70000"},
        {"room not a number", {"--room", "kitchen"}, "bad room kitchen"},
        {"room screenshot without a room", {"--room-screenshot", "x.png"}, "needs --room"},
        {"page screenshot without a file", {"--page-screenshot", "macro.buttons"}, "needs ID=FILE"},
        {"page screenshot of no page",
         {"--page-screenshot", "macro.nothing=x.png"},
         "there is no page macro.nothing"},
        {"missing root", {"--root", "/nonexistent/tessaro-root"}, "does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [code, text] = Run(c.args, NoDisplay());
        EXPECT_EQ(code, 2) << text.toStdString();
        EXPECT_TRUE(text.contains(c.message)) << text.toStdString();
        EXPECT_FALSE(text.contains("display")) << text.toStdString();
    }
}

TEST_F(ProgramTest, WithoutADisplayMessagesGoToStandardErrorWithoutBoxes) {
    // No --no-dialogs: the error that would be a box is written and the
    // program ends instead of waiting on a box nobody sees.
    CreateLanguageFiles();
    QStringList args = Args({"--quit-after-startup"});
    args.removeAll("--no-dialogs");
    const auto [status, err] = Run(args);
    EXPECT_EQ(status, 8) << err.toStdString();
    EXPECT_TRUE(err.contains("No panel database at " + Path("Database/DB.db"))) << err.toStdString();
    EXPECT_TRUE(err.contains("tessaro-mkdb --root " + root)) << err.toStdString();
    EXPECT_FALSE(QDir(Path("Database/My Icons")).exists())
        << "nothing is created in a root without a database";
    EXPECT_FALSE(QFile::exists(Path("Database/DB.db")));
}

TEST_F(ProgramTest, UnknownRoomIsRefused) {
    CreateDatabaseFiles();
    CreateLanguageFiles();
    for (const char* room : {"99", "0"}) {
        SCOPED_TRACE(room);
        const auto [status, err] = Run(Args({"--room", room, "--room-screenshot", Path("zone.png")}));
        EXPECT_NE(status, 0);
        EXPECT_TRUE(err.contains(QStringLiteral("there is no room %1").arg(room))) << err.toStdString();
        EXPECT_FALSE(QFile::exists(Path("zone.png")));
        EXPECT_FALSE(QFile::exists(Path("zone-before.png")));
    }
}

// --quit-after-startup ends once the home page has been painted (start-up
// benchmarks time that line), not before anything is drawn.
TEST_F(ProgramTest, QuitAfterStartupWaitsForTheHomePagesFirstPaint) {
    CreateDatabaseFiles();
    CreateLanguageFiles();
    QProcess p;
    p.start(QStringLiteral(TESSARO_PATH), Args({"--quit-after-startup"}));
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), "home page painted\n");
}
