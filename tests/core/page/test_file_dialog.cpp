// The kit's file dialog, driven by touch: a folder's rows open it, a file's
// row chooses it, the name is typed on the on-screen keyboard; a name never
// leaves the folder shown, Save adds the file type and asks before it
// replaces a file, Back chooses nothing.
#include "core/page/file_dialog.h"
#include "core/ui/chosen_row.h"
#include "core/ui/form_layout.h"
#include "core/ui/keyboard.h"
#include "core/ui/touch_button.h"
#include "tests/support/build_paths.h"
#include "tests/support/harness.h"
#include "tests/support/touch.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <functional>

namespace {

using support::TouchCentre;

class FileDialog : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        ui::SetKeyboardProgram({});
        qunsetenv("TESSARO_KEYBOARD");
        QDir().mkpath(Path("Backups/Old"));
        WriteFile("Backups/music.db", "one");
        WriteFile("Backups/Music 2.DB", "two");
        WriteFile("Backups/notes.txt", "three");
        WriteFile("Backups/Old/older.db", "four");
    }
    void TearDown() override {
        ui::CloseOnScreenKeyboard();
        Harness::TearDown();
    }

    // Runs the dialog; act touches it while it is open.
    QStringList Run(const page::FileChoice& choice, std::function<void(page::FileNameDialog&)> act) {
        WhenShown<page::FileNameDialog>([act = std::move(act)](page::FileNameDialog& d) {
            d.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            EXPECT_EQ(d.size(), QSize(1024, 768)) << "as large as the screen its controls are scaled to";
            act(d);
            if (d.isVisible()) d.reject(); // a failed step leaves it open
        });
        return page::ChooseFiles(Context(), nullptr, choice);
    }
    static QListWidgetItem* Row(page::FileNameDialog& d, const QString& text) {
        const auto found = d.lstFiles->findItems(text, Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1) << text.toStdString();
        return found.isEmpty() ? nullptr : found.front();
    }
    // A touch on a row, as a finger gives it.
    static void TouchRow(page::FileNameDialog& d, const QString& text) {
        QListWidgetItem* item = Row(d, text);
        ASSERT_NE(item, nullptr);
        d.lstFiles->scrollToItem(item);
        const QRect rect = d.lstFiles->visualItemRect(item);
        EXPECT_GE(rect.height(), 44) << "rows a finger hits";
        support::TouchAt(&d, d.lstFiles->viewport()->mapTo(&d, rect.center()));
    }
    static QStringList Rows(const page::FileNameDialog& d) {
        QStringList rows;
        for (int i = 0; i < d.lstFiles->count(); ++i)
            rows << d.lstFiles->item(i)->text();
        return rows;
    }
    static void TouchOK(page::FileNameDialog& d) { TouchCentre(d.findChild<QLabel*>("lblOK")); }
};

TEST_F(FileDialog, OpenListsFoldersAndTheFilesOfItsTypeAndATouchChoosesOne) {
    const QStringList chosen =
        Run({page::FileChoice::Open, Path("Backups"), {"db"}, {}}, [&](page::FileNameDialog& d) {
            EXPECT_EQ(Rows(d), QStringList({"Old", "Music 2.DB", "music.db"}))
                << "folders first, any letter case";
            TouchRow(d, "Old");
            EXPECT_EQ(d.Folder(), Path("Backups/Old"));
            EXPECT_EQ(Rows(d), QStringList({"older.db"}));
            TouchCentre(d.findChild<QLabel*>("lblUp"));
            EXPECT_EQ(d.Folder(), Path("Backups"));
            TouchOK(d);
            EXPECT_TRUE(d.isVisible()) << "nothing chosen yet";
            EXPECT_TRUE(d.memo->toPlainText().contains("Please choose a file."))
                << d.memo->toPlainText().toStdString();
            TouchRow(d, "Music 2.DB");
            EXPECT_EQ(d.editFileName->text(), "Music 2.DB");
            TouchOK(d);
        });
    EXPECT_EQ(chosen, QStringList({Path("Backups/Music 2.DB")}));
}

TEST_F(FileDialog, SaveTakesANameTypedOnTheKeyboardAndAddsItsType) {
    const QStringList chosen =
        Run({page::FileChoice::Save, Path("Backups"), {"db"}, "db"}, [&](page::FileNameDialog& d) {
            TouchCentre(d.editFileName);
            ASSERT_NE(ui::ShownTouchKeyboard(), nullptr) << "a touch on the name shows the keyboard";
            ASSERT_TRUE(support::TypeOnKeyboard("Music_2024-05 (full)"));
            TouchOK(d);
        });
    EXPECT_EQ(chosen, QStringList({Path("Backups/Music_2024-05 (full).db")}));
}

TEST_F(FileDialog, ANameThatWouldLeaveTheFolderOrReplaceAFileIsNotTakenAsIs) {
    struct Case {
        const char* name;
        int answer; // to the replace question
        bool accepted;
        const char* memo;   // a line the dialog writes, if any
        const char* result; // relative to the data root
    };
    const Case cases[] = {
        {"../escape", ui::kIdYes, false, "This name cannot be used for a file.", nullptr},
        {"Old/older", ui::kIdYes, false, "This name cannot be used for a file.", nullptr},
        {"a\\b", ui::kIdYes, false, "This name cannot be used for a file.", nullptr},
        {"Old.db", ui::kIdYes, true, nullptr, "Backups/Old.db"},
        {"music", ui::kIdNo, false, nullptr, nullptr},
        {"music.db", ui::kIdYes, true, nullptr, "Backups/music.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notifier.answer = c.answer;
        notifier.texts.clear();
        bool stayed = false;
        QString memo;
        const QStringList chosen =
            Run({page::FileChoice::Save, Path("Backups"), {"db"}, "db"}, [&](page::FileNameDialog& d) {
                d.editFileName->setText(QString::fromUtf8(c.name));
                TouchOK(d);
                stayed = d.isVisible();
                memo = d.memo->toPlainText();
                if (stayed) d.reject();
            });
        EXPECT_EQ(!stayed, c.accepted);
        if (c.memo) {
            EXPECT_TRUE(memo.contains(QString::fromUtf8(c.memo))) << memo.toStdString();
        }
        if (c.result) {
            EXPECT_EQ(chosen, QStringList({Path(QString::fromUtf8(c.result))}));
        } else {
            EXPECT_TRUE(chosen.isEmpty());
        }
    }
    EXPECT_EQ(notifier.texts, QStringList({"music.db exists. Replace it?"}));
}

TEST_F(FileDialog, OpenManyTakesTheTickedFilesAndBackChoosesNothing) {
    const QStringList many =
        Run({page::FileChoice::OpenMany, Path("Backups"), page::FileTypesOf("All(*.*) (*)"), {}},
            [&](page::FileNameDialog& d) {
                EXPECT_EQ(Rows(d).size(), 4) << "every file";
                TouchRow(d, "notes.txt");
                TouchRow(d, "music.db");
                TouchRow(d, "notes.txt"); // untick
                TouchRow(d, "notes.txt");
                TouchOK(d);
            });
    EXPECT_EQ(many, QStringList({Path("Backups/music.db"), Path("Backups/notes.txt")}));

    const QStringList none =
        Run({page::FileChoice::Open, Path("Backups"), {"db"}, {}}, [&](page::FileNameDialog& d) {
            TouchRow(d, "music.db");
            TouchCentre(d.lblClose);
        });
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(page::FileTypesOf("Pictures (*.jpg *.JPEG *.bmp)"), QStringList({"jpg", "jpeg", "bmp"}));
}

// To open, the name field shows what Open takes, and Open takes just that:
// the file chosen or the files ticked in the folder shown, nothing after
// another folder is shown, once a tick is taken back, or for a row only
// marked (no name of another folder, no unticked file).
TEST_F(FileDialog, TheNameFieldShowsWhatOpenTakes) {
    using Step = std::function<void(page::FileNameDialog&)>;
    const auto touch = [](const char* row) -> Step {
        return [row](page::FileNameDialog& d) { TouchRow(d, QString::fromUtf8(row)); };
    };
    const Step up = [](page::FileNameDialog& d) { TouchCentre(d.findChild<QLabel*>("lblUp")); };
    const Step markOnly = [](page::FileNameDialog& d) {
        d.lstFiles->setCurrentItem(Row(d, "music.db"), QItemSelectionModel::ClearAndSelect);
    };
    struct Case {
        const char* name;
        page::FileChoice::Mode mode;
        std::vector<Step> steps;
        QString field;      // shown once the steps are done
        QStringList opened; // relative to the data root; none: Open takes nothing
    };
    const std::vector<Case> cases = {
        {"ticked, then another folder",
         page::FileChoice::OpenMany,
         {touch("music.db"), touch("Old")},
         "",
         {}},
        {"ticked, then the folder above", page::FileChoice::OpenMany, {touch("older.db"), up}, "", {}},
        {"ticked and unticked", page::FileChoice::OpenMany, {touch("notes.txt"), touch("notes.txt")}, "", {}},
        {"two ticked, one unticked",
         page::FileChoice::OpenMany,
         {touch("music.db"), touch("notes.txt"), touch("music.db")},
         "notes.txt",
         {"Backups/notes.txt"}},
        {"two ticked",
         page::FileChoice::OpenMany,
         {touch("notes.txt"), touch("music.db")},
         "\"music.db\" \"notes.txt\"",
         {"Backups/music.db", "Backups/notes.txt"}},
        {"a row only marked", page::FileChoice::OpenMany, {markOnly}, "", {}},
        {"chosen, then another folder", page::FileChoice::Open, {touch("music.db"), touch("Old")}, "", {}},
        {"chosen, another folder and back",
         page::FileChoice::Open,
         {touch("music.db"), touch("Old"), up},
         "music.db",
         {"Backups/music.db"}},
        {"chosen, then another",
         page::FileChoice::Open,
         {touch("music.db"), touch("notes.txt")},
         "notes.txt",
         {"Backups/notes.txt"}},
        {"a row only marked", page::FileChoice::Open, {markOnly}, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.name << (c.mode == page::FileChoice::Open ? " (one)" : " (ticks)"));
        QStringList expected;
        for (const QString& file : c.opened)
            expected << Path(file);
        const QStringList opened =
            Run({c.mode,
                 Path(c.name == QString("ticked, then the folder above") ? "Backups/Old" : "Backups"),
                 page::FileTypesOf("All(*.*) (*)"),
                 {}},
                [&](page::FileNameDialog& d) {
                    for (const Step& step : c.steps)
                        step(d);
                    EXPECT_EQ(d.editFileName->text().toStdString(), c.field.toStdString());
                    d.memo->clear();
                    TouchOK(d);
                    if (c.opened.isEmpty()) {
                        EXPECT_TRUE(d.isVisible()) << "nothing to open";
                        EXPECT_TRUE(d.memo->toPlainText().contains("Please choose a file."));
                    }
                });
        EXPECT_EQ(opened, expected);
    }
}

// Opening a folder by a touch on its row in a dialog of ticks: the touch
// belongs to the folder's row, and the list of the folder opened (whose row
// at that place is a file) shows nothing ticked or chosen, so Open adds no
// file the user never touched.
TEST_F(FileDialog, OpeningAFolderByItsRowTicksAndChoosesNothingInTheFolderOpened) {
    for (const char* folder : {"A", "B", "C"})
        for (int i = 1; i <= 4; ++i)
            WriteFile(QStringLiteral("Backups/Deep/%1/clip %2.mp4").arg(QLatin1String(folder)).arg(i), "v");
    struct Case {
        const char* folder; // touched in Backups/Deep, at its place in the list
        int place;
    };
    const Case cases[] = {{"A", 0}, {"C", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const QStringList chosen =
            Run({page::FileChoice::OpenMany, Path("Backups/Deep"), page::FileTypesOf("All(*.*) (*)"), {}},
                [&](page::FileNameDialog& d) {
                    ASSERT_EQ(Rows(d).indexOf(QString::fromLatin1(c.folder)), c.place);
                    TouchRow(d, QString::fromLatin1(c.folder));
                    ASSERT_EQ(d.Folder(), Path(QStringLiteral("Backups/Deep/") + c.folder));
                    ASSERT_EQ(Rows(d).size(), 4);
                    for (int i = 0; i < d.lstFiles->count(); ++i)
                        EXPECT_EQ(d.lstFiles->item(i)->checkState(), Qt::Unchecked) << i;
                    EXPECT_EQ(ui::ChosenItem(d.lstFiles), nullptr) << "nothing chosen";
                    TouchOK(d);
                    EXPECT_TRUE(d.isVisible()) << "nothing ticked, nothing to open";
                    EXPECT_TRUE(d.memo->toPlainText().contains("Please choose a file."));
                    // A file touched is ticked, and opened.
                    TouchRow(d, "clip 2.mp4");
                    TouchOK(d);
                });
        EXPECT_EQ(chosen, QStringList{Path(QStringLiteral("Backups/Deep/") + c.folder + "/clip 2.mp4")});
    }
}

// A folder with more entries than fit opens at its first entry, however far
// down the folder before it was when one of its rows was touched; one whose
// file is chosen (the name field holds it, back from a subfolder) opens at
// that file, chosen.
TEST_F(FileDialog, AFolderOpensAtItsFirstEntryOrAtTheChosenFile) {
    const auto name = [](const char* kind, int i) {
        return QStringLiteral("%1 %2").arg(QLatin1String(kind)).arg(i, 2, 10, QLatin1Char('0'));
    };
    for (int i = 1; i <= 13; ++i) {
        QDir().mkpath(Path("Backups/Many/" + name("Folder", i)));
        QDir().mkpath(Path("Backups/Many/Folder 13/" + name("Sub", i)));
    }
    for (int i = 1; i <= 6; ++i)
        WriteFile("Backups/Many/" + name("backup", i) + ".db", "db");
    const auto shown = [](page::FileNameDialog& d, const QString& text) {
        const QRect rect = d.lstFiles->visualItemRect(Row(d, text));
        return d.lstFiles->viewport()->rect().contains(rect);
    };
    const auto atTop = [&shown](page::FileNameDialog& d, const QString& first) {
        EXPECT_TRUE(shown(d, first)) << first.toStdString();
        EXPECT_EQ(d.lstFiles->verticalScrollBar()->value(), 0);
        EXPECT_EQ(d.lstFiles->currentItem(), nullptr) << "nothing chosen";
    };
    Run({page::FileChoice::Open, Path("Backups/Many"), {"db"}, {}}, [&](page::FileNameDialog& d) {
        ASSERT_EQ(d.lstFiles->count(), 19);
        EXPECT_FALSE(shown(d, "backup 06.db")) << "more entries than fit";
        atTop(d, "Folder 01");
        // A folder far down the list, of more entries than fit.
        TouchRow(d, "Folder 13");
        ASSERT_EQ(d.Folder(), Path("Backups/Many/Folder 13"));
        EXPECT_FALSE(shown(d, "Sub 13")) << "more entries than fit";
        atTop(d, "Sub 01");
        SaveScreenshot(&d, support::BuildPath(FILE_DIALOG_ARTIFACT_DIR), "file_dialog_folder.png");
        TouchCentre(d.findChild<QLabel*>("lblUp"));
        atTop(d, "Folder 01");

        // Its last file chosen, into a folder and back: the folder opens at it.
        TouchRow(d, "backup 06.db");
        TouchRow(d, "Folder 01");
        ASSERT_EQ(d.Folder(), Path("Backups/Many/Folder 01"));
        TouchCentre(d.findChild<QLabel*>("lblUp"));
        EXPECT_TRUE(shown(d, "backup 06.db"));
        EXPECT_EQ(d.lstFiles->currentItem(), Row(d, "backup 06.db"));
        EXPECT_EQ(d.lstFiles->selectedItems(), QList<QListWidgetItem*>{Row(d, "backup 06.db")});
        SaveScreenshot(&d, support::BuildPath(FILE_DIALOG_ARTIFACT_DIR), "file_dialog_chosen.png");
        // Up once more: a folder without it opens at the top.
        TouchCentre(d.findChild<QLabel*>("lblUp"));
        ASSERT_EQ(d.Folder(), Path("Backups"));
        atTop(d, "Many");
    });
}

// Up from a folder that was removed while it was shown (alone, with the
// folder above it, or with the whole tree it lay in) goes to the nearest
// folder above it that is still there.
TEST_F(FileDialog, UpFromARemovedFolderGoesToTheNearestFolderLeftAboveIt) {
    struct Case {
        const char* removed; // relative to the data root
        const char* up;      // where Up goes
    };
    const Case cases[] = {
        {"Backups/Old/Deeper/Deepest", "Backups/Old/Deeper"},
        {"Backups/Old/Deeper", "Backups/Old"},
        {"Backups", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        QDir().mkpath(Path("Backups/Old/Deeper/Deepest"));
        WriteFile("Backups/Old/older.db", "four");
        Run({page::FileChoice::Open, Path("Backups/Old/Deeper/Deepest"), {"db"}, {}},
            [&](page::FileNameDialog& d) {
                ASSERT_EQ(d.Folder(), Path("Backups/Old/Deeper/Deepest"));
                ASSERT_TRUE(QDir(Path(c.removed)).removeRecursively());
                TouchCentre(d.findChild<QLabel*>("lblUp"));
                EXPECT_EQ(d.Folder().toStdString(), QDir::cleanPath(Path(c.up)).toStdString());
                if (QString(c.up) == "Backups/Old") {
                    EXPECT_EQ(Rows(d), QStringList({"older.db"}));
                }
            });
    }
}

// The list's text is scaled with the page as every font is, from its 20
// pixels on the 1024x768 design.
TEST_F(FileDialog, TheListsTextScalesWithTheScreen) {
    struct Case {
        QSize screen;
        int pixels;
    };
    const Case cases[] = {{{1024, 768}, 20}, {{800, 480}, 12}, {{1920, 1080}, 28}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.width() << "x" << c.screen.height());
        ui::SetScreenSizeOverride(c.screen);
        page::FileNameDialog dialog(Context());
        EXPECT_EQ(dialog.lstFiles->font().pixelSize(), c.pixels);
        EXPECT_EQ(dialog.lstFiles->font().family(), "Arial");
    }
}

} // namespace
