/*
 * Runs the meters menu page. The constructor calls Build, which drives the overridden hooks: these
 * lay out three meter tiles with captions, wire their touches, load the tile pictures and set the
 * texts from the page context. Only the electricity tile opens a page, while the water and gas
 * tiles add a message line to the memo. Every close, back and logo hook ends in close().
 */
#include "meters_menu.h"

#include "electricity_meter.h"
#include "meter_log.h"

#include "core/page/page_ids.h"
#include "core/page/page_registry.h"
#include "core/ui/controls.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QLabel>

TfrmMeters::TfrmMeters(const page::PageContext& context, QWidget* parent)
    : page::Page(context, QStringLiteral("frmMeters"),
                 page::Chrome::FullPageWithClose().WithTitle().WithCloseArea(), parent) {
    Build();
}

void TfrmMeters::CreateControls() {
    // Each tile is 200×200 at y 250, with its caption 20 px wider on each side just under it. With
    // x at 132, 412 and 692, the tiles sit 280 px apart.
    const auto meter = [this](const QString& name, int x, QLabel*& caption, const QString& captionName) {
        ui::TImage* image = ui::MakeTileImage(this, name, {x, 250, 200, 200});
        caption = ui::MakeLabel(this, captionName, {x - 20, 458, 240, 28}, ui::CaptionLook());
        return image;
    };
    imgWaterMeter =
        meter(QStringLiteral("imgWaterMeter"), 132, lblWaterMeter, QStringLiteral("lblWaterMeter"));
    imgElectricityMeter = meter(QStringLiteral("imgElectricityMeter"), 412, lblElectricityMeter,
                                QStringLiteral("lblElectricityMeter"));
    imgGasMeter = meter(QStringLiteral("imgGasMeter"), 692, lblGasMeter, QStringLiteral("lblGasMeter"));
}

void TfrmMeters::ConnectHandlers() {
    // The meter page opens once: the button takes no touch while it is open.
    (new ui::TouchButton(imgElectricityMeter, lblElectricityMeter))->OnClick([this] {
        imgElectricityMeterClick();
    });
    // Water and gas connect only the image's clicked signal, so their captions take no touch.
    connect(imgWaterMeter, &ui::TImage::clicked, this, &TfrmMeters::imgWaterMeterClick);
    connect(imgGasMeter, &ui::TImage::clicked, this, &TfrmMeters::imgGasMeterClick);
}

void TfrmMeters::FormCreate() {
    ui::LoadSkinPicture(imgWaterMeter, QStringLiteral("Communication/Meters/Water meter.jpg"));
    ui::LoadSkinPicture(imgElectricityMeter, QStringLiteral("Communication/Meters/Electricity meter.jpg"));
    ui::LoadSkinPicture(imgGasMeter, QStringLiteral("Communication/Meters/gas meter.jpg"));
}

void TfrmMeters::LoadTexts() {
    const page::PageContext& c = Context();
    lblClose->setText(c.Text(QStringLiteral("Public"), QStringLiteral("00002")));
    lblTitle->setText(c.Text(QStringLiteral("Meters_New"), QStringLiteral("00001")));
    lblWaterMeter->setText(c.Text(QStringLiteral("Meters"), QStringLiteral("00001")));
    lblElectricityMeter->setText(c.Text(QStringLiteral("Meters"), QStringLiteral("00002")));
    lblGasMeter->setText(c.Text(QStringLiteral("Meters"), QStringLiteral("00003")));
}

void TfrmMeters::imgElectricityMeterClick() {
    // Keeps the busy cursor until the event loop runs again, which covers the opening of the page.
    const ui::BusyCursor hourglass(ui::BusyCursor::Until::EventLoop);
    Context().OpenPage(QString::fromLatin1(page::id::kElectricityMeter), this);
}

// The water and gas meters have no page.
void TfrmMeters::imgWaterMeterClick() {
    AddActiveMsgLine();
}

void TfrmMeters::imgGasMeterClick() {
    AddActiveMsgLine();
}

void TfrmMeters::AddActiveMsgLine() {
    // The message comes from the msg_active section under key 00001.
    AddMemo(Context().Text(QStringLiteral("msg_active"), QStringLiteral("00001")));
}

// The four close handlers behave the same; the chrome overrides in the header route to them.
void TfrmMeters::imgCloseClick() {
    close();
}

void TfrmMeters::lblCloseClick() {
    close();
}

void TfrmMeters::imgProjectLogoClick() {
    close();
}

void TfrmMeters::Image21Click() {
    close();
}

// ---- Registration -------------------------------------------------------------------
