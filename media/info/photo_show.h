// The photo slide show TfrmPhoto: the pictures (.jpg, .jpeg, .bmp in any
// case) of the folder Photos in the data root, one after the other over the
// whole screen, at the interval of table PhotoTimerInterval. Every entry of
// the folder (other files, sub-folders) takes its turn, so a picture stays
// on screen while the turn of an entry that is no picture passes. Play,
// pause and exit lie over the picture; they hide 2000 ms after the last
// touch and come back with a touch on the picture. A double touch on the
// picture closes the page, and so does a touch on the close area (Image21,
// the kit's, in the top right corner), shown controls or not. The slide position is the program's: the show
// goes on where it stopped when the page opens again.
#pragma once

#include "core/page/page.h"

#include <QDateTime>
#include <QStringList>
#include <memory>

class QLabel;
class QTimer;

namespace ui {
class SelectionFrame;
class TImage;
} // namespace ui

namespace info {

// The slide show's state for the whole run: the index of the next entry.
struct TPhotoState {
    int SlidePosition = 0;
};
extern TPhotoState PhotoState;
void ResetPhotoState();

// The entries of a folder as the slide show takes them: every file and
// sub-folder ("[name]"), sorted by name without regard to case.
QStringList PhotoEntries(const QString& folder);
// True for the entries the show loads: .jpg, .jpeg and .bmp in any case.
bool IsPhoto(const QString& entry);

} // namespace info

class TfrmPhoto : public page::Page {
    Q_OBJECT
  public:
    enum State { kPlaying = 1, kPaused = 2 };
    static constexpr int kHideMs = 2000;

    explicit TfrmPhoto(const page::PageContext& context, QWidget* parent = nullptr);
    ~TfrmPhoto() override;

    // ---- Controls -------------------------------------------------------------
    ui::TImage* imgPhoto = nullptr;
    ui::TImage* imgPlay = nullptr;
    ui::TImage* imgPause = nullptr;
    ui::TImage* imgExit = nullptr;
    QLabel* lblExit = nullptr;
    QTimer* timer = nullptr;  // the slides
    QTimer* timer2 = nullptr; // hides the controls

    // ---- State --------------------------------------------------------------------
    QStringList Entries;
    int PlayState = kPlaying;
    int IntervalMs = 0;
    // The picture on screen ("" before the first).
    QString ShownEntry;

    // ---- Handlers ----------------------------------------------------------------
    void timerTimer();
    void timer2Timer();
    void imgPlayClick();
    void imgPauseClick();
    void imgPhotoClick(); // shows or hides the controls
    bool ControlsShown() const;

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;

  private:
    void ShowControls(bool show);
    void Pressed(QWidget* target);
    void Released();
    bool ShowEntry(const QString& entry);

    std::unique_ptr<ui::SelectionFrame> frame_;
    QDateTime lastRelease_;
};
