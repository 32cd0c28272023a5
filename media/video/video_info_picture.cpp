#include "video_info_picture.h"

#include "core/page/page_context.h"
#include "core/ui/controls.h"
#include "core/ui/pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QLabel>

TfrmPicOfVideoInfo::TfrmPicOfVideoInfo(const page::PageContext& context, QWidget* parent)
    : page::Page(context, QStringLiteral("frmPicOfVideoInfo"), page::Chrome::FullPageWithClose(), parent) {
    Build();
}

void TfrmPicOfVideoInfo::CreateControls() {
    img = ui::MakeImage(this, "img", {0, 90, 1024, 600});
    // The picture reaches down over the Close button: the button stays on top.
    for (QWidget* close : {static_cast<QWidget*>(imgClose), static_cast<QWidget*>(lblClose)})
        if (close) close->raise();
    lblMessage =
        ui::MakeLabel(this, "lblMessage", {112, 330, 800, 120}, ui::TextLook(18, true, Qt::AlignCenter));
    lblMessage->setWordWrap(true);
    // A double touch on the message closes the page too, as on the picture.
    lblMessage->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblMessage->hide();
}

void TfrmPicOfVideoInfo::ConnectHandlers() {
    // A double touch on the picture closes the page.
    connect(new ui::TouchButton(img, nullptr), &ui::TouchButton::doubleClicked, this, &QDialog::accept);
}

void TfrmPicOfVideoInfo::Load(const page::PageArgs& args) {
    ShowInfoPicture(page::ArgsAs<QString>(args));
}

void TfrmPicOfVideoInfo::ShowInfoPicture(const QString& fileName) {
    img->SetAutoSize(false);
    img->SetStretch(true);
    lblMessage->hide();
    const auto say = [this](const QString& text) {
        img->SetPicture({});
        lblMessage->setText(text);
        lblMessage->show();
        lblMessage->raise();
    };
    const QString unreadable =
        Context().Text("frmPicOfVideoInfo", "Unreadable", QStringLiteral("This picture cannot be shown."));
    // The size from the header alone: a picture too large to decode, or one
    // whose size cannot be told, is refused before any of it is read.
    const std::optional<ui::PictureHeader> header = ui::ReadPictureHeader(fileName);
    if (!header) return say(unreadable);
    const qint64 cap = header->jpeg ? kMaxInfoPicturePixels : kMaxWholePicturePixels;
    if (qint64(header->size.width()) * header->size.height() > cap)
        return say(Context()
                       .Text("frmPicOfVideoInfo", "TooLarge",
                             QStringLiteral("This picture is too large to show: %1 x %2 pixels "
                                            "(at most %3 megapixels)."))
                       .arg(header->size.width())
                       .arg(header->size.height())
                       .arg(cap / 1'000'000));
    const QImage picture = ui::LoadPictureShownAt(fileName, img->size());
    if (picture.isNull()) return say(unreadable); // damaged past its header
    img->SetPicture(picture);
}
