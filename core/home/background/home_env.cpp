#include "home_env.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

Q_LOGGING_CATEGORY(lcHomeWork, "tessaro.homework")

namespace home {

void SilentSoundPlayer::PlayAlarm(const QString& path) {
    qCInfo(lcHomeWork) << "alarm sound" << path;
}

void SilentSoundPlayer::PlayReminder(const QString& path) {
    qCInfo(lcHomeWork) << "reminder sound" << path;
}

QString HomeEnv::FormatDate(int year, int month, int day) const {
    if (formatDate) return formatDate(year, month, day);
    return QStringLiteral("%1-%2-%3").arg(year).arg(month).arg(day);
}

bool HomeEnv::AddAlarmHistory(int roomId, const QString& description) const {
    if (addAlarmHistory) return addAlarmHistory(roomId, description);
    QSqlQuery q(Database());
    q.prepare(QStringLiteral("insert into Alarm_History(RoomID,AlarmDescription) values(?,?)"));
    q.addBindValue(roomId);
    q.addBindValue(description);
    if (q.exec()) return true;
    qCWarning(lcHomeWork) << "Alarm_History insert failed:" << q.lastError().text();
    return false;
}

void ProcessPendingEvents() {
    QCoreApplication::processEvents();
}

TransactionGuard::TransactionGuard(QSqlDatabase db) : db_(std::move(db)) {
    active_ = db_.isOpen() && db_.transaction();
}

TransactionGuard::~TransactionGuard() {
    if (active_) db_.rollback();
}

bool TransactionGuard::Commit() {
    if (!active_) return false;
    active_ = false;
    if (db_.commit()) return true;
    db_.rollback();
    return false;
}

}  // namespace home
