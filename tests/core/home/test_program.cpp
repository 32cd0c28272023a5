// The panel program as a process: start-up to the home page and exit, the
// early exits' statuses, and a second copy on the same data root.
#include "tests/support/harness.h"

#include <QFile>
#include <QProcess>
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
    std::pair<int, QString> Run(const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(TESSARO_PATH), args);
        EXPECT_TRUE(p.waitForFinished(30000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
    }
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
