// The community link settings: a category chosen in the combo (its name from
// the language file's [settings_of_community], written there from the
// category's default name when the section is missing), its links in the
// grid, added and modified in the link editor and deleted after a question.
// The community pages read the tables each time they open.
#pragma once

#include "core/page/form_page.h"
#include "core/page/list_page.h"

class QComboBox;
class QLineEdit;

namespace features {

struct CommunityLinkArgs {
    QString table;  // the category's link table
    int linkID = 0; // the link modified; 0 adds one
};

} // namespace features

class TfrmSettings_Community : public page::ListPage {
    Q_OBJECT
  public:
    explicit TfrmSettings_Community(const page::PageContext& context, QWidget* parent = nullptr);

    void LoadCommunityCategories();
    void cboTypeClick();
    // The current category's ID, 0 for none.
    int CurrentCategory() const { return category_; }
    QString CurrentTable() const;

    QComboBox* cboType = nullptr;

  protected:
    std::vector<ui::GridRow> ReadRows() override;
    bool EditRow(std::optional<int> key) override;
    bool DeleteRow(int key) override;
    QString DeleteQuestion() const override;
    QString NothingChosenText() const override;
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;

  private:
    std::vector<std::pair<int, QString>> categories_;
    int category_ = 0;
};

// One link of a category: its name (at most 20 characters, unique in the
// category with letter case counting), its address and its display order.
class TfrmSettings_Community_Link : public page::FormPage {
    Q_OBJECT
  public:
    explicit TfrmSettings_Community_Link(const page::PageContext& context, QWidget* parent = nullptr);

    void Load(const page::PageArgs& args) override;
    QString CheckInput() const override;

    QLineEdit* editName = nullptr;
    QLineEdit* editURL = nullptr;
    QLineEdit* editDisplayOrderID = nullptr;

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    bool SaveRecord() override;
    QString SaveFailedText() const override;

  private:
    features::CommunityLinkArgs args_;
};
