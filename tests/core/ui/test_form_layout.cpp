#include "core/data/data_root.h"
#include "core/ui/controls.h"
#include "core/ui/form_layout.h"
#include "core/ui/ini_file.h"
#include "core/ui/selection_frame.h"
#include "core/ui/skin_colours.h"
#include "core/ui/touch_tabs.h"
#include "core/ui/ui_state.h"
#include "core/ui/widgets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace {

void WriteAll(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

QByteArray Block(const char* name, int l, int t, int w, int h) {
    return QStringLiteral("[%1]\r\nleft=%2\r\ntop=%3\r\nwidth=%4\r\nheight=%5\r\nclassname=T\r\n\r\n")
        .arg(name)
        .arg(l)
        .arg(t)
        .arg(w)
        .arg(h)
        .toUtf8();
}

class LayoutTest : public support::Harness {
  protected:
    QWidget form;
    ui::TImage* imgA = new ui::TImage(&form);
    QLabel* lblB = new QLabel("caption", &form);
    QLineEdit* edtC = new QLineEdit(&form);
    ui::TStaticText* stD = new ui::TStaticText("static", &form);
    QPushButton* btnE = new QPushButton("button", &form);

    void SetUp() override {
        Harness::SetUp();
        form.setObjectName("frmLayout");
        imgA->setObjectName("imgA");
        lblB->setObjectName("lblB");
        edtC->setObjectName("edtC");
        stD->setObjectName("stD");
        btnE->setObjectName("btnE");
        for (QWidget* w : std::initializer_list<QWidget*>{imgA, lblB, edtC, stD, btnE})
            w->setGeometry(1, 2, 30, 40);
    }
    void WriteDesign(const QByteArray& body) {
        WriteAll(dir.filePath("FormsDesignPosition/frmLayout.ini"), "FormName=frmLayout\r\n" + body);
    }
};

struct ScaleCase {
    int screenW, screenH, left, top, width, height;
    QRect expected;
};

TEST_F(LayoutTest, ScalesToTheScreenWithHalvesToEven) {
    const ScaleCase cases[] = {
        {1280, 1024, 100, 100, 200, 50, QRect(125, 133, 250, 67)},
        {1024, 768, 100, 100, 200, 50, QRect(100, 100, 200, 50)},
        {1280, 960, 10, 10, 2, 6, QRect(12, 12, 2, 8)}, // 12.5 -> 12, 2.5 -> 2, 7.5 -> 8
        {1280, 960, 14, 14, 2, 6, QRect(18, 18, 2, 8)}, // 17.5 -> 18
        {800, 600, 1024, 768, 512, 384, QRect(800, 600, 400, 300)},
    };
    for (const auto& c : cases) {
        ui::SetScreenSizeOverride(QSize(c.screenW, c.screenH));
        WriteDesign(Block("edtC", c.left, c.top, c.width, c.height));
        ui::ApplyFormDesignPosition(&form);
        EXPECT_EQ(edtC->geometry(), c.expected) << c.screenW << "x" << c.screenH << " " << c.left;
    }
    EXPECT_EQ(ui::ScaleDesignValue(10, 1.25f), 12);
    EXPECT_EQ(ui::ScaleDesignValue(11, 1.25f), 14); // 13.75
}

TEST_F(LayoutTest, ClassRulesForImagesLabelsStaticTextsAndButtons) {
    ui::SetScreenSizeOverride(QSize(1024, 768));
    lblB->setProperty("autoSize", true);
    WriteDesign(Block("imgA", 10, 20, 30, 40) + Block("lblB", 50, 60, 70, 80) + Block("stD", 5, 6, 7, 8) +
                Block("btnE", 9, 9, 9, 9));
    imgA->SetAutoSize(true);
    ui::ApplyFormDesignPosition(&form);
    EXPECT_EQ(imgA->geometry(), QRect(10, 20, 30, 40));
    EXPECT_TRUE(imgA->Stretch());
    EXPECT_FALSE(imgA->AutoSize());
    EXPECT_EQ(lblB->geometry(), QRect(50, 60, 30, 40)); // sizes itself: only moved
    EXPECT_EQ(stD->geometry(), QRect(5, 6, 30, 40));    // static text keeps its size
    EXPECT_EQ(btnE->geometry(), QRect(1, 2, 30, 40));   // buttons are not moved
    EXPECT_EQ(edtC->geometry(), QRect(1, 2, 30, 40));   // no section: where it was built
    EXPECT_EQ(lblB->font().family(), "Arial");

    lblB->setProperty("autoSize", false);
    ui::ApplyFormDesignPosition(&form);
    // Its text scales with the page, so its box does too.
    EXPECT_EQ(lblB->geometry(), QRect(50, 60, 70, 80));
}

// A control the file has no section for (added to the page after its file
// was written) is shown where it was built, scaled as without a file, also
// when laid out again; a section without a value still places at zero.
TEST_F(LayoutTest, AControlTheFileDoesNotKnowStaysWhereItWasBuilt) {
    ui::SetScreenSizeOverride(QSize(2048, 1536));
    WriteDesign(Block("imgA", 10, 20, 30, 40) + "[lblB]\r\nclassname=TLabel\r\n\r\n");
    for (int pass = 0; pass < 2; ++pass) {
        ui::ApplyFormDesignPosition(&form);
        EXPECT_EQ(imgA->geometry(), QRect(20, 40, 60, 80)) << pass;
        EXPECT_EQ(edtC->geometry(), QRect(2, 4, 60, 80)) << pass;
        EXPECT_EQ(lblB->geometry(), QRect(0, 0, 0, 0)) << pass;
    }
}

TEST_F(LayoutTest, PanelsTakeTheSkinColourAndTabPagesStayWithTheirControl) {
    ui::SetScreenSizeOverride(QSize(1024, 768));
    SkinState.BackgroundColor = 0x001F23D9; // red skin, $00BBGGRR
    auto* panel = new QFrame(&form);
    panel->setObjectName("panTop");
    auto* holder = new QWidget(&form);
    holder->setObjectName("panHolder");
    auto* tabs = new QTabWidget(&form);
    tabs->setObjectName("pgcMain");
    auto* page = new QWidget;
    page->setObjectName("tabFirst");
    tabs->addTab(page, "First");
    auto* bar = new QTabBar(&form); // a bar switching panels of the form's own
    bar->setObjectName("pgcOwn");
    bar->addTab("One");
    WriteDesign(Block("panTop", 1, 2, 3, 4) + Block("panHolder", 5, 6, 7, 8) +
                Block("pgcMain", 10, 10, 300, 200) + Block("tabFirst", 0, 0, 1, 1) +
                Block("pgcOwn", 10, 220, 300, 30));
    ui::ApplyFormDesignPosition(&form);
    EXPECT_EQ(ui::ControlClassOf(panel), ui::ControlClass::Panel);
    EXPECT_EQ(ui::ControlClassOf(page), ui::ControlClass::TabSheet);
    EXPECT_EQ(ui::ControlClassOf(bar), ui::ControlClass::PageControl);
    EXPECT_EQ(ui::ControlClassOf(tabs->findChild<QTabBar*>()), ui::ControlClass::None);
    EXPECT_EQ(bar->geometry(), QRect(10, 220, 300, 30));
    EXPECT_EQ(panel->geometry(), QRect(1, 2, 3, 4));
    EXPECT_EQ(holder->geometry(), QRect(5, 6, 7, 8));
    EXPECT_EQ(tabs->geometry(), QRect(10, 10, 300, 200));
    // The red skin's deep shade, with white text.
    EXPECT_EQ(panel->palette().color(QPalette::Window), ui::CaptionSurface(QColor(0xD9, 0x23, 0x1F)));
    EXPECT_EQ(panel->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_TRUE(panel->autoFillBackground());
    EXPECT_NE(page->size(), QSize(1, 1));
}

// The controls of tab sheets designed for a lower tab row than a finger's
// are scaled to the height the sheets have under the finger-high row, on
// every screen and however often the layout runs; a tab widget whose sheets
// hold their controls, and the controls beside it, take the form's factor.
TEST_F(LayoutTest, TabSheetControlsFitUnderAFingerHighTabRow) {
    const auto sheetOf = [](ui::TouchTabWidget* tabs, const char* name) {
        auto* sheet = new QWidget;
        sheet->setObjectName(name);
        tabs->addTab(sheet, name);
        return sheet;
    };
    auto* low = new ui::TouchTabWidget(&form); // 300 high: its sheets about 254
    low->setObjectName("pgcLow");
    low->setGeometry(10, 10, 500, 300);
    QWidget* lowFirst = sheetOf(low, "tabLowFirst");
    QWidget* lowSecond = sheetOf(low, "tabLowSecond");
    QFrame* panel = ui::MakePanel(lowFirst, "panRows", {8, 8, 480, 262}); // designed for a 24 px row
    QFrame* inner = ui::MakePanel(panel, "panArrows", {0, 222, 100, 40}); // on the panel's bottom
    QFrame* small = ui::MakePanel(lowSecond, "panSmall", {8, 8, 100, 100});
    auto* roomy = new ui::TouchTabWidget(&form);
    roomy->setObjectName("pgcRoomy");
    roomy->setGeometry(520, 10, 400, 300);
    QFrame* fits = ui::MakePanel(sheetOf(roomy, "tabRoomy"), "panFits", {8, 8, 380, 200});
    QFrame* beside = ui::MakePanel(&form, "panBeside", {10, 320, 500, 60});
    form.resize(1024, 768);
    form.show();
    const struct {
        QSize screen;
        QRect fits, beside; // the form's factors
    } screens[] = {{{800, 480}, {6, 5, 297, 125}, {8, 200, 391, 38}},
                   {{1024, 768}, {8, 8, 380, 200}, {10, 320, 500, 60}},
                   {{1920, 1080}, {15, 11, 712, 281}, {19, 450, 938, 84}}};
    for (const auto& sc : screens)
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(testing::Message() << sc.screen.width() << "x" << sc.screen.height() << " " << pass);
            ui::SetScreenSizeOverride(sc.screen);
            ui::ApplyFormDesignPosition(&form);
            QCoreApplication::processEvents();
            const int room = lowFirst->height();
            ASSERT_GT(room, 0);
            // (The one pixel of rounding of a place and a size scaled each on its own.)
            EXPECT_LE(panel->geometry().bottom(), room);
            EXPECT_GE(panel->geometry().bottom(), room - 2); // squeezed no more than needed
            EXPECT_LE(inner->geometry().bottom(), panel->height());
            EXPECT_LE(small->geometry().bottom(), room);
            EXPECT_EQ(fits->geometry(), sc.fits);
            EXPECT_EQ(beside->geometry(), sc.beside);
        }
}

TEST_F(LayoutTest, FirstBadValueStopsTheLoop) {
    ui::SetScreenSizeOverride(QSize(1024, 768));
    WriteDesign(Block("imgA", 10, 20, 30, 40) + Block("lblB", 50, 60, 70, 80) +
                "[edtC]\r\nleft=abc\r\ntop=1\r\nwidth=1\r\nheight=1\r\n" + Block("stD", 5, 6, 7, 8));
    ui::ApplyFormDesignPosition(&form);
    EXPECT_EQ(imgA->geometry(), QRect(10, 20, 30, 40));
    EXPECT_EQ(lblB->geometry(), QRect(50, 60, 70, 80));
    EXPECT_EQ(edtC->geometry(), QRect(1, 2, 30, 40));
    EXPECT_EQ(stD->geometry(), QRect(1, 2, 30, 40));
}

// Without a design-position file the places the controls were built at are
// the design: scaled as a file's would be, once however often the layout runs.
TEST_F(LayoutTest, NoFileScalesTheBuiltPlacesOnceWithTheSkinColour) {
    ui::SetScreenSizeOverride(QSize(1280, 1024));
    SkinState.CursorValue = -1;
    SkinState.BackgroundColor = 0x00B27021; // $00BBGGRR
    auto* panel = new QFrame(&form);
    panel->setObjectName("panTop");
    panel->setGeometry(100, 100, 200, 50);
    form.setCursor(Qt::WaitCursor);
    form.resize(400, 300); // a dialog: scaled with its controls
    for (int pass = 0; pass < 2; ++pass) {
        ui::ApplyFormDesignPosition(&form);
        EXPECT_EQ(panel->geometry(), QRect(125, 133, 250, 67)) << pass;
        EXPECT_EQ(edtC->geometry(), QRect(1, 3, 38, 53)) << pass; // 1.25, 2.67, 37.5, 53.3
        EXPECT_EQ(lblB->geometry(), QRect(1, 3, 38, 53)) << pass; // a caption's box too
        EXPECT_EQ(stD->geometry(), QRect(1, 3, 30, 40)) << pass;  // static text: moved only
        EXPECT_EQ(btnE->geometry(), QRect(1, 2, 30, 40)) << pass; // buttons are not ours
        EXPECT_EQ(form.size(), QSize(500, 400)) << pass;
    }
    EXPECT_EQ(form.cursor().shape(), Qt::BlankCursor);
    const QColor blue = ui::CaptionSurface(QColor(0x21, 0x70, 0xB2));
    EXPECT_EQ(panel->palette().color(QPalette::Window), blue);
    EXPECT_EQ(form.palette().color(QPalette::Window), blue);
    EXPECT_TRUE(form.autoFillBackground());
    EXPECT_NE(edtC->palette().color(QPalette::Base), blue); // fields keep theirs

    // A new skin is taken when laid out again; a panel the page coloured
    // itself (a colour swatch) keeps its colour.
    auto* swatch = new QFrame(&form);
    swatch->setObjectName("panSwatch");
    QPalette own = swatch->palette();
    own.setColor(QPalette::Window, Qt::magenta);
    swatch->setPalette(own);
    SkinState.BackgroundColor = 0x001F23D9;
    ui::ApplyFormDesignPosition(&form);
    EXPECT_EQ(panel->palette().color(QPalette::Window), ui::CaptionSurface(QColor(0xD9, 0x23, 0x1F)));
    EXPECT_EQ(swatch->palette().color(QPalette::Window), QColor(Qt::magenta));
}

// Fonts scale with the smaller of the two factors, from the size the control
// was built with, however often and on whatever screens the form is laid out.
TEST_F(LayoutTest, FontsScaleOnceWithTheSmallerFactor) {
    form.setFont(QFont("Arial", 10));
    QFont digits("Arial");
    digits.setPixelSize(26);
    digits.setBold(true);
    lblB->setFont(digits);
    edtC->setFont(QFont("Arial", 14));
    auto* inherits = new QLabel("inherits", &form); // no font of its own
    inherits->setObjectName("lblInherits");
    const struct {
        int w, h;
        int pixels; // 26 px scaled, rounded down
        double factor;
    } screens[] = {
        {800, 480, 16, 0.625}, {1024, 768, 26, 1.0}, {1920, 1080, 36, 1.40625}, {1280, 1024, 32, 1.25}};
    for (const auto& sc : screens) {
        ui::SetScreenSizeOverride(QSize(sc.w, sc.h));
        for (int pass = 0; pass < 2; ++pass) {
            ui::ApplyFormDesignPosition(&form);
            EXPECT_EQ(lblB->font().pixelSize(), sc.pixels) << sc.w << "x" << sc.h;
            EXPECT_TRUE(lblB->font().bold());
            EXPECT_DOUBLE_EQ(edtC->font().pointSizeF(), 14 * sc.factor) << sc.w << "x" << sc.h;
            EXPECT_DOUBLE_EQ(form.font().pointSizeF(), 10 * sc.factor) << sc.w << "x" << sc.h;
            EXPECT_DOUBLE_EQ(inherits->font().pointSizeF(), 10 * sc.factor) << sc.w << "x" << sc.h;
            EXPECT_FLOAT_EQ(ui::FontScaleOf(lblB), float(sc.factor));
        }
    }

    // A look applied after the layout (a caption re-styled at run time) is
    // scaled from its own design size; so is a size the page sets itself.
    ui::SetScreenSizeOverride(QSize(1920, 1080));
    ui::ApplyFormDesignPosition(&form);
    ui::ApplyLook(lblB, ui::TextLook(20, true));
    EXPECT_EQ(lblB->font().pixelSize(), 28); // 28.1
    ui::ApplyFormDesignPosition(&form);
    EXPECT_EQ(lblB->font().pixelSize(), 28);
    edtC->setFont(QFont("Arial", 16));
    ui::ApplyFormDesignPosition(&form);
    EXPECT_DOUBLE_EQ(edtC->font().pointSizeF(), 16 * 1.40625);
    ui::SetScreenSizeOverride(QSize(800, 480));
    ui::ApplyFormDesignPosition(&form);
    EXPECT_EQ(lblB->font().pixelSize(), 12); // 12.5
    EXPECT_DOUBLE_EQ(edtC->font().pointSizeF(), 10.0);
    EXPECT_EQ(ui::ScaledFont(digits, 0.01f).pixelSize(), 1); // never below a pixel
}

TEST_F(LayoutTest, SaveWritesBlocksThatApplyBack) {
    auto* spin = new QSpinBox(&form); // its inner edit is not written
    spin->setObjectName("spnF");
    spin->setGeometry(3, 4, 50, 20);
    imgA->setGeometry(11, 22, 33, 44);
    const QString folder = dir.filePath("out");
    ASSERT_TRUE(ui::SaveFormDesignPosition(&form, folder));
    const ui::IniFile ini(folder + "/frmLayout.ini");
    EXPECT_EQ(ini.ReadString("", "FormName"), "frmLayout");
    EXPECT_EQ(ini.ReadString("imgA", "classname"), "TImage");
    EXPECT_EQ(ini.ReadString("imgA", "width"), "33");
    EXPECT_EQ(ini.ReadString("spnF", "classname"), "TUpDown");
    EXPECT_FALSE(ini.SectionExists("btnE"));
    EXPECT_EQ(ini.ReadSections().filter("qt_").size(), 0);

    // All named top-level forms at once.
    const QString all = dir.filePath("all");
    ASSERT_TRUE(ui::SaveFormsDesignPosition(all));
    EXPECT_TRUE(QFile::exists(all + "/frmLayout.ini"));

    imgA->setGeometry(0, 0, 1, 1);
    ui::SetScreenSizeOverride(QSize(1024, 768));
    ui::ApplyFormDesignPositionFile(&form, folder + "/frmLayout.ini");
    EXPECT_EQ(imgA->geometry(), QRect(11, 22, 33, 44));
    EXPECT_EQ(spin->geometry(), QRect(3, 4, 50, 20));
}

TEST_F(LayoutTest, ScreenSizeSeamAndTabPainting) {
    ui::SetScreenSizeOverride(QSize(640, 480));
    EXPECT_EQ(ui::ScreenSize(), QSize(640, 480));
    EXPECT_FALSE(ui::IsWow64());

    SkinState.BackgroundColor = 0x00B27021; // $00BBGGRR
    QImage canvas(20, 10, QImage::Format_RGB32);
    {
        QPainter p(&canvas);
        ui::DrawTabCaption(p, QRect(0, 0, 10, 10), true);
        EXPECT_TRUE(p.font().bold() && p.font().italic());
        EXPECT_EQ(p.pen().color(), QColor(0xB0, 0x10, 0x10));
        ui::DrawTabCaption(p, QRect(10, 0, 10, 10), false);
        EXPECT_FALSE(p.font().bold());
    }
    EXPECT_EQ(canvas.pixelColor(2, 2), QColor(255, 255, 0));
    EXPECT_EQ(canvas.pixelColor(12, 2), ui::CaptionSurface(QColor(0x21, 0x70, 0xB2)));
}

// On any screen a full-screen page fills it, and a proportional picture is
// drawn undistorted in the middle of its place and framed where it is drawn.
TEST_F(LayoutTest, FullScreenPagesFillTheScreenAndPicturesKeepTheirShape) {
    ui::SetScreenSizeOverride(QSize(1024, 600));
    ui::SetupFullScreenForm(&form);
    form.resize(1024, 768); // the design's size, as the pages build themselves
    WriteDesign(Block("imgA", 100, 100, 96, 90));
    ui::ApplyFormDesignPosition(&form);
    EXPECT_EQ(form.size(), QSize(1024, 600));
    EXPECT_EQ(imgA->geometry(), QRect(100, 78, 96, 70));

    QImage square(96, 96, QImage::Format_RGB32);
    square.fill(Qt::red);
    imgA->SetPicture(square);
    EXPECT_EQ(imgA->PictureRect(), QRect(0, 0, 96, 70)); // stretched: the whole place
    imgA->SetProportional(true);
    EXPECT_EQ(imgA->PictureRect(), QRect(13, 0, 70, 70));
    const QImage shown = imgA->grab().toImage();
    EXPECT_EQ(shown.pixelColor(48, 35), QColor(Qt::red));
    EXPECT_NE(shown.pixelColor(5, 35), QColor(Qt::red)); // beside the picture: not painted

    ui::SelectionFrame frame(&form, "left", "right", "top", "bottom");
    frame.Show(imgA);
    EXPECT_EQ(frame.Left()->geometry(), QRect(100 + 13 - 2, 78 - 2, 2, 74));
    EXPECT_EQ(frame.Top()->geometry(), QRect(100 + 13 - 2, 78 - 2, 74, 2));
}

} // namespace
