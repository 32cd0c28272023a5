// The lock a program holds on its data root while it runs (the panel's
// tessaro.lock, Vidalko's vidalko.lock): an exclusive flock on the file,
// taken before anything of the root is opened and held until the process
// ends. tessaro-mkdb holds the lock of the program whose databases it makes,
// so that the two never work on the same databases at once.
#pragma once

#include <QString>
#include <optional>

namespace data {

// The name of the tool that makes the databases, as its process is named.
inline constexpr char kMakeToolName[] = "tessaro-mkdb";

// A process that holds a lock file.
struct LockHolder {
    QString program; // the name of its program ("tessaro", "tessaro-mkdb")
    qint64 pid = 0;
};

// Who holds the lock file at path, as the kernel's list of locks tells;
// nullopt when nobody does or it cannot be told (no /proc).
std::optional<LockHolder> FindLockHolder(const QString& path);

// Whether the lock file at path is held by tessaro-mkdb.
bool HeldByMakeTool(const QString& path);

} // namespace data
