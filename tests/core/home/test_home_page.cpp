// The home page's tiles and openers, the skin chooser and the about page,
// driven as a user would: clicks on the named controls.
#include "tests/support/build_paths.h"
#include "tests/support/harness.h"

#include "core/bus/bus_state.h"
#include "core/home/about_page.h"
#include "core/home/background/home_lists.h"
#include "core/home/change_skin.h"
#include "core/home/home_text_fit.h"
#include "core/home/main_pexo.h"
#include "core/home/startup.h"
#include "core/page/page_ids.h"
#include "core/ui/form_layout.h"
#include "core/ui/language_files.h"
#include "core/ui/pictures.h"
#include "core/ui/ui_state.h"
#include "core/ui/widgets.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <future>

namespace {

// The colour at the middle of an image's picture.
QColor PictureColour(const ui::TImage* image) {
    const QImage p = image->Picture();
    return p.isNull() ? QColor() : p.pixelColor(p.width() / 2, p.height() / 2);
}

bool Near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 && std::abs(a.blue() - b.blue()) < 24;
}

class HomePageTest : public support::Harness {
protected:
    void SetUp() override {
        Harness::SetUp();
        PrepareStartup();
        CreateDatabaseFiles();
        CreateLanguageFiles(QStringLiteral("[DBRoom]\n00001=Hall\n00002=Kitchen\n00003=Garage\n"));
    }
    std::unique_ptr<home::TfrmMain_Pexo> Start() {
        // A fixed time: the clock's fitted size depends on the text it shows.
        clock.Set(QDateTime(QDate(2026, 12, 23), QTime(20, 48, 58)));
        page::PageContext context = Context();
        auto page = std::make_unique<home::TfrmMain_Pexo>(context);
        EXPECT_EQ(page->FormCreate(), home::StartupOutcome::Started);
        page->show();
        return page;
    }
};

}  // namespace

TEST_F(HomePageTest, RoomTilesFollowOrderIDAndStopAtNine) {
    // Twelve rooms, inserted out of order; room 0 never gets a tile.
    for (int id = 1; id <= 12; ++id) Sql("insert into Room (ID, PicName, OrderID) values (?, ?, ?)", {id, "x.jpg", 13 - id});
    auto page = Start();
    for (int k = 0; k < 9; ++k) {
        EXPECT_TRUE(page->imgZone[k]->isVisible()) << k;
        EXPECT_EQ(page->imgZone[k]->property("Tag").toInt(), 12 - k) << k;
        EXPECT_EQ(page->lblZone[k]->property("Tag").toInt(), 12 - k) << k;
    }
    EXPECT_EQ(page->lblZone[9 - 1]->text(), "");  // room 4 has no name
    EXPECT_EQ(page->lblZone[11 - 2]->text(), "");
    // Names come from the names file: room 3 (Garage) is the tenth by order and gets no tile.
    for (auto* l : page->lblZone) EXPECT_NE(l->text(), "Garage");
}

TEST_F(HomePageTest, RoomNamesAndMissingPicturesFallBack) {
    Sql("insert into Room (ID, PicName, OrderID) values (2, 'none.jpg', 1), (1, 'hall.jpg', 2)");
    WritePicture("ScreenPic0/ByZone/Zone/hall.jpg", Qt::red);
    WritePicture("ScreenPic0/ByZone/Zone/blank button.jpg", Qt::blue);
    auto page = Start();
    EXPECT_EQ(page->lblZone[0]->text(), "Kitchen");
    EXPECT_EQ(page->lblZone[1]->text(), "Hall");
    EXPECT_TRUE(Near(PictureColour(page->imgZone[0]), Qt::blue));
    EXPECT_TRUE(Near(PictureColour(page->imgZone[1]), Qt::red));
    EXPECT_FALSE(page->imgZone[2]->isVisible());
}

TEST_F(HomePageTest, MacroAndCommunicationTilesHonourNeededID) {
    Sql("update MacroButtons_define set NeededID=0 where ID=1");
    Sql("update MacroButtons_define set OrderID=10-ID");
    Sql("update Communication_buttons_define set NeededID=0 where ID in (0, 7)");
    auto page = Start();
    // Macro tiles: IDs 5, 4, 3, 2, 0 by OrderID; 1 is not needed.
    const int macroIDs[] = {5, 4, 3, 2, 0};
    for (int k = 0; k < 5; ++k) {
        EXPECT_TRUE(page->imgMacro[k]->isVisible());
        EXPECT_EQ(page->imgMacro[k]->property("Tag").toInt(), macroIDs[k]);
        EXPECT_EQ(page->lblMacro[k]->text(), ui::LangTextNo("DBMacroButtons", macroIDs[k]));
    }
    EXPECT_FALSE(page->imgMacro[5]->isVisible());
    EXPECT_EQ(page->lblMacroTitle->text(), ui::LangText("MacroButton", "00000"));
    for (int k = 0; k < 6; ++k) EXPECT_EQ(page->imgCom[k]->property("Tag").toInt(), k + 1);
    EXPECT_FALSE(page->imgCom[6]->isVisible());
    EXPECT_EQ(page->lblComRemark[0]->text(), ui::LangTextNo("DBCommunicationButtons", 1));
}

TEST_F(HomePageTest, RoomTileOpensTheZonePageWithTilesDisabled) {
    Sql("insert into Room (ID, PicName, OrderID) values (5, '', 1), (6, '', 2)");
    auto page = Start();
    std::vector<int> opened;
    bool disabledWhileOpen = false;
    registry.Add(page::id::kZone, [&](const page::PageContext&, QWidget*, const page::PageArgs& room) {
        opened.push_back(room.toInt());
        disabledWhileOpen = !page->imgZone[0]->isEnabled() && !page->lblZone[1]->isEnabled();
        BusCloseFlags.ZoneReadStop = true;
        return 0;
    });
    QTest::mouseClick(page->imgZone[1], Qt::LeftButton);
    EXPECT_EQ(opened, std::vector<int>{6});
    EXPECT_TRUE(disabledWhileOpen);
    EXPECT_TRUE(page->imgZone[0]->isEnabled());
    EXPECT_FALSE(BusCloseFlags.ZoneReadStop);
    EXPECT_FALSE(page->findChild<QWidget*>("shapeLeft")->isVisible());  // the touch frame went with the release

    // The caption under a tile opens the same room.
    QTest::mouseClick(page->lblZone[0], Qt::LeftButton);
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, (std::vector<int>{6, 5}));
}

TEST_F(HomePageTest, CaptionOpensItsPageOnlyWhenReleasedOnIt) {
    Sql("insert into Room (ID, PicName, OrderID) values (5, '', 1)");
    auto page = Start();
    std::vector<int> rooms;
    int macros = 0, communications = 0;
    registry.Add(page::id::kZone, [&](const page::PageContext&, QWidget*, const page::PageArgs& room) {
        rooms.push_back(room.toInt());
        return 0;
    });
    for (const char* id : {page::id::kLightingMacro, page::id::kSecurity, page::id::kAcPresets, page::id::kCameras,
                           page::id::kGeneralMusic, page::id::kAppliances})
        registry.Add(id, [&](const page::PageContext&, QWidget*, const page::PageArgs&) { return ++macros; });
    for (const char* id : {page::id::kIntercom, page::id::kVoiceMessages, page::id::kVideo, page::id::kPhotos,
                           page::id::kCommunity, page::id::kHomeStatus, page::id::kMeters})
        registry.Add(id, [&](const page::PageContext&, QWidget*, const page::PageArgs&) { return ++communications; });
    MusicState.MusicSystem = 1;
    QLabel* captions[] = {page->lblZone[0], page->lblMacro[0], page->lblComRemark[0]};
    for (QLabel* caption : captions) {
        SCOPED_TRACE(caption->objectName().toStdString());
        ASSERT_TRUE(caption->isVisible());
        // Pressed on the caption, the finger slides off and comes up beside it.
        QTest::mousePress(caption, Qt::LeftButton, {}, caption->rect().center());
        EXPECT_TRUE(page->findChild<QWidget*>("shapeLeft")->isVisible());
        QTest::mouseRelease(caption, Qt::LeftButton, {},
                            QPoint(caption->width() + 40, caption->height() / 2));
        QCoreApplication::processEvents();
        EXPECT_FALSE(page->findChild<QWidget*>("shapeLeft")->isVisible()) << "the frame goes with the release";
    }
    EXPECT_TRUE(rooms.empty());
    EXPECT_EQ(macros, 0);
    EXPECT_EQ(communications, 0);
    // Released on the caption: each opens its page.
    for (QLabel* caption : captions) {
        QTest::mouseClick(caption, Qt::LeftButton, {}, caption->rect().center());
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(rooms, std::vector<int>{5});
    EXPECT_EQ(macros, 1);
    EXPECT_EQ(communications, 1);
}

TEST_F(HomePageTest, TheMacroTitlesCaptionFramesItsPictureAndOpensNothing) {
    auto page = Start();
    int opened = 0;
    registry.Add(page::id::kMacroButtons, [&](const page::PageContext&, QWidget*, const page::PageArgs&) {
        EXPECT_FALSE(page->imgMacroBtnTitle->isEnabled()) << "no second touch while the page is open";
        return ++opened;
    });
    QWidget* frame = page->findChild<QWidget*>("shapeLeft");
    QTest::mousePress(page->lblMacroTitle, Qt::LeftButton, {}, page->lblMacroTitle->rect().center());
    EXPECT_TRUE(frame->isVisible());
    QTest::mouseRelease(page->lblMacroTitle, Qt::LeftButton, {}, page->lblMacroTitle->rect().center());
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(opened, 0);
    QTest::mouseClick(page->imgMacroBtnTitle, Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(page->imgMacroBtnTitle->isEnabled());
}

TEST_F(HomePageTest, RoomsOfEqualOrderAreListedByID) {
    // A room table whose ID is a plain column (not the row key), rooms
    // entered out of order: the tiles follow OrderID, then ID, as the zone
    // page's room list does.
    Sql("drop table Room");
    Sql("create table Room (ID integer, PicName text, OrderID integer, RemarkLanguage1 text)");
    for (const auto& [id, order] : {std::pair{0, 0}, {3, 1}, {1, 1}, {4, 0}, {2, 1}})
        Sql("insert into Room (ID, PicName, OrderID) values (?, '', ?)", {id, order});
    auto page = Start();
    std::vector<int> tags;
    for (auto* tile : page->imgZone)
        if (tile->isVisible()) tags.push_back(tile->property("Tag").toInt());
    EXPECT_EQ(tags, (std::vector<int>{4, 1, 2, 3}));
}

TEST_F(HomePageTest, MacroMusicTileFollowsTheMusicSystem) {
    auto page = Start();
    int general = 0, player = 0;
    registry.Add(page::id::kGeneralMusic, [&](const page::PageContext&, QWidget*, const page::PageArgs&) {
        return ++general;
    });
    registry.Add(page::id::kMultiZoneMusic, [&](const page::PageContext&, QWidget*, const page::PageArgs&) {
        return ++player;
    });
    for (uint8_t system : {1, 2, 3}) {
        MusicState.MusicSystem = system;
        page->OpenMacroPage(4);
    }
    EXPECT_EQ(general, 1);
    EXPECT_EQ(player, 1);
    // Pages that do not exist yet open nothing, and the tile comes back.
    QTest::mouseClick(page->imgMacro[1], Qt::LeftButton);
    EXPECT_TRUE(page->imgMacro[1]->isEnabled());
}

TEST_F(HomePageTest, PressingATileFramesIt) {
    auto page = Start();
    QTest::mousePress(page->imgMacro[0], Qt::LeftButton);
    EXPECT_TRUE(page->findChild<QWidget*>("shapeTop")->isVisible());
    const QRect tile = page->imgMacro[0]->geometry();
    EXPECT_EQ(page->findChild<QWidget*>("shapeLeft")->geometry(), QRect(tile.x() - 2, tile.y() - 2, 2, tile.height() + 4));
    EXPECT_EQ(page->findChild<QWidget*>("shapeBottom")->geometry(), QRect(tile.x() - 2, tile.y() + tile.height(), tile.width() + 4, 2));
    QTest::mouseRelease(page->imgMacro[0], Qt::LeftButton);
    EXPECT_FALSE(page->findChild<QWidget*>("shapeTop")->isVisible());
}

TEST_F(HomePageTest, SettingsStayClosedWithoutTheRightPin) {
    auto page = Start();
    int hubOpened = 0;
    auto pin = [](int result) {
        return [result](const page::PageContext&, QWidget*, const page::PageArgs&) { return result; };
    };
    registry.Add(page::id::kSettingsHub, [&](const page::PageContext&, QWidget*, const page::PageArgs&) {
        return ++hubOpened;
    });
    QTest::mouseClick(page->imgSettings, Qt::LeftButton);  // no PIN page yet: nothing opens
    registry.Add(page::id::kSettingsPin, pin(QDialog::Rejected));
    QTest::mouseClick(page->imgSettings, Qt::LeftButton);
    EXPECT_EQ(hubOpened, 0);
    registry.Add(page::id::kSettingsPin, pin(QDialog::Accepted));
    registry.Add(page::id::kSettingsHub, [&](const page::PageContext&, QWidget*, const page::PageArgs&) {
        ++hubOpened;
        SettingsFlags.RoomsChanged = true;
        Sql("insert into Room (ID, PicName, OrderID) values (9, '', 1)");
        return 0;
    });
    QTest::mouseClick(page->imgSettings, Qt::LeftButton);
    EXPECT_EQ(hubOpened, 1);
    EXPECT_FALSE(SettingsFlags.SettingsUnlocked);
    EXPECT_EQ(page->imgZone[0]->property("Tag").toInt(), 9);  // rooms reloaded
}

// ---- Look on a smaller screen -------------------------------------------------

// On a 1024x600 screen the tiles' captions share one font size, the largest
// at which each fits its place (a long room name shrinks them all alike), and
// the clock keeps clear of the date.
TEST_F(HomePageTest, CaptionsShareOneSizeThatFitsAndTheClockClearsTheDate) {
    {
        home::TfrmMain_Pexo design; // the design positions, as the program writes them
        ASSERT_TRUE(ui::SaveFormDesignPosition(&design, Path("FormsDesignPosition")));
    }
    struct ScreenGuard {
        ScreenGuard() { ui::SetScreenSizeOverride(QSize(1024, 600)); }
        ~ScreenGuard() { ui::SetScreenSizeOverride({}); }
    } screen;
    Sql("insert into Room (ID, PicName, OrderID) values (1, '', 1), (2, '', 2)");
    // One font size for every shown caption, and each fits its place.
    auto captionSize = [](home::TfrmMain_Pexo& page) {
        std::vector<QLabel*> labels{page.lblMacroTitle, page.lblSettings};
        labels.insert(labels.end(), page.lblComRemark.begin(), page.lblComRemark.end());
        labels.insert(labels.end(), page.lblMacro.begin(), page.lblMacro.end());
        labels.insert(labels.end(), page.lblZone.begin(), page.lblZone.end());
        int size = -1;
        for (QLabel* l : labels) {
            if (l->isHidden() || l->text().isEmpty()) continue;
            const std::string name = l->objectName().toStdString();
            if (size < 0) size = l->font().pixelSize();
            EXPECT_EQ(l->font().pixelSize(), size) << name;
            EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->width()) << name;
        }
        return size;
    };

    auto page = Start();
    EXPECT_EQ(page->size(), QSize(1024, 600));
    EXPECT_EQ(page->lblZone[0]->text(), "Hall");
    const int designSize = captionSize(*page);
    EXPECT_EQ(designSize, 10); // the design's 13 px (10 points) at 1024x768, scaled by 600/768
    EXPECT_FALSE(page->lblTime->text().isEmpty());
    EXPECT_LE(page->lblTime->geometry().bottom(), page->lblDate->y() - 1);
    EXPECT_LE(QFontMetrics(page->lblTime->font()).height(), page->lblTime->height());
    EXPECT_LE(page->lblDate->geometry().bottom(), page->height() - 1);

    // The settings rename room 2; the reloaded tiles fit again.
    SetName("DBRoom", "00002", "Guest bedroom and bathroom");
    registry.Add(page::id::kSettingsPin,
                 [](const page::PageContext&, QWidget*, const page::PageArgs&) { return int(QDialog::Accepted); });
    registry.Add(page::id::kSettingsHub, [](const page::PageContext&, QWidget*, const page::PageArgs&) {
        SettingsFlags.RoomsChanged = true;
        return 0;
    });
    QTest::mouseClick(page->imgSettings, Qt::LeftButton);
    EXPECT_EQ(page->lblZone[1]->text(), "Guest bedroom and bathroom");
    const int shrunk = captionSize(*page);
    EXPECT_LT(shrunk, designSize);
    EXPECT_GE(shrunk, 8);
}

// The captions' and the clock's largest sizes are those of the 1024x768
// design scaled with the screen, like every other font: smaller on a small
// screen, larger on a large one. The pictures are kept for looking at.
struct HomeScreen {
    QSize screen;
    int caption, time, date; // the captions fit at their largest size, the clock and date too
};
void PrintTo(const HomeScreen& c, std::ostream* os) {
    *os << c.screen.width() << 'x' << c.screen.height();
}
class HomeOnScreen : public HomePageTest, public ::testing::WithParamInterface<HomeScreen> {};

TEST_P(HomeOnScreen, CaptionAndClockSizesScaleWithTheScreen) {
    const HomeScreen& c = GetParam();
    Sql("insert into Room (ID, PicName, OrderID) values (1, '', 1), (2, '', 2)");
    WritePicture("ScreenPic0/PublicPic/Background/background.jpg", QColor(40, 60, 90), {1024, 768});
    WritePicture("ScreenPic0/ByZone/Zone/blank button.jpg", QColor(200, 200, 200), {120, 112});
    WritePicture("ScreenPic0/PublicPic/SETTING.jpg", QColor(90, 90, 200), {72, 72});
    WritePicture("ScreenPic0/Logo/Logo.jpg", QColor(200, 90, 90), {240, 60});
    ui::SetScreenSizeOverride(c.screen);
    auto page = Start();
    ASSERT_EQ(page->size(), c.screen);
    // Every picture comes at the size it is drawn at: the page is laid out
    // before its pictures load, and painting it scales none of them.
    int pictures = 0;
    for (const ui::TImage* image : page->findChildren<ui::TImage*>()) {
        if (!image->isVisible() || !image->HasPicture()) continue;
        ++pictures;
        EXPECT_EQ(image->Picture().size(), image->PictureRect().size()) << image->objectName().toStdString();
    }
    EXPECT_GE(pictures, 5) << "the background, the settings, the logo and two room tiles";
    EXPECT_EQ(page->imgBG->Picture().size(), c.screen);
    EXPECT_EQ(page->lblZone[0]->font().pixelSize(), c.caption);
    EXPECT_EQ(page->lblSettings->font().pixelSize(), c.caption);
    EXPECT_EQ(page->lblTime->font().pixelSize(), c.time);
    EXPECT_EQ(page->lblDate->font().pixelSize(), c.date);
    EXPECT_LE(QFontMetrics(page->lblTime->font()).height(), page->lblTime->height());
    const QString name = QStringLiteral("home_%1x%2.png").arg(c.screen.width()).arg(c.screen.height());
    SaveScreenshot(page.get(), support::BuildPath(HOME_ARTIFACT_DIR), name, c.screen);
}

// 800x480 scales by 0.625, 1024x768 is the design, 1920x1080 scales by 1.40625.
INSTANTIATE_TEST_SUITE_P(Screens, HomeOnScreen,
                         ::testing::Values(HomeScreen{{800, 480}, 8, 32, 15},
                                           HomeScreen{{1024, 768}, 13, 52, 24},
                                           HomeScreen{{1920, 1080}, 18, 73, 33}),
                         [](const auto& info) {
                             return QStringLiteral("%1x%2")
                                 .arg(info.param.screen.width())
                                 .arg(info.param.screen.height())
                                 .toStdString();
                         });

// The home page's texts are fitted once: reloading the pictures (a skin saved)
// with the same captions takes the kept sizes; a caption that changes is
// fitted anew, the clock and date stay kept.
TEST_F(HomePageTest, HomeTextSizesAreFittedOnceAndKept) {
    Sql("insert into Room (ID, PicName, OrderID) values (1, '', 1), (2, '', 2)");
    auto page = Start();
    const int fitted = home::FittedSizeComputations();
    const QFont caption = page->lblZone[0]->font(), time = page->lblTime->font(),
                date = page->lblDate->font();
    page->LoadMainPictures();
    page->LoadMainPictures();
    EXPECT_EQ(home::FittedSizeComputations(), fitted) << "nothing worked out again";
    EXPECT_EQ(page->lblZone[0]->font(), caption);
    EXPECT_EQ(page->lblTime->font(), time);
    EXPECT_EQ(page->lblDate->font(), date);

    // (A caption no other test shows: the sizes are kept for the process.)
    SetName("DBRoom", "00002", "Guest room by the garden door");
    page->LoadRoomTiles();
    page->LoadMainPictures();
    EXPECT_EQ(home::FittedSizeComputations(), fitted + 1) << "the captions only";
    EXPECT_LE(QFontMetrics(page->lblZone[1]->font()).horizontalAdvance(page->lblZone[1]->text()),
              page->lblZone[1]->width());
}

// ---- Skin chooser ------------------------------------------------------------

TEST_F(HomePageTest, SavingASkinReloadsTheHomePicturesFromTheNewFolder) {
    WritePicture("ScreenPic3/PublicPic/Background/background.jpg", Qt::red);
    WritePicture("ScreenPic8/PublicPic/Background/background.jpg", Qt::green);
    WritePicture("ScreenPic8/ByMacro/Buttons/marco buttons.jpg", Qt::yellow);
    Sql("update SkinUsing set SkinID=3");
    auto page = Start();
    EXPECT_EQ(SkinState.SkinNumber, 3);
    EXPECT_TRUE(Near(PictureColour(page->imgBG), Qt::red));

    home::TfrmChangeSkin chooser(Context(), page.get());
    QObject::connect(&chooser, &home::TfrmChangeSkin::skinSaved, page.get(), &home::TfrmMain_Pexo::LoadMainPictures);
    EXPECT_EQ(chooser.ChosenSkin(), 3);  // the current skin is preselected
    EXPECT_EQ(chooser.findChild<QWidget*>("shapeTop")->geometry().left(), chooser.pan[3]->geometry().left() - 2);
    QTest::mousePress(chooser.pan[8], Qt::LeftButton);
    EXPECT_EQ(chooser.ChosenSkin(), 8);
    chooser.imgSaveClick();
    EXPECT_EQ(SqlValue("select SkinID from SkinUsing").toInt(), 8);
    EXPECT_EQ(SkinState.SkinNumber, 8);
    EXPECT_EQ(SkinState.BackgroundColor, 0x001F23D9);  // SkinDefine row 8
    EXPECT_TRUE(Near(PictureColour(page->imgBG), Qt::green));
    EXPECT_TRUE(Near(PictureColour(page->imgMacroBtnTitle), Qt::yellow));
    EXPECT_TRUE(Near(PictureColour(chooser.imgBG), Qt::green));
}

// The program decodes the background of the skin in use while it builds the
// home page; the page shows that picture without decoding it again.
TEST_F(HomePageTest, TheBackgroundDecodedAheadIsTheOneTheHomePageShows) {
    WritePicture("ScreenPic0/PublicPic/Background/background.jpg", Qt::green, {1024, 768});
    WritePicture("ScreenPic3/PublicPic/Background/background.jpg", Qt::red, {1024, 768});
    Sql("update SkinUsing set SkinID=3");
    ui::SetScreenSizeOverride(QSize(800, 480));
    ASSERT_EQ(home::OpenPanelDatabase(),
              home::DatabaseOpen::Opened); // as the program opens it, before the page
    std::future<void> ahead = home::PrefetchHomeBackground(ui::ScreenSize());
    ASSERT_TRUE(ahead.valid());
    ahead.wait();
    const qint64 decodes = ui::PictureDecodeCount();
    auto page = Start();
    EXPECT_EQ(ui::PictureDecodeCount(), decodes) << "no picture decoded again";
    EXPECT_TRUE(Near(PictureColour(page->imgBG), Qt::red));
    EXPECT_EQ(page->imgBG->Picture().size(), QSize(800, 480));

    // No background file: nothing to decode ahead.
    Sql("update SkinUsing set SkinID=5");
    EXPECT_FALSE(home::PrefetchHomeBackground(ui::ScreenSize()).valid());
}

TEST_F(HomePageTest, SwatchesAreColouredBySkinIDWhateverTheRowOrder) {
    // Rows stored in reverse order, one colour empty and one row missing.
    Sql("create table SkinCopy as select * from SkinDefine order by SkinID desc");
    Sql("delete from SkinDefine");
    Sql("insert into SkinDefine select * from SkinCopy");
    Sql("update SkinDefine set BackgroundColor='' where SkinID=4");
    Sql("delete from SkinDefine where SkinID=9");
    Sql("update SkinUsing set SkinID=9");
    auto page = Start();
    home::TfrmChangeSkin chooser(Context(), page.get());
    EXPECT_EQ(chooser.pan[0]->palette().color(QPalette::Window), QColor(0x21, 0x70, 0xB2));  // $00B27021
    EXPECT_EQ(chooser.pan[7]->palette().color(QPalette::Window), QColor(0x7F, 0x38, 0xD2));  // $00D2387F
    EXPECT_EQ(chooser.pan[4]->palette().color(QPalette::Window), QColor(Qt::black));
    // No row for the current skin: nothing preselected, Save picks skin 0.
    EXPECT_EQ(chooser.ChosenSkin(), 0);
    EXPECT_FALSE(chooser.findChild<QWidget*>("shapeTop")->isVisible());
}

// A skin that cannot be stored says why in a box (the chooser has no memo
// box) and the panel keeps its skin.
TEST_F(HomePageTest, ASkinThatCannotBeStoredSaysWhyAndTheSkinStays) {
    auto page = Start();
    home::TfrmChangeSkin chooser(Context(), page.get());
    Sql("create trigger refuse before update on SkinUsing begin select raise(abort, 'disk full'); end");
    QTest::mousePress(chooser.pan[5], Qt::LeftButton);
    notifier.texts.clear();
    chooser.imgSaveClick();
    EXPECT_EQ(notifier.texts, QStringList{"The save failed: disk full"});
    EXPECT_EQ(SqlValue("select SkinID from SkinUsing").toInt(), 0);
    EXPECT_EQ(SkinState.SkinNumber, 0);
}

TEST_F(HomePageTest, BackLeavesTheSkinAsItWas) {
    auto page = Start();
    home::TfrmChangeSkin chooser(Context(), page.get());
    QTest::mousePress(chooser.pan[5], Qt::LeftButton);
    chooser.imgBackClick();
    EXPECT_EQ(SqlValue("select SkinID from SkinUsing").toInt(), 0);
    EXPECT_EQ(SkinState.SkinNumber, 0);
}

TEST_F(HomePageTest, TheSkinChooserStaysWholeAfterSaveAndBackClosesIt) {
    WritePicture("ScreenPic8/PublicPic/Background/background.jpg", Qt::green);
    auto page = Start();
    // The home page's own design positions, as an installation has them: Save
    // reloads the home page (and its design positions) under the open chooser.
    {
        const support::TestsOwnWrite own;
        ASSERT_TRUE(ui::SaveFormDesignPosition(page.get(), Path("FormsDesignPosition")));
    }

    struct Case {
        const char* back;
        QPoint at; // where the finger touches it, on the chooser's design
    };
    for (const Case& c : {Case{"lblBack", {287, 309}}, Case{"imgBack", {287, 262}}}) {
        SCOPED_TRACE(c.back);
        bool touched = false;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* chooser = qobject_cast<home::TfrmChangeSkin*>(QApplication::activeModalWidget());
            if (!chooser || !chooser->isVisible() || touched) return;
            touched = true;
            QMap<QString, QRect> places;
            for (QWidget* w : chooser->findChildren<QWidget*>())
                if (!w->objectName().isEmpty() && !w->objectName().startsWith("shape"))
                    places[w->objectName()] = w->geometry();
            TouchAt(chooser, {201, 169}); // pan8
            EXPECT_EQ(chooser->ChosenSkin(), 8);
            TouchAt(chooser, {120, 262}); // imgSave
            EXPECT_EQ(SqlValue("select SkinID from SkinUsing").toInt(), 8);
            EXPECT_TRUE(Near(PictureColour(page->imgBG), Qt::green))
                << "the home page shows the new skin at once";
            EXPECT_TRUE(Near(PictureColour(chooser->imgBG), Qt::green));
            // The chooser is still whole: every control where its design puts it.
            EXPECT_TRUE(chooser->isVisible());
            for (auto it = places.cbegin(); it != places.cend(); ++it) {
                QWidget* w = chooser->findChild<QWidget*>(it.key());
                const QRect g = w->geometry(), want = it.value();
                EXPECT_EQ(g, want) << it.key().toStdString() << " at " << g.x() << "," << g.y() << " "
                                   << g.width() << "x" << g.height() << ", designed at " << want.x() << ","
                                   << want.y() << " " << want.width() << "x" << want.height();
                EXPECT_FALSE(w->isHidden()) << it.key().toStdString();
            }
            TouchAt(chooser, c.at);
        });
        // A chooser that does not close on Back would keep the test waiting:
        // it is shut and the case fails.
        QTimer giveUp;
        giveUp.setSingleShot(true);
        QObject::connect(&giveUp, &QTimer::timeout, [] {
            if (auto* stuck = qobject_cast<home::TfrmChangeSkin*>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << "Back did not close the chooser";
                stuck->reject();
            }
        });
        giveUp.start(5000);
        poll.start();
        page->imgChangeSkinClick();
        poll.stop();
        giveUp.stop();
        EXPECT_TRUE(touched);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(SkinState.SkinNumber, 8);
        Sql("update SkinUsing set SkinID=0");
        SkinState.SkinNumber = 0;
    }
}

// ---- About page --------------------------------------------------------------

TEST_F(HomePageTest, AboutPageOpensOnlyWebAddresses) {
    std::vector<QUrl> opened;
    home::SetUrlOpener([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    auto page = Start();
    home::TfrmVersion about(Context());
    EXPECT_EQ(about.lblVersion->text(), "V3.9 Ostrel(build Feb 29,2012)");
    EXPECT_EQ(about.lblTitle->text(), "CORVANTIS (Pexo)");
    EXPECT_EQ(about.lblClose->text(), ui::LangText("Public", "00002"));
    EXPECT_TRUE(about.lblEmail->isHidden());
    QTest::mouseClick(about.Label3, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].scheme(), "https");
    EXPECT_EQ(about.Label3->palette().color(QPalette::WindowText), QColor(0x80, 0x40, 0x00));

    for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/", "http://", "not a url"})
        EXPECT_FALSE(home::OpenWebAddress(address)) << address;
    EXPECT_TRUE(home::OpenWebAddress("http://example.org/page"));
    EXPECT_EQ(opened.size(), 2u);
    home::SetUrlOpener(nullptr);

    // The project logo and the close button each close the page.
    for (ui::TImage* closer : {about.imgProjectLogo, about.imgClose}) {
        about.show();
        Click(closer);
        EXPECT_FALSE(about.isVisible()) << closer->objectName().toStdString();
    }
}

TEST_F(HomePageTest, PagesItOpensCountSensorAlarmsAndWriteIntoItsMemo) {
    auto page = Start();
    int number = 0;
    registry.Add(page::id::kZone, [&](const page::PageContext& context, QWidget*, const page::PageArgs&) {
        number = context.nextSensorAlarm();
        context.homeMemo(QStringLiteral("%1,Window:Open").arg(number));
        return 0;
    });
    SensorAlarmCounter = 4;
    page->OpenZoneControl(1);
    EXPECT_EQ(number, 5);
    EXPECT_EQ(SensorAlarmCounter, 5);
    EXPECT_EQ(page->memo->toPlainText(), "1.5,Window:Open");
}
