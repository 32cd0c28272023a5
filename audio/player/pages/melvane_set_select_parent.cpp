/*
 * Provides the common frame for the small choice dialogs: a frameless 480-wide page with a title
 * label, a client panel, and a bottom panel holding OK and Cancel touch buttons. CreateControls
 * lays out the panels and then calls the derived CreateItems. FormCreate loads the blank-button
 * picture for OK, Cancel and any derived pictures. Each non-spontaneous show refills the items
 * through ShowItems and centres the dialog over its owner's window. MarkItem keeps a list of
 * selection frames keyed by kind and optional key, creating each frame on first use and moving it
 * to whichever button is marked next.
 */
#include "melvane_set_select_parent.h"

#include "core/ui/controls.h"
#include "core/ui/language_files.h"
#include "core/ui/selection_frame.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QFrame>
#include <QLabel>
#include <QShowEvent>

namespace player {

namespace {

constexpr int kButtonWidth = 120, kButtonHeight = 50;

// Sets the starting background rectangle and a windowed page; SetDialogSize resizes everything
// once the items are known.
page::Chrome DialogChrome() {
    page::Chrome c;
    c.background = QRect(0, 0, 480, 300);
    c.fullScreen = false;
    return c;
}

} // namespace

QFont MelvaneDialogFont(int pixelSize) {
    return ui::LookFont(ui::TextLook(pixelSize, true, Qt::AlignCenter));
}

TfrmMelvaneSetSelectParent::TfrmMelvaneSetSelectParent(const page::PageContext& context,
                                                       const QString& formName, QWidget* parent)
    : page::Page(context, formName, DialogChrome(), parent) {}

TfrmMelvaneSetSelectParent::~TfrmMelvaneSetSelectParent() = default;

void TfrmMelvaneSetSelectParent::CreateControls() {
    // The window has no system frame, so the 2px style-sheet border is its only outline.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral("QDialog { border: 2px solid #3C97BF; }"));
    lblCaption_Parent = ui::MakeLabel(this, QStringLiteral("lblCaption_Parent"), {0, 0, 480, kTitleHeight},
                                      ui::TextLook(20, true, Qt::AlignCenter));
    pnlClient_Parent = ui::MakePanel(this, QStringLiteral("pnlClient_Parent"), {0, kTitleHeight, 480, 230});
    pnlBottom = ui::MakePanel(this, QStringLiteral("pnlBottom"), {0, 230, 480, kBottomHeight});
    const ui::LabelLook look = ui::TextLook(16, true, Qt::AlignCenter);
    okButton_ = ui::MakeTouchButton(pnlBottom, QStringLiteral("imgOK"), QStringLiteral("lblOk"),
                                    {100, 10, kButtonWidth, kButtonHeight}, look);
    cancelButton_ = ui::MakeTouchButton(pnlBottom, QStringLiteral("imgCancel"), QStringLiteral("lblCancel"),
                                        {260, 10, kButtonWidth, kButtonHeight}, look);
    imgOK = okButton_->Picture();
    lblOk = okButton_->Caption();
    imgCancel = cancelButton_->Picture();
    lblCancel = cancelButton_->Caption();
    lblOk->setText(QStringLiteral("OK"));
    lblCancel->setText(QStringLiteral("Cancel"));
    // One frame serves both OK and Cancel, so at most one of them shows the pressed outline at a
    // time.
    touchFrame_ = std::make_unique<ui::SelectionFrame>(
        pnlBottom, QStringLiteral("shpOkLeft"), QStringLiteral("shpOkRight"), QStringLiteral("shpOkTop"),
        QStringLiteral("shpOkBottom"));
    okButton_->SetFrame(touchFrame_.get());
    cancelButton_->SetFrame(touchFrame_.get());
    // CreateItems runs last because derived dialogs place their buttons on pnlClient_Parent and
    // call SetDialogSize, which needs every panel and button made above.
    CreateItems();
}

void TfrmMelvaneSetSelectParent::ConnectHandlers() {
    okButton_->OnClick([this] { lblOkClick(); });
    cancelButton_->OnClick([this] { lblCancelClick(); });
}

void TfrmMelvaneSetSelectParent::FormCreate() {
    LoadSkin();
}

void TfrmMelvaneSetSelectParent::LoadTexts() {
    LoadLanguage();
}

void TfrmMelvaneSetSelectParent::LoadSkin() {
    ButtonPicturePath = ui::SkinPicture(QStringLiteral("PublicPic/Blank buttons/blank button.jpg"));
    LoadButtonPictures();
}

void TfrmMelvaneSetSelectParent::LoadLanguage() {
    // Derived CreateItems sets the window title, so an empty caption falls back to it before the
    // language file can overwrite the form's texts.
    if (lblCaption_Parent->text().isEmpty()) lblCaption_Parent->setText(windowTitle());
    ui::LoadFormTextsWithItems(this);
}

void TfrmMelvaneSetSelectParent::LoadButtonPictures() {
    LoadBlankButton(imgOK);
    LoadBlankButton(imgCancel);
}

void TfrmMelvaneSetSelectParent::LoadBlankButton(ui::TImage* image) const {
    // A null image is skipped, so a derived dialog may pass array slots that were never filled.
    if (!image) return;
    image->SetStretch(true);
    image->SetAutoSize(false);
    ui::LoadImagePicture(image, ButtonPicturePath);
}

void TfrmMelvaneSetSelectParent::SetDialogSize(int width, int height) {
    // The given height excludes the title. The mode dialog's 480 by 300 becomes a fixed 480 by
    // 340, the client panel runs from y 40 with height 230, and the bottom panel sits at y 270
    // with height 70.
    setFixedSize(width, height + kTitleHeight);
    if (imgBG) imgBG->setGeometry(0, 0, width, height + kTitleHeight);
    lblCaption_Parent->setGeometry(0, 0, width, kTitleHeight);
    pnlClient_Parent->setGeometry(0, kTitleHeight, width, height - kBottomHeight);
    pnlBottom->setGeometry(0, kTitleHeight + height - kBottomHeight, width, kBottomHeight);
    // The two buttons and the 40 gap are centred: at width 480, left = (480-240-40)/2 = 100, so OK
    // sits at 100 and Cancel at 260.
    const int gap = 40, left = (width - 2 * kButtonWidth - gap) / 2;
    for (QWidget* w : {static_cast<QWidget*>(imgOK), static_cast<QWidget*>(lblOk)})
        w->setGeometry(left, 10, kButtonWidth, kButtonHeight);
    for (QWidget* w : {static_cast<QWidget*>(imgCancel), static_cast<QWidget*>(lblCancel)})
        w->setGeometry(left + kButtonWidth + gap, 10, kButtonWidth, kButtonHeight);
}

void TfrmMelvaneSetSelectParent::showEvent(QShowEvent* event) {
    page::Page::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; they skip the refill and recentring that an explicit show performs.
    if (event->spontaneous()) return;
    ShowItems();
    pnlBottom->setVisible(ShowOkPanel);
    if (QWidget* owner = parentWidget()) {
        const QWidget* window = owner->window();
        // The dialog is centred on the owner's top-level window, not on the owner widget itself,
        // using global coordinates because it is a separate window.
        const QPoint centre = window->mapToGlobal(window->rect().center());
        move(centre.x() - width() / 2, centre.y() - height() / 2);
    }
}

TObjectFrame* TfrmMelvaneSetSelectParent::FindFrame(int kind, int key) const {
    // The search is linear over the frames made so far, matching both kind and key.
    for (const auto& f : frames_)
        if (f->Kind == kind && f->Key == key) return f.get();
    return nullptr;
}

TObjectFrame& TfrmMelvaneSetSelectParent::MarkItem(QWidget* button, int kind, bool visible, int key) {
    TObjectFrame* frame = FindFrame(kind, key);
    if (!frame) {
        auto made = std::make_unique<TObjectFrame>();
        made->Kind = kind;
        made->Key = key;
        // A negative key is named as 0, so kind 4 gives "shpFrame4_0_Left" and so on, and kind 3
        // with key 7 gives "shpFrame3_7_Left".
        const QString base = QStringLiteral("shpFrame%1_%2_").arg(kind).arg(key < 0 ? 0 : key);
        // The lines are parented to the button's own parent so that they share the button's
        // coordinates when Show places them around it.
        made->Lines = std::make_unique<ui::SelectionFrame>(button->parentWidget(), base + "Left",
                                                           base + "Right", base + "Top", base + "Bottom");
        frames_.push_back(std::move(made));
        frame = frames_.back().get();
    }
    // The frame takes on the tag and name of whichever button it marks last, which may differ from
    // the button that created it.
    frame->Tag = ui::Tag(button);
    frame->Name = button->objectName();
    if (visible)
        frame->Lines->Show(button);
    else
        frame->Lines->Hide();
    return *frame;
}

void TfrmMelvaneSetSelectParent::lblOkClick() {
    accept();
}

void TfrmMelvaneSetSelectParent::lblCancelClick() {
    reject();
}

} // namespace player
