// Adding or modifying one security mode: its name (in the names file), its
// place among the buttons, how a switch to it is confirmed (the security
// password or a dialog) and its icon, picked from the offered icons eight to
// a page or uploaded from a file. An uploaded icon is copied into the current
// skin and the installer's icons and offered from then on (once).
#pragma once

#include "core/page/form_page.h"

#include <array>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace ui {
class TImage;
class TouchButton;
} // namespace ui

class TfrmSettings_Security_Setup_Mode : public page::FormPage {
    Q_OBJECT
  public:
    static constexpr int kIconsPerPage = 8;

    explicit TfrmSettings_Security_Setup_Mode(const page::PageContext& context, QWidget* parent = nullptr);

    // The mode's ID (an int); none or 0 adds a mode.
    void Load(const page::PageArgs& args) override;
    QString CheckInput() const override;

    // Shows icon page n (from 1) of the offered icons.
    void ShowIconPage(int n);
    int IconPages() const;
    void img1Click(int slot); // slot 0..7
    void imgNextPageClick();
    void imgLastPageClick();
    // Takes a file to upload (the Open dialog's choice).
    void ChooseUploadFile(const QString& path);

    int ModeID = 0; // 0 while adding
    int IconPage = 1;
    QString CurrentIcon;

    QLineEdit* editModeName = nullptr;
    QLineEdit* editOrder = nullptr;
    QRadioButton* rdobtnPassword = nullptr;
    QRadioButton* rdobtnDialog = nullptr;
    QRadioButton* rdobtnSelPic = nullptr;
    QRadioButton* rdobtnUploadPic = nullptr;
    QLineEdit* editPicPath = nullptr;
    ui::TImage* imgCurPic = nullptr;
    QLabel* lblCurModeName = nullptr;
    std::array<ui::TImage*, kIconsPerPage> img{};
    std::array<QLabel*, kIconsPerPage> lblIcon{};
    ui::TImage* imgLastPage = nullptr;
    ui::TImage* imgNextPage = nullptr;
    ui::TouchButton* btnOpen = nullptr;

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    bool SaveRecord() override;

  private:
    QString Text(const char* key, const char* fallback) const;
    void ShowUploadControls();
    // Copies the chosen file into the skin and the installer's icons; the
    // icon's name, empty when it failed.
    QString UploadIcon();
    std::array<QString, kIconsPerPage> shownIcons_;
    ui::TouchButton* save_ = nullptr;
};
