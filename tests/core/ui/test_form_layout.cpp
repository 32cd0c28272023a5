#include "core/ui/ui_state.h"
#include "core/data/data_root.h"
#include "core/ui/form_layout.h"
#include "core/ui/ini_file.h"
#include "core/ui/selection_frame.h"
#include "core/ui/widgets.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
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
    EXPECT_EQ(edtC->geometry(), QRect(0, 0, 0, 0));     // no section: all zero
    EXPECT_EQ(lblB->font().family(), "Arial");

    lblB->setProperty("autoSize", false);
    ui::ApplyFormDesignPosition(&form);
    EXPECT_EQ(lblB->geometry(), QRect(50, 60, 70, 40)); // width only, height kept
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
    WriteDesign(Block("panTop", 1, 2, 3, 4) + Block("panHolder", 5, 6, 7, 8) +
                Block("pgcMain", 10, 10, 300, 200) + Block("tabFirst", 0, 0, 1, 1));
    ui::ApplyFormDesignPosition(&form);
    EXPECT_EQ(ui::ControlClassOf(panel), ui::ControlClass::Panel);
    EXPECT_EQ(ui::ControlClassOf(page), ui::ControlClass::TabSheet);
    EXPECT_EQ(panel->geometry(), QRect(1, 2, 3, 4));
    EXPECT_EQ(holder->geometry(), QRect(5, 6, 7, 8));
    EXPECT_EQ(tabs->geometry(), QRect(10, 10, 300, 200));
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(0xD9, 0x23, 0x1F));
    EXPECT_TRUE(panel->autoFillBackground());
    EXPECT_NE(page->size(), QSize(1, 1));
}

TEST_F(LayoutTest, FirstBadValueStopsTheLoop) {
    ui::SetScreenSizeOverride(QSize(1024, 768));
    WriteDesign(Block("imgA", 10, 20, 30, 40) + Block("lblB", 50, 60, 70, 80) +
                "[edtC]\r\nleft=abc\r\ntop=1\r\nwidth=1\r\nheight=1\r\n" + Block("stD", 5, 6, 7, 8));
    ui::ApplyFormDesignPosition(&form);
    EXPECT_EQ(imgA->geometry(), QRect(10, 20, 30, 40));
    EXPECT_EQ(lblB->geometry(), QRect(50, 60, 70, 40));
    EXPECT_EQ(edtC->geometry(), QRect(1, 2, 30, 40));
    EXPECT_EQ(stD->geometry(), QRect(1, 2, 30, 40));
}

TEST_F(LayoutTest, NoFileLeavesLayoutAndCursorAlone) {
    ui::SetScreenSizeOverride(QSize(1280, 1024));
    SkinState.CursorValue = -1;
    form.setCursor(Qt::WaitCursor);
    ui::ApplyFormDesignPosition(&form);
    EXPECT_EQ(edtC->geometry(), QRect(1, 2, 30, 40));
    EXPECT_EQ(form.cursor().shape(), Qt::WaitCursor);
    WriteDesign("");
    ui::ApplyFormDesignPosition(&form);
    EXPECT_EQ(form.cursor().shape(), Qt::BlankCursor);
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
        EXPECT_EQ(p.pen().color(), QColor(255, 0, 0));
        ui::DrawTabCaption(p, QRect(10, 0, 10, 10), false);
        EXPECT_FALSE(p.font().bold());
    }
    EXPECT_EQ(canvas.pixelColor(2, 2), QColor(255, 255, 0));
    EXPECT_EQ(canvas.pixelColor(12, 2), QColor(0x21, 0x70, 0xB2));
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
