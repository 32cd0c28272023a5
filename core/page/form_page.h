// A form page: the editor of one record. It loads its fields from the record
// (or a new record's defaults), checks each field with its own message when
// Save is touched, saves through the page's store (one transaction, inside
// the store) and closes accepted only when the save succeeded. An input error
// or a failed save is a numbered line in the memo box; nothing is saved.
//
//   class TfrmSetupSchedule : public page::FormPage {
//     protected:
//       QString CheckInput() const override; // the first error's text, empty when it can be saved
//       bool SaveRecord() override;          // the store's insert or update
//   };
#pragma once

#include "page.h"

namespace ui {
class TouchButton;
}

namespace page {

class FormPage : public Page {
    Q_OBJECT
  public:
    using Page::Page;

    // The first input error's text, empty when the input can be saved.
    virtual QString CheckInput() const = 0;
    // Checks and saves; true when saved (then the page closes accepted).
    bool Save();

    // The save handler (wire it to the page's save button: WireSave).
    void imgSaveClick();

  protected:
    // Saves the record through the store; false when it failed.
    virtual bool SaveRecord() = 0;
    // The line written when a save failed (empty: none).
    virtual QString SaveFailedText() const;
    // False for an editor that stays open after a save (one adding records
    // one after another); Save then answers true and the page stays.
    virtual bool CloseAfterSave() const { return true; }

    // Makes the picture and caption the save button.
    void WireSave(ui::TouchButton* button);
};

} // namespace page
