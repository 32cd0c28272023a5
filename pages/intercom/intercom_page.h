// The intercom page TfrmIntercom: answers a call from the outside door
// station, rejects or ends it, opens the door lock, and starts and ends
// watching the door camera, all through the outside intercom library. The
// page is made at its first opening and kept (hidden between openings) until
// the program ends, so the library is loaded and initialised once per run;
// the program's shut-down uninitialises and releases it, then frees the page.
#pragma once

#include "core/page/page.h"

#include <memory>

class QFrame;
class QLabel;

namespace page {
class PageRegistry;
}
namespace ui {
class SelectionFrame;
}
namespace intercom {
class IntercomLibrary;
}

class TfrmIntercom : public page::Page {
    Q_OBJECT
  public:
    // The fixed text Answer passes to Talk_TurnOn.
    static constexpr char kTalkText[] = "001";

    // library: the run's intercom library (not owned); without one (the
    // design of the page) nothing is loaded and every button does nothing.
    TfrmIntercom(const page::PageContext& context, QWidget* parent = nullptr,
                 intercom::IntercomLibrary* library = nullptr);
    ~TfrmIntercom() override;

    void imgAnswerClick();
    void imgUnlockClick();
    void imgRejectionClick();
    void imgCameraClick();
    void imgEndMonitorClick();

    // ---- Controls (named as in the form design) ----------------------------
    // imgBG, imgLogo, imgProjectLogo, memo, lblTitle, the close button
    // imgClose / lblClose and the close area Image21 are the page's chrome.
    ui::TImage* imgAnswer = nullptr;
    ui::TImage* imgUnlock = nullptr;
    ui::TImage* imgRejection = nullptr;
    ui::TImage* imgCamera = nullptr;
    ui::TImage* imgEndMonitor = nullptr;
    QLabel* lblAnswer = nullptr;
    QLabel* lblUnlock = nullptr;
    QLabel* lblRejection = nullptr;
    QLabel* lblMonitor = nullptr;
    QLabel* lblEndMonitor = nullptr;
    QFrame* panCamera = nullptr;               // the library draws the door camera into it
    std::unique_ptr<ui::SelectionFrame> frame; // shapeLeft ...

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;

  private:
    void LoadPictures();
    // Paints the camera panel black again.
    void ClearCameraPanel();

    intercom::IntercomLibrary* library_;
};
