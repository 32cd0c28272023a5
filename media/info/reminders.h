// The reminders page TfrmReminder: every reminder, the latest due first,
// with add, modify (also a double touch) and delete. Its arrows wrap around;
// close button, project logo and close area (Image21) close it; after every
// change its first row is chosen.
// It closes with page::result::kDataChanged after a change, on which the home
// page reads today's reminders again.
#pragma once

#include "core/page/list_page.h"

class TfrmReminder : public page::ListPage {
    Q_OBJECT
  public:
    static constexpr int kColumns = 5; // column 0 fixed, row 0 the header

    explicit TfrmReminder(const page::PageContext& context, QWidget* parent = nullptr);

  protected:
    std::vector<ui::GridRow> ReadRows() override;
    bool EditRow(std::optional<int> key) override;
    bool DeleteRow(int key) override;
    QString DeleteQuestion() const override;
    void LoadTexts() override;
};
