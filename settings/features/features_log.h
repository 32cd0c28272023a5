// The logging category of the feature settings pages (tessaro.settings.features).
#pragma once

#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>

Q_DECLARE_LOGGING_CATEGORY(lcFeatures)

namespace settings {

// Logs what failed with the query's error; false, for the store to answer.
inline bool Fail(const QSqlQuery& query, const char* what) {
    qCWarning(lcFeatures) << what << query.lastError().text();
    return false;
}

} // namespace settings
