// The macro buttons page: the installer's macro buttons as picture tiles,
// eighteen a page in three rows of six, each running its command list as a
// confirmed batch (cancel kind 2, BatchCancelMacro). A touch during a running
// batch runs completely and makes the first one fail.
#pragma once

#include "core/page/page.h"

#include <QString>
#include <array>
#include <memory>

class QLabel;
class QProgressBar;

namespace page {
class TouchBatch;
}

namespace ui {
class SelectionFrame;
class TImage;
class TouchButton;
} // namespace ui

class TfrmMacroButtons : public page::Page {
    Q_OBJECT
  public:
    static constexpr int kButtonsPerPage = 18;
    static constexpr int kCancelKind = 2; // BatchCancelMacro

    explicit TfrmMacroButtons(const page::PageContext& context, QWidget* parent = nullptr);
    ~TfrmMacroButtons() override;

    // Fills the tiles of a page (from 1).
    void ShowMacroPage(int page);
    // The command list text of a visible slot (0..17): what its tile and
    // caption run.
    QString SlotCommandList(int slot) const { return hints_[size_t(slot)]; }

    // ---- Controls (named as in the form design) -----------------------------
    // imgBG, imgLogo, imgProjectLogo, lblTitle, imgClose (the back picture) and lblBack
    // are the page's chrome.
    std::array<ui::TImage*, kButtonsPerPage> Image; // Image1 .. Image18
    std::array<QLabel*, kButtonsPerPage> Label;     // Label1 .. Label18
    ui::TImage* imgPageUp;
    ui::TImage* imgPageDown;
    QProgressBar* gauge;
    QLabel* lblHint;
    std::unique_ptr<ui::SelectionFrame> frame; // shapeLeft, shapeRight, shapeTop, shapeBottom
    // Each tile with its caption.
    std::array<ui::TouchButton*, kButtonsPerPage> button;

    // ---- Handlers ---------------------------------------------------------------
    void Image1Click(int slot); // every tile
    void Label1Click(int slot); // every caption
    void Image1MouseDown(int slot);
    void imgPageUpClick();
    void imgPageDownClick();

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    // imgClose stops a running batch and closes; lblBack and the project
    // logo only close (a running batch then finishes).
    void BackClick() override;
    void BackCaptionClick() override;
    void ProjectLogoClick() override;

  private:
    void RunButton(int slot);
    std::array<QString, kButtonsPerPage> hints_; // each slot's command list text
    std::unique_ptr<page::TouchBatch> batch_;    // gauge and lblHint
};
