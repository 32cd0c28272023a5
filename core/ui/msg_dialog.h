// The skinned Yes/No/Cancel message dialog.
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
    void SetMessage(const QString& text);

    QFrame* panMain;
    TImage* imgBG;
    QLabel* lblMsg;
    TImage* imgYES;
    TImage* imgNO;
    TImage* imgCancel;
    QLabel* lblYes;
    QLabel* lblNo;
    QLabel* lblCancel;

    void imgYESClick();
    void imgNOClick();
    void imgCancelClick();

  private:
    void Answer(int code);
};

// Shows the dialog modally: 6 Yes, 7 No, 2 Cancel, -1 otherwise.
int RunMsgDlg(const QString& text);

} // namespace ui
