/*
 * Builds the play mode dialog on top of the shared choice-dialog base. Four picture-and-caption
 * buttons sit in a two-by-two grid, each tagged with its mode 1 to 4. A touch stores the mode and
 * moves a single frame onto that picture; a double-touch then runs OK as well. Each time the
 * dialog is shown, the caption matching the stored default is drawn red. OK stores the last
 * touched caption as the new default, and ShowModeSelectDialog turns the chosen mode into a step
 * count relative to the caller's mode.
 */
#include "melvane_mode_select.h"

#include "core/ui/controls.h"
#include "core/ui/language_files.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QLabel>

namespace player {

namespace {

constexpr int kModeImageWidth = 150, kModeImageHeight = 60;

struct ModeButton {
    const char* image;
    const char* label;
    const char* caption;
};
constexpr ModeButton kModes[4] = {{"imgPlayOne", "lblPlayOne", "Play one"},
                                  {"imgRepeatOne", "lblRepeatOne", "Repeat one"},
                                  {"imgContinued", "lblContinued", "Continued"},
                                  {"imgRepeatAll", "lblRepeatAll", "Repeat all"}};

} // namespace

TfrmMelvaneModeSelect::TfrmMelvaneModeSelect(const page::PageContext& context, QWidget* parent)
    : TfrmMelvaneSetSelectParent(context, QStringLiteral("frmMelvaneModeSelect"), parent) {
    Build();
}

void TfrmMelvaneModeSelect::CreateItems() {
    setWindowTitle(QStringLiteral("Play Mode Settings"));
    // The sizes give 150*2+180 = 480 by 60*3+120 = 300, so the client and bottom panels keep the
    // base's 480-wide layout.
    const int width = kModeImageWidth * 2 + 180, height = kModeImageHeight * 3 + 120;
    for (int i = 0; i < 4; ++i) {
        // The grid fills row by row: i=3 lands at x 60+1*210 = 270, y 45+1*80 = 125, and the
        // caption shares the picture's rectangle.
        const QRect place(60 + (i % 2) * (kModeImageWidth + 60), 45 + (i / 2) * (kModeImageHeight + 20),
                          kModeImageWidth, kModeImageHeight);
        ModeImages[size_t(i)] = ui::MakeImage(pnlClient_Parent, QString::fromLatin1(kModes[i].image), place);
        ModeLabels[size_t(i)] =
            ui::MakeLabel(pnlClient_Parent, QString::fromLatin1(kModes[i].label), place,
                          ui::TextLook(16, true, Qt::AlignCenter), QString::fromLatin1(kModes[i].caption));
        ModeLabels[size_t(i)]->setCursor(Qt::PointingHandCursor);
        // Modes are numbered from 1 so that a ChosenMode of 0 can mean no touch yet.
        const int mode = i + 1;
        ui::SetTag(ModeImages[size_t(i)], mode);
        ui::SetTag(ModeLabels[size_t(i)], mode);
        auto* button = new ui::TouchButton(ModeImages[size_t(i)], ModeLabels[size_t(i)]);
        button->OnClick([this, mode] { SelectMode(mode); });
        connect(button, &ui::TouchButton::doubleClicked, this, [this, mode] { SelectModeAndOk(mode); });
    }
    SetDialogSize(width, height);
}

void TfrmMelvaneModeSelect::LoadSkin() {
    TfrmMelvaneSetSelectParent::LoadSkin();
    // The base's LoadSkin runs at form creation, so each new dialog starts with no mode chosen.
    ChosenMode = 0;
}

void TfrmMelvaneModeSelect::LoadButtonPictures() {
    TfrmMelvaneSetSelectParent::LoadButtonPictures();
    for (ui::TImage* image : ModeImages)
        LoadBlankButton(image);
}

void TfrmMelvaneModeSelect::ShowItems() {
    // The remembered mode is kept by its caption as it was shown.
    const QString remembered =
        LanguageFiles.AudioIni.ReadString(QStringLiteral("MusicSystem"), QStringLiteral("ZoneMode_Default"));
    for (int i = 0; i < 4; ++i) {
        const bool red = remembered == QString::fromLatin1(kModes[i].caption);
        ModeLabels[size_t(i)]->setStyleSheet(red ? QStringLiteral("color: red;")
                                                 : QStringLiteral("color: white;"));
    }
}

void TfrmMelvaneModeSelect::SelectMode(int mode) {
    // Anything outside 1..4 is ignored, so the arrays below are only indexed from 0 to 3.
    if (mode < 1 || mode > 4) return;
    ChosenMode = mode;
    // The frame is looked up by kind 4 with no key, so touching another mode moves that one frame
    // rather than adding a second.
    MarkItem(ModeImages[size_t(mode - 1)], 4, true);
    lastTouched_ = ModeLabels[size_t(mode - 1)];
}

void TfrmMelvaneModeSelect::SelectModeAndOk(int mode) {
    SelectMode(mode);
    lblOkClick();
}

void TfrmMelvaneModeSelect::lblOkClick() {
    // The choice is taken either way; a default that cannot be kept for the
    // next time says why.
    if (lastTouched_)
        Write([this] {
            return LanguageFiles.AudioIni.WriteString(
                QStringLiteral("MusicSystem"), QStringLiteral("ZoneMode_Default"), lastTouched_->text());
        });
    accept();
}

int ShowModeSelectDialog(page::Page& owner, int currentMode) {
    TfrmMelvaneModeSelect dialog(owner.Context(), &owner);
    dialog.CurrentMode = currentMode;
    if (dialog.exec() != QDialog::Accepted || dialog.ChosenMode == 0) return 0;
    // With current mode 2, choosing 4 gives 2 and choosing 1 gives -1; choosing the current mode
    // again gives 0, the same value as Cancel.
    return dialog.ChosenMode - currentMode;
}

} // namespace player
