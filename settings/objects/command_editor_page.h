// The command-row editor: the ticked command rows of one owner in a grid (the
// ten columns of a command list), edited with editors laid over the chosen
// row's cells, or for all rows at once with the "synchronously" check boxes.
// Changing a row's command type makes its parameter cells fit the new type.
// Save converts every changed row back (a type or name not in its list, or an
// order number that is no whole number, is refused with a memo line), writes
// them in one transaction, marks its data changed (result::kDataChanged) and closes
// accepted. Back writes nothing.
#pragma once

#include "command_row_store.h"
#include "key_picture.h"

#include "core/page/form_page.h"

#include <QStringList>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace ui {
class TouchButton;
}

class TfrmSettings_Object_Of_Scene_Setup : public page::FormPage {
    Q_OBJECT
  public:
    static constexpr int kColumns = 11; // column 0 hidden, row 0 the header

    explicit TfrmSettings_Object_Of_Scene_Setup(const page::PageContext& context, QWidget* parent = nullptr);
    ~TfrmSettings_Object_Of_Scene_Setup() override;

    // settings::CommandEditorArgs: the owner, its key texts and the ticked rows.
    void Load(const page::PageArgs& args) override;
    void LoadSelectedObjects(const settings::CommandEditorArgs& args);

    // ---- Handlers ------------------------------------------------------------
    void strgrdSelectCell(int row);
    void seOrderIDExit();
    void editRemarkExit();
    void editSubNetIDExit();
    void editDeviceIDExit();
    void cboTypeExit();
    void editFirstParaExit();
    void editSecondParaExit();
    void cboStatusExit(QComboBox* combo); // the four choice lists
    void spineditMinuteExit();            // both run-time fields
    void editDelayExit();
    void editSubNetIDChange();
    void editDeviceIDChange();
    void cboTypeChange();
    void spineditMinuteChange(); // both run-time fields
    void editDelayChange();
    void panMainClick(); // commits the open editors and hides them
    void SaveObjects();  // the save picture

    QString CheckInput() const override;

    // ---- Model (tests read it) -------------------------------------------------
    int RowCount() const { return int(cells_.size()); }
    const QStringList& Cells(int row) const { return cells_[size_t(row - 1)]; } // rows from 1
    bool RowChanged(int row) const { return changed_[size_t(row - 1)]; }
    int CurrentRow() const { return current_; }

    // ---- Controls --------------------------------------------------------------
    QTableWidget* strgrd = nullptr;
    QLabel* lblFirst = nullptr;
    QLabel* lblFirstValue = nullptr;
    QLabel* lblSecond = nullptr;
    QLabel* lblSecondValue = nullptr;
    settings::KeyPicture key; // imgCurkey with lblCurKey over it (TV and DVD keys)
    QLineEdit* seOrderID = nullptr;
    QLineEdit* editRemark = nullptr;
    QLineEdit* editSubNetID = nullptr;
    QLineEdit* editDeviceID = nullptr;
    QComboBox* cboType = nullptr;
    QLineEdit* editFirstPara = nullptr;
    QLineEdit* editSecondPara = nullptr;
    QComboBox* cboSwitchStatus = nullptr;
    QComboBox* cboCurtainStatus = nullptr;
    QComboBox* cboAlarmType = nullptr;
    QComboBox* cboSecurityMode = nullptr;
    QFrame* panRunTime = nullptr;
    QLineEdit* spineditMinute = nullptr;
    QLineEdit* spineditSecond = nullptr;
    QLineEdit* editDelay = nullptr;
    QCheckBox* chkIsSynSubNetID = nullptr;
    QCheckBox* chkSynDeviceID = nullptr;
    QCheckBox* chkSynKind = nullptr;
    QCheckBox* chkModifyPara3 = nullptr;
    QCheckBox* chkSynDelay = nullptr;
    ui::TouchButton* btnSave = nullptr;
    ui::TouchButton* btnKeyboard = nullptr;

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    bool SaveRecord() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A touch beside the grid (the page's background, a caption) ends the
    // row's editing.
    void BackgroundClick() override { panMainClick(); }

  private:
    void SetEditorsVisible(bool visible);
    void ShowParameterEditors(int type);
    void CommitOpenEditors();
    // The columns by their shares of the cells' width, then the editors.
    void LayOutGrid();
    void PlaceEditors();
    void FillParameterEditors();
    // Writes a cell of the current row (grid and model) and marks the row.
    void SetCell(int row, int cell, const QString& text);
    QString CellText(int cell) const;
    int CurrentType() const;
    std::vector<TControlObject> ChangedRows(QString* error) const;

    settings::CommandEditorArgs args_;
    std::vector<QStringList> cells_;
    std::vector<bool> changed_;
    int current_ = 0; // the row the editors belong to (0: none)
    bool filling_ = false;
};
