// What a page gets from its surroundings: the clock, the panel database, the
// texts and names, the message boxes, the sounds and the way to open another
// page. The program fills one context and hands it to every page through its
// constructor; tests fill it with a manual clock, recording notifier and
// sound, and a registry of their own.
#pragma once

#include "clock.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

class QWidget;

namespace data {
class FileSet;
}

namespace ui {
class Notifier;
class SoundPlayer;
class VoiceRecorder;
} // namespace ui

namespace page {

class PageRegistry;

// What a page is opened with: nothing, a room ID, or the opener's struct
// (MakeArgs / ArgsAs, below).
using PageArgs = QVariant;

// A page opened with a struct of its own (struct ScheduleEditorArgs ...):
// the opener passes MakeArgs(ScheduleEditorArgs{...}), the page reads
// ArgsAs<ScheduleEditorArgs>(args), which is the struct's defaults when the
// page was opened with something else.
template <class T> PageArgs MakeArgs(const T& value) {
    return QVariant::fromValue(value);
}
template <class T> T ArgsAs(const PageArgs& args) {
    return args.canConvert<T>() && args.metaType() == QMetaType::fromType<T>() ? args.value<T>() : T{};
}

// One name of the names file a save writes with its rows: the value under
// section and key, or the key removed (erase).
struct NameWrite {
    QString section, key, value;
    bool erase = false;
};

// The result of opening a page that is not there (not registered).
inline constexpr int kPageMissing = -1;

// Each member left empty uses the program's own service, named after it.
struct PageContext {
    // Every time-driven decision reads this clock. Not owned.
    Clock* clock = &DefaultClock();
    // The panel database (PanelConnection).
    std::function<QSqlDatabase()> database;
    // A text of the language text file by section and key (ui::LangText).
    std::function<QString(const QString& section, const QString& key)> text;
    // A name of the names file by section and key (ui::NameText).
    std::function<QString(const QString& section, const QString& key)> name;
    // Message boxes (ui::CurrentNotifier()). Not owned.
    ui::Notifier* notifier = nullptr;
    // Sounds; nothing plays when null. Not owned.
    ui::SoundPlayer* sound = nullptr;
    // The microphone voice messages are recorded from; the sound module's
    // when null. Not owned.
    ui::VoiceRecorder* recorder = nullptr;
    // The pages that can be opened by ID; none when null. Not owned.
    const PageRegistry* pages = nullptr;
    // Sensor alarms a page raises (the zone page's sensors) go to the home
    // page: the next number of its running count of sensor alarms, and a line
    // on top of its memo box. Empty when the page was opened without the home
    // page: the page then counts on its own and writes into its own memo box.
    std::function<int()> nextSensorAlarm;
    std::function<void(const QString& line)> homeMemo;
    // The appliance schedule list closed (changed: it added, modified or
    // deleted a schedule): the home page reloads the schedules it runs, with
    // their timer off, when they changed, and switches that timer on in every
    // case. Empty when the list was opened without the home page.
    std::function<void(bool changed)> applianceSchedulesClosed;
    // The settings hub's power meter page saved a change: the home page
    // reloads the meter address and restarts or stops its meter timer. Empty
    // when the hub was opened without the home page.
    std::function<void()> meterSettingsSaved;

    QDateTime Now() const { return clock ? clock->Now() : QDateTime::currentDateTime(); }
    QSqlDatabase Database() const;
    QString Text(const QString& section, const QString& key) const;
    // The same, or the fallback where the language file has no such text.
    QString Text(const QString& section, const QString& key, const QString& fallback) const;
    QString Name(const QString& section, const QString& key) const;
    // Saves rows and their names (and files, when given: an uploaded
    // picture) as one: runs write (a store's write, which joins this
    // transaction of the panel database), then writes the names file's new
    // text and the files whole beside their old ones, records them in the
    // rows' transaction and commits the rows, and only then puts the files
    // in place (renames; data::CommitWithFiles, files_with_rows.h, whose
    // record lets the next start finish them after a cut). True when the
    // rows were stored; when anything failed before, neither the rows nor
    // the names nor the files change, and a data::FailureWatch that lives
    // (the form page's) is told why. A file that cannot be put in place
    // after the commit (a rename refused) is put there by the next start:
    // the watch is told (data::NoteLeftForStart). The names are read after write ran (a new row's
    // key may be filled in by it).
    bool SaveWithNames(const std::function<bool()>& write, const std::vector<NameWrite>& names,
                       data::FileSet* files = nullptr) const;
    ui::Notifier& Notify() const;

    // True when a page of that ID can be opened.
    bool HasPage(const QString& id) const;
    // Opens another page modally and returns its result when it has closed;
    // kPageMissing when no page has that ID.
    int OpenPage(const QString& id, QWidget* parent, const PageArgs& args = {}) const;
};

} // namespace page
