// Every write a user starts, when it cannot be stored. Each registered page
// is opened on the demo house the way the program opens it and every button
// shown is touched, on every tab, and every item of the menus a control
// opens: questions are answered Yes, the kit's file dialog chooses a file of
// the kind asked for (or names a new one), the player's zone dialog chooses
// another zone, the mood name dialog takes a name, every list with ticks has
// all its rows ticked and the command-row clipboard holds a row, a voice
// message is chosen (and recorded before Stop), a command row is changed
// before the editor saves and the import dialog names a share, so that the
// writes are reached. The walk runs twice:
//   - on a full disk: both databases refuse every change (pragma
//     query_only) and no file can grow. A touch that tried a write of the
//     user's must add a line to the page (its memo box, a box, or the hint
//     line of a dialog) naming the reason of the first step that failed, and
//     no touch may change the data root: nothing is stored half;
//   - with a disk that fills part-way through a touch, which is tried
//     again until it runs through: once the disk fills while a database
//     file is written, so that the write fails with SQLite's own "database
//     or disk is full" after its statements ran and part of the file was
//     written (SQLite rolls it back from its journal); and once for each
//     file the touch's file writer starts, the first, the second, ...: that
//     file finds the disk full, and the files before it and what comes
//     after are written as usual. A touch whose write failed must say why.
//     When the database failed, both databases and the names file stay as
//     they were (the rows and their names whole); when a file failed, the
//     whole data root stays as it was, byte for byte: no file of the
//     touch's is put in place, no row stored (a step on the way, such as
//     the playlist cache of lists the player gave, keeps what it wrote).
//     The faults must fire: each database a family's touches change fails
//     part-way on one of them, and each try of a touch that reaches its nth
//     file fails that file's own write (the fault says where it fired).
// Both runs must reach the table of known writes below.
// The data layer tells the walk of every write (data::SetWriteObserver) and
// whether it ran on a failure path: a step done on the way or the program's
// own background work needs no line, and a write off the path fails every
// test that makes one (tests/support/write_path_check.h).
#include "page_walk.h"

#include "audio/player/pages/melvane_zone_select.h"
#include "core/bus/bus_state.h"
#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/data/failure_note.h"
#include "core/page/record_list.h"
#include "core/ui/language_files.h"
#include "pages/message/voice_messages.h"
#include "pages/zone/zone_mood_name.h"
#include "settings/objects/command_editor_page.h"
#include "tests/support/full_database_disk.h"
#include "tests/support/full_disk.h"
#include "tests/support/test_wav.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QSet>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTreeWidget>
#include <array>
#include <mutex>
#include <optional>
#include <sys/stat.h>

namespace {

using namespace walk;

// What SQLite says when a database refuses a change (pragma query_only), and
// when it cannot grow.
const QString kRefused = QStringLiteral("attempt to write a readonly database");
const QString kDatabaseFull = QStringLiteral("database or disk is full");
// More files than any touch writes (each is failed in a try of its own).
constexpr int kMostFilesOfATouch = 64;

// How the walk makes writes fail.
enum class Trouble {
    FullDisk,      // the databases refuse every change, no file can grow
    FillsMidWrite, // the disk fills while a database file is written
};

struct WalkRun {
    Family family;
    Trouble trouble;
};
void PrintTo(const WalkRun& run, std::ostream* os) {
    *os << run.family.name
        << (run.trouble == Trouble::FullDisk ? " on a full disk" : " with a disk that fills mid-write");
}

std::vector<WalkRun> Runs() {
    std::vector<WalkRun> runs;
    for (const Trouble trouble : {Trouble::FullDisk, Trouble::FillsMidWrite})
        for (const Family& family : kFamilies)
            runs.push_back({family, trouble});
    return runs;
}

// A write as the report names it: a statement by its first words, a file by
// its path.
QString Short(const QString& what) {
    const QString statement = QStringLiteral("the statement \"");
    if (!what.startsWith(statement)) return what;
    return what.mid(statement.size()).split(QLatin1Char(' ')).mid(0, 3).join(QLatin1Char(' '));
}

bool IsStatement(const QString& what) {
    return what.startsWith(QLatin1String("the statement "));
}

// The files of a folder with their sizes and times of change.
QMap<QString, QPair<qint64, qint64>> FilesOf(const QString& folder) {
    QMap<QString, QPair<qint64, qint64>> files;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QFileInfo info = it.nextFileInfo();
        files.insert(info.filePath().mid(folder.size() + 1),
                     {info.size(), info.lastModified().toMSecsSinceEpoch()});
    }
    return files;
}

QStringList Differences(const QMap<QString, QPair<qint64, qint64>>& before,
                        const QMap<QString, QPair<qint64, qint64>>& after) {
    QStringList changed;
    for (auto it = before.begin(); it != before.end(); ++it)
        if (!after.contains(it.key()))
            changed << it.key() + QStringLiteral(" is gone");
        else if (after.value(it.key()) != it.value())
            changed << it.key() + QStringLiteral(" changed");
    for (auto it = after.begin(); it != after.end(); ++it)
        if (!before.contains(it.key())) changed << it.key() + QStringLiteral(" is new");
    return changed;
}

// What a file holds, as a digest.
QByteArray Digest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&f);
    return hash.result();
}

// The texts of a page's captions.
std::vector<std::pair<QPointer<QLabel>, QString>> LabelTexts(QWidget* page) {
    std::vector<std::pair<QPointer<QLabel>, QString>> texts;
    for (QLabel* label : page->findChildren<QLabel*>())
        texts.emplace_back(label, label->text());
    return texts;
}

class WriteWalk : public PageWalker, public ::testing::WithParamInterface<WalkRun> {
  protected:
    void SetUp() override {
        PageWalker::SetUp();
        notifier.answer = ui::kIdYes;
        // What the file dialog offers: one file of each kind the pages ask
        // for, outside the data root.
        ASSERT_TRUE(files_.isValid());
        QImage picture(32, 32, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        for (const char* name : {"walk.jpg", "walk.jpeg", "walk.bmp", "walk.png"})
            ASSERT_TRUE(picture.save(files_.filePath(QString::fromLatin1(name))));
        const QByteArray wave = testwav::Wave(200);
        for (const char* name : {"walk.wav", "walk.mp3"}) {
            QFile f(files_.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(wave) == wave.size());
        }
        for (const char* name : {"walk.mp4", "walk.avi", "walk.txt", "walk.ini"}) {
            QFile f(files_.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("walk\n") == 5);
        }
        ASSERT_TRUE(QFile::copy(Path("Database/DB.db"), files_.filePath("walk.db")));
        // The music settings' blank database and NUVO defaults, as installed.
        const QString defaults = support::BuildPath(QStringLiteral("assets/Default music settings"));
        for (QDirIterator it(defaults, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString file = it.next();
            const QString target =
                Path(QStringLiteral("Default music settings/") + file.mid(defaults.size() + 1));
            QDir().mkpath(QFileInfo(target).path());
            ASSERT_TRUE(QFile::copy(file, target)) << target.toStdString();
        }
        // The start-up files the music pages write, with the music system of
        // the family's pages: the multi-zone player (2) takes the player's
        // answers, the general music page (1) the NUVO status.
        const bool player = GetParam().family.add == RegisterPlayerPages;
        WriteFile("Database/Audio.ini",
                  player ? "[MusicSystem]\r\nMusicSystem=2\r\n" : "[MusicSystem]\r\nMusicSystem=1\r\n");
        LanguageFiles.AudioIni = ui::IniFile(Path("Database/Audio.ini"));
        WriteFile("Cursor/Cursor.ini", "[Cursor]\r\nShowCursor=1\r\n");
        MusicState.MusicSystem = player ? 2 : 1;
        // A row to paste.
        CommandClipboard = {TControlObject{}};
        CommandClipboard.front().ObjectID = 1;
        CommandClipboard.front().SubNetID = 1;
        CommandClipboard.front().DeviceID = 12;
        CommandClipboard.front().CommandTypeID = 4;
        CommandClipboard.front().FirstParameter = 1;
        // The demo house's voice messages, to be played and deleted.
        {
            QSqlQuery messages(PanelDb());
            ASSERT_TRUE(messages.exec(QStringLiteral("select VOLFileName from Message")));
            const QByteArray wave = testwav::Wave(200);
            while (messages.next())
                WriteFile(QStringLiteral("Message/") + messages.value(0).toString(), wave);
        }
        // A share with a video, mounted, for the import.
        WriteFile(QStringLiteral("Video/Shares.ini"),
                  "[SharedFolders]\n\\\\walk\\videos=" + files_.filePath("share").toUtf8() + "\n");
        ASSERT_TRUE(QDir().mkpath(files_.filePath("share/Walk")));
        {
            QFile video(files_.filePath("share/Walk/walk.mp4"));
            ASSERT_TRUE(video.open(QIODevice::WriteOnly) && video.write("walk\n") == 5);
        }
        if (GetParam().trouble == Trouble::FullDisk) {
            // Both databases refuse every change from now on.
            for (const QSqlDatabase& db :
                 {data::SharedDatabase.PanelConnection(), data::SharedDatabase.MediaConnection()}) {
                QSqlQuery refuse(db);
                ASSERT_TRUE(refuse.exec(QStringLiteral("pragma query_only=1")));
            }
        } else {
            // The databases opened again on a disk that fills when a touch
            // writes them.
            disk_.emplace();
            oneFile_.emplace();
            data::CloseDatabase();
            ASSERT_TRUE(data::OpenDatabase(Path("Database/DB.db")));
            ASSERT_TRUE(data::OpenMediaDatabase(Path("Database/Video/Video.db")));
        }
    }

    // An empty field gets what every kind of field takes, so that an add
    // reaches its write: "7" (a name, an address, an order), "7777" in a new
    // PIN's fields (a current PIN stays empty: the demo house has none).
    bool RevisitsShownControls() const override { return true; }

    // Every page in the states it is walked in besides the one it opens in
    // (walk::ChooseWalkState).
    bool ChooseState(const QString& id, int state, QWidget* page) override {
        return walk::ChooseWalkState(id, state, page);
    }

    // What a page needs typed or chosen so that the write of the control
    // touched next is reached, set again before every touch (the touches
    // before may have changed it): a new PIN (the demo house has none), a
    // tier that follows the others, another language, a picture to upload, a
    // voice message chosen (and being recorded when Stop is touched), a
    // command row changed, a share to import from.
    void Arrange(const QString& id, QWidget* page, const QString& control) {
        const auto set = [page](const char* name, const QString& text) {
            if (auto* field = page->findChild<QLineEdit*>(QLatin1String(name))) field->setText(text);
        };
        if (id == page::id::kSettingsPassword) {
            set("editcurpsw", {});
            set("editNewpsw", QStringLiteral("7777"));
            set("editconfirmpsw", QStringLiteral("7777"));
        } else if (id == page::id::kSettingsTariffTier) {
            set("editStartKWH", QStringLiteral("900000"));
            set("editEndKWH", QStringLiteral("999999"));
            set("editUnitPrice", QStringLiteral("7"));
        } else if (id == page::id::kSettingsLanguage) {
            if (auto* box = page->findChild<QComboBox*>("cboLanugage"); box && box->count() > 1)
                box->setCurrentIndex(box->currentIndex() == 0 ? 1 : 0);
        } else if (id == page::id::kVoiceMessages) {
            auto* messages = qobject_cast<TfrmMessage*>(page);
            if (messages && control.endsWith(QLatin1String("imgStop")) &&
                messages->CurrentMode() != TfrmMessage::kRecording)
                support::TouchCentre(messages->imgRecord);
            if (messages && messages->lsv->topLevelItemCount() > 0)
                messages->lsv->setCurrentItem(messages->lsv->topLevelItem(0));
        } else if (id == page::id::kSettingsCommandEditor) {
            if (auto* editor = qobject_cast<TfrmSettings_Object_Of_Scene_Setup*>(page);
                editor && editor->RowCount() > 0) {
                editor->strgrdSelectCell(1);
                editor->editDelay->setText(QStringLiteral("7"));
                editor->editDelayExit();
            }
        } else if (id == page::id::kSettingsMusic) {
            // The music settings' NUVO defaults go to the house's RS232 gateway.
            set("seSubnetID_default", QStringLiteral("1"));
            set("seDeviceID_default", QStringLiteral("44"));
            // And its backup reads that gateway (its file is written last).
            set("seSubnetID_backup", QStringLiteral("1"));
            set("seDeviceID_Backup", QStringLiteral("44"));
        } else if (id == page::id::kMediaImportDialog) {
            set("editFrom", QStringLiteral("\\\\walk\\videos\\"));
        }
        // Every upload takes the walk's picture.
        if (auto* path = page->findChild<QLineEdit*>("editPicPath"); path && path->text().isEmpty())
            path->setText(files_.filePath("walk.jpg"));
    }

    void CheckField(QWidget*, QWidget* field) override {
        auto* edit = qobject_cast<QLineEdit*>(field);
        if (!edit || !edit->text().isEmpty() || edit->isReadOnly() || !edit->isEnabled()) return;
        // A file's path comes from the file dialog (an Open button).
        if (edit->objectName().contains(QLatin1String("Pic"), Qt::CaseInsensitive) ||
            edit->objectName().contains(QLatin1String("Path"), Qt::CaseInsensitive))
            return;
        if (edit->echoMode() != QLineEdit::Normal)
            edit->setText(edit->objectName().contains(QLatin1String("cur"), Qt::CaseInsensitive)
                              ? QString()
                              : QStringLiteral("7777"));
        else
            edit->setText(QStringLiteral("7"));
    }

    void AnswerDialog(QWidget* modal) override {
        if (auto* question = qobject_cast<ui::TfrmMsgDlg*>(modal)) {
            question->imgYESClick();
            return;
        }
        if (auto* files = qobject_cast<page::FileNameDialog*>(modal)) {
            ChooseIn(*files);
            return;
        }
        // The player's zone dialog: another zone (the last), then OK, once
        // its buttons are made (as it shows).
        if (auto* zones = qobject_cast<player::TfrmMelvaneZoneSelect*>(modal)) {
            if (zones->Buttons().empty()) return;
            zones->TouchZone(int(zones->Buttons().size()) - 1);
            zones->lblOkClick();
            return;
        }
        // A mood's new name.
        if (auto* name = qobject_cast<TfrmChangeMoodName*>(modal)) {
            const auto before = LabelTexts(name);
            name->editMoodName->setText(QStringLiteral("7"));
            name->imgSaveClick();
            // What it said before it is closed belongs to the touch.
            if (name->isVisible()) {
                dialogSaid_ += MemoLines(name);
                for (const auto& [label, text] : before)
                    if (label && label->isVisible() && label->text() != text) dialogSaid_ << label->text();
                name->reject();
            }
            return;
        }
        PageWalker::AnswerDialog(modal);
    }

    // Chooses the first file of the walk's files the dialog lists, or names
    // a new one when it saves.
    void ChooseIn(page::FileNameDialog& files) {
        files.ShowFolder(files_.path());
        for (int i = 0; i < files.lstFiles->count() && files.isVisible(); ++i) {
            QListWidgetItem* item = files.lstFiles->item(i);
            if (!QFileInfo(files_.filePath(item->text())).isFile()) continue;
            files.lstFilesClick(item);
            files.imgOKClick();
        }
        if (files.isVisible()) {
            // Nothing of the kind listed: a new file's name.
            files.editFileName->setText(QStringLiteral("walk-saved"));
            files.imgOKClick();
        }
        if (files.isVisible()) files.reject();
    }

    void CheckButton(QWidget* page, QWidget* w) override {
        if (!ShownPart(w).contains(w->rect().center())) return; // the touch walk reports it
        const QPointer<QWidget> control(w);
        CheckTouch(page, PathOf(w, page), [&] {
            if (control && Seen(control, page))
                support::TouchAt(page, control->mapTo(page, control->rect().center()));
        });
    }

    // The items of the menus the page's controls open (a mood tile's rename
    // and delete), each touched as a finger does: a long press on the
    // control opens its menu, a touch on the item chooses it.
    bool WalkMore(QWidget* page) override {
        std::vector<QPointer<QWidget>> controls;
        for (QWidget* w : page->findChildren<QWidget*>())
            if (w->contextMenuPolicy() == Qt::CustomContextMenu && Seen(w, page)) controls.emplace_back(w);
        for (const QPointer<QWidget>& control : controls) {
            for (int item = 0;; ++item) {
                if (!control || !Seen(control, page)) break;
                QMenu* menu = OpenMenu(control);
                if (!menu) break;
                const QList<QAction*> actions = ItemsOf(menu);
                if (item >= actions.size()) {
                    menu->close();
                    break;
                }
                const QPointer<QAction> action = actions.at(item);
                const QString name = PathOf(control, page) + QLatin1Char('/') + menu->objectName() +
                                     QLatin1Char('/') + action->objectName();
                if (done_.count(name)) {
                    menu->close();
                    continue;
                }
                done_.insert(name);
                menu->close();
                CheckTouch(page, name, [&] {
                    QMenu* shown = control ? OpenMenu(control) : nullptr;
                    if (!shown) return;
                    if (!action || !shown->actions().contains(action.data())) {
                        shown->close();
                        return;
                    }
                    const QRect at = shown->actionGeometry(action);
                    QTest::mouseClick(shown, Qt::LeftButton, {}, at.center());
                });
                if (!page->isVisible()) return false;
            }
        }
        return true;
    }

    // Opens the menu of control as a long press does; null when none shows.
    static QMenu* OpenMenu(QWidget* control) {
        QContextMenuEvent press(QContextMenuEvent::Mouse, control->rect().center(),
                                control->mapToGlobal(control->rect().center()));
        QApplication::sendEvent(control, &press);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    static QList<QAction*> ItemsOf(QMenu* menu) {
        QList<QAction*> items;
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && action->isVisible() && action->isEnabled()) items << action;
        return items;
    }

    // What one try of a touch wrote and said.
    struct Try {
        QString reason;             // of the first step that failed
        QStringList asked, watched; // its writes, and those of the user's
        QStringList files;          // the files the file writer started, in order
        QStringList stepFiles;      // those of them a step on the way or background work wrote
        int statements = 0;         // the user's statements that ran
        bool failed = false;        // a write of the user's failed
        bool databaseFull = false;  // the disk that fills mid-write failed a database file's write
        QString databaseFile;       // that file
        bool fileReached = false;   // the file writer started the file that was to find the disk full
        bool fileRefused = false;   // and its write found it full
        int refusedAt = 0;          // where the disk's fault fired (DiskFullForOneFile::RefusedAt)
    };

    // One touch of the walk (named name), and what it wrote and said.
    void CheckTouch(QWidget* page, const QString& name, const std::function<void()>& touch) {
        for (page::RecordList* list : page->findChildren<page::RecordList*>())
            list->SetAllTicked(true);
        if (GetParam().trouble == Trouble::FullDisk) {
            // The data root as it was before anything was arranged for the
            // touch (a recording begun for Stop is then no file left behind).
            const auto filesBefore = FilesOf(root);
            const Try tried = TryTouch(page, name, touch, 0, false, nullptr);
            Log(name, tried.asked, tried.reason);
            // Nothing of any touch stays: not half a write, nor a step on
            // the way.
            if (const QStringList changed = Differences(filesBefore, FilesOf(root)); !changed.isEmpty())
                Fail(QStringLiteral("%1 failed to write but changed the data root: %2")
                         .arg(name, changed.join(QStringLiteral(", "))));
            return;
        }
        // With a disk that fills mid-write the touch is tried until it runs
        // through: while its write of a database has not failed part-way,
        // that write fails; and the first file the file writer starts finds
        // the disk full, then the second, ... until a try starts fewer files.
        // Each try that fails leaves the data root as it was.
        QStringList asked;
        QString reason;
        bool databasePending = true;
        for (int nth = 1; page->isVisible();) {
            // What each file holds before anything was arranged for the
            // touch and after (a recording begun for Stop, a command row
            // the editor changed before Save): a file a failed try left as
            // neither was changed by it.
            QMap<QString, QByteArray> unarranged = Contents();
            // A recording begun by the touch before is the page's work, no
            // stored file: a Stop that cannot save it drops it.
            if (auto* messages = qobject_cast<TfrmMessage*>(page);
                messages && messages->CurrentMode() == TfrmMessage::kRecording)
                unarranged.remove(QStringLiteral("Message/") + messages->CurrentRecordingFile());
            QMap<QString, QByteArray> before;
            const Try tried = TryTouch(page, name, touch, nth, databasePending, &before);
            const QMap<QString, QByteArray> after = Contents();
            for (const QString& write : tried.asked)
                if (!asked.contains(write)) asked << write;
            if (reason.isEmpty()) reason = tried.reason;
            // What a step on the way wrote (the playlist cache of lists the
            // player gave) is no part of the user's write.
            QStringList changed, changedDatabases;
            for (auto it = after.begin(); it != after.end(); ++it)
                if (before.value(it.key()) != it.value() && unarranged.value(it.key()) != it.value() &&
                    !tried.stepFiles.contains(it.key()))
                    changed << it.key() + (before.contains(it.key()) ? QStringLiteral(" changed")
                                                                     : QStringLiteral(" is new"));
            for (auto it = before.begin(); it != before.end(); ++it)
                if (!after.contains(it.key()) && unarranged.contains(it.key()) &&
                    !tried.stepFiles.contains(it.key()))
                    changed << it.key() + QStringLiteral(" is gone");
            for (const QString& database :
                 {QStringLiteral("Database/DB.db"), QStringLiteral("Database/Video/Video.db")})
                if (after.value(database) != before.value(database)) changedDatabases << database;
            const QString names = data::ShownPath(LanguageFiles.NamesIni.FileName());
            // A try the database's fault stopped after the nth file started
            // and before it was written is made again for that file.
            const bool fileTried = tried.fileReached && (!tried.databaseFull || tried.refusedAt == nth);
            // The disk's fault fired at this touch's nth file: a touch whose
            // file went through (written another way, with nothing in it, or
            // not at all as the touch failed before) proves nothing of it.
            if (fileTried && tried.refusedAt != nth)
                Fail(QStringLiteral(
                         "%1: file %2 of those it wrote (%3) was to find the disk full, but the disk's "
                         "fault %4")
                         .arg(name)
                         .arg(nth)
                         .arg(tried.files.join(QStringLiteral(", ")), FaultFiredAt(tried)));
            if (tried.failed && tried.fileReached) {
                // The file the disk had no room for, and whatever was written
                // before it: nothing of the touch stays.
                if (!changed.isEmpty()) {
                    QStringList files = tried.files;
                    files[nth - 1] +=
                        tried.fileRefused ? QStringLiteral(" (no room)") : QStringLiteral(" (empty)");
                    const QString line =
                        QStringLiteral(
                            "%1 failed (%2) when file %3 of those it wrote (%4) %5, but changed the "
                            "data root: %6")
                            .arg(name, tried.reason)
                            .arg(nth)
                            .arg(files.join(QStringLiteral(", ")),
                                 tried.fileRefused ? QStringLiteral("found the disk full")
                                                   : QStringLiteral("was to find the disk full"),
                                 changed.join(QStringLiteral(", ")));
                    Fail(line);
                    halfDone_ << id_ + QLatin1Char(' ') + line;
                }
            } else if (tried.failed) {
                // The rows and their names stay whole.
                QStringList whole = changedDatabases;
                if (after.value(names) != before.value(names)) whole << names;
                if (!whole.isEmpty())
                    Fail(QStringLiteral("%1 failed to write (%2) but changed %3")
                             .arg(name, tried.reason, whole.join(QStringLiteral(", "))));
            }
            // The files and databases the user's writes reached, each kind
            // to fail on some touch.
            if (std::any_of(tried.watched.begin(), tried.watched.end(), &WriteRecorder::IsFile))
                ++userFileWrites_;
            if (tried.statements >= 1) {
                ++userDatabaseWrites_;
                for (const QString& database : changedDatabases)
                    if (!changedBy_.contains(database))
                        changedBy_.insert(database, id_ + QLatin1Char(' ') + name);
            }
            if (tried.databaseFull) {
                databasePending = false;
                // Part-way: its statements ran, and the file was half
                // written when the disk filled.
                if (tried.failed && tried.reason.contains(kDatabaseFull) && tried.statements >= 1) {
                    partWay_ << id_ + QStringLiteral(" ") + name + QStringLiteral(" (") + tried.databaseFile +
                                    QStringLiteral("): ") + tried.watched.join(QStringLiteral(", "));
                    failedPartWay_.insert(tried.databaseFile);
                }
            }
            if (fileTried) {
                if (tried.fileRefused && tried.failed) ++fileFailures_;
                if (++nth > kMostFilesOfATouch) {
                    Fail(QStringLiteral("%1 went on writing files: %2 in one try")
                             .arg(name)
                             .arg(tried.files.size()));
                    break;
                }
            } else if (!tried.databaseFull) {
                break; // it ran through
            }
        }
        Log(name, asked, reason);
    }

    // Where the disk that is full for one file refused a write, in words.
    static QString FaultFiredAt(const Try& tried) {
        if (tried.refusedAt == 0) return QStringLiteral("never fired");
        if (tried.refusedAt == support::DiskFullForOneFile::kElsewhere)
            return QStringLiteral("fired at a write outside the file writer (a database's, or a file written "
                                  "another way)");
        const qsizetype at = tried.refusedAt - 1;
        return QStringLiteral("fired at file %1 (%2)")
            .arg(tried.refusedAt)
            .arg(at < tried.files.size() ? tried.files.at(at) : QStringLiteral("not among its files"));
    }

    // A touch that tried to write, for the log.
    void Log(const QString& name, const QStringList& asked, const QString& reason) {
        if (!asked.isEmpty() || !reason.isEmpty())
            writes_ << id_ + QStringLiteral(" ") + name + QStringLiteral(": ") +
                           (asked.isEmpty() ? reason : asked.join(QStringLiteral(", ")));
    }

    // One try of a touch: what the page needs is arranged (and what the data
    // root then holds is put in arranged), the touch made, and a failed
    // write of the user's must be said with its reason. On a full disk every
    // write fails; else the nth file the file writer starts finds the disk
    // full (none for 0), and while failDatabase the second write to a
    // database file fails.
    Try TryTouch(QWidget* page, const QString& name, const std::function<void()>& touch, int nth,
                 bool failDatabase, QMap<QString, QByteArray>* arranged) {
        const bool fullDisk = GetParam().trouble == Trouble::FullDisk;
        Arrange(id_, page, name);
        if (arranged) *arranged = Contents();
        // Every line the memo box holds after the touch is then the touch's,
        // and so is a reason a hint line shows.
        if (auto* shown = qobject_cast<page::Page*>(page); shown && shown->memo) shown->memo->clear();
        for (QLabel* label : page->findChildren<QLabel*>())
            if (std::any_of(reasons_.begin(), reasons_.end(),
                            [label](const QString& r) { return label->text().contains(r); }))
                label->clear();
        const auto labelsBefore = LabelTexts(page);
        const qsizetype boxesBefore = notifier.texts.size();
        recorder_.Take();
        dialogSaid_.clear();
        Try tried;
        std::vector<WriteRecorder::Write> writes;
        {
            // Only listens: a write the touch makes is on a failure path by
            // the page's own doing, or not at all.
            const data::FailureWatch watch(data::FailureWatch::Role::ListensOnly);
            std::optional<support::FullDisk> full;
            if (fullDisk) full.emplace();
            if (oneFile_) oneFile_->FailFile(nth);
            if (disk_ && failDatabase) disk_->Arm();
            touch();
            if (disk_ && failDatabase) {
                tried.databaseFull = disk_->Failed();
                tried.databaseFile = data::ShownPath(QString::fromStdString(disk_->FailedFile()));
                disk_->Disarm();
            }
            if (oneFile_) {
                tried.refusedAt = oneFile_->RefusedAt();
                oneFile_->FailFile(0);
            }
            tried.reason = watch.Reason();
            writes = recorder_.Take();
        }
        QStringList offPath;
        for (const WriteRecorder::Write& write : writes) {
            const QString shortName = Short(write.what);
            if (!tried.asked.contains(shortName)) tried.asked << shortName;
            if (WriteRecorder::IsFile(write.what)) {
                tried.files << shortName.mid(int(qstrlen("the file ")));
                if (write.account == data::WriteAccount::Unwatched) tried.stepFiles << tried.files.last();
            }
            if (write.account == data::WriteAccount::Watched) {
                if (!tried.watched.contains(shortName)) tried.watched << shortName;
                if (IsStatement(write.what)) ++tried.statements;
            }
            if (write.account == data::WriteAccount::Unaccounted) offPath << write.what;
        }
        tried.fileReached = nth > 0 && tried.files.size() >= nth;
        if (!tried.fileReached) tried.refusedAt = 0;
        tried.fileRefused = tried.fileReached && tried.refusedAt == nth;
        for (const QString& what : offPath)
            Fail(QStringLiteral("%1 wrote %2 off the write path").arg(name, what));
        // A failed write of the user's is said with its reason. (On a full
        // disk every write fails: one that gave no reason was refused.)
        tried.failed = !tried.reason.isEmpty() || (fullDisk && !tried.watched.isEmpty());
        if (tried.failed) {
            const QString expected = tried.reason.isEmpty() ? kRefused : tried.reason;
            reasons_ << expected;
            QStringList said;
            if (page->isVisible()) said = MemoLines(page);
            said += notifier.texts.mid(boxesBefore);
            said += dialogSaid_;
            // A dialog with a hint line of its own says it there.
            if (page->isVisible())
                for (const auto& [label, text] : labelsBefore)
                    if (label && label->isVisible() && label->text() != text) said << label->text();
            if (std::none_of(said.begin(), said.end(),
                             [&](const QString& line) { return line.contains(expected); }))
                Fail(QStringLiteral(
                         "%1 tried to write (%2) and did not say why it failed (\"%3\"); it said: %4")
                         .arg(name,
                              tried.watched.isEmpty() ? tried.asked.join(QStringLiteral(", "))
                                                      : tried.watched.join(QStringLiteral(", ")),
                              expected,
                              said.isEmpty() ? QStringLiteral("nothing") : said.join(QStringLiteral(" | "))));
        }
        return tried;
    }

    // Every file of the data root with what it holds (a digest). A file is
    // read again where its inode, size or times changed, and the databases
    // and the names file always (SQLite writes them in place).
    QMap<QString, QByteArray> Contents() {
        QMap<QString, QByteArray> contents;
        const QString names = data::ShownPath(LanguageFiles.NamesIni.FileName());
        for (QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            const QString path = it.next();
            struct stat st {};
            if (::stat(QFile::encodeName(path).constData(), &st) != 0) continue;
            const QString key = path.mid(root.size() + 1);
            const std::array<qint64, 6> stamp{qint64(st.st_ino),         qint64(st.st_size),
                                              qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec),
                                              qint64(st.st_ctim.tv_sec), qint64(st.st_ctim.tv_nsec)};
            auto known = read_.find(key);
            if (known == read_.end() || known->first != stamp || key.endsWith(QLatin1String(".db")) ||
                key == names)
                known = read_.insert(key, {stamp, Digest(path)});
            contents.insert(key, known->second);
        }
        return contents;
    }

    std::optional<support::FullDatabaseDisk> disk_; // made before, and gone after, the connections it serves
    std::optional<support::DiskFullForOneFile> oneFile_;
    QMap<QString, std::pair<std::array<qint64, 6>, QByteArray>> read_; // what Contents read, by file
    WriteRecorder recorder_;
    QTemporaryDir files_;
    QStringList writes_;               // every touch that tried to write, for the log
    QStringList partWay_;              // touches whose write failed after statements before it ran
    QSet<QString> failedPartWay_;      // the database files those failed on
    QMap<QString, QString> changedBy_; // database file -> the first touch whose write changed it
    int userDatabaseWrites_ = 0;       // touches that ran statements of the user's
    int fileFailures_ = 0;             // tries that failed as their file found the disk full
    int userFileWrites_ = 0;           // tries that started files of the user's
    QStringList halfDone_;             // tries that failed on a file but left others written
    QStringList reasons_;              // every reason a touch was to say
    QStringList dialogSaid_;           // what a dialog the walk answered said before it was closed
};

// Writes the walk must reach on the demo house in both runs, among them
// those a user found unsaid: each of these touches tries to write (so a walk
// that stopped reaching one would be seen).
struct KnownWrite {
    const char* page;
    const char* control; // the end of the control's path
};
const KnownWrite kKnownWrites[] = {
    {page::id::kSettingsSecurity, "TabSheet3/imgSave"},
    {page::id::kSettingsSecurity, "TabSheet4/imgSavePSW"},
    {page::id::kSettingsSecurity, "panObjects/imgDeleteInObject"},
    {page::id::kSettingsSecurity, "panObjects/imgPaste"},
    {page::id::kSettingsAc, "imgAddAddress"},
    {page::id::kSettingsAc, "imgSave_address"},
    {page::id::kSettingsAc, "imgDelete_Address"},
    {page::id::kSettingsAc, "imgSaveTemp"},
    {page::id::kSettingsPowerMeter, "panGeneral/imgSave"},
    {page::id::kSettingsPowerMeter, "panCurrency/imgSaveCurrencyAndBaseCharge"},
    {page::id::kSettingsCameras, "TabSheet1/imgSave_local"},
    {page::id::kSettingsAddRows, "imgAdd"},
    {page::id::kSettingsCommandEditor, "imgSave"},
    {page::id::kSettingsDeviceConfig, "panAC/imgSave_AC"},
    {page::id::kSettingsDeviceConfig, "panWaterHeater/imgSave_WaterHeater"},
    {page::id::kSettingsMusic, "panZoneNames/imgAdd_Zone"},
    {page::id::kSettingsMusic, "TabSheet7/chkIsNUVO"},
    {page::id::kSettingsMusic, "grpMusicBackup/imgBackup_settings_Pexo"},
    {page::id::kSettingsMusic, "grpMusicRestore/imgRestore_music"},
    {page::id::kSettingsMusic, "imgNUVO_Default_settings"},
    {page::id::kSettingsVideo, "grpAdd/imgAdd_Target_Machine"},
    {page::id::kSettingsVideo, "imgDeleteFolder"},
    {page::id::kMediaImportDialog, "imgStartImport"},
    {page::id::kSettingsLanguage, "imgSave"},
    {page::id::kSettingsRoomDialog, "imgSave"},
    {page::id::kSettingsSensorDialog, "imgSave"},
    {page::id::kAlarmHistory, "imgSearch"},
    {zone::id::kMoodRecord, "panMain/imgStartToRecord"},
    {page::id::kZone, "popmenuModifyMoodName"},
    {page::id::kZone, "popmenuDeleteMood1"},
    {page::id::kNotices, "imgDelete"},
    {page::id::kNotices, "imgNext_Subject"},
    {page::id::kVoiceMessages, "imgRecord"},
    {page::id::kVoiceMessages, "imgStop"},
    {page::id::kVoiceMessages, "imgPlay"},
    {page::id::kVoiceMessages, "imgDelete"},
    {page::id::kMultiZoneMusic, "imgZoneSelect_Melvane"},
};

// The walk of the pages one family registers (the others are there for the
// pages they open).
TEST_P(WriteWalk, EveryWriteATouchStartsSaysWhyItFailedAndStoresNothing) {
    ui::SetScreenSizeOverride(QSize(1024, 768));
    const std::map<QString, page::PageArgs> args = DemoArgs();
    page::PageRegistry family;
    GetParam().family.add(family);
    const QStringList ids = family.Ids();
    ASSERT_FALSE(ids.isEmpty());
    for (const QString& id : ids) {
        SCOPED_TRACE(id.toStdString());
        const auto found = args.find(id);
        WalkPage(id, found == args.end() ? page::PageArgs() : found->second);
    }
    std::cout << "Touches that tried to write (" << writes_.size() << "):\n"
              << writes_.join('\n').toStdString() << "\n";
    for (const KnownWrite& known : kKnownWrites) {
        const QString page = QString::fromLatin1(known.page), control = QString::fromLatin1(known.control);
        if (!ids.contains(page)) continue;
        EXPECT_TRUE(std::any_of(writes_.begin(), writes_.end(),
                                [&](const QString& w) {
                                    return w.startsWith(page + ' ') && w.section(':', 0, 0).endsWith(control);
                                }))
            << known.page << " " << known.control << " was not reached";
    }
    if (GetParam().trouble == Trouble::FillsMidWrite) {
        std::cout << "Writes the full database stopped part-way (" << partWay_.size() << "):\n"
                  << partWay_.join('\n').toStdString() << "\n";
        // The disk's fault fired: a family whose touches write a database
        // had such a write fail part-way, on each database it changed. (A
        // connection not opened on the walk's disk, or a SQLite of its own
        // in Qt's driver, would store every write and fail none.)
        EXPECT_TRUE(userDatabaseWrites_ == 0 || !partWay_.isEmpty())
            << userDatabaseWrites_
            << " touches wrote a database and none failed part-way: the disk that fills mid-write failed no "
               "write of theirs";
        for (auto it = changedBy_.begin(); it != changedBy_.end(); ++it)
            EXPECT_TRUE(failedPartWay_.contains(it.key()))
                << it.key().toStdString() << " was changed by the touches' writes (first by "
                << it.value().toStdString()
                << ") and none of them failed part-way on it: the disk that fills mid-write did not fail its "
                   "writes (its connection not opened on that disk, or a SQLite of the driver's own)";
        // And a file the file writer started found the disk full.
        EXPECT_TRUE(userFileWrites_ == 0 || fileFailures_ > 0)
            << userFileWrites_
            << " tries wrote files of the user's and none failed as a file found the disk full";
        std::cout << "Tries that failed as a file found the disk full: " << fileFailures_ << "\n"
                  << "Of them, those that left files of the touch written (" << halfDone_.size() << "):\n"
                  << halfDone_.join('\n').toStdString() << "\n";
    }
    EXPECT_TRUE(failures_.isEmpty()) << failures_.size() << " writes that fail unsaid or half:\n"
                                     << failures_.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Families, WriteWalk, ::testing::ValuesIn(Runs()),
                         [](const ::testing::TestParamInfo<WalkRun>& info) {
                             return std::string(info.param.family.name) +
                                    (info.param.trouble == Trouble::FullDisk ? "OnAFullDisk"
                                                                             : "WhenTheDiskFillsMidWrite");
                         });

} // namespace
