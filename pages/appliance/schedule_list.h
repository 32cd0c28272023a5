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

  protected:
    std::vector<ui::GridRow> ReadRows() override;
    bool EditRow(std::optional<int> key) override;
    bool DeleteRow(int key) override;
    QString DeleteQuestion() const override;
    void LoadTexts() override;
};
