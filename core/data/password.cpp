#include "password.h"

#include "database.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QLoggingCategory>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <optional>

Q_LOGGING_CATEGORY(lcPassword, "tessaro.data.password")

namespace data {

namespace {

constexpr char kScheme[] = "pbkdf2-sha256";
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
// A stored count outside this range is not one this program wrote; it is
// refused rather than run (a huge count would hang the keypad).
constexpr int kMaxIterations = 10'000'000;

struct StoredHash {
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

std::optional<StoredHash> Parse(const QString& stored) {
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != QLatin1String(kScheme)) return std::nullopt;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1 || iterations > kMaxIterations) return std::nullopt;
    const auto salt =
        QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto key =
        QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !key || salt.decoded.isEmpty() || key.decoded.size() != kKeyBytes) return std::nullopt;
    return StoredHash{iterations, salt.decoded, key.decoded};
}

// PBKDF2 with HMAC-SHA256 (RFC 8018), kKeyBytes long: one block, as the key
// is exactly one hash long. Written here on Qt Core's HMAC so that the
// program does not load Qt Network for it.
QByteArray DeriveKey(const QString& password, const QByteArray& salt, int iterations) {
    static_assert(kKeyBytes == 32, "one SHA-256 block");
    QMessageAuthenticationCode hmac(QCryptographicHash::Sha256, password.trimmed().toUtf8());
    hmac.addData(salt);
    hmac.addData(QByteArray("\0\0\0\1", 4)); // block index 1, big-endian
    QByteArray u = hmac.result();
    QByteArray key = u;
    for (int i = 1; i < iterations; ++i) {
        hmac.reset();
        hmac.addData(u);
        u = hmac.result();
        for (qsizetype k = 0; k < key.size(); ++k)
            key[k] = char(key[k] ^ u[k]);
    }
    return key;
}

// Equal length and equal bytes, in a time that depends on the length only.
bool ConstantTimeEqual(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// Table names come from this map only.
QString TableName(PasswordTable table) {
    return table == PasswordTable::Security ? QStringLiteral("Macro_Security_PSW")
                                            : QStringLiteral("p_for_settings");
}

bool WriteRow(const QSqlDatabase& db, PasswordTable table, const QString& value) {
    QSqlQuery query(db);
    const QString name = TableName(table);
    // The replaced value is overwritten in the file, not only unlinked (an
    // older value may have been a password in clear).
    QVariant secureDelete;
    if (PrepareExec(query, QStringLiteral("pragma secure_delete")) && query.next())
        secureDelete = query.value(0);
    query.finish();
    PrepareExec(query, QStringLiteral("pragma secure_delete=1"));
    const auto restore = qScopeGuard([&db, secureDelete] {
        QSqlQuery q(db);
        if (secureDelete.isValid())
            PrepareExec(q, QStringLiteral("pragma secure_delete=%1").arg(secureDelete.toInt()));
    });
    Transaction transaction(db);
    if (!transaction.active() || !PrepareExec(query, QStringLiteral("delete from %1").arg(name)) ||
        !PrepareExec(query, QStringLiteral("insert into %1 (PSW) values (?)").arg(name), {value})) {
        qCWarning(lcPassword) << name << "could not be written:" << query.lastError().text();
        return false;
    }
    return transaction.commit();
}

} // namespace

QString HashPassword(const QString& password, int iterations) {
    if (password.trimmed().isEmpty()) return {};
    iterations = std::clamp(iterations, 1, kMaxIterations);
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray key = DeriveKey(password, salt, iterations);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(QLatin1String(kScheme))
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
}

bool VerifyPassword(const QString& password, const QString& stored) {
    const auto hash = Parse(stored);
    if (!hash || password.trimmed().isEmpty()) return false;
    return ConstantTimeEqual(DeriveKey(password, hash->salt, hash->iterations), hash->key);
}

bool IsPasswordHash(const QString& stored) {
    return Parse(stored).has_value();
}

QString ReadStoredPassword(const QSqlDatabase& db, PasswordTable table) {
    if (!db.isOpen()) return {};
    QSqlQuery query(db);
    if (!PrepareExec(query, QStringLiteral("select PSW from %1 limit 1").arg(TableName(table))) ||
        !query.next())
        return {};
    const QString stored = query.value(0).toString().trimmed();
    query.finish();
    if (stored.isEmpty() || IsPasswordHash(stored)) return stored;
    // Written in clear: it is kept only as its hash from now on.
    const QString hash = HashPassword(stored);
    if (!WriteRow(db, table, hash)) return {};
    qCInfo(lcPassword) << TableName(table) << "held a password in clear; it was replaced by its hash";
    return hash;
}

bool StorePassword(const QSqlDatabase& db, PasswordTable table, const QString& password, int iterations) {
    return WriteRow(db, table, HashPassword(password, iterations));
}

} // namespace data
