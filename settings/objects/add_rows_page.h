// Adding blank command rows to one owner (a lighting macro level, a scene, a
// security mode ...): the installer types how many (at most 99), Add writes
// them in one transaction, numbered after the owner's highest ObjectID with
// OrderID = ObjectID, marks its data changed (result::kDataChanged) and closes accepted. A
// count that is no whole number is a memo line; an empty count does nothing.
// A failed write rolls back and leaves only Back.
#pragma once

#include "command_row_store.h"
#include "key_picture.h"

#include "core/page/form_page.h"

class QLabel;
class QLineEdit;

namespace ui {
class TouchButton;
}

class TfrmSettings_Add_object : public page::FormPage {
    Q_OBJECT
  public:
    explicit TfrmSettings_Add_object(const page::PageContext& context, QWidget* parent = nullptr);

    // The owner and its display texts (settings::AddRowsArgs).
    void Load(const page::PageArgs& args) override;
    void InitDialog(const settings::AddRowsArgs& args);

    void imgAddClick();
    QString CheckInput() const override;

    QLabel* lblFirstPara = nullptr;
    QLabel* lblFirstParaValue = nullptr;
    QLabel* lblSecondPara = nullptr;
    QLabel* lblSecondParaValue = nullptr;
    settings::KeyPicture key; // imgCurkey with lblCurKey over it (TV and DVD keys)
    QLabel* Label1 = nullptr;
    QLineEdit* spineditObjects = nullptr;
    ui::TouchButton* btnAdd = nullptr;
    ui::TouchButton* btnKeyboard = nullptr; // the on-screen keyboard for the count

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    bool SaveRecord() override;

  private:
    settings::AddRowsArgs args_;
};
