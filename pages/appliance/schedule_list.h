// The appliance schedule list: every schedule of an existing appliance, the
// latest start first, with add, modify and delete. The list closes with
// page::result::kSchedulesChanged when a schedule was added, modified or
// deleted during the visit.
#pragma once

#include "core/page/list_page.h"

class TfrmScheduleOfAppliance : public page::ListPage {
    Q_OBJECT
  public:
    static constexpr int kColumns = 8; // column 0 fixed, row 0 the header

    explicit TfrmScheduleOfAppliance(const page::PageContext& context, QWidget* parent = nullptr);

    // ---- Handlers (add, modify, delete and the arrows are the list page's) --------
    void strgridDblClick(int row); // modifies the touched schedule
    void imgCloseClick();          // imgClose
    void lblCloseClick();          // lblClose
    // Leaving the list: the home page reloads its schedules (it runs them
    // from memory) and switches their timer on again.
    void FormCloseQuery();

  protected:
    void BackClick() override { imgCloseClick(); }
    void BackCaptionClick() override { lblCloseClick(); }
    // Runs FormCloseQuery; the result tells the opener whether the schedules changed.
    void done(int result) override;
    std::vector<ui::GridRow> ReadRows() override;
    bool EditRow(std::optional<int> key) override;
    bool DeleteRow(int key) override;
    QString DeleteQuestion() const override;
    void LoadTexts() override;
};
