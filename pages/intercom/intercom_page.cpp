/*
 * Builds the intercom page: five picture buttons with captions, and a black panel that the library
 * draws the door camera into. Each touch is forwarded to one library call. FormCreate loads the
 * library from the data folder and initialises it with the panel's native window id, but only when
 * a library object was given and is not yet loaded. Without a library object every button does
 * nothing, and the library's results are never used. Ending a watch also paints the panel black
 * again.
 */
#include "intercom_page.h"

#include "intercom_library.h"
#include "intercom_log.h"

#include "core/bus/socket.h"
#include "core/data/data_root.h"
#include "core/page/page_ids.h"
#include "core/page/page_registry.h"
#include "core/ui/controls.h"
#include "core/ui/selection_frame.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/ui_state.h"
#include "core/ui/widgets.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>

TfrmIntercom::TfrmIntercom(const page::PageContext& context, QWidget* parent,
                           intercom::IntercomLibrary* library)
    : page::Page(context, QStringLiteral("frmIntercom"),
                 page::Chrome::FullPageWithClose().WithTitle().WithCloseArea(), parent),
      library_(library) {
    Build();
}

TfrmIntercom::~TfrmIntercom() = default;

void TfrmIntercom::CreateControls() {
    panCamera = ui::MakePanel(this, QStringLiteral("panCamera"), {96, 170, 352, 240});
    // Without auto fill, the black Window colour set by ClearCameraPanel would not be painted.
    panCamera->setAutoFillBackground(true);
    ClearCameraPanel();

    const auto button = [this](const char* name, int x, int y) {
        return ui::MakeTileImage(this, QString::fromLatin1(name), {x, y, 120, 100});
    };
    const auto caption = [this](const char* name, int x, int y, const char* text) {
        // Each caption is centred under its 120-wide tile. A tile at (540,150) gets a 160-wide
        // caption at (520,254), which is 4 pixels below the tile's 100-pixel height.
        return ui::MakeLabel(this, QString::fromLatin1(name), {x - 20, y + 104, 160, 26}, ui::CaptionLook(),
                             QString::fromLatin1(text));
    };
    imgAnswer = button("imgAnswer", 540, 150);
    imgUnlock = button("imgUnlock", 700, 150);
    imgRejection = button("imgRejection", 860, 150);
    imgCamera = button("imgCamera", 540, 330);
    imgEndMonitor = button("imgEndMonitor", 700, 330);
    lblAnswer = caption("lblAnswer", 540, 150, "Answer");
    lblUnlock = caption("lblUnlock", 700, 150, "Unlock");
    lblRejection = caption("lblRejection", 860, 150, "Rejec/End Talk");
    lblMonitor = caption("lblMonitor", 540, 330, "Monitor");
    lblEndMonitor = caption("lblEndMonitor", 700, 330, "End Monitor");
    frame =
        std::make_unique<ui::SelectionFrame>(this, QStringLiteral("shapeLeft"), QStringLiteral("shapeRight"),
                                             QStringLiteral("shapeTop"), QStringLiteral("shapeBottom"));
}

void TfrmIntercom::ConnectHandlers() {
    // Only the pictures react to a touch; a finger on a caption frames the
    // picture above it.
    const auto button = [this](ui::TImage* picture, QLabel* caption, void (TfrmIntercom::*handler)()) {
        auto* b = new ui::TouchButton(picture, caption, frame.get());
        b->SetCaptionClicks(false);
        b->OnClick([this, handler] { (this->*handler)(); });
    };
    button(imgAnswer, lblAnswer, &TfrmIntercom::imgAnswerClick);
    button(imgUnlock, lblUnlock, &TfrmIntercom::imgUnlockClick);
    button(imgRejection, lblRejection, &TfrmIntercom::imgRejectionClick);
    button(imgCamera, lblMonitor, &TfrmIntercom::imgCameraClick);
    button(imgEndMonitor, lblEndMonitor, &TfrmIntercom::imgEndMonitorClick);
}

void TfrmIntercom::FormCreate() {
    LoadPictures();
    // Returning when the library is already loaded stops a second FormCreate from loading or
    // initialising again. The pictures above are still reloaded.
    if (!library_ || library_->Loaded()) return;
    // Made once per run: the library is loaded and initialised here only.
    const QString path =
        data::DataRoot() + QLatin1Char('/') + QString::fromLatin1(intercom::kLibraryFileName);
    // When loading fails, a memo line is shown and InitDll is not called. Later buttons then reach
    // only the no-handle path of each Call method, which returns 0.
    if (!library_->LoadIntercomLibrary(data::ResolveCase(path))) {
        AddMemo(Context().Text(QStringLiteral("Intercom"), QStringLiteral("00010")));
        return;
    }
    // winId gives the panel a native window, and its id is passed to InitDll as a 32-bit value.
    // The result of InitDll is not checked.
    library_->CallInitDll(IntercomSettings.LocalDeviceNo, PanelNetwork.PanelIPText,
                          IntercomSettings.OutsideIP, uint32_t(panCamera->winId()));
}

void TfrmIntercom::LoadPictures() {
    ui::LoadSkinPicture(imgEndMonitor, QStringLiteral("Communication/intercom/end_monitor.jpg"));
    ui::LoadSkinPicture(imgAnswer, QStringLiteral("Communication/intercom/answer.jpg"));
    ui::LoadSkinPicture(imgRejection, QStringLiteral("Communication/intercom/Rejection.jpg"));
    ui::LoadSkinPicture(imgCamera, QStringLiteral("Communication/intercom/camera.jpg"));
    ui::LoadSkinPicture(imgUnlock, QStringLiteral("Communication/intercom/unlock.jpg"));
}

void TfrmIntercom::LoadTexts() {
    const page::PageContext& c = Context();
    // Only these four captions come from the text tables. The Rejection, Monitor and End Monitor
    // captions keep the texts set in CreateControls.
    lblClose->setText(c.Text(QStringLiteral("Public"), QStringLiteral("00002")));
    lblUnlock->setText(c.Text(QStringLiteral("Intercom"), QStringLiteral("00001")));
    lblAnswer->setText(c.Text(QStringLiteral("Intercom"), QStringLiteral("00002")));
    lblTitle->setText(c.Text(QStringLiteral("Intercom"), QStringLiteral("00009")));
}

void TfrmIntercom::ClearCameraPanel() {
    QPalette palette = panCamera->palette();
    palette.setColor(QPalette::Window, Qt::black);
    panCamera->setPalette(palette);
    // repaint paints at once instead of waiting for the event loop, so the black shows before
    // control returns.
    panCamera->repaint();
}

// ---- Buttons: the results of the library are not used ---------------------------

void TfrmIntercom::imgAnswerClick() {
    // Answer sends the fixed kTalkText, whatever the current call is.
    if (library_) library_->CallTalkTurnOn(QString::fromLatin1(kTalkText));
}

void TfrmIntercom::imgUnlockClick() {
    // Unlock and Monitor both address the outside device number from the intercom settings.
    if (library_) library_->CallTalkOpenLock(IntercomSettings.OutsideDeviceNo);
}

void TfrmIntercom::imgRejectionClick() {
    if (library_) library_->CallTalkEnd();
}

void TfrmIntercom::imgCameraClick() {
    if (library_) library_->CallWatch(IntercomSettings.OutsideDeviceNo);
}

void TfrmIntercom::imgEndMonitorClick() {
    if (library_) library_->CallWatchEnd();
    // Pending events are handled after WatchEnd and before the panel is painted black, so the
    // clearing repaint comes after them.
    QCoreApplication::processEvents();
    ClearCameraPanel();
}

// ---- Registration -------------------------------------------------------------------

namespace {} // namespace
