// A VFS of SQLite's that stands in for the default one while it lives and
// passes every call to it, after asking Before about each call that changes
// a file: a write, a truncation or a sync of a database or journal file, a
// journal made (an open that creates) or deleted. Before answers SQLITE_OK
// to let the call go on, or an error code that the call then returns; a
// test's fault (a full disk, a kill) is made there. After is told of each
// such call that went through. The connections opened while it lives use it.
#pragma once

#include <cstring>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <utility>

namespace support {

class SqliteShim {
  public:
    // What changes a file.
    enum class Call { Create, Write, Truncate, Sync, Delete };

    explicit SqliteShim(const char* name) {
        real_ = ::sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = name;
        vfs_.szOsFile = int(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        vfs_.xDelete = &Delete;
        EXPECT_EQ(::sqlite3_vfs_register(&vfs_, 1), SQLITE_OK);
    }
    virtual ~SqliteShim() {
        ::sqlite3_vfs_unregister(&vfs_);
        ::sqlite3_vfs_register(real_, 1);
    }
    SqliteShim(const SqliteShim&) = delete;
    SqliteShim& operator=(const SqliteShim&) = delete;

  protected:
    // Asked before each call that changes a file; mainDatabase tells a
    // database file from a journal; name is the file's path (null for a
    // file of no name).
    virtual int Before(Call call, bool mainDatabase, const char* name) = 0;
    // Told after a call that changed a file went through: file is the file
    // (null for a delete), and folderSynced says that SQLite's unix VFS
    // synced the file's folder in the call too, as it does at the first sync
    // of a journal (or WAL) it made and after a delete asked to sync the
    // folder (synchronous=EXTRA).
    virtual void After(Call, const char* /*name*/, sqlite3_file* /*file*/, bool /*folderSynced*/) {}
    // The whole content of a file the shim passes on, read through SQLite's
    // own handle (another descriptor of a database, once closed, would drop
    // the process's locks on it). Empty when it cannot be read.
    static std::string Content(sqlite3_file* file) {
        sqlite3_int64 size = 0;
        if (file->pMethods->xFileSize(file, &size) != SQLITE_OK || size <= 0) return {};
        std::string content(size_t(size), '\0');
        return file->pMethods->xRead(file, content.data(), int(size), 0) == SQLITE_OK ? content
                                                                                      : std::string();
    }

  private:
    struct File {
        sqlite3_file base;
        SqliteShim* shim;
        bool database;
        // A journal (or WAL) made by this open: the unix VFS syncs its
        // folder at its first sync.
        bool folderSyncPending;
        const char* name; // SQLite keeps it while the file is open
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static SqliteShim* ShimOf(sqlite3_vfs* vfs) { return static_cast<SqliteShim*>(vfs->pAppData); }

    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        SqliteShim* shim = ShimOf(vfs);
        File* file = Of(f);
        std::memset(file, 0, sizeof(File));
        file->shim = shim;
        file->database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
        file->name = name;
        file->folderSyncPending =
            (flags & SQLITE_OPEN_CREATE) &&
            (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL | SQLITE_OPEN_WAL));
        if (name && (flags & SQLITE_OPEN_CREATE) && !file->database) {
            const int rc = shim->Before(Call::Create, false, name);
            if (rc != SQLITE_OK) return rc;
        }
        const int rc = shim->real_->xOpen(shim->real_, name, file->real(), flags, outFlags);
        // Without methods of its own the file was not opened: SQLite closes
        // nothing then.
        file->base.pMethods = file->real()->pMethods ? &kMethods : nullptr;
        return rc;
    }
    static int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
        SqliteShim* shim = ShimOf(vfs);
        int rc = shim->Before(Call::Delete, false, name);
        if (rc != SQLITE_OK) return rc;
        rc = shim->real_->xDelete(shim->real_, name, syncDir);
        if (rc == SQLITE_OK) shim->After(Call::Delete, name, nullptr, (syncDir & 1) != 0);
        return rc;
    }

    static int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        File* file = Of(f);
        int rc = file->shim->Before(Call::Write, file->database, file->name);
        if (rc != SQLITE_OK) return rc;
        rc = file->real()->pMethods->xWrite(file->real(), data, amount, offset);
        if (rc == SQLITE_OK) file->shim->After(Call::Write, file->name, file->real(), false);
        return rc;
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        File* file = Of(f);
        int rc = file->shim->Before(Call::Truncate, file->database, file->name);
        if (rc != SQLITE_OK) return rc;
        rc = file->real()->pMethods->xTruncate(file->real(), size);
        if (rc == SQLITE_OK) file->shim->After(Call::Truncate, file->name, file->real(), false);
        return rc;
    }
    static int Sync(sqlite3_file* f, int flags) {
        File* file = Of(f);
        int rc = file->shim->Before(Call::Sync, file->database, file->name);
        if (rc != SQLITE_OK) return rc;
        rc = file->real()->pMethods->xSync(file->real(), flags);
        if (rc != SQLITE_OK) return rc;
        file->shim->After(Call::Sync, file->name, file->real(),
                          std::exchange(file->folderSyncPending, false));
        return rc;
    }

    static int Close(sqlite3_file* f) {
        sqlite3_file* real = Of(f)->real();
        return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
    }
    static int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
        return Of(f)->real()->pMethods->xRead(Of(f)->real(), data, amount, offset);
    }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
        return Of(f)->real()->pMethods->xFileSize(Of(f)->real(), size);
    }
    static int Lock(sqlite3_file* f, int level) {
        return Of(f)->real()->pMethods->xLock(Of(f)->real(), level);
    }
    static int Unlock(sqlite3_file* f, int level) {
        return Of(f)->real()->pMethods->xUnlock(Of(f)->real(), level);
    }
    static int CheckReservedLock(sqlite3_file* f, int* out) {
        return Of(f)->real()->pMethods->xCheckReservedLock(Of(f)->real(), out);
    }
    static int FileControl(sqlite3_file* f, int op, void* arg) {
        return Of(f)->real()->pMethods->xFileControl(Of(f)->real(), op, arg);
    }
    static int SectorSize(sqlite3_file* f) { return Of(f)->real()->pMethods->xSectorSize(Of(f)->real()); }
    static int DeviceCharacteristics(sqlite3_file* f) {
        return Of(f)->real()->pMethods->xDeviceCharacteristics(Of(f)->real());
    }
    static int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        const sqlite3_io_methods* m = Of(f)->real()->pMethods;
        return m->iVersion >= 2 && m->xShmMap ? m->xShmMap(Of(f)->real(), region, size, extend, out)
                                              : SQLITE_IOERR_SHMMAP;
    }
    static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
        const sqlite3_io_methods* m = Of(f)->real()->pMethods;
        return m->iVersion >= 2 && m->xShmLock ? m->xShmLock(Of(f)->real(), offset, n, flags)
                                               : SQLITE_IOERR_SHMLOCK;
    }
    static void ShmBarrier(sqlite3_file* f) {
        const sqlite3_io_methods* m = Of(f)->real()->pMethods;
        if (m->iVersion >= 2 && m->xShmBarrier) m->xShmBarrier(Of(f)->real());
    }
    static int ShmUnmap(sqlite3_file* f, int deleteFlag) {
        const sqlite3_io_methods* m = Of(f)->real()->pMethods;
        return m->iVersion >= 2 && m->xShmUnmap ? m->xShmUnmap(Of(f)->real(), deleteFlag) : SQLITE_OK;
    }
    // No memory-mapped pages: every page is read and written through the
    // calls above.
    static int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
        *out = nullptr;
        return SQLITE_OK;
    }
    static int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

    static constexpr sqlite3_io_methods kMethods = {
        3,
        &Close,
        &Read,
        &Write,
        &Truncate,
        &Sync,
        &FileSize,
        &Lock,
        &Unlock,
        &CheckReservedLock,
        &FileControl,
        &SectorSize,
        &DeviceCharacteristics,
        &ShmMap,
        &ShmLock,
        &ShmBarrier,
        &ShmUnmap,
        &Fetch,
        &Unfetch,
    };

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
};

} // namespace support
