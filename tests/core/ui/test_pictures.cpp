/*
 * Tests the picture helpers with skin number 3, so every skin path sits under ScreenPic3. Icon
 * lookups try the skin's folder, then Database/My Icons, then the skin's blank button. The common
 * and single loaders fill TImage widgets and set their stretch flags. A decode cache is checked
 * again after a file changes. Batch loads come at the size each widget shows, concurrent scaled
 * loads share one image, and JPEG decodes at the smallest library scale that covers a target.
 * PictureDecodeCount is a process-wide counter, so each test compares it with a reading taken
 * before its own loads.
 */
#include "core/ui/ui_state.h"
#include "core/data/data_root.h"
#include "core/ui/pictures.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/widgets.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <future>
#include <gtest/gtest.h>
#include <vector>

#include "tests/support/harness.h"

namespace {

// Makes the folder first because QImage::save does not create one. ASSERT_TRUE in a void helper
// only leaves the helper, so the calling test goes on after a failed save.
void SavePicture(const QString& path, QSize size, QColor colour, const char* format = "JPG") {
    QDir().mkpath(QFileInfo(path).path());
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, format));
}

class PicturesTest : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        // Skin 3 is the number that puts the lookups below under the ScreenPic3 folders the tests
        // write into.
        SkinState.SkinNumber = 3;
    }
    QString P(const QString& rel) const { return Path(rel); }
};

TEST_F(PicturesTest, IconLookupsFallBackSkinThenInstallerThenBlank) {
    // both.jpg exists in the skin folder and in My Icons, so its case shows that the skin folder
    // wins.
    SavePicture(P("ScreenPic3/ByZone/Zone/both.jpg"), {4, 4}, Qt::red);
    SavePicture(P("Database/My Icons/Rooms/both.jpg"), {4, 4}, Qt::blue);
    SavePicture(P("Database/My Icons/Rooms/own.jpg"), {4, 4}, Qt::blue);
    SavePicture(P("Database/My Icons/Macro buttons/m.jpg"), {4, 4}, Qt::blue);
    SavePicture(P("ScreenPic3/ByMacro/Security/s.jpg"), {4, 4}, Qt::blue);
    // Each kind of lookup with no match falls back to this one blank button in the skin's zone
    // folder, including the security icon.
    const QString blank = P("ScreenPic3/ByZone/Zone/blank button.jpg");
    struct Case {
        QString got, expected;
    };
    // OWN.JPG finds own.jpg, and the result has the spelling on disk. A name that climbs out with
    // ../ gets the blank, even though that file exists. An empty name also gets the blank.
    const Case cases[] = {
        {ui::GetRoomIconFile("both.jpg"), P("ScreenPic3/ByZone/Zone/both.jpg")},
        {ui::GetRoomIconFile("OWN.JPG"), P("Database/My Icons/Rooms/own.jpg")},
        {ui::GetRoomIconFile("none.jpg"), blank},
        {ui::GetRoomIconFile("../ScreenPic3/ByZone/Zone/both.jpg"), blank},
        {ui::GetMacroButtonIconFile("m.jpg"), P("Database/My Icons/Macro buttons/m.jpg")},
        {ui::GetSecurityIconFile("s.jpg"), P("ScreenPic3/ByMacro/Security/s.jpg")},
        {ui::GetSecurityIconFile(""), blank},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST_F(PicturesTest, CommonPicturesLoadOnlyTheGivenImages) {
    SavePicture(P("ScreenPic3/PublicPic/Close.jpg"), {8, 6}, Qt::red);
    SavePicture(P("ScreenPic3/PublicPic/SETTING.jpg"), {8, 6}, Qt::red);
    ui::TImage close, logo;
    // Only non-null pointers are loaded; SETTING.jpg is on disk but nothing asks for it.
    ui::LoadCommonPictures(nullptr, nullptr, nullptr, &close);
    EXPECT_TRUE(close.HasPicture());
    // A loaded common picture is stretched to its widget and not auto-sized.
    EXPECT_TRUE(close.Stretch());
    EXPECT_FALSE(close.AutoSize());
    ui::LoadCommonPictures(&logo, nullptr, nullptr, nullptr); // missing file: no picture, no crash
    EXPECT_FALSE(logo.HasPicture());
    // The counter is cumulative across tests, so only a lower bound is checked.
    EXPECT_EQ(ui::PictureDecodeCount() >= 1, true);
}

TEST_F(PicturesTest, SinglePictureLoadersAndRemarkLabel) {
    SavePicture(P("ScreenPic3/PublicPic/save.jpg"), {8, 6}, Qt::red);
    SavePicture(P("ScreenPic3/PublicPic/Blank buttons/blank button.jpg"), {8, 6}, Qt::red);
    // The upper-case extension is on disk as written, and the keyboard loader still finds it.
    SavePicture(P("ScreenPic3/PublicPic/keyboard.JPG"), {8, 6}, Qt::red);
    ui::TImage save, blank, keyboard;
    ui::LoadSavePicture(&save);
    ui::LoadBlankButtonPicture(&blank);
    ui::LoadKeyboardPicture(&keyboard);
    EXPECT_TRUE(save.HasPicture() && save.Stretch());
    EXPECT_TRUE(blank.HasPicture() && blank.Stretch());
    EXPECT_TRUE(keyboard.HasPicture());
    // Unlike save and blank, the keyboard loader leaves stretch at the widget's default.
    EXPECT_FALSE(keyboard.Stretch()); // the keyboard picture keeps its settings

    QLabel label("Remark");
    // The label starts word-wrapped and hidden so that each change SetupRemarkLabel makes can be
    // seen.
    label.setWordWrap(true);
    label.hide();
    ui::SetupRemarkLabel(&label);
    EXPECT_FALSE(label.isHidden());
    EXPECT_FALSE(label.wordWrap());
    EXPECT_TRUE(label.font().bold());
    EXPECT_EQ(label.font().pointSize(), 10);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0xBF, 0x97, 0x3C));
}

TEST_F(PicturesTest, CacheDecodesAPictureOnce) {
    SavePicture(P("ScreenPic3/tile.jpg"), {64, 48}, Qt::green);
    const qint64 before = ui::PictureDecodeCount();
    for (int i = 0; i < 20; ++i) {
        ui::TImage tile;
        // Each of the twenty loads uses a fresh widget, so any saving comes from the cache and not
        // from the widget.
        ASSERT_TRUE(ui::LoadImagePicture(&tile, P("ScreenPic3/tile.jpg")));
    }
    EXPECT_EQ(ui::PictureDecodeCount() - before, 1);

    // A changed file is decoded again (once the cache looks at the file).
    ui::SetPictureRevalidateInterval(0);
    SavePicture(P("ScreenPic3/tile.jpg"), {32, 16}, Qt::blue);
    QFile f(P("ScreenPic3/tile.jpg"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Sets the modification time 10 seconds ahead so it differs from the time the cache recorded
    // for the first version.
    f.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime);
    f.close();
    EXPECT_EQ(ui::LoadPicture(P("ScreenPic3/tile.jpg")).size(), QSize(32, 16));
    EXPECT_EQ(ui::PictureDecodeCount() - before, 2);
    // The interval is a global setting, so it is put back for the tests that follow.
    ui::SetPictureRevalidateInterval(1000);
}

// Pictures loaded together come at the sizes their images show them, so that
// painting them scales nothing; a missing file takes its fall-back, or clears
// its image when it has none.
TEST_F(PicturesTest, PicturesLoadedTogetherComeAtTheSizesTheyAreShownAt) {
    SavePicture(P("ScreenPic3/wide.jpg"), {400, 200}, QColor(220, 20, 20));
    SavePicture(P("ScreenPic3/blank.jpg"), {40, 40}, QColor(20, 20, 220));
    struct Case {
        const char* name;
        QSize place;
        bool stretch, proportional;
        const char *file, *fallback;
        QSize shown; // invalid: no picture
        QColor colour;
    };
    const Case cases[] = {
        {"stretched to its place", {90, 60}, true, false, "wide.jpg", "", {90, 60}, QColor(220, 20, 20)},
        {"proportional: its picture's shape",
         {90, 60},
         true,
         true,
         "wide.jpg",
         "",
         {90, 45},
         QColor(220, 20, 20)},
        {"not stretched: the whole picture",
         {90, 60},
         false,
         false,
         "wide.jpg",
         "",
         {400, 200},
         QColor(220, 20, 20)},
        {"missing: the fall-back",
         {30, 30},
         true,
         true,
         "gone.jpg",
         "blank.jpg",
         {30, 30},
         QColor(20, 20, 220)},
        {"missing without a fall-back", {30, 30}, true, true, "gone.jpg", "", {}, {}},
    };
    // The widgets are held by unique_ptr so that the addresses stored in pictures stay valid as
    // the vectors grow.
    std::vector<std::unique_ptr<ui::TImage>> images;
    std::vector<ui::ImagePicture> pictures;
    for (const Case& c : cases) {
        auto image = std::make_unique<ui::TImage>();
        image->resize(c.place);
        image->SetStretch(c.stretch);
        image->SetProportional(c.proportional);
        // Each widget starts with a 5x5 picture, so the last case can show that a failed load
        // clears it and does not keep it.
        image->SetPicture(QImage(5, 5, QImage::Format_RGB32)); // an earlier picture
        // An empty fallback in the table becomes a null QString, which means the picture has no
        // fallback at all.
        const QString fallback = *c.fallback ? P(QStringLiteral("ScreenPic3/") + c.fallback) : QString();
        pictures.push_back({image.get(), P(QStringLiteral("ScreenPic3/") + c.file), fallback});
        images.push_back(std::move(image));
    }
    // One call loads every entry and sets each entry's loaded flag. Proportional 400x200 into
    // 90x60: the width limits it, so it comes out 90x45, keeping the 2:1 shape.
    ui::LoadImagePictures(pictures);
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        const ui::TImage& image = *images[k];
        EXPECT_EQ(pictures[k].loaded, c.shown.isValid()) << c.name;
        EXPECT_EQ(image.HasPicture(), c.shown.isValid()) << c.name;
        if (!c.shown.isValid()) continue;
        EXPECT_EQ(image.Picture().size(), c.shown) << c.name;
        if (c.stretch) {
            // A stretched picture already at its drawing size is painted 1:1, so painting does no
            // scaling.
            EXPECT_EQ(image.PictureRect().size(), c.shown) << c.name << ": drawn as it is";
        }
        const QColor centre = image.Picture().pixelColor(c.shown.width() / 2, c.shown.height() / 2);
        // The tolerance of 12 allows for JPEG's lossy colours.
        EXPECT_NEAR(centre.red(), c.colour.red(), 12) << c.name;
        EXPECT_NEAR(centre.blue(), c.colour.blue(), 12) << c.name;
    }
}

// A picture scaled for its place is kept; threads asking for the same one at
// once wait for one decode rather than each doing it.
TEST_F(PicturesTest, APictureForItsPlaceIsMadeOnceWhenManyAskAtOnce) {
    SavePicture(P("ScreenPic3/background.jpg"), {1024, 768}, QColor(30, 160, 60));
    const qint64 before = ui::PictureDecodeCount();
    std::vector<std::future<QImage>> asking;
    // Six threads ask at once for the same file at the same size, so the cache must hold back all
    // but one decode.
    for (int i = 0; i < 6; ++i)
        asking.push_back(std::async(std::launch::async, [this] {
            return ui::LoadPictureShownAt(P("ScreenPic3/background.jpg"), {800, 480});
        }));
    std::vector<QImage> got;
    for (auto& a : asking)
        got.push_back(a.get());
    EXPECT_EQ(ui::PictureDecodeCount() - before, 1);
    for (const QImage& image : got) {
        EXPECT_EQ(image.size(), QSize(800, 480));
        // Equal cacheKey values mean the threads share one image's data, not equal copies of it.
        EXPECT_EQ(image.cacheKey(), got.front().cacheKey()) << "one picture, shared";
    }
    EXPECT_EQ(ui::LoadPictureShownAt(P("ScreenPic3/background.jpg"), {800, 480}).cacheKey(),
              got.front().cacheKey());
    // A later request for the same place is served from the cache with no new decode.
    EXPECT_EQ(ui::PictureDecodeCount() - before, 1);
    // Without a place: the whole picture.
    EXPECT_EQ(ui::LoadPictureShownAt(P("ScreenPic3/background.jpg"), {}).size(), QSize(1024, 768));
}

struct ScaleCase {
    const char* name;
    QSize full, target;
    ui::JpegScale expected;
};

// Lets gtest print a failing parameter by its name instead of by its bytes.
std::ostream& operator<<(std::ostream& os, const ScaleCase& c) {
    return os << c.name;
}

// The smallest of the library's scales whose result covers the target.
const ScaleCase kScaleCases[] = {
    {"PhotoToScreenTakesThreeEighths", {4000, 3000}, {1024, 768}, {3, 8}}, // 1500x1125; 1/4 gives 1000x750
    {"ExactQuarter", {4000, 3000}, {1000, 750}, {1, 4}},
    {"OneEighthIsTheLeast", {4000, 3000}, {100, 50}, {1, 8}},
    {"ExactEighth", {4000, 3000}, {500, 375}, {1, 8}},
    {"ThreeQuarters", {4000, 3000}, {3000, 2000}, {3, 4}},
    {"SevenEighths", {4000, 3000}, {3001, 2000}, {7, 8}},
    {"TheTallerSideDecides", {4000, 1000}, {1024, 768}, {7, 8}}, // 875 high; 3/4 gives 750
    {"WideScreenPhoto", {1920, 1080}, {1024, 768}, {3, 4}},      // 5/8 gives 675 high
    {"SizesRoundUp", {4001, 3001}, {1001, 751}, {1, 4}},         // ceil(4001 / 4) = 1001
    {"SameSize", {4000, 3000}, {4000, 3000}, {1, 1}},
    {"NeverEnlarged", {800, 600}, {1024, 768}, {1, 1}},
    {"NoTarget", {4000, 3000}, {}, {1, 1}},
    {"EmptyTarget", {4000, 3000}, {0, 768}, {1, 1}},
};

class JpegScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(JpegScaleTest, SmallestCoveringScale) {
    const ScaleCase& c = GetParam();
    // Scales are n/8 fractions. Each side is rounded up, and the result must reach both target
    // sides: for 4000x3000 to 1024x768, 1/4 gives 1000x750, which is short, so 3/8 gives
    // 1500x1125. A target that is missing, empty or larger than the picture keeps 1/1.
    const ui::JpegScale scale = ui::JpegScaleFor(c.full, c.target);
    EXPECT_EQ(scale, c.expected) << scale.num << "/" << scale.denom;
}

INSTANTIATE_TEST_SUITE_P(Pictures, JpegScaleTest, ::testing::ValuesIn(kScaleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PicturesTest, JpegSizeFromHeaderAndScaledDecode) {
    SavePicture(P("big.jpg"), {4000, 3000}, QColor(10, 200, 30));
    SavePicture(P("pic.png"), {7, 5}, Qt::red, "PNG");
    // The size is read from the file's header, and it works for a PNG too. A missing file gives
    // nullopt, not an empty size.
    EXPECT_EQ(ui::GetJpegSize(P("big.jpg")), QSize(4000, 3000));
    EXPECT_EQ(ui::GetJpegSize(P("pic.png")), QSize(7, 5));
    EXPECT_EQ(ui::GetJpegSize(P("missing.jpg")), std::nullopt);

    QFile f(P("big.jpg"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The raw bytes are decoded directly, which tests DecodeJpeg apart from the file and cache
    // paths.
    const QByteArray data = f.readAll();
    struct Case {
        QSize target, expected;
    };
    // A target smaller than one eighth still gets 500x375, because 1/8 is the smallest scale.
    // 3000x2000 gets 3/4, which is 3000x2250.
    const Case cases[] = {
        {{}, {4000, 3000}},         {{1024, 768}, {1500, 1125}},  // 1/4 would be too small: 3/8
        {{1000, 750}, {1000, 750}}, {{500, 375}, {500, 375}},     // 1/8
        {{100, 50}, {500, 375}},    {{3000, 2000}, {3000, 2250}}, // 3/4
    };
    for (const auto& c : cases) {
        const QImage image = ui::DecodeJpeg(data, c.target);
        EXPECT_EQ(image.size(), c.expected) << c.target.width();
    }
    const QImage small = ui::DecodeJpeg(data, {500, 375});
    // The point checked is about the centre of the 500x375 decode. Its green and red must match
    // the saved colour within JPEG error.
    const QColor centre = small.pixelColor(250, 180);
    EXPECT_NEAR(centre.green(), 200, 4);
    EXPECT_NEAR(centre.red(), 10, 4);

    // Half a file and bytes that are not a JPEG both give a null image instead of a partial one.
    EXPECT_TRUE(ui::DecodeJpeg(data.left(data.size() / 2)).isNull()); // truncated
    EXPECT_TRUE(ui::DecodeJpeg(QByteArray("not a jpeg")).isNull());
}

} // namespace
