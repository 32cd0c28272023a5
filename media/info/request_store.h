// The community request logs (service, reservation, maintenance, lessons):
// each a kind table (ID, Remark) and a log of requests with a status. The
// panel stores a request with status 3 and cancels it to status 1; other
// statuses come from outside. Values are bound; table names come only from
// the fixed list of request tables.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

namespace info {

struct RequestTables {
    const char* kinds; // Community_Service_Define ...
    const char* log;   // Community_Service_Log_Of_Request ...
};
inline constexpr RequestTables kServiceTables{"Community_Service_Define", "Community_Service_Log_Of_Request"};
inline constexpr RequestTables kReservationTables{"Community_Reservation_Define",
                                                  "Community_Reservation_Log_of_Request"};
inline constexpr RequestTables kMaintenanceTables{"Community_Maintenance_define",
                                                  "Community_Maintenance_Log_of_Request"};
inline constexpr RequestTables kLessonsTables{"Community_LessonsSchedules_define",
                                              "Community_LessonsSchedules_Log_of_Request"};

inline constexpr int kRequestWaiting = 3;   // stored by the panel
inline constexpr int kRequestCancelled = 1; // cancelled on the panel

struct RequestKind {
    int ID = 0;
    QString Remark;
};

struct Request {
    int ID = 0;
    QString Kind; // the kind's Remark
    QString RequestTime;
    int StatusID = 0;
    QString Remark;
};

// The kinds by name.
std::vector<RequestKind> ReadRequestKinds(const QSqlDatabase& db, const RequestTables& tables);
// The requests whose kind exists, the newest first.
std::vector<Request> ReadRequests(const QSqlDatabase& db, const RequestTables& tables);
// Stores a request of an existing kind with status 3; its ID, nothing when
// the kind does not exist or the insert fails.
std::optional<int> InsertRequest(const QSqlDatabase& db, const RequestTables& tables, int kindID);
// Cancels a request that is not cancelled yet (status 1); true only when the
// row changed.
bool CancelRequest(const QSqlDatabase& db, const RequestTables& tables, int requestID);

} // namespace info
