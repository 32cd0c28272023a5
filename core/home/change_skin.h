// The skin chooser TfrmChangeSkin: ten colour swatches, one per skin
// (ScreenPic0..9); saving a skin stores it in SkinUsing and reloads the home
// page's pictures at once.
#pragma once

#include "core/page/page.h"

#include <QDialog>
#include <array>
#include <memory>

class QFrame;
class QLabel;

namespace ui {
class SelectionFrame;
class TImage;
class TShape;
}  // namespace ui

namespace home {

class TfrmChangeSkin : public page::Page {
    Q_OBJECT
public:
    explicit TfrmChangeSkin(const page::PageContext& context = {}, QWidget* parent = nullptr);
    ~TfrmChangeSkin() override;

    int ChosenSkin() const { return chosen_; }
    // Touching a swatch (pan0 .. pan9): its Tag is the chosen skin.
    void pan0Click(int tag);
    // Stores the chosen skin, shows it on this page and has the home page
    // reload its pictures at once; the chooser stays open.
    void imgSaveClick();
    // Back (imgBack, lblBack) closes without changing anything.
    void imgBackClick();

    // imgBG and imgBack are the page's chrome.
    QLabel* Label1;
    ui::TImage* imgSave;
    QLabel* lblSave;
    QLabel* lblBack;
    std::array<QFrame*, 10> pan{};  // pan[i] is pan<i>, Tag i
    std::unique_ptr<ui::SelectionFrame> swatchFrame; // shapeLeft, shapeRight, shapeTop, shapeBottom

signals:
    // A new skin was stored (the home page reloads its pictures).
    void skinSaved();

protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void BackClick() override { imgBackClick(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadSkinPage();
    // The lime frame around a swatch.
    void ShowPanelSelectionFrame(QFrame* panel);
    int chosen_ = 0;
};

}  // namespace home
