/*
 * Builds the installer's music settings pages. The system choice stores Audio.ini MusicSystem and
 * MusicState when Next is pressed, and whatever closes it, it ends with the chosen option. The
 * zone list reads its rows from the zone store, opens the editor with MelvaneZoneEditArgs and
 * deletes through DeleteMelvaneZone. The editor fills its fields from the stored zone, checks them
 * with CheckZoneInput against the shown names, and saves the zone and its name together through
 * SaveWithNames. Shown names come from the names file under the zero-padded ZoneID, with the
 * number used when no name is set.
 */
#include "music_settings.h"

#include "music_log.h"

#include "audio/player/player_cache.h"
#include "core/bus/bus_state.h"
#include "core/page/page_ids.h"
#include "core/ui/controls.h"
#include "core/ui/language_files.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/touch_check.h"
#include "core/ui/widgets.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace music {

// Gives at least five digits, zero-padded: zone 7 gives "00007", and zone 123456 stays "123456".
QString ZoneNameKey(int zoneID) {
    return QString::asprintf("%.5d", zoneID);
}

// Does one names-file lookup per stored zone; an empty name falls back to the ID, so an unnamed
// zone 4 shows as "4".
std::vector<ShownZoneName> ShownZoneNames(const QSqlDatabase& db, const page::PageContext& context) {
    std::vector<ShownZoneName> names;
    for (const MelvaneZone& z : ReadMelvaneZones(db)) {
        const QString name = context.Name("MacroMusic_ZoneName", ZoneNameKey(z.ZoneID));
        names.push_back({z.ZoneID, name.isEmpty() ? QString::number(z.ZoneID) : name});
    }
    return names;
}

// ---- The music system choice ------------------------------------------------------------

TfrmMusiceSettingSelect::TfrmMusiceSettingSelect(const page::PageContext& context, QWidget* parent)
    : player::TfrmMelvaneSetSelectParent(context, QStringLiteral("frmMusiceSettingSelect"), parent) {
    // Set before Build, so it is in place while the page is built.
    ShowOkPanel = false;
    Build();
}

void TfrmMusiceSettingSelect::CreateItems() {
    setWindowTitle(QStringLiteral("Music system"));
    gbMusicSettingSelect =
        new QGroupBox(QStringLiteral("Choose music system that you are using"), pnlClient_Parent);
    gbMusicSettingSelect->setObjectName("gbMusicSettingSelect");
    gbMusicSettingSelect->setGeometry(20, 10, 400, 230);
    gbMusicSettingSelect->setFont(player::MelvaneDialogFont(16));
    gbMusicSettingSelect->setStyleSheet(
        "QGroupBox { color: white; border: 1px solid #8090a0; border-radius: 6px; margin-top: 14px; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 12px; padding: 0 4px; }"
        "QRadioButton { color: white; spacing: 10px; }"
        "QRadioButton::indicator { width: 16px; height: 16px; border-radius: 10px; border: 2px solid white;"
        " background: #0b2440; }"
        "QRadioButton::indicator:checked { background: #7cfc00; }");
    rbMelvaneSetting = new ui::TouchRadioButton(QStringLiteral("Melvane"), gbMusicSettingSelect);
    rbMelvaneSetting->setObjectName("rbMelvaneSetting");
    rbMelvaneSetting->setGeometry(40, 40, 300, 36);
    rbOtherMusicSetting = new ui::TouchRadioButton(QStringLiteral("Others "), gbMusicSettingSelect);
    rbOtherMusicSetting->setObjectName("rbOtherMusicSetting");
    rbOtherMusicSetting->setGeometry(40, 86, 300, 36);
    // The Next picture and its label share one rect so the text lies on the picture, and the
    // TouchButton makes the pair one click target.
    const QRect next(130, 150, 140, 56);
    imgGoToDetailSetting = ui::MakeImage(gbMusicSettingSelect, "imgGoToDetailSetting", next);
    lblGoToDetailSetting = ui::MakeLabel(gbMusicSettingSelect, "lblGoToDetailSetting", next,
                                         ui::TextLook(16, true, Qt::AlignCenter), QStringLiteral("Next"));
    auto* button = new ui::TouchButton(imgGoToDetailSetting, lblGoToDetailSetting);
    button->OnClick([this] { imgGoToDetailSettingClick(); });
    // What Audio.ini holds: 2 the player, anything else another system.
    const QString stored = LanguageFiles.AudioIni.ReadString("MusicSystem", "MusicSystem", "0");
    (stored.trimmed() == "2" ? rbMelvaneSetting : rbOtherMusicSetting)->setChecked(true);
    // No OK/Cancel panel: the choices take its place too.
    SetDialogSize(440, 250);
    // The panel sits under the title bar, at kTitleHeight, with the dialog's 440 by 250 size.
    pnlClient_Parent->setGeometry(0, kTitleHeight, 440, 250);
}

void TfrmMusiceSettingSelect::LoadButtonPictures() {
    player::TfrmMelvaneSetSelectParent::LoadButtonPictures();
    LoadBlankButton(imgGoToDetailSetting);
}

void TfrmMusiceSettingSelect::ShowItems() {
    // The group box in the middle of its panel.
    const QRect inner = pnlClient_Parent->rect();
    // Moves the box by the gap between the two centres: a 440 by 250 panel has centre (219, 124)
    // and the 400 by 230 box has centre (199, 114), so the box goes to (20, 10).
    gbMusicSettingSelect->move(inner.center() - gbMusicSettingSelect->rect().center());
}

int TfrmMusiceSettingSelect::ChosenOption() const {
    if (rbMelvaneSetting->isChecked()) return kMelvane;
    if (rbOtherMusicSetting->isChecked()) return kOther;
    return kNone;
}

void TfrmMusiceSettingSelect::imgGoToDetailSettingClick() {
    // Stored as 2 for the player and 1 otherwise, which is the reverse of the Choice numbers that
    // done returns.
    const int system = rbMelvaneSetting->isChecked() ? 2 : 1;
    // The choice holds once it is stored; one that is not says why and the
    // dialog stays.
    if (!Write([system] {
            return LanguageFiles.AudioIni.WriteString("MusicSystem", "MusicSystem", QString::number(system));
        }))
        return;
    // MusicState changes only after the file write has succeeded, so the two agree.
    MusicState.MusicSystem = uint8_t(system);
    accept();
}

// The result passed in is dropped: accept, close and cancel all end with ChosenOption, so
// cancelling with Melvane checked still returns 1.
void TfrmMusiceSettingSelect::done(int /*result*/) {
    player::TfrmMelvaneSetSelectParent::done(ChosenOption());
}

// The return value is what done passed on, one of the Choice numbers.
int SelectMusicSystem(page::Page& owner) {
    return owner.Context().OpenPage(page::id::kSettingsMusicChoice, &owner);
}

// ---- The zone list -------------------------------------------------------------------------

namespace {

page::ListPage::Columns ZoneColumns() {
    return {{"Zone ID", "Zone Name", "SubNet ID", "Device ID"}, {0, 0.15, 0.45, 0.2, 0.2}};
}

// Gives an empty cell for a zone without an address row.
QString Optional(const std::optional<int>& v) {
    return v ? QString::number(*v) : QString();
}

} // namespace

TfrmMelvaneSetting::TfrmMelvaneSetting(const page::PageContext& context, QWidget* parent)
    : page::ListPage(context, QStringLiteral("frmMelvaneSetting"),
                     page::Chrome::FullPageWithClose().WithTitle(), ZoneColumns(), parent) {
    // Next on the last zone chooses the first, previous on the first the
    // last; an added zone is chosen.
    SetRules({.wrapArrows = true, .chooseAdded = true});
    Build();
}

void TfrmMelvaneSetting::LoadTexts() {
    page::ListPage::LoadTexts();
    lblTitle->setText(Context().Text("frmMelvaneSetting", "lblMelvaneSettingTitle", "Melvane setting"));
    lblAdd->setText(Context().Text("frmMelvaneSetting", "lblAddZone", "Add..."));
    lblModify->setText(Context().Text("frmMelvaneSetting", "lblModifyZone", "Modify..."));
    lblDelete->setText(Context().Text("frmMelvaneSetting", "lblDeleteZone", "Delete"));
    List()->SetNameColumn(2);
}

// Zones are read twice, once here and once inside ShownZoneNames; each row starts with its number
// as its name and takes the shown name when one matches.
std::vector<ui::GridRow> TfrmMelvaneSetting::ReadRows() {
    std::vector<ui::GridRow> rows;
    const QSqlDatabase db = Context().Database();
    const std::vector<ShownZoneName> names = ShownZoneNames(db, Context());
    for (const MelvaneZone& z : ReadMelvaneZones(db)) {
        QString name = QString::number(z.ZoneID);
        for (const ShownZoneName& n : names)
            if (n.ZoneID == z.ZoneID) name = n.Name;
        rows.push_back(
            {z.ZoneID, {QString::number(z.ZoneID), name, Optional(z.SubNetID), Optional(z.DeviceID)}});
    }
    return rows;
}

// True only when the editor ended accepted; a cancelled edit gives false.
bool TfrmMelvaneSetting::EditRow(std::optional<int> key) {
    return Context().OpenPage(page::id::kSettingsPlayerZoneEdit, this,
                              page::MakeArgs(MelvaneZoneEditArgs{key})) == QDialog::Accepted;
}

bool TfrmMelvaneSetting::DeleteRow(int key) {
    // Passes the player cache's folder so that the zone's playlist files are removed with its
    // rows.
    return DeleteMelvaneZone(Context().Database(), key, player::PlayerCache::DefaultFolder());
}

QString TfrmMelvaneSetting::DeleteQuestion() const {
    // The list names the chosen zone after it.
    return Context().Text("frmsettings_Music", "00007", "Delete this zone?");
}

// ---- The zone editor ---------------------------------------------------------------------

TfrmMelvaneZoneEdit::TfrmMelvaneZoneEdit(const page::PageContext& context, QWidget* parent)
    : page::FormPage(context, QStringLiteral("frmMelvaneZoneEdit"),
                     page::Chrome::FullPageWithClose().WithTitle(), parent) {
    Build();
}

// Captions are right-aligned between x 220 and 440, and fields start at 460, with one row every 60
// pixels from y 180.
void TfrmMelvaneZoneEdit::CreateControls() {
    const ui::LabelLook caption = ui::TextLook(20, true, Qt::AlignRight | Qt::AlignVCenter);
    QFont field = ui::LookFont(ui::TextLook(20));
    auto row = [&](const char* label, int y) {
        return ui::MakeLabel(this, label, {220, y, 220, 40}, caption);
    };
    lblZoneIDCaption = row("lblZoneIDCaption", 180);
    lblZoneID = ui::MakeLabel(this, "lblZoneID", {460, 180, 300, 40}, ui::TextLook(20, false));
    lblZoneName = row("lblZoneName", 240);
    lblSubNetID = row("lblSubNetID", 300);
    lblDeviceID = row("lblDeviceID", 360);
    auto edit = [&](const char* name, int y, int width) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setGeometry(460, y, width, 40);
        e->setFont(field);
        return e;
    };
    edtZoneName = edit("edtZoneName", 240, 320);
    edtSubNetID = edit("edtSubNetID", 300, 120);
    // The validators added below allow an empty text and values up to 999; values past 254 are
    // refused later by CheckInput.
    edtDeviceID = edit("edtDeviceID", 360, 120);
    // The address fields take digits only (and at most three).
    for (QLineEdit* e : {edtSubNetID, edtDeviceID})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), e));
    const QRect save(437, 440, 150, 60);
    imgSave = ui::MakeImage(this, "imgSave", save);
    lblSave = ui::MakeLabel(this, "lblSave", save, ui::TextLook(18, true, Qt::AlignCenter), "Save");
}

void TfrmMelvaneZoneEdit::FormCreate() {
    ui::LoadBlankButtonPicture(imgSave);
}

void TfrmMelvaneZoneEdit::ConnectHandlers() {
    WireSave(new ui::TouchButton(imgSave, lblSave));
}

void TfrmMelvaneZoneEdit::LoadTexts() {
    const page::PageContext& c = Context();
    lblTitle->setText(c.Text("frmMelvaneSetting", "lblMelvaneSettingTitle", "Melvane setting"));
    lblZoneIDCaption->setText(c.Text("frmMelvaneSetting", "ZoneID", "Zone ID:"));
    lblZoneName->setText(c.Text("frmMelvaneSetting", "ZoneName", "Zone Name:"));
    lblSubNetID->setText(c.Text("frmMelvaneSetting", "SubNetID", "SubNet ID:"));
    lblDeviceID->setText(c.Text("frmMelvaneSetting", "DeviceID", "Device ID:"));
    // The Save label reuses the list's lblModifyZone text key, with Save as its fallback.
    lblSave->setText(c.Text("frmMelvaneSetting", "lblModifyZone", "Save"));
}

// Every field is cleared first, so a page opened to add a zone shows nothing from an earlier one;
// a zone that no longer exists drops EditedZone, so the page then adds a zone instead.
void TfrmMelvaneZoneEdit::Load(const page::PageArgs& args) {
    EditedZone = page::ArgsAs<MelvaneZoneEditArgs>(args).zoneID;
    edtZoneName->clear();
    edtSubNetID->clear();
    edtDeviceID->clear();
    lblZoneID->clear();
    if (!EditedZone) return;
    const std::optional<MelvaneZone> zone = ReadMelvaneZone(Context().Database(), *EditedZone);
    if (!zone) {
        EditedZone.reset();
        return;
    }
    lblZoneID->setText(QString::number(zone->ZoneID));
    const QString name = Context().Name("MacroMusic_ZoneName", ZoneNameKey(zone->ZoneID));
    edtZoneName->setText(name.isEmpty() ? QString::number(zone->ZoneID) : name);
    if (zone->SubNetID) edtSubNetID->setText(QString::number(*zone->SubNetID));
    if (zone->DeviceID) edtDeviceID->setText(QString::number(*zone->DeviceID));
}

// Only the name is trimmed; the validators already limit the address fields to digits.
MelvaneZoneInput TfrmMelvaneZoneEdit::Input() const {
    return {edtZoneName->text().trimmed(), edtSubNetID->text(), edtDeviceID->text()};
}

QString TfrmMelvaneZoneEdit::CheckInput() const {
    const page::PageContext& c = Context();
    // EditedZone 0 stands for a new zone, the same value AddMelvaneZone passes, which keeps this
    // check and the store's own check alike.
    switch (CheckZoneInput(Input(), ShownZoneNames(c.Database(), c), EditedZone.value_or(0))) {
    case ZoneInputError::None:
        return {};
    case ZoneInputError::EmptyName:
        return c.Text("frmMelvaneSetting", "EmptyName", "Please type the zone's name.");
    case ZoneInputError::BadName:
        return c.Text("frmMelvaneSetting", "BadName",
                      "A zone name may not hold a comma or a control character.");
    case ZoneInputError::DuplicateName:
        return c.Text("frmsettings_Music", "00005", "This zone name is used already.");
    case ZoneInputError::BadSubNetID:
        return c.Text("frmMelvaneSetting", "BadSubNetID", "The SubNet ID must be a number from 0 to 254.");
    case ZoneInputError::BadDeviceID:
        return c.Text("frmMelvaneSetting", "BadDeviceID", "The Device ID must be a number from 0 to 254.");
    }
    // Reached only for a value outside the listed errors.
    return {};
}

bool TfrmMelvaneZoneEdit::SaveRecord() {
    const QSqlDatabase db = Context().Database();
    const MelvaneZoneInput input = Input();
    // The shown names are read once, before the write, and passed to the store, which checks the
    // input again.
    const std::vector<ShownZoneName> names = ShownZoneNames(db, Context());
    // The name as typed, for every page that shows the zone, written with
    // the zone's row. A new zone's ID is known only after its insert.
    int zoneID = EditedZone.value_or(0);
    // The name's key is left empty here and is set inside the lambda once the zone's ID is known.
    std::vector<page::NameWrite> zoneName{{QStringLiteral("MacroMusic_ZoneName"), {}, input.Name}};
    return Context().SaveWithNames(
        [&] {
            if (EditedZone) {
                // For an unchanged address, SaveMelvaneZone writes nothing and returns true, so
                // only the name is saved.
                if (!SaveMelvaneZone(db, *EditedZone, input, names)) return false;
            } else {
                const std::optional<int> added = AddMelvaneZone(db, input, names);
                if (!added) return false;
                zoneID = *added;
            }
            zoneName.front().key = ZoneNameKey(zoneID);
            return true;
        },
        zoneName);
}

} // namespace music
