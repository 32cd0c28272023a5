// Makes every commit on a connection fail while it lives, as a full disk
// does at the end of a large change: SQLite turns each commit into a
// rollback and reports an error.
#pragma once

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace support {

class FailingCommits {
  public:
    explicit FailingCommits(const QSqlDatabase& db) {
        const QVariant handle = db.driver()->handle();
        EXPECT_STREQ(handle.typeName(), "sqlite3*");
        db_ = *static_cast<sqlite3* const*>(handle.constData());
        ::sqlite3_commit_hook(
            db_, [](void*) { return 1; }, nullptr);
    }
    ~FailingCommits() { ::sqlite3_commit_hook(db_, nullptr, nullptr); }
    FailingCommits(const FailingCommits&) = delete;
    FailingCommits& operator=(const FailingCommits&) = delete;

  private:
    sqlite3* db_ = nullptr;
};

} // namespace support
