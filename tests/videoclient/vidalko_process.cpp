/*
 * Sets up what a test needs to run a real Vidalko client and runs it. MakeClientRoot writes a data
 * root with a database and System.ini, and MakeClip renders a short test clip with ffmpeg.
 * VidalkoProcess then starts the client on that root with an offscreen display. Start, Stop and
 * any later checks read the client's standard error through Log, which keeps everything read so
 * far in log_.
 */
#include "vidalko_process.h"
#include "tests/support/build_paths.h"

#include "core/data/schema.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTest>

namespace clienttest {

// Returns an empty string on success, or the first step that failed. The mnt folder is made first,
// and mkpath also creates root itself.
QString MakeClientRoot(const QString& root) {
    if (!QDir().mkpath(root + QStringLiteral("/mnt"))) return QStringLiteral("cannot make %1/mnt").arg(root);
    QString error;
    if (!data::CreateDatabaseFile(root + QStringLiteral("/config/DB.db"), data::SchemaKind::VideoClient,
                                  &error))
        return error;
    QFile ini(root + QStringLiteral("/config/System.ini"));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("cannot write System.ini");
    // The share \\nas\videos in the ini points at the root's mnt folder, so clips placed in
    // root/mnt are reachable through that share.
    ini.write(QStringLiteral("[SubnetID]\nSubnetID=1\n[DeviceID]\nDeviceID=60\n[ip]\nip=127.0.0.20\n"
                             "[SharedFolders]\n\\\\nas\\videos=%1/mnt\n")
                  .arg(root)
                  .toUtf8());
    return {};
}

// Without ffmpeg on the PATH this returns empty, so a test can skip rather than fail.
QString MakeClip(const QString& folder, int seconds, const QString& name) {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) return {};
    const QString out = folder + QLatin1Char('/') + name;
    // Renders a 160x120, 25 fps test pattern with a 440 Hz tone, both lasting the given number of
    // seconds. -shortest ends the file with the shorter stream and -y overwrites an existing file.
    const int rc = QProcess::execute(
        ffmpeg, {"-v", "error", "-y", "-f", "lavfi", "-i",
                 QStringLiteral("testsrc=duration=%1:size=160x120:rate=25").arg(seconds), "-f", "lavfi", "-i",
                 QStringLiteral("sine=frequency=440:duration=%1").arg(seconds), "-pix_fmt", "yuv420p", "-c:v",
                 "mpeg4", "-c:a", "aac", "-shortest", out});
    // Exit code 0 alone is not enough; the file must also exist.
    return rc == 0 && QFile::exists(out) ? out : QString();
}

bool VidalkoProcess::Start(const QString& root, uint16_t port) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Offscreen lets the client run without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process_.setProcessEnvironment(env);
    process_.start(support::BuildPath(VIDALKO_PATH),
                   {"--root", root, "--local-ips", "127.0.0.20", "--port", QString::number(port),
                    "--null-output", "--no-dialogs"});
    if (!process_.waitForStarted()) return false;
    // Polls the accumulated standard error for up to 20 s. When that times out, Log() still holds
    // whatever the client wrote.
    return QTest::qWaitFor([this] { return Log().contains(QLatin1String("start-up complete")); }, 20000);
}

void VidalkoProcess::Stop() {
    if (process_.state() == QProcess::NotRunning) return;
    // Sends SIGTERM, so the client can shut down normally, and gives it up to 10 s to exit.
    process_.terminate();
    process_.waitForFinished(10000);
}

QString VidalkoProcess::Log() {
    // Standard error is drained on every call and appended to log_. Each call therefore returns
    // the whole output from the start, not only new text.
    log_ += QString::fromUtf8(process_.readAllStandardError());
    return log_;
}

} // namespace clienttest
