/*
 * Shows the modes of Macro_Security_Mode_New as tiles, eight to a page, each tile holding a
 * command list built from its rows in Macro_Security_Object_New. Picking a tile clears the entry
 * and shows either the Yes panel (confirmation type 1) or the keypad, whose fourth digit is
 * checked against the stored PIN hash; a match runs the list through SendObjectList and accept()
 * follows only when it reports success. The zone status tile sets ZoneGateOpen instead, so the
 * same PIN opens that page. SelectedSlot and ZoneGateOpen are never both set: each handler that
 * sets one clears the other, and ShowModePage clears both.
 */
#include "security_modes.h"

#include "security_log.h"

#include "core/bus/commands.h"
#include "core/data/database.h"
#include "core/data/password.h"
#include "core/page/page_ids.h"
#include "core/ui/controls.h"
#include "core/ui/form_layout.h"
#include "core/ui/selection_frame.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <vector>

namespace {

// Splits the modes, numbered from 1 in OrderID order, into pages of eight; ShowModePage asks it
// for the page count, whether mode i falls on a page and the slot it takes there.
constexpr ui::TilePager kModePager{TfrmMacroSecurity::kModesPerPage};

// One mode as read: its id, the picture name its icon comes from and its confirmation type, where
// 1 selects the Yes panel.
struct ModeRow {
    int id = 0;
    QString picture;
    int confirmType = 0;
};

// The modes in OrderID order; a mode's place in the vector, counted from 1, is its number for
// paging. Empty when the database is closed or the query fails, and then no tile is shown.
std::vector<ModeRow> ReadModes(const QSqlDatabase& db) {
    std::vector<ModeRow> rows;
    if (!db.isOpen()) return rows; // the form alone (its design)
    QSqlQuery query(db);
    if (!data::PrepareExec(query, QStringLiteral("select ID, PicNameOfButton, ConfirmTypeID from "
                                                 "Macro_Security_Mode_New order by OrderID"))) {
        qCWarning(lcSecurity) << "modes:" << query.lastError().text();
        return rows;
    }
    while (query.next())
        rows.push_back({query.value(0).toInt(), query.value(1).toString(), query.value(2).toInt()});
    return rows;
}

// The mode's command list: its rows in ObjectID order, each with the
// confirmation type as a ninth field (the executor reads the first eight).
QString ReadModeList(const QSqlDatabase& db, const ModeRow& mode) {
    QSqlQuery query(db);
    // On a failed query the list is empty; ConfirmTypeOf then gives 0, so such a tile asks for the
    // PIN.
    if (!data::PrepareExec(
            query,
            QStringLiteral("select ObjectID, SubNetID, DeviceID, CommandTypeID, FirstParameter, "
                           "SecondParameter, ThirdParameter, DelayMS from "
                           "Macro_Security_Object_New where ModeID=? order by ObjectID"),
            {mode.id})) {
        qCWarning(lcSecurity) << "mode rows:" << query.lastError().text();
        return {};
    }
    QStringList rows;
    while (query.next()) {
        QStringList fields;
        // Each column is printed as a decimal integer, so a row ObjectID 3, SubNetID 1, DeviceID
        // 12, CommandTypeID 4, parameters 1, 100, 0, delay 500 with confirmation type 1 becomes
        // "3-1-12-4-1-100-0-500-1"; rows are then joined with ';'.
        for (int i = 0; i < 8; ++i)
            fields << QString::number(query.value(i).toLongLong());
        fields << QString::number(mode.confirmType);
        rows << fields.join(QLatin1Char('-'));
    }
    return rows.join(QLatin1Char(';'));
}

// The ninth field of the list's first row; 0 when it is missing or no number.
int ConfirmTypeOf(const QString& list) {
    // Every row carries the same ninth field, so the first row is enough:
    // "3-1-12-4-1-100-0-500-1;4-…" gives fields[8] = "1" and so 1; an empty list splits into one
    // field and gives 0.
    const QStringList fields = list.section(QLatin1Char(';'), 0, 0).split(QLatin1Char('-'));
    return fields.size() >= 9 ? fields[8].trimmed().toInt() : 0;
}

// The caption takes the key's rectangle, so its text lies centred on the key image.
QLabel* KeyCaption(QWidget* parent, const QString& name, const QRect& place, const QString& text) {
    QLabel* label = ui::MakeLabel(parent, name, place, ui::TextLook(26, true, Qt::AlignCenter), text);
    // A touch on the caption is a touch on its key.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

TfrmMacroSecurity::TfrmMacroSecurity(const page::PageContext& context, QWidget* parent)
    : page::Page(context, QStringLiteral("frmMacroSecurity"), page::Chrome::FullPageWithClose().WithTitle(),
                 parent) {
    Build();
}

// ---- Form design -----------------------------------------------------------------

void TfrmMacroSecurity::CreateControls() {
    ui::ApplyLook(lblTitle, ui::TextLook(28, true, Qt::AlignCenter));

    // the modes: two columns of four, slot 1 top left, slot 2 top right ...
    for (int k = 0; k < kModesPerPage; ++k) {
        // Slot k goes to column k % 2 and row k / 2: k = 3 gives x = 280, y = 208 (right column,
        // second row); k = 7 gives x = 280, y = 464.
        const int x = 40 + (k % 2) * 240, y = 80 + (k / 2) * 128;
        imgBtn[k] = ui::MakeTileImage(
            this, k == 0 ? QStringLiteral("imgBtn1") : QString("imgbtn%1").arg(k + 1), {x, y, 200, 96});
        lblName[k] = ui::MakeLabel(this, QString("lblName%1").arg(k + 1), {x - 10, y + 98, 220, 24},
                                   ui::CaptionLook());
        // Tags hold the 1-based slot number; tiles stay hidden until ShowModePage gives them a
        // mode.
        ui::SetTag(imgBtn[k], k + 1);
        ui::SetTag(lblName[k], k + 1);
        imgBtn[k]->hide();
        lblName[k]->hide();
    }
    imgPreviousPage = ui::MakeTileImage(this, "imgPreviousPage", {190, 600, 60, 40});
    imgNextPage = ui::MakeTileImage(this, "imgNextPage", {310, 600, 60, 40});
    modeFrame =
        std::make_unique<ui::SelectionFrame>(this, "shapeLeft", "shapeRight", "shapeTop", "shapeBottom");

    // the keypad: 1 2 3 / 4 5 6 / 7 8 9 / Clear, 0
    panMacro = ui::MakePanel(this, "panMacro", {540, 80, 250, 350});
    editPSW = new QLineEdit(panMacro);
    editPSW->setObjectName("editPSW");
    editPSW->setGeometry(15, 8, 220, 48);
    // Together with the length check in editPSWChange, the entry never holds more than the PIN's
    // four digits.
    editPSW->setMaxLength(kPinLength);
    editPSW->setEchoMode(QLineEdit::Password);
    editPSW->setAlignment(Qt::AlignCenter);
    editPSW->setReadOnly(true); // digits come from the keys only
    editPSW->setFocusPolicy(Qt::NoFocus);
    editPSW->setContextMenuPolicy(Qt::NoContextMenu);
    ui::SetDesignFont(editPSW, ui::DesignFont(28, true));
    // Indexed by digit, so kKeyNames[d] names the key for digit d.
    static const char* const kKeyNames[10] = {"Image0", "image1", "image2", "image3", "Image4",
                                              "Image5", "Image6", "Image7", "Image8", "Image9"};
    for (int digit = 0; digit <= 9; ++digit) {
        // Digits 1..9 fill cells 0..8 row by row: digit 9 is cell 8 at (165, 206); digit 0 is cell
        // 11 at (165, 276), beside Clear, which spans cells 9 and 10 (145 = 70 + 75 pixels wide).
        const int cell = digit == 0 ? 11 : digit - 1; // 0 in the right column of the last row
        const QRect place(15 + (cell % 3) * 75, 66 + (cell / 3) * 70, 70, 64);
        keyImage[digit] = ui::MakeImage(panMacro, kKeyNames[digit], place);
        keyLabel[digit] = KeyCaption(panMacro, QString("lbl%1").arg(digit), place, QString::number(digit));
        // The tags hold the key's digit.
        ui::SetTag(keyImage[digit], digit);
        ui::SetTag(keyLabel[digit], digit);
    }
    imgClear = ui::MakeImage(panMacro, "imgClear", {15, 276, 145, 64});
    // The Clear caption starts empty; LoadTexts fills it.
    lblClear = KeyCaption(panMacro, "lblClear", {15, 276, 145, 64}, {});
    keyFrame = std::make_unique<ui::SelectionFrame>(panMacro, "shapeLeft1", "shaperight1", "shapetop1",
                                                    "shapebottom1");

    // the Yes panel, in the keypad's place when shown
    panDialog = ui::MakePanel(this, "panDialog", {540, 80, 250, 350});
    const auto text = ui::TextLook(16, false, Qt::AlignLeft | Qt::AlignTop);
    lblCurMode =
        ui::MakeLabel(panDialog, "lblCurMode", {10, 10, 230, 24}, text, QStringLiteral("Current mode:"));
    lblCurModeValue = ui::MakeLabel(panDialog, "lblCurModeValue", {10, 40, 230, 34},
                                    ui::TextLook(22, true, Qt::AlignLeft | Qt::AlignVCenter));
    auto wrapped = text;
    wrapped.wrap = true;
    lblConfirmMSG = ui::MakeLabel(panDialog, "lblConfirmMSG", {10, 90, 230, 80}, wrapped,
                                  QStringLiteral("Are you sure you want to run current security mode ? "));
    imgConfirm = ui::MakeImage(panDialog, "imgConfirm", {25, 200, 200, 80});
    lblConfirm = ui::MakeLabel(panDialog, "lblConfirm", {25, 200, 200, 80},
                               ui::TextLook(18, true, Qt::AlignCenter), QStringLiteral("Yes,I am sure"));
    // Hidden until a mode of confirmation type 1 is selected.
    panDialog->hide();

    // the other pages and the hint
    imgViewZone = ui::MakeTileImage(this, "imgViewZone", {820, 90, 170, 110});
    lblViewZone = ui::MakeLabel(this, "lblViewZone", {800, 204, 210, 24}, ui::CaptionLook());
    imgbtnAlarmHistory = ui::MakeTileImage(this, "imgbtnAlarmHistory", {820, 270, 170, 110});
    lblAlarmHistory = ui::MakeLabel(this, "lblAlarmHistory", {800, 384, 210, 24}, ui::CaptionLook());
    auto hint = ui::TextLook(15, false, Qt::AlignLeft | Qt::AlignTop);
    hint.wrap = true;
    lblHint = ui::MakeLabel(this, "lblHint", {540, 446, 460, 60}, hint);
}

void TfrmMacroSecurity::ConnectHandlers() {
    for (int k = 0; k < kModesPerPage; ++k)
        (new ui::TouchButton(imgBtn[k], lblName[k]))->OnClick([this, k] { imgBtn1Click(k); });
    // The keys' captions let a touch through to their keys; a pressed key is framed.
    for (int digit = 0; digit <= 9; ++digit)
        (new ui::TouchButton(keyImage[digit], keyLabel[digit], keyFrame.get()))->OnClick([this, digit] {
            image1Click(digit);
        });
    (new ui::TouchButton(imgClear, lblClear, keyFrame.get()))->OnClick([this] { imgClearClick(); });
    // Every change of the entry, including the clear() calls inside editPSWChange, comes back
    // here; an emptied entry returns at the length check.
    connect(editPSW, &QLineEdit::textChanged, this, &TfrmMacroSecurity::editPSWChange);
    // Yes takes no touch while the mode's command list runs.
    (new ui::TouchButton(imgConfirm, lblConfirm))->OnClick([this] { imgConfirmClick(); });
    (new ui::TouchButton(imgViewZone, lblViewZone))->OnClick([this] { imgViewZoneClick(); });
    (new ui::TouchButton(imgbtnAlarmHistory, lblAlarmHistory))->OnClick([this] {
        imgbtnAlarmHistoryClick();
    });
    // The arrows' tags hold the shown page number, from which their handlers step.
    connect(imgPreviousPage, &ui::TImage::clicked, this, &TfrmMacroSecurity::imgPreviousPageClick);
    connect(imgNextPage, &ui::TImage::clicked, this, &TfrmMacroSecurity::imgNextPageClick);
}

void TfrmMacroSecurity::FormCreate() {
    for (ui::TImage* key : keyImage)
        ui::LoadBlankButtonPicture(key);
    ui::LoadBlankButtonPicture(imgClear);
    ui::LoadBlankButtonPicture(imgConfirm);
    // Only the zone tile falls back to a blank button picture when its skin picture cannot be
    // loaded.
    if (!ui::LoadImagePicture(imgViewZone, ui::SkinPicture("ByMacro/Security/security zone.JPG")))
        ui::LoadBlankButtonPicture(imgViewZone);
    ui::LoadImagePicture(imgbtnAlarmHistory, ui::SkinPicture("ByMacro/Security/ALARM HISTORY.jpg"));
    ui::LoadImagePicture(imgPreviousPage, ui::SkinPicture("PublicPic/LastPage.jpg"));
    ui::LoadImagePicture(imgNextPage, ui::SkinPicture("PublicPic/NextPage.jpg"));
    editPSW->clear();
    // The page starts with no mode selected and the entry grey, on the first page of modes.
    SetEntryActive(false);
    ShowModePage(1);
    storedPin_ = data::ReadStoredPassword(Context().Database(), data::PasswordTable::Security);
}

void TfrmMacroSecurity::LoadTexts() {
    const QString section = QStringLiteral("MacroSecurity");
    lblAlarmHistory->setText(Context().Text(section, "00000"));
    lblClear->setText(Context().Text(section, "00001"));
    lblTitle->setText(Context().Text(section, "00002"));
    lblHint->setText(Context().Text(section, "00004"));
    lblViewZone->setText(Context().Text(section, "00005"));
}

// ---- Modes ---------------------------------------------------------------------------

void TfrmMacroSecurity::ShowModePage(int page) {
    // The modes are read again on every page change, so a page shows the table as it is at that
    // moment.
    const QSqlDatabase db = Context().Database();
    const std::vector<ModeRow> modes = ReadModes(db);
    const int n = int(modes.size());
    // Both arrows keep the shown page; previous and next step one from it.
    ui::SetTag(imgPreviousPage, page);
    ui::SetTag(imgNextPage, page);
    // Next shows only while later pages exist, previous only after page 1.
    imgNextPage->setVisible(page < kModePager.PageCount(n));
    imgPreviousPage->setVisible(page > 1);
    // Every slot is emptied first, so slots past the last mode of the page stay hidden and clicks
    // on them are ignored.
    for (int k = 0; k < kModesPerPage; ++k) {
        imgBtn[k]->hide();
        lblName[k]->hide();
        tiles_[k] = {};
    }
    modeFrame->Hide();
    // Changing page drops any selection and any pending zone PIN.
    SelectedSlot = -1;
    SelectedList.clear();
    ZoneGateOpen = false;
    SetEntryActive(false);
    // i is the mode's 1-based number; only the modes of this page get a slot.
    for (int i = 1; i <= n; ++i) {
        if (!kModePager.OnPage(i, page)) continue;
        const int k = kModePager.Slot(i, page);
        const ModeRow& mode = modes[size_t(i - 1)];
        ModeTile& tile = tiles_[k];
        tile.modeID = mode.id;
        // The tile's name is looked up by the mode's id.
        tile.name = Context().Name(QStringLiteral("MacroSecurityButtonName"), QString::number(mode.id));
        tile.list = ReadModeList(db, mode);
        ui::LoadImagePicture(imgBtn[k], ui::GetSecurityIconFile(mode.picture));
        lblName[k]->setText(tile.name);
        imgBtn[k]->show();
        lblName[k]->show();
    }
}

void TfrmMacroSecurity::imgBtn1Click(int slot) {
    // A hidden slot has no mode and is ignored.
    if (slot < 0 || slot >= kModesPerPage || imgBtn[slot]->isHidden()) return;
    const ModeTile& tile = tiles_[slot];
    SelectedList = tile.list;
    // The 0-based slot becomes the 1-based SelectedSlot.
    SelectedSlot = slot + 1;
    ZoneGateOpen = false;
    // The digits typed so far were meant for another choice.
    editPSW->clear();
    SetEntryActive(true);
    modeFrame->Show(imgBtn[slot]);
    // Example: a list ending in "-1" shows the Yes panel and hides the keypad; any other type, 0
    // included, shows the keypad.
    const bool yesPanel = ConfirmTypeOf(SelectedList) == 1;
    panDialog->setGeometry(panMacro->geometry());
    panMacro->setVisible(!yesPanel);
    panDialog->setVisible(yesPanel);
    lblCurModeValue->setText(tile.name);
}

void TfrmMacroSecurity::imgPreviousPageClick() {
    // The button is only visible from page 2 on, so the page asked for is at least 1.
    ShowModePage(ui::Tag(imgPreviousPage) - 1);
}

void TfrmMacroSecurity::imgNextPageClick() {
    ShowModePage(ui::Tag(imgNextPage) + 1);
}

// ---- Keypad and PIN ------------------------------------------------------------------------

void TfrmMacroSecurity::SetEntryActive(bool active) {
    editPSW->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: red;"
                                          " lineedit-password-character: 42; }")
                               .arg(active ? QStringLiteral("white") : QStringLiteral("silver")));
}

void TfrmMacroSecurity::image1Click(int digit) {
    // Digits are refused, with a line in the memo, while nothing waits for a PIN.
    if (SelectedSlot <= 0 && !ZoneGateOpen) {
        AddMemo(Context().Text(QStringLiteral("MSG_New"), QStringLiteral("00085")));
        return;
    }
    editPSW->setText(editPSW->text() + QString::number(digit));
}

void TfrmMacroSecurity::imgClearClick() {
    editPSW->clear();
}

void TfrmMacroSecurity::editPSWChange() {
    // Nothing waits for a PIN: the change is ignored.
    if (SelectedSlot <= 0 && !ZoneGateOpen) return;
    const QString entry = editPSW->text().trimmed();
    // More than four digits after trimming: the entry starts over.
    if (entry.size() > kPinLength) {
        editPSW->clear();
        return;
    }
    // Fewer than four digits: wait for the next key.
    if (entry.size() < kPinLength) return;
    // A wrong PIN clears the entry so the next four digits start afresh.
    if (!data::VerifyPassword(entry, storedPin_)) {
        editPSW->clear(); // a wrong PIN is cleared without a word
        return;
    }
    // The entry is cleared before acting, so the PIN is not left in the field.
    editPSW->clear();
    // The zone gate and a selected mode never hold together, so this branch only runs after the
    // zone tile was touched.
    if (ZoneGateOpen) {
        OpenZoneStatus();
        return;
    }
    RunSelectedMode();
}

void TfrmMacroSecurity::RunSelectedMode() {
    // SendObjectList waits for the replies; the guard is taken before it, and nothing of the page
    // is touched afterwards unless the guard still holds.
    const page::PageGuard guard = Guard();
    bool ok = false;
    {
        // The hourglass is scoped to the send only, so it is gone before accept() or the memo
        // line.
        const ui::BusyCursor hourglass;
        ok = SendObjectList(SelectedList, true, true);
    }
    if (!guard.Holds()) return;
    // Success closes the page through accept(); failure leaves the selection in place and adds a
    // line to the memo.
    if (ok)
        accept();
    else
        AddMemo(Context().Text(QStringLiteral("20091010"), QStringLiteral("00002")));
}

void TfrmMacroSecurity::imgConfirmClick() {
    // The Yes path runs the mode without any PIN, but only while a mode is selected.
    if (SelectedSlot <= 0) return;
    RunSelectedMode();
}

// ---- The other pages -------------------------------------------------------------------------

void TfrmMacroSecurity::imgViewZoneClick() {
    // The zone status can switch zones off: it asks for the PIN first.
    SelectedSlot = -1;
    // The mode selection is dropped so that the correct PIN opens the zone page instead of running
    // a mode.
    SelectedList.clear();
    ZoneGateOpen = true;
    editPSW->clear();
    SetEntryActive(true);
    modeFrame->Show(imgViewZone);
    panDialog->hide();
    // The keypad replaces a Yes panel that may be showing, since the zone page always asks for the
    // PIN.
    panMacro->show();
    lblCurModeValue->clear();
    AddMemo(Context().Text(QStringLiteral("MacroSecurity"), QStringLiteral("00006")));
}

void TfrmMacroSecurity::OpenZoneStatus() {
    // The gate is closed before the zone page opens, so digits typed after coming back are refused
    // until a new choice is made.
    ZoneGateOpen = false;
    SetEntryActive(false);
    modeFrame->Hide();
    Context().OpenPage(page::id::kSecurityZones, this);
}

void TfrmMacroSecurity::imgbtnAlarmHistoryClick() {
    // The alarm history opens without a PIN.
    Context().OpenPage(page::id::kAlarmHistory, this);
}
