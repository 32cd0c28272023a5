// Every write a user starts, on a full disk. Each registered page is opened
// on the demo house the way the program opens it, with both databases
// refusing every change and no file able to grow, and every button shown is
// touched, on every tab: questions are answered Yes, the kit's file dialog
// chooses a file of the kind asked for (or names a new one), every list with
// ticks has all its rows ticked and the command-row clipboard holds a row, so
// that Delete, Paste, Import, Restore and the uploads reach their writes.
//
// A touch that tried to write (a statement that changes a database, a file
// the file writer could not write) must add a line to the page's memo box (a
// box, for a page without one) that names the reason of the first step that
// failed, and must leave the data root as it was: nothing stored half.
#include "page_walk.h"

#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/data/failure_note.h"
#include "core/page/record_list.h"
#include "core/ui/language_files.h"
#include "tests/support/full_disk.h"
#include "tests/support/test_wav.h"

#include <QComboBox>
#include <QDirIterator>
#include <QImage>
#include <QListWidget>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTreeWidget>
#include <sqlite3.h>

namespace {

using namespace walk;

// What SQLite says when a database refuses a change (pragma query_only).
const QString kRefused = QStringLiteral("attempt to write a readonly database");

// The statements that change a database run on a connection since it was
// last read ("insert into Macro_Security_Address"), as SQLite reports each
// statement it starts. An index made on the way (the media library makes its
// own) is no change a user asked for.
class WriteRecorder {
  public:
    void Watch(const QSqlDatabase& db) {
        sqlite3* native = data::NativeHandle(db);
        ASSERT_NE(native, nullptr) << "no SQLite handle for " << db.connectionName().toStdString();
        ::sqlite3_trace_v2(native, SQLITE_TRACE_STMT, &WriteRecorder::Started, this);
        handles_.push_back(native);
    }
    ~WriteRecorder() {
        for (sqlite3* native : handles_)
            ::sqlite3_trace_v2(native, 0, nullptr, nullptr);
    }
    QStringList Take() { return std::exchange(run_, {}); }

  private:
    static int Started(unsigned, void* self, void* statement, void*) {
        auto* stmt = static_cast<sqlite3_stmt*>(statement);
        if (::sqlite3_stmt_readonly(stmt)) return 0;
        const QString sql = QString::fromUtf8(::sqlite3_sql(stmt)).simplified();
        const QStringList words = sql.split(QLatin1Char(' '));
        const QString verb = words.value(0).toLower();
        if (verb == QLatin1String("pragma") ||
            (verb == QLatin1String("create") && sql.contains(QLatin1String(" index "), Qt::CaseInsensitive)))
            return 0;
        const QString change = words.mid(0, 3).join(QLatin1Char(' '));
        QStringList& run = static_cast<WriteRecorder*>(self)->run_;
        if (!run.contains(change)) run << change;
        return 0;
    }

    std::vector<sqlite3*> handles_;
    QStringList run_;
};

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

QStringList MemoLines(QWidget* page) {
    auto* shown = qobject_cast<page::Page*>(page);
    if (!shown || !shown->memo) return {};
    return shown->memo->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The writes a touch starts that fail unsaid, as their pages are meant to:
// the page, the end of the control's path, and why.
struct SilentWrite {
    const char* page;
    const char* control;
    const char* why;
};
const SilentWrite kSilentWrites[] = {
    {page::id::kZone, "panLighting/ud",
     "a dimmer stores the level it set as the light's level to switch on at; the light was dimmed, a failed "
     "update is not reported and the level shown stays"},
};

bool Silent(const QString& id, const QString& control) {
    return std::any_of(std::begin(kSilentWrites), std::end(kSilentWrites), [&](const SilentWrite& s) {
        return id == QLatin1String(s.page) && control.contains(QLatin1String(s.control));
    });
}

// The texts of a page's captions.
std::vector<std::pair<QPointer<QLabel>, QString>> LabelTexts(QWidget* page) {
    std::vector<std::pair<QPointer<QLabel>, QString>> texts;
    for (QLabel* label : page->findChildren<QLabel*>())
        texts.emplace_back(label, label->text());
    return texts;
}

class WriteWalk : public PageWalker, public ::testing::WithParamInterface<Family> {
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
        // The start-up files the music pages write.
        WriteFile("Database/Audio.ini", "[MusicSystem]\r\nMusicSystem=1\r\n");
        LanguageFiles.AudioIni = ui::IniFile(Path("Database/Audio.ini"));
        // A row to paste.
        CommandClipboard = {TControlObject{}};
        CommandClipboard.front().ObjectID = 1;
        CommandClipboard.front().SubNetID = 1;
        CommandClipboard.front().DeviceID = 12;
        CommandClipboard.front().CommandTypeID = 4;
        CommandClipboard.front().FirstParameter = 1;
        // Both databases refuse every change from now on.
        for (const QSqlDatabase& db :
             {data::SharedDatabase.PanelConnection(), data::SharedDatabase.MediaConnection()}) {
            QSqlQuery refuse(db);
            ASSERT_TRUE(refuse.exec(QStringLiteral("pragma query_only=1")));
            recorder_.Watch(db);
        }
    }

    // An empty field gets what every kind of field takes, so that an add
    // reaches its write: "7" (a name, an address, an order), "7777" in a new
    // PIN's fields (a current PIN stays empty: the demo house has none).
    bool RevisitsShownControls() const override { return true; }

    // The states a page is walked in besides the one it opens in: every
    // room and device kind of the device configuration, every room of the
    // room's device kinds, a folder and an entry of each media tree.
    bool ChooseState(const QString& id, int state, QWidget* page) override {
        if (state == 0) return true;
        const auto choose = [](QComboBox* box, int index) {
            if (!box || index >= box->count()) return false;
            box->setCurrentIndex(index);
            emit box->activated(index);
            return true;
        };
        if (id == page::id::kSettingsDeviceConfig) {
            auto* rooms = page->findChild<QComboBox*>("cboZoneName");
            auto* kinds = page->findChild<QComboBox*>("cboDevice");
            // States 1 ... rooms x 12 kinds: a room, then one of its kinds.
            const int room = (state - 1) / 12, kind = (state - 1) % 12;
            if (!choose(rooms, room)) return false;
            if (!choose(kinds, kind)) return true; // a room with fewer kinds: nothing more shows
            return true;
        }
        if (id == page::id::kSettingsRoomDevices)
            return choose(page->findChild<QComboBox*>("cboRoom"), state - 1);
        if (id == page::id::kSettingsVideo) {
            // 1, 2: a folder and an entry of the videos; 3, 4: of the channels.
            if (state > 4) return false;
            auto* tabs = page->findChild<QTabWidget*>("page");
            auto* tree = page->findChild<QTreeWidget*>(state <= 2 ? "trvVideo" : "trvOnlineTV");
            if (!tabs || !tree || !tree->topLevelItem(0)) return false;
            tabs->setCurrentIndex(state <= 2 ? 0 : 1);
            QTreeWidgetItem* folder =
                tree->topLevelItem(0)->childCount() ? tree->topLevelItem(0)->child(0) : nullptr;
            if (!folder) return false;
            QTreeWidgetItem* chosen = folder;
            if (state % 2 == 0) {
                tree->expandItem(folder);
                while (chosen->childCount())
                    chosen = chosen->child(0);
            }
            tree->setCurrentItem(chosen);
            return true;
        }
        return false;
    }

    // What a page needs typed or chosen so that its write is reached, set
    // again before every touch (the touches before may have changed it): a
    // new PIN (the demo house has none), a tier that follows the others,
    // another language, a picture to upload.
    void Arrange(const QString& id, QWidget* page) {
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
        const QString name = PathOf(w, page);
        if (!ShownPart(w).contains(w->rect().center())) return; // the touch walk reports it
        for (page::RecordList* list : page->findChildren<page::RecordList*>())
            list->SetAllTicked(true);
        Arrange(id_, page);
        // Every line the memo box holds after the touch is then the touch's.
        if (auto* shown = qobject_cast<page::Page*>(page); shown && shown->memo) shown->memo->clear();
        const auto labelsBefore = LabelTexts(page);
        const qsizetype boxesBefore = notifier.texts.size();
        const auto filesBefore = FilesOf(root);
        recorder_.Take();
        QString reason;
        QStringList asked;
        {
            const data::FailureWatch watch;
            const support::FullDisk full;
            support::TouchAt(page, w->mapTo(page, w->rect().center()));
            reason = watch.Reason();
            asked = recorder_.Take();
        }
        if (asked.isEmpty() && reason.isEmpty()) return; // no write was tried
        writes_ << id_ + QStringLiteral(" ") + name + QStringLiteral(": ") +
                       (asked.isEmpty() ? reason : asked.join(QStringLiteral(", ")));
        const QString expected = reason.isEmpty() ? kRefused : reason;
        QStringList said;
        if (page->isVisible()) said = MemoLines(page);
        said += notifier.texts.mid(boxesBefore);
        // A dialog with a hint line of its own says it there (a second
        // touch of the same button leaves the same line).
        if (page->isVisible())
            for (const auto& [label, text] : labelsBefore)
                if (label && label->isVisible() &&
                    (label->text() != text || label->text().contains(expected)))
                    said << label->text();
        const bool told =
            Silent(id_, name) || std::any_of(said.begin(), said.end(),
                                             [&](const QString& line) { return line.contains(expected); });
        if (!told)
            Fail(QStringLiteral("%1 tried to write (%2) and did not say why it failed (\"%3\"); it said: %4")
                     .arg(name, asked.isEmpty() ? QStringLiteral("a file") : asked.join(QStringLiteral(", ")),
                          expected,
                          said.isEmpty() ? QStringLiteral("nothing") : said.join(QStringLiteral(" | "))));
        if (const QStringList changed = Differences(filesBefore, FilesOf(root)); !changed.isEmpty())
            Fail(QStringLiteral("%1 failed to write but changed the data root: %2")
                     .arg(name, changed.join(QStringLiteral(", "))));
    }

    WriteRecorder recorder_;
    QTemporaryDir files_;
    QStringList writes_; // every touch that tried to write, for the log
};

// Writes the walk must reach on the demo house, among them those a user found
// unsaid: each of these touches tries to write (so a walk that stopped
// reaching one would be seen).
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
    {page::id::kSettingsDeviceConfig, "panAC/imgSave_AC"},
    {page::id::kSettingsDeviceConfig, "panWaterHeater/imgSave_WaterHeater"},
    {page::id::kSettingsMusic, "panZoneNames/imgAdd_Zone"},
    {page::id::kSettingsMusic, "TabSheet7/chkIsNUVO"},
    {page::id::kSettingsMusic, "grpMusicBackup/imgBackup_settings_Pexo"},
    {page::id::kSettingsMusic, "grpMusicRestore/imgRestore_music"},
    {page::id::kSettingsVideo, "grpAdd/imgAdd_Target_Machine"},
    {page::id::kSettingsVideo, "imgDeleteFolder"},
    {page::id::kSettingsLanguage, "imgSave"},
    {page::id::kSettingsRoomDialog, "imgSave"},
    {page::id::kSettingsSensorDialog, "imgSave"},
    {page::id::kAlarmHistory, "imgSearch"},
    {zone::id::kMoodRecord, "panMain/imgStartToRecord"},
    {page::id::kNotices, "imgDelete"},
};

// The walk of the pages one family registers (the others are there for the
// pages they open).
TEST_P(WriteWalk, EveryWriteATouchStartsSaysWhyItFailedAndStoresNothing) {
    ui::SetScreenSizeOverride(QSize(1024, 768));
    const std::map<QString, page::PageArgs> args = DemoArgs();
    page::PageRegistry family;
    GetParam().add(family);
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
    EXPECT_TRUE(failures_.isEmpty()) << failures_.size() << " writes that fail unsaid or half:\n"
                                     << failures_.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Families, WriteWalk, ::testing::ValuesIn(kFamilies),
                         [](const ::testing::TestParamInfo<Family>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
