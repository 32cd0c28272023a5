// A disk that fills while SQLite writes a database file: while a
// FullDatabaseDisk is armed, the second write to a database file since it
// was armed fails as a full disk fails (SQLITE_FULL, "database or disk is
// full"): the first went through, so the file is half written when the
// write fails, and SQLite must roll it back from its journal, which it
// writes as usual, as it does every write after the one that failed.
//
// It works through a VFS of SQLite's that stands in for the default one
// (SqliteShim, which passes everything else to it) for the connections
// opened while it exists; the program's connections are opened again for
// it.
#pragma once

#include "sqlite_shim.h"

#include <atomic>
#include <mutex>
#include <string>

namespace support {

class FullDatabaseDisk : public SqliteShim {
  public:
    FullDatabaseDisk() : SqliteShim("tessaro-full-database-disk") {}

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
    int Before(Call call, bool mainDatabase, const char* name) override {
        if (call != Call::Write || !mainDatabase || !armed_ || ++writes_ != 2) return SQLITE_OK;
        const std::lock_guard<std::mutex> lock(mutex_);
        failedFile_ = name ? name : "";
        return SQLITE_FULL;
    }

    std::atomic<bool> armed_{false};
    std::atomic<int> writes_{0};
    mutable std::mutex mutex_;
    std::string failedFile_;
};

} // namespace support
