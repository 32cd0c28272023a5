// Passwords and PINs as the panel stores them: a salted PBKDF2-SHA256 hash,
// never the password itself. The stored text keeps the iteration count, the
// salt and the derived key together,
//
//   pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>
//
// so the count can be raised later while older hashes still verify. An empty
// stored text means that no password is set: nothing matches it. Passwords
// are trimmed before they are hashed or checked (a PIN typed on a keypad has
// no blanks). Nothing here logs a password or a hash.
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace data {

// The iteration count of new hashes.
inline constexpr int kPasswordIterations = 50000;

// The stored text of a password; empty for an empty password.
QString HashPassword(const QString& password, int iterations = kPasswordIterations);
// True when the password matches the stored hash. The derived keys are
// compared in constant time. An empty or malformed stored text matches
// nothing.
bool VerifyPassword(const QString& password, const QString& stored);
// True when the text has the stored form above.
bool IsPasswordHash(const QString& stored);

// The one-row tables that hold a password (column PSW).
enum class PasswordTable {
    Security, // Macro_Security_PSW: the security modes' PIN
    Settings  // p_for_settings: the settings PIN
};

// The stored hash of the table's first row; empty when there is no row, the
// value is empty or the table cannot be read. A value that is not a hash (a
// PIN written in clear by hand or by an older program) is replaced by its
// hash before it is returned.
QString ReadStoredPassword(const QSqlDatabase& db, PasswordTable table);
// Replaces the table's rows by one row holding the password's hash (an empty
// row for an empty password), in one transaction. False when that failed.
bool StorePassword(const QSqlDatabase& db, PasswordTable table, const QString& password,
                   int iterations = kPasswordIterations);

} // namespace data
