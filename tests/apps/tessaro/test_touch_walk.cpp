// Every page and dialog of the panel, as a finger meets it. Each registered
// page is opened on the demo house (its rows, its simulated devices) the way
// the program opens it, on the design's screen and on a 800x480 one, and on
// every tab of it:
// - every visible text field is touched at its centre: the on-screen
//   keyboard shows (or, for a PIN field, the page's keypad takes it) and the
//   keys typed land in the field;
// - every visible button (a picture, a caption that clicks, a check box, a
//   tab ...) is touched at its centre, a press and a release through the
//   control under that point, and must answer: the button itself, or its
//   caption, or what forwards the touch to it, clicks.
// The dialogs the touches open are answered (closed), questions are answered
// No; a page a touch closed is opened again and the walk goes on.
#include "page_walk.h"

#include "tests/support/build_paths.h"
#include "tests/support/touch.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

using namespace walk;
using support::CentreInWindow;

class PageWalk : public PageWalker, public ::testing::WithParamInterface<QSize> {
  protected:
    void SetUp() override {
        PageWalker::SetUp();
        ui::SetScreenSizeOverride(GetParam());
    }

    void CheckField(QWidget* page, QWidget* field) override {
        const QString name = PathOf(field, page);
        const QPoint at = CentreInWindow(field);
        if (!ShownPart(field).contains(field->rect().center())) {
            Fail(name + QStringLiteral(": its centre lies outside the page"));
            return;
        }
        if (ui::TypedByKeypad(field)) {
            support::TouchAt(page, at);
            ui::PinKeypad* keypad = KeypadOf(field, page);
            if (!keypad) {
                Fail(name + QStringLiteral(": a touch does not give it the keypad"));
                return;
            }
            Empty(field);
            support::TouchCentre(keypad->lbl[1]);
            if (!TextOf(field).endsWith(QLatin1Char('1')))
                Fail(name + QStringLiteral(": the keypad's 1 did not land"));
            return;
        }
        Empty(field);
        const QString before = TextOf(field);
        support::TouchAt(page, at);
        if (!ui::ShownTouchKeyboard()) {
            Fail(name + QStringLiteral(": a touch shows no keyboard (%1 there)")
                            .arg(PathOf(support::WidgetAt(page, at), page)));
            return;
        }
        if (!support::TypeOnKeyboard(QStringLiteral("1"))) {
            Fail(name + QStringLiteral(": no key to type"));
            return;
        }
        const QString after = TextOf(field);
        const bool landed = qobject_cast<QDateTimeEdit*>(field) ? after != before || after.contains('1')
                                                                : after.contains(QLatin1Char('1'));
        if (!landed) Fail(name + QStringLiteral(": the key typed did not land (\"%1\")").arg(after));
    }

    void CheckButton(QWidget* page, QWidget* w) override {
        const QString name = PathOf(w, page);
        const QPoint centre = w->rect().center();
        if (!ShownPart(w).contains(centre)) {
            Fail(name + QStringLiteral(": its centre lies outside the page"));
            return;
        }
        const QPoint at = w->mapTo(page, centre);
        const QString there = PathOf(support::WidgetAt(page, at), page);
        Answer answer(w, page);
        support::TouchAt(page, at);
        if (!answer.clicked)
            Fail(name + QStringLiteral(": does not answer a touch at its centre (%1 there)").arg(there));
    }
};

TEST_P(PageWalk, EveryFieldIsTypedAndEveryButtonAnswersATouch) {
    const std::map<QString, page::PageArgs> args = DemoArgs();
    const QStringList ids = registry.Ids();
    ASSERT_GT(ids.size(), 60);
    for (const QString& id : ids) {
        SCOPED_TRACE(id.toStdString());
        const auto found = args.find(id);
        WalkPage(id, found == args.end() ? page::PageArgs() : found->second);
    }
    EXPECT_TRUE(failures_.isEmpty()) << failures_.size() << " controls a finger cannot use:\n"
                                     << failures_.join('\n').toStdString();
}

// Pictures for looking at, on a 800x480 panel: the keyboard's signs layer
// over the community link editor, the kit's question and file dialogs, the
// security PIN tab with its keypad, the device page's tabs and the music
// settings page.
class TouchPictures : public DemoPanel {
  protected:
    void SetUp() override {
        DemoPanel::SetUp();
        ui::SetScreenSizeOverride(QSize(800, 480));
    }
    // Opens the page of id as the program does and runs fn while it shows.
    void Shown(const QString& id, const page::PageArgs& args, std::function<void(QWidget&)> fn) {
        bool ran = false;
        WhenShown<QWidget>([&](QWidget& page) {
            page.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&page));
            fn(page);
            ran = true;
            ui::CloseOnScreenKeyboard();
            page.close();
        });
        registry.Open(id, Context(), nullptr, args);
        EXPECT_TRUE(ran) << id.toStdString();
    }
    static QImage Save(QWidget* w, const QString& name) {
        return SaveScreenshot(w, support::BuildPath(WALK_ARTIFACT_DIR), name, QSize(800, 480));
    }
};

TEST_F(TouchPictures, TheKeyboardTheDialogsAndPagesOnA800x480Panel) {
    const std::map<QString, page::PageArgs> args = DemoArgs();
    Shown(page::id::kSettingsCommunityLink, args.at(page::id::kSettingsCommunityLink), [](QWidget& page) {
        auto* url = page.findChild<QLineEdit*>("editURL");
        ASSERT_NE(url, nullptr);
        url->clear();
        support::TouchCentre(url);
        ASSERT_TRUE(support::TypeOnKeyboard("http://127.0.0.1:8091/bills?m=5&y=2026"));
        support::TouchCentre(ui::ShownTouchKeyboard()->findChild<QPushButton*>("keySymbols"));
        EXPECT_EQ(url->text(), "http://127.0.0.1:8091/bills?m=5&y=2026");
        Save(&page, "walk_keyboard_signs.png");
    });
    Shown(page::id::kSettingsMusic, {}, [this](QWidget& page) {
        Save(&page, "walk_music_settings.png");
        // The kit's question over the page.
        QTimer::singleShot(0, [&page] {
            auto* question = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(question, nullptr);
            QImage picture = page.grab().toImage();
            QPainter(&picture).drawImage(question->geometry().topLeft() - page.geometry().topLeft(),
                                         question->grab().toImage());
            EXPECT_TRUE(picture.save(support::BuildPath(WALK_ARTIFACT_DIR "/walk_question.png")));
            question->reject();
        });
        ui::RunQuestion(&page, "Restore the music settings from \\\\server\\backup\\music.db?", "Inquire");
        // The kit's file dialog, a name typed on its keyboard.
        WhenShown<page::FileNameDialog>([](page::FileNameDialog& files) {
            files.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&files));
            support::TouchCentre(files.editFileName);
            ASSERT_TRUE(support::TypeOnKeyboard("Music (May) & more"));
            EXPECT_EQ(files.editFileName->text(), "Music (May) & more");
            Save(&files, "walk_file_dialog.png");
            files.reject();
        });
        page::ChooseFile(Context(), &page, {page::FileChoice::Save, Path("Database"), {"db"}, "db"});
    });
    Shown(page::id::kSettingsSecurity, {}, [](QWidget& page) {
        auto* tabs = page.findChild<QTabWidget*>("pageModeAndAlarm");
        ASSERT_NE(tabs, nullptr);
        support::TouchAt(&page, tabs->tabBar()->mapTo(&page, tabs->tabBar()->tabRect(2).center()));
        ASSERT_EQ(tabs->currentIndex(), 2);
        support::TouchCentre(page.findChild<QLineEdit*>("editNewpsw"));
        EXPECT_EQ(ui::ShownTouchKeyboard(), nullptr) << "the PIN fields take the keypad";
        Save(&page, "walk_security_pin.png");
    });
    Shown(page::id::kSettingsDeviceConfig, {}, [](QWidget& page) { Save(&page, "walk_device_config.png"); });
}

// The walk covers every family the program registers.
TEST(PageWalkFamilies, AreTheProgramsOwn) {
    QFile main(support::BuildPath(TESSARO_SOURCE_DIR "/apps/tessaro/all_pages.cpp"));
    ASSERT_TRUE(main.open(QIODevice::ReadOnly));
    QStringList program;
    const QString source = QString::fromUtf8(main.readAll());
    for (auto it =
             QRegularExpression(QStringLiteral("\\b(Register\\w+Pages)\\(registry\\)")).globalMatch(source);
         it.hasNext();)
        program << it.next().captured(1);
    QStringList walked;
    for (const Family& family : kFamilies)
        walked << QString::fromLatin1(family.name);
    program.sort();
    walked.sort();
    EXPECT_EQ(walked, program);
}

INSTANTIATE_TEST_SUITE_P(Screens, PageWalk, ::testing::Values(QSize(1024, 768), QSize(800, 480)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

} // namespace
