// The appliance schedule editor: appliance, start date and time, end date
// and time, enabled. It is opened to add (mode 1) or to modify (mode 2) one
// schedule and closes accepted once it saved. Input errors are written into
// the memo box and nothing is saved.
#pragma once

#include "core/page/page.h"

#include <QDateTime>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;

namespace ui {
class TImage;
}

class TfrmSetupSchedule : public page::Page {
    Q_OBJECT
  public:
    static constexpr int kAdd = 1, kModify = 2;

    explicit TfrmSetupSchedule(const page::PageContext& context, QWidget* parent = nullptr);
    ~TfrmSetupSchedule() override;

    // Opened with a list of the mode and the schedule ID: SetMode.
    void Load(const page::PageArgs& args) override;
    // Before the editor is shown: adding (today's dates, enabled) or
    // modifying the schedule of that ID (its values shown).
    void SetMode(int mode, int scheduleID);
    // The first input error's text, empty when the input can be saved.
    QString CheckInput() const;

    int Mode = kAdd;
    int EditedID = 0;

    // ---- Controls (named as in the form design) -----------------------------
    // imgBG, imgLogo, imgProjectLogo, memo, imgClose and lblClose are the chrome.
    QLabel* lblTitle;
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
    void imgSaveClick(); // imgSave, lblSave
    // These close without saving.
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

  private:
    QDateTime StartMoment() const;
    QDateTime EndMoment() const;
    bool Save();
};
