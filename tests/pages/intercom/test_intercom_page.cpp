// The intercom page with a fake intercom library in the data root: the calls
// each button makes, one load and one initialisation per run, and the
// library's single release at shut-down.
#include "core/bus/socket.h"
#include "core/page/page_ids.h"
#include "core/ui/language_files.h"
#include "core/ui/selection_frame.h"
#include "core/ui/ui_state.h"
#include "core/ui/widgets.h"
#include "pages/intercom/intercom_library.h"
#include "pages/intercom/intercom_page.h"
#include "pages/intercom/intercom_pages.h"
#include "tests/support/build_paths.h"
#include "tests/support/harness.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

class IntercomTest : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        CreateLanguageFiles();
        ASSERT_TRUE(ui::OpenLanguageFilesByName(QStringLiteral("English.ini")));
        IntercomSettings.LocalDeviceNo = "S00010101011";
        IntercomSettings.OutsideIP = "192.168.0.239";
        IntercomSettings.OutsideDeviceNo = "M0001015";
        PanelNetwork.PanelIPText = "127.0.0.2";
        log = Path("intercom.log");
        qputenv("FAKE_INTERCOM_LOG", log.toLocal8Bit());
        RegisterIntercomPages(registry);
    }
    void TearDown() override {
        registry.RunShutdown();
        qunsetenv("FAKE_INTERCOM_LOG");
        Harness::TearDown();
    }

    void InstallLibrary(const char* built) {
        ASSERT_TRUE(
            QFile::copy(support::BuildPath(QString::fromLocal8Bit(built)), Path(intercom::kLibraryFileName)));
    }
    QStringList Calls() const {
        QFile f(log);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromLocal8Bit(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // Opens the page through the registry, as the home page's tile does, runs
    // what to do on it while it is shown modally, and closes it.
    TfrmIntercom* Open(const std::function<void(TfrmIntercom&)>& touch) {
        TfrmIntercom* shown = nullptr;
        WhenShown<TfrmIntercom>([&](TfrmIntercom& page) {
            shown = &page;
            touch(page);
            Click(page.imgClose);
        });
        registry.Open(page::id::kIntercom, Context(), nullptr);
        EXPECT_TRUE(shown) << "the page was not shown";
        return shown;
    }
    static int IntercomPages() {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += w->objectName() == QLatin1String("frmIntercom");
        return n;
    }

    QString log;
};

TEST_F(IntercomTest, ButtonsCallTheLibraryLoadedOnceAndReleasedAtShutDown) {
    InstallLibrary(FAKE_INTERCOM_LIBRARY);
    bool black = false;
    TfrmIntercom* first = Open([&](TfrmIntercom& p) {
        EXPECT_EQ(p.lblTitle->text(), "Intercom");
        EXPECT_EQ(p.lblAnswer->text(), "Answer");
        EXPECT_EQ(p.lblUnlock->text(), "Unlock");
        EXPECT_EQ(p.lblRejection->text(), "Rejec/End Talk");
        EXPECT_TRUE(p.memo->toPlainText().isEmpty());
        // The captions only frame their pictures: they call nothing.
        for (QLabel* caption : {p.lblAnswer, p.lblUnlock, p.lblRejection, p.lblMonitor, p.lblEndMonitor})
            Click(caption);
        for (ui::TImage* button : {p.imgAnswer, p.imgUnlock, p.imgRejection, p.imgCamera, p.imgEndMonitor})
            Click(button);
        // The camera panel is black again after End monitor.
        black = p.panCamera->grab().toImage().pixelColor(10, 10) == QColor(Qt::black);
    });
    EXPECT_TRUE(black);
    // A second opening shows the same page: nothing is loaded or initialised again.
    TfrmIntercom* second = Open([](TfrmIntercom& p) { Click(p.imgAnswer); });
    EXPECT_EQ(first, second);
    EXPECT_TRUE(first->isHidden());
    EXPECT_EQ(IntercomPages(), 1);

    const QStringList beforeShutDown{"InitDll(S00010101011|127.0.0.2|192.168.0.239|window)",
                                     "Talk_TurnOn(001)",
                                     "Talk_OpenLock(M0001015)",
                                     "TalkEnd",
                                     "Watch(M0001015)",
                                     "WatchEnd",
                                     "Talk_TurnOn(001)"};
    EXPECT_EQ(Calls(), beforeShutDown);
    registry.RunShutdown();
    EXPECT_EQ(Calls(), beforeShutDown + QStringList({"UnInitDll", "unload"}));
    EXPECT_EQ(IntercomPages(), 0) << "the page is freed at shut-down";
    registry.RunShutdown();
    EXPECT_EQ(Calls().count("unload"), 1) << "released once";
}

TEST_F(IntercomTest, MissingEntryPointsDoNothing) {
    InstallLibrary(FAKE_INTERCOM_PARTIAL_LIBRARY); // without InitDll and Watch
    IntercomSettings.OutsideDeviceNo.clear();
    Open([](TfrmIntercom& p) {
        EXPECT_TRUE(p.memo->toPlainText().isEmpty());
        Click(p.imgCamera);
        Click(p.imgUnlock);
    });
    registry.RunShutdown();
    // No InitDll: UnInitDll is not called either; the library is still released.
    EXPECT_EQ(Calls(), (QStringList{"Talk_OpenLock()", "unload"}));
}

TEST_F(IntercomTest, MissingLibraryShowsOneLineAndLeavesTheButtonsInert) {
    TfrmIntercom* page = Open([](TfrmIntercom& p) {
        for (ui::TImage* button : {p.imgAnswer, p.imgUnlock, p.imgRejection, p.imgCamera, p.imgEndMonitor})
            Click(button);
    });
    Open([](TfrmIntercom&) {});
    ASSERT_TRUE(page);
    EXPECT_EQ(page->memo->toPlainText(), "1.The intercom is not installed on this panel.");
    registry.RunShutdown();
    EXPECT_TRUE(Calls().isEmpty());
}

TEST_F(IntercomTest, ShutDownWithoutOpeningReleasesNothing) {
    InstallLibrary(FAKE_INTERCOM_LIBRARY);
    registry.RunShutdown();
    EXPECT_TRUE(Calls().isEmpty());
    EXPECT_EQ(registry.Open(page::id::kIntercom, Context(), nullptr), page::kPageMissing)
        << "nothing opens after the shut-down";
}

TEST_F(IntercomTest, TouchFramesTheButtonUnderTheFinger) {
    TfrmIntercom page(Context());
    ShowActive(&page);
    const struct {
        QWidget* touched;
        ui::TImage* framed;
    } cases[] = {{page.imgAnswer, page.imgAnswer},  {page.lblAnswer, page.imgAnswer},
                 {page.lblUnlock, page.imgUnlock},  {page.lblRejection, page.imgRejection},
                 {page.lblMonitor, page.imgCamera}, {page.lblEndMonitor, page.imgEndMonitor},
                 {page.imgCamera, page.imgCamera}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.touched->objectName().toStdString());
        QTest::mousePress(c.touched, Qt::LeftButton, {}, c.touched->rect().center());
        ASSERT_TRUE(page.frame->IsShown());
        EXPECT_EQ(page.frame->Left()->geometry().right() + 1,
                  c.framed->PictureRect().translated(c.framed->pos()).left());
        QTest::mouseRelease(c.touched, Qt::LeftButton, {}, c.touched->rect().center());
        EXPECT_FALSE(page.frame->IsShown());
    }
}

} // namespace
