/*
 * Builds the source dialog: three picture-and-caption buttons in one row, each tagged with its
 * source code. A touch records the code, takes the name from the picture's hint or the caption's
 * text depending on which control was touched, and frames the picture. A double-touch does the
 * same and then runs OK. OK accepts only when a code and a non-empty name were recorded, and
 * ShowSourceSelectDialog copies them to the caller.
 */
#include "melvane_source_select.h"

#include "audio/player/player_commands.h"

#include "core/ui/controls.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QLabel>

namespace player {

namespace {

constexpr int kImageWidth = 150, kImageHeight = 60;

struct SourceButton {
    const char* image;
    const char* label;
    char code;
};
constexpr SourceButton kSources[3] = {{"imgSDCard", "lblSDCard", kSourceSD},
                                      {"imgFTP", "lblFTP", kSourceFTP},
                                      {"imgAudioIn", "lblAudioIn", kSourceAudioIn}};

} // namespace

TfrmMelvaneSourceSelect::TfrmMelvaneSourceSelect(const page::PageContext& context, QWidget* parent)
    : TfrmMelvaneSetSelectParent(context, QStringLiteral("frmMelvaneSourceSelect"), parent) {
    Build();
}

void TfrmMelvaneSourceSelect::CreateItems() {
    setWindowTitle(QStringLiteral("Select Source"));
    // The sizes give 150*3+180 = 630 by 60*2+90 = 210 below the title.
    const int width = kImageWidth * 3 + 180, height = kImageHeight * 2 + 90;
    for (int i = 0; i < 3; ++i) {
        // The buttons form one row 195 apart: i=2 starts at x 45+2*195 = 435.
        const QRect place(45 + i * (kImageWidth + 45), 35, kImageWidth, kImageHeight);
        const QString name = SourceName(kSources[i].code);
        ui::TImage* image = ui::MakeImage(pnlClient_Parent, QString::fromLatin1(kSources[i].image), place);
        QLabel* label = ui::MakeLabel(pnlClient_Parent, QString::fromLatin1(kSources[i].label), place,
                                      ui::TextLook(16, true, Qt::AlignCenter), name);
        image->setToolTip(name); // the image's hint names the source
        label->setCursor(Qt::PointingHandCursor);
        // Both controls carry the source code as their tag, not the array index.
        ui::SetTag(image, kSources[i].code);
        ui::SetTag(label, kSources[i].code);
        SourceImages[size_t(i)] = image;
        SourceLabels[size_t(i)] = label;
        // The caption lies on its picture: one button, though each names the
        // source its own way (hint or text), so the control touched says
        // which name is taken.
        auto* button = new ui::TouchButton(image, label);
        // The check is made when the click fires, so it reflects whichever control that touch
        // landed on.
        const auto byImage = [button, image] { return button->TouchedControl() == image; };
        button->OnClick([this, i, byImage] { SelectSource(i, byImage()); });
        connect(button, &ui::TouchButton::doubleClicked, this, [this, i, byImage] {
            SelectSource(i, byImage());
            lblOkClick();
        });
    }
    SetDialogSize(width, height);
}

void TfrmMelvaneSourceSelect::LoadButtonPictures() {
    TfrmMelvaneSetSelectParent::LoadButtonPictures();
    for (ui::TImage* image : SourceImages)
        LoadBlankButton(image);
}

void TfrmMelvaneSourceSelect::SelectSource(int index, bool byImage) {
    if (index < 0 || index > 2) return;
    ChosenCode = kSources[index].code;
    // Hint and caption are both set from SourceName when the buttons are made, so either branch
    // yields the same name unless one of them was later changed.
    ChosenName = byImage ? SourceImages[size_t(index)]->toolTip() : SourceLabels[size_t(index)]->text();
    // Kind 1 with no key keeps a single frame that moves between sources.
    MarkItem(SourceImages[size_t(index)], 1, true);
}

void TfrmMelvaneSourceSelect::lblOkClick() {
    // ChosenCode stays -1 until a valid touch, so OK pressed with nothing chosen ends the dialog
    // like Cancel.
    if (ChosenCode != -1 && !ChosenName.isEmpty())
        accept();
    else
        reject();
}

bool ShowSourceSelectDialog(page::Page& owner, int* code, QString* name) {
    TfrmMelvaneSourceSelect dialog(owner.Context(), &owner);
    if (dialog.exec() != QDialog::Accepted) return false;
    // Null output pointers are skipped, so a caller may ask for only the code or only the name.
    if (code) *code = dialog.ChosenCode;
    if (name) *name = dialog.ChosenName;
    return true;
}

} // namespace player
