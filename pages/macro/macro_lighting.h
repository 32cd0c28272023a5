// The lighting macro page: five whole-house lighting levels as a column of
// tiles (All on, 75%, 50%, 25%, All off), each running its level's command
// list as a confirmed batch (cancel kind 3, BatchCancelLighting). A touch
// during a running batch runs completely and makes the first one fail.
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

class TfrmMacroLighting : public page::Page {
    Q_OBJECT
  public:
    static constexpr int kLevels = 5;     // IDs 1 All on, 2 75%, 3 50%, 4 25%, 5 All off
    static constexpr int kCancelKind = 3; // BatchCancelLighting

    explicit TfrmMacroLighting(const page::PageContext& context, QWidget* parent = nullptr);
    ~TfrmMacroLighting() override;

    // Reads the levels' command lists.
    void LoadLevels();
    // The command list text of a level (1..5).
    QString LevelCommandList(int levelID) const;

    // ---- Controls (named as in the form design) -----------------------------
    // imgBG, imgLogo, imgProjectLogo, lblTitle, imgClose and lblClose are the chrome.
    // Level ID - 1: imgAllON, img75, img50, img25, imgAllOff and their
    // captions lblAllOn, lbl75, lbl50, lbl25, lblAllOff (each on its tile).
    std::array<ui::TImage*, kLevels> imgLevel;
    std::array<QLabel*, kLevels> lblLevel;
    QProgressBar* gauge;
    QLabel* lblHint;
    std::unique_ptr<ui::SelectionFrame> frame; // shapeLeft, shapeRight, shapeTop, shapeBottom
    // Each level's tile with its caption; a press on either frames the tile.
    std::array<ui::TouchButton*, kLevels> levelButton;

    // ---- Handlers ---------------------------------------------------------------
    void imgAllONClick(int index); // every tile, index = ID - 1
    void lblAllOnClick(int index); // every caption
    void imgAllONMouseDown(int index);

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    // imgClose stops a running batch and closes; so does every other way of
    // closing (done).
    void BackClick() override;
    void done(int result) override;

  private:
    void LoadPictures();
    void RunLevel(int index);
    std::array<QString, kLevels> hints_;      // each level's command list text
    std::unique_ptr<page::TouchBatch> batch_; // gauge and lblHint
};
