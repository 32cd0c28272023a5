// A video's information picture, full screen, stretched to the window; "Back"
// or a double touch on the picture closes it. A JPEG is decoded at the size
// it is shown (from 1/8 of its size up), any other format (BMP, PNG, GIF) is
// decoded whole: a picture of more pixels than its format's cap
// (kMaxInfoPicturePixels, kMaxWholePicturePixels), or whose size its header
// does not tell, is not decoded at all, and the page says so.
#pragma once

#include "core/page/page.h"

class QLabel;

class TfrmPicOfVideoInfo : public page::Page {
    Q_OBJECT
  public:
    // 120 megapixels: a 12000 x 9000 photo is shown (in about half a second),
    // a picture whose header claims more is refused unread.
    static constexpr qint64 kMaxInfoPicturePixels = 120'000'000;
    // 32 megapixels for a picture decoded whole: 128 MB at four bytes a
    // pixel, what the image readers allocate at most.
    static constexpr qint64 kMaxWholePicturePixels = 32'000'000;

    explicit TfrmPicOfVideoInfo(const page::PageContext& context, QWidget* parent = nullptr);
    // Opened with the picture file's path (QString).
    void Load(const page::PageArgs& args) override;
    void ShowInfoPicture(const QString& fileName);

    ui::TImage* img = nullptr;
    QLabel* lblMessage = nullptr; // why no picture is shown

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
};
