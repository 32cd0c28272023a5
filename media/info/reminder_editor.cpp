/*
 * Edits one reminder. CreateControls builds the subject, date, hour, minute and remark fields and
 * a clock label that Timer1 refreshes every second. Load reads ReminderEditorArgs and hands them
 * to SetReminderEditMode, which sets the title and, in modify mode, fills the fields from the
 * stored row. CheckInput returns a message when it refuses the input and an empty string when it
 * accepts it. SaveRecord builds an info::Reminder from the fields and inserts it in add mode or
 * updates EditedID in modify mode.
 */
#include "reminder_editor.h"

#include "reminder_store.h"

#include "core/ui/controls.h"
#include "core/ui/list_helpers.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

// A bold 20-pixel caption, right-aligned and vertically centred, for the label column on the left.
QLabel* FieldCaption(QWidget* parent, const char* name, const QRect& place, const QString& text) {
    return ui::MakeLabel(parent, name, place, ui::TextLook(20, true, Qt::AlignRight | Qt::AlignVCenter),
                         text);
}

// The items are "0" to "last", so an item's index equals its value; with last 23 there are 24
// items and index 7 holds "7".
QComboBox* NumberList(QWidget* parent, const char* name, const QRect& place, int last) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setGeometry(place);
    for (int i = 0; i <= last; ++i)
        combo->addItem(QString::number(i));
    // Index 0 is chosen, so a new reminder's time starts at 0:0.
    combo->setCurrentIndex(0);
    return combo;
}

QLineEdit* TextField(QWidget* parent, const char* name, const QRect& place, int maxLength) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(place);
    // Typing stops at the limit: 50 characters for the subject and 255 for the remark.
    edit->setMaxLength(maxLength);
    return edit;
}

} // namespace

Tfrmsettings_reminder_setup::Tfrmsettings_reminder_setup(const page::PageContext& context, QWidget* parent)
    : page::FormPage(context, QStringLiteral("frmsettings_reminder_setup"),
                     page::Chrome::FullPageWithClose().WithTitle(), parent) {
    Build();
}

void Tfrmsettings_reminder_setup::CreateControls() {
    // One 20-pixel Arial font is shared by all five input fields.
    QFont fieldFont("Arial");
    fieldFont.setPixelSize(20);
    lblSubject = FieldCaption(this, "lblSubject", {100, 130, 220, 40}, "Subject:");
    edtSubject = TextField(this, "edtSubject", {340, 130, 480, 40}, 50);
    lblDate = FieldCaption(this, "lblDate", {100, 200, 220, 40}, "Date:");
    dtpDate = new QDateEdit(this);
    dtpDate->setObjectName("dtpDate");
    dtpDate->setGeometry(340, 200, 220, 40);
    dtpDate->setCalendarPopup(true);
    dtpDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    lblTime = FieldCaption(this, "lblTime", {100, 270, 220, 40}, "Time:");
    cboHour = NumberList(this, "cboHour", {340, 270, 100, 40}, 23);
    cboMinute = NumberList(this, "cboMinute", {460, 270, 100, 40}, 59);
    lblRemark = FieldCaption(this, "lblRemark", {100, 340, 220, 40}, "Remark:");
    edtRemark = TextField(this, "edtRemark", {340, 340, 480, 40}, 255);
    for (QWidget* field : std::initializer_list<QWidget*>{edtSubject, dtpDate, cboHour, cboMinute, edtRemark})
        field->setFont(fieldFont);
    lblClock = ui::MakeLabel(this, "lblClock", {340, 410, 480, 36}, ui::TextLook(18, false));
    imgKeyboard = ui::MakeTileImage(this, "imgKeyboard", {840, 130, 90, 80});
    imgSave = ui::MakeTileImage(this, "imgSave", {462, 480, 100, 90});
    lblSave = ui::MakeLabel(this, "lblSave", {412, 572, 200, 28},
                            ui::CaptionLook(Qt::AlignHCenter | Qt::AlignTop), "Save");
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    // A one-second period, so the clock's seconds advance once per tick.
    Timer1->setInterval(1000);
}

void Tfrmsettings_reminder_setup::ConnectHandlers() {
    WireSave(new ui::TouchButton(imgSave, lblSave));
    connect(imgKeyboard, &ui::TImage::clicked, this, [this] {
        // The keyboard opens for the remark only when the remark has focus. Otherwise it opens for
        // the subject, also when a date or time field has focus.
        ShowKeyboardFor(edtRemark->hasFocus() ? static_cast<QWidget*>(edtRemark) : edtSubject);
    });
    connect(Timer1, &QTimer::timeout, this, &Tfrmsettings_reminder_setup::Timer1Timer);
}

void Tfrmsettings_reminder_setup::FormCreate() {
    ui::LoadSavePicture(imgSave);
    ui::LoadKeyboardPicture(imgKeyboard);
    // A new reminder defaults to the context's current date; in modify mode SetReminderEditMode
    // sets the stored date.
    dtpDate->setDate(Context().Now().date());
    // Filled once before the timer starts, so the clock shows the time at once rather than a
    // second later.
    Timer1Timer();
    Timer1->start();
}

void Tfrmsettings_reminder_setup::LoadTexts() {
    lblSubject->setText(Context().Text("frmsettings_reminder_setup", "lblSubject", "Subject:"));
    lblDate->setText(Context().Text("frmsettings_reminder_setup", "lblDate", "Date:"));
    lblTime->setText(Context().Text("frmsettings_reminder_setup", "lblTime", "Time:"));
    lblRemark->setText(Context().Text("frmsettings_reminder_setup", "lblRemark", "Remark:"));
    lblSave->setText(Context().Text("frmsettings_reminder_setup", "lblSave", "Save"));
    // The close caption exists only with some chromes, hence the null check.
    if (lblClose) lblClose->setText(Context().Text("Public", "00000", "Close"));
}

void Tfrmsettings_reminder_setup::Timer1Timer() {
    // The hour has no leading zero, so seven past five in the morning shows as "5:07:00", two
    // blanks after the date.
    lblClock->setText(Context().Now().toString(QStringLiteral("yyyy-MM-dd  H:mm:ss")));
}

void Tfrmsettings_reminder_setup::Load(const page::PageArgs& args) {
    const auto opened = page::ArgsAs<info::ReminderEditorArgs>(args);
    SetReminderEditMode(opened.mode, opened.reminderID);
}

void Tfrmsettings_reminder_setup::SetReminderEditMode(int mode, int id) {
    // Any mode other than kModify counts as kAdd, so 0 or 3 opens the add title.
    Mode = mode == kModify ? kModify : kAdd;
    if (Mode == kAdd) {
        lblTitle->setText(QStringLiteral("Add reminder"));
        // In add mode the fields keep the defaults set when the page was created.
        return;
    }
    lblTitle->setText(QStringLiteral("Modify reminder"));
    EditedID = id;
    const std::optional<info::Reminder> r = info::ReadReminder(Context().Database(), id);
    // When the row cannot be read, the fields keep their defaults while Mode stays kModify with
    // EditedID set to id.
    if (!r) return;
    edtSubject->setText(r->ReminderName);
    // An invalid stored date keeps the date already in the editor.
    if (r->DueDate.isValid()) dtpDate->setDate(r->DueDate);
    // The stored hour and minute are looked up by their text, because the lists hold the numbers
    // as text.
    cboHour->setCurrentIndex(ui::GetItemIndexIncboCtrl(cboHour, QString::number(r->DueHour), true, 1));
    cboMinute->setCurrentIndex(ui::GetItemIndexIncboCtrl(cboMinute, QString::number(r->DueMinute), true, 1));
    edtRemark->setText(r->Remark);
}

QString Tfrmsettings_reminder_setup::CheckInput() const {
    if (edtSubject->text().trimmed().isEmpty())
        return Context().Text("MSG_New", "00058", "Please enter the subject.");
    // A reminder needs an hour and a minute to ring at.
    if (cboHour->currentIndex() < 0 || cboMinute->currentIndex() < 0)
        return Context().Text("frmsettings_reminder_setup", "NoTime",
                              "Please choose the hour and the minute.");
    // An empty string means the input is accepted.
    return {};
}

bool Tfrmsettings_reminder_setup::SaveRecord() {
    info::Reminder r;
    // In add mode this ID is not used, because InsertReminder takes the next free ID.
    r.ID = EditedID;
    r.ReminderName = edtSubject->text();
    r.DueDate = dtpDate->date();
    // The item text is the number itself, so converting it gives the hour directly. CheckInput has
    // already refused a save with no item chosen.
    r.DueHour = cboHour->currentText().toInt();
    r.DueMinute = cboMinute->currentText().toInt();
    r.Remark = edtRemark->text();
    // Adding counts as saved only when an ID comes back.
    if (Mode == kAdd) return info::InsertReminder(Context().Database(), r).has_value();
    return info::UpdateReminder(Context().Database(), r);
}

// Also when the reminder was deleted meanwhile: nothing was written.
QString Tfrmsettings_reminder_setup::SaveFailedText() const {
    return WithSaveFailureReason(
        Context().Text(QStringLiteral("Public"), QStringLiteral("00004"), QStringLiteral("Failed.")));
}
