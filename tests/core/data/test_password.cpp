// The stored form of passwords: a salted PBKDF2-SHA256 hash with its
// iteration count, checked against typed passwords; the password tables keep
// only that form, also when a password was written there in clear.
#include "core/data/database.h"
#include "core/data/password.h"

#include <QFile>
#include <QPasswordDigestor>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Few iterations keep the tests quick; the count is read back from the hash.
constexpr int kFast = 1000;

TEST(Password, TheHashHoldsItsCountSaltAndKeyAndVerifiesOnlyThePassword) {
    const QString stored = data::HashPassword("4321", kFast);
    const QStringList parts = stored.split('$');
    ASSERT_EQ(parts.size(), 4) << stored.toStdString();
    EXPECT_EQ(parts[0], "pbkdf2-sha256");
    EXPECT_EQ(parts[1], QString::number(kFast));
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    EXPECT_EQ(salt.size(), 16);
    // The key is Qt's PBKDF2-SHA256 of the password with that salt and count.
    EXPECT_EQ(QByteArray::fromBase64(parts[3].toLatin1()),
              QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, "4321", salt, kFast, 32));
    EXPECT_FALSE(stored.contains("4321"));

    EXPECT_TRUE(data::VerifyPassword("4321", stored));
    EXPECT_TRUE(data::VerifyPassword(" 4321 ", stored)); // both sides trimmed
    for (const char* wrong : {"4322", "432", "43210", "", "1234"})
        EXPECT_FALSE(data::VerifyPassword(wrong, stored)) << wrong;
    // A new salt every time: the same password never gives the same text.
    EXPECT_NE(data::HashPassword("4321", kFast), stored);
    EXPECT_EQ(data::HashPassword("4321").split('$').value(1), QString::number(data::kPasswordIterations));
}

// Published PBKDF2-HMAC-SHA256 results, written as stored texts: the key
// derivation is the standard one, so hashes stored by another build (or
// another program) keep verifying.
TEST(Password, KnownPbkdf2Sha256ResultsVerify) {
    struct Case {
        const char* password;
        const char* salt;
        int iterations;
        const char* keyHex;
    };
    const Case cases[] = {
        {"password", "salt", 1, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
        {"password", "salt", 2, "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
        {"password", "salt", 4096, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
        {"passwd", "salt", 1, "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.password << " " << c.iterations);
        const QByteArray key = QByteArray::fromHex(c.keyHex);
        const QString stored =
            QStringLiteral("pbkdf2-sha256$%1$%2$%3")
                .arg(c.iterations)
                .arg(QString::fromLatin1(QByteArray(c.salt).toBase64()), QString::fromLatin1(key.toBase64()));
        EXPECT_TRUE(data::VerifyPassword(QString::fromLatin1(c.password), stored));
        EXPECT_FALSE(data::VerifyPassword(QString::fromLatin1(c.password) + "x", stored));
        // Qt's own PBKDF2 agrees.
        EXPECT_EQ(QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, c.password, c.salt,
                                                     c.iterations, 32),
                  key);
    }
}

TEST(Password, AnEmptyOrMalformedStoredTextMatchesNothing) {
    const QString good = data::HashPassword("4321", kFast);
    const QStringList parts = good.split('$');
    const QString malformed[] = {
        "",
        "4321",                                                     // in clear
        "sha1$1000$" + parts[2] + "$" + parts[3],                   // another scheme
        "pbkdf2-sha256$0$" + parts[2] + "$" + parts[3],             // no iterations
        "pbkdf2-sha256$99999999$" + parts[2] + "$" + parts[3],      // more than ever written
        "pbkdf2-sha256$1000$" + parts[2] + "$" + parts[3].left(20), // a short key
        "pbkdf2-sha256$1000$!!$" + parts[3],                        // no base64
        "pbkdf2-sha256$1000$" + parts[2] + "$" + parts[3] + "$extra",
    };
    for (const QString& stored : malformed) {
        EXPECT_FALSE(data::IsPasswordHash(stored)) << stored.toStdString();
        EXPECT_FALSE(data::VerifyPassword("4321", stored)) << stored.toStdString();
    }
    EXPECT_TRUE(data::HashPassword("  ").isEmpty()); // an empty password is no password
}

class PasswordTable : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("DB.db");
        db = QSqlDatabase::addDatabase("QSQLITE", "password-test");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("create table Macro_Security_PSW (PSW TEXT COLLATE NOCASE)"));
        ASSERT_TRUE(q.exec("create table p_for_settings (PSW TEXT COLLATE NOCASE)"));
        ASSERT_TRUE(q.exec("insert into Macro_Security_PSW (PSW) values ('')"));
    }
    void TearDown() override {
        db.close();
        db = {};
        QSqlDatabase::removeDatabase("password-test");
    }
    QStringList Values(const char* table) {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QString("select PSW from %1").arg(table)));
        QStringList values;
        while (q.next())
            values << q.value(0).toString();
        return values;
    }
    QByteArray FileBytes() {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    QTemporaryDir dir;
    QString path;
    QSqlDatabase db;
};

TEST_F(PasswordTable, StoringKeepsOneRowWithTheHashOnly) {
    ASSERT_TRUE(data::StorePassword(db, data::PasswordTable::Security, "7391", kFast));
    QStringList values = Values("Macro_Security_PSW");
    ASSERT_EQ(values.size(), 1);
    EXPECT_TRUE(data::IsPasswordHash(values[0]));
    EXPECT_EQ(data::ReadStoredPassword(db, data::PasswordTable::Security), values[0]);
    EXPECT_TRUE(data::VerifyPassword("7391", values[0]));
    EXPECT_FALSE(FileBytes().contains("7391"));

    // The settings PIN has a table of its own.
    ASSERT_TRUE(data::StorePassword(db, data::PasswordTable::Settings, "2468", kFast));
    EXPECT_TRUE(data::VerifyPassword("2468", data::ReadStoredPassword(db, data::PasswordTable::Settings)));
    EXPECT_TRUE(data::VerifyPassword("7391", data::ReadStoredPassword(db, data::PasswordTable::Security)));

    // An empty password leaves no PIN: nothing matches.
    ASSERT_TRUE(data::StorePassword(db, data::PasswordTable::Security, "", kFast));
    EXPECT_EQ(Values("Macro_Security_PSW"), QStringList{""});
    EXPECT_TRUE(data::ReadStoredPassword(db, data::PasswordTable::Security).isEmpty());
}

TEST_F(PasswordTable, APasswordWrittenInClearIsReplacedByItsHashWhenRead) {
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("update Macro_Security_PSW set PSW=' 7391 '"));
    q.finish();
    ASSERT_TRUE(FileBytes().contains("7391"));

    const QString stored = data::ReadStoredPassword(db, data::PasswordTable::Security);
    EXPECT_TRUE(data::IsPasswordHash(stored));
    EXPECT_TRUE(data::VerifyPassword("7391", stored)); // the blanks around it did not count
    EXPECT_EQ(Values("Macro_Security_PSW"), QStringList{stored});
    // Overwritten in the file, not only unlinked.
    EXPECT_FALSE(FileBytes().contains("7391"));
    // No rows at all: no PIN.
    ASSERT_TRUE(q.exec("delete from p_for_settings"));
    EXPECT_TRUE(data::ReadStoredPassword(db, data::PasswordTable::Settings).isEmpty());
}

} // namespace
