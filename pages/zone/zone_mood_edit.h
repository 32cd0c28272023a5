// The mood editing dialog: lists the room's moods in a grid and renames or
// deletes the selected one. Opened from the Mood tab's Edit button with the
// room; reports a change through its result (result::kDataChanged). Its captions and
// messages are fixed English texts.
#pragma once

#include "core/page/page.h"

class QFrame;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace ui {
class TImage;
}

class TfrmEditMood : public page::Page {
    Q_OBJECT
  public:
    // The grid's columns: 0 fixed, 1 the name, 2 the MoodID.
    static constexpr int kColumns = 3;

    explicit TfrmEditMood(const page::PageContext& context, QWidget* parent = nullptr);
    ~TfrmEditMood() override;

    // A list of the room ID and the room's name.
    void Load(const page::PageArgs& args) override;
    void InitRoom(int roomID, const QString& roomName);
    void LoadMoodGrid(int roomID);
    void ShowCurrentMood(int row);
    void DeleteCurrentMood(int roomID);

    // ---- Controls (named as in the form design) -----------------------------------
    QLabel* lblTitle;
    QLabel* lblCurRoomNameValue;
    QTableWidget* strgrd;
    ui::TImage* imgUp;
    ui::TImage* imgDown;
    QLabel* lblTotalCaption;
    QLabel* lblTotal;
    QLabel* lblCurMoodNameCaption;
    QLabel* lblCurMoodName;
    QFrame* panChangeName;
    QLabel* lblNewName;
    QLineEdit* editMoodName;
    ui::TImage* imgKeyboard;
    ui::TImage* imgSave;
    QLabel* lblSave;
    ui::TImage* imgDeleteCurMood;
    QLabel* lblDeleteCurMood;

    // ---- Handlers ---------------------------------------------------------------------
    void imgSaveClick();          // imgSave and lblSave
    void imgDeleteCurMoodClick(); // imgDeleteCurMood and lblDeleteCurMood
    void imgUpClick();
    void imgDownClick();
    void strgrdSelectCell(int column, int row);
    void imgKeyboardClick();
    void imgCloseClick(); // imgClose and lblClose: close
    void imgProjectLogoClick();

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    // The page kit's chrome handlers: imgCloseClick, imgProjectLogoClick.
    void BackClick() override { imgCloseClick(); }
    void BackCaptionClick() override { imgCloseClick(); }
    void ProjectLogoClick() override { imgProjectLogoClick(); }

  private:
    QString Cell(int row, int column) const;
    void SelectRow(int row);

    int roomID_ = 0;
};
