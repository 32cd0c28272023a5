// A video's information picture page: the picture is decoded at the size the
// page shows it; one whose header claims more pixels than its format's cap
// (or does not tell its size) is refused before any of it is decoded, and the
// page says so.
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

// A BMP header (file and information header, 24 bits a pixel) that claims a
// size, with no pixels after it: a tiny file that says how large a picture a
// decoder would have to make.
QByteArray BmpClaiming(int width, int height) {
    QByteArray bmp(54, '\0');
    const auto put = [&bmp](int at, quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            bmp[at + i] = char((value >> (8 * i)) & 0xFF);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put(2, quint32(54 + 3ull * width * height), 4); // the file's size, as claimed
    put(10, 54, 4);                                 // where the pixels begin
    put(14, 40, 4);                                 // the information header's size
    put(18, quint32(width), 4);
    put(22, quint32(height), 4);
    put(26, 1, 2);  // planes
    put(28, 24, 2); // bits a pixel
    return bmp;
}

// The cap of each format: a JPEG is decoded at the size shown, up to 120
// megapixels; any other format is decoded whole, up to 32. A picture over its
// cap, or whose header does not tell its size, is refused before a byte of it
// is decoded, and the page says why.
TEST_F(VideoInfoPicture, APictureOverItsFormatsPixelCapIsRefusedUnreadAndThePageSaysSo) {
    WritePicture("small.jpg", Qt::red, QSize(64, 48));
    const QString tooLarge = "This picture is too large to show: %1 x %2 pixels (at most %3 megapixels).";
    const QString unreadable = "This picture cannot be shown.";
    const struct Case {
        const char* file;
        QByteArray bytes;
        bool decoded;
        QString said;
    } cases[] = {
        {"huge.jpg", WithFrameSize(ReadFile("small.jpg"), 16000, 12000), false,
         tooLarge.arg(16000).arg(12000).arg(120)},
        {"huge.jpg", WithFrameSize(ReadFile("small.jpg"), 12001, 10000), false,
         tooLarge.arg(12001).arg(10000).arg(120)},
        // The cap itself is decoded: this one's data is cut short after its header.
        {"huge.jpg", WithFrameSize(ReadFile("small.jpg"), 12000, 10000), true, unreadable},
        // Under the JPEG's cap, but 324 MB decoded whole.
        {"huge.bmp", BmpClaiming(9000, 9000), false, tooLarge.arg(9000).arg(9000).arg(32)},
        {"huge.bmp", BmpClaiming(8001, 4000), false, tooLarge.arg(8001).arg(4000).arg(32)},
        // A size the reader will not tell (more than it reads at all).
        {"huge.bmp", BmpClaiming(20000, 20000), false, unreadable},
    };
    auto& p = Open<TfrmPicOfVideoInfo>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " " << c.said.toStdString());
        WriteFile(QStringLiteral("Video/pic/") + c.file, c.bytes);
        ui::ClearPictureCache();
        const qint64 decodes = ui::PictureDecodeCount();
        p.ShowInfoPicture(Path(QStringLiteral("Video/pic/") + c.file));
        EXPECT_EQ(ui::PictureDecodeCount() > decodes, c.decoded); // refused: not a byte decoded
        EXPECT_FALSE(p.img->HasPicture());
        EXPECT_TRUE(p.lblMessage->isVisible());
        EXPECT_EQ(p.lblMessage->text(), c.said);
        // A touch on the message is one on the picture (a double touch closes).
        EXPECT_EQ(p.childAt(p.lblMessage->geometry().center()), p.img);
        if (&c == cases)
            SaveScreenshot(&p, support::BuildPath(LIBRARY_ARTIFACT_DIR), "video_info_picture_refused.png");
    }
    // Pictures within their caps are shown, and the message goes.
    WritePicture("small.bmp", Qt::blue, QSize(64, 48));
    for (const char* file : {"small.jpg", "small.bmp"}) {
        SCOPED_TRACE(file);
        p.ShowInfoPicture(Path(file));
        EXPECT_TRUE(p.img->HasPicture());
        EXPECT_FALSE(p.lblMessage->isVisible());
    }
}

} // namespace
