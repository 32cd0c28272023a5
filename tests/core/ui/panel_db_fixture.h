// A temporary SQLite panel database opened as the shared connection, and a
// language text table, for the tests of the shared views and readers.
#pragma once

#include "core/bus/shared_state.h"
#include "core/data/definition_helpers.h"
#include "core/ui/definition_lists.h"

#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class PanelDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSharedState();
        ASSERT_TRUE(dir.isValid());
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), data::kPanelConnection);
            db.setDatabaseName(dir.filePath(QStringLiteral("DB.db")));
            ASSERT_TRUE(db.open());
        }
        ui::SetDefinitionTextReader(
            [this](const QString& section, const QString& key) { return texts.value(section.toLower() + '/' + key); });
    }
    void TearDown() override {
        ui::SetDefinitionTextReader({});
        QSqlDatabase::database(data::kPanelConnection, false).close();
        QSqlDatabase::removeDatabase(data::kPanelConnection);
    }
    void Exec(const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(data::kPanelConnection));
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    void Text(const QString& section, const QString& key, const QString& text) {
        texts.insert(section.toLower() + '/' + key, text);
    }
    // A command-row table with the columns every command-row table has.
    void CreateCommandTable(const QString& name, const QString& keyColumn = {}) {
        Exec(QStringLiteral("create table %1(%2ObjectID integer, OrderID integer, Remark text, SubnetID integer, "
                            "DeviceID integer, CommandTypeID integer, FirstParameter integer, SecondParameter integer, "
                            "ThirdParameter integer, DelayMS integer)")
                 .arg(name, keyColumn.isEmpty() ? QString() : keyColumn + QStringLiteral(" integer, ")));
    }

    QTemporaryDir dir;
    QMap<QString, QString> texts;
};
