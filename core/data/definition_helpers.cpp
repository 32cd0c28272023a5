/*
 * Walks the media category tree, formats the panel's dates and alarm stamps and records alarms.
 * GetCategoryIDs uses SharedDatabase's media connection, and AddAlarmHistory uses its panel
 * connection and PanelQuery(6). The date format comes from the parts and separator in
 * DefinitionLists.
 */
#include "definition_helpers.h"
#include "data_log.h"

#include "core/data/records.h"
#include "database.h"

#include <QLocale>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <functional>

namespace {

// The category link table of each media kind (a fixed map: the table name
// never comes from input).
QString CategoryTable(int mediaKind) {
    switch (mediaKind) {
    case 0:
        return QStringLiteral("Video_Category_RS");
    case 1:
        return QStringLiteral("music_Category_RS");
    case 3:
        return QStringLiteral("OnlineTV_Category_RS");
    default:
        return {};
    }
}

// The root's children are level 1, and a child found at level 5 is listed but not walked, so the
// recursion depth stays bounded even if ParentID rows form a loop.
constexpr int kCategoryLevels = 5;

} // namespace

using data::ExecSQLText;
using data::SharedDatabase;

QString GetCategoryIDs(const QString& categoryID, int mediaKind) {
    bool isNumber = false;
    const qlonglong root = categoryID.trimmed().toLongLong(&isNumber);
    // An empty or non-numeric ID, e.g. "abc", gives "()" without touching the database.
    if (!isNumber) return QStringLiteral("()");
    QString result = QStringLiteral("(") + QString::number(root);
    const QString table = CategoryTable(mediaKind);
    QSqlDatabase db = SharedDatabase.MediaConnection();
    // An unknown kind or a closed media connection gives the root alone, e.g. "(7)".
    if (table.isEmpty() || !db.isOpen()) return result + QLatin1Char(')');

    QSqlQuery query(db);
    if (!query.prepare(
            QStringLiteral("select CategoryID from %1 where ParentID=? order by CategoryID").arg(table)))
        return result + QLatin1Char(')');
    // Depth first; each level reads its children completely before walking
    // them, so one prepared statement serves every level.
    std::function<bool(qlonglong, int)> walk = [&](qlonglong parent, int level) -> bool {
        // All levels share this one statement, so each call collects its children and finishes the
        // query before recursing, since the recursion re-executes and overwrites it.
        query.bindValue(0, parent);
        if (!query.exec()) {
            qCWarning(lcData) << "GetCategoryIDs:" << query.lastError().text();
            return false;
        }
        std::vector<qlonglong> children;
        while (query.next())
            children.push_back(query.value(0).toLongLong());
        query.finish();
        for (qlonglong child : children) {
            if (child == 0) continue;
            result += QLatin1Char(',') + QString::number(child);
            // A failed level stops the whole walk, and the IDs listed so far are still closed with
            // ")".
            if (level < kCategoryLevels && !walk(child, level + 1)) return false;
        }
        return true;
    };
    walk(root, 1);
    return result + QLatin1Char(')');
}

QString FormatDateByPattern(uint16_t year, uint16_t month, uint16_t day) {
    const auto& lists = DefinitionLists;
    auto number = [&](const QString& part) -> QString {
        const QString p = part.trimmed().toLower();
        if (p == QLatin1String("d")) return QString::number(day);
        if (p == QLatin1String("m")) return QString::number(month);
        if (p == QLatin1String("y")) return QString::number(year);
        return {};
    };
    QString text;
    // Each of the first two parts adds its number and a separator only when it names d, m or y.
    // With parts "x", m, y and "-", the date 9 Feb 2012 gives "2-2012".
    for (const QString* part : {&lists.DatePart1, &lists.DatePart2}) {
        const QString n = number(*part);
        if (!n.isEmpty()) text += n + lists.DateSeparator;
    }
    return text + number(lists.DatePart3);
}

QString SensorAlarmStamp(const QDateTime& when) {
    const QLocale loc = QLocale::system();
    // The long time format without its time-zone part.
    QString timeFormat = loc.timeFormat(QLocale::LongFormat);
    // In QLocale's format the letter t stands for the time zone. The trim then drops the space it
    // leaves behind.
    timeFormat.remove(QLatin1Char('t'));
    return loc.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           when.time().toString(timeFormat.trimmed());
}

bool AddAlarmHistory(int roomID, const QString& description) {
    if (!SharedDatabase.PanelConnection().isOpen()) return false;
    // This returns false without trying when the panel connection is closed; otherwise roomID and
    // description go to the two placeholders in that order.
    return ExecSQLText(SharedDatabase.PanelQuery(6),
                       QStringLiteral("insert into Alarm_History(RoomID,AlarmDescription) values(?,?)"),
                       {roomID, description});
}
