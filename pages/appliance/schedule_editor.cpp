#include "schedule_editor.h"

#include "appliance_log.h"
#include "schedule_format.h"

#include "core/data/database.h"
#include "core/ui/controls.h"
#include "core/ui/language_files.h"
#include "core/ui/list_helpers.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <exception>

namespace {

QLabel* FieldCaption(QWidget* parent, const char* name, const QRect& place, const QString& text) {
    return ui::MakeLabel(parent, name, place, ui::TextLook(20, true, Qt::AlignRight | Qt::AlignVCenter),
                         text);
}

QComboBox* NumberList(QWidget* parent, const char* name, const QRect& place, int last) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setGeometry(place);
    for (int i = 0; i <= last; ++i)
        combo->addItem(QString::number(i));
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
    return combo->currentIndex() < 0 ? -1 : combo->currentText().toInt();
}

// Chooses the item of an hour or minute list by its text.
void ChooseNumber(QComboBox* combo, int value) {
    combo->setCurrentIndex(ui::GetItemIndexIncboCtrl(combo, QString::number(value), /*wholeText=*/true, 1));
}

} // namespace

TfrmSetupSchedule::TfrmSetupSchedule(const page::PageContext& context, QWidget* parent)
    : page::Page(context, QStringLiteral("frmSetupSchedule"), page::Chrome::FullPageWithClose(), parent) {
    Build();
}

TfrmSetupSchedule::~TfrmSetupSchedule() = default;

void TfrmSetupSchedule::CreateControls() {
    lblTitle = ui::MakeLabel(this, "lblTitle", {232, 16, 560, 40}, ui::CaptionLook());
    lblTitle->setFont(QFont("Arial", 20, QFont::Bold));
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
    chkEnabled = new QCheckBox("Enabled", this);
    chkEnabled->setObjectName("chkEnabled");
    chkEnabled->setGeometry(410, 460, 240, 40);
    for (QWidget* field :
         std::initializer_list<QWidget*>{cboAppliance, dateStart, cboHourStart, cboMinuteStart, dateEnd,
                                         cboHourEnd, cboMinuteEnd, chkEnabled})
        field->setFont(fieldFont);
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
    connect(imgSave, &ui::TImage::clicked, this, &TfrmSetupSchedule::imgSaveClick);
    connect(new ui::ClickRelay(lblSave), &ui::ClickRelay::clicked, this, &TfrmSetupSchedule::imgSaveClick);
}

void TfrmSetupSchedule::FormCreate() {
    lblSettings->hide();
    ui::LoadSavePicture(imgSave);
    cboAppliance->clear();
    QSqlQuery query(Context().Database());
    if (!::data::PrepareExec(query,
                             "select ApplianceID from Macro_Appliance order by OrderID, ApplianceID")) {
        qCWarning(lcAppliance) << "appliances:" << query.lastError().text();
    } else {
        // The appliance is kept by its ID: names may repeat.
        while (query.next()) {
            const int id = query.value(0).toInt();
            cboAppliance->addItem(Context().Name("DBMacroAppliance", QString::number(id)), id);
        }
    }
    cboAppliance->setCurrentIndex(-1);
}

void TfrmSetupSchedule::LoadTexts() {
    ui::LoadFormTexts(this);
}

void TfrmSetupSchedule::Load(const page::PageArgs& args) {
    const QVariantList values = args.toList();
    SetMode(values.value(0, kAdd).toInt(), values.value(1, 0).toInt());
}

void TfrmSetupSchedule::SetMode(int mode, int scheduleID) {
    Mode = mode == kModify ? kModify : kAdd;
    dateStart->setDisplayFormat(appliance::DatePickerFormat());
    dateEnd->setDisplayFormat(appliance::DatePickerFormat());
    if (Mode == kAdd) {
        dateStart->setDate(Context().Now().date());
        dateEnd->setDate(Context().Now().date());
        lblTitle->setText(Context().Text("Schedule", "00012"));
        chkEnabled->setChecked(true);
        return;
    }
    lblTitle->setText(Context().Text("Schedule", "00013"));
    EditedID = scheduleID;
    QSqlQuery query(Context().Database());
    if (!::data::PrepareExec(
            query,
            "select S.ApplianceID, S.Enabled, S.YearOfStart, S.MonthOfStart, S.DayOfStart,"
            " S.HourOfStart, S.MinuteOfStart, S.YearOfEnd, S.MonthOfEnd, S.DayOfEnd, S.HourOfEnd,"
            " S.MinuteOfEnd from Macro_Appliance_Schedule S"
            " inner join Macro_Appliance A on A.ApplianceID=S.ApplianceID where S.ID=?",
            {scheduleID}) ||
        !query.next()) {
        qCWarning(lcAppliance) << "schedule" << scheduleID << "not read:" << query.lastError().text();
        return;
    }
    auto v = [&query](int column) { return query.value(column).toInt(); };
    chkEnabled->setChecked(v(1) == 1);
    cboAppliance->setCurrentIndex(cboAppliance->findData(v(0)));
    dateStart->setDate(QDate(v(2), v(3), v(4)));
    ChooseNumber(cboHourStart, v(5));
    ChooseNumber(cboMinuteStart, v(6));
    dateEnd->setDate(QDate(v(7), v(8), v(9)));
    ChooseNumber(cboHourEnd, v(10));
    ChooseNumber(cboMinuteEnd, v(11));
}

QDateTime TfrmSetupSchedule::StartMoment() const {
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
    if (dateStart->date() > dateEnd->date()) return Context().Text("Schedule", "00019");
    // A schedule whose end is not after its start would switch off before on.
    if (EndMoment() <= StartMoment()) return Context().Text("Schedule", "00022");
    return {};
}

bool TfrmSetupSchedule::Save() {
    const QString error = CheckInput();
    if (!error.isEmpty()) {
        AddMemo(error);
        return false;
    }
    const int applianceID = cboAppliance->currentData().toInt();
    const QDateTime start = StartMoment(), end = EndMoment();
    const int enabled = chkEnabled->isChecked() ? 1 : 0;
    const QVariantList moments{start.date().year(), start.date().month(),  start.date().day(),
                               start.time().hour(), start.time().minute(), end.date().year(),
                               end.date().month(),  end.date().day(),      end.time().hour(),
                               end.time().minute()};
    QSqlQuery query(Context().Database());
    if (Mode == kAdd) {
        const QString nextID = ::data::GetNextID(query, "Macro_Appliance_Schedule", "ID");
        if (nextID.isEmpty()) return false;
        // A new schedule has run neither its start nor its end.
        return ::data::ExecSQLText(
            query,
            "insert into Macro_Appliance_Schedule(ID,ApplianceID,YearOfStart,MonthOfStart,"
            "DayOfStart,HourOfStart,MinuteOfStart,YearOfEnd,MonthOfEnd,DayOfEnd,HourOfEnd,"
            "MinuteOfEnd,Enabled,StartStatus,EndStatus)"
            " values(?,?,?,?,?,?,?,?,?,?,?,?,?,0,0)",
            QVariantList{nextID.toInt(), applianceID} + moments + QVariantList{enabled});
    }
    // A moment already past counts as carried out.
    const QDateTime now = Context().Now();
    return ::data::ExecSQLText(
        query,
        "update Macro_Appliance_Schedule set ApplianceID=?,YearOfStart=?,MonthOfStart=?,"
        "DayOfStart=?,HourOfStart=?,MinuteOfStart=?,YearOfEnd=?,MonthOfEnd=?,DayOfEnd=?,"
        "HourOfEnd=?,MinuteOfEnd=?,Enabled=?,StartStatus=?,EndStatus=? where ID=?",
        QVariantList{applianceID} + moments +
            QVariantList{enabled, start < now ? 1 : 0, end < now ? 1 : 0, EditedID});
}

void TfrmSetupSchedule::imgSaveClick() {
    try {
        if (Save()) {
            accept();
            return;
        }
    } catch (const std::exception& e) {
        qCWarning(lcAppliance) << "saving the schedule failed:" << e.what();
    }
    // A failed insert or update leaves the editor open without a message.
}

void TfrmSetupSchedule::imgCloseClick() {
    close();
}

void TfrmSetupSchedule::lblCloseClick() {
    close();
}

void TfrmSetupSchedule::imgProjectLogoClick() {
    close();
}
