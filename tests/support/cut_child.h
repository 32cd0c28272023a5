// A test that cuts a change at each of its calls (CutAtCall) runs itself
// again for every cut, as a process of its own that the cut ends: the child
// finds its data root, the call to cut at and, for a power cut, the file its
// SyncRecorder writes in the environment, makes the change, and prints how
// many calls it made when nothing cut it.
#pragma once

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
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

} // namespace support
