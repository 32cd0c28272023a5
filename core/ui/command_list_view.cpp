/*
 * Sets up a ten-column tree, fills it from a caller's SELECT on the panel database, and copies the
 * checked rows into CommandClipboard. FillCommandListView turns each record into item texts,
 * translating the command type and its parameters through language lookups.
 * LoadCheckedControlObjects runs a second SELECT and keeps each record whose ObjectID equals a
 * checked item's first-column text. The two queries relate only through that ObjectID text.
 */
#include "command_list_view.h"


#include "core/bus/bus_records.h"
#include "core/ui/ui_state.h"
#include "core/data/command_rows.h"
#include "core/data/database.h"
#include "definition_lists.h"
#include "language_files.h"
#include "ui_log.h"

#include <QHeaderView>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTreeWidget>
#include <cmath>

namespace {

const QString kParameterSection = QStringLiteral("ParameterOfControlType");

// Runs a SELECT with bound values; false when it failed.
bool RunSelect(QSqlQuery& query, const QString& select, const QVariantList& values) {
    // Forward-only: records are read once in order, so earlier rows need not be cached.
    query.setForwardOnly(true);
    if (!query.prepare(select)) {
        qCWarning(lcUi) << "command list:" << query.lastError().text();
        return false;
    }
    // Values bind positionally, in order, to the placeholders of select.
    for (const QVariant& v : values)
        query.addBindValue(v);
    if (!query.exec()) {
        qCWarning(lcUi) << "command list:" << query.lastError().text();
        return false;
    }
    return true;
}

QString Caption(const char* key) {
    // Looks up key in the ParameterOfControlType section and wraps it in parentheses; the result
    // is appended after a parameter's value.
    return QLatin1Char('(') + ui::LangText(kParameterSection, QString::fromLatin1(key)) + QLatin1Char(')');
}

QString CaptionFor(int type, int parameter) {
    const QString key = ParameterCaptionKey(type, parameter);
    // A type and parameter pair with no caption key adds nothing to the value.
    return key.isEmpty() ? QString() : Caption(key.toLatin1().constData());
}

struct CommandRowTexts {
    QString first, second, third;
};

// Builds the three parameter columns for a command type. Values get their caption appended, and
// some types show a named status instead of the raw second value. The third column is N/A except
// for types 4 and 6.
CommandRowTexts ParameterTexts(int type, const QString& p1, const QString& p2, uint16_t p3) {
    const QString na = QStringLiteral("N/A");
    const int v2 = p2.toInt();
    switch (type) {
    case 0:
    case 1:
        return {p1 + CaptionFor(type, 1), p2 + CaptionFor(type, 2), na};
    case 2:
        return {p1 + CaptionFor(type, 1), GetUniversalSwitchStatusName(v2) + CaptionFor(type, 2), na};
    case 4:
    case 6: {
        const QString first =
            type == 4 ? p1 + CaptionFor(type, 1) : ui::LangText(kParameterSection, QStringLiteral("00010"));
        // p3 is split by 60 into quotient and remainder without zero padding: 125 gives "2:5".
        const QString runTime = QStringLiteral("%1:%2").arg(p3 / 60).arg(p3 % 60);
        return {first, p2 + CaptionFor(type, 2), runTime + CaptionFor(type, 3)};
    }
    case 5:
        return {ui::LangText(kParameterSection, QStringLiteral("00009")), p2 + CaptionFor(type, 2), na};
    case 7:
        return {p1 + CaptionFor(type, 1), GetCurtainStatusName(v2) + CaptionFor(type, 2), na};
    case 11:
        return {p1 + CaptionFor(type, 1), GetSecurityModeName(v2) + CaptionFor(type, 2), na};
    case 12:
        return {p1 + CaptionFor(type, 1), GetAlarmTypeName(v2) + CaptionFor(type, 2), na};
    default:
        return {p1, p2, na};
    }
}

QString Text(const QSqlRecord& r, const char* field) {
    return r.value(QLatin1String(field)).toString();
}

} // namespace

void SetupCommandListColumns(QTreeWidget* view) {
    if (!view) return;
    view->clear();
    view->setColumnCount(kCommandListColumns);
    QStringList captions;
    // k is padded to five digits, so 23 gives "00023"; these nine captions head the first nine
    // columns, and MSG_New supplies the tenth.
    for (int k = 23; k <= 31; ++k)
        captions << ui::LangText(QStringLiteral("public"),
                                 QStringLiteral("%1").arg(k, 5, 10, QLatin1Char('0')));
    captions << ui::LangText(QStringLiteral("MSG_New"), QStringLiteral("00097"));
    view->setHeaderLabels(captions);
    static constexpr float factors[kCommandListColumns] = {1,    1.2f, 1.2f, 0.9f, 0.9f,
                                                           2.3f, 1.5f, 1.5f, 2.2f, 2};
    // Each width is a tenth of the current view width times its factor. The factors sum to 14.7,
    // so a 1000-pixel view gets column 0 at 100 pixels and about 1470 in all.
    const float tenth = float(view->width()) / 10.0f;
    for (int c = 0; c < kCommandListColumns; ++c)
        view->setColumnWidth(c, int(std::lround(tenth * factors[c])));
    // Together the columns are wider than the view: it scrolls.
    view->header()->setStretchLastSection(false);
}

void FillCommandListView(QTreeWidget* view, const QString& select, const QVariantList& values) {
    if (!view) return;
    view->clear();
    QSqlDatabase db = data::SharedDatabase.PanelConnection();
    if (!db.isOpen()) return;
    QSqlQuery query(db);
    if (!RunSelect(query, select, values)) return;

    std::vector<QStringList> items;
    while (query.next()) {
        const QSqlRecord r = query.record();
        // type keys the lookups; typeID keeps the stored text as the name shown when ControlType
        // has no entry.
        const int type = r.value(QStringLiteral("CommandTypeID")).toInt();
        const QString typeID = Text(r, "CommandTypeID");
        QString typeName = ui::LangText(QStringLiteral("ControlType"), QString::number(type));
        if (typeName.isEmpty()) typeName = typeID;
        QString delay = Text(r, "DelayMS");
        // A null or empty delay shows as 0.
        if (delay.isEmpty()) delay = QStringLiteral("0");
        const uint16_t p3 = uint16_t(r.value(QStringLiteral("ThirdParameter")).toUInt());
        const auto params = ParameterTexts(type, Text(r, "FirstParameter"), Text(r, "SecondParameter"), p3);
        items.push_back({Text(r, "ObjectID"), Text(r, "OrderID"), Text(r, "Remark"), Text(r, "SubNetID"),
                         Text(r, "DeviceID"), typeName, params.first, params.second, params.third, delay});
    }
    // Items are collected first so that the check state can depend on the total: a lone row starts
    // checked.
    const bool single = items.size() == 1;
    for (const QStringList& texts : items) {
        auto* item = new QTreeWidgetItem(view, texts);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, single ? Qt::Checked : Qt::Unchecked);
    }
}

void LoadCheckedControlObjects(QTreeWidget* view, const QString& select, const QVariantList& values) {
    if (!view) return;
    // Checked items are counted first; with none, the SELECT never runs and the clipboard is left
    // as it was.
    const int count = view->topLevelItemCount();
    int checked = 0;
    for (int i = 0; i < count; ++i)
        checked += view->topLevelItem(i)->checkState(0) == Qt::Checked;
    if (checked == 0) return;

    QSqlDatabase db = data::SharedDatabase.PanelConnection();
    if (!db.isOpen()) return;
    QSqlQuery query(db);
    if (!RunSelect(query, select, values)) return;

    std::vector<TControlObject> rows;
    // Reading stops once as many rows are kept as there are checked items.
    while (query.next() && int(rows.size()) < checked) {
        const QSqlRecord r = query.record();
        const int objectID = r.value(QStringLiteral("ObjectID")).toInt();
        // The first item whose caption is this row's ObjectID decides.
        QTreeWidgetItem* match = nullptr;
        for (int i = 0; i < count && !match; ++i) {
            bool isNumber = false;
            // The first column's text is trimmed and parsed as an integer; a non-numeric caption
            // never matches.
            const int caption = view->topLevelItem(i)->text(0).trimmed().toInt(&isNumber);
            if (isNumber && caption == objectID) match = view->topLevelItem(i);
        }
        // Records that match no item, or whose matched item is unchecked, are skipped.
        if (!match || match->checkState(0) != Qt::Checked) continue;
        rows.push_back(data::CommandRowFromRecord(r));
    }
    // The clipboard is replaced whole, so if no record matched it ends up empty.
    CommandClipboard = std::move(rows);
}
