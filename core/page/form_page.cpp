#include "form_page.h"

#include "page_log.h"

#include "core/data/failure_note.h"
#include "core/ui/touch_button.h"

#include <QPlainTextEdit>
#include <exception>

namespace page {

bool FormPage::Save() {
    const QString error = CheckInput();
    if (!error.isEmpty()) {
        AddMemo(error);
        return false;
    }
    const QString memoBefore = memo ? memo->toPlainText() : QString();
    bool saved = false;
    {
        const data::FailureWatch watch;
        try {
            saved = SaveRecord();
        } catch (const std::exception& e) {
            qCWarning(lcPage) << objectName() << "save failed:" << e.what();
        }
        saveFailureReason_ = saved ? QString() : watch.Reason();
    }
    if (!saved) {
        if (!saveFailureReason_.isEmpty())
            qCWarning(lcPage).noquote() << objectName() << "was not saved:" << saveFailureReason_;
        // A page that said why itself while saving gets no second line.
        const bool said = memo && memo->toPlainText() != memoBefore;
        const QString failed = said ? QString() : SaveFailedText();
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
    return WithSaveFailureReason(Context().Text(QStringLiteral("Public"), QStringLiteral("SaveFailed"),
                                                QStringLiteral("The save failed.")));
}

QString FormPage::WithSaveFailureReason(const QString& line) const {
    if (saveFailureReason_.isEmpty()) return line;
    QString head = line.trimmed();
    if (head.endsWith(QLatin1Char('.'))) head.chop(1);
    return head + QStringLiteral(": ") + saveFailureReason_;
}

void FormPage::WireSave(ui::TouchButton* button) {
    button->OnClick([this] { imgSaveClick(); });
}

} // namespace page
