// The TV and DVD panels of the zone page: remote controls whose buttons run
// the command lists the installer stored for the room, each row sent once
// without waiting. When the room has it enabled, a panel also shows the power
// status read (0xD970, then 0xD974) from the device the first row of its ON
// button addresses.
#pragma once

#include "zone_panel.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QLabel;

namespace ui {
class SelectionFrame;
class TImage;
class TouchButton;
} // namespace ui

namespace zone {

// What the TV and DVD panels share: buttons by ID with their captions and
// command lists, the status caption and value, the power status read.
class RemotePanel : public ZonePanel {
    Q_OBJECT
  public:
    // The ON button's ID in both panels.
    static constexpr int kOnButton = 1;

    // The button of an ID and its caption (null when it has none).
    ui::TImage* Button(int buttonID) const;
    QLabel* Caption(int buttonID) const;
    // A button's command list text; empty when it has no rows.
    QString ButtonHint(int buttonID) const;

    QLabel* lblStatus = nullptr;      // lblStatus_of_TV / lblStatus_of_DVD
    QLabel* lblStatusValue = nullptr; // lblStatusValue_of_TV / lblStatusValue_of_DVD

  protected:
    // kind: "TV" or "DVD", the end of the status and frame control names.
    RemotePanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place,
                const QString& kind);
    ~RemotePanel() override;

    // Whether the room shows this panel's power status (read with the
    // panel's buttons each time its system is chosen).
    bool statusEnabled_ = false;

    // A button with the blank picture and a caption over it (captionName
    // empty: none), or with a picture of its own.
    void AddButton(int buttonID, const QString& imageName, const QRect& place, const QString& captionName,
                   const QString& captionText = {});
    void AddPictureButton(int buttonID, const QString& imageName, const QRect& place, const QString& picture);
    // The status caption and value, and the touch frame.
    void AddStatusAndFrame();

    // Makes every button, with its caption, one touch button: a press on
    // either frames the button until the release, a click runs its list
    // (RunButton), and neither takes a touch meanwhile.
    void ConnectButtons();
    // A click of a button as if touched (the panels' named click handlers).
    void ClickButton(int buttonID);

    // Reads whether the room shows the power status (its Enabled is not 0).
    bool ReadStatusEnabled(const QString& table, int roomID) const;
    // Every button's rows of the room from a command-row table, by the
    // button ID column; rows of IDs the panel has no button for are left out.
    void LoadButtonLists(const QString& table, const QString& idColumn, int roomID);
    void ShowStatus(bool shown);

    // A touched button or caption runs the button's list: every row once, in
    // order, nothing awaited (imgTVONClick / lblONTVClick, imgDVDOnClick /
    // lblOnDVDClick).
    void RunButton(int buttonID);
    // The power status, when the panel shows it: 0xD970, then 0xD974 to the
    // device the first row of the ON button addresses (ReadTVPowerStatus,
    // ReadDVDPowerStatus).
    void ReadPowerStatus();

  private:
    struct Remote {
        ui::TImage* image = nullptr;
        QLabel* caption = nullptr;
        ui::TouchButton* touch = nullptr;
    };
    QString kind_;
    std::map<int, Remote> buttons_;
    std::map<int, QString> hints_;
    std::unique_ptr<ui::SelectionFrame> frame_; // shape_L_TV ... / shape_L_DVD ...
    int loadSerial_ = 0;                        // counts the loads (a status read spans none)
};

// System 2: ON 1, OFF 2, MUTE 3, digits 1-9 as 4-12, AV 13, digit 0 14,
// EXIT 15, up 16, left 17, OK 18, right 19, down 20.
class TVPanel : public RemotePanel {
    Q_OBJECT
  public:
    static constexpr int kButtons = 20;
    TVPanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place);

    void LoadSystem(int roomID, int systemID) override;
    void LoadTVButtons(int roomID);
    // The status refresh: ReadTVPowerStatus.
    void RefreshStatus(int roomID) override;
    void ReadTVPowerStatus();

    // ---- Handlers ---------------------------------------------------------------------
    void imgTVONClick(int buttonID); // the 20 buttons
    void lblONTVClick(int buttonID); // the 16 captions

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void LoadTexts() override;
};

// System 3: ON 1, OFF 2, MUTE 3, eject 4, disc in 5, MENU 6, pause 7, back 8,
// play 9, forward 10, previous chapter 11, stop 12, next chapter 13, up 14,
// left 15, OK 16, right 17, down 18.
class DVDPanel : public RemotePanel {
    Q_OBJECT
  public:
    static constexpr int kButtons = 18;
    DVDPanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place);

    void LoadSystem(int roomID, int systemID) override;
    void LoadDVDButtons(int roomID);
    // The status refresh: ReadDVDPowerStatus.
    void RefreshStatus(int roomID) override;
    void ReadDVDPowerStatus();

    // ---- Handlers ---------------------------------------------------------------------
    void imgDVDOnClick(int buttonID); // the 18 buttons
    void lblOnDVDClick(int buttonID); // the five captions (ON, OFF, MUTE, MENU, OK)

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void LoadTexts() override;
};

} // namespace zone
