// The reminder editor Tfrmsettings_reminder_setup: subject, date, hour,
// minute and remark of one reminder, with a clock that shows the panel's
// time. Opened to add (mode 1) or modify (mode 2) a reminder; closes
// accepted once it saved. An empty subject is refused in the memo box.
#pragma once

#include "core/page/form_page.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTimer;

namespace ui {
class TImage;
}

namespace info {
// What the reminders page opens the editor with.
struct ReminderEditorArgs {
    int mode = 1; // Tfrmsettings_reminder_setup::kAdd or kModify
    int reminderID = 0;
};
} // namespace info

class Tfrmsettings_reminder_setup : public page::FormPage {
    Q_OBJECT
  public:
    static constexpr int kAdd = 1, kModify = 2;

    explicit Tfrmsettings_reminder_setup(const page::PageContext& context, QWidget* parent = nullptr);

    void Load(const page::PageArgs& args) override;
    void SetReminderEditMode(int mode, int id);
    QString CheckInput() const override;

    int Mode = kAdd;
    int EditedID = 0;

    QLabel* lblSubject = nullptr;
    QLineEdit* edtSubject = nullptr;
    QLabel* lblDate = nullptr;
    QDateEdit* dtpDate = nullptr;
    QLabel* lblTime = nullptr;
    QComboBox* cboHour = nullptr;
    QComboBox* cboMinute = nullptr;
    QLabel* lblRemark = nullptr;
    QLineEdit* edtRemark = nullptr;
    QLabel* lblClock = nullptr; // the panel's date and time, every second
    ui::TImage* imgSave = nullptr;
    QLabel* lblSave = nullptr;
    ui::TImage* imgKeyboard = nullptr;
    QTimer* Timer1 = nullptr;

    void Timer1Timer();

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    bool SaveRecord() override;
    QString SaveFailedText() const override;
};
