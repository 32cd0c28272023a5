// Every list of the panel acts only on the row the user sees chosen. Each
// registered page that shows a list (a string grid, a report list, a tree, a
// list of files) is opened on the demo house the way the program opens it,
// in the states the write walk walks it in, and every button shown is
// touched three times:
//   - with every list showing no row chosen (no selection, no focus mark);
//   - with every list showing no row chosen but a focus mark on a row, the
//     faint mark a list keeps after it was filled again (Qt moves it to a
//     neighbour when the row under it goes, and to the first row when the
//     list takes the focus again);
//   - as the page shows it, its own chosen rows put back (what it saves,
//     adds or reads again fills its lists again for the next button; a
//     question is answered No here, so that the rows the later states
//     choose are still there).
// The first two touches, questions answered Yes, must do the same: with no
// row chosen a touch asks, writes, plays, sends and opens the same, says the
// same lines and leaves the same rows chosen, whatever row lies under the
// focus mark; and putting the mark there changes nothing the page shows.
// A handler that takes the first row when none is chosen does the same in
// both, so the first touch is also looked at for what it wrote: rows of the
// databases, files of the data root, frames to the devices. Only the buttons
// of the table below may write with no row chosen, each saying why (it acts
// on the ticked rows, or on no row); one that writes and is not there is
// named, and so is an entry whose button no longer writes.
// Then the first rows of each list are touched: a touch that changes the
// list (opens a folder, reads the rows again) leaves nothing chosen or
// ticked in the rows it shows then. The kit's file dialog, wherever a page
// opens it, is walked the same way on a folder of folders.
#include "page_walk.h"

#include "core/data/database.h"
#include "core/ui/chosen_row.h"
#include "tests/support/touch.h"

#include <QAbstractItemView>
#include <QDirIterator>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlQuery>
#include <QTreeView>
#include <array>
#include <functional>
#include <sys/stat.h>

namespace {

using namespace walk;

// The lists of a page a finger sees now.
std::vector<QAbstractItemView*> SeenLists(QWidget* page) {
    std::vector<QAbstractItemView*> lists;
    for (QAbstractItemView* view : page->findChildren<QAbstractItemView*>())
        if (Seen(view, page) && !qobject_cast<QHeaderView*>(view) && view->selectionModel())
            lists.push_back(view);
    return lists;
}

// The rows of a list a finger can choose, in order (through a tree's open
// folders): for each, its first cell that can be chosen, is shown and has a
// text.
std::vector<QPersistentModelIndex> ListRows(const QAbstractItemView* view) {
    std::vector<QPersistentModelIndex> rows;
    const QAbstractItemModel* model = view->model();
    const auto* tree = qobject_cast<const QTreeView*>(view);
    std::function<void(const QModelIndex&)> add = [&](const QModelIndex& parent) {
        for (int r = 0; r < model->rowCount(parent); ++r) {
            for (int c = 0; c < model->columnCount(parent); ++c) {
                const QModelIndex cell = model->index(r, c, parent);
                const Qt::ItemFlags flags = cell.flags();
                if ((flags & Qt::ItemIsSelectable) && (flags & Qt::ItemIsEnabled) &&
                    !cell.data().toString().isEmpty() && !view->visualRect(cell).isEmpty()) {
                    rows.emplace_back(cell);
                    break;
                }
            }
            const QModelIndex first = model->index(r, 0, parent);
            if (tree && tree->isExpanded(first)) add(first);
        }
    };
    add(view->rootIndex());
    return rows;
}

QString RowText(const QModelIndex& row) {
    QStringList cells;
    for (int c = 0; c < row.model()->columnCount(row.parent()); ++c)
        if (const QString text = row.siblingAtColumn(c).data().toString(); !text.isEmpty()) cells << text;
    return cells.join(QLatin1Char('|'));
}

// What a list holds: its rows' texts.
QStringList Content(const QAbstractItemView* view) {
    QStringList texts;
    for (const QPersistentModelIndex& row : ListRows(view))
        texts << RowText(row);
    return texts;
}

// The rows of a list that carry a tick and are ticked.
QStringList Ticked(const QAbstractItemView* view) {
    QStringList ticked;
    for (const QModelIndex row : ListRows(view))
        for (int c = 0; c < row.model()->columnCount(row.parent()); ++c)
            if (row.siblingAtColumn(c).data(Qt::CheckStateRole).toInt() == Qt::Checked) {
                ticked << RowText(row);
                break;
            }
    return ticked;
}

QString ChosenText(const QAbstractItemView* view) {
    const QModelIndex chosen = ui::ChosenIndex(view);
    return chosen.isValid() ? RowText(chosen) : QStringLiteral("none");
}

// What a page shows: its captions' and fields' texts and the buttons a
// finger sees, by control.
std::map<QString, QString> Shown(QWidget* page) {
    std::map<QString, QString> shown;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (!Seen(w, page)) continue;
        if (auto* label = qobject_cast<QLabel*>(w))
            shown[PathOf(w, page)] = label->text();
        else if (auto* field = qobject_cast<QLineEdit*>(w))
            shown[PathOf(w, page)] = field->text();
        else if (w->isEnabled() && IsButton(w, page))
            shown[PathOf(w, page)] = QStringLiteral("(button)");
    }
    return shown;
}

QStringList Changes(const std::map<QString, QString>& before, const std::map<QString, QString>& after) {
    QStringList changed;
    for (const auto& [control, text] : after)
        if (const auto was = before.find(control); was == before.end() || was->second != text)
            changed << control + QStringLiteral(" shows \"") + text + QLatin1Char('"');
    for (const auto& [control, text] : before)
        if (!after.count(control)) changed << control + QStringLiteral(" no longer shows");
    return changed;
}

// What one touch did that a row chosen could change (what else the page
// shows then may differ from one touch to the next: a tab, a page of names).
struct Effects {
    bool touched = true; // the control was there to touch
    bool closed = false; // the touch closed the page
    QStringList writes, boxes, dialogs, sounds, frames, memo, chosen;

    bool operator==(const Effects&) const = default;
    QString Describe() const {
        if (!touched) return QStringLiteral("not there to touch");
        QStringList parts;
        if (closed) parts << QStringLiteral("closed the page");
        const std::pair<const char*, const QStringList*> fields[] = {
            {"wrote", &writes},      {"asked or said in a box", &boxes},
            {"opened", &dialogs},    {"played", &sounds},
            {"sent", &frames},       {"said", &memo},
            {"left chosen", &chosen}};
        for (const auto& [what, list] : fields)
            if (!list->isEmpty())
                parts << QString::fromLatin1(what) + QStringLiteral(" ") + list->join(QStringLiteral("; "));
        return parts.isEmpty() ? QStringLiteral("nothing") : parts.join(QStringLiteral(" / "));
    }
};

// The rows the program's connections changed since they were opened.
qint64 RowsChanged() {
    qint64 rows = 0;
    for (const QSqlDatabase& db :
         {data::SharedDatabase.PanelConnection(), data::SharedDatabase.MediaConnection()}) {
        QSqlQuery changes(db);
        if (changes.exec(QStringLiteral("select total_changes()")) && changes.next())
            rows += changes.value(0).toLongLong();
    }
    return rows;
}

// Every file under a folder with what says it changed: its inode, size and
// times of change.
using Stamps = std::map<QString, std::array<qint64, 6>>;
Stamps StampsOf(const QString& folder) {
    Stamps stamps;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0) continue;
        stamps[path.mid(folder.size() + 1)] = {qint64(st.st_ino),         qint64(st.st_size),
                                               qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec),
                                               qint64(st.st_ctim.tv_sec), qint64(st.st_ctim.tv_nsec)};
    }
    return stamps;
}

// What a touch wrote: rows of the databases, files of the data root (what
// the file writer started and what changed there by any other way), frames
// to the devices.
struct Wrote {
    qint64 rows = 0;
    QStringList statements, files, frames;

    bool Any() const { return rows != 0 || !files.isEmpty() || !frames.isEmpty(); }
    QString Describe() const {
        QStringList parts;
        if (rows != 0)
            parts << QStringLiteral("changed %1 rows (%2)")
                         .arg(rows)
                         .arg(statements.join(QStringLiteral("; ")));
        if (!files.isEmpty()) parts << QStringLiteral("wrote ") + files.join(QStringLiteral(", "));
        if (!frames.isEmpty()) parts << QStringLiteral("sent ") + frames.join(QStringLiteral(", "));
        return parts.join(QStringLiteral(" / "));
    }
};

// The touches that write with no row chosen on the demo house, each with
// why it may: it acts on the ticked rows, or on no row at all (what the page
// shows beside its lists, a new entry, the whole list). A touch that writes
// with no row chosen and is not here acts on a row nobody chose (the first,
// the one shown last); an entry none of whose touches writes any more is
// taken out. A button is its picture (a touch on its caption is the same
// button), named by the end of its path on the page.
struct WriteWithNoRow {
    const char* page;
    const char* button;
    const char* why;
};
const WriteWithNoRow kWritesWithNoRowChosen[] = {
    // A request of the kind chosen in the picker beside the list (the list
    // is the requests sent).
    {page::id::kLessons, "imgSendRequest", "acts on no row: sends a request of the kind the picker shows"},
    {page::id::kMaintenance, "imgSendRequest",
     "acts on no row: sends a request of the kind the picker shows"},
    {page::id::kReservation, "imgSendRequest",
     "acts on no row: sends a request of the kind the picker shows"},
    {page::id::kService, "imgSendRequest", "acts on no row: sends a request of the kind the picker shows"},
    // The arrows choose a row by the list's rules (from the first when none
    // is chosen); reading the notice then marks it read.
    {page::id::kNotices, "imgNext_Subject",
     "acts on no row: chooses the next notice, shows it and marks it read"},
    {page::id::kNotices, "imgPRE_Subject",
     "acts on no row: chooses the notice before, shows it and marks it read"},
    {page::id::kVideo, "imgSettings",
     "acts on no row: opens the media library settings, which make the library's indexes on the way"},
    {page::id::kVoiceMessages, "imgRecord", "acts on no row: records a new message into a new file"},
    {page::id::kVoiceMessages, "imgStop",
     "acts on no row: ends the recording and stores it as a new message"},
    {page::id::kAlarmHistory, "imgSearch",
     "acts on no row: reads the module's alarm log of the dates chosen and stores it"},
    {page::id::kSecurityZones, "imgReadData", "acts on no row: reads every zone's state from the module"},
    {page::id::kSettingsAc, "imgSaveTemp",
     "acts on no row: saves the temperature unit and ranges beside the list"},
    {page::id::kSettingsPowerMeter, "panCurrency/imgSaveCurrencyAndBaseCharge",
     "acts on no row: saves the currency and base charge fields"},
    // The command rows of an object: Delete takes the ticked rows, Paste
    // adds the clipboard's rows after the list's.
    {page::id::kSettingsAppliances, "panObjects/imgDeleteInObject", "acts on the ticked rows: deletes them"},
    {page::id::kSettingsDeviceConfig, "panTVObjects/imgDeleteInObject",
     "acts on the ticked rows: deletes them"},
    {page::id::kSettingsDeviceConfig, "panTVObjects/imgPaste", "acts on no row: adds the clipboard's rows"},
    {page::id::kSettingsMusic, "panObject_Allonoff_rows/imgDeleteInObject",
     "acts on the ticked rows: deletes them"},
    {page::id::kSettingsMusic, "panObject_Allonoff_rows/imgPaste",
     "acts on no row: adds the clipboard's rows"},
};

class ChosenRowWalk : public PageWalker {
  protected:
    void SetUp() override {
        PageWalker::SetUp();
        ui::SetScreenSizeOverride(QSize(1024, 768));
        notifier.answer = ui::kIdYes;
        // A folder of folders for the file dialog, each holding a file of
        // every kind a page asks for.
        ASSERT_TRUE(files_.isValid());
        for (const char* folder : {"Walk A", "Walk B", "Walk C"})
            for (const char* type :
                 {"jpg", "jpeg", "bmp", "png", "wav", "mp3", "mp4", "avi", "db", "ini", "txt"}) {
                QDir().mkpath(files_.filePath(QString::fromLatin1(folder)));
                QFile file(files_.filePath(QStringLiteral("%1/walk.%2").arg(folder, type)));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("walk\n") == 5);
            }
    }

    // A page is walked when it has a list, in the states the write walk
    // walks it in; its lists are named in the report.
    bool ChooseState(const QString& id, int state, QWidget* page) override {
        if (!ChooseWalkState(id, state, page)) return false;
        bool any = false;
        for (QAbstractItemView* view : page->findChildren<QAbstractItemView*>())
            if (view->window() == page && !qobject_cast<QHeaderView*>(view)) {
                lists_.insert(id + QLatin1Char(' ') + PathOf(view, page));
                any = true;
            }
        return any || state > 0;
    }
    bool RevisitsShownControls() const override { return true; }
    void CheckField(QWidget*, QWidget*) override {}

    void AnswerDialog(QWidget* modal) override {
        dialogs_ << QString::fromLatin1(modal->metaObject()->className()) + QLatin1Char(' ') +
                        modal->objectName();
        if (auto* files = qobject_cast<page::FileNameDialog*>(modal)) WalkFileDialog(*files);
        PageWalker::AnswerDialog(modal);
    }

    // Every list with no row chosen, with or without a focus mark on its
    // second row (its first when it has one).
    static void ShowNoneChosen(QWidget* page, bool focusMark) {
        for (QAbstractItemView* view : SeenLists(page)) {
            ui::ChooseNone(view);
            const std::vector<QPersistentModelIndex> rows = ListRows(view);
            if (focusMark && !rows.empty())
                view->selectionModel()->setCurrentIndex(rows[rows.size() > 1 ? 1 : 0],
                                                        QItemSelectionModel::NoUpdate);
        }
    }

    // A button's name: its picture's path (a touch on its caption is a
    // touch on the same button).
    static QString ButtonName(QWidget* page, QWidget* w) {
        const ui::TouchButton* button = TouchButtonOf(w, page);
        return PathOf(button && button->Picture() ? button->Picture() : w, page);
    }

    bool CanTouch(QWidget* page, QWidget* w) const {
        return w && Seen(w, page) && w->isEnabled() && ShownPart(w).contains(w->rect().center());
    }

    // Touches w and says what the touch did; with wrote, also what it
    // wrote (the data root looked at before and after).
    Effects Touch(QWidget* page, QWidget* w, Wrote* wrote = nullptr) {
        Effects e;
        if (!CanTouch(page, w)) {
            e.touched = false;
            return e;
        }
        const qint64 rowsBefore = wrote ? RowsChanged() : 0;
        const Stamps filesBefore = wrote ? StampsOf(root) : Stamps();
        if (auto* shown = qobject_cast<page::Page*>(page); shown && shown->memo) shown->memo->clear();
        const qsizetype boxes = notifier.texts.size(), messages = sound.messages.size(),
                        alarms = sound.alarms.size(), reminders = sound.reminders.size();
        Devices().ClearJournal();
        recorder_.Take();
        dialogs_.clear();
        support::TouchAt(page, w->mapTo(page, w->rect().center()));
        Flush();
        for (const WriteRecorder::Write& write : recorder_.Take())
            e.writes << write.what;
        if (wrote) {
            wrote->rows = RowsChanged() - rowsBefore;
            for (const QString& what : e.writes)
                if (WriteRecorder::IsFile(what))
                    wrote->files << what.mid(int(qstrlen("the file ")));
                else if (!wrote->statements.contains(what))
                    wrote->statements << what;
            const Stamps filesAfter = StampsOf(root);
            for (const auto& [file, stamp] : filesAfter)
                if (const auto was = filesBefore.find(file); was == filesBefore.end() || was->second != stamp)
                    if (!wrote->files.contains(file)) wrote->files << file;
            for (const auto& [file, stamp] : filesBefore)
                if (!filesAfter.count(file)) wrote->files << file + QStringLiteral(" (gone)");
        }
        e.boxes = notifier.texts.mid(boxes);
        e.dialogs = dialogs_;
        e.sounds = sound.messages.mid(messages) + sound.alarms.mid(alarms) + sound.reminders.mid(reminders);
        const std::vector<busdev::Received> journal = Devices().Journal();
        for (const busdev::Received& r : journal) {
            if (r.op == 0x7FFE) continue; // Flush's own marker
            e.frames << QStringLiteral("%1 to %2-%3 %4")
                            .arg(r.op, 4, 16, QLatin1Char('0'))
                            .arg(r.targetSubnet)
                            .arg(r.targetDevice)
                            .arg(QString::fromLatin1(
                                QByteArray(reinterpret_cast<const char*>(r.payload.data()),
                                           qsizetype(r.payload.size()))
                                    .toHex()));
        }
        if (wrote) wrote->frames = e.frames;
        e.closed = !page->isVisible();
        if (e.closed) return e;
        e.memo = MemoLines(page);
        for (QAbstractItemView* view : SeenLists(page))
            e.chosen << PathOf(view, page) + QStringLiteral(": ") + ChosenText(view);
        return e;
    }

    void CheckButton(QWidget* page, QWidget* w) override {
        if (!CanTouch(page, w)) return;
        const QString name = PathOf(w, page);
        QPointer<QWidget> control(w);
        if (!SeenLists(page).empty()) {
            // The page's own choices, put back after the two touches.
            std::vector<std::pair<QPointer<QAbstractItemView>, QPersistentModelIndex>> own;
            for (QAbstractItemView* view : SeenLists(page))
                own.emplace_back(view, ui::ChosenIndex(view));
            // The focus mark alone changes nothing shown.
            ShowNoneChosen(page, false);
            const auto none = Shown(page);
            ShowNoneChosen(page, true);
            if (const QStringList shown = Changes(none, Shown(page)); !shown.isEmpty())
                Fail(QStringLiteral("a focus mark on a row shows it as if chosen: %1")
                         .arg(shown.join(QStringLiteral("; "))));
            ShowNoneChosen(page, false);
            Wrote wrote;
            const QString button = ButtonName(page, control);
            const Effects without = Touch(page, control, &wrote);
            if (wrote.Any())
                writesWithNoRow_.try_emplace({id_, button}, name + QStringLiteral(": ") + wrote.Describe());
            if (without.closed) return;
            ShowNoneChosen(page, true);
            const Effects withMark = Touch(page, control);
            if (without.touched && !withMark.touched) {
                // The first touch took its own control away (a search panel
                // it closes): nothing to compare.
                uncompared_ << id_ + QLatin1Char(' ') + name + QStringLiteral(" (gone after a touch)");
            } else if (!without.writes.isEmpty() && withMark.writes.isEmpty()) {
                // The first touch's write used up what it acts on (the ticked
                // rows deleted, the recording stopped and saved).
                uncompared_ << id_ + QLatin1Char(' ') + name + QStringLiteral(" (its write done)");
            } else {
                ++compared_;
                if (!(withMark == without))
                    Fail(QStringLiteral(
                             "%1 with no row chosen did: %2\n    but with a focus mark on a row: %3")
                             .arg(name, without.Describe(), withMark.Describe()));
            }
            if (withMark.closed) return;
            for (const auto& [view, index] : own)
                if (view && index.isValid()) ui::ChooseIndex(view, index);
        }
        // As the page shows it; a question it asks is answered No, so that
        // the rows the states below choose are still there.
        notifier.answer = ui::kIdNo;
        if (CanTouch(page, control)) support::TouchAt(page, control->mapTo(page, control->rect().center()));
        notifier.answer = ui::kIdYes;
    }

    // The first rows of each list are touched; a touch that changes the
    // list chooses and ticks nothing in the rows it shows then.
    bool WalkMore(QWidget* page) override {
        for (QAbstractItemView* seen : SeenLists(page)) {
            QPointer<QAbstractItemView> view(seen);
            const QString name = PathOf(view, page);
            for (int i = 0; view && Seen(view, page); ++i) {
                const std::vector<QPersistentModelIndex> rows = ListRows(view);
                if (i >= int(rows.size()) || i >= 8) break;
                const QString key = name + QStringLiteral(":row %1").arg(i);
                if (done_.count(key)) continue;
                done_.insert(key);
                if (!TouchRow(page, view, rows[size_t(i)], id_ + QLatin1Char(' ') + name)) break;
                if (!page->isVisible()) return false;
            }
        }
        return true;
    }

    // Touches a row of a list; false when the touch changed the list (its
    // rows shown then were checked).
    bool TouchRow(QWidget* window, QAbstractItemView* view, const QModelIndex& row, const QString& list) {
        view->scrollTo(row);
        const QStringList before = Content(view);
        const QString touched = RowText(row);
        const QPoint at = view->viewport()->mapTo(window, view->visualRect(row).center());
        support::TouchAt(window, at);
        // A list that took the keyboard focus would mark its first row once
        // a box that covered it closed (a list given the focus does), which
        // looks chosen.
        if (view->hasFocus())
            Fail(QStringLiteral("a touch on %1 of %2 gave the list the keyboard focus").arg(touched, list));
        if (!window->isVisible() || !view->isVisible() || Content(view) == before) return true;
        changingLists_.insert(list);
        if (const QString chosen = ChosenText(view); chosen != QLatin1String("none"))
            Fail(QStringLiteral("a touch on %1 of %2 changed the list and chose %3 in it")
                     .arg(touched, list, chosen));
        if (const QStringList ticked = Ticked(view); !ticked.isEmpty())
            Fail(QStringLiteral("a touch on %1 of %2 changed the list and ticked %3 in it")
                     .arg(touched, list, ticked.join(QStringLiteral(", "))));
        return false;
    }

    // The kit's file dialog on the walk's folder of folders: each folder
    // opened by a touch on its row.
    void WalkFileDialog(page::FileNameDialog& files) {
        for (int i = 0; files.isVisible(); ++i) {
            files.ShowFolder(files_.path());
            if (i >= files.lstFiles->count()) break;
            QListWidgetItem* item = files.lstFiles->item(i);
            if (!QFileInfo(files_.filePath(item->text())).isDir()) continue;
            ++fileDialogFolders_;
            TouchRow(&files, files.lstFiles, files.lstFiles->model()->index(i, 0),
                     QStringLiteral("the file dialog's lstFiles"));
            if (files.lstFiles->count() > 0 && files.lstFiles->item(0)->data(Qt::CheckStateRole).isValid())
                ++tickedDialogFolders_;
        }
    }

    WriteRecorder recorder_;
    QTemporaryDir files_;
    QStringList dialogs_;
    std::set<QString> lists_, changingLists_;
    // The buttons (page, button) whose touch with no row chosen wrote, with
    // what the first such touch wrote.
    std::map<std::pair<QString, QString>, QString> writesWithNoRow_;
    QStringList uncompared_;
    int compared_ = 0, fileDialogFolders_ = 0, tickedDialogFolders_ = 0;
};

TEST_F(ChosenRowWalk, EveryTouchActsOnlyOnTheRowShownChosen) {
    const std::map<QString, page::PageArgs> args = DemoArgs();
    const QStringList ids = registry.Ids();
    for (const QString& id : ids) {
        SCOPED_TRACE(id.toStdString());
        const auto found = args.find(id);
        WalkPage(id, found == args.end() ? page::PageArgs() : found->second);
    }
    std::cout << "Lists walked (" << lists_.size() << "):\n";
    for (const QString& list : lists_)
        std::cout << "  " << list.toStdString() << "\n";
    std::cout << "Lists a touch on a row changes:\n";
    for (const QString& list : changingLists_)
        std::cout << "  " << list.toStdString() << "\n";
    std::cout << "File dialog folders opened by a touch: " << fileDialogFolders_
              << " (in a dialog of ticks: " << tickedDialogFolders_ << ")"
              << "\nTouches compared with and without a focus mark: " << compared_
              << "\nButtons that write with no row chosen (" << writesWithNoRow_.size() << "):\n";
    for (const auto& [button, wrote] : writesWithNoRow_)
        std::cout << "  " << button.first.toStdString() << " " << wrote.toStdString() << "\n";
    std::cout << "Touches not compared (" << uncompared_.size() << "):\n  "
              << uncompared_.join("\n  ").toStdString() << "\n";
    // Every button that wrote with no row chosen is one that may, and every
    // one that may still does.
    const auto listed = [](const QString& page, const QString& button, const WriteWithNoRow& entry) {
        const QString end = QString::fromLatin1(entry.button);
        return page == QLatin1String(entry.page) &&
               (button == end || button.endsWith(QLatin1Char('/') + end));
    };
    QStringList unlisted, stale;
    for (const auto& [button, wrote] : writesWithNoRow_)
        if (std::none_of(
                std::begin(kWritesWithNoRowChosen), std::end(kWritesWithNoRowChosen),
                [&](const WriteWithNoRow& entry) { return listed(button.first, button.second, entry); }))
            unlisted << button.first + QStringLiteral(" ") + wrote;
    for (const WriteWithNoRow& entry : kWritesWithNoRowChosen)
        if (std::none_of(writesWithNoRow_.begin(), writesWithNoRow_.end(), [&](const auto& wrote) {
                return listed(wrote.first.first, wrote.first.second, entry);
            }))
            stale << QStringLiteral("%1 %2 (%3)").arg(entry.page, entry.button, entry.why);
    EXPECT_TRUE(unlisted.isEmpty())
        << "Buttons that wrote with no row chosen, which kWritesWithNoRowChosen does not say they may (do "
           "they act on a row nobody chose?) ("
        << unlisted.size() << "):\n"
        << unlisted.join('\n').toStdString();
    EXPECT_TRUE(stale.isEmpty())
        << "Buttons of kWritesWithNoRowChosen that wrote nothing with no row chosen (take them out, or find "
           "why the walk no longer reaches their write) ("
        << stale.size() << "):\n"
        << stale.join('\n').toStdString();
    EXPECT_GT(compared_, 0);
    EXPECT_GT(fileDialogFolders_, 0) << "the walk reaches the file dialog";
    EXPECT_TRUE(failures_.isEmpty()) << failures_.size() << " touches that act on what is not shown chosen:\n"
                                     << failures_.join('\n').toStdString();
}

} // namespace
