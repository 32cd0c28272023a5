/*
 * Builds the about page on a fixed 1024 by 768 layout: a centred title, the version line, a second
 * logo and an underlined label that acts as a link to the maker's web address. Clicking the label
 * passes its text to OpenWebAddress, which checks the address and hands it to a replaceable
 * opener, and then recolours the label as visited. The back button and the project logo both close
 * the page.
 */
#include "about_page.h"

#include "core/home/home_log.h"
#include "core/ui/controls.h"
#include "core/ui/form_layout.h"
#include "core/ui/language_files.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPlainTextEdit>

namespace home {

namespace {
UrlOpener& Opener() {
    // The opener is a function-local static, built on first use and then replaced in place by
    // SetUrlOpener.
    static UrlOpener opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return opener;
}
}  // namespace

void SetUrlOpener(UrlOpener opener) {
    // Passing an empty function restores the desktop opener, so a test can undo its own opener by
    // passing {}.
    Opener() = opener ? std::move(opener) : [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

bool OpenWebAddress(const QString& address) {
    // Surrounding spaces are dropped before parsing. StrictMode makes a malformed address invalid
    // instead of repairing it.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // The scheme is compared in lower case, so an upper-case HTTPS also passes. Any other scheme,
    // such as ftp, or an address with no host is logged and refused before the opener sees it.
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        qCWarning(lcHome) << "refused to open" << address;
        return false;
    }
    return Opener()(url);
}

namespace {
page::Chrome AboutChrome() {
    page::Chrome c;
    c.background = QRect(0, 0, 1024, 768);
    c.logo = QRect(40, 30, 240, 60);
    c.projectLogo = QRect(744, 30, 240, 60);
    c.memo = QRect(212, 550, 600, 90);
    c.back = QRect(912, 660, 72, 72);
    c.backCaption = QRect(888, 736, 120, 24);
    c.backName = QStringLiteral("imgClose");
    c.backCaptionName = QStringLiteral("lblClose");
    return c;
}

QLabel* Text(QWidget* parent, const char* name, const QString& text, const QRect& place, int pixels, bool bold,
             Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    return ui::MakeLabel(parent, QString::fromLatin1(name), place, ui::TextLook(pixels, bold, align), text);
}
}  // namespace

TfrmVersion::TfrmVersion(const page::PageContext& context, QWidget* parent)
    : page::Page(context, QStringLiteral("frmVersion"), AboutChrome(), parent) {
    Build();
}

void TfrmVersion::CreateControls() {
    // The brand's name, large in the middle: the page's own title.
    lblTitle = Text(this, "lblTitle", QStringLiteral("CORVANTIS (Pexo)"), {0, 200, 1024, 64}, 48, true, Qt::AlignCenter);
    Label1 = Text(this, "Label1", QStringLiteral("Version:"), {262, 300, 160, 36}, 24, false,
                  Qt::AlignRight | Qt::AlignVCenter);
    // The version label stays empty until FormCreate fills it with kVersionText.
    lblVersion = Text(this, "lblVersion", QString(), {432, 300, 400, 36}, 24, false);
    // This is the link label. FormCreate sets its text, and Label3Click opens whatever text it
    // holds.
    Label3 = Text(this, "Label3", QString(), {0, 360, 1024, 36}, 22, false, Qt::AlignCenter);
    Label3->setCursor(Qt::PointingHandCursor);
    QFont link = Label3->font();
    link.setUnderline(true);
    Label3->setFont(link);
    lblEmail = Text(this, "lblEmail", QString(), {0, 400, 1024, 30}, 18, false, Qt::AlignCenter);
    imgLogo2 = ui::MakeImage(this, QStringLiteral("imgLogo2"), {392, 450, 240, 60});
    // This page does not use the chrome's memo box, so it is hidden.
    memo->setFrameShape(QFrame::NoFrame);
    memo->hide();
}

void TfrmVersion::ConnectHandlers() {
    (new ui::TouchButton(nullptr, Label3))->OnClick([this] { Label3Click(); });
}

void TfrmVersion::FormCreate() {
    // The program always runs as brand variant 1: the web address, no e-mail.
    Label3->setText(QString::fromLatin1(kMakerWebAddress));
    Label3->show();
    lblEmail->clear();
    lblEmail->hide();
    ui::LoadCommonPictures(imgLogo2, nullptr, nullptr, nullptr);
    lblVersion->setText(QString::fromLatin1(kVersionText));
}

void TfrmVersion::LoadTexts() {
    // The close caption keeps the page's white look.
    ui::ApplyLook(lblClose, ui::TextLook(16, /*bold=*/true, Qt::AlignHCenter | Qt::AlignTop));
    lblClose->setText(Context().Text(QStringLiteral("Public"), QStringLiteral("00002")));
}

void TfrmVersion::imgCloseClick() { close(); }

void TfrmVersion::imgProjectLogoClick() {
    close();
}

void TfrmVersion::Label3Click() {
    OpenWebAddress(Label3->text());
    // Visited: TColor 16512 ($004080).
    QPalette p = Label3->palette();
    // The label is recoloured whatever OpenWebAddress returned.
    p.setColor(QPalette::WindowText, ui::FromTColor(16512));
    Label3->setPalette(p);
}

}  // namespace home
