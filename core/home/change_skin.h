// The skin chooser TfrmChangeSkin: ten colour swatches, one per skin
// (ScreenPic0..9); saving a skin stores it in SkinUsing and reloads the home
// page's pictures at once.
#pragma once

#include <QDialog>
#include <array>

class QFrame;
class QLabel;

namespace ui {
class TImage;
class TShape;
}  // namespace ui

namespace home {

class TfrmChangeSkin : public QDialog {
    Q_OBJECT
public:
    explicit TfrmChangeSkin(QWidget* parent = nullptr);

    int ChosenSkin() const { return chosen_; }
    void pan0Click(int tag);
    void imgSaveClick();
    void imgBackClick();

    ui::TImage* imgBG;
    QLabel* Label1;
    ui::TImage* imgSave;
    QLabel* lblSave;
    ui::TImage* imgBack;
    QLabel* lblBack;
    std::array<QFrame*, 10> pan{};  // pan[i] is pan<i>, Tag i
    ui::TShape* shapeLeft;
    ui::TShape* shapeRight;
    ui::TShape* shapeTop;
    ui::TShape* shapeBottom;

signals:
    // A new skin was stored (the home page reloads its pictures).
    void skinSaved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadSkinPage();
    int chosen_ = 0;
};

}  // namespace home
