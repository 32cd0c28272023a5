/*
 * Runs a form page's save: CheckInput first, then SaveRecord through Page::WriteSaying, whose
 * failure line SaveFailedText builds from SaveFailedLine plus the recorded reason; the page closes
 * only when CloseAfterSave allows.
 */
#include "form_page.h"

#include "core/ui/touch_button.h"

namespace page {

bool FormPage::Save() {
    const QString error = CheckInput();
    if (!error.isEmpty()) {
        AddMemo(error);
        return false;
    }
    if (!WriteSaying([this] { return SaveRecord(); }, [this] { return SaveFailedText(); })) return false;
    if (CloseAfterSave()) accept();
    return true;
}

void FormPage::imgSaveClick() {
    Save();
}

QString FormPage::SaveFailedText() const {
    return WithSaveFailureReason(SaveFailedLine());
}

QString FormPage::WithSaveFailureReason(const QString& line) const {
    return WithFailureReason(line, SaveFailureReason());
}

void FormPage::WireSave(ui::TouchButton* button) {
    button->OnClick([this] { imgSaveClick(); });
}

} // namespace page
