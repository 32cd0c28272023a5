#include "home_env.h"

#include "core/data/database.h"
#include "core/ui/language_files.h"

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

QSqlDatabase HomeEnv::Database() const {
    return database ? database() : data::SharedDatabase.PanelConnection();
}

QString HomeEnv::Text(const QString& section, const QString& key) const {
    return text ? text(section, key) : ui::LangText(section, key);
}

QString HomeEnv::Name(const QString& section, const QString& key) const {
    return name ? name(section, key) : ui::NameText(section, key);
}

bool HomeEnv::AddAlarmHistory(int roomId, const QString& description) const {
    if (addAlarmHistory) return addAlarmHistory(roomId, description);
    // The history row on this environment's database, values bound.
    QSqlQuery q(Database());
    q.prepare(QStringLiteral("insert into Alarm_History(RoomID,AlarmDescription) values(?,?)"));
    q.addBindValue(roomId);
    q.addBindValue(description);
    if (q.exec()) return true;
    qCWarning(lcHomeWork) << "Alarm_History row not written:" << q.lastError().text();
    return false;
}

void ProcessPendingEvents() {
    QCoreApplication::processEvents();
}

}  // namespace home
