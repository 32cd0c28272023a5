/*
 * Loads the definition lists from the panel database and translates between their IDs and their
 * names in the chosen language. Each loader runs one statement through ForEachRow and builds a new
 * vector from the rows. Each row is named by looking up its ID, as decimal text, in a language
 * section. The shared list is replaced only when the statement succeeded. The getters scan the
 * shared lists linearly through FindIndex, NameOf and IdOf. Parameter captions go from a command
 * type to a language key through a fixed table, then take the text under that key.
 */
#include "definition_lists.h"

#include "core/data/records.h"

#include "core/data/database.h"
#include "language_files.h"
#include "ui_log.h"

#include <QComboBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <optional>

namespace {

// Runs a fixed statement on the panel database and hands each row to fn.
// False when the statement failed (nothing handed on then).
template <class Fn> bool ForEachRow(const QString& statement, Fn fn) {
    QSqlDatabase db = data::SharedDatabase.PanelConnection();
    // A closed connection is treated like a failed statement, so the caller keeps its previous
    // list.
    if (!db.isOpen()) {
        qCWarning(lcUi) << "definition lists: the panel database is not open";
        return false;
    }
    QSqlQuery query(db);
    // The rows are read once, front to back, so the query need not keep the rows it has passed.
    query.setForwardOnly(true);
    if (!query.exec(statement)) {
        qCWarning(lcUi) << "definition lists:" << query.lastError().text();
        return false;
    }
    while (query.next())
        fn(query.record());
    return true;
}

// A row's ID as plain decimal text, the key of its name.
QString IdKey(const QSqlRecord& r) {
    // The ID is printed without padding, so an ID of 7 gives the key "7"; a value that does not
    // convert gives "0".
    return QString::number(r.value(QStringLiteral("ID")).toLongLong());
}
int32_t Id(const QSqlRecord& r) {
    return r.value(QStringLiteral("ID")).toInt();
}

// Scans from the front and stops at the first hit, which is what makes the first match win in
// every getter; an empty list or no match gives nullopt.
template <class T, class Get> std::optional<size_t> FindIndex(const std::vector<T>& list, Get get) {
    for (size_t i = 0; i < list.size(); ++i)
        if (get(list[i])) return i;
    return std::nullopt;
}

// The member pointer picks the field that holds the text, so one template serves both Name and
// Remark lists; an unknown id gives empty text.
template <class T> QString NameOf(const std::vector<T>& list, int id, QString T::*name) {
    const auto i = FindIndex(list, [&](const T& t) { return t.ID == id; });
    return i ? list[*i].*name : QString();
}

// Compares the whole text exactly; -1 when no entry carries that text.
template <class T> int IdOf(const std::vector<T>& list, const QString& text, QString T::*name) {
    const auto i = FindIndex(list, [&](const T& t) { return t.*name == text; });
    return i ? list[*i].ID : -1;
}

} // namespace

bool LoadSecurityModes() {
    // The new list is built aside and moved in only on success, so a failed statement leaves the
    // old list in place.
    std::vector<TSecurityMode> modes;
    const bool ok =
        ForEachRow(QStringLiteral("select * from Macro_Security_Define_Security_Mode_of_Module order by ID"),
                   [&](const QSqlRecord& r) {
                       modes.push_back(
                           {Id(r), ui::LangText(QStringLiteral("define_security_mode_of_module"), IdKey(r))});
                   });
    if (ok) DefinitionLists.SecurityModes = std::move(modes);
    return ok;
}

bool LoadUniversalSwitchStatuses() {
    std::vector<TDefineNote> states;
    const bool ok = ForEachRow(
        QStringLiteral("select * from Define_Universal_Switch_Status order by ID"), [&](const QSqlRecord& r) {
            states.push_back({Id(r), ui::LangText(QStringLiteral("UniversalSwitch"), IdKey(r))});
        });
    if (ok && !states.empty()) DefinitionLists.SwitchStatuses = std::move(states);
    return ok;
}

QString GetControlTypeName(int id) {
    return NameOf(DefinitionLists.ControlTypes, id, &TControlType::Name);
}
int GetControlTypeID(const QString& name) {
    return IdOf(DefinitionLists.ControlTypes, name, &TControlType::Name);
}

QString GetUniversalSwitchStatusName(int id) {
    return NameOf(DefinitionLists.SwitchStatuses, id, &TDefineNote::Remark);
}
int GetUniversalSwitchStatusID(const QString& name) {
    return IdOf(DefinitionLists.SwitchStatuses, name, &TDefineNote::Remark);
}

// A name found in the list comes back unchanged, and any other text falls back to the first
// status's name. For example, with statuses "On" and "Off", "On" gives "On" and "Dim" gives "On".
// With no statuses at all the result is empty.
QString GetUniversalSwitchStatusNote(const QString& name) {
    const auto& list = DefinitionLists.SwitchStatuses;
    if (list.empty()) return {};
    return GetUniversalSwitchStatusID(name) == -1 ? list.front().Remark : name;
}

void FillUniversalSwitchStatusCombo(QComboBox* combo) {
    if (!combo) return;
    // Clearing first keeps repeated fills from adding the items twice, and list order keeps combo
    // index i matching SwitchStatuses[i].
    combo->clear();
    for (const auto& s : DefinitionLists.SwitchStatuses)
        combo->addItem(s.Remark);
}

QString GetCurtainStatusName(int id) {
    return NameOf(DefinitionLists.CurtainStatuses, id, &TDefineNote::Remark);
}
int GetCurtainStatusID(const QString& name) {
    return IdOf(DefinitionLists.CurtainStatuses, name, &TDefineNote::Remark);
}

// Alarm types are matched by Value, not ID, so this uses FindIndex directly instead of NameOf.
QString GetAlarmTypeName(int value) {
    const auto& list = DefinitionLists.SecurityAlarmTypes;
    const auto i = FindIndex(list, [&](const TSecurityAlarmType& t) { return t.Value == value; });
    return i ? list[*i].Name : QString();
}
int GetAlarmTypeValue(const QString& name) {
    const auto& list = DefinitionLists.SecurityAlarmTypes;
    const auto i = FindIndex(list, [&](const TSecurityAlarmType& t) { return t.Name == name; });
    return i ? list[*i].Value : -1;
}

QString GetSecurityModeName(int id) {
    return NameOf(DefinitionLists.SecurityModes, id, &TSecurityMode::Remark);
}
int GetSecurityModeID(const QString& name) {
    return IdOf(DefinitionLists.SecurityModes, name, &TSecurityMode::Remark);
}

bool IsChannelCommandType(int commandType) {
    return commandType == 4 || commandType == 6;
}

QString ParameterCaptionKey(int commandType, int parameter) {
    struct Keys {
        int type;
        const char* key[3];
    };
    // Each entry holds the keys for parameters 1 to 3 in order, and nullptr marks a parameter the
    // type does not use. Types absent from the table (3, 8 to 10, and any above 12) have no key.
    static constexpr Keys table[] = {
        {0, {"00001", "00002", nullptr}},  {1, {"00001", "00003", nullptr}},
        {2, {"00004", "00005", nullptr}},  {4, {"00006", "00007", "00008"}},
        {5, {"00009", "00002", nullptr}},  {6, {"00010", "00007", "00008"}},
        {7, {"00004", "00005", nullptr}},  {11, {"00001", "00012", nullptr}},
        {12, {"00001", "00011", nullptr}},
    };
    // This check comes before the lookup because key[parameter - 1] has only three slots.
    if (parameter < 1 || parameter > 3) return {};
    for (const auto& k : table)
        if (k.type == commandType)
            return k.key[parameter - 1] ? QString::fromLatin1(k.key[parameter - 1]) : QString();
    return {};
}

QString GetParameterCaption(int commandType, int parameter) {
    // This range is narrower than the table's: types 11 and 12 have keys but get no caption here.
    // For example, (4, 3) gives "(" + the text under "00008" + ")", while (11, 1) gives empty
    // text.
    if (commandType < 0 || commandType > 7) return {};
    const QString key = ParameterCaptionKey(commandType, parameter);
    if (key.isEmpty()) return {};
    return QLatin1Char('(') + ui::LangText(QStringLiteral("ParameterOfControlType"), key) + QLatin1Char(')');
}
