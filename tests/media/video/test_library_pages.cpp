// The media library settings page and its dialogs, driven as a user would on
// the demo house's library: folder add, rename and delete, a video saved with
// a new cover, channels, the video clients, the import dialog; pictures of
// every tab and dialog are kept beside the test for looking at.
#include "media/video/library_dialogs.h"
#include "media/video/library_page.h"
#include "media/video/video_pages.h"
#include "tests/support/build_paths.h"

#include "../../pages/demo_house.h"
#include "failing_commits.h"

#include "core/data/database.h"
#include "core/data/file_save.h"
#include "core/page/file_dialog.h"
#include "core/page/page.h"
#include "core/page/page_ids.h"
#include "core/ui/chosen_row.h"
#include "core/ui/form_layout.h"
#include "core/ui/held_touch.h"
#include "core/ui/msg_dialog.h"
#include "core/ui/string_grid.h"
#include "core/ui/touch_button.h"
#include "core/ui/ui_state.h"
#include "tests/support/full_disk.h"
#include "tests/support/harness.h"
#include "tests/support/touch.h"
#include "tests/support/tree_path.h"
#include "tests/support/when_true.h"
#include "tools/skingen/skin_pictures.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <cstring>
#include <functional>
#include <gmock/gmock.h>
#include <optional>
#include <utility>

namespace {

class LibraryPage : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        OpenDatabases(Schema::Upgraded);
        QString error;
        ASSERT_TRUE(skingen::GenerateSkins(dir.path(), {0}, &error)) << error.toStdString();
        demohouse::ApplyHouse();
        demohouse::OpenTexts(dir.path());
        demohouse::ApplyMediaLibrary();
        // The covers as tessaro-demo-pictures draws them.
        const std::pair<const char*, const char*> covers[] = {{"demo-clip", "\u25B6"},
                                                              {"harbour-lights", "\u2693"},
                                                              {"long-weekend", "\u26FA"},
                                                              {"ocean-life", "\u2652"},
                                                              {"tiny-robots", "\u2699"}};
        QDir().mkpath(Path("Video/pic"));
        for (const auto& [file, glyph] : covers)
            ASSERT_TRUE(skingen::Render({QString(),
                                         skingen::Look::Photo,
                                         QString::fromUtf8(glyph),
                                         QString::fromUtf8(file),
                                         {},
                                         QSize(240, 320)},
                                        0)
                            .save(Path(QString("Video/pic/") + file + ".jpg"), "JPG", 92));
        SkinState.BackgroundColor = 0x00B27021;
        RegisterVideoPages(registry);
    }
    void Save(QWidget* w, const QString& name) {
        const QImage picture = w->grab().toImage();
        ASSERT_TRUE(picture.save(support::BuildPath(LIBRARY_ARTIFACT_DIR) + "/" + name));
    }
    static QTreeWidgetItem* Node(QTreeWidget* tree, const QStringList& path) {
        return support::TreeNode(tree, path);
    }
    static void Choose(QTreeWidget* tree, const QStringList& path) { support::ChooseTreeNode(tree, path); }
};

TEST_F(LibraryPage, VideoTabShowsTheTreeAndTheEditorOfAChosenVideo) {
    auto& p = OpenAsInstalled<TfrmSettings_Video_new>();
    Save(&p, "library_root.png");
    EXPECT_FALSE(p.btnRename->Picture()->isVisible()); // nothing to rename at the root
    EXPECT_TRUE(p.btnAddFolder->Picture()->isVisible());
    // The tree's menu offers what the buttons offer.
    auto shown = [](QMenu* menu) {
        QStringList names;
        for (QAction* a : menu->actions())
            if (a->isVisible() && !a->isSeparator()) names << a->objectName();
        return names;
    };
    EXPECT_EQ(shown(p.TreeMenu(media::Kind::Video)), QStringList({"popAddFolder_video"}));
    Choose(p.trvVideo, {"Movies", "Drama"});
    EXPECT_EQ(shown(p.TreeMenu(media::Kind::Video)),
              QStringList({"popAddFolder_video", "popChangeFolderName_video", "popDeleteFolder_video",
                           "popAdd_video"}));
    Choose(p.trvVideo, {"Movies", "Drama", "Harbour Lights"});
    EXPECT_EQ(shown(p.TreeMenu(media::Kind::Video)), QStringList({"popDelete_video"}));
    Choose(p.trvVideo, {});
    Choose(p.trvVideo, {"Movies", "Drama", "Demo clip"});
    EXPECT_TRUE(p.grpVideoInfo->isVisible());
    EXPECT_EQ(p.editVideoName->text(), "Demo clip");
    EXPECT_EQ(p.cboResolution->currentText(), "HD 720");
    EXPECT_TRUE(p.chkRipped->isChecked());
    EXPECT_TRUE(p.imgPic->HasPicture());
    EXPECT_FALSE(p.VideoChanged);
    Save(&p, "library_video.png");
}

// A touch held on a node of a tree opens the tree's menu for that node, as a
// right-click does, on the design's screen and on a smaller one; each of its
// rows (the one row of a video's menu too) is a finger high inside the
// menu's frame, shown on the screen. The finger lifted afterwards chooses
// nothing.
TEST_F(LibraryPage, ATouchHeldOnATreeOpensItsMenu) {
    using Page = TfrmSettings_Video_new;
    struct Case {
        const char* name;
        int tab;
        QTreeWidget* Page::*tree;
        QStringList path;
        const char* menu;
        QStringList entries; // shown, in order
    };
    const Case cases[] = {
        {"the video tree's top", 0, &Page::trvVideo, {}, "popVideo", {"popAddFolder_video"}},
        {"a video folder",
         0,
         &Page::trvVideo,
         {"Movies", "Drama"},
         "popVideo",
         {"popAddFolder_video", "popChangeFolderName_video", "popDeleteFolder_video", "popAdd_video"}},
        {"a video", 0, &Page::trvVideo, {"Movies", "Drama", "Demo clip"}, "popVideo", {"popDelete_video"}},
        {"a channel folder",
         1,
         &Page::trvOnlineTV,
         {"Online TV", "News"},
         "popOnlineTV",
         {"popAddFolder_onlineTV", "popChangeFolderName_onlineTV", "popDeleteFolder_onlineTV",
          "popAdd_onlineTV"}},
        {"a channel",
         1,
         &Page::trvOnlineTV,
         {"Online TV", "News", "Demo channel"},
         "popOnlineTV",
         {"popDelete_onlineTV"}},
    };
    for (const QSize screen : {QSize(1024, 768), QSize(800, 600)}) {
        ui::SetScreenSizeOverride(screen);
        auto& p = OpenAsInstalled<Page>();
        for (const Case& c : cases) {
            SCOPED_TRACE(
                QString("%1 at %2x%3").arg(c.name).arg(screen.width()).arg(screen.height()).toStdString());
            p.page->setCurrentIndex(c.tab);
            QTreeWidget* tree = p.*c.tree;
            Choose(tree, c.path); // the way down open,
            Choose(tree, {});     // the top chosen
            QWidget* viewport = tree->viewport();
            const QPoint at = viewport->mapTo(&p, tree->visualItemRect(Node(tree, c.path)).center());
            QWidget* pressed = support::PressAt(&p, at);
            ASSERT_EQ(pressed, viewport);
            ui::HeldTouch* hold = ui::HeldTouchOf(viewport);
            ASSERT_TRUE(hold);
            ASSERT_TRUE(hold->Waiting());
            QString shown;
            QStringList entries;
            int lowestRow = 0;
            const support::WhenTrue close(
                [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; },
                [&] {
                    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                    shown = menu->objectName();
                    for (QAction* a : menu->actions())
                        if (a->isVisible() && !a->isSeparator()) entries << a->objectName();
                    lowestRow = support::LowestMenuRow(menu);
                    menu->close();
                });
            hold->TimeUp(); // the second has passed; the menu runs until it is closed
            EXPECT_EQ(shown, c.menu);
            EXPECT_EQ(entries, c.entries);
            EXPECT_GE(lowestRow, ui::kTouchMenuRow) << "each row a finger high";
            support::ReleaseAt(pressed, &p, at);
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            EXPECT_EQ(ui::ChosenItem(tree), Node(tree, c.path));
        }
    }
    ui::SetScreenSizeOverride(QSize(1024, 768));
}

// The question the program shows for the recording notifier's question,
// answered as the notifier answers; a picture of the page under it is kept
// once.
class LibraryQuestion : public LibraryPage {
  protected:
    void ShowQuestionBoxes(const QString& picture = {}) {
        notifier.whileOpen = [this, picture] {
            const support::WhenTrue answer(
                [] { return qobject_cast<ui::TfrmMsgDlg*>(QApplication::activeModalWidget()) != nullptr; },
                [this, picture] {
                    auto* box = qobject_cast<ui::TfrmMsgDlg*>(QApplication::activeModalWidget());
                    ++boxes;
                    if (!picture.isEmpty() && boxes == 1) SaveUnder(box, picture);
                    support::TouchCentre(notifier.answer == ui::kIdYes ? box->imgYES : box->imgNO);
                });
            ui::RunMsgDlg(notifier.texts.last());
            if (const auto meanwhile = std::exchange(whileAsked, nullptr)) meanwhile();
        };
    }
    // The page with the box over it, as the screen shows them.
    void SaveUnder(QWidget* box, const QString& name) {
        QWidget* page = OpenedPage();
        QImage shot = page->grab().toImage();
        QPainter painter(&shot);
        painter.drawImage(page->mapFromGlobal(box->mapToGlobal(QPoint(0, 0))), box->grab().toImage());
        painter.end();
        ASSERT_TRUE(shot.save(support::BuildPath(LIBRARY_ARTIFACT_DIR) + "/" + name));
    }
    int boxes = 0;
    std::function<void()> whileAsked; // runs once while the next question is open, after its box
};

// A tap on another video while the editor holds changes asks whether to save
// them while the finger is still down (the tree chooses on the press): the
// held touch's second then runs out with the question answered, and no menu
// opens, over the question or after it, on either screen. No shows the
// tapped video and stores nothing; Yes stores what was typed and says so.
TEST_F(LibraryQuestion, ATapOnAnotherVideoWithChangesAsksAndOpensNoMenu) {
    struct Case {
        QSize screen;
        int answer;
    };
    const Case cases[] = {{QSize(1024, 768), ui::kIdNo},
                          {QSize(1024, 768), ui::kIdYes},
                          {QSize(800, 600), ui::kIdNo},
                          {QSize(800, 600), ui::kIdYes}};
    const QStringList columns = {"VideoName", "Director"};
    const QStringList stored = MediaRows("Video_Info", columns, "VideoID");
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1x%2, answer %3")
                         .arg(c.screen.width())
                         .arg(c.screen.height())
                         .arg(c.answer)
                         .toStdString());
        MediaSql("update Video_Info set Director = 'A. Mariner' where VideoID = 2");
        ui::SetScreenSizeOverride(c.screen);
        auto& p = OpenAsInstalled<TfrmSettings_Video_new>();
        boxes = 0;
        ShowQuestionBoxes(
            QString("library_save_question_%1x%2.png").arg(c.screen.width()).arg(c.screen.height()));
        Choose(p.trvVideo, {"Movies", "Drama", "Harbour Lights"});
        p.editDirector->setText("A. Mariner & Sons");
        ASSERT_TRUE(p.VideoChanged);
        notifier.answer = c.answer;
        notifier.texts.clear();
        p.memo->clear();
        QWidget* viewport = p.trvVideo->viewport();
        const QPoint at = viewport->mapTo(
            &p, p.trvVideo->visualItemRect(Node(p.trvVideo, {"Movies", "Drama", "Demo clip"})).center());
        int menus = 0;
        const support::WhenTrue noMenu([] { return QApplication::activePopupWidget() != nullptr; },
                                       [&] {
                                           ++menus;
                                           QApplication::activePopupWidget()->close();
                                       });
        QWidget* pressed = support::PressAt(&p, at);
        ASSERT_EQ(pressed, viewport);
        EXPECT_EQ(notifier.texts, QStringList{"Save the changes of this video?(Harbour Lights)"});
        EXPECT_EQ(boxes, 1) << "the question was shown while the finger was down";
        ui::HeldTouch* hold = ui::HeldTouchOf(viewport);
        EXPECT_FALSE(hold->Waiting());
        hold->TimeUp(); // the second has passed, the finger still down
        support::ReleaseAt(pressed, &p, at);
        EXPECT_EQ(menus, 0);
        EXPECT_EQ(p.findChild<QMenu*>("popVideo"), nullptr) << "no menu was made";
        EXPECT_EQ(p.editVideoName->text(), "Demo clip");
        EXPECT_EQ(ui::ChosenItem(p.trvVideo), Node(p.trvVideo, {"Movies", "Drama", "Demo clip"}));
        EXPECT_FALSE(p.VideoChanged);
        QStringList expected = stored;
        if (c.answer == ui::kIdYes) {
            expected[1] = "Harbour Lights|A. Mariner & Sons";
            EXPECT_TRUE(p.memo->toPlainText().contains("Saved.")) << p.memo->toPlainText().toStdString();
        } else {
            EXPECT_FALSE(p.memo->toPlainText().contains("Saved.")) << p.memo->toPlainText().toStdString();
        }
        EXPECT_EQ(MediaRows("Video_Info", columns, "VideoID"), expected);
    }
    notifier.whileOpen = nullptr;
    ui::SetScreenSizeOverride(QSize(1024, 768));
}

// While the question whether to save the video's changes is open, nothing
// changes the editor or the library under it: the tree's menu does not
// open, its entries, the tool buttons and the editor's buttons do nothing,
// another node chosen is not shown. Yes then stores the video as it was
// shown with the question, even when a field changed meanwhile, and says so
// once.
TEST_F(LibraryQuestion, WhileTheSaveQuestionIsOpenNothingChangesTheEditorAndYesStoresWhatWasAsked) {
    WritePicture("incoming/poster.jpg", Qt::yellow, QSize(100, 150));
    using Page = TfrmSettings_Video_new;
    struct Case {
        const char* name;
        std::function<void(Page&)> meanwhile;
    };
    const Case cases[] = {
        {"the tree's menu asked for",
         [](Page& p) {
             QWidget* viewport = p.trvVideo->viewport();
             QContextMenuEvent ask(QContextMenuEvent::Mouse, viewport->rect().center(),
                                   viewport->mapToGlobal(viewport->rect().center()));
             QCoreApplication::sendEvent(viewport, &ask);
         }},
        {"the menu's Delete video", [](Page& p) { p.imgDeleteVideoClick(); }},
        {"the menu's Delete folder",
         [](Page& p) {
             Choose(p.trvVideo, {"Movies", "Drama"});
             p.imgDeleteFolderClick();
         }},
        {"the menu's Add folder",
         [](Page& p) {
             Choose(p.trvVideo, {"Movies"});
             const support::WhenTrue close(
                 [] {
                     return qobject_cast<TfrmAddFolder_Video*>(QApplication::activeModalWidget()) != nullptr;
                 },
                 [] { QApplication::activeModalWidget()->close(); });
             p.imgAddFolderClick();
         }},
        {"another video chosen",
         [](Page& p) {
             Choose(p.trvVideo, {"Kids", "Tiny Robots"});
         }},
        {"a cover chosen", [](Page& p) { p.imgOpenPicClick(); }},
        {"Save touched", [](Page& p) { p.imgSave_videoClick(); }},
        {"a field changed", [](Page& p) { p.editDirector->setText("Changed meanwhile"); }},
    };
    const QStringList columns = {"VideoID", "CategoryID", "VideoName", "Director", "PicNetPath"};
    const QStringList folders = MediaRows("Video_Category_def", {"ID", "Remark"}, "ID");
    QStringList expected = MediaRows("Video_Info", columns, "VideoID");
    expected[1] = "2|2|Harbour Lights|A. Mariner & Sons|harbour-lights.jpg";
    ShowQuestionBoxes();
    notifier.answer = ui::kIdYes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MediaSql("update Video_Info set Director = 'A. Mariner' where VideoID = 2");
        auto& p = Open<Page>();
        int chooserAsked = 0;
        p.ChooseFiles = [&](const QString&, bool, const QString&) {
            ++chooserAsked;
            return QStringList{Path("incoming/poster.jpg")};
        };
        Choose(p.trvVideo, {"Movies", "Drama", "Harbour Lights"});
        p.editDirector->setText("A. Mariner & Sons");
        notifier.texts.clear();
        p.memo->clear();
        int menus = 0;
        const support::WhenTrue noMenu([] { return QApplication::activePopupWidget() != nullptr; },
                                       [&] {
                                           ++menus;
                                           QApplication::activePopupWidget()->close();
                                       });
        std::optional<QString> shownMeanwhile;
        whileAsked = [&] {
            c.meanwhile(p);
            shownMeanwhile = p.editVideoName->text();
        };
        const QPoint at =
            p.trvVideo->visualItemRect(Node(p.trvVideo, {"Movies", "Drama", "Demo clip"})).center();
        QTest::mouseClick(p.trvVideo->viewport(), Qt::LeftButton, {}, at);
        whileAsked = nullptr;
        EXPECT_EQ(notifier.texts, QStringList{"Save the changes of this video?(Harbour Lights)"})
            << "no other question";
        EXPECT_EQ(shownMeanwhile, QString("Harbour Lights")) << "the editor kept the video asked about";
        EXPECT_EQ(menus, 0);
        EXPECT_EQ(chooserAsked, 0);
        EXPECT_EQ(MediaRows("Video_Info", columns, "VideoID"), expected);
        EXPECT_EQ(MediaRows("Video_Category_def", {"ID", "Remark"}, "ID"), folders);
        EXPECT_EQ(p.memo->toPlainText().count("Saved."), 1) << p.memo->toPlainText().toStdString();
        EXPECT_FALSE(p.VideoChanged);
    }
    notifier.whileOpen = nullptr;
}

// A delete acts on the folder or video its question named, whatever was
// chosen or shown when the answer came.
TEST_F(LibraryQuestion, ADeleteActsOnWhatItsQuestionNamed) {
    using Page = TfrmSettings_Video_new;
    struct Case {
        const char* name;
        QStringList chosen;
        void (Page::*remove)();
        std::function<void(Page&)> meanwhile;
        QString question;
        QStringList videosLeft;
    };
    // In turn: the video goes first, then its folder with what is left in it.
    const Case cases[] = {
        {"a video, another chosen meanwhile",
         {"Movies", "Drama", "Demo clip"},
         &Page::imgDeleteVideoClick,
         [](Page& p) {
             Choose(p.trvVideo, {"Kids", "Tiny Robots"});
         },
         "Delete \"Demo clip\"?",
         {"Harbour Lights", "The Long Weekend", "Ocean Life", "Tiny Robots"}},
        {"a folder, the online TV tab shown meanwhile",
         {"Movies", "Drama"},
         &Page::imgDeleteFolderClick,
         [](Page& p) { p.page->setCurrentIndex(1); },
         "Delete the folder \"Drama\" with its sub-folders and everything in them?",
         {"The Long Weekend", "Ocean Life", "Tiny Robots"}},
    };
    const QStringList channels = MediaRows("OnlineTV_Info", {"ID", "TVName", "CategoryID"}, "ID");
    const QStringList channelFolders = MediaRows("OnlineTV_Category_def", {"ID", "Remark"}, "ID");
    ShowQuestionBoxes();
    notifier.answer = ui::kIdYes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& p = Open<Page>();
        Choose(p.trvVideo, c.chosen);
        notifier.texts.clear();
        whileAsked = [&] { c.meanwhile(p); };
        (p.*c.remove)();
        whileAsked = nullptr;
        EXPECT_EQ(notifier.texts, QStringList{c.question});
        EXPECT_EQ(MediaRows("Video_Info", {"VideoName"}, "VideoID"), c.videosLeft);
        EXPECT_EQ(MediaRows("OnlineTV_Info", {"ID", "TVName", "CategoryID"}, "ID"), channels);
        EXPECT_EQ(MediaRows("OnlineTV_Category_def", {"ID", "Remark"}, "ID"), channelFolders);
        QStringList nodes;
        for (QTreeWidgetItemIterator it(p.trvVideo); *it; ++it)
            nodes << (*it)->text(0);
        EXPECT_FALSE(nodes.contains(c.chosen.last())) << "its node went with it";
    }
    notifier.whileOpen = nullptr;
}

TEST_F(LibraryPage, FolderAddRenameAndDeleteThroughTheDialog) {
    auto& p = Open<TfrmSettings_Video_new>();
    Choose(p.trvVideo, {"Movies"});
    WhenShown<TfrmAddFolder_Video>([&](TfrmAddFolder_Video& d) {
        d.editFolderName->setText("Drama"); // on level 2 already
        d.btnConfirmClick();
        EXPECT_FALSE(d.lblHint->text().isEmpty());
        Save(&d, "library_folder_dialog.png");
        d.editFolderName->setText("Kids' Classics");
        d.btnConfirmClick();
    });
    p.imgAddFolderClick();
    ASSERT_TRUE(p.trvVideo->currentItem());
    EXPECT_EQ(p.trvVideo->currentItem()->text(0), "Kids Classics");
    EXPECT_TRUE(p.Changed);
    WhenShown<TfrmAddFolder_Video>([&](TfrmAddFolder_Video& d) {
        EXPECT_EQ(d.editFolderName->text(), "Kids Classics");
        d.editFolderName->setText("Classics");
        d.btnConfirmClick();
    });
    p.imgRenameClick();
    EXPECT_EQ(p.trvVideo->currentItem()->text(0), "Classics");
    EXPECT_TRUE(MediaRows("Video_Category_def", {"Remark", "LayerID"}).contains("Classics|2"));
    // Deleting Movies takes Drama, Comedy, Classics and their videos; No keeps it all.
    Choose(p.trvVideo, {"Movies"});
    notifier.answer = ui::kIdNo;
    p.imgDeleteFolderClick();
    EXPECT_EQ(MediaRows("Video_Info", {"VideoID"}).size(), 5);
    notifier.answer = ui::kIdYes;
    p.imgDeleteFolderClick();
    EXPECT_EQ(MediaRows("Video_Category_def", {"Remark"}, "ID"), QStringList({"Documentaries", "Kids"}));
    EXPECT_EQ(MediaRows("Video_Info", {"VideoName"}, "VideoID"), QStringList({"Ocean Life", "Tiny Robots"}));
    EXPECT_EQ(p.trvVideo->topLevelItem(0)->childCount(), 2);
}

TEST_F(LibraryPage, SavingAVideoCopiesTheNewCoverFirstAndAsksBeforeLeavingEdits) {
    auto& p = Open<TfrmSettings_Video_new>();
    WritePicture("incoming/poster.jpg", Qt::yellow, QSize(100, 150));
    p.ChooseFiles = [&](const QString&, bool, const QString&) {
        return QStringList{Path("incoming/poster.jpg")};
    };
    Choose(p.trvVideo, {"Movies", "Drama", "Harbour Lights"});
    p.imgOpenPicClick();
    p.editDirector->setText("A. Mariner & Sons");
    p.cboResolution->setCurrentIndex(-1);
    EXPECT_TRUE(p.VideoChanged);
    // Choosing another node asks; Yes saves.
    notifier.answer = ui::kIdYes;
    Choose(p.trvVideo, {"Movies", "Drama", "Demo clip"});
    EXPECT_TRUE(notifier.texts.last().endsWith("(Harbour Lights)"));
    EXPECT_EQ(MediaRows("Video_Info", {"Director", "ResolutionID", "PicNetPath"}, "VideoID").at(1),
              "A. Mariner & Sons|-1|poster.jpg");
    EXPECT_EQ(ReadFile("Video/pic/poster.jpg"), ReadFile("incoming/poster.jpg"));
    // A path no client can play is refused, and nothing is saved.
    p.editVideoPath->setText("C:\\films\\x.avi");
    p.imgSave_videoClick();
    EXPECT_EQ(MediaRows("Video_Info", {"VideoNetPath"}, "VideoID").first(),
              "\\\\demo\\videos\\Movies\\Drama\\Demo clip.mp4");
}

// Another video touched while the editor holds changes asks whether to save
// them; a save that Yes starts and that is refused or fails says why and
// keeps the changed video shown with everything typed (the touched video is
// neither shown nor chosen), as Save itself does. Nothing is stored.
TEST_F(LibraryPage, ARefusedSaveBeforeAnotherVideoKeepsTheVideoAndWhatWasTyped) {
    WritePicture("incoming/poster.jpg", Qt::yellow, QSize(100, 150));
    struct Case {
        const char* what;
        QLineEdit* TfrmSettings_Video_new::*field;
        QString typed;
        bool fullDisk, libraryRefuses;
        QString line; // the memo's top line holds it
    };
    const Case cases[] = {
        {"an empty name", &TfrmSettings_Video_new::editVideoName, "", false, false,
         "This field may not be empty."},
        {"a name in use", &TfrmSettings_Video_new::editVideoName, "Demo clip", false, false,
         "That name is in use already."},
        {"a path no client can play", &TfrmSettings_Video_new::editVideoPath, "C:\\films\\x.avi", false,
         false, "A video client cannot play this path."},
        {"a path a client cannot receive", &TfrmSettings_Video_new::editVideoPath,
         QString::fromUtf8("\\\\demo\\videos\\Snow\u2603man.mp4"), false, false,
         "so the client could not open the file."},
        {"a cover that is not there", &TfrmSettings_Video_new::editPicPath, "missing.jpg", false, false,
         "The picture missing.jpg could not be copied: there is no such file"},
        {"a cover on a full disk", &TfrmSettings_Video_new::editPicPath, Path("incoming/poster.jpg"), true,
         false, "incoming/poster.jpg could not be copied: "},
        {"a library that refuses the change", &TfrmSettings_Video_new::editAwards, "Two", false, true,
         "Failed. Please try again: attempt to write a readonly database"},
    };
    auto& p = Open<TfrmSettings_Video_new>();
    const QStringList columns = {"VideoName", "Director", "Awards", "VideoNetPath", "PicNetPath"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Harbour Lights afresh, edited.
        notifier.answer = ui::kIdNo;
        Choose(p.trvVideo, {});
        Choose(p.trvVideo, {"Movies", "Drama", "Harbour Lights"});
        ASSERT_FALSE(p.VideoChanged);
        p.editDirector->setText("A. Mariner & Sons");
        (p.*c.field)->setText(c.typed);
        const QStringList rows = MediaRows("Video_Info", columns, "VideoID");
        const QString name = p.editVideoName->text();
        // Demo clip touched; Yes.
        notifier.answer = ui::kIdYes;
        notifier.texts.clear();
        p.memo->clear();
        QTreeWidgetItem* other = Node(p.trvVideo, {"Movies", "Drama", "Demo clip"});
        const QPoint at = p.trvVideo->visualItemRect(other).center();
        {
            std::optional<support::FullDisk> full;
            if (c.fullDisk) full.emplace();
            if (c.libraryRefuses) MediaSql("pragma query_only = 1");
            QTest::mouseClick(p.trvVideo->viewport(), Qt::LeftButton, {}, at);
            if (c.libraryRefuses) MediaSql("pragma query_only = 0");
        }
        ASSERT_EQ(notifier.texts.size(), 1);
        EXPECT_TRUE(notifier.texts.first().endsWith("(" + name + ")"))
            << notifier.texts.first().toStdString();
        const QString top = p.memo->toPlainText().section('\n', 0, 0);
        EXPECT_TRUE(top.contains(c.line)) << top.toStdString();
        EXPECT_EQ(MediaRows("Video_Info", columns, "VideoID"), rows);
        // The changed video stays shown and chosen, with what was typed.
        QTreeWidgetItem* edited = Node(p.trvVideo, {"Movies", "Drama", "Harbour Lights"});
        EXPECT_TRUE(QTest::qWaitFor([&] { return edited->isSelected() && !other->isSelected(); }));
        EXPECT_EQ(p.trvVideo->currentItem(), edited);
        EXPECT_TRUE(p.grpVideoInfo->isVisible());
        EXPECT_EQ(p.editDirector->text().toStdString(), "A. Mariner & Sons");
        EXPECT_EQ((p.*c.field)->text().toStdString(), c.typed.toStdString());
        EXPECT_TRUE(p.VideoChanged);
    }
    // No leaves the changes: the touched video shows, nothing stored.
    const QStringList rows = MediaRows("Video_Info", columns, "VideoID");
    notifier.answer = ui::kIdNo;
    Choose(p.trvVideo, {"Movies", "Drama", "Demo clip"});
    EXPECT_EQ(p.editVideoName->text(), "Demo clip");
    EXPECT_FALSE(p.VideoChanged);
    EXPECT_EQ(MediaRows("Video_Info", columns, "VideoID"), rows);
    // A stored picture's name typed survives a save the library refused: the
    // next save stores it.
    p.editPicPath->setText("long-weekend.jpg");
    MediaSql("pragma query_only = 1");
    Click(p.btnSave_video->Picture());
    MediaSql("pragma query_only = 0");
    EXPECT_EQ(MediaRows("Video_Info", columns, "VideoID"), rows);
    EXPECT_EQ(p.editPicPath->text(), "long-weekend.jpg");
    Click(p.btnSave_video->Picture());
    EXPECT_EQ(MediaRows("Video_Info", {"PicNetPath"}, "VideoID").first(), "long-weekend.jpg");
}

// A picture that cannot be copied into the picture folder (a full disk) is
// named as the other lines name files: from the data root, the file it
// could not write with the reason; nothing is stored, and once there is
// room the same choice is saved.
TEST_F(LibraryPage, APictureThatCannotBeCopiedIsNamedFromTheDataRoot) {
    WritePicture("Photos/04 Night.jpg", Qt::darkBlue, QSize(100, 160));
    WritePicture("Photos/05 Dawn.jpg", Qt::darkRed, QSize(160, 100));
    auto& p = Open<TfrmSettings_Video_new>();
    Choose(p.trvVideo, {"Movies", "Drama", "Demo clip"});
    const QStringList columns = {"PicNetPath", "PicNameOfInfo"};
    const std::pair<QLineEdit*, QString> cases[] = {{p.editPicPath, "04 Night.jpg"},
                                                    {p.editPicOfInfo, "05 Dawn.jpg"}};
    for (const auto& [field, file] : cases) {
        SCOPED_TRACE(field->objectName().toStdString());
        const QStringList rows = MediaRows("Video_Info", columns, "VideoID");
        field->setText(Path("Photos/" + file));
        p.memo->clear();
        {
            const support::FullDisk full;
            Click(p.btnSave_video->Picture());
        }
        const QString line = p.memo->toPlainText();
        EXPECT_TRUE(line.contains("The picture Photos/" + file +
                                  " could not be copied: cannot write Video/pic/" + file + ": "))
            << line.toStdString();
        EXPECT_FALSE(line.contains(dir.path())) << line.toStdString();
        EXPECT_EQ(MediaRows("Video_Info", columns, "VideoID"), rows);
        EXPECT_EQ(QDir(Path("Video/pic")).entryList({file, ".picture*"}, QDir::Files | QDir::Hidden),
                  QStringList());
        Click(p.btnSave_video->Picture());
        EXPECT_EQ(field->text(), file);
    }
    EXPECT_EQ(MediaRows("Video_Info", columns, "VideoID").first(), "04 Night.jpg|05 Dawn.jpg");
}

// The cover and information picture fields show a stored picture as the
// library stores it, by its name in the picture folder, not as a path
// under the data root.
TEST_F(LibraryPage, TheCoverFieldShowsThePictureAsStored) {
    auto& p = Open<TfrmSettings_Video_new>();
    Choose(p.trvVideo, {"Movies", "Drama", "Demo clip"});
    EXPECT_EQ(p.editPicPath->text().toStdString(), "demo-clip.jpg");
    EXPECT_EQ(p.editPicOfInfo->text().toStdString(), "");
    EXPECT_TRUE(p.imgPic->HasPicture());
    Save(&p, "library_video_cover.png");
    // Saved unchanged, it stays as it was.
    Click(p.btnSave_video->Picture());
    EXPECT_EQ(MediaRows("Video_Info", {"PicNetPath"}, "VideoID").first(), "demo-clip.jpg");
    EXPECT_EQ(p.editPicPath->text().toStdString(), "demo-clip.jpg");
    // A picture chosen shows its path until it is saved, then its stored name.
    WritePicture("incoming/poster.jpg", Qt::yellow, QSize(100, 150));
    p.ChooseFiles = [&](const QString&, bool, const QString&) {
        return QStringList{Path("incoming/poster.jpg")};
    };
    Click(p.btnOpenPic->Picture());
    EXPECT_EQ(p.editPicPath->text().toStdString(), Path("incoming/poster.jpg").toStdString());
    Click(p.btnSave_video->Picture());
    EXPECT_EQ(p.editPicPath->text().toStdString(), "poster.jpg");
    EXPECT_EQ(MediaRows("Video_Info", {"PicNetPath"}, "VideoID").first(), "poster.jpg");
    // A stored picture's name typed is that picture, copied nowhere; a name
    // the picture folder does not hold is refused with a line.
    const QStringList pictures = QDir(Path("Video/pic")).entryList(QDir::Files);
    p.editPicPath->setText("long-weekend.jpg");
    Click(p.btnSave_video->Picture());
    EXPECT_EQ(MediaRows("Video_Info", {"PicNetPath"}, "VideoID").first(), "long-weekend.jpg");
    EXPECT_EQ(QDir(Path("Video/pic")).entryList(QDir::Files), pictures);
    p.editPicPath->setText("missing.jpg");
    Click(p.btnSave_video->Picture());
    EXPECT_TRUE(
        p.memo->toPlainText().contains("The picture missing.jpg could not be copied: there is no such file"))
        << p.memo->toPlainText().toStdString();
    EXPECT_EQ(MediaRows("Video_Info", {"PicNetPath"}, "VideoID").first(), "long-weekend.jpg");
}

// A share path travels to the video clients in Latin-1, "?" for any other
// character: a path holding one, typed or chosen, is refused with a line that
// says why; the video's name may hold any character.
TEST_F(LibraryPage, AVideoPathAClientCannotReceiveIsRefusedTypedOrChosen) {
    WriteFile("Video/Shares.ini", "[SharedFolders]\n\\\\demo\\videos=" + Path("share").toUtf8() + "\n");
    WriteFile(QString::fromUtf8("share/Movies/Drama/Snow\u2603man.mp4"), "video");
    WriteFile(QString::fromUtf8("share/Movies/Drama/Caf\u00e9 \u00bd.mp4"), "video");
    auto& p = Open<TfrmSettings_Video_new>();
    Choose(p.trvVideo, {"Movies", "Drama", "Demo clip"});
    const QStringList rows = MediaRows("Video_Info", {"VideoName", "VideoNetPath"}, "VideoID");
    const QString line = QString::fromUtf8("The video path holds '\u2603', which a video client receives as "
                                           "'?', so the client could not open the file.");
    // Typed.
    const QString before = p.editVideoPath->text();
    p.editVideoPath->setText(QString::fromUtf8("\\\\demo\\videos\\Movies\\Drama\\Snow\u2603man.mp4"));
    Click(p.btnSave_video->Picture());
    EXPECT_EQ(p.memo->toPlainText().count(line), 1) << p.memo->toPlainText().toStdString();
    EXPECT_EQ(MediaRows("Video_Info", {"VideoName", "VideoNetPath"}, "VideoID"), rows);
    // Chosen in the file dialog: the field keeps what it held.
    p.editVideoPath->setText(before);
    p.ChooseFiles = [&](const QString&, bool, const QString&) {
        return QStringList{Path(QString::fromUtf8("share/Movies/Drama/Snow\u2603man.mp4"))};
    };
    Click(p.btnUploadVideo->Picture());
    EXPECT_EQ(p.editVideoPath->text(), before);
    EXPECT_EQ(p.memo->toPlainText().count(line), 2) << p.memo->toPlainText().toStdString();
    Save(&p, "library_video_path_refused.png");
    // A Latin-1 name travels, and the video's own name may hold any character.
    p.ChooseFiles = [&](const QString&, bool, const QString&) {
        return QStringList{Path(QString::fromUtf8("share/Movies/Drama/Caf\u00e9 \u00bd.mp4"))};
    };
    Click(p.btnUploadVideo->Picture());
    p.editVideoName->setText(QString::fromUtf8("Demo clip \u2603"));
    Click(p.btnSave_video->Picture());
    EXPECT_EQ(MediaRows("Video_Info", {"VideoName", "VideoNetPath"}, "VideoID").first(),
              QString::fromUtf8("Demo clip \u2603|\\\\demo\\videos\\Movies\\Drama\\Caf\u00e9 \u00bd.mp4"));
    // Added from files: such a path is said and skipped, the others are added.
    Choose(p.trvVideo, {"Kids"});
    p.ChooseFiles = [&](const QString&, bool, const QString&) {
        return QStringList{Path(QString::fromUtf8("share/Movies/Drama/Snow\u2603man.mp4")),
                           Path(QString::fromUtf8("share/Movies/Drama/Caf\u00e9 \u00bd.mp4"))};
    };
    Click(p.btnAddVideo->Picture());
    EXPECT_TRUE(p.memo->toPlainText().contains(QString::fromUtf8(
        "\\\\demo\\videos\\Movies\\Drama\\Snow\u2603man.mp4: the path holds '\u2603', which a "
        "video client receives as '?'; not added.")))
        << p.memo->toPlainText().toStdString();
    EXPECT_EQ(MediaRows("Video_Info", {"VideoName"}).filter("Snow"), QStringList());
    EXPECT_EQ(MediaRows("Video_Info", {"VideoName"}).filter(QString::fromUtf8("Caf\u00e9")).size(), 1);
}

// The file dialog opens at the folder of the field's current value (the
// video's path where its share is mounted, the cover in the picture folder),
// else at the library's share.
TEST_F(LibraryPage, TheFileDialogOpensAtTheFolderOfTheCurrentValueElseAtTheShare) {
    WriteFile("Video/Shares.ini", "[SharedFolders]\n\\\\demo\\videos=" + Path("share").toUtf8() + "\n");
    WriteFile("share/Movies/Drama/Demo clip.mp4", "video");
    auto& p = Open<TfrmSettings_Video_new>();
    Choose(p.trvVideo, {"Movies", "Drama", "Demo clip"});
    QString opened;
    auto open = [&](ui::TouchButton* button, const char* screenshot) {
        opened.clear();
        WhenShown<page::FileNameDialog>([&](page::FileNameDialog& d) {
            opened = d.Folder();
            if (screenshot) Save(&d, screenshot);
            d.reject();
        });
        Click(button->Picture());
        return opened.toStdString();
    };
    EXPECT_EQ(open(p.btnUploadVideo, "library_file_dialog_video.png"),
              Path("share/Movies/Drama").toStdString());
    EXPECT_EQ(open(p.btnOpenPic, nullptr), Path("Video/pic").toStdString());
    EXPECT_EQ(open(p.btnLoadPicOfInfo, nullptr), Path("share").toStdString()) << "no information picture";
    Choose(p.trvVideo, {"Kids"});
    EXPECT_EQ(open(p.btnAddVideo, nullptr), Path("share").toStdString());
}

TEST_F(LibraryPage, ChannelsAreAddedThroughTheDialogAndSaved) {
    auto& p = Open<TfrmSettings_Video_new>();
    p.page->setCurrentIndex(1);
    Choose(p.trvOnlineTV, {"Online TV", "News"});
    WhenShown<TfrmAddURL>([&](TfrmAddURL& d) {
        d.editTVName->setText("harbour TV");
        EXPECT_EQ(d.cboStartLetter->currentText(), "H");
        d.editURL->setText("http://127.0.0.1:9/harbour");
        d.btnAddClick();
        d.editTVName->setText("City News");
        d.btnAddClick();
        EXPECT_FALSE(d.lblHint->text().isEmpty());
        Save(&d, "library_channel_dialog.png");
        d.close();
    });
    p.imgAddVideoClick();
    EXPECT_TRUE(MediaRows("OnlineTV_Info", {"TVName", "CategoryID"}).contains("harbour TV|8"));
    Choose(p.trvOnlineTV, {"Online TV", "News", "Demo channel"});
    EXPECT_TRUE(p.grpInfo_onlineTV->isVisible());
    // The channel's letter has its own handler: the video editor stays unchanged.
    p.cboStartLetter_onlineTV->setCurrentIndex(p.cboStartLetter_onlineTV->findText("X"));
    EXPECT_FALSE(p.VideoChanged);
    // The import fills the video tree only: from this tab it opens nothing.
    p.imgImportVideosClick();
    EXPECT_FALSE(p.btnImportVideos->Picture()->isVisible());
    p.editTVName->setText("Demo channel HD");
    p.imgSave_onlineTVClick();
    EXPECT_TRUE(MediaRows("OnlineTV_Info", {"TVName", "StartLetter"}).contains("Demo channel HD|X"));
    Save(&p, "library_online_tv.png");
}

TEST_F(LibraryPage, VideoClientsByRowWithWrappingArrows) {
    auto& p = Open<TfrmSettings_Video_new>();
    p.page->setCurrentIndex(2);
    p.editTargetMachine_add->setText("Bedroom");
    p.editSubnetID_add->setText("255");
    p.editDeviceID_add->setText("81");
    p.imgAdd_Target_MachineClick();
    EXPECT_EQ(p.targets->Count(), 1);
    p.editSubnetID_add->setText("1");
    p.imgAdd_Target_MachineClick();
    ASSERT_EQ(p.targets->Count(), 2);
    // The new row keeps the default display order 0 and sorts before the demo's (1);
    // the machine chosen before stays chosen.
    EXPECT_EQ(ui::GridText(p.lsvTargetMachine, 1, 1), "Bedroom");
    EXPECT_EQ(p.editTargetMachine_modify->text(), "Living room Vidalko");
    p.imgNext_Target_machineClick();     // from the last down to the first
    p.imgPrevious_Target_machineClick(); // from the first up to the last
    EXPECT_EQ(p.editTargetMachine_modify->text(), "Living room Vidalko");
    p.imgNext_Target_machineClick(); // from the last down to the first
    EXPECT_EQ(p.editTargetMachine_modify->text(), "Bedroom");
    p.editTargetMachine_modify->setText("Lounge");
    p.imgSave_target_machineClick();
    EXPECT_EQ(MediaRows("Video_TargetMachine", {"Remark", "subnetID", "deviceID"}, "ID"),
              QStringList({"Living room Vidalko|1|80", "Lounge|1|81"}));
    Save(&p, "library_targets.png");
}

TEST_F(LibraryPage, ImportDialogFillsTheChosenFolderFromTheMountedShare) {
    for (const char* file : {"Season 1/Pilot.mkv", "Season 1/Second.mkv", "Trailer.mp4"})
        WriteFile(QString("nas/") + file, "video");
    WritePicture("nas/Season 1/poster.jpg", Qt::magenta, QSize(90, 120));
    WriteFile("Video/Shares.ini", "[SharedFolders]\n\\\\nas\\series=" + Path("nas").toUtf8() + "\n");
    auto& p = Open<TfrmSettings_Video_new>();
    Choose(p.trvVideo, {"Kids"});
    WhenShown<TfrmImportVideo>([&](TfrmImportVideo& d) {
        EXPECT_EQ(d.lblDst->text(), "Media library\\Kids");
        d.editFrom->setText("\\\\nas");
        d.imgStartImportClick();
        EXPECT_EQ(d.lblCurPathofReading->text(), "The URL is invalid,please check the URL");
        d.editFrom->setText("\\\\nas\\series\\");
        d.imgStartImportClick();
        EXPECT_EQ(d.LastReport.Videos, 3);
        EXPECT_EQ(d.lblCurPathofReading->text(), "Finished: 3 videos, 1 folder, 1 picture.");
        Save(&d, "library_import.png");
        d.close();
    });
    p.imgImportVideosClick();
    EXPECT_TRUE(p.Changed);
    QTreeWidgetItem* season = Node(p.trvVideo, {"Kids", "Season 1"});
    ASSERT_TRUE(season);
    EXPECT_EQ(season->childCount(), 2);
    EXPECT_TRUE(MediaRows("Video_Info", {"VideoName", "PicNetPath"}).contains("Pilot|poster.jpg"));
    // A file chosen on the mount is added by its share path; one elsewhere is refused.
    WriteFile("nas/Extras/Making of.mp4", "video");
    p.ChooseFiles = [&](const QString&, bool, const QString&) {
        return QStringList{Path("nas/Extras/Making of.mp4"), Path("Video/Shares.ini")};
    };
    Choose(p.trvVideo, {"Kids"});
    p.imgAddVideoClick();
    EXPECT_TRUE(MediaRows("Video_Info", {"VideoName", "VideoNetPath"})
                    .contains("Making of|\\\\nas\\series\\Extras\\Making of.mp4"));
    EXPECT_EQ(MediaRows("Video_Info", {"VideoName"}).filter("Shares").size(), 0);
}

// An import whose new picture cannot be put in place after its commit (its
// rename refused: a folder stands in its place by then): the box says the
// import is saved, the picture goes in place at the next start with its own
// reason as a sentence of its own, and that until then there is no such
// picture (it ran the reason into "Until then the panel shows the file as
// it was", which a new picture never was); the dialog's line says the
// picture still waits (it said only "Finished").
namespace {
QString importBlocked;
void BlockImportRename(const char* call, int) {
    if (std::strcmp(call, "rename") != 0 || importBlocked.isEmpty()) return;
    QDir().mkpath(std::exchange(importBlocked, QString()));
}
} // namespace

TEST_F(LibraryPage, AnImportWhosePictureWaitsForTheNextStartSaysSo) {
    WriteFile("nas/Season 1/Pilot.mkv", "video");
    WritePicture("nas/Season 1/poster.jpg", Qt::magenta, QSize(90, 120));
    WriteFile("Video/Shares.ini", "[SharedFolders]\n\\\\nas\\series=" + Path("nas").toUtf8() + "\n");
    auto& p = Open<TfrmSettings_Video_new>();
    Choose(p.trvVideo, {"Kids"});
    WhenShown<TfrmImportVideo>([&](TfrmImportVideo& d) {
        d.editFrom->setText("\\\\nas\\series");
        notifier.texts.clear();
        importBlocked = Path("Video/pic/poster.jpg");
        data::SetFileCallHook(&BlockImportRename);
        d.imgStartImportClick();
        data::SetFileCallHook(nullptr);
        ASSERT_TRUE(importBlocked.isEmpty())
            << "no picture was put in place: " << d.lblCurPathofReading->text().toStdString();
        EXPECT_EQ(d.lblCurPathofReading->text().toStdString(),
                  "Finished: 1 video, 1 folder, 1 picture.\nVideo/pic/poster.jpg is put in place at the next "
                  "start.");
        const QStringList boxes = notifier.texts.filter("Saved;");
        ASSERT_EQ(boxes.size(), 1) << notifier.texts.join('|').toStdString();
        EXPECT_EQ(boxes.first().toStdString(),
                  "Saved; Video/pic/poster.jpg is put in place at the next start: cannot write "
                  "Video/pic/poster.jpg: Is a directory.\nUntil then the panel has no Video/pic/poster.jpg, "
                  "also after a restart.\nMend what refused it (the reason above), then restart the panel.");
        d.close();
    });
    p.imgImportVideosClick();
    EXPECT_TRUE(MediaRows("Video_Info", {"VideoName", "PicNetPath"}).contains("Pilot|poster.jpg"));
}

// An import of a folder holding files whose names a share path cannot carry
// to a video client files the others and says which it skipped, and why.
TEST_F(LibraryPage, AnImportSaysWhichFilesItSkippedForTheirNames) {
    for (const char* file : {"Snow\u2603man.mp4", "Film \U0001F3AC night.mp4", "Caf\u00e9.mp4"})
        WriteFile(QString::fromUtf8("nas/") + QString::fromUtf8(file), "video");
    WriteFile("Video/Shares.ini", "[SharedFolders]\n\\\\nas\\series=" + Path("nas").toUtf8() + "\n");
    auto& p = Open<TfrmSettings_Video_new>();
    Choose(p.trvVideo, {"Kids"});
    WhenShown<TfrmImportVideo>([&](TfrmImportVideo& d) {
        // A share path typed with such a character is refused before anything is read.
        d.editFrom->setText(QString::fromUtf8("\\\\nas\\series \u2603"));
        Click(d.imgStartImport);
        EXPECT_EQ(d.lblCurPathofReading->text().toStdString(),
                  "The URL holds '\u2603', which a video client receives as '?'");
        EXPECT_TRUE(notifier.texts.isEmpty()) << "no question asked";
        d.editFrom->setText("\\\\nas\\series");
        Click(d.imgStartImport);
        const QStringList lines = d.lblCurPathofReading->text().split('\n');
        EXPECT_EQ(lines.value(0), "Finished: 1 video, 0 folders, 0 pictures, 2 skipped.");
        EXPECT_TRUE(
            lines.contains(QString::fromUtf8("\\\\nas\\series\\Snow\u2603man.mp4: the name holds '\u2603', "
                                             "which a video client receives as '?'; skipped")))
            << lines.join('\n').toStdString();
        EXPECT_TRUE(
            lines.contains(QString::fromUtf8("\\\\nas\\series\\Film \U0001F3AC night.mp4: the name holds "
                                             "'\U0001F3AC', which a video client receives as '?'; skipped")))
            << lines.join('\n').toStdString();
        Save(&d, "library_import_skipped.png");
        d.close();
    });
    Click(p.btnImportVideos->Picture());
    EXPECT_EQ(MediaRows("Video_Info", {"VideoName", "VideoNetPath"}).filter("nas"),
              QStringList({QString::fromUtf8("Caf\u00e9|\\\\nas\\series\\Caf\u00e9.mp4")}));
}

// The demo's share holds its videos in the library's own folders: imported
// into the top of the library, it files none of them a second time.
TEST_F(LibraryPage, TheDemoShareImportedIntoTheTopFilesNothingTwice) {
    const QStringList paths = MediaRows("Video_Info", {"VideoNetPath"}, "VideoID");
    ASSERT_EQ(paths.size(), 5);
    for (QString path : paths) {
        ASSERT_TRUE(path.startsWith("\\\\demo\\videos\\")) << path.toStdString();
        WriteFile("share/" + path.mid(QString("\\\\demo\\videos\\").size()).replace('\\', '/'), "video");
    }
    WriteFile("Video/Shares.ini", "[SharedFolders]\n\\\\demo\\videos=" + Path("share").toUtf8() + "\n");
    const QStringList before = MediaRows("Video_Info", {"VideoID", "CategoryID", "VideoName"}, "VideoID");
    auto& p = Open<TfrmSettings_Video_new>();
    WhenShown<TfrmImportVideo>([&](TfrmImportVideo& d) {
        EXPECT_EQ(d.lblDst->text(), "Media library");
        d.editFrom->setText("\\\\demo\\videos");
        d.imgStartImportClick();
        EXPECT_TRUE(d.LastReport.Saved());
        EXPECT_EQ(d.LastReport.Videos, 0);
        EXPECT_EQ(d.LastReport.Folders, 0);
        d.close();
    });
    p.imgImportVideosClick();
    EXPECT_EQ(MediaRows("Video_Info", {"VideoID", "CategoryID", "VideoName"}, "VideoID"), before);
    EXPECT_EQ(MediaRows("Video_Category_def", {"Remark"}, "ID").filter("Others").size(), 0);
}

TEST_F(LibraryPage, AnImportClosedOrNotSavedSaysNothingWasImported) {
    for (const char* file : {"Season 1/Pilot.mkv", "Season 1/Second.mkv", "Trailer.mp4"})
        WriteFile(QString("nas/") + file, "video");
    WritePicture("nas/Season 1/poster.jpg", Qt::magenta, QSize(90, 120));
    WriteFile("Video/Shares.ini", "[SharedFolders]\n\\\\nas\\series=" + Path("nas").toUtf8() + "\n");
    const QStringList videos = MediaRows("Video_Info", {"VideoID", "CategoryID", "VideoName"}, "VideoID");
    const QStringList folders = MediaRows("Video_Category_def", {"ID", "Remark"}, "ID");
    auto& p = Open<TfrmSettings_Video_new>();
    Choose(p.trvVideo, {"Kids"});
    WhenShown<TfrmImportVideo>([&](TfrmImportVideo& d) {
        d.editFrom->setText("\\\\nas\\series");
        // Close is touched while the import runs: the page takes touches from
        // its first progress line on.
        notifier.whileOpen = [&] { QTimer::singleShot(0, &d, [&] { Click(d.imgBack); }); };
        d.imgStartImportClick();
        notifier.whileOpen = nullptr;
        EXPECT_TRUE(d.LastReport.Cancelled);
        EXPECT_EQ(d.lblCurPathofReading->text(), "Cancelled: nothing was imported.");
        EXPECT_TRUE(d.isVisible());
        {
            const support::FailingCommits failing(MediaDb());
            d.imgStartImportClick();
        }
        EXPECT_THAT(d.lblCurPathofReading->text().toStdString(),
                    ::testing::StartsWith("Failed, nothing was imported: the changes cannot be saved: "));
        Save(&d, "library_import_not_saved.png");
        d.close();
    });
    p.imgImportVideosClick();
    EXPECT_EQ(MediaRows("Video_Info", {"VideoID", "CategoryID", "VideoName"}, "VideoID"), videos);
    EXPECT_EQ(MediaRows("Video_Category_def", {"ID", "Remark"}, "ID"), folders);
    EXPECT_FALSE(QFile::exists(Path("Video/pic/poster.jpg")));
}

} // namespace

// A media library the start-up left as it was (missing, damaged, empty or
// another program's) is not open: each page of the library says so where
// the user looks, naming the file, instead of showing an empty library.
TEST_F(LibraryPage, WithoutItsLibraryEachMediaPageSaysSo) {
    data::CloseMediaDatabase();
    const QString line =
        "The media library is not open: Database/Video/Video.db could not be used when the panel "
        "started, and nothing is shown or stored here.";
    for (const char* id : {page::id::kSettingsVideo, page::id::kVideo}) {
        SCOPED_TRACE(id);
        QString memo;
        WhenShown<page::Page>([&memo](page::Page& page) {
            if (auto* box = page.findChild<QPlainTextEdit*>("memo")) memo = box->toPlainText();
            page.close();
        });
        EXPECT_NE(Context().OpenPage(id, nullptr), page::kPageMissing);
        EXPECT_TRUE(memo.contains(line)) << memo.toStdString();
    }
}

// With the library not open, every write of the page and its dialogs says
// so in one line where the user acted, before it asks anything, opens a
// dialog or chooses a file, instead of a failure "please try again" with a
// reason from the database no user can act on; nothing is stored.
TEST_F(LibraryPage, EveryWriteWithoutItsLibrarySaysTheLibraryIsNotOpen) {
    const QString line = "Nothing was stored: the media library is not open (Database/Video/Video.db could "
                         "not be used when the panel started).";
    const QString media = Path("Database/Video/Video.db");
    auto& p = Open<TfrmSettings_Video_new>();
    int chosen = 0;
    p.ChooseFiles = [&](const QString&, bool, const QString&) {
        ++chosen;
        return QStringList{Path("share/film.avi")};
    };
    // A dialog a write opened is recorded and closed.
    QStringList opened;
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&opened] {
        auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!shown || !shown->isVisible()) return;
        opened << shown->objectName();
        shown->reject();
    });
    closer.start();
    struct Case {
        const char* write;
        int tab;
        QStringList node; // chosen in the tab's tree (empty: the root)
        std::function<void()> act;
        // The list of video clients read again once the library is gone, as
        // a page opened without it reads it: empty, nothing chosen.
        bool listedWithout = false;
    };
    const Case cases[] = {
        {"add folder", 0, {}, [&] { p.imgAddFolderClick(); }},
        {"rename folder", 0, {"Movies"}, [&] { p.imgRenameClick(); }},
        {"delete folder", 0, {"Movies"}, [&] { p.imgDeleteFolderClick(); }},
        {"add video", 0, {"Movies", "Drama"}, [&] { p.imgAddVideoClick(); }},
        {"delete video", 0, {"Movies", "Drama", "Harbour Lights"}, [&] { p.imgDeleteVideoClick(); }},
        {"save video",
         0,
         {"Movies", "Drama", "Harbour Lights"},
         [&] {
             p.editDirector->setText("Someone");
             p.imgSave_videoClick();
         }},
        {"import", 0, {}, [&] { p.imgImportVideosClick(); }},
        {"add channel", 1, {"Online TV", "News"}, [&] { p.imgAddVideoClick(); }},
        {"delete channel", 1, {"Online TV", "News", "Demo channel"}, [&] { p.imgDeleteVideoClick(); }},
        {"save channel",
         1,
         {"Online TV", "News", "Demo channel"},
         [&] {
             p.editTVName->setText("Demo channel HD");
             p.imgSave_onlineTVClick();
         }},
        {"add video client",
         2,
         {},
         [&] {
             p.editTargetMachine_add->setText("Bedroom");
             p.editSubnetID_add->setText("1");
             p.editDeviceID_add->setText("81");
             p.imgAdd_Target_MachineClick();
         }},
        {"save video client",
         2,
         {},
         [&] {
             p.editTargetMachine_modify->setText("Lounge");
             p.imgSave_target_machineClick();
         }},
        {"delete video client", 2, {}, [&] { p.imgDelete_target_machineClick(); }},
        {"save video client, none listed",
         2,
         {},
         [&] {
             p.editTargetMachine_modify->setText("Lounge");
             p.imgSave_target_machineClick();
         },
         true},
        {"delete video client, none listed", 2, {}, [&] { p.imgDelete_target_machineClick(); }, true},
    };
    const auto stored = [this] {
        QStringList rows;
        rows << MediaRows("Video_Category_def", {"ID", "Remark", "LayerID"}, "ID")
             << MediaRows("Video_Info", {"VideoID", "CategoryID", "VideoName", "Director"}, "VideoID")
             << MediaRows("OnlineTV_Info", {"ID", "TVName"}, "ID")
             << MediaRows("Video_TargetMachine", {"ID", "Remark", "subnetID", "deviceID"}, "ID");
        return rows;
    };
    const QStringList before = stored();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.write);
        ASSERT_TRUE(data::OpenMediaDatabase(media));
        p.VideoChanged = false;
        p.LoadCategoryTree(media::Kind::Video);
        p.LoadCategoryTree(media::Kind::OnlineTV);
        p.LoadTargetMachines();
        p.page->setCurrentIndex(c.tab);
        if (c.tab < 2) Choose(c.tab == 1 ? p.trvOnlineTV : p.trvVideo, c.node);
        p.memo->clear();
        notifier.texts.clear();
        opened.clear();
        chosen = 0;
        data::CloseMediaDatabase();
        if (c.listedWithout) {
            p.LoadTargetMachines();
            ASSERT_FALSE(p.targets->ChosenKey());
        }
        c.act();
        QApplication::processEvents();
        EXPECT_EQ(p.memo->toPlainText().count(line), 1) << p.memo->toPlainText().toStdString();
        EXPECT_FALSE(p.memo->toPlainText().contains("try again")) << p.memo->toPlainText().toStdString();
        EXPECT_TRUE(notifier.texts.isEmpty()) << "asked: " << notifier.texts.join('|').toStdString();
        EXPECT_TRUE(opened.isEmpty()) << "opened: " << opened.join('|').toStdString();
        EXPECT_EQ(chosen, 0) << "no file dialog";
    }
    ASSERT_TRUE(data::OpenMediaDatabase(media));
    EXPECT_EQ(stored(), before);

    // The dialogs' own writes (their page checked already; the library may
    // have gone since) say it in their own line.
    data::CloseMediaDatabase();
    {
        TfrmAddFolder_Video folder(Context());
        folder.SetupFolderDialog({TfrmAddFolder_Video::kAdd, 0, 0, {}});
        folder.editFolderName->setText("Cartoons");
        folder.btnConfirmClick();
        EXPECT_EQ(folder.lblHint->text(), line);
    }
    {
        TfrmAddURL channel(Context());
        channel.editTVName->setText("Harbour TV");
        channel.editURL->setText("http://127.0.0.1:9/harbour");
        channel.btnAddClick();
        EXPECT_EQ(channel.lblHint->text(), line);
    }
    {
        WriteFile("Video/Shares.ini", "[SharedFolders]\n\\\\nas\\series=" + Path("nas").toUtf8() + "\n");
        WriteFile("nas/Pilot.mkv", "video");
        TfrmImportVideo import(Context());
        import.editFrom->setText("\\\\nas\\series");
        import.imgStartImportClick();
        EXPECT_EQ(import.lblCurPathofReading->text(), line);
        EXPECT_TRUE(notifier.texts.isEmpty()) << "no question asked";
    }
    ASSERT_TRUE(data::OpenMediaDatabase(media));
    EXPECT_EQ(stored(), before);
}
