// The panel program as a process: start-up to the home page and exit, the
// early exits' statuses, and a second copy on the same data root.
#include "home_fixture.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>

using namespace hometest;

namespace {

class ProgramTest : public HomeTest {
protected:
    QStringList Args(const QStringList& more = {}) const {
        return QStringList{"--root", root_, "--local-ips", "127.0.0.1", "--port", QString::number(port_),
                           "--no-dialogs", "-platform", "offscreen"} +
               more;
    }
    // Runs the program to its end; its exit status and standard error.
    std::pair<int, QString> Run(const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(TESSARO_PATH), args);
        EXPECT_TRUE(p.waitForFinished(30000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
    }
};

}  // namespace

TEST_F(ProgramTest, QuitAfterStartupExitsCleanly) {
    CreateDatabases();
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
    CreateDatabases();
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

// --quit-after-startup ends once the home page has been painted (start-up
// benchmarks time that line), not before anything is drawn.
TEST_F(ProgramTest, QuitAfterStartupWaitsForTheHomePagesFirstPaint) {
    CreateDatabases();
    CreateLanguageFiles();
    QProcess p;
    p.start(QStringLiteral(TESSARO_PATH), Args({"--quit-after-startup"}));
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), "home page painted\n");
}
