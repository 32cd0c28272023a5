// A fresh data root with the base schema, opened on the shared connections.
#pragma once

#include <QDir>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/data/database.h"
#include "core/data/db_dump.h"
#include "core/data/schema.h"
#include "core/data/upgrade.h"

// Each test gets its own temporary folder holding a panel database and a media database made from
// the base schema, both opened on the shared connections, with every error reported through the
// notifier collected in errors_.
class DbFixture : public ::testing::Test {
  public:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        panelPath_ = dir_.filePath("Database/DB.db");
        mediaPath_ = dir_.filePath("Database/Video/Video.db");
        QString error;
        ASSERT_TRUE(data::CreateDatabaseFile(panelPath_, data::SchemaKind::Panel, &error))
            << error.toStdString();
        ASSERT_TRUE(data::CreateDatabaseFile(mediaPath_, data::SchemaKind::Media, &error))
            << error.toStdString();
        // The notifier is installed before the opens, so a failed open is recorded in errors_ as
        // well as failing the assertion.
        data::SetErrorNotifier([this](const QString& text) { errors_ << text; });
        ASSERT_TRUE(data::OpenDatabase(panelPath_));
        ASSERT_TRUE(data::OpenMediaDatabase(mediaPath_));
    }

    void TearDown() override {
        // Clears the upgrade hooks a test may have set, so they do not carry over into the next
        // test.
        data::SetUpgradeFailureForTest({});
        data::SetUpgradeTexts({});
        // The connections are closed before the notifier is dropped, so a message raised while
        // closing still reaches errors_.
        data::CloseDatabase();
        data::SetErrorNotifier(nullptr);
    }

    QSqlDatabase panel() const { return data::SharedDatabase.PanelConnection(); }
    QSqlDatabase media() const { return data::SharedDatabase.MediaConnection(); }

    // Runs statements on the panel database; every one must succeed.
    void Panel(const QStringList& statements) { Run(panel(), statements); }
    void Media(const QStringList& statements) { Run(media(), statements); }

    // One query object runs the statements in order. ASSERT_TRUE in this helper only returns from
    // Run, so the calling test goes on after a failed statement unless it checks HasFatalFailure.
    static void Run(const QSqlDatabase& db, const QStringList& statements) {
        QSqlQuery q(db);
        for (const QString& s : statements)
            ASSERT_TRUE(q.exec(s)) << s.toStdString();
    }

    QStringList Rows(const QString& table, const QStringList& columns, const QString& orderBy = {}) const {
        return data::DumpTable(panel(), table, columns, orderBy);
    }
    QStringList MediaRows(const QString& table, const QStringList& columns,
                          const QString& orderBy = {}) const {
        return data::DumpTable(media(), table, columns, orderBy);
    }

    // The folder is removed with its files when the fixture is destroyed, after TearDown has
    // closed the connections.
    QTemporaryDir dir_;
    QString panelPath_, mediaPath_;
    QStringList errors_;
};
