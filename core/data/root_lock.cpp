#include "root_lock.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <cerrno>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace data {

namespace {

// A file of /proc whole (such files tell no size ahead).
QByteArray ReadProcFile(const QByteArray& path) {
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// The program a process runs: the name of its executable (a replaced one is
// marked " (deleted)"), else the name the kernel keeps for it.
QString ProgramOf(qint64 pid) {
    const QByteArray proc = "/proc/" + QByteArray::number(pid);
    char link[4096];
    const ssize_t size = ::readlink((proc + "/exe").constData(), link, sizeof link - 1);
    if (size > 0) {
        QString exe = QFile::decodeName(QByteArray(link, int(size)));
        if (exe.endsWith(QLatin1String(" (deleted)"))) exe.chop(10);
        return QFileInfo(exe).fileName();
    }
    return QString::fromLocal8Bit(ReadProcFile(proc + "/comm").trimmed());
}

} // namespace

std::optional<LockHolder> FindLockHolder(const QString& path) {
    struct stat file {};
    if (::stat(QFile::encodeName(path).constData(), &file) != 0) return std::nullopt;
    // A line of /proc/locks: "1: FLOCK  ADVISORY  WRITE 1234 08:01:56789 0 EOF",
    // the device's numbers in hex; a process that waits for the lock has
    // "->" after the number.
    const QByteArray device = QByteArray::number(major(file.st_dev), 16).rightJustified(2, '0') + ':' +
                              QByteArray::number(minor(file.st_dev), 16).rightJustified(2, '0') + ':' +
                              QByteArray::number(quint64(file.st_ino));
    for (const QByteArray& line : ReadProcFile("/proc/locks").split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6 || fields.at(1) != "FLOCK" || fields.at(5) != device) continue;
        bool number = false;
        const qint64 pid = fields.at(4).toLongLong(&number);
        if (!number || pid <= 0) continue;
        return LockHolder{ProgramOf(pid), pid};
    }
    return std::nullopt;
}

bool HeldByMakeTool(const QString& path) {
    const std::optional<LockHolder> holder = FindLockHolder(path);
    return holder && holder->program == QLatin1String(kMakeToolName);
}

} // namespace data
