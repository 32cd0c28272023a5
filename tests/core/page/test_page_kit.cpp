// The page kit: the build order, the chrome, the guard after a wait, panels,
// the registry; and the shared touch controls of core/ui.
#include "tests/support/harness.h"
#include "tests/support/touch.h"

#include "core/bus/bus_state.h"
#include "core/bus/commands.h"
#include "core/page/page.h"
#include "core/page/page_registry.h"
#include "core/page/touch_batch.h"
#include "core/ui/controls.h"
#include "core/ui/form_layout.h"
#include "core/ui/ini_file.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <stdexcept>

namespace {

// Records the order of its build steps and what it was opened with.
class ProbePage : public page::Page {
  public:
    explicit ProbePage(const page::PageContext& context, QWidget* parent = nullptr)
        : page::Page(context, QStringLiteral("frmProbe"), page::Chrome::FullPage(), parent) {
        Build();
    }
    void Load(const page::PageArgs& args) override {
        steps << "load:" + args.toString();
        room = args.toInt();
    }
    int ShownRoom() const override { return room; }

    QStringList steps;
    QLabel* caption = nullptr;
    int room = 0;

  protected:
    void CreateControls() override {
        steps << QStringLiteral("controls") + (imgBG && memo && imgBack ? "+chrome" : "");
        caption = ui::MakeLabel(this, QStringLiteral("lblCaption"), {100, 100, 200, 30}, ui::CaptionLook());
    }
    void ConnectHandlers() override { steps << "handlers"; }
    void FormCreate() override { steps << "form-create"; }
    void LoadTexts() override {
        steps << "texts:" + QString::number(caption->x());
        caption->setText(Context().Text(QStringLiteral("frmProbe"), QStringLiteral("00001")));
    }
};

class ProbePanel : public page::Panel {
  public:
    using page::Panel::Panel;
    QLabel* label = nullptr;

  protected:
    void CreateControls() override { label = ui::MakeLabel(this, QStringLiteral("lblPanel"), {0, 0, 50, 20}, {}); }
    void LoadTexts() override { label->setText(Context().Text(QStringLiteral("frmProbe"), QStringLiteral("00002"))); }
};

class PageKit : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        OpenLanguageText("[frmProbe]\n00001=Probe\n00002=Panel\n[Public]\n00002=Back\n");
        ui::SetScreenSizeOverride(QSize(1024, 768));
    }
};

TEST_F(PageKit, BuildsInOneOrderWithTheChromeFirst) {
    // The page's design-position file, with the caption moved: the texts step
    // sees it in its new place.
    {
        ProbePage design(Context());
        ASSERT_TRUE(ui::SaveFormDesignPosition(&design, Path("FormsDesignPosition")));
    }
    ui::IniFile positions(Path("FormsDesignPosition/frmProbe.ini"));
    ASSERT_TRUE(positions.WriteInteger("lblCaption", "Left", 300));
    ProbePage page(Context());
    EXPECT_EQ(page.steps, QStringList({"controls+chrome", "handlers", "form-create", "texts:300"}));
    EXPECT_EQ(page.caption->text(), "Probe");
    EXPECT_EQ(page.objectName(), "frmProbe");
    for (const char* name : {"imgBG", "imgLogo", "imgProjectLogo", "imgBack", "lblBack", "memo"})
        EXPECT_TRUE(page.findChild<QWidget*>(name)) << name;
    EXPECT_EQ(page.lblBack->text(), "Back");
    page.AddMemo("first");
    page.AddMemo("second");
    EXPECT_EQ(page.memo->toPlainText(), "2.second\n1.first");
}

TEST_F(PageKit, PanelsTakeTheirTextsInThePagesTextsStep) {
    ProbePage page(Context());
    auto* panel = page::AddPanel<ProbePanel>(&page, &page, QStringLiteral("panProbe"), QRect(0, 0, 100, 100));
    EXPECT_EQ(panel->label->text(), ""); // added after the page was built: no texts step yet
    EXPECT_EQ(&panel->OwnerPage(), &page);
    EXPECT_EQ(panel->objectName(), "panProbe");
    EXPECT_EQ(Find<QLabel>(&page, "lblPanel"), panel->label);
}

// The box of a save whose files wait for the next start: each file with its
// own reason, each a sentence of its own, and what the panel shows until
// then as it is for each kind of file: the new names now but the old ones
// after a restart, an icon as it was, no new picture. (It gave every file the
// first one's reason, and said the panel "shows the file as it was" of the
// names, which it showed new at once, and of a picture that never was.)
TEST_F(PageKit, TheBoxOfFilesLeftForTheNextStartSaysWhatIsTrueOfEach) {
    WriteFile("ScreenPic0/ByZone/Zone/Hall.jpg", "old icon");
    ProbePage page(Context());
    const auto box = [&page](const QStringList& files, const QStringList& reasons) {
        return page.SavedForNextStartLine(files, reasons).toStdString();
    };
    EXPECT_EQ(box({"ScreenPic0/ByZone/Zone/Hall.jpg"},
                  {"cannot write ScreenPic0/ByZone/Zone/Hall.jpg: Permission denied"}),
              "Saved; ScreenPic0/ByZone/Zone/Hall.jpg is put in place at the next start: cannot write "
              "ScreenPic0/ByZone/Zone/Hall.jpg: Permission denied.\n"
              "Until then the panel uses ScreenPic0/ByZone/Zone/Hall.jpg as it was, also after a restart.\n"
              "Mend what refused it (the reason above), then restart the panel.");
    EXPECT_EQ(box({"wav/siren.wav", "Database/Config/English.ini"},
                  {"cannot write wav/siren.wav: Is a directory",
                   "cannot write Database/Config/English.ini: Read-only file system"}),
              "Saved; these files are put in place at the next start:\n"
              "- wav/siren.wav: cannot write wav/siren.wav: Is a directory.\n"
              "- Database/Config/English.ini: cannot write Database/Config/English.ini: Read-only file "
              "system.\n"
              "The panel shows the new names now; after a restart, until the file is in place, it shows the "
              "old ones.\n"
              "Until then the panel has no wav/siren.wav, also after a restart.\n"
              "Mend what refused it (the reason above), then restart the panel.");
}

TEST_F(PageKit, BackAndProjectLogoClose) {
    for (const char* control : {"imgBack", "lblBack", "imgProjectLogo"}) {
        ProbePage page(Context());
        ShowActive(&page);
        Click(Find(&page, control));
        EXPECT_FALSE(page.isVisible()) << control;
        EXPECT_TRUE(page.Closing()) << control;
    }
}

// A page with the close button and the title, as the tiles of the home page
// open them; it counts what its back picture and caption do.
class TitledPage : public page::Page {
  public:
    explicit TitledPage(const page::PageContext& context)
        : page::Page(context, QStringLiteral("frmTitled"), page::Chrome::FullPageWithClose().WithTitle(),
                     nullptr) {
        Build();
    }
    int backs = 0, captions = 0;

  protected:
    void CreateControls() override {}
    void BackClick() override { ++backs; }
    void BackCaptionClick() override { ++captions; }
};

TEST_F(PageKit, TheChromeMakesTheTitleAndNamesTheCloseButton) {
    TitledPage page(Context());
    ASSERT_TRUE(page.lblTitle);
    EXPECT_EQ(Find<QLabel>(&page, "lblTitle"), page.lblTitle);
    EXPECT_EQ(page.lblTitle->geometry(), QRect(232, 16, 560, 40));
    EXPECT_EQ(page.lblTitle->font().family(), "Arial");
    EXPECT_EQ(page.lblTitle->font().pointSize(), 20);
    EXPECT_TRUE(page.lblTitle->font().bold());
    // The close button is the back button under its close names.
    EXPECT_EQ(page.imgClose, page.imgBack);
    EXPECT_EQ(page.lblClose, page.lblBack);
    EXPECT_EQ(Find<ui::TImage>(&page, "imgClose"), page.imgClose);
    EXPECT_EQ(Find<QLabel>(&page, "lblClose"), page.lblClose);
    EXPECT_FALSE(page.findChild<QWidget*>("imgBack"));
    // Picture and caption keep their own handlers.
    ShowActive(&page);
    Click(page.imgClose);
    Click(page.lblClose);
    Click(page.lblClose);
    EXPECT_EQ(page.backs, 1);
    EXPECT_EQ(page.captions, 2);

    // A plain page has neither the title nor the close names.
    ProbePage plain(Context());
    EXPECT_FALSE(plain.lblTitle);
    EXPECT_FALSE(plain.findChild<QWidget*>("lblTitle"));
    EXPECT_FALSE(plain.imgClose);
    EXPECT_FALSE(plain.lblClose);
    ASSERT_TRUE(plain.BackButton());
    EXPECT_EQ(plain.BackButton()->Picture(), plain.imgBack);
}

// A small dialog whose Cancel caption lies on its picture; it counts what its
// back picture, its caption and its background do.
class CancelDialog : public page::Page {
  public:
    static page::Chrome DialogChrome() {
        page::Chrome c;
        c.background = QRect(0, 0, 400, 200);
        c.back = c.backCaption = QRect(250, 130, 120, 44);
        c.backName = QStringLiteral("btnCancel");
        c.backCaptionName = QStringLiteral("lblCancel");
        c.fullScreen = false;
        return c;
    }
    explicit CancelDialog(const page::PageContext& context)
        : page::Page(context, QStringLiteral("frmCancel"), DialogChrome(), nullptr) {
        Build();
    }
    int backs = 0, captions = 0, backgrounds = 0;
    QLabel* caption = nullptr;

  protected:
    void CreateControls() override {
        setFixedSize(400, 200);
        caption = ui::MakeLabel(this, QStringLiteral("lblName"), {20, 20, 200, 30}, ui::CaptionLook());
    }
    void BackClick() override { ++backs; }
    void BackCaptionClick() override { ++captions; }
    void BackgroundClick() override { ++backgrounds; }
};

// A finger on a caption lying on its back picture is on the back button; one
// on the page beside every button (its background, a caption) is on the page.
TEST_F(PageKit, ACaptionOnTheBackPictureIsOneButtonWithItAndThePageTakesTheRest) {
    CancelDialog page(Context());
    ShowActive(&page);
    ASSERT_TRUE(page.BackButton());
    EXPECT_EQ(page.BackButton()->Caption(), page.lblBack);
    EXPECT_EQ(ui::FindTouchButton(&page, "lblCancel"), page.BackButton());
    ASSERT_EQ(support::WidgetAt(&page, support::CentreInWindow(page.imgBack)), page.lblBack);
    support::TouchCentre(page.imgBack);
    EXPECT_EQ(page.backs, 1);
    EXPECT_EQ(page.captions, 0);
    EXPECT_EQ(page.backgrounds, 0);
    page.BackButton()->SetEnabled(false); // its handler runs: the touch goes nowhere
    support::TouchCentre(page.imgBack);
    EXPECT_EQ(page.backs + page.backgrounds, 1);
    page.BackButton()->SetEnabled(true);

    for (const QPoint at : {QPoint(100, 120), support::CentreInWindow(page.caption)})
        support::TouchAt(&page, at);
    EXPECT_EQ(page.backgrounds, 2);
    EXPECT_FALSE(ui::IsTouchTarget(page.imgBG));
    // Pressed on the background and released beyond the page: no touch.
    QTest::mousePress(page.imgBG, Qt::LeftButton, {}, QPoint(100, 120));
    QTest::mouseRelease(page.imgBG, Qt::LeftButton, {}, QPoint(500, 120));
    EXPECT_EQ(page.backgrounds, 2);
    EXPECT_EQ(page.backs, 1);
}

TEST_F(PageKit, GuardHoldsWhilePageRoomAndTileStay) {
    auto page = std::make_unique<ProbePage>(Context());
    page->Load(3);
    ShowActive(page.get());
    int tile = 7;
    const page::PageGuard guard = page->Guard([&] { return tile; });
    EXPECT_TRUE(guard.Holds());
    tile = 8; // the tile shows another item now
    EXPECT_FALSE(guard.Holds());
    tile = 7;
    page->room = 4; // another room was chosen during the wait
    EXPECT_FALSE(guard.Holds());
    page->room = 3;
    BusCloseFlags.AppClosing = true;
    EXPECT_FALSE(guard.Holds());
    BusCloseFlags.AppClosing = false;
    EXPECT_TRUE(guard.Holds());
    page->close();
    EXPECT_FALSE(guard.Holds());
    page.reset(); // the page is gone
    EXPECT_FALSE(guard.Holds());
}

// A touch batch: gauge and line shown together, the texts read from the
// language file each time, the guard asked after a take-over.
class TouchBatchKit : public PageKit {
  protected:
    void SetUp() override {
        PageKit::SetUp();
        OpenLanguageText("[frmProbe]\n00001=Probe\n[Public]\n00002=Back\n00003=Done.\n"
                         "[20091010]\n00001=Running\n00002=Failed.\n");
        bus::Batch().TakeOverWaitMs = 20;
        page = std::make_unique<ProbePage>(Context());
        page->Load(1);
        ShowActive(page.get());
        gauge = page::MakeBatchGauge(page.get(), QStringLiteral("gauge"), {0, 0, 100, 10});
        line = ui::MakeLabel(page.get(), QStringLiteral("lblHint"), {0, 20, 100, 20}, ui::CaptionLook());
        line->hide();
    }
    void TearDown() override {
        page.reset();
        PageKit::TearDown();
    }
    std::unique_ptr<ProbePage> page;
    QProgressBar* gauge = nullptr;
    QLabel* line = nullptr;
};

TEST_F(TouchBatchKit, StartShowsBothAtZeroAndFinishSaysTheOutcomeWhileCurrent) {
    EXPECT_EQ(gauge->objectName(), "gauge");
    EXPECT_TRUE(gauge->isHidden());
    page::TouchBatch batch(page->Context(), gauge, line);
    gauge->setValue(70);
    batch.Start();
    EXPECT_FALSE(gauge->isHidden());
    EXPECT_FALSE(line->isHidden());
    EXPECT_EQ(gauge->value(), 0);
    EXPECT_EQ(line->text(), "Running");

    bool current = true;
    const bus::Progress progress = batch.Progress([&] { return current; });
    gauge->hide();
    progress(40);
    EXPECT_FALSE(gauge->isHidden()); // every step shows the gauge again
    EXPECT_EQ(gauge->value(), 40);
    current = false;
    progress(80);
    EXPECT_EQ(gauge->value(), 40);
    batch.Finish(true, [&] { return current; });
    EXPECT_EQ(line->text(), "Running");
    batch.Finish(true);
    EXPECT_EQ(line->text(), "Done.");
    batch.Finish(false);
    EXPECT_EQ(line->text(), "Failed.");

    // The texts come from the language file when they are shown.
    OpenLanguageText("[20091010]\n00001=Busy\n");
    batch.Start();
    EXPECT_EQ(line->text(), "Busy");
    batch.Hide();
    EXPECT_TRUE(gauge->isHidden());
    EXPECT_TRUE(line->isHidden());

    // Without a running text the line is cleared.
    page::TouchBatch quiet(page->Context(), gauge, line, &page::BatchTexts::WithoutRunning);
    line->setText("old");
    quiet.Start();
    EXPECT_TRUE(line->text().isEmpty());
    EXPECT_FALSE(line->isHidden());
}

TEST_F(TouchBatchKit, ARunConfirmedBatchEndsWithItsLineAndLeavesTheKindIdle) {
    page::TouchBatch batch(page->Context(), gauge, line);
    BusCloseFlags.BatchCancelZone = true; // idle
    // A list without rows is refused by the executor: the failure line.
    EXPECT_FALSE(batch.RunConfirmed(1, QString(), page->Guard()));
    EXPECT_EQ(line->text(), "Failed.");
    EXPECT_FALSE(gauge->isHidden());
    EXPECT_TRUE(BusCloseFlags.BatchCancelZone);
}

TEST_F(TouchBatchKit, AGuardThatNoLongerHoldsAfterTheTakeOverRunsNothing) {
    struct Case {
        const char* name;
        page::TouchBatch::Follow follow;
    };
    for (const Case& c : {Case{"WhileGuardHolds", page::TouchBatch::Follow::WhileGuardHolds},
                          Case{"ToTheEnd", page::TouchBatch::Follow::ToTheEnd}}) {
        SCOPED_TRACE(c.name);
        page::TouchBatch batch(page->Context(), gauge, line);
        batch.Hide();
        line->setText("earlier");
        int tile = 1;
        const page::PageGuard guard = page->Guard([&] { return tile; });
        // A batch of the kind is running: the touch takes it over, and the
        // tile shows something else once the take-over has waited.
        BusCloseFlags.BatchCancelMacro = false;
        QTimer::singleShot(0, page.get(), [&] { tile = 2; });
        EXPECT_FALSE(batch.RunConfirmed(2, QString(), guard, c.follow));
        EXPECT_EQ(line->text(), "earlier");
        EXPECT_TRUE(line->isHidden());
        EXPECT_TRUE(gauge->isHidden());
        EXPECT_TRUE(BusCloseFlags.BatchCancelMacro); // the kind is idle again
    }
}

TEST_F(PageKit, RegistryOpensByIdAndWalksDesigns) {
    registry.AddPage<ProbePage>(QStringLiteral("probe"));
    int other = 0;
    registry.Add(QStringLiteral("other"), [&](const page::PageContext&, QWidget*, const page::PageArgs& args) {
        other = args.toInt();
        return 5;
    });
    const page::PageContext context = Context();
    EXPECT_TRUE(context.HasPage("probe"));
    EXPECT_FALSE(context.HasPage("missing"));
    EXPECT_EQ(context.OpenPage("missing", nullptr), page::kPageMissing);
    EXPECT_EQ(context.OpenPage("other", nullptr, 9), 5);
    EXPECT_EQ(other, 9);

    // A modal page: loaded with its arguments, run, freed.
    QString loaded;
    QTimer::singleShot(0, [&] {
        auto* probe = dynamic_cast<ProbePage*>(QApplication::activeModalWidget());
        ASSERT_TRUE(probe);
        loaded = probe->steps.last();
        probe->accept();
    });
    EXPECT_EQ(context.OpenPage("probe", nullptr, 12), QDialog::Accepted);
    EXPECT_EQ(loaded, "load:12");

    const auto designs = registry.MakeDesigns(context);
    ASSERT_EQ(designs.size(), 1u); // the page registered without a design has none
    EXPECT_EQ(designs[0]->objectName(), "frmProbe");

    // A failing page is logged, not thrown through the caller.
    registry.Add(QStringLiteral("broken"), [](const page::PageContext&, QWidget*, const page::PageArgs&) -> int {
        throw std::runtime_error("broken page");
    });
    EXPECT_EQ(context.OpenPage("broken", nullptr), page::kPageMissing);

    int steps = 0;
    registry.AddShutdown([&] { ++steps; });
    registry.AddShutdown([] { throw std::runtime_error("no library"); });
    registry.AddShutdown([&] { ++steps; });
    registry.RunShutdown();
    EXPECT_EQ(steps, 2);
}

// ---- Shared touch controls ----------------------------------------------------------

TEST(TilePager, PagesSlotsAndPageOf) {
    const ui::TilePager pager{4};
    EXPECT_EQ(pager.PageCount(0), 0);
    EXPECT_EQ(pager.PageCount(4), 1);
    EXPECT_EQ(pager.PageCount(5), 2);
    EXPECT_EQ(pager.PageOf(4), 1);
    EXPECT_EQ(pager.PageOf(5), 2);
    EXPECT_TRUE(pager.OnPage(5, 2));
    EXPECT_FALSE(pager.OnPage(4, 2));
    EXPECT_FALSE(pager.OnPage(9, 2));
    EXPECT_EQ(pager.Slot(5, 2), 0);
    EXPECT_EQ(pager.Slot(8, 2), 3);
}

TEST(BusyCursor, RestoresAtScopeEndOrWhenTheEventLoopRuns) {
    ASSERT_FALSE(QApplication::overrideCursor());
    {
        const ui::BusyCursor busy;
        ASSERT_TRUE(QApplication::overrideCursor());
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QCoreApplication::processEvents();
        EXPECT_TRUE(QApplication::overrideCursor()); // a handler's hourglass stays while it runs
    }
    EXPECT_FALSE(QApplication::overrideCursor());
    {
        const ui::BusyCursor busy(ui::BusyCursor::Until::EventLoop);
        EXPECT_TRUE(QApplication::overrideCursor());
        QCoreApplication::processEvents(); // the page's own loop runs: the hourglass ends
        EXPECT_FALSE(QApplication::overrideCursor());
    }
    EXPECT_FALSE(QApplication::overrideCursor()); // restored exactly once
}

TEST(Controls, TagsAndLooks) {
    QWidget parent;
    QLabel* label = ui::MakeLabel(&parent, "lblX", {1, 2, 3, 4}, ui::CaptionLook(), "x");
    EXPECT_EQ(ui::Tag(label), 0);
    ui::SetTag(label, 42);
    EXPECT_EQ(ui::Tag(label), 42);
    EXPECT_EQ(ui::Tag(nullptr), 0);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0xBF, 0x97, 0x3C));
    EXPECT_EQ(label->font().pointSize(), 10);
    EXPECT_EQ(label->geometry(), QRect(1, 2, 3, 4));
}

} // namespace
