/*
 * Holds a whole-number input check and a modal dialog for the client's subnet ID and device ID.
 * Both fields start filled from the client's bus address. Save checks each field against 0-254 and
 * then passes both values to the client. If the client cannot store them, an error naming its
 * settings file is shown and the dialog stays open. Close rejects the dialog.
 */
#include "address_dialog.h"

#include "core/ui/notifier.h"
#include "videoclient/video_client.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace videoclient {

// Parses the trimmed text; with the range flag, " 300 " checked against 0..254 parses to 300 and
// fails with the scope message.
bool CheckIntInput(const QString& text, bool checkRange, int lowest, int highest, bool showMessage) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    // -1 is rejected like text that does not parse, so "-1" gets the type message even when no
    // range is checked.
    if (!ok || v == -1) {
        if (showMessage) ui::ShowMessage(QStringLiteral("Date type is incorrect, only numbers!"), QString());
        return false;
    }
    if (checkRange && (v < lowest || v > highest)) {
        if (showMessage)
            ui::ShowMessage(QStringLiteral("Invalid number, scope is within %1-%2").arg(lowest).arg(highest),
                            QString());
        return false;
    }
    return true;
}

TfrmSettings_Address::TfrmSettings_Address(VideoClient& client, QWidget* parent)
    : QDialog(parent), client_(client) {
    setObjectName(QStringLiteral("frmSettings_Address"));
    setWindowTitle(QStringLiteral("Address settings"));
    auto* form = new QFormLayout(this);
    editSubnetID_ = new QLineEdit(QString::number(client.Bus().subnet));
    editSubnetID_->setObjectName(QStringLiteral("editSubnetID"));
    editDeviceID_ = new QLineEdit(QString::number(client.Bus().device));
    editDeviceID_->setObjectName(QStringLiteral("editDeviceID"));
    form->addRow(new QLabel(QStringLiteral("Subnet ID (0-254):")), editSubnetID_);
    form->addRow(new QLabel(QStringLiteral("Device ID (0-254):")), editDeviceID_);
    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("Save"));
    save->setObjectName(QStringLiteral("bitbtnSave"));
    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("bitbtnClose"));
    buttons->addWidget(save);
    buttons->addWidget(close);
    form->addRow(buttons);
    connect(save, &QPushButton::clicked, this, &TfrmSettings_Address::bitbtnSaveClick);
    connect(close, &QPushButton::clicked, this, &TfrmSettings_Address::bitbtnCloseClick);
}

void TfrmSettings_Address::bitbtnSaveClick() {
    // The fields are checked in order and the first failure stops the save, so at most one message
    // shows.
    if (!CheckIntInput(editSubnetID_->text(), true, 0, 254, true)) return;
    if (!CheckIntInput(editDeviceID_->text(), true, 0, 254, true)) return;
    // The text is parsed again after the checks, so each value lies in 0..254 and fits uint8_t
    // without wrapping.
    if (!client_.SetClientAddress(uint8_t(editSubnetID_->text().trimmed().toInt()),
                                  uint8_t(editDeviceID_->text().trimmed().toInt()))) {
        // Nothing changed; the dialog stays for another try.
        ui::ShowError(QStringLiteral("The address could not be saved to %1 (is the disk full?).")
                          .arg(client_.SystemIni().FileName()));
        return;
    }
    accept();
}

} // namespace videoclient
