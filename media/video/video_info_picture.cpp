#include "video_info_picture.h"

#include "core/page/page_context.h"
#include "core/ui/controls.h"
#include "core/ui/pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

TfrmPicOfVideoInfo::TfrmPicOfVideoInfo(const page::PageContext& context, QWidget* parent)
    : page::Page(context, QStringLiteral("frmPicOfVideoInfo"), page::Chrome::FullPageWithClose(), parent) {
    Build();
}

void TfrmPicOfVideoInfo::CreateControls() {
    img = ui::MakeImage(this, "img", {0, 90, 1024, 600});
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
    img->SetPicture(ui::LoadPicture(fileName));
}
