#include "form_page.h"

#include "page_log.h"

#include "core/ui/touch_button.h"

#include <exception>

namespace page {

bool FormPage::Save() {
    const QString error = CheckInput();
    if (!error.isEmpty()) {
        AddMemo(error);
        return false;
    }
    bool saved = false;
    try {
        saved = SaveRecord();
    } catch (const std::exception& e) {
        qCWarning(lcPage) << objectName() << "save failed:" << e.what();
    }
    if (!saved) {
        const QString failed = SaveFailedText();
        if (!failed.isEmpty()) AddMemo(failed);
        return false;
    }
    if (CloseAfterSave()) accept();
    return true;
}

void FormPage::imgSaveClick() {
    Save();
}

QString FormPage::SaveFailedText() const {
    return {};
}

void FormPage::WireSave(ui::TouchButton* button) {
    button->OnClick([this] { imgSaveClick(); });
}

} // namespace page
