// The video client's window, TfrmMainVideoClient: the player on the left
// (70 % of the screen's width), the lists on tabs on the right, the status
// bar, the notification-area icon with its menu, and a window menu in its
// place where the desktop has no notification area.
#pragma once

#include "videoclient/video_client.h"

#include <QMainWindow>
#include <QPointer>
#include <array>

class QLabel;
class QMenu;
class QAction;
class QSystemTrayIcon;
class QTabWidget;
class QTreeWidget;

namespace videoclient {

class StatusBarPanel;

class TfrmMainVideoClient : public QMainWindow, public FullScreenHost {
    Q_OBJECT
  public:
    explicit TfrmMainVideoClient(VideoClient& client, QWidget* parent = nullptr);
    ~TfrmMainVideoClient() override;

    // The window's sizes and empty lists (LayoutLists).
    void LayoutLists(const QSize& screen);
    // Puts the player's picture in the player's place (once; the window is
    // shown first without it, see the program's start-up).
    void ShowVideo(QWidget* video);
    // The notification-area icon, or the window menu when there is no
    // notification area. True when the icon is shown.
    bool AddTrayIcon();
    bool HasTrayIcon() const { return tray_ != nullptr; }

    // The popup's commands.
    void Addresssettings1Click();
    void Close1Click();
    // Ends the program without saving (the start-up benchmark, tests).
    void Quit();
    // Shows the window again as it was (hidden to the notification area,
    // minimized or behind others) and makes it the active window: the
    // icon's left button, or a second copy of the program.
    void BringToFront();

    // FullScreenHost.
    bool WindowMaximized() const override;
    bool PlayerFullScreen() const override { return playerFullScreen_; }
    void MaximizeAndFocusPlayer() override;
    void MakePlayerFullScreen() override;
    void LeavePlayerFullScreen() override;

    QMenu* PopupMenu() const { return popupmenu1_; }

  signals:
    // The window (or, without a tray, its menu) is shown and painted once.
    void FirstPaint();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QTreeWidget* View(ListKind kind) const;
    void FillList(ListKind kind);
    void ShowSelection(ListKind kind);
    void ShowStatusPanel(int panel);
    void CheckRepeatMode(int mode);

    VideoClient& client_;
    QWidget* panLeft_ = nullptr;
    QWidget* player_ = nullptr; // the player's place, or its picture once shown
    QPointer<QWidget> video_;
    QTabWidget* pageRight_ = nullptr;
    QTreeWidget* lsvVideo_ = nullptr;
    QTreeWidget* lsvOnlineTV_ = nullptr;
    QTreeWidget* lsvMusic_ = nullptr;
    QLabel* lblTotal_Video_ = nullptr;
    QLabel* lblTotal_OnlineTV_ = nullptr;
    std::array<StatusBarPanel*, 6> statusPanels_{};
    QMenu* popupmenu1_ = nullptr;
    std::array<QAction*, 3> videoModes_{};
    QSystemTrayIcon* tray_ = nullptr;
    bool playerFullScreen_ = false;
    bool painted_ = false;
    bool closing_ = false;
};

} // namespace videoclient
