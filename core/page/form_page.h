// A form page: the editor of one record. It loads its fields from the record
// (or a new record's defaults), checks each field with its own message when
// Save is touched, saves through the page's store (one transaction, inside
// the store) and closes accepted only when the save succeeded. An input error
// or a failed save is a numbered line in the memo box; nothing is saved. A
// failed save says why: by default "The save failed: " and the reason of
// the step that failed (the database's own words, "database or disk is
// full", or the file writer's), unless the page said why itself while it
// saved.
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
    // The line written when a save failed (empty: none), unless SaveRecord
    // wrote a line of its own: [Public] SaveFailed with the reason. A page
    // with a line of its own names the reason with WithSaveFailureReason.
    virtual QString SaveFailedText() const;
    // Why the last save failed, as the failing step said it (a statement run
    // by data::PrepareExec, a transaction, an ini file, data::NoteFailure);
    // empty when none said why.
    const QString& SaveFailureReason() const { return WriteFailureReason(); }
    // The line followed by the reason ("Failed: database or disk is full",
    // a full stop at the line's end dropped); the line alone when there is
    // no reason.
    QString WithSaveFailureReason(const QString& line) const;
    // False for an editor that stays open after a save (one adding records
    // one after another); Save then answers true and the page stays.
    virtual bool CloseAfterSave() const { return true; }

    // Makes the picture and caption the save button.
    void WireSave(ui::TouchButton* button);
};

} // namespace page
