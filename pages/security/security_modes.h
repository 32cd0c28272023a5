// The security modes page: the installer's security modes as tiles, eight to
// a page. A mode runs after a confirmation, the Yes panel or the 4-digit
// security PIN typed on the page's keypad, and the page closes once every
// row of the mode was answered. The page also opens the zone status (after
// the same PIN) and the alarm history.
//
// The PIN is kept only as its salted hash (data::ReadStoredPassword); the
// typed digits are checked against it as soon as the fourth one is typed.
#pragma once

#include "core/page/page.h"
#include "core/ui/selection_frame.h"

#include <QString>
#include <array>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;

namespace ui {
class TImage;
} // namespace ui

class TfrmMacroSecurity : public page::Page {
    Q_OBJECT
  public:
    static constexpr int kModesPerPage = 8;
    static constexpr int kPinLength = 4;

    explicit TfrmMacroSecurity(const page::PageContext& context, QWidget* parent = nullptr);

    // Fills the tiles of a page of modes (pages count from 1); no mode is
    // selected afterwards.
    void ShowModePage(int page);

    // ---- Page state ------------------------------------------------------------
    int SelectedSlot = -1;     // 1..8 on the shown page; -1: no mode selected
    QString SelectedList;      // the selected mode's command list
    bool ZoneGateOpen = false; // the keypad asks for the PIN of the zone status

    // ---- Controls (named as in the form design) -----------------------------------
    // imgBG, imgLogo, imgProjectLogo, memo, lblTitle, imgClose and lblClose are the chrome.
    std::array<ui::TImage*, kModesPerPage> imgBtn; // imgBtn1, imgbtn2 .. imgbtn8
    std::array<QLabel*, kModesPerPage> lblName;    // lblName1 .. lblName8
    ui::TImage* imgPreviousPage;
    ui::TImage* imgNextPage;
    std::unique_ptr<ui::SelectionFrame> modeFrame; // shapeLeft ...
    // the keypad
    QFrame* panMacro;
    QLineEdit* editPSW;
    std::array<ui::TImage*, 10> keyImage; // by digit: Image0, image1 .. image3, Image4 .. Image9
    std::array<QLabel*, 10> keyLabel;     // by digit: lbl0 .. lbl9
    ui::TImage* imgClear;
    QLabel* lblClear;
    std::unique_ptr<ui::SelectionFrame> keyFrame; // shapeLeft1 ...
    // the Yes panel
    QFrame* panDialog;
    QLabel* lblCurMode;
    QLabel* lblCurModeValue;
    QLabel* lblConfirmMSG;
    ui::TImage* imgConfirm;
    QLabel* lblConfirm;
    // the other pages and the hint
    ui::TImage* imgViewZone;
    QLabel* lblViewZone;
    ui::TImage* imgbtnAlarmHistory;
    QLabel* lblAlarmHistory;
    QLabel* lblHint;

    // ---- Handlers ------------------------------------------------------------------
    void imgBtn1Click(int slot); // a tile or its name, slot 0..7
    void image1Click(int digit); // a key (its image or its digit)
    void imgClearClick();
    void editPSWChange();
    void imgConfirmClick();
    void imgViewZoneClick();
    void imgbtnAlarmHistoryClick();
    void imgPreviousPageClick();
    void imgNextPageClick();

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;

  private:
    struct ModeTile {
        int modeID = 0;
        QString name;
        QString list; // command rows, with the confirmation type as ninth field
    };
    // The entry's look: white while digits are asked for, silver otherwise.
    void SetEntryActive(bool active);
    // Runs the selected mode's rows; closes the page when all were answered.
    void RunSelectedMode();
    void OpenZoneStatus();

    std::array<ModeTile, kModesPerPage> tiles_;
    QString storedPin_; // the PIN's hash; empty: no PIN is set
};
