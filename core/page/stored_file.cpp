/*
 * Converts between a file's stored name in a folder and a field's text, refusing blank names and
 * ones SafeJoin rejects.
 */
#include "stored_file.h"

#include "core/data/data_root.h"

#include <QDir>

namespace page {

QString StoredFileText(const QString& folder, const QString& name) {
    if (name.trimmed().isEmpty() || !data::SafeJoin(folder, name)) return {};
    return name;
}

std::optional<QString> StoredFileSource(const QString& folder, const QString& text) {
    const QString chosen = text.trimmed();
    if (chosen.isEmpty()) return std::nullopt;
    // An absolute path bypasses SafeJoin.
    if (QDir::isAbsolutePath(chosen)) return chosen;
    return data::SafeJoin(folder, chosen);
}

} // namespace page
