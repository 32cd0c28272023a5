/*
 * Tests the data root's path helpers. SafeJoin refuses names that leave the folder and finds an
 * existing file in another letter case. RootPath resolves each part of a path against the root
 * without regard to case, taking backslashes as separators.
 */
#include "core/data/data_root.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SafeJoin, RefusesNamesThatLeaveTheFolder) {
    const char* refused[] = {"", ".", "..", "../x.ini", "a/b.ini", "a\\b.ini", "/etc/passwd", "C:evil.ini",
                             "..\\..\\x"};
    for (const char* name : refused) EXPECT_FALSE(data::SafeJoin("/tmp/lang", QString::fromLatin1(name))) << name;
    EXPECT_EQ(data::SafeJoin("/tmp/lang/", "English.ini"), QStringLiteral("/tmp/lang/English.ini"));
    // A name that merely begins with two dots stays inside the folder, so it is joined.
    EXPECT_EQ(data::SafeJoin("/tmp/lang", "..hidden.ini"), QStringLiteral("/tmp/lang/..hidden.ini"));
}

TEST(SafeJoin, FindsAnotherLetterCase) {
    QTemporaryDir dir;
    QFile f(dir.filePath("English.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    EXPECT_EQ(data::SafeJoin(dir.path(), "ENGLISH.INI"), dir.filePath("English.ini"));
}

TEST(RootPath, ResolvesEachPartWithoutLetterCase) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("Database/Config");
    // The trailing slash is dropped, as DataRoot shows. Cursor does not exist, so that part is
    // kept as written.
    data::SetDataRoot(dir.path() + "/");
    EXPECT_EQ(data::DataRoot(), dir.path());
    EXPECT_EQ(data::RootPath("database\\config\\Names.ini"), dir.path() + "/Database/Config/Names.ini");
    EXPECT_EQ(data::RootPath("Cursor/Cursor.ini"), dir.path() + "/Cursor/Cursor.ini");
}
