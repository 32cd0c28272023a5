#include "home_env.h"

#include "core/data/database.h"
#include "core/data/definition_helpers.h"
#include "core/ui/language_files.h"

#include <QCoreApplication>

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

QString HomeEnv::FormatDate(int year, int month, int day) const {
    if (formatDate) return formatDate(year, month, day);
    return FormatDateByPattern(static_cast<uint16_t>(year), static_cast<uint16_t>(month),
                               static_cast<uint16_t>(day));
}

bool HomeEnv::AddAlarmHistory(int roomId, const QString& description) const {
    return addAlarmHistory ? addAlarmHistory(roomId, description) : ::AddAlarmHistory(roomId, description);
}

void ProcessPendingEvents() {
    QCoreApplication::processEvents();
}

} // namespace home
