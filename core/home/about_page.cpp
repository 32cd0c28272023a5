#include "about_page.h"

#include "form_parts.h"

#include "core/bus/shared_state.h"
#include "core/home/home_log.h"
#include "core/ui/form_layout.h"
#include "core/ui/language_files.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/widgets.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>

namespace home {

namespace {
UrlOpener& Opener() {
    static UrlOpener opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return opener;
}
}  // namespace

void SetUrlOpener(UrlOpener opener) {
    Opener() = opener ? std::move(opener) : [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

bool OpenWebAddress(const QString& address) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        qCWarning(lcHome) << "refused to open" << address;
        return false;
    }
    return Opener()(url);
}

TfrmVersion::TfrmVersion(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmVersion"));
    resize(1024, 768);
    imgBG = MakeImage(this, "imgBG", 0, 0, 1024, 768);
    imgLogo = MakeImage(this, "imgLogo", 40, 30, 240, 60);
    imgProjectLogo = MakeImage(this, "imgProjectLogo", 744, 30, 240, 60);
    lblTitle = MakeLabel(this, "lblTitle", QStringLiteral("CORVANTIS (Pexo)"), 0, 200, 1024, 64, 48, true);
    lblTitle->setAlignment(Qt::AlignCenter);
    Label1 = MakeLabel(this, "Label1", QStringLiteral("Version:"), 262, 300, 160, 36, 24);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblVersion = MakeLabel(this, "lblVersion", QString(), 432, 300, 400, 36, 24);
    Label3 = MakeLabel(this, "Label3", QString(), 0, 360, 1024, 36, 22);
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setCursor(Qt::PointingHandCursor);
    QFont link = Label3->font();
    link.setUnderline(true);
    Label3->setFont(link);
    lblEmail = MakeLabel(this, "lblEmail", QString(), 0, 400, 1024, 30, 18);
    lblEmail->setAlignment(Qt::AlignCenter);
    imgLogo2 = MakeImage(this, "imgLogo2", 392, 450, 240, 60);
    memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("memo"));
    memo->setGeometry(212, 550, 600, 90);
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    memo->hide();
    imgClose = MakeImage(this, "imgClose", 912, 660, 72, 72);
    lblClose = MakeLabel(this, "lblClose", QString(), 888, 736, 120, 24, 16, true);
    lblClose->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    connect(imgClose, &ui::TImage::clicked, this, &TfrmVersion::imgCloseClick);
    connect(imgProjectLogo, &ui::TImage::clicked, this, &TfrmVersion::imgCloseClick);
    Label3->installEventFilter(this);
    lblClose->installEventFilter(this);
    FormCreate();
}

void TfrmVersion::FormCreate() {
    ui::SetupFullScreenForm(this);
    lblClose->setText(ui::LangText(QStringLiteral("Public"), QStringLiteral("00002")));
    ui::LoadImagePicture(imgBG, ui::SkinPicture(QStringLiteral("PublicPic/Background/background.jpg")));
    // The program always runs as brand variant 1: the web address, no e-mail.
    Label3->setText(QString::fromLatin1(kMakerWebAddress));
    Label3->show();
    lblEmail->clear();
    lblEmail->hide();
    ui::LoadCommonPictures(imgLogo, imgProjectLogo, nullptr, imgClose);
    ui::LoadCommonPictures(imgLogo2, nullptr, nullptr, nullptr);
    lblVersion->setText(QString::fromLatin1(kVersionText));
    ui::ApplyFormDesignPosition(this);
}

void TfrmVersion::imgCloseClick() { close(); }

void TfrmVersion::Label3Click() {
    OpenWebAddress(Label3->text());
    // Visited: TColor 16512 ($004080).
    QPalette p = Label3->palette();
    p.setColor(QPalette::WindowText, ui::FromTColor(16512));
    Label3->setPalette(p);
}

bool TfrmVersion::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Label3) Label3Click();
        if (watched == lblClose) imgCloseClick();
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace home
