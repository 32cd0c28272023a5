#include "msg_dialog.h"

#include "core/bus/shared_state.h"
#include "core/ui/form_layout.h"
#include "core/ui/language_files.h"
#include "core/ui/notifier.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/widgets.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace ui {

namespace {
QLabel* ButtonCaption(QWidget* parent, const char* name, int left) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(left, 196, 120, 23);
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QFont font("Arial");
    font.setPixelSize(20);
    font.setBold(true);
    label->setFont(font);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(p);
    return label;
}

TImage* ButtonImage(QWidget* parent, const char* name, int left) {
    auto* image = new TImage(parent);
    image->setObjectName(name);
    image->setGeometry(left, 181, 120, 50);
    return image;
}
} // namespace

TfrmMsgDlg::TfrmMsgDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("frmMsgDlg");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    resize(374, 243);

    panMain = new QFrame(this);
    panMain->setObjectName("panMain");
    panMain->setGeometry(0, 0, 374, 243);
    panMain->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    imgBG = new TImage(panMain);
    imgBG->setObjectName("imgBG");
    imgBG->setGeometry(0, 0, 374, 243);
    imgBG->SetStretch(true);

    lblMsg = new QLabel(panMain);
    lblMsg->setObjectName("lblMsg");
    lblMsg->setGeometry(5, 40, 364, 121);
    lblMsg->setAlignment(Qt::AlignCenter);
    lblMsg->setWordWrap(true);
    lblMsg->setAttribute(Qt::WA_TranslucentBackground);
    QFont msgFont("Arial");
    msgFont.setPixelSize(13);
    lblMsg->setFont(msgFont);
    QPalette p = lblMsg->palette();
    p.setColor(QPalette::WindowText, Qt::yellow);
    lblMsg->setPalette(p);

    imgYES = ButtonImage(panMain, "imgYES", 6);
    imgNO = ButtonImage(panMain, "imgNO", 126);
    imgCancel = ButtonImage(panMain, "imgCancel", 246);
    lblYes = ButtonCaption(panMain, "lblYes", 6);
    lblNo = ButtonCaption(panMain, "lblNo", 126);
    lblCancel = ButtonCaption(panMain, "lblCancel", 246);

    connect(imgYES, &TImage::clicked, this, &TfrmMsgDlg::imgYESClick);
    connect(imgNO, &TImage::clicked, this, &TfrmMsgDlg::imgNOClick);
    connect(imgCancel, &TImage::clicked, this, &TfrmMsgDlg::imgCancelClick);
    connect(new ClickRelay(lblYes), &ClickRelay::clicked, this, &TfrmMsgDlg::imgYESClick);
    connect(new ClickRelay(lblNo), &ClickRelay::clicked, this, &TfrmMsgDlg::imgNOClick);
    connect(new ClickRelay(lblCancel), &ClickRelay::clicked, this, &TfrmMsgDlg::imgCancelClick);

    LoadImagePicture(imgBG, SkinPicture("PublicPic/Background/background.jpg"));
    LoadBlankButtonPicture(imgYES);
    LoadBlankButtonPicture(imgNO);
    LoadBlankButtonPicture(imgCancel);
    lblYes->setText(LangText("frmMsgDlg", "00001"));
    lblNo->setText(LangText("frmMsgDlg", "00002"));
    lblCancel->setText(LangText("frmMsgDlg", "00003"));
    ApplyFormDesignPosition(this);
}

void TfrmMsgDlg::SetMessage(const QString& text) {
    lblMsg->setText(text);
}

void TfrmMsgDlg::Answer(int code) {
    SettingsFlags.MsgDlgResult = code;
    done(code);
}

void TfrmMsgDlg::imgYESClick() {
    Answer(kIdYes);
}
void TfrmMsgDlg::imgNOClick() {
    Answer(kIdNo);
}
void TfrmMsgDlg::imgCancelClick() {
    Answer(kIdCancel);
}

int RunMsgDlg(const QString& text) {
    SettingsFlags.MsgDlgResult = kIdNone;
    TfrmMsgDlg dialog;
    dialog.SetMessage(text);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        dialog.move(screen->geometry().center() - dialog.rect().center());
    dialog.exec();
    return SettingsFlags.MsgDlgResult;
}

} // namespace ui
