// Vidalko as a process: its options (read before any display is needed), its
// early exits with their messages, one copy per data root, and the end on
// TERM, which saves the volume as "Close" does.
#include "core/data/schema.h"
#include "core/ui/ini_file.h"
#include "tools/busdev/busdev.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Program : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path();
        port_ = busdev::FreeUdpPort();
    }
    void CreateDatabase() {
        QString error;
        ASSERT_TRUE(data::CreateDatabaseFile(root_ + "/config/DB.db", data::SchemaKind::VideoClient, &error))
            << error.toStdString();
    }
    QStringList Args(const QString& ip = QStringLiteral("127.0.0.20"), const QStringList& more = {}) const {
        return QStringList{
                   "--root",        root_,         "--local-ips", ip, "--port", QString::number(port_),
                   "--null-output", "--no-dialogs"} +
               more;
    }
    struct Result {
        int status = -1;
        QString out, err;
    };
    Result Run(const QStringList& args, const QProcessEnvironment& env = Offscreen()) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(VIDALKO_PATH), args);
        EXPECT_TRUE(p.waitForFinished(30000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    static QProcessEnvironment Offscreen() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }
    // Starts a copy and waits until its start-up is complete.
    bool StartCopy(QProcess& p) {
        p.setProcessEnvironment(Offscreen());
        p.start(QStringLiteral(VIDALKO_PATH), Args());
        if (!p.waitForStarted()) return false;
        QString err;
        for (int i = 0; i < 100 && !err.contains("start-up complete"); ++i) {
            p.waitForReadyRead(300);
            err += QString::fromUtf8(p.readAllStandardError());
        }
        return err.contains("start-up complete");
    }

    QTemporaryDir dir_;
    QString root_;
    uint16_t port_ = 0;
};

TEST_F(Program, HelpAndWrongOptionsNeedNoDisplay) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("QT_QPA_PLATFORM", "xcb"); // would abort if a display were opened
    const Result help = Run({"--help"}, env);
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains("Usage: vidalko")) << help.out.toStdString();
    const Result wrong = Run({"--no-such-option"}, env);
    EXPECT_EQ(wrong.status, 2);
    EXPECT_TRUE(wrong.err.contains("no-such-option")) << wrong.err.toStdString();
    EXPECT_EQ(Run({"stray"}, env).status, 2);
    EXPECT_EQ(Run({"--port", "70000"}, env).status, 2);
    EXPECT_EQ(Run({"--root", root_ + "/missing"}, env).status, 2);
}

TEST_F(Program, StartsAndQuitsCreatingItsFiles) {
    CreateDatabase();
    const Result r = Run(Args("127.0.0.20", {"--quit-after-startup"}));
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("start-up complete: client 127.0.0.20")) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(root_ + "/config/OnlineTVList.ini"));
    EXPECT_TRUE(QFile::exists(root_ + "/config/MusicList.ini"));
    EXPECT_EQ(ui::IniFile(root_ + "/config/System.ini").ReadString("ip", "ip"), "127.0.0.20");
}

TEST_F(Program, EarlyExitsShowTheirMessage) {
    const Result noDatabase = Run(Args());
    EXPECT_EQ(noDatabase.status, 8);
    EXPECT_TRUE(noDatabase.err.contains("(TfrmMain.OpenCnn)")) << noDatabase.err.toStdString();
    EXPECT_FALSE(QFile::exists(root_ + "/config/DB.db"));

    CreateDatabase();
    const Result noAddress = Run(Args("none"));
    EXPECT_EQ(noAddress.status, 4);
    EXPECT_TRUE(noAddress.err.contains("no IPv4 address")) << noAddress.err.toStdString();

    // An address this machine does not have cannot be bound.
    const Result noSocket = Run(Args("192.0.2.77"));
    EXPECT_EQ(noSocket.status, 5);
    EXPECT_TRUE(noSocket.err.contains("Communication initialization fails!")) << noSocket.err.toStdString();
}

TEST_F(Program, ASecondCopyIsRefusedAndTermSavesTheVolume) {
    CreateDatabase();
    QProcess first;
    ASSERT_TRUE(StartCopy(first));
    const Result second = Run(Args("127.0.0.20", {"--quit-after-startup"}));
    EXPECT_EQ(second.status, 3);
    EXPECT_TRUE(second.err.contains("has already been opened!")) << second.err.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);

    first.terminate();
    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(first.exitCode(), 0);
    const ui::IniFile ini(root_ + "/config/System.ini");
    EXPECT_EQ(ini.ReadString("IP", "MUTE"), "0");
    EXPECT_EQ(ini.ReadString("IP", "VOL"), "20");
}

} // namespace
