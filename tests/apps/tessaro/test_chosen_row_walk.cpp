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
// Then the first rows of each list are touched: a touch that changes the
// list (opens a folder, reads the rows again) leaves nothing chosen or
// ticked in the rows it shows then. The kit's file dialog, wherever a page
// opens it, is walked the same way on a folder of folders.
#include "page_walk.h"

#include "core/ui/chosen_row.h"
#include "tests/support/touch.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeView>
#include <functional>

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

    bool CanTouch(QWidget* page, QWidget* w) const {
        return w && Seen(w, page) && w->isEnabled() && ShownPart(w).contains(w->rect().center());
    }

    Effects Touch(QWidget* page, QWidget* w) {
        Effects e;
        if (!CanTouch(page, w)) {
            e.touched = false;
            return e;
        }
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
            const Effects without = Touch(page, control);
            if (without.closed) return;
            if (!without.writes.isEmpty()) writesWithoutRow_ << id_ + QLatin1Char(' ') + name;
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
    QStringList writesWithoutRow_, uncompared_;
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
              << "\nTouches that write with no row chosen (" << writesWithoutRow_.size() << "):\n  "
              << writesWithoutRow_.join("\n  ").toStdString() << "\nTouches not compared ("
              << uncompared_.size() << "):\n  " << uncompared_.join("\n  ").toStdString() << "\n";
    EXPECT_GT(compared_, 0);
    EXPECT_GT(fileDialogFolders_, 0) << "the walk reaches the file dialog";
    EXPECT_TRUE(failures_.isEmpty()) << failures_.size() << " touches that act on what is not shown chosen:\n"
                                     << failures_.join('\n').toStdString();
}

} // namespace
