// A test that cuts a change at each of its calls (CutAtCall) runs itself
// again for every cut, as a process of its own that the cut ends: the child
// finds its data root, the call to cut at and, for a power cut, the file its
// SyncRecorder writes in the environment, makes the change, and prints how
// many calls it made when nothing cut it. The test then puts the data root
// back as it was before the change, starts the program on what each cut
// left, and tallies what the start found.
#pragma once

#include "build_paths.h"
#include "harness.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>

namespace support {

inline constexpr char kCutChildRoot[] = "TESSARO_CUT_ROOT";
inline constexpr char kCutChildAt[] = "TESSARO_CUT_AT";
inline constexpr char kCutChildRecord[] = "TESSARO_CUT_RECORD";
inline constexpr char kCutCallsLine[] = "file-changing calls: ";

// In the test: whether this process is such a child.
inline bool IsCutChild() {
    return qEnvironmentVariableIsSet(kCutChildRoot);
}
// In the child: its data root, the call to cut at (0: none, only counted)
// and where its syncs are recorded (empty: a kill, not a power cut).
inline QString CutChildRoot() {
    return qEnvironmentVariable(kCutChildRoot);
}
inline int CutChildAt() {
    return qEnvironmentVariableIntValue(kCutChildAt);
}
inline QString CutChildRecord() {
    return qEnvironmentVariable(kCutChildRecord);
}
// In the child, once the change is made: its count of calls.
inline void PrintCutCalls(int calls) {
    std::printf("%s%d\n", kCutCallsLine, calls);
    std::fflush(stdout);
}

// Runs the current test again on root, cut at the call cutAt (or with its
// syncs recorded to record); what names the change in a failure. The count
// of calls the child printed when nothing cut it, -1 when it was cut.
inline int RunCutChild(const QString& root, int cutAt, const QString& record = {},
                       const char* what = "the change") {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kCutChildRoot, root);
    env.insert(kCutChildAt, QString::number(cutAt));
    if (!record.isEmpty()) env.insert(kCutChildRecord, record);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        ADD_FAILURE() << "the process of " << what << " did not end";
        return -1;
    }
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    if (child.exitStatus() == QProcess::CrashExit) return -1;
    const qsizetype at = out.indexOf(QLatin1String(kCutCallsLine));
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString() << child.readAllStandardError().toStdString();
    EXPECT_GE(at, 0) << out.toStdString();
    return at < 0
               ? 0
               : out.mid(at + qsizetype(sizeof(kCutCallsLine) - 1)).section(QLatin1Char('\n'), 0, 0).toInt();
}

// Every file of the test's data root (hidden ones too, in every folder)
// with its content, to put back before each cut.
inline QMap<QString, QByteArray> RootFiles(const Harness& test) {
    QMap<QString, QByteArray> files;
    QDirIterator it(test.root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = QDir(test.root).relativeFilePath(it.next());
        files[path] = test.ReadFile(path);
    }
    return files;
}

// The test's data root made again with these files and folders alone.
inline void PutBackRoot(Harness& test, const QMap<QString, QByteArray>& files,
                        const QStringList& folders = {}) {
    ASSERT_TRUE(QDir(test.root).removeRecursively() && QDir().mkpath(test.root));
    for (const QString& folder : folders)
        ASSERT_TRUE(QDir(test.root).mkpath(folder));
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        test.WriteFile(it.key(), it.value());
}

// Runs a program of the build (its path as the build names it: TESSARO_PATH,
// VIDALKO_PATH) with arguments that make it quit once it is up, and waits for
// it: it must end by itself with status 0.
inline void RunUntilUp(const char* program, const QStringList& args,
                       const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(BuildPath(QString::fromUtf8(program)), args);
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

// The panel (panelProgram: TESSARO_PATH) started on a data root and ended
// once it is up, as the start after a cut.
inline void StartPanel(const char* panelProgram, const QString& root, uint16_t port) {
    RunUntilUp(panelProgram, {QStringLiteral("--root"), root, QStringLiteral("--local-ips"),
                              QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QString::number(port),
                              QStringLiteral("--no-dialogs"), QStringLiteral("-platform"),
                              QStringLiteral("offscreen"), QStringLiteral("--quit-after-startup")});
}

// What the starts after the cuts found: the state a test reads (rows, files,
// sections, one line each) as it was before the change (asBefore) or as the
// change left it when nothing cut it (asChanged). Any other state fails,
// showing all three. Both counts above 0 show that the cuts fell on both
// sides of the change's commit.
struct CutTally {
    QStringList before;
    QStringList changed;
    const char* disagree = "the state disagrees"; // the failure's first words
    const char* changedName = "saved";            // what the failure calls changed
    int asBefore = 0;
    int asChanged = 0;

    void Count(const QStringList& state) {
        if (state == before)
            ++asBefore;
        else if (state == changed)
            ++asChanged;
        else
            ADD_FAILURE() << disagree << ":\n"
                          << state.join('\n').toStdString() << "\nbefore:\n"
                          << before.join('\n').toStdString() << "\n"
                          << changedName << ":\n"
                          << changed.join('\n').toStdString();
    }
};

} // namespace support
