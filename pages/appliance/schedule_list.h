// The appliance schedule list: every schedule of an existing appliance, the
// latest start first, with add, modify and delete. When it closes, the home
// page reads its schedules again if a schedule was added, modified or deleted
// during the visit (and switches its schedule timer on in any case); the list
// then closes with page::result::kSchedulesChanged.
#pragma once

#include "core/page/page.h"

class QLabel;
class QTableWidget;

namespace ui {
class TImage;
}

class TfrmScheduleOfAppliance : public page::Page {
    Q_OBJECT
  public:
    static constexpr int kColumns = 8; // column 0 fixed, row 0 the header

    explicit TfrmScheduleOfAppliance(const page::PageContext& context, QWidget* parent = nullptr);
    ~TfrmScheduleOfAppliance() override;

    // Reads the schedules into the grid; the first schedule is selected.
    void FillGrid();
    // The ID in column 1 of the selected row; empty for none.
    QString SelectedID() const;

    bool Changed = false; // a schedule was added, modified or deleted

    // ---- Controls (named as in the form design) -----------------------------
    // imgBG, imgLogo, imgProjectLogo, memo, imgClose and lblClose are the chrome.
    QLabel* lblTitle;
    QTableWidget* strgrid;
    ui::TImage* imgAdd;
    QLabel* lblAdd;
    ui::TImage* imgModify;
    QLabel* lblModify;
    ui::TImage* imgDelete;
    QLabel* lblDelete;
    ui::TImage* Image3; // the row above
    ui::TImage* Image4; // the row below

    // ---- Handlers ---------------------------------------------------------------
    void imgAddClick();
    void imgModifyClick(); // also a double touch on the grid (strgridDblClick)
    void strgridDblClick(int row);
    void imgDeleteClick();
    void Image3Click();
    void Image4Click();
    void imgCloseClick(); // imgClose
    void lblCloseClick(); // lblClose
    // Closing: the home page reloads the schedules when they changed.
    void FormCloseQuery();

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    void BackClick() override { imgCloseClick(); }
    void BackCaptionClick() override { lblCloseClick(); }
    // Runs FormCloseQuery; the result tells the opener whether the schedules
    // changed.
    void done(int result) override;

  private:
    void SetupGrid();
    // Opens the editor; true when it saved.
    bool Edit(int mode, int scheduleID);
};
