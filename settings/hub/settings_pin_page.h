// The settings gate: a keypad that asks for the 4-digit settings PIN before
// the settings hub opens. The fourth digit decides at once: the right PIN sets
// SettingsFlags.SettingsUnlocked and closes the gate accepted, a wrong one
// empties the field. Attempts are not limited. Back and the project logo close
// it without unlocking. The PIN is read (as its salted hash) each time the
// gate opens; it is never shown or kept in clear.
#pragma once

#include "pin_keypad.h"

#include "core/page/page.h"

class QLineEdit;

class TfrmPassword_for_settings : public page::Page {
    Q_OBJECT
  public:
    explicit TfrmPassword_for_settings(const page::PageContext& context, QWidget* parent = nullptr);
    ~TfrmPassword_for_settings() override;

    // ---- Handlers ------------------------------------------------------------
    void image1Click(int digit); // every digit image and label
    void imgClearClick();        // the Clear image and label
    void editPSWChange();

    QLineEdit* editPSW = nullptr;
    std::unique_ptr<settings::PinKeypad> keypad;

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    // The "Back" caption itself does not respond; the close picture and the
    // project logo close the gate.
    void BackCaptionClick() override {}

  private:
    QString storedPin_; // the stored hash
};
