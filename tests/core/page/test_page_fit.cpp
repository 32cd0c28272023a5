// A page on screens other than the 1024x768 design: its texts scale with it
// and still fit their places, its small touch controls take the presses
// around them (the nearest wins, a neighbour keeps its own), and a page
// without a design-position file is scaled all the same.
#include "tests/support/harness.h"

#include "core/page/page.h"
#include "core/ui/controls.h"
#include "core/ui/form_layout.h"
#include "core/ui/ini_file.h"
#include "core/ui/skin_colours.h"
#include "core/ui/ui_state.h"
#include "core/ui/up_down.h"
#include "core/ui/widgets.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <cmath>
#include <map>

namespace {

// A keypad as the security page has it, small arrows with neighbours, an
// up-down control and a small caption that clicks.
class FitPage : public page::Page {
  public:
    explicit FitPage(const page::PageContext& context, QWidget* parent = nullptr)
        : page::Page(context, QStringLiteral("frmFit"), page::Chrome::FullPage(), parent) {
        Build();
    }

    std::map<QString, int> clicks;
    int pressed = 0, released = 0;
    std::vector<ui::TUpDown::Button> upDown;
    std::vector<std::pair<ui::TImage*, QLabel*>> keys;
    QLabel* lblLong = nullptr;

  protected:
    void CreateControls() override {
        QFrame* pan = ui::MakePanel(this, "panKeys", {176, 80, 250, 350});
        for (int digit = 0; digit <= 9; ++digit) {
            const int cell = digit == 0 ? 11 : digit - 1;
            AddKey(pan, QString::number(digit), {15 + (cell % 3) * 75, 66 + (cell / 3) * 70, 70, 64});
        }
        AddKey(pan, QStringLiteral("Clear"), {15, 276, 145, 64});
        lblLong = ui::MakeLabel(this, "lblLong", {300, 560, 150, 24}, ui::CaptionLook(),
                                QStringLiteral("Schedule of appliance"));

        Clickable(ui::MakeImage(this, "imgArrow", {40, 300, 20, 20}));
        Clickable(ui::MakeImage(this, "imgNeighbour", {66, 280, 80, 60}));
        ui::MakeLabel(this, "lblNote", {40, 326, 60, 20}, ui::TextLook(12), QStringLiteral("note"));
        Clickable(ui::MakeImage(this, "imgLeft", {40, 420, 20, 20}));
        Clickable(ui::MakeImage(this, "imgRight", {76, 420, 20, 20}));
        auto* ud = new ui::TUpDown(this);
        ud->setObjectName("udLevel");
        ud->setGeometry(60, 500, 30, 56);
        ud->SetRange(0, 100);
        ud->SetPosition(50);
        connect(ud, &ui::TUpDown::clicked, this, [this](ui::TUpDown::Button b) { upDown.push_back(b); });
        QLabel* more =
            ui::MakeLabel(this, "lblMore", {150, 520, 40, 16}, ui::TextLook(12), QStringLiteral("more"));
        connect(new ui::ClickRelay(more), &ui::ClickRelay::clicked, this, [this] { ++clicks["lblMore"]; });
        // A list beside a small arrow (made after it, so in front of it):
        // its rows are its own.
        ui::TListView* list = ui::MakeReportList(this, "lsvRows", {326, 490, 100, 60});
        list->setHeaderHidden(true);
        list->setColumnCount(1);
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{"row"}));
        Clickable(ui::MakeImage(this, "imgListArrow", {300, 500, 20, 20}));
    }

  private:
    void AddKey(QWidget* pan, const QString& text, const QRect& place) {
        ui::TImage* key = ui::MakeImage(pan, "imgKey" + text, place);
        QLabel* caption =
            ui::MakeLabel(pan, "lblKey" + text, place, ui::TextLook(26, true, Qt::AlignCenter), text);
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        Clickable(key);
        keys.emplace_back(key, caption);
    }
    void Clickable(ui::TImage* image) {
        connect(image, &ui::TImage::clicked, this, [this, image] { ++clicks[image->objectName()]; });
        connect(image, &ui::TImage::pressed, this, [this] { ++pressed; });
        connect(image, &ui::TImage::released, this, [this] { ++released; });
    }
};

struct Screen {
    int w, h;
};
const Screen kScreens[] = {{800, 480}, {1024, 768}, {1920, 1080}};

class PageFit : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        OpenLanguageText("[Public]\n00002=Back\n");
    }

    std::unique_ptr<FitPage> Open(const Screen& s) {
        ui::SetScreenSizeOverride(QSize(s.w, s.h));
        fx = float(s.w) / 1024.0f;
        fy = float(s.h) / 768.0f;
        auto page = std::make_unique<FitPage>(Context());
        ShowActive(page.get());
        page->setGeometry(0, 0, s.w, s.h); // the whole screen takes touches
        return page;
    }
    // A point of the design on the screen.
    QPoint At(int x, int y) const { return QPoint(ui::ScaleDesignValue(x, fx), ui::ScaleDesignValue(y, fy)); }
    // A press and a release of a finger, through the window as on the panel.
    static void Touch(QWidget* page, QPoint down, std::optional<QPoint> up = {}) {
        QTest::mousePress(page->windowHandle(), Qt::LeftButton, {}, down);
        QTest::mouseRelease(page->windowHandle(), Qt::LeftButton, {}, up.value_or(down));
    }

    float fx = 1, fy = 1;
};

TEST_F(PageFit, TextsScaleWithThePageAndFitTheirPlaces) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        auto page = Open(s);
        const float factor = std::min(fx, fy);
        EXPECT_FLOAT_EQ(ui::FontScaleOf(page.get()), factor);
        for (const auto& [key, caption] : page->keys) {
            SCOPED_TRACE(caption->text().toStdString());
            EXPECT_EQ(caption->font().pixelSize(), int(std::floor(26 * factor + 1e-6)));
            const QFontMetrics metrics(caption->font());
            EXPECT_LE(metrics.horizontalAdvance(caption->text()), caption->width());
            EXPECT_LE(metrics.height(), caption->height());
            // The caption lies on its key, not beside or below it.
            EXPECT_TRUE(key->geometry().contains(caption->geometry()))
                << caption->geometry().y() << "+" << caption->height() << " on " << key->geometry().y() << "+"
                << key->height();
        }
        for (QLabel* caption : {page->lblLong, page->lblBack}) {
            SCOPED_TRACE(caption->objectName().toStdString());
            EXPECT_DOUBLE_EQ(caption->font().pointSizeF(), 10 * double(factor));
            const QFontMetrics metrics(caption->font());
            EXPECT_LE(metrics.horizontalAdvance(caption->text()), caption->width());
            EXPECT_LE(metrics.height(), caption->height());
        }
        EXPECT_DOUBLE_EQ(page->memo->font().pointSizeF(), 10 * double(factor)); // from the page's Arial 10
    }
}

TEST_F(PageFit, SmallControlsTakeThePressesAroundThemAndNeighboursKeepTheirs) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        auto page = Open(s);
        auto& clicks = page->clicks;

        // 10 design pixels left of the 20x20 arrow, on the background.
        Touch(page.get(), At(30, 310));
        EXPECT_EQ(clicks["imgArrow"], 1);
        EXPECT_EQ(page->pressed, 1);
        EXPECT_EQ(page->released, 1);
        // Its neighbour, within the arrow's area but its own: the neighbour's.
        Touch(page.get(), At(68, 310));
        EXPECT_EQ(clicks["imgNeighbour"], 1);
        EXPECT_EQ(clicks["imgArrow"], 1);
        // A caption beside it stays a caption (a page may watch it).
        Touch(page.get(), At(50, 328));
        EXPECT_EQ(clicks["imgArrow"], 1);
        // Beyond the area: nothing.
        Touch(page.get(), At(10, 310));
        EXPECT_EQ(clicks["imgArrow"], 1);

        // Two arrows 16 pixels apart: the nearer one wins.
        Touch(page.get(), At(66, 430));
        EXPECT_EQ(clicks["imgLeft"], 1);
        EXPECT_EQ(clicks["imgRight"], 0);
        Touch(page.get(), At(71, 430));
        EXPECT_EQ(clicks["imgLeft"], 1);
        EXPECT_EQ(clicks["imgRight"], 1);

        // A release inside the area clicks, one beyond it does not, whether
        // the press landed near the arrow or on it.
        Touch(page.get(), At(30, 310), At(30, 370));
        EXPECT_EQ(clicks["imgArrow"], 1);
        EXPECT_EQ(page->released, page->pressed);
        Touch(page.get(), At(50, 310), At(32, 312));
        EXPECT_EQ(clicks["imgArrow"], 2);
        Touch(page.get(), At(50, 310), At(50, 370));
        EXPECT_EQ(clicks["imgArrow"], 2);

        // The dimmer's arrows (30x56): beside the lower half is down, beside
        // the upper half up.
        Touch(page.get(), At(95, 545));
        Touch(page.get(), At(55, 505));
        EXPECT_EQ(page->upDown,
                  (std::vector<ui::TUpDown::Button>{ui::TUpDown::Button::Down, ui::TUpDown::Button::Up}));

        // A small caption that clicks takes the presses around it too.
        Touch(page.get(), At(170, 546));
        EXPECT_EQ(clicks["lblMore"], 1);

        // A list's rows are the list's, even within an arrow's area.
        auto* list = Find<ui::TListView>(page.get(), "lsvRows");
        Touch(page.get(), At(328, 495));
        EXPECT_EQ(clicks["imgListArrow"], 0);
        EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
        Touch(page.get(), At(290, 510));
        EXPECT_EQ(clicks["imgListArrow"], 1);

        // A press on a key's caption is its key's; keys larger than the
        // minimum take no more than their own place (the gap between two).
        Touch(page.get(), At(176 + 15 + 35, 80 + 66 + 32));
        EXPECT_EQ(clicks["imgKey1"], 1);
        Touch(page.get(), At(176 + 15 + 72, 80 + 66 + 32));
        EXPECT_EQ(clicks["imgKey1"], 1);
        EXPECT_EQ(clicks["imgKey2"], 0);
    }
}

// Without a design-position file the page is scaled from its built places as
// it would be from its file, with the skin's colour behind it.
TEST_F(PageFit, APageWithoutItsDesignFileIsScaledAndSkinColoured) {
    SkinState.BackgroundColor = 0x00B27021;                           // $00BBGGRR
    const QColor skin = ui::CaptionSurface(QColor(0x21, 0x70, 0xB2)); // its deep shade
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        QFile::remove(Path("FormsDesignPosition/frmFit.ini"));
        auto built = Open(s);
        EXPECT_EQ(built->size(), QSize(s.w, s.h));
        EXPECT_EQ(built->imgBack->geometry(),
                  QRect(At(904, 650), QSize(ui::ScaleDesignValue(100, fx), ui::ScaleDesignValue(76, fy))));
        EXPECT_EQ(built->imgBG->size(), QSize(s.w, s.h));
        EXPECT_EQ(built->palette().color(QPalette::Window), skin);
        EXPECT_EQ(built->memo->palette().color(QPalette::Base), skin);
        EXPECT_EQ(Find<QFrame>(built.get(), "panKeys")->palette().color(QPalette::Window), skin);

        // The same page with its file (written from the design) looks the same.
        {
            ui::SetScreenSizeOverride(QSize(1024, 768));
            FitPage design(Context());
            const support::TestsOwnWrite own;
            ASSERT_TRUE(ui::SaveFormDesignPosition(&design, Path("FormsDesignPosition")));
        }
        auto installed = Open(s);
        for (QWidget* w : built->findChildren<QWidget*>()) {
            // (Qt's inner widgets share their names.)
            if (w->objectName().isEmpty() || w->objectName().startsWith("qt_")) continue;
            QWidget* twin = Find(installed.get(), w->objectName());
            ASSERT_TRUE(twin);
            EXPECT_EQ(twin->geometry(), w->geometry()) << w->objectName().toStdString();
            EXPECT_EQ(twin->font(), w->font()) << w->objectName().toStdString();
        }
    }
}

// The design-position files hold the 1024x768 design whatever screen the
// pages were laid out on when they were written (the generator runs on any).
TEST_F(PageFit, DesignFilesAreWrittenInDesignPixelsOnAnyScreen) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        for (const bool fromFile : {false, true}) {
            if (!fromFile) QFile::remove(Path("FormsDesignPosition/frmFit.ini"));
            ui::SetScreenSizeOverride(QSize(s.w, s.h));
            FitPage page(Context()); // laid out for the screen
            ASSERT_TRUE(ui::SaveFormDesignPosition(&page, Path("FormsDesignPosition")));
            const ui::IniFile ini(Path("FormsDesignPosition/frmFit.ini"));
            EXPECT_EQ(ini.ReadString("imgBG", "width"), "1024") << fromFile;
            EXPECT_EQ(ini.ReadString("imgBG", "height"), "768") << fromFile;
            EXPECT_EQ(ini.ReadString("imgBack", "left"), "904") << fromFile;
            EXPECT_EQ(ini.ReadString("imgArrow", "top"), "300") << fromFile;
            EXPECT_EQ(ini.ReadString("lblLong", "width"), "150") << fromFile;
        }
    }
}

} // namespace
