// The mood name dialog: renames one mood of a room. Opened from a mood tile's
// menu with the room and the mood; reports a new name through
// SettingsFlags.NewMoodName. Its captions and messages are fixed English
// texts.
#pragma once

#include "core/page/page.h"

class QLabel;
class QLineEdit;

namespace ui {
class TImage;
class TouchButton;
} // namespace ui

class TfrmChangeMoodName : public page::Page {
    Q_OBJECT
  public:
    explicit TfrmChangeMoodName(const page::PageContext& context, QWidget* parent = nullptr);
    ~TfrmChangeMoodName() override;

    // A list of the room ID, the room's name, the MoodID and the mood's name.
    void Load(const page::PageArgs& args) override;
    void InitMood(int roomID, const QString& roomName, int moodID, const QString& name);

    // ---- Controls (named as in the form design) -----------------------------------
    QLabel* lblTitle;
    QLabel* lblRoomName;
    QLabel* lblRoomNameValue;
    QLabel* lblMoodName;
    QLineEdit* editMoodName;
    ui::TImage* imgKeyboard;
    QLabel* lblHint;
    ui::TImage* imgSave;
    QLabel* lblSave;

    // ---- Handlers ---------------------------------------------------------------------
    void imgSaveClick(); // imgSave and lblSave: no touch on them or lblBack while it saves
    void editMoodNameChange();
    void imgKeyboardClick();
    void imgCloseClick(); // imgClose and lblClose: close

  protected:
    void SayWriteFailed(const QString& line) const override;
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    // The page kit's chrome handlers: imgCloseClick.
    void BackClick() override { imgCloseClick(); }
    void BackCaptionClick() override { imgCloseClick(); }

  private:
    void SaveName();

    ui::TouchButton* saveButton_ = nullptr; // imgSave with lblSave
    int roomID_ = 0;
    int moodID_ = 0;
};
