// The address dialog, TfrmSettings_Address: the client's subnet ID and
// device ID, each 0-254, checked with the client's own fixed messages.
#pragma once

#include <QDialog>

class QLineEdit;

namespace videoclient {

class VideoClient;

// The client's input check: false, with the message shown when asked, for a
// text that is no whole number ("-1" counts as none) or, with the range
// flag, lies outside lowest..highest.
bool CheckIntInput(const QString& text, bool checkRange, int lowest, int highest, bool showMessage);

class TfrmSettings_Address : public QDialog {
    Q_OBJECT
  public:
    TfrmSettings_Address(VideoClient& client, QWidget* parent = nullptr);

    void bitbtnSaveClick();
    void bitbtnCloseClick() { reject(); }

  private:
    VideoClient& client_;
    QLineEdit* editSubnetID_;
    QLineEdit* editDeviceID_;
};

} // namespace videoclient
