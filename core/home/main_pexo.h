// The home page TfrmMain_Pexo: the program's one main window. Creating it runs
// the whole start-up (FormCreate), closing it the shut-down (FormCloseQuery).
// Its tiles open the room, macro and communication pages by their IDs
// (core/page/page_ids.h) through the context's page registry.
#pragma once

#include "core/page/page_context.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QTimer;

namespace data {
class DatabaseCheck;
} // namespace data

namespace home {
class HomeBackground;
}  // namespace home

namespace ui {
struct ImagePicture;
class SelectionFrame;
class TImage;
class TShape;
}  // namespace ui

namespace home {

// How start-up ended.
enum class StartupOutcome {
    Started,
    DatabaseFailed,  // Database/DB.db could not be opened
    AlreadyRunning,  // the data root's lock is held (another copy, or tessaro-mkdb making its databases)
    NoAddress,       // the computer has no IPv4 address
    SocketFailed,    // the bus socket could not be bound
    RootNotWritable, // the data root cannot hold the instance lock or have a cut-off write rolled back
};
// The exit status of the program for an outcome (0 only for Started).
int ExitCodeOf(StartupOutcome outcome);

class TfrmMain_Pexo : public QWidget {
    Q_OBJECT
  public:
    // Builds the page's controls (the 1024x768 design); FormCreate runs the
    // start-up. The context's clock and sound drive the background work; its
    // registry holds the pages the tiles open.
    explicit TfrmMain_Pexo(const page::PageContext& context = {}, QWidget* parent = nullptr);
    ~TfrmMain_Pexo() override;

    const page::PageContext& Context() const { return context_; }

    // Checks of the panel database already started (StartPanelDatabaseCheck),
    // for FormCreate to wait for instead of starting its own: the program
    // starts them before it builds this page, which takes a while.
    void SetDatabaseCheck(std::unique_ptr<data::DatabaseCheck> check);
    // The program opened the panel database itself (OpenPanelDatabase, with
    // its checks passed) before building this page, while fontconfig was
    // still being read: FormCreate does not open it again.
    void SetDatabaseOpened() { databaseOpened_ = true; }
    // The program took the data root's lock itself (LockDataRoot), first of
    // all: FormCreate does not take it again.
    void SetDataRootLocked() { rootLocked_ = true; }

    StartupOutcome FormCreate();
    // The shut-down; safe to call more than once.
    void FormCloseQuery();

    // Tiles (home_tiles.cpp).
    void LoadMainPictures();
    // Each fills its tiles; their pictures join pictures when given (loaded
    // together by the caller), else they are loaded before it returns.
    void LoadRoomTiles(std::vector<ui::ImagePicture>* pictures = nullptr);
    void LoadMacroTiles(std::vector<ui::ImagePicture>* pictures = nullptr);
    void LoadCommunicationTiles(std::vector<ui::ImagePicture>* pictures = nullptr);
    void OpenZoneControl(int roomID);
    void OpenMacroPage(int index);
    void OpenCommunicationPage(int index);
    void imgMacroBtnTitleClick();
    void imgSettingsClick();
    void imgChangeSkinClick();
    void imgLogoClick();
    // Opens the about page (touching the clock).
    void OpenAboutPage();
    // The appliance schedule list closed: the schedules are read again, with
    // their timer off, when it changed them; their timer is switched on in
    // every case.
    void ApplianceScheduleListClosed(bool changed);

    // The clock, sensor alarms, reminders, logo hold, schedules and meter;
    // null before start-up.
    HomeBackground* Background() const { return background_; }

    // Controls, named as in the design.
    ui::TImage* imgBG;
    ui::TImage* imgLogo;
    ui::TImage* imgProjectLogo;
    ui::TImage* imgChangeSkin;
    ui::TImage* imgSettings;
    QLabel* lblSettings;
    QPlainTextEdit* memo;
    QLabel* lblTime;
    QLabel* lblDate;
    ui::TImage* imgMacroBtnTitle;
    QLabel* lblMacroTitle;
    std::array<ui::TImage*, 9> imgZone{};
    std::array<QLabel*, 9> lblZone{};
    std::array<ui::TImage*, 6> imgMacro{};
    std::array<QLabel*, 6> lblMacro{};
    std::array<ui::TImage*, 8> imgCom{};
    std::array<QLabel*, 8> lblComRemark{};
    std::unique_ptr<ui::SelectionFrame> touchFrame; // shapeLeft, shapeRight, shapeTop, shapeBottom

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildControls();
    void ConnectTouch();
    void LoadHomeTexts();
    void CreateBackground();
    void ShowFrameAround(QWidget* target);
    void HideFrame();
    // Runs an opener with the hourglass while the page is created (the
    // touch button that started it stays disabled until it returns);
    // exceptions stay inside.
    void RunOpening(const std::function<void()>& open);

    page::PageContext context_;
    bool rootLocked_ = false;
    std::unique_ptr<data::DatabaseCheck> databaseCheck_;
    HomeBackground* background_ = nullptr;
    bool databaseOpened_ = false;
    bool started_ = false;
    bool closed_ = false;
};

// The one home page of the program (nullptr when none exists).
extern TfrmMain_Pexo* frmMain_Pexo;

}  // namespace home
