// The appliance schedule editor: appliance, start date and time, end date
// and time, enabled. It is opened to add (mode 1) or to modify (mode 2) one
// schedule and closes accepted once it saved. Input errors are written into
// the memo box and nothing is saved.
#pragma once

#include "core/page/form_page.h"

#include <QDateTime>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;

namespace ui {
class TImage;
}

namespace appliance {
// What the schedule list opens the editor with.
struct ScheduleEditorArgs {
    int mode = 1; // TfrmSetupSchedule::kAdd or kModify
    int scheduleID = 0;
};
} // namespace appliance

class TfrmSetupSchedule : public page::FormPage {
    Q_OBJECT
  public:
    static constexpr int kAdd = 1, kModify = 2;

    explicit TfrmSetupSchedule(const page::PageContext& context, QWidget* parent = nullptr);
    ~TfrmSetupSchedule() override;

    // Opened with appliance::ScheduleEditorArgs: SetMode.
    void Load(const page::PageArgs& args) override;
    // Before the editor is shown: adding (today's dates, enabled) or
    // modifying the schedule of that ID (its values shown).
    void SetMode(int mode, int scheduleID);
    // The first input error's text, empty when the input can be saved.
    QString CheckInput() const override;

    int Mode = kAdd;
    int EditedID = 0;

    // ---- Controls (named as in the form design) -----------------------------
    // imgBG, imgLogo, imgProjectLogo, memo, lblTitle, imgClose and lblClose are the chrome.
    QLabel* Label1;          // appliance
    QLabel* Label2;          // start date
    QLabel* Label3;          // start time
    QLabel* Label4;          // end date
    QLabel* Label5;          // end time
    QComboBox* cboAppliance; // names, each with its ApplianceID as item data
    QDateEdit* dateStart;
    QComboBox* cboHourStart;
    QComboBox* cboMinuteStart;
    QDateEdit* dateEnd;
    QComboBox* cboHourEnd;
    QComboBox* cboMinuteEnd;
    QCheckBox* chkEnabled;
    ui::TImage* imgSave;
    QLabel* lblSave;
    QLabel* lblSettings; // hidden

    // ---- Handlers ---------------------------------------------------------------
    // These close without saving (imgSaveClick, of the form page, saves).
    void imgCloseClick();
    void lblCloseClick();
    void imgProjectLogoClick();

  protected:
    void BackClick() override { imgCloseClick(); }
    void BackCaptionClick() override { lblCloseClick(); }
    void ProjectLogoClick() override { imgProjectLogoClick(); }
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;

    bool SaveRecord() override;

  private:
    QDateTime StartMoment() const;
    QDateTime EndMoment() const;
};
