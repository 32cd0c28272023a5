// The community notices in the panel database (table Community_Notice): the
// list, one notice's text, the read mark and delete. Values are bound.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

namespace info {

struct Notice {
    int ID = 0;
    QString Subject;
    QString CreatedDate; // as stored
    bool Read = false;   // Status 1
};

// Every notice in ID order; empty when the read fails.
std::vector<Notice> ReadNotices(const QSqlDatabase& db);
// A notice's text; nothing when there is no such notice.
std::optional<QString> ReadNoticeContent(const QSqlDatabase& db, int id);
// Sets the read mark (Status 1) or clears it (Status 0); false on failure.
bool MarkNotice(const QSqlDatabase& db, int id, bool read);
bool DeleteNotice(const QSqlDatabase& db, int id);

} // namespace info
