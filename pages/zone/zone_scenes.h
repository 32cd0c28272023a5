// The Scene tab of the lighting panel: the room's lighting scenes ten to a
// page. Touching a scene runs its command list as a confirmed batch (every
// row sent until its device answers, up to ten passes) with a gauge and a
// one-line outcome; any other action on the page cancels a running scene.
#pragma once

#include "zone_panel.h"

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

namespace zone {

class ScenePanel : public ZonePanel {
    Q_OBJECT
  public:
    static constexpr int kScenesPerPage = 10;

    ScenePanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place);
    ~ScenePanel() override;

    // The lighting system was chosen (the lights loaded their first page):
    // the room's first page of scenes.
    void LoadSystem(int roomID, int systemID) override;

    void LoadScenePage(int roomID, int page);
    // The command list text of the scene shown at a position (0..9); empty
    // when no scene is shown there or it has no rows.
    QString SceneHint(int position) const;

    // ---- Controls (named as in the form design) -----------------------------------
    std::array<ui::TImage*, kScenesPerPage> imgScene; // imgScene1 .. imgScene10
    std::array<QLabel*, kScenesPerPage> lblSceneName; // lblSceneName1 .. lblSceneName10
    ui::TImage* imgLastPageOfScene;
    ui::TImage* imgNextPageOfScene;
    QProgressBar* gauge;
    QLabel* lblHint;
    std::unique_ptr<ui::SelectionFrame> sceneFrame; // shape_L_scene ...
    // Each tile with its name: pressing either frames the tile.
    std::array<ui::TouchButton*, kScenesPerPage> sceneButton;

    // ---- Handlers ---------------------------------------------------------------------
    void imgScene1Click(int position);     // every scene tile, position 0..9
    void lblSceneName1Click(int position); // every scene name
    void imgLastPageOfSceneClick();
    void imgNextPageOfSceneClick();

  signals:
    // A scene run has ended (position 0..9 as touched, true when every row
    // was confirmed).
    void sceneRan(int position, bool ok);

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;

  private:
    void RunScene(int position);

    std::unique_ptr<page::TouchBatch> batch_; // gauge and lblHint

    std::array<QString, kScenesPerPage> hints_;
    std::array<int, kScenesPerPage> sceneIDs_{}; // -1: no scene shown there
    int pageCount_ = 0;                          // what the arrows' Hint holds
};

} // namespace zone
