// Changing the settings PIN: the current PIN, the new PIN and its
// confirmation, typed on the keypad (or digits on a keyboard). Save checks the
// current PIN against the stored hash, that both new entries have 4
// characters and are equal, then stores the new PIN's salted hash (the row is
// written when the table has none) and reports "saved" only when a row was
// written. The page stays open: the fields are emptied for the next change.
#pragma once

#include "pin_keypad.h"

#include "core/page/form_page.h"

class QLineEdit;

class Tfrmsettings_change_psw_of_settings : public page::FormPage {
    Q_OBJECT
  public:
    explicit Tfrmsettings_change_psw_of_settings(const page::PageContext& context, QWidget* parent = nullptr);
    ~Tfrmsettings_change_psw_of_settings() override;

    // ---- Handlers ------------------------------------------------------------
    void image1Click(int digit); // the digit images and labels
    void imgClearClick();        // the Clear image and label
    void imgSavePSWClick();      // checks and saves

    QString CheckInput() const override;

    QLineEdit* editcurpsw = nullptr;
    QLineEdit* editNewpsw = nullptr;
    QLineEdit* editconfirmpsw = nullptr;
    QLineEdit* Target() const { return keypad->Target(); }
    std::unique_ptr<settings::PinKeypad> keypad;

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    bool SaveRecord() override;
    // A successful save keeps the page open: "saved" in the memo box and the
    // three fields emptied.
    void accept() override;

  private:
    QString Text(const char* key, const char* fallback) const;
};
