/*
 * Grid editor for the command rows of one owner. LoadSelectedObjects reads the rows into cells_,
 * one string list per row, and into the grid. Choosing a row lays a set of hidden editors over its
 * cells and fills them; leaving an editor writes its value back through SetCell, which also marks
 * the row in changed_. Sync check boxes make some edits apply to every row. Saving commits the
 * open editors; CheckInput converts the changed rows and reports the first bad one, and SaveRecord
 * writes them with settings::UpdateCommandRows and clears the marks.
 */
#include "command_editor_page.h"

#include "command_row_cells.h"

#include "core/data/records.h"
#include "core/ui/chosen_row.h"
#include "core/ui/controls.h"
#include "core/ui/definition_lists.h"
#include "core/ui/form_layout.h"
#include "core/ui/input_checks.h"
#include "core/ui/notifier.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/string_grid.h"
#include "core/ui/touch_button.h"
#include "core/ui/touch_check.h"
#include "core/ui/ui_state.h"
#include "core/ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <cmath>

namespace {

using namespace settings;

// Text section for this page's captions and row error messages.
const QString kSection = QStringLiteral("frmSettings_Object_Of_Scene_Setup");

// Editors start hidden and appear only over a chosen row; a maxLength of 0 leaves Qt's default
// limit in place.
QLineEdit* CellEdit(QWidget* parent, const char* name, int maxLength = 0) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0) edit->setMaxLength(maxLength);
    edit->hide();
    return edit;
}

QComboBox* CellCombo(QWidget* parent, const char* name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->hide();
    return combo;
}

// The caption given here stays unless LoadTexts replaces it, as it does for the delay box.
QCheckBox* SyncBox(QWidget* parent, const char* name, const QRect& place, const char* caption) {
    auto* box = new ui::TouchCheckBox(QString::fromLatin1(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(place);
    box->setStyleSheet(QStringLiteral("QCheckBox { color: white; }"));
    ui::SetDesignFont(box, ui::DesignFont(15));
    return box;
}

// Selects the item whose text is name. When no item matches, it selects index 0 if
// firstWhenMissing is set and the combo has items, and otherwise -1, which shows no selection.
void SelectName(QComboBox* combo, const QString& name, bool firstWhenMissing) {
    const int index = combo->findText(name);
    combo->setCurrentIndex(index >= 0 ? index : (firstWhenMissing && combo->count() > 0 ? 0 : -1));
}

// The key captions by kind: section, key and English text of key 1 and key 2
// (no key 2: hidden).
struct KeyCaptions {
    const char* first;
    const char* firstText;
    const char* second;
    const char* secondText;
};
// Kind 1 uses control-named keys, the other kinds numeric keys of the page section; kinds not
// listed show only 'Owner:'.
KeyCaptions CaptionsOf(int kind) {
    switch (kind) {
    case 1:
        return {"lblFirst", "Room:", "lblSecond", "Scene:"};
    case 2:
        return {"00022", "Security mode:", nullptr, nullptr};
    case 3:
        return {"00023", "Macro button:", nullptr, nullptr};
    case 4:
    case 5:
        return {"00024", "Room:", "00025", "Key:"};
    case 6:
    case 7:
        return {"00024", "Room:", "00006", "Device:"};
    case 8:
        return {"00007", "Light level:", nullptr, nullptr};
    case 10:
        return {"00008", "Zone:", "00009", "Source:"};
    case 11:
        return {"00008", "Zone:", "00010", "Volume:"};
    case 12:
        return {"00008", "Zone:", "00011", "Play control:"};
    case 13:
        return {"00012", "Type:", nullptr, nullptr};
    case 14:
        return {"00019", "Appliance:", "00020", "Type:"};
    case 15:
        return {"00015", "Room:", "00009", "Source:"};
    case 16:
        return {"00015", "Room:", "00016", "Volume:"};
    case 17:
        return {"00015", "Room:", "00017", "Play control:"};
    case 18:
        return {"00015", "Room:", "00018", "Type:"};
    case 19:
        return {"00008", "Zone:", nullptr, nullptr};
    case 20:
        return {"00009", "Source:", nullptr, nullptr};
    default:
        return {"00007", "Owner:", nullptr, nullptr};
    }
}

} // namespace

TfrmSettings_Object_Of_Scene_Setup::TfrmSettings_Object_Of_Scene_Setup(const page::PageContext& context,
                                                                       QWidget* parent)
    : page::FormPage(context, QStringLiteral("frmSettings_Object_Of_Scene_Setup"),
                     page::Chrome::FullPageWithClose().WithTitle(), parent) {
    Build();
}

TfrmSettings_Object_Of_Scene_Setup::~TfrmSettings_Object_Of_Scene_Setup() {
    // The rows are gone before the base class deletes the editors; an editor
    // that loses the focus then must not write into them.
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
}

void TfrmSettings_Object_Of_Scene_Setup::CreateControls() {
    const auto caption = ui::TextLook(17, false, Qt::AlignLeft | Qt::AlignVCenter);
    const auto value = ui::TextLook(17, true, Qt::AlignLeft | Qt::AlignVCenter);
    lblFirst = ui::MakeLabel(this, QStringLiteral("lblFirst"), {12, 66, 140, 28}, caption);
    lblFirstValue = ui::MakeLabel(this, QStringLiteral("lblFirstValue"), {152, 66, 300, 28}, value);
    lblSecond = ui::MakeLabel(this, QStringLiteral("lblSecond"), {470, 66, 140, 28}, caption);
    lblSecondValue = ui::MakeLabel(this, QStringLiteral("lblSecondValue"), {610, 66, 300, 28}, value);
    // The key picture sits at the second value's place and replaces that label for TV and DVD
    // keys.
    key = settings::KeyPicture::Make(this, {610, 58, 64, 36}, 13);

    strgrd = ui::MakeStringGrid(this, QStringLiteral("strgrd"), {12, 100, 1000, 420}, kColumns, 13);
    strgrd->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Viewport resizes reach eventFilter, which lays the columns out again.
    strgrd->viewport()->installEventFilter(this);
    // Editors are children of the viewport, so the grid's visualRect coordinates place them
    // directly over the cells.
    QWidget* cells = strgrd->viewport();
    seOrderID = CellEdit(cells, "seOrderID");
    editRemark = CellEdit(cells, "editRemark", kRemarkLength);
    editSubNetID = CellEdit(cells, "editSubNetID", 3);
    editDeviceID = CellEdit(cells, "editDeviceID", 3);
    cboType = CellCombo(cells, "cboType");
    editFirstPara = CellEdit(cells, "editFirstPara", 5);
    editSecondPara = CellEdit(cells, "editSecondPara", 5);
    cboSwitchStatus = CellCombo(cells, "cboSwitchStatus");
    cboCurtainStatus = CellCombo(cells, "cboCurtainStatus");
    cboAlarmType = CellCombo(cells, "cboAlarmType");
    cboSecurityMode = CellCombo(cells, "cboSecurityMode");
    // The minute field, colon and second field share one panel so that the run time moves and
    // hides as one editor. The two fields are shown inside it because the panel alone controls
    // their visibility.
    panRunTime = ui::MakePanel(cells, QStringLiteral("panRunTime"), {0, 0, 100, 30});
    panRunTime->setAutoFillBackground(true);
    spineditMinute = CellEdit(panRunTime, "spineditMinute", 2);
    spineditSecond = CellEdit(panRunTime, "spineditSecond", 2);
    spineditMinute->show();
    spineditSecond->show();
    ui::MakeLabel(panRunTime, QStringLiteral("lblColon"), {0, 0, 10, 30},
                  ui::TextLook(16, true, Qt::AlignCenter), QStringLiteral(":"));
    panRunTime->hide();
    editDelay = CellEdit(cells, "editDelay", 5);

    chkIsSynSubNetID =
        SyncBox(this, "chkIsSynSubNetID", {12, 530, 330, 26}, "Modify subnet ID synchronously");
    chkSynDeviceID = SyncBox(this, "chkSynDeviceID", {12, 560, 330, 26}, "Modify device ID synchronously");
    chkSynKind = SyncBox(this, "chkSynKind", {12, 590, 330, 26}, "Modify type synchronously");
    chkModifyPara3 = SyncBox(this, "chkModifyPara3", {350, 530, 330, 26}, "Modify parameter 3 synchronously");
    chkSynDelay = SyncBox(this, "chkSynDelay", {350, 560, 330, 26}, "Modify delay synchronously");

    btnSave = ui::MakeTouchButton(this, QStringLiteral("imgSave"), QStringLiteral("lblSave"),
                                  {720, 540, 130, 64}, ui::TextLook(18, true, Qt::AlignCenter));
    btnKeyboard = ui::MakeTouchButton(this, QStringLiteral("imgKeyboard"), QStringLiteral("lblKeyboard"),
                                      {866, 540, 130, 64}, ui::TextLook(18, true, Qt::AlignCenter));
    btnSave->SetCaptionClicks(false);
}

void TfrmSettings_Object_Of_Scene_Setup::ConnectHandlers() {
    // The editors lie over the row chosen (selected); the grid's focus mark
    // alone chooses none.
    connect(strgrd, &QTableWidget::itemSelectionChanged, this, [this] {
        // filling_ suppresses this while the page itself changes the selection.
        if (!filling_) strgrdSelectCell(ui::ChosenRow(strgrd));
    });
    connect(strgrd, &QTableWidget::cellClicked, this, [this](int row, int) {
        // A click on the row that is already current does not refill the editors.
        if (row != current_) strgrdSelectCell(row);
    });
    connect(seOrderID, &QLineEdit::editingFinished, this, &TfrmSettings_Object_Of_Scene_Setup::seOrderIDExit);
    connect(editRemark, &QLineEdit::editingFinished, this,
            &TfrmSettings_Object_Of_Scene_Setup::editRemarkExit);
    connect(editSubNetID, &QLineEdit::editingFinished, this,
            &TfrmSettings_Object_Of_Scene_Setup::editSubNetIDExit);
    connect(editDeviceID, &QLineEdit::editingFinished, this,
            &TfrmSettings_Object_Of_Scene_Setup::editDeviceIDExit);
    connect(editFirstPara, &QLineEdit::editingFinished, this,
            &TfrmSettings_Object_Of_Scene_Setup::editFirstParaExit);
    connect(editSecondPara, &QLineEdit::editingFinished, this,
            &TfrmSettings_Object_Of_Scene_Setup::editSecondParaExit);
    connect(editDelay, &QLineEdit::editingFinished, this, &TfrmSettings_Object_Of_Scene_Setup::editDelayExit);
    for (QLineEdit* e : {spineditMinute, spineditSecond}) {
        // Minute and second share the same handlers, so either field commits or syncs the whole
        // run time.
        connect(e, &QLineEdit::editingFinished, this,
                &TfrmSettings_Object_Of_Scene_Setup::spineditMinuteExit);
        connect(e, &QLineEdit::textEdited, this, &TfrmSettings_Object_Of_Scene_Setup::spineditMinuteChange);
    }
    connect(editSubNetID, &QLineEdit::textEdited, this,
            &TfrmSettings_Object_Of_Scene_Setup::editSubNetIDChange);
    connect(editDeviceID, &QLineEdit::textEdited, this,
            &TfrmSettings_Object_Of_Scene_Setup::editDeviceIDChange);
    connect(editDelay, &QLineEdit::textEdited, this, &TfrmSettings_Object_Of_Scene_Setup::editDelayChange);
    // activated fires only on a user choice. cboTypeChange runs first to adapt the parameters (of
    // all rows when synced), then cboTypeExit writes the name into the current row.
    connect(cboType, &QComboBox::activated, this, [this] {
        cboTypeChange();
        cboTypeExit();
    });
    // Each status combo passes itself, so cboStatusExit reads the right one.
    for (QComboBox* c : {cboSwitchStatus, cboCurtainStatus, cboAlarmType, cboSecurityMode})
        connect(c, &QComboBox::activated, this, [this, c] { cboStatusExit(c); });
    btnSave->OnClick([this] { SaveObjects(); });
    btnKeyboard->OnClick([this] {
        QWidget* field = focusWidget();
        // The keyboard goes to the focused line edit, and to the remark field when none has focus.
        ShowKeyboardFor(qobject_cast<QLineEdit*>(field) ? field : editRemark);
    });
}

void TfrmSettings_Object_Of_Scene_Setup::FormCreate() {
    ui::LoadBlankButtonPicture(btnSave->Picture());
    ui::LoadBlankButtonPicture(btnKeyboard->Picture());
    // The combos are filled once from the definition lists; SelectName later matches cell texts
    // against these item texts.
    for (const TControlType& t : DefinitionLists.ControlTypes)
        cboType->addItem(t.Name);
    FillUniversalSwitchStatusCombo(cboSwitchStatus);
    for (const TDefineNote& s : DefinitionLists.CurtainStatuses)
        cboCurtainStatus->addItem(s.Remark);
    for (const TSecurityAlarmType& a : DefinitionLists.SecurityAlarmTypes)
        cboAlarmType->addItem(a.Name);
    // Called before the loop below that reads DefinitionLists.SecurityModes.
    LoadSecurityModes();
    for (const TSecurityMode& m : DefinitionLists.SecurityModes)
        cboSecurityMode->addItem(m.Remark);
}

void TfrmSettings_Object_Of_Scene_Setup::LoadTexts() {
    lblTitle->setText(Context().Text(kSection, QStringLiteral("00001"), QStringLiteral("Edit command rows")));
    QStringList headers;
    // Public keys 00023 to 00031 are formatted to five digits, so 23 becomes '00023'; with the
    // delay caption from MSG_New that makes ten header captions.
    for (int k = 23; k <= 31; ++k)
        headers << Context().Text(QStringLiteral("Public"),
                                  QStringLiteral("%1").arg(k, 5, 10, QLatin1Char('0')));
    headers << Context().Text(QStringLiteral("MSG_New"), QStringLiteral("00097"),
                              QStringLiteral("Delay (ms)"));
    ui::SetGridHeader(strgrd, headers);
    btnSave->Caption()->setText(
        Context().Text(QStringLiteral("Public"), QStringLiteral("00032"), QStringLiteral("Save")));
    btnKeyboard->Caption()->setText(
        Context().Text(kSection, QStringLiteral("lblKeyboard"), QStringLiteral("Keyboard")));
    chkSynDelay->setText(Context().Text(QStringLiteral("MSG_New"), QStringLiteral("00100"),
                                        QStringLiteral("Modify delay synchronously")));
    // Columns are laid out again whenever the texts load.
    LayOutGrid();
}

// The cells' width is known only once the grid has its place on the screen
// (the layout step's size reaches a hidden grid when it is first shown) and
// changes when a scroll bar comes or goes: the columns follow it then, and
// only then, so that a touch finds the columns it was aimed at.
bool TfrmSettings_Object_Of_Scene_Setup::eventFilter(QObject* watched, QEvent* event) {
    if (watched == strgrd->viewport() && event->type() == QEvent::Resize) LayOutGrid();
    return page::FormPage::eventFilter(watched, event);
}

// Column 0 hidden; columns 1-10 get 5, 7, 6, 6, 6, 20, 10, 12, 12 and 13 % of
// the cells' width, each rounded to the nearest whole pixel (halves to even).
void TfrmSettings_Object_Of_Scene_Setup::LayOutGrid() {
    static constexpr int kShares[kColumns] = {0, 5, 7, 6, 6, 6, 20, 10, 12, 12, 13};
    const double width = strgrd->viewport()->width();
    strgrd->setColumnWidth(0, 0);
    for (int c = 1; c < kColumns; ++c)
        strgrd->setColumnWidth(c, int(std::nearbyint(width * kShares[c] / 100.0)));
    PlaceEditors();
}

// The editors over the current row's cells.
void TfrmSettings_Object_Of_Scene_Setup::PlaceEditors() {
    // When no row is current (0), or the index lies past the last row, the editors stay where they
    // are.
    if (current_ <= 0 || current_ > RowCount()) return;
    const auto place = [this](QWidget* w, int column) {
        w->setGeometry(strgrd->visualRect(strgrd->model()->index(current_, column)));
    };
    // Grid column is cell index + 1. Columns 2 to 10 take the order number, remark, subnet,
    // device, type, first parameter, second parameter, run time and delay editors.
    place(seOrderID, 2);
    place(editRemark, 3);
    place(editSubNetID, 4);
    place(editDeviceID, 5);
    place(cboType, 6);
    place(editFirstPara, 7);
    // The second-parameter field and the four status combos share column 8; ShowParameterEditors
    // shows at most one of them.
    for (QWidget* w : std::initializer_list<QWidget*>{editSecondPara, cboSwitchStatus, cboCurtainStatus,
                                                      cboAlarmType, cboSecurityMode})
        place(w, 8);
    place(panRunTime, 9);
    // Minute and second each get two fifths of the panel and the colon gets the rest: a width of
    // 100 gives 40, 20 and 40, with the second field at x 60.
    const int fifth = panRunTime->width() * 2 / 5, h = panRunTime->height();
    spineditMinute->setGeometry(0, 0, fifth, h);
    panRunTime->findChild<QLabel*>(QStringLiteral("lblColon"))
        ->setGeometry(fifth, 0, panRunTime->width() - 2 * fifth, h);
    spineditSecond->setGeometry(panRunTime->width() - fifth, 0, fifth, h);
    place(editDelay, 10);
}

void TfrmSettings_Object_Of_Scene_Setup::Load(const page::PageArgs& args) {
    LoadSelectedObjects(page::ArgsAs<settings::CommandEditorArgs>(args));
}

void TfrmSettings_Object_Of_Scene_Setup::LoadSelectedObjects(const settings::CommandEditorArgs& args) {
    args_ = args;
    const KeyCaptions k = CaptionsOf(args.owner.kind);
    // Kinds 19 and 20 get their own title keys; every other kind uses 00001.
    const QString titleKey = args.owner.kind == 19   ? QStringLiteral("00013")
                             : args.owner.kind == 20 ? QStringLiteral("00014")
                                                     : QStringLiteral("00001");
    lblTitle->setText(Context().Text(kSection, titleKey, QStringLiteral("Edit command rows")));
    lblFirst->setText(
        Context().Text(kSection, QString::fromLatin1(k.first), QString::fromLatin1(k.firstText)));
    lblFirstValue->setText(args.keyTexts.value(0));
    lblSecond->setVisible(k.second != nullptr);
    lblSecondValue->setVisible(k.second != nullptr);
    if (k.second) {
        lblSecond->setText(
            Context().Text(kSection, QString::fromLatin1(k.second), QString::fromLatin1(k.secondText)));
        lblSecondValue->setText(args.keyTexts.value(1));
    }
    // A TV or DVD key is shown as its picture with its caption over it.
    if (key.Show(args.owner.kind, args.keyPicture, args.keyTexts.value(1))) lblSecondValue->hide();
    // Rows come back from ReadCommandRowsByID for the given IDs, and each is turned into its cell
    // strings.
    cells_.clear();
    for (const TControlObject& row :
         settings::ReadCommandRowsByID(Context().Database(), args.owner, args.objectIDs))
        cells_.push_back(settings::RowCells(row));
    // No row starts out changed.
    changed_.assign(cells_.size(), false);
    filling_ = true;
    // The grid has one row more than cells_: data rows are 1..N, and row r shows cells_[r-1] from
    // column 1 onward.
    strgrd->setRowCount(int(cells_.size()) + 1);
    for (int r = 1; r <= RowCount(); ++r)
        for (int c = 0; c < kCommandCells; ++c)
            strgrd->setItem(r, c + 1, ui::GridCell(cells_[size_t(r - 1)][c]));
    // The selection is cleared while filling_ is still set, so the selection handler does not
    // choose a row.
    ui::ChooseNone(strgrd);
    filling_ = false;
    current_ = 0;
    SetEditorsVisible(false);
}

QString TfrmSettings_Object_Of_Scene_Setup::CellText(int cell) const {
    // Empty when no row is current.
    return current_ > 0 ? cells_[size_t(current_ - 1)][cell] : QString();
}

int TfrmSettings_Object_Of_Scene_Setup::CurrentType() const {
    return GetControlTypeID(CellText(kCellType).trimmed());
}

void TfrmSettings_Object_Of_Scene_Setup::SetCell(int row, int cell, const QString& text) {
    // Rows out of range are ignored, and an equal text changes nothing, so a row is marked changed
    // only by a real edit.
    if (row <= 0 || row > RowCount()) return;
    QStringList& cells = cells_[size_t(row - 1)];
    if (cells[cell] == text) return;
    cells[cell] = text;
    strgrd->setItem(row, cell + 1, ui::GridCell(text));
    changed_[size_t(row - 1)] = true;
}

void TfrmSettings_Object_Of_Scene_Setup::SetEditorsVisible(bool visible) {
    // Hides or shows all thirteen editors at once, with the run-time panel counted as one.
    for (QWidget* w : std::initializer_list<QWidget*>{
             seOrderID, editRemark, editSubNetID, editDeviceID, cboType, editFirstPara, editSecondPara,
             cboSwitchStatus, cboCurtainStatus, cboAlarmType, cboSecurityMode, panRunTime, editDelay})
        w->setVisible(visible);
}

void TfrmSettings_Object_Of_Scene_Setup::ShowParameterEditors(int type) {
    // Visibility depends on the type. In place of the second parameter, type 2 shows the switch
    // combo, 7 the curtain combo, 11 the security mode combo and 12 the alarm type combo. Types 5
    // and 6 hide the first parameter, and types 4 and 6 show the run-time panel. Example: type 6
    // shows only the second parameter and the run time.
    editFirstPara->setVisible(type != 5 && type != 6);
    editSecondPara->setVisible(type != 2 && type != 7 && type != 11 && type != 12);
    cboSwitchStatus->setVisible(type == 2);
    cboCurtainStatus->setVisible(type == 7);
    cboSecurityMode->setVisible(type == 11);
    cboAlarmType->setVisible(type == 12);
    panRunTime->setVisible(type == 4 || type == 6);
}

void TfrmSettings_Object_Of_Scene_Setup::FillParameterEditors() {
    // The type comes from the current row's type cell.
    const int type = CurrentType();
    editFirstPara->setText(ValueOf(CellText(kCellFirst)));
    editSecondPara->setText(ValueOf(CellText(kCellSecond)));
    if (type < 0 || !(type <= 12)) {
        // A name not in the list: the plain parameter fields with safe values.
        if (!IsWholeNumber(editFirstPara->text(), 0, 255)) editFirstPara->setText(QStringLiteral("1"));
        if (!IsWholeNumber(editSecondPara->text(), 0, 255)) editSecondPara->setText(QStringLiteral("0"));
    }
    // Only the switch combo is left without a selection when the value is missing; the other three
    // fall back to their first item.
    SelectName(cboSwitchStatus, ValueOf(CellText(kCellSecond)), false);
    SelectName(cboCurtainStatus, ValueOf(CellText(kCellSecond)), true);
    SelectName(cboSecurityMode, ValueOf(CellText(kCellSecond)), true);
    SelectName(cboAlarmType, ValueOf(CellText(kCellSecond)), true);
    QString runTime = ValueOf(CellText(kCellRunTime));
    // A run time of 'N/A' shows as 0:0. The text is split at the colon, so '2:30' gives minute 2
    // and second 30.
    if (runTime == QLatin1String("N/A")) runTime = QStringLiteral("0:0");
    spineditMinute->setText(runTime.section(QLatin1Char(':'), 0, 0));
    spineditSecond->setText(runTime.section(QLatin1Char(':'), 1, 1));
    // Types 3 (sends nothing) show no parameter editors; a name not in the
    // list shows the two plain fields.
    if (type == 3) {
        editFirstPara->hide();
        editSecondPara->hide();
        panRunTime->hide();
        for (QComboBox* c : {cboSwitchStatus, cboCurtainStatus, cboAlarmType, cboSecurityMode})
            c->hide();
    } else {
        ShowParameterEditors(type);
    }
}

void TfrmSettings_Object_Of_Scene_Setup::strgrdSelectCell(int row) {
    // The header row, no row, or a row past the end hides the editors.
    if (row <= 0 || row > RowCount()) {
        SetEditorsVisible(false);
        return;
    }
    // A row with a blank subnet cell cannot become current; the editors stay on the previous row.
    if (cells_[size_t(row - 1)][kCellSubNetID].trimmed().isEmpty()) return;
    // The previous row's editors are committed before current_ moves; otherwise their values would
    // be written into the new row.
    CommitOpenEditors();
    current_ = row;
    PlaceEditors();
    // filling_ is set while the editors are filled, so the selection handler ignores selection
    // changes meanwhile.
    filling_ = true;
    editSubNetID->setText(CellText(kCellSubNetID).trimmed());
    editRemark->setText(CellText(kCellRemark).trimmed());
    seOrderID->setText(CellText(kCellOrderID).trimmed());
    editDeviceID->setText(CellText(kCellDeviceID).trimmed());
    editDelay->setText(CellText(kCellDelay).trimmed());
    SelectName(cboType, CellText(kCellType).trimmed(), false);
    // These editors show for every row; the parameter editors follow the type in
    // FillParameterEditors.
    for (QWidget* w : std::initializer_list<QWidget*>{seOrderID, editRemark, editSubNetID, editDeviceID,
                                                      cboType, editDelay})
        w->show();
    FillParameterEditors();
    filling_ = false;
}

// ---- Leaving an editor: its value into the current row when acceptable ----------

void TfrmSettings_Object_Of_Scene_Setup::seOrderIDExit() {
    // A blank order number or remark is ignored, and the cell keeps its old text.
    const QString text = seOrderID->text().trimmed();
    if (!text.isEmpty()) SetCell(current_, kCellOrderID, text);
}

void TfrmSettings_Object_Of_Scene_Setup::editRemarkExit() {
    const QString text = editRemark->text().trimmed();
    if (!text.isEmpty()) SetCell(current_, kCellRemark, text);
}

void TfrmSettings_Object_Of_Scene_Setup::editSubNetIDExit() {
    // IDs that are not whole numbers in 0..254 are dropped silently, and the cell keeps its value.
    if (IsWholeNumber(editSubNetID->text(), 0, 254))
        SetCell(current_, kCellSubNetID, editSubNetID->text().trimmed());
}

void TfrmSettings_Object_Of_Scene_Setup::editDeviceIDExit() {
    if (IsWholeNumber(editDeviceID->text(), 0, 254))
        SetCell(current_, kCellDeviceID, editDeviceID->text().trimmed());
}

void TfrmSettings_Object_Of_Scene_Setup::cboTypeExit() {
    if (!cboType->currentText().isEmpty()) SetCell(current_, kCellType, cboType->currentText());
}

void TfrmSettings_Object_Of_Scene_Setup::editFirstParaExit() {
    // A hidden editor, or a row with no type, leaves the cell alone. The first parameter must be
    // 1..255 and the second 0..255. An unchanged value is not rewritten, and a written value
    // carries the type's hint for that parameter.
    if (!editFirstPara->isVisible() || CellText(kCellType).trimmed().isEmpty()) return;
    const QString v = editFirstPara->text().trimmed();
    if (!IsWholeNumber(v, 1, 255) || v == ValueOf(CellText(kCellFirst))) return;
    SetCell(current_, kCellFirst, v + ParameterHint(CurrentType(), 1));
}

void TfrmSettings_Object_Of_Scene_Setup::editSecondParaExit() {
    if (!editSecondPara->isVisible() || CellText(kCellType).trimmed().isEmpty()) return;
    const QString v = editSecondPara->text().trimmed();
    if (!IsWholeNumber(v, 0, 255) || v == ValueOf(CellText(kCellSecond))) return;
    SetCell(current_, kCellSecond, v + ParameterHint(CurrentType(), 2));
}

void TfrmSettings_Object_Of_Scene_Setup::cboStatusExit(QComboBox* combo) {
    if (!combo->isVisible() || combo->currentText().isEmpty()) return;
    // An unchanged choice skips the write.
    if (combo->currentText() == ValueOf(CellText(kCellSecond))) return;
    SetCell(current_, kCellSecond, combo->currentText() + ParameterHint(CurrentType(), 2));
}

void TfrmSettings_Object_Of_Scene_Setup::spineditMinuteExit() {
    if (!panRunTime->isVisible()) return;
    const QString m = spineditMinute->text().trimmed(), s = spineditSecond->text().trimmed();
    // Both fields must be filled, and the cell gets 'm:s' plus the run-time hint; no range check
    // happens here, unlike in the synced path.
    if (m.isEmpty() || s.isEmpty()) return;
    const QString value = m + QLatin1Char(':') + s;
    if (value != ValueOf(CellText(kCellRunTime)))
        SetCell(current_, kCellRunTime, value + ParameterHint(CurrentType(), 3));
}

void TfrmSettings_Object_Of_Scene_Setup::editDelayExit() {
    // The delay must be 0..60000; other texts are dropped.
    if (IsWholeNumber(editDelay->text(), 0, 60000))
        SetCell(current_, kCellDelay, editDelay->text().trimmed());
}

// ---- Changes for all rows at once ---------------------------------------------

void TfrmSettings_Object_Of_Scene_Setup::editSubNetIDChange() {
    // textEdited fires on each keystroke, so with the box ticked every row follows while typing:
    // typing '12' writes '1' and then '12' into all rows. Rows are marked changed even where the
    // text was already equal.
    if (!chkIsSynSubNetID->isChecked() || !IsWholeNumber(editSubNetID->text(), 0, 254)) return;
    for (int r = 1; r <= RowCount(); ++r) {
        SetCell(r, kCellSubNetID, editSubNetID->text().trimmed());
        changed_[size_t(r - 1)] = true;
    }
}

void TfrmSettings_Object_Of_Scene_Setup::editDeviceIDChange() {
    if (!chkSynDeviceID->isChecked() || !IsWholeNumber(editDeviceID->text(), 0, 254)) return;
    for (int r = 1; r <= RowCount(); ++r) {
        SetCell(r, kCellDeviceID, editDeviceID->text().trimmed());
        changed_[size_t(r - 1)] = true;
    }
}

void TfrmSettings_Object_Of_Scene_Setup::editDelayChange() {
    const QString text = editDelay->text().trimmed();
    // Empty text is skipped so that clearing the field raises no message.
    if (text.isEmpty()) return;
    // Checked at every change, with a message box, ticked or not.
    if (!ui::CheckIntInput(text, false, 0, 0, false)) {
        Context().Notify().Message(
            Context().Text(QStringLiteral("frmSettings_Channel_Setup"), QStringLiteral("00008")), {});
        return;
    }
    if (!IsWholeNumber(text, 0, 60000)) {
        Context().Notify().Message(Context()
                                       .Text(QStringLiteral("MSG_New"), QStringLiteral("00001"))
                                       .replace(QLatin1Char('X'), QStringLiteral("0"))
                                       .replace(QLatin1Char('Y'), QStringLiteral("60000")),
                                   {});
        return;
    }
    // Only after both checks pass does the tick decide whether all rows get the delay.
    if (!chkSynDelay->isChecked()) return;
    for (int r = 1; r <= RowCount(); ++r) {
        SetCell(r, kCellDelay, text);
        changed_[size_t(r - 1)] = true;
    }
}

void TfrmSettings_Object_Of_Scene_Setup::cboTypeChange() {
    // With no row current there is nothing to change.
    if (current_ <= 0) return;
    const QString name = cboType->currentText();
    const int type = GetControlTypeID(name);
    ShowParameterEditors(type);
    // normalize adapts a copy of the row's cells to the new type and writes the first, second and
    // run-time cells back through SetCell, which marks the row only if something differed.
    const auto normalize = [this, type](int r) {
        QStringList cells = cells_[size_t(r - 1)];
        NormalizeParameters(cells, type);
        for (int c : {kCellFirst, kCellSecond, kCellRunTime})
            SetCell(r, c, cells[c]);
    };
    // When ticked, every row gets the new type name and normalized parameters. Otherwise only the
    // current row's parameters change, and cboTypeExit writes the name afterwards.
    if (chkSynKind->isChecked()) {
        for (int r = 1; r <= RowCount(); ++r) {
            SetCell(r, kCellType, name);
            normalize(r);
            changed_[size_t(r - 1)] = true;
        }
    } else {
        normalize(current_);
    }
    filling_ = true;
    FillParameterEditors();
    // This final call overrides the type-3 hiding in FillParameterEditors, so visibility follows
    // ShowParameterEditors alone.
    ShowParameterEditors(type);
    filling_ = false;
}

void TfrmSettings_Object_Of_Scene_Setup::spineditMinuteChange() {
    if (!chkModifyPara3->isChecked()) return;
    const QString m = spineditMinute->text().trimmed(), s = spineditSecond->text().trimmed();
    // Minute must be 0..60 and second 0..59; a row is touched only when its type cell equals the
    // combo's current name.
    if (!IsWholeNumber(m, 0, 60) || !IsWholeNumber(s, 0, 59) || cboType->currentText().isEmpty()) return;
    const QString name = cboType->currentText();
    const int type = GetControlTypeID(name);
    const QString value = m + QLatin1Char(':') + s;
    for (int r = 1; r <= RowCount(); ++r) {
        if (cells_[size_t(r - 1)][kCellType] != name) continue;
        // Matching rows are marked changed before the equality check, so a row that already has
        // this run time is still written on save.
        changed_[size_t(r - 1)] = true;
        if (ValueOf(cells_[size_t(r - 1)][kCellRunTime]) == value) continue;
        QStringList cells = cells_[size_t(r - 1)];
        cells[kCellRunTime] = value;
        NormalizeParameters(cells, type);
        for (int c : {kCellFirst, kCellSecond, kCellRunTime})
            SetCell(r, c, cells[c]);
    }
}

void TfrmSettings_Object_Of_Scene_Setup::CommitOpenEditors() {
    // Each exit handler runs only for a visible editor, so hidden editors cannot overwrite cells;
    // the handlers apply their own checks as well.
    if (current_ <= 0 || RowCount() == 0) return;
    if (editSubNetID->isVisible()) editSubNetIDExit();
    if (editDeviceID->isVisible()) editDeviceIDExit();
    if (cboType->isVisible()) cboTypeExit();
    if (editFirstPara->isVisible()) editFirstParaExit();
    if (editSecondPara->isVisible()) editSecondParaExit();
    for (QComboBox* c : {cboSwitchStatus, cboCurtainStatus, cboAlarmType, cboSecurityMode})
        if (c->isVisible()) cboStatusExit(c);
    if (panRunTime->isVisible()) spineditMinuteExit();
    if (seOrderID->isVisible()) seOrderIDExit();
    if (editRemark->isVisible()) editRemarkExit();
    if (editDelay->isVisible()) editDelayExit();
}

void TfrmSettings_Object_Of_Scene_Setup::panMainClick() {
    // A click on the background commits and hides the editors; current_ keeps its value.
    CommitOpenEditors();
    SetEditorsVisible(false);
}

// ---- Saving ---------------------------------------------------------------------

std::vector<TControlObject> TfrmSettings_Object_Of_Scene_Setup::ChangedRows(QString* error) const {
    std::vector<TControlObject> rows;
    for (int r = 1; r <= RowCount(); ++r) {
        // Only rows marked in changed_ are converted; RowFromCells reports a CellError when a row
        // cannot be converted.
        if (!changed_[size_t(r - 1)]) continue;
        CellError why = CellError::None;
        const auto row = RowFromCells(cells_[size_t(r - 1)], &why);
        if (!row) {
            if (error) {
                // Indexed by int(why), with CellError::None at 0 mapping to empty. For example,
                // value 2 gives key 00032, and % is replaced by the row's object ID cell.
                static const char* const keys[] = {"", "00031", "00032", "00033", "00034", "00035", "00036"};
                static const char* const texts[] = {
                    "",
                    "Row %: the order number is no whole number.",
                    "Row %: the subnet or device ID is not 0-254.",
                    "Row %: the command type is not in the list.",
                    "Row %: the state, mode or alarm type is not in the list.",
                    "Row %: a parameter is no whole number.",
                    "Row %: the delay is not 0-60000."};
                const int k = int(why);
                *error = Context()
                             .Text(kSection, QString::fromLatin1(keys[k]), QString::fromLatin1(texts[k]))
                             .replace(QLatin1Char('%'), cells_[size_t(r - 1)][kCellObjectID]);
            }
            // Any bad row returns an empty list, so none of the changed rows are returned.
            return {};
        }
        rows.push_back(*row);
    }
    return rows;
}

QString TfrmSettings_Object_Of_Scene_Setup::CheckInput() const {
    // Only the error is wanted here; an empty error means every changed row converted.
    QString error;
    ChangedRows(&error);
    return error;
}

void TfrmSettings_Object_Of_Scene_Setup::SaveObjects() {
    // Open editors are committed and hidden before the base save, so the last typed value is
    // included.
    CommitOpenEditors();
    SetEditorsVisible(false);
    Save();
}

bool TfrmSettings_Object_Of_Scene_Setup::SaveRecord() {
    // ChangedRows runs again here, with no error sink.
    if (!settings::UpdateCommandRows(Context().Database(), args_.owner, ChangedRows(nullptr))) return false;
    // The marks are cleared after a successful write, so a second save writes nothing.
    changed_.assign(cells_.size(), false);
    MarkDataChanged();
    return true;
}
