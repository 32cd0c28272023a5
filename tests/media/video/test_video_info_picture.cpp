// A video's information picture page: the picture is decoded at the size the
// page shows it; one whose header claims more pixels than the cap is refused
// before any of it is decoded, and the page says so.
#include "media/video/video_info_picture.h"
#include "tests/support/build_paths.h"

#include "core/ui/pictures.h"
#include "core/ui/ui_state.h"
#include "core/ui/widgets.h"
#include "tests/support/harness.h"
#include "tools/skingen/skin_pictures.h"

#include <QLabel>

namespace {

class VideoInfoPicture : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        QString error;
        ASSERT_TRUE(skingen::GenerateSkins(dir.path(), {0}, &error)) << error.toStdString();
        SkinState.BackgroundColor = 0x00B27021;
        ui::ClearPictureCache();
    }
};

// A JPEG whose frame header claims another size: the file stays small, its
// header says how large a picture a decoder would have to make.
QByteArray WithFrameSize(QByteArray jpeg, int width, int height) {
    for (qsizetype i = 2; i + 9 < jpeg.size() && uchar(jpeg[i]) == 0xFF;) {
        const uchar marker = uchar(jpeg[i + 1]);
        if (marker >= 0xC0 && marker <= 0xC2) { // start of frame: length, precision, height, width
            jpeg[i + 5] = char(height >> 8);
            jpeg[i + 6] = char(height & 0xFF);
            jpeg[i + 7] = char(width >> 8);
            jpeg[i + 8] = char(width & 0xFF);
            return jpeg;
        }
        i += 2 + ((uchar(jpeg[i + 2]) << 8) | uchar(jpeg[i + 3]));
    }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

TEST_F(VideoInfoPicture, APhotoIsDecodedAtTheSizeItIsShown) {
    WritePicture("Video/pic/info.jpg", Qt::darkCyan, QSize(3200, 2400));
    auto& p = Open<TfrmPicOfVideoInfo>();
    p.ShowInfoPicture(Path("Video/pic/info.jpg"));
    EXPECT_EQ(p.img->size(), QSize(1024, 600));
    // The page keeps the picture as it shows it, not the 3200 x 2400 photo.
    EXPECT_EQ(p.img->Picture().size(), p.img->size());
    EXPECT_FALSE(p.lblMessage->isVisible());
    SaveScreenshot(&p, support::BuildPath(LIBRARY_ARTIFACT_DIR), "video_info_picture.png");
}

TEST_F(VideoInfoPicture, APictureOverThePixelCapIsRefusedUnreadAndThePageSaysSo) {
    WritePicture("small.jpg", Qt::red, QSize(64, 48));
    const struct Case {
        int width, height;
        bool refused;
    } cases[] = {
        {16000, 12000, true},  // 192 megapixels
        {12001, 10000, true},  // just over the cap
        {12000, 10000, false}, // the cap itself
    };
    auto& p = Open<TfrmPicOfVideoInfo>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        WriteFile("Video/pic/huge.jpg", WithFrameSize(ReadFile("small.jpg"), c.width, c.height));
        ASSERT_EQ(ui::GetJpegSize(Path("Video/pic/huge.jpg")), QSize(c.width, c.height));
        ui::ClearPictureCache();
        const qint64 decodes = ui::PictureDecodeCount();
        p.ShowInfoPicture(Path("Video/pic/huge.jpg"));
        EXPECT_EQ(ui::PictureDecodeCount() == decodes, c.refused); // refused: not a byte decoded
        EXPECT_EQ(p.lblMessage->isVisible(), c.refused);
        if (!c.refused) continue;
        EXPECT_FALSE(p.img->HasPicture());
        EXPECT_EQ(p.lblMessage->text(),
                  QString("This picture is too large to show: %1 x %2 pixels (at most 120 "
                          "megapixels).")
                      .arg(c.width)
                      .arg(c.height));
        if (&c == cases)
            SaveScreenshot(&p, support::BuildPath(LIBRARY_ARTIFACT_DIR), "video_info_picture_refused.png");
    }
    // The next picture is shown, and the message goes.
    p.ShowInfoPicture(Path("small.jpg"));
    EXPECT_TRUE(p.img->HasPicture());
    EXPECT_FALSE(p.lblMessage->isVisible());
}

} // namespace
