// The skinned message dialog: the kit's question (Yes/No/Cancel, with a
// title line) and message box (OK), touch-sized like every dialog of the
// panel, in place of the desktop's message boxes.
#pragma once

#include <QDialog>

class QLabel;
class QFrame;

namespace ui {

class TImage;

class TfrmMsgDlg : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmMsgDlg(QWidget* parent = nullptr);
    // The message; a long one makes the box taller (up to the screen's
    // height) so that it shows whole.
    void SetMessage(const QString& text);
    // The line over the message (a question's caption, a message's title);
    // empty hides it.
    void SetTitle(const QString& text);
    // One OK button in place of Yes, No and Cancel; it answers Yes.
    void ShowOkOnly();

    QFrame* panMain;
    TImage* imgBG;
    QLabel* lblMsg;
    TImage* imgYES;
    TImage* imgNO;
    TImage* imgCancel;
    QLabel* lblYes;
    QLabel* lblNo;
    QLabel* lblCancel;
    QLabel* lblTitle;

    void imgYESClick();
    void imgNOClick();
    void imgCancelClick();

  private:
    void Answer(int code);
};

// Shows the dialog modally: 6 Yes, 7 No, 2 Cancel, -1 otherwise.
int RunMsgDlg(const QString& text);
// The question of a page: Yes, No and Cancel under its caption, centred on
// owner's window (else the screen): 6, 7 or 2 (closed otherwise: 2).
int RunQuestion(QWidget* owner, const QString& question, const QString& caption);
// A message with an OK button, centred on the active window.
void RunMessage(const QString& text, const QString& title);

} // namespace ui
