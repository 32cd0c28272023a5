// A data root that a program started by the test cannot write, as on a
// read-only mount: while a ReadOnlyRoot lives, no folder or file under the
// root has a write bit. The superuser writes any file all the same, so a
// program the superuser starts drops that power first (KeepFromWriting in
// the child, before the program runs); it keeps its other rights.
#pragma once

#include <QDirIterator>
#include <QFile>
#include <QFileDevice>
#include <QMap>
#include <QString>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace support {

class ReadOnlyRoot {
  public:
    explicit ReadOnlyRoot(const QString& root) {
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            Take(it.next());
        Take(root);
    }
    ~ReadOnlyRoot() {
        for (auto entry = kept_.begin(); entry != kept_.end(); ++entry)
            QFile::setPermissions(entry.key(), entry.value());
    }
    ReadOnlyRoot(const ReadOnlyRoot&) = delete;
    ReadOnlyRoot& operator=(const ReadOnlyRoot&) = delete;

    // Whether a program this test starts can be kept from writing: anyone
    // but the superuser is; the superuser only with the right to give up
    // rights (a container may lack it).
    static bool Possible() {
        if (::geteuid() != 0) return true;
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        return ::syscall(SYS_capget, &header, data) == 0 && (data[0].effective & (1u << CAP_SETPCAP)) != 0;
    }

    // In the child process (QProcess::setChildProcessModifier): the
    // superuser gives up writing files whatever their bits say, for good
    // (the program it runs does not get it back); the child ends with 126
    // when it cannot.
    static void KeepFromWriting() {
        if (::geteuid() != 0) return;
        if (::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) != 0 ||
            ::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) != 0)
            ::_exit(126);
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        if (::syscall(SYS_capget, &header, data) != 0) ::_exit(126);
        data[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        data[0].permitted &= ~(1u << CAP_DAC_OVERRIDE);
        data[0].inheritable &= ~(1u << CAP_DAC_OVERRIDE);
        if (::syscall(SYS_capset, &header, data) != 0) ::_exit(126);
    }

  private:
    void Take(const QString& path) {
        const QFileDevice::Permissions was = QFile::permissions(path);
        kept_[path] = was;
        EXPECT_TRUE(QFile::setPermissions(path, was & ~(QFileDevice::WriteOwner | QFileDevice::WriteUser |
                                                        QFileDevice::WriteGroup | QFileDevice::WriteOther)))
            << path.toStdString();
    }

    QMap<QString, QFileDevice::Permissions> kept_;
};

} // namespace support
