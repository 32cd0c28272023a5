#include "msg_dialog.h"

#include "core/ui/ui_state.h"
#include "core/ui/controls.h"
#include "core/ui/form_layout.h"
#include "core/ui/language_files.h"
#include "core/ui/notifier.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/widgets.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <algorithm>

namespace ui {

namespace {
QLabel* ButtonCaption(QWidget* parent, const char* name, int left) {
    // White: the blank button is a deep face, as the pages' gold captions
    // on it need; black would not read on it.
    const LabelLook look = TextLook(20, /*bold=*/true, Qt::AlignCenter);
    return MakeLabel(parent, QString::fromLatin1(name), QRect(left, 196, 120, 23), look);
}

TImage* ButtonImage(QWidget* parent, const char* name, int left) {
    return MakeImage(parent, QString::fromLatin1(name), QRect(left, 181, 120, 50), /*stretch=*/false);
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

    imgBG = MakeImage(panMain, "imgBG", QRect(0, 0, 374, 243));
    LabelLook message = TextLook(13, /*bold=*/false, Qt::AlignCenter);
    message.colour = Qt::yellow;
    message.wrap = true;
    lblMsg = MakeLabel(panMain, "lblMsg", QRect(5, 40, 364, 121), message);
    lblTitle =
        MakeLabel(panMain, "lblTitle", QRect(5, 6, 364, 30), TextLook(16, /*bold=*/true, Qt::AlignCenter));
    lblTitle->hide();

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
    // A message longer than its place (a start-up refusal with its reason
    // and the command that helps) makes the box taller, as far as the
    // screen allows, so that it reads whole; the buttons keep to its foot.
    const int grow = lblMsg->heightForWidth(lblMsg->width()) - lblMsg->height();
    if (grow <= 0) return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int by =
        screen ? std::min(grow, std::max(0, screen->availableGeometry().height() - height())) : grow;
    lblMsg->resize(lblMsg->width(), lblMsg->height() + by);
    for (QWidget* w : std::initializer_list<QWidget*>{imgYES, imgNO, imgCancel, lblYes, lblNo, lblCancel})
        w->move(w->x(), w->y() + by);
    for (QWidget* w : std::initializer_list<QWidget*>{imgBG, panMain, this})
        w->resize(w->width(), w->height() + by);
}

void TfrmMsgDlg::SetTitle(const QString& text) {
    lblTitle->setText(text);
    lblTitle->setVisible(!text.isEmpty());
}

void TfrmMsgDlg::ShowOkOnly() {
    // Yes in the middle, named OK.
    for (QWidget* w : std::initializer_list<QWidget*>{imgNO, lblNo, imgCancel, lblCancel})
        w->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{imgYES, lblYes})
        w->move(imgNO->x(), w->y());
    lblYes->setText(LangText("frmMsgDlg", "00004", QStringLiteral("OK")));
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

namespace {
// Centred on the window it answers for, else on the screen.
void Centre(QDialog& dialog, const QWidget* owner) {
    const QWidget* window = owner ? owner->window() : nullptr;
    if (window && window->isVisible())
        dialog.move(window->geometry().center() - dialog.rect().center());
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        dialog.move(screen->geometry().center() - dialog.rect().center());
}
} // namespace

int RunMsgDlg(const QString& text) {
    SettingsFlags.MsgDlgResult = kIdNone;
    TfrmMsgDlg dialog;
    dialog.SetMessage(text);
    Centre(dialog, nullptr);
    dialog.exec();
    return SettingsFlags.MsgDlgResult;
}

int RunQuestion(QWidget* owner, const QString& question, const QString& caption) {
    TfrmMsgDlg dialog(owner ? owner->window() : nullptr);
    dialog.SetTitle(caption);
    dialog.SetMessage(question);
    Centre(dialog, owner);
    const int answer = dialog.exec();
    return answer == kIdYes || answer == kIdNo ? answer : kIdCancel;
}

void RunMessage(const QString& text, const QString& title) {
    QWidget* owner = QApplication::activeWindow();
    TfrmMsgDlg dialog(owner);
    dialog.SetTitle(title);
    dialog.SetMessage(text);
    dialog.ShowOkOnly();
    Centre(dialog, owner);
    dialog.exec();
}

} // namespace ui
