// The base of the multi-zone player's small choice dialogs (play mode, and
// the zone and source dialogs): a client panel for the choices, a bottom
// panel with OK and Cancel, and the lime frames that mark a chosen button.
//
// A derived dialog makes its choice buttons in CreateItems, loads their
// pictures in LoadButtonPictures and fills them when shown (ShowItems). The
// dialog sizes itself with SetDialogSize and is shown over the centre of
// the page that opened it.
#pragma once

#include "core/page/page.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QFrame;
class QLabel;

namespace ui {
class SelectionFrame;
class TImage;
class TouchButton;
} // namespace ui

namespace player {

// One frame of a dialog: what it marks and its four lines.
struct TObjectFrame {
    int Tag = 0;  // the framed button's tag
    QString Name; // the framed button's design name
    int Kind = 0; // what the frame marks (each dialog has its kinds)
    int Key = -1; // a second key where one kind has several frames (a zone)
    bool Selected = false;
    std::unique_ptr<ui::SelectionFrame> Lines;
};

class TfrmMelvaneSetSelectParent : public page::Page {
    Q_OBJECT
  public:
    TfrmMelvaneSetSelectParent(const page::PageContext& context, const QString& formName, QWidget* parent);
    ~TfrmMelvaneSetSelectParent() override;

    // Finds the frame of that kind (and key), or makes it, places it around
    // the button, records the button's tag and name in it and shows or hides
    // its lines. Returns the frame.
    TObjectFrame& MarkItem(QWidget* button, int kind, bool visible, int key = -1);
    // The frame of a kind (and key), null when none was made.
    TObjectFrame* FindFrame(int kind, int key = -1) const;

    // OK and Cancel: end the dialog as OK or Cancel.
    virtual void lblOkClick();
    virtual void lblCancelClick();

    bool ShowOkPanel = true;   // cleared before showing: the bottom panel is hidden
    QString ButtonPicturePath; // the skin's blank-button picture

    QLabel* lblCaption_Parent = nullptr; // the dialog's title over the client panel
    QFrame* pnlClient_Parent = nullptr;
    QFrame* pnlBottom = nullptr;
    ui::TImage* imgOK = nullptr;
    QLabel* lblOk = nullptr;
    ui::TImage* imgCancel = nullptr;
    QLabel* lblCancel = nullptr;
    ui::TouchButton* OkButton() const { return okButton_; }
    ui::TouchButton* CancelButton() const { return cancelButton_; }

  protected:
    // Makes the client panel and the bottom panel, then CreateItems.
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override; // LoadSkin
    void LoadTexts() override;  // LoadLanguage
    void showEvent(QShowEvent* event) override;

    // The derived dialog's choice buttons (in pnlClient_Parent).
    virtual void CreateItems() {}
    // The blank-button picture path, then LoadButtonPictures.
    virtual void LoadSkin();
    // Called each time the dialog is shown; nothing in the base.
    virtual void ShowItems() {}
    // The form's captions from the language file.
    virtual void LoadLanguage();
    // The blank-button picture into OK and Cancel.
    virtual void LoadButtonPictures();
    // Loads the blank-button picture into an image, stretched.
    void LoadBlankButton(ui::TImage* image) const;

    // The dialog's size below its title: the client panel above, the bottom
    // panel (its buttons centred) at the bottom.
    void SetDialogSize(int width, int height);

  public:
    // The bottom panel's height, and the title's above the client panel
    // (not counted in the height SetDialogSize is given).
    static constexpr int kBottomHeight = 70;
    static constexpr int kTitleHeight = 40;

  private:
    std::vector<std::unique_ptr<TObjectFrame>> frames_;
    ui::TouchButton* okButton_ = nullptr;
    ui::TouchButton* cancelButton_ = nullptr;
    std::unique_ptr<ui::SelectionFrame> touchFrame_; // OK and Cancel while pressed
};

// The dialogs' own look: white bold text of a pixel size, centred.
QFont MelvaneDialogFont(int pixelSize = 16);

} // namespace player
