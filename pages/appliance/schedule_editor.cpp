/*
 * Edits one appliance schedule: the appliance, its start and end moments, and whether it is
 * enabled. FormCreate fills the appliance list with names that carry their IDs. Load passes
 * ScheduleEditorArgs to SetMode, which either presets today's dates or shows a stored schedule.
 * The hour and minute lists start with nothing chosen, so CheckInput refuses the input until all
 * four lists have a choice. SaveRecord then builds a Schedule from the controls and either inserts
 * it or updates it under EditedID.
 */
#include "schedule_editor.h"

#include "appliance_log.h"
#include "schedule_format.h"
#include "schedule_store.h"

#include "core/ui/controls.h"
#include "core/ui/language_files.h"
#include "core/ui/list_helpers.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/touch_check.h"
#include "core/ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>

namespace {

QLabel* FieldCaption(QWidget* parent, const char* name, const QRect& place, const QString& text) {
    // Right-aligned and vertically centred, so the caption ends just before its field at x=410.
    return ui::MakeLabel(parent, name, place, ui::TextLook(20, true, Qt::AlignRight | Qt::AlignVCenter),
                         text);
}

QComboBox* NumberList(QWidget* parent, const char* name, const QRect& place, int last) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setGeometry(place);
    // The items are "0" to last, so an item's index equals its number: last 23 gives 24 hour
    // items.
    for (int i = 0; i <= last; ++i)
        combo->addItem(QString::number(i));
    // CheckInput depends on this empty start to require a choice in each list.
    combo->setCurrentIndex(-1); // nothing chosen yet
    return combo;
}

QDateEdit* DatePicker(QWidget* parent, const char* name, const QRect& place) {
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(name);
    picker->setGeometry(place);
    picker->setCalendarPopup(true);
    return picker;
}

// The chosen number of a list, -1 when nothing is chosen.
int Chosen(const QComboBox* combo) {
    // -1 marks "not chosen"; the item text is read back as the number.
    return combo->currentIndex() < 0 ? -1 : combo->currentText().toInt();
}

// Chooses the item of an hour or minute list by its text.
void ChooseNumber(QComboBox* combo, int value) {
    // The item whose whole text is the number is chosen, for example "7" and not "17".
    combo->setCurrentIndex(ui::GetItemIndexIncboCtrl(combo, QString::number(value), /*wholeText=*/true, 1));
}

} // namespace

TfrmSetupSchedule::TfrmSetupSchedule(const page::PageContext& context, QWidget* parent)
    : page::FormPage(context, QStringLiteral("frmSetupSchedule"),
                     page::Chrome::FullPageWithClose().WithTitle(), parent) {
    Build();
}

TfrmSetupSchedule::~TfrmSetupSchedule() = default;

void TfrmSetupSchedule::CreateControls() {
    // The same 20 px font is applied to every input field below.
    QFont fieldFont("Arial");
    fieldFont.setPixelSize(20);
    Label1 = FieldCaption(this, "Label1", {130, 110, 260, 40}, "Appliance:");
    cboAppliance = new QComboBox(this);
    cboAppliance->setObjectName("cboAppliance");
    cboAppliance->setGeometry(410, 110, 340, 40);
    Label2 = FieldCaption(this, "Label2", {130, 190, 260, 40}, "Start date:");
    dateStart = DatePicker(this, "dateStart", {410, 190, 220, 40});
    Label3 = FieldCaption(this, "Label3", {130, 250, 260, 40}, "Start time:");
    cboHourStart = NumberList(this, "cboHourStart", {410, 250, 100, 40}, 23);
    cboMinuteStart = NumberList(this, "cboMinuteStart", {530, 250, 100, 40}, 59);
    Label4 = FieldCaption(this, "Label4", {130, 330, 260, 40}, "End date:");
    dateEnd = DatePicker(this, "dateEnd", {410, 330, 220, 40});
    Label5 = FieldCaption(this, "Label5", {130, 390, 260, 40}, "End time:");
    cboHourEnd = NumberList(this, "cboHourEnd", {410, 390, 100, 40}, 23);
    cboMinuteEnd = NumberList(this, "cboMinuteEnd", {530, 390, 100, 40}, 59);
    chkEnabled = new ui::TouchCheckBox("Enabled", this);
    chkEnabled->setObjectName("chkEnabled");
    chkEnabled->setGeometry(410, 460, 240, 40);
    for (QWidget* field :
         std::initializer_list<QWidget*>{cboAppliance, dateStart, cboHourStart, cboMinuteStart, dateEnd,
                                         cboHourEnd, cboMinuteEnd, chkEnabled})
        field->setFont(fieldFont);
    // Only the text colour changes; the rest of the check box's palette is kept.
    QPalette white = chkEnabled->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    chkEnabled->setPalette(white);
    imgSave = ui::MakeTileImage(this, "imgSave", {462, 520, 100, 90});
    lblSave = ui::MakeLabel(this, "lblSave", {412, 612, 200, 28},
                            ui::CaptionLook(Qt::AlignHCenter | Qt::AlignTop), "Save");
    lblSettings = ui::MakeLabel(this, "lblSettings", {832, 600, 180, 28}, ui::CaptionLook());
    lblSettings->hide();
}

void TfrmSetupSchedule::ConnectHandlers() {
    WireSave(new ui::TouchButton(imgSave, lblSave));
}

void TfrmSetupSchedule::FormCreate() {
    lblSettings->hide();
    ui::LoadSavePicture(imgSave);
    // The list is cleared first, so it holds only the IDs read now.
    cboAppliance->clear();
    // The appliance is kept by its ID: names may repeat.
    for (const int id : appliance::ReadApplianceIDs(Context().Database()))
        cboAppliance->addItem(Context().Name("DBMacroAppliance", QString::number(id)), id);
    // Nothing is chosen, so when adding, CheckInput's first check asks for an appliance.
    cboAppliance->setCurrentIndex(-1);
}

void TfrmSetupSchedule::LoadTexts() {
    ui::LoadFormTexts(this);
}

void TfrmSetupSchedule::Load(const page::PageArgs& args) {
    const auto opened = page::ArgsAs<appliance::ScheduleEditorArgs>(args);
    SetMode(opened.mode, opened.scheduleID);
}

void TfrmSetupSchedule::SetMode(int mode, int scheduleID) {
    // Any mode other than kModify adds, so 0 or 3 both open the editor for adding.
    Mode = mode == kModify ? kModify : kAdd;
    // The format is set on each call from the current date-part setting.
    dateStart->setDisplayFormat(appliance::DatePickerFormat());
    dateEnd->setDisplayFormat(appliance::DatePickerFormat());
    if (Mode == kAdd) {
        // When adding, the hour and minute lists are left as they are.
        dateStart->setDate(Context().Now().date());
        dateEnd->setDate(Context().Now().date());
        lblTitle->setText(Context().Text("Schedule", "00012"));
        chkEnabled->setChecked(true);
        return;
    }
    lblTitle->setText(Context().Text("Schedule", "00013"));
    // EditedID is set before the read, so a save still updates this ID when the read finds
    // nothing.
    EditedID = scheduleID;
    const std::optional<appliance::Schedule> schedule =
        appliance::ReadSchedule(Context().Database(), scheduleID);
    // With no stored schedule, the controls keep their values and the title still reads as
    // modifying.
    if (!schedule) return;
    chkEnabled->setChecked(schedule->Enabled);
    // An appliance no longer in the list gives -1, so nothing is chosen and CheckInput stops the
    // save.
    cboAppliance->setCurrentIndex(cboAppliance->findData(schedule->ApplianceID));
    dateStart->setDate(schedule->Start.date());
    ChooseNumber(cboHourStart, schedule->Start.time().hour());
    ChooseNumber(cboMinuteStart, schedule->Start.time().minute());
    dateEnd->setDate(schedule->End.date());
    ChooseNumber(cboHourEnd, schedule->End.time().hour());
    ChooseNumber(cboMinuteEnd, schedule->End.time().minute());
}

QDateTime TfrmSetupSchedule::StartMoment() const {
    // An unchosen list gives QTime(-1, …), which is invalid; CheckInput tests all four lists
    // before it compares the moments.
    return QDateTime(dateStart->date(), QTime(Chosen(cboHourStart), Chosen(cboMinuteStart)));
}

QDateTime TfrmSetupSchedule::EndMoment() const {
    return QDateTime(dateEnd->date(), QTime(Chosen(cboHourEnd), Chosen(cboMinuteEnd)));
}

QString TfrmSetupSchedule::CheckInput() const {
    if (cboAppliance->currentIndex() < 0) return Context().Text("Schedule", "00014");
    if (Chosen(cboHourStart) < 0) return Context().Text("Schedule", "00015");
    if (Chosen(cboMinuteStart) < 0) return Context().Text("Schedule", "00016");
    if (Chosen(cboHourEnd) < 0) return Context().Text("Schedule", "00017");
    if (Chosen(cboMinuteEnd) < 0) return Context().Text("Schedule", "00018");
    // The first failing check wins. An end date one day before the start date gives 00019; the
    // same date with the end at 10:00 and the start at 10:00 passes this check and gives 00022.
    if (dateStart->date() > dateEnd->date()) return Context().Text("Schedule", "00019");
    // A schedule whose end is not after its start would switch off before on.
    if (EndMoment() <= StartMoment()) return Context().Text("Schedule", "00022");
    return {};
}

bool TfrmSetupSchedule::SaveRecord() {
    appliance::Schedule schedule;
    // When adding, this is 0 and is used only by an update.
    schedule.ID = EditedID;
    // The item data is the ApplianceID, not the shown name.
    schedule.ApplianceID = cboAppliance->currentData().toInt();
    schedule.Enabled = chkEnabled->isChecked();
    schedule.Start = StartMoment();
    schedule.End = EndMoment();
    // A failed insert or update leaves the editor open (the kit says why).
    if (Mode == kAdd) return appliance::InsertSchedule(Context().Database(), schedule).has_value();
    return appliance::UpdateSchedule(Context().Database(), schedule, Context().Now());
}

// This handler and the two below close without saving.
void TfrmSetupSchedule::imgCloseClick() {
    close();
}

void TfrmSetupSchedule::lblCloseClick() {
    close();
}

void TfrmSetupSchedule::imgProjectLogoClick() {
    close();
}
