// A disk that fills while SQLite writes a database file: while a
// FullDatabaseDisk is armed, the second write to a database file since it
// was armed fails as a full disk fails (SQLITE_FULL, "database or disk is
// full"): the first went through, so the file is half written when the
// write fails, and SQLite must roll it back from its journal, which it
// writes as usual, as it does every write after the one that failed.
//
// It works through a VFS of SQLite's that stands in for the default one
// (and passes everything else to it) for the connections opened while it
// exists; the program's connections are opened again for it.
#pragma once

#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <mutex>
#include <sqlite3.h>
#include <string>

namespace support {

class FullDatabaseDisk {
  public:
    FullDatabaseDisk() {
        real_ = ::sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "tessaro-full-database-disk";
        vfs_.szOsFile = int(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        EXPECT_EQ(::sqlite3_vfs_register(&vfs_, 1), SQLITE_OK);
    }
    ~FullDatabaseDisk() {
        ::sqlite3_vfs_unregister(&vfs_);
        ::sqlite3_vfs_register(real_, 1);
    }
    FullDatabaseDisk(const FullDatabaseDisk&) = delete;
    FullDatabaseDisk& operator=(const FullDatabaseDisk&) = delete;

    // From now on the second write to a database file fails (once).
    void Arm() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            failedFile_.clear();
        }
        writes_ = 0;
        armed_ = true;
    }
    void Disarm() { armed_ = false; }
    // Whether a write failed since Arm (asked before Disarm).
    bool Failed() const { return armed_ && writes_ >= 2; }
    // The path of the database file whose write failed; empty while none did.
    std::string FailedFile() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return failedFile_;
    }

  private:
    struct File {
        sqlite3_file base;
        FullDatabaseDisk* disk;
        bool database;
        const char* name; // SQLite keeps it while the file is open
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        auto* disk = static_cast<FullDatabaseDisk*>(vfs->pAppData);
        File* file = Of(f);
        std::memset(file, 0, sizeof(File));
        file->disk = disk;
        file->database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
        file->name = name;
        const int rc = disk->real_->xOpen(disk->real_, name, file->real(), flags, outFlags);
        // Without methods of its own the file was not opened: SQLite closes
        // nothing then.
        file->base.pMethods = file->real()->pMethods ? &kMethods : nullptr;
        return rc;
    }

    static int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        File* file = Of(f);
        FullDatabaseDisk* disk = file->disk;
        if (file->database && disk->armed_ && ++disk->writes_ == 2) {
            const std::lock_guard<std::mutex> lock(disk->mutex_);
            disk->failedFile_ = file->name ? file->name : "";
            return SQLITE_FULL;
        }
        return file->real()->pMethods->xWrite(file->real(), data, amount, offset);
    }

    static int Close(sqlite3_file* f) {
        sqlite3_file* real = Of(f)->real();
        return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
    }
    static int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
        return Of(f)->real()->pMethods->xRead(Of(f)->real(), data, amount, offset);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        return Of(f)->real()->pMethods->xTruncate(Of(f)->real(), size);
    }
    static int Sync(sqlite3_file* f, int flags) {
        return Of(f)->real()->pMethods->xSync(Of(f)->real(), flags);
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
    // No memory-mapped pages: every page is read through Read.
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
    std::atomic<bool> armed_{false};
    std::atomic<int> writes_{0};
    mutable std::mutex mutex_;
    std::string failedFile_;
};

} // namespace support
