#include "cursor_settings.h"

#include "core/data/data_root.h"
#include "core/ui/controls.h"
#include "core/ui/form_layout.h"
#include "core/ui/ini_file.h"
#include "core/ui/notifier.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/touch_check.h"
#include "core/ui/ui_state.h"

#include <QCheckBox>
#include <QLabel>
#include <QPalette>

namespace preferences {

bool WriteShowCursor(bool show) {
    ui::IniFile ini(data::RootPath(QStringLiteral("Cursor/Cursor.ini")));
    return ini.WriteString(QStringLiteral("Cursor"), QStringLiteral("ShowCursor"),
                           show ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace preferences

namespace {
const QString kMessages = QStringLiteral("MSG_New");
}

TfrmSettings_cursor::TfrmSettings_cursor(const page::PageContext& context, QWidget* parent)
    : page::FormPage(context, QStringLiteral("frmSettings_cursor"),
                     page::Chrome::FullPageWithClose().WithTitle(), parent) {
    Build();
}

void TfrmSettings_cursor::CreateControls() {
    auto* hint =
        ui::MakeLabel(this, QStringLiteral("lblHint"), {150, 120, 724, 80}, ui::TextLook(18), QString());
    hint->setWordWrap(true);
    chkShowCursor = new ui::TouchCheckBox(this);
    chkShowCursor->setObjectName(QStringLiteral("chkShowCursor"));
    chkShowCursor->setGeometry(150, 220, 600, 40);
    ui::SetDesignFont(chkShowCursor, ui::DesignFont(20, true));
    // A white caption on the dark page; the box keeps its own colours.
    QPalette palette = chkShowCursor->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    chkShowCursor->setPalette(palette);
    ui::MakeTouchButton(this, QStringLiteral("imgSave"), QStringLiteral("lblSave"), {150, 300, 220, 70},
                        ui::TextLook(20, true, Qt::AlignCenter));
}

void TfrmSettings_cursor::ConnectHandlers() {
    ui::TouchButton* save = ui::FindTouchButton(this, QStringLiteral("imgSave"));
    save->SetCaptionClicks(false);
    WireSave(save);
}

void TfrmSettings_cursor::FormCreate() {
    // The caption lies over the picture: the blank button, as on the other
    // settings pages (the save picture's own mark would run through it).
    ui::LoadBlankButtonPicture(ui::FindTouchButton(this, QStringLiteral("imgSave"))->Picture());
    chkShowCursor->setChecked(SkinState.CursorValue != -1);
}

void TfrmSettings_cursor::LoadTexts() {
    lblTitle->setText(Context().Text(kMessages, QStringLiteral("00164"), QStringLiteral("Cursor")));
    findChild<QLabel*>(QStringLiteral("lblHint"))
        ->setText(Context().Text(kMessages, QStringLiteral("00163"),
                                 QStringLiteral("Hide the cursor on a touch screen, show it on a PC.")));
    chkShowCursor->setText(
        Context().Text(kMessages, QStringLiteral("00165"), QStringLiteral("Show the cursor")));
    findChild<QLabel*>(QStringLiteral("lblSave"))
        ->setText(Context().Text(QStringLiteral("Public"), QStringLiteral("00032"), QStringLiteral("Save")));
    if (lblClose)
        lblClose->setText(
            Context().Text(QStringLiteral("Public"), QStringLiteral("00002"), QStringLiteral("Back")));
}

bool TfrmSettings_cursor::SaveRecord() {
    writeFailed_ = false;
    if (Context().Notify().YesNoCancel(
            this,
            Context().Text(kMessages, QStringLiteral("00162"), QStringLiteral("Change the cursor setting?")),
            QString()) != ui::kIdYes)
        return false;
    const bool show = chkShowCursor->isChecked();
    // Applied only once the file holds it: the next start must show what
    // the pages show now.
    if (!preferences::WriteShowCursor(show)) {
        writeFailed_ = true;
        return false;
    }
    SkinState.CursorValue = show ? 0 : -1;
    // This page and the pages under it (the hub, the home page) take the new
    // cursor now; pages opened later take it when they are laid out.
    for (QWidget* w = this; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
        ui::ApplyFormDesignPosition(w);
    return true;
}

QString TfrmSettings_cursor::SaveFailedText() const {
    if (!writeFailed_) return {};
    // The reason names the file; without one the line does.
    if (!SaveFailureReason().isEmpty())
        return WithSaveFailureReason(Context().Text(QStringLiteral("frmSettings_cursor"),
                                                    QStringLiteral("NotChanged"),
                                                    QStringLiteral("The cursor setting was not changed.")));
    return Context()
        .Text(QStringLiteral("frmSettings_cursor"), QStringLiteral("NotWritten"),
              QStringLiteral("The cursor setting was not changed: %1 cannot be written."))
        .arg(QStringLiteral("Cursor/Cursor.ini"));
}

void TfrmSettings_cursor::accept() {
    AddMemo(Context().Text(QStringLiteral("Public"), QStringLiteral("00011"), QStringLiteral("Saved.")));
}
