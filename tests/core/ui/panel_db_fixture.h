// A fresh data root: the panel and media databases with the base schema and
// the start-up upgrade, and an empty language text file the test fills.
#pragma once

#include "core/bus/shared_state.h"
#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/data/schema.h"
#include "core/data/upgrade.h"
#include "core/ui/language_files.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Gives each test a fresh temporary data root with the panel and media databases ready for use.
// SetUp clears shared state, points the data root at the temporary folder and collects every error
// notice in errors. It then creates both database files with their schemas, opens them, runs three
// upgrade steps, and opens an empty English language file. The upgrades run only once both
// databases are open. Exec and Text then add rows and texts, and TearDown closes the language
// files and the database and removes the error notifier.
class PanelDbTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetSharedState();
        // QTemporaryDir can fail to create its folder; the fatal assert ends SetUp there, so the
        // test body does not run.
        ASSERT_TRUE(root.isValid());
        data::SetDataRoot(root.path());
        // The lambda captures this, so TearDown must remove the notifier before the fixture, and
        // its list, are destroyed.
        data::SetErrorNotifier([this](const QString& text) { errors << text; });
        const QString panelPath = root.filePath("Database/DB.db"),
                      mediaPath = root.filePath("Database/Video/Video.db");
        QString error;
        ASSERT_TRUE(data::CreateDatabaseFile(panelPath, data::SchemaKind::Panel, &error))
            << error.toStdString();
        ASSERT_TRUE(data::CreateDatabaseFile(mediaPath, data::SchemaKind::Media, &error))
            << error.toStdString();
        ASSERT_TRUE(data::OpenDatabase(panelPath));
        ASSERT_TRUE(data::OpenMediaDatabase(mediaPath));
        // The steps that add what the command lists and music readers use.
        ASSERT_TRUE(data::UpgradeSecurityModes());
        ASSERT_TRUE(data::UpgradeCommandDelays());
        ASSERT_TRUE(data::UpgradeNuvoZones());
        QDir().mkpath(root.filePath("Language"));
        // Opening for writing creates the file empty, which leaves a blank text file for Text to
        // fill.
        QFile file(root.filePath("Language/English.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        ui::OpenLanguageFilesByName(QStringLiteral("English.ini"));
    }
    void TearDown() override {
        ui::CloseLanguageFiles();
        data::CloseDatabase();
        data::SetErrorNotifier(nullptr);
    }
    void Exec(const QString& sql) {
        QSqlQuery q(data::SharedDatabase.PanelConnection());
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    void Text(const QString& section, const QString& key, const QString& text) {
        LanguageFiles.TextIni.WriteString(section, key, text);
    }

    // The folder and every file made under it are deleted when the fixture is destroyed.
    QTemporaryDir root;
    QStringList errors;
};
