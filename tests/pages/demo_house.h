// The demo house (assets/demo/house.sql and names.ini) in a test's data
// root, for the screenshot tests: the statements run on the open panel
// database (upgraded schema), the names become the names file.
#pragma once

#include "core/data/database.h"
#include "core/data/upgrade.h"
#include "core/ui/language_files.h"
#include "tests/support/build_paths.h"
#include "tests/support/harness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <gtest/gtest.h>

namespace demohouse {

inline QString SourceFile(const QString& relative) {
    QFile file(support::BuildPath(TESSARO_SOURCE_DIR) + "/" + relative);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
    return QString::fromUtf8(file.readAll());
}

// The statements of an SQL file of assets/demo run on db one by one (a
// statement ends with ';' at the end of a line; comment lines are dropped).
inline void RunDemoSql(const QString& file, const QSqlDatabase& db) {
    const support::TestsOwnWrite own;
    QStringList lines;
    for (const QString& line : SourceFile(file).split('\n'))
        if (!line.trimmed().startsWith(QLatin1String("--"))) lines << line;
    const QStringList statements = lines.join('\n').split(QRegularExpression(QStringLiteral(";\\s*\\n")));
    for (const QString& statement : statements) {
        const QString sql = statement.trimmed();
        if (sql.isEmpty() || sql == QLatin1String("BEGIN TRANSACTION") || sql == QLatin1String("COMMIT"))
            continue;
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(sql)) << sql.left(80).toStdString() << ": "
                                     << query.lastError().text().toStdString();
    }
}

// Upgrades the open panel database and runs house.sql on it.
inline void ApplyHouse() {
    const support::TestsOwnWrite own;
    data::UpgradeDatabase(); // the whole start-up upgrade, as tessaro-mkdb makes it
    RunDemoSql(QStringLiteral("assets/demo/house.sql"), data::SharedDatabase.PanelConnection());
}

// The demo house's media library (assets/demo/media.sql) in the open media
// database.
inline void ApplyMediaLibrary() {
    RunDemoSql(QStringLiteral("assets/demo/media.sql"), data::SharedDatabase.MediaConnection());
}

// The program's English texts and the demo house's names, opened.
inline void OpenTexts(const QString& root) {
    auto write = [&](const QString& relative, const QString& text) {
        const QString path = root + "/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << relative.toStdString();
        file.write(text.toUtf8());
    };
    write(QStringLiteral("Language/English.ini"), SourceFile(QStringLiteral("assets/language/English.ini")));
    write(QStringLiteral("Database/Config/English.ini"), SourceFile(QStringLiteral("assets/demo/names.ini")));
    ASSERT_TRUE(ui::OpenLanguageFilesByName(QStringLiteral("English.ini")));
}

} // namespace demohouse
