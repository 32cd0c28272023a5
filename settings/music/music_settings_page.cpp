/*
 * Assembles the music settings page. It holds eleven top-level tabs: two name panels, the NUVO
 * defaults panel, four command-row tabs, a status sheet with two more row tabs on an inner tab
 * widget, the address fields, and the backup and restore panels. CreateControls gives each row tab
 * an OwnerOf lambda that turns its picks into a CommandOwner. FormCreate loads pictures, seeds the
 * address fields from the database and calls LoadData, which reads the ID lists, names them and
 * pushes them into every panel. A name change or a restore calls LoadData again. Tab switches
 * refresh only the visible row tab. The status switch and the address save go through Write before
 * the view changes.
 */
#include "music_settings_page.h"

#include "music_names_panel.h"
#include "music_store.h"
#include "music_transfer_panels.h"
#include "rs232_panels.h"

#include "core/bus/rs232_backup.h"
#include "core/page/file_dialog.h"
#include "core/ui/controls.h"
#include "core/ui/drawn_tabs.h"
#include "core/ui/form_layout.h"
#include "core/ui/input_checks.h"
#include "core/ui/notifier.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/touch_check.h"
#include "settings/objects/command_rows_panel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTabBar>

using settings::CommandOwner;
using settings::music::Named;
using settings::music::NamedList;

namespace {

// This page's own text section, used by Text and LoadTexts. Tab captions are looked up in it by
// the sheet's object name.
const QString kSection = QStringLiteral("frmsettings_Music");
// The names-file sections that MusicName reads for zone and source names (NamesOf with names
// true).
const QString kZoneNames = QStringLiteral("MacroMusic_ZoneName");
const QString kSourceNames = QStringLiteral("MusicButton1To6");

using OwnerAndTexts = std::optional<std::pair<CommandOwner, QStringList>>;

// The validator lets at most three digits be typed (0-999). The 0-254 range is checked only when
// the address is saved.
QLineEdit* AddressField(QWidget* parent, const QString& name, const QRect& place) {
    auto* field = ui::MakeTextField(parent, name, place, 22, 3, true);
    field->setAlignment(Qt::AlignCenter);
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), field));
    return field;
}

} // namespace

Tfrmsettings_Music::Tfrmsettings_Music(const page::PageContext& context, QWidget* parent)
    : page::Page(context, QStringLiteral("frmsettings_Music"), page::Chrome::FullPageWithClose().WithTitle(),
                 parent) {
    // A replaceable seam. By default it opens a save or open dialog, chosen by the flag, for files
    // of type db.
    ChooseFile = [this](bool save) {
        const QString type = QStringLiteral("db");
        return page::ChooseFile(Context(), this,
                                {save ? page::FileChoice::Save : page::FileChoice::Open, {}, {type}, type});
    };
    Build();
}

// Looks the key up in this page's section, falling back to the Latin-1 text when the text source
// has none.
QString Tfrmsettings_Music::Text(const char* key, const char* fallback) const {
    return Context().Text(kSection, QString::fromLatin1(key), QString::fromLatin1(fallback));
}

void Tfrmsettings_Music::CreateControls() {
    using namespace settings::music;
    // Sheets are added in tab order. Handlers and LoadTexts find sheets by pointer, not by index;
    // only FormCreate and the restore handler rely on index 0 being the zone names.
    pageMusic = new ui::DrawnTabWidget(this);
    pageMusic->setObjectName(QStringLiteral("pageMusic"));
    pageMusic->setGeometry(12, 68, 1000, 576);
    TabSheet1 = pageMusic->AddSheet(QStringLiteral("TabSheet1"));
    TabSheet3 = pageMusic->AddSheet(QStringLiteral("TabSheet3"));
    TabSheet13 = pageMusic->AddSheet(QStringLiteral("TabSheet13"));
    TabSheet2 = pageMusic->AddSheet(QStringLiteral("TabSheet2"));
    TabSheet4 = pageMusic->AddSheet(QStringLiteral("TabSheet4"));
    TabSheet5 = pageMusic->AddSheet(QStringLiteral("TabSheet5"));
    TabSheet6 = pageMusic->AddSheet(QStringLiteral("TabSheet6"));
    TabSheet7 = pageMusic->AddSheet(QStringLiteral("TabSheet7"));
    TabSheet10 = pageMusic->AddSheet(QStringLiteral("TabSheet10"));
    TabSheet11 = pageMusic->AddSheet(QStringLiteral("TabSheet11"));
    TabSheet12 = pageMusic->AddSheet(QStringLiteral("TabSheet12"));
    const QRect sheet(8, 8, 980, 524);

    zoneNames = page::AddPanel<MusicNamesPanel>(this, TabSheet1, QStringLiteral("panZoneNames"), sheet,
                                                NamesKind::Zones);
    sourceNames = page::AddPanel<MusicNamesPanel>(this, TabSheet3, QStringLiteral("panSourceNames"), sheet,
                                                  NamesKind::Sources);
    nuvoDefaults =
        page::AddPanel<NuvoDefaultsPanel>(this, TabSheet13, QStringLiteral("panNUVO_Default"), sheet);

    // Makes the OwnerOf of a combo-plus-list tab, which needs both picks. Example: zone (3, "A")
    // and type (2, "B") give an owner of the given kind keyed {3, 2}, with texts {"A", "B"}.
    const auto zoneAndType = [](int kind) {
        return [kind](const std::optional<Named>& zone, const std::optional<Named>& type) -> OwnerAndTexts {
            if (!zone || !type) return std::nullopt;
            return std::pair{CommandOwner{kind, {zone->first, type->first}},
                             QStringList{zone->second, type->second}};
        };
    };
    // Makes the OwnerOf of a one-picker tab: the combo entry when fromCombo is set, else the list
    // item. The owner has that one key.
    const auto single = [](int kind, bool fromCombo) {
        return [kind, fromCombo](const std::optional<Named>& combo,
                                 const std::optional<Named>& item) -> OwnerAndTexts {
            const std::optional<Named>& owner = fromCombo ? combo : item;
            if (!owner) return std::nullopt;
            return std::pair{CommandOwner{kind, {owner->first}}, QStringList{owner->second}};
        };
    };
    // Switching: the combo holds the zones and the list holds the sources (see LoadData).
    rowsZS = page::AddPanel<MusicRowsTab>(this, TabSheet2, QStringLiteral("panObject_ZS"), sheet,
                                          QStringLiteral("cboZone_ZS"), QStringLiteral("lsvSource_ZS"),
                                          zoneAndType(kZoneSourceKind));
    rowsVolume = page::AddPanel<MusicRowsTab>(this, TabSheet4, QStringLiteral("panObject_Volume"), sheet,
                                              QStringLiteral("cboZone_Volume"),
                                              QStringLiteral("lsvVolume_Type"), zoneAndType(kZoneVolumeKind));
    rowsPlay = page::AddPanel<MusicRowsTab>(this, TabSheet5, QStringLiteral("panObject_Play"), sheet,
                                            QStringLiteral("cboZone_PlayControl"),
                                            QStringLiteral("lsvControlType"), zoneAndType(kPlayControlKind));
    // All on/off passes no list name, so the tab has no list and its owner comes from the combo.
    rowsAllonoff =
        page::AddPanel<MusicRowsTab>(this, TabSheet6, QStringLiteral("panObject_Allonoff"), sheet,
                                     QStringLiteral("cboAllonOff"), QString(), single(kAllOnOffKind, true));

    chkIsNUVO = new ui::TouchCheckBox(TabSheet7);
    chkIsNUVO->setObjectName(QStringLiteral("chkIsNUVO"));
    chkIsNUVO->setGeometry(8, 4, 600, 36);
    chkIsNUVO->setStyleSheet(QStringLiteral("QCheckBox { color: white; } "
                                            "QCheckBox::indicator { width: 26px; height: 26px; }"));
    ui::SetDesignFont(chkIsNUVO, ui::DesignFont(18, true));
    // The inner tabs sit under the switch. LoadData and chkIsNUVOClick hide them while status
    // requests are off.
    pageNUVO = new ui::DrawnTabWidget(TabSheet7);
    pageNUVO->setObjectName(QStringLiteral("pageNUVO"));
    pageNUVO->setGeometry(0, 44, 996, 496);
    TabSheet8 = pageNUVO->AddSheet(QStringLiteral("TabSheet8"));
    TabSheet9 = pageNUVO->AddSheet(QStringLiteral("TabSheet9"));
    const QRect inner(8, 8, 976, 446);
    // The status tabs pass no combo name, so their owner comes from the list item.
    rowsReadZone = page::AddPanel<MusicRowsTab>(this, TabSheet8, QStringLiteral("panObject_ReadZoneStatus"),
                                                inner, QString(), QStringLiteral("lsvZone_ReadZoneStatus"),
                                                single(kReadZoneStatusKind, false));
    rowsReadSource = page::AddPanel<MusicRowsTab>(
        this, TabSheet9, QStringLiteral("panObject_ReadSourceStatus"), inner, QString(),
        QStringLiteral("lsvSource_ReadSourceStatus"), single(kReadSourceStatusKind, false));

    // The synchronous address.
    const auto label = ui::TextLook(18, true, Qt::AlignRight | Qt::AlignVCenter);
    ui::MakeLabel(TabSheet10, QStringLiteral("lblSubnet_SYN"), {40, 60, 200, 44}, label,
                  QStringLiteral("Subnet ID:"));
    ui::MakeLabel(TabSheet10, QStringLiteral("lblDevice_SYN"), {40, 120, 200, 44}, label,
                  QStringLiteral("Device ID:"));
    seSubnetID = AddressField(TabSheet10, QStringLiteral("seSubnetID"), {260, 60, 140, 44});
    seDeviceID = AddressField(TabSheet10, QStringLiteral("seDeviceID"), {260, 120, 140, 44});
    ui::MakeLabel(TabSheet10, QStringLiteral("lblHint_SYN"), {40, 184, 700, 60}, ui::TextLook(15),
                  QStringLiteral("Writes this address into every music command row."));
    btnSaveAddress = ui::MakeTouchButton(TabSheet10, QStringLiteral("imgSave_SYN_address"),
                                         QStringLiteral("lblSave_SYN_address"), {260, 256, 140, 56},
                                         ui::TextLook(18, true, Qt::AlignCenter));

    // Backup and restore: the music group above, the RS232 gateway's group
    // below it.
    musicBackup = page::AddPanel<MusicBackupPanel>(this, TabSheet11, QStringLiteral("panMusicBackup"),
                                                   QRect(8, 8, 480, 184));
    musicRestore = page::AddPanel<MusicRestorePanel>(this, TabSheet12, QStringLiteral("panMusicRestore"),
                                                     QRect(8, 8, 480, 184));
    rs232Backup = page::AddPanel<RS232BackupPanel>(this, TabSheet11, QStringLiteral("grpRS232_Backup"),
                                                   QRect({8, 200}, kRS232PanelSize));
    rs232Restore = page::AddPanel<RS232RestorePanel>(this, TabSheet12, QStringLiteral("grpRS232_Restore"),
                                                     QRect({8, 200}, kRS232PanelSize));
    // One gateway run at a time: the runs share the gateway's one reply state,
    // so each locks the other two for its whole run.
    rs232Backup->LockWhileRunning({rs232Restore, nuvoDefaults});
    // Each of the three gateway runs locks the other two.
    rs232Restore->LockWhileRunning({rs232Backup, nuvoDefaults});
    nuvoDefaults->LockWhileRunning({rs232Backup, rs232Restore});
    // Passes its arguments through to RestoreRS232FromIni, adding the NUVO-defaults flag and
    // Closing() as the stop test.
    RestoreRS232 = [this](int subnetID, int deviceID, const QString& iniPath, bool skipMissingTargets,
                          int total, const std::function<void(int, int)>& progress, QString* error) {
        return ::RestoreRS232FromIni(subnetID, deviceID, iniPath, /*nuvoDefaults=*/true, skipMissingTargets,
                                     total, progress, error, [this] { return Closing(); });
    };
}

void Tfrmsettings_Music::ConnectHandlers() {
    using namespace settings::music;
    // Any name change reloads every list, so the combos and lists of the row tabs show the new
    // name too.
    connect(zoneNames, &MusicNamesPanel::changed, this, [this] { LoadData(); });
    connect(sourceNames, &MusicNamesPanel::changed, this, [this] { LoadData(); });
    connect(chkIsNUVO, &QCheckBox::clicked, this, [this] { chkIsNUVOClick(); });
    connect(pageMusic, &QTabWidget::currentChanged, this, [this](int index) { pageMusicChange(index); });
    // An inner tab change reruns the top-level handler. On the status sheet, that refreshes
    // whichever status list is now shown.
    connect(pageNUVO, &QTabWidget::currentChanged, this,
            [this] { pageMusicChange(pageMusic->currentIndex()); });
    btnSaveAddress->OnClick([this] { imgSave_SYN_addressClick(); });
    // After a restore, the lists are read again and both tab widgets go back to their first sheet.
    connect(musicRestore, &MusicRestorePanel::restored, this, [this] {
        LoadData();
        pageMusic->setCurrentIndex(0);
        pageNUVO->setCurrentIndex(0);
    });
}

// Steps run in order: pictures, then the address fields from the first source row. When none is
// read, the fields keep their initial text. Then the gateway groups take that text, and finally
// LoadData and the first tabs.
void Tfrmsettings_Music::FormCreate() {
    zoneNames->LoadPictures();
    sourceNames->LoadPictures();
    for (settings::music::MusicRowsTab* tab :
         {rowsZS, rowsVolume, rowsPlay, rowsAllonoff, rowsReadZone, rowsReadSource})
        tab->LoadPictures();
    // The caption lies over the picture: the blank button, as on every settings page.
    ui::LoadBlankButtonPicture(btnSaveAddress->Picture());
    musicBackup->LoadPictures();
    musicRestore->LoadPictures();
    nuvoDefaults->LoadPictures();
    if (const auto address = settings::music::ReadFirstSourceAddress(Context().Database())) {
        seSubnetID->setText(QString::number(address->subnet));
        seDeviceID->setText(QString::number(address->device));
    }
    // The gateway groups start at the music rows' address.
    for (settings::music::RS232Panel* gateway :
         std::initializer_list<settings::music::RS232Panel*>{rs232Backup, rs232Restore})
        gateway->SetAddress(seSubnetID->text(), seDeviceID->text());
    nuvoDefaults->HideProgress();
    LoadData();
    pageMusic->setCurrentIndex(0);
    pageNUVO->setCurrentIndex(0);
}

void Tfrmsettings_Music::LoadTexts() {
    lblTitle->setText(Text("lblTitle", "Music settings"));
    // Tab texts are keyed by each sheet's object name, with the English fallback. The leading
    // space pads the caption from the drawn tab's edge.
    const std::pair<QWidget*, const char*> tabs[] = {
        {TabSheet1, "Zones"},    {TabSheet3, "Sources"}, {TabSheet13, "NUVO"},      {TabSheet2, "Switching"},
        {TabSheet4, "Volume"},   {TabSheet5, "Play"},    {TabSheet6, "All on/off"}, {TabSheet7, "Status"},
        {TabSheet10, "Address"}, {TabSheet11, "Backup"}, {TabSheet12, "Restore"}};
    for (const auto& [sheet, fallback] : tabs)
        pageMusic->setTabText(pageMusic->indexOf(sheet),
                              QStringLiteral(" ") + Context().Text(kSection, sheet->objectName(),
                                                                   QString::fromLatin1(fallback)));
    pageNUVO->setTabText(0, QStringLiteral(" ") + Text("TabSheet8", "Zone status"));
    pageNUVO->setTabText(1, QStringLiteral(" ") + Text("TabSheet9", "Source status"));
    // Key 00004 serves both source-name headers, on the switching tab and the source status tab.
    rowsZS->SetListHeader(Text("00004", "Source name"));
    rowsVolume->SetListHeader(Text("00002", "Volume"));
    rowsPlay->SetListHeader(Text("00003", "Play control"));
    rowsReadZone->SetListHeader(Text("00001", "Zone name"));
    rowsReadSource->SetListHeader(Text("00004", "Source name"));
    chkIsNUVO->setText(Text("chkIsNUVO", "Request the status of zones and sources"));
    btnSaveAddress->Caption()->setText(
        Context().Text(QStringLiteral("public"), QStringLiteral("00032"), QStringLiteral("Save")));
    // lblClose is set only when it exists.
    if (lblClose)
        lblClose->setText(
            Context().Text(QStringLiteral("public"), QStringLiteral("00002"), QStringLiteral("Back")));
}

// With names, the text is MusicName: the names-file entry or the ID. Without, it is the section's
// text keyed by the ID, with the ID as fallback. Example: type 7 with no text gives (7, "7").
NamedList Tfrmsettings_Music::NamesOf(const std::vector<int>& ids, const QString& section, bool names) const {
    NamedList list;
    for (int id : ids)
        list.emplace_back(id, names ? settings::music::MusicName(Context(), section, id)
                                    : Context().Text(section, QString::number(id), QString::number(id)));
    return list;
}

// All lists are read before any panel is filled. zones_ feeds both name-panel rows and four row
// tabs, and sources_ feeds three. A tab's combo is set before its list, so its Refresh runs
// against the previous list items; the list's Refill follows.
void Tfrmsettings_Music::LoadData() {
    using namespace settings::music;
    const QSqlDatabase db = Context().Database();
    const bool statusRequest = ReadStatusRequest(db);
    chkIsNUVO->setChecked(statusRequest);
    pageNUVO->setVisible(statusRequest);

    allOnOff_ = NamesOf(ReadAllOnOffTypes(db), QStringLiteral("Music_all_on_off_define"), false);
    const NamedList volumeTypes = NamesOf(ReadVolumeTypes(db), QStringLiteral("Volume_Value_define"), false);
    const NamedList playTypes =
        NamesOf(ReadPlayControlTypes(db), QStringLiteral("Play_control_type_define"), false);
    zones_ = NamesOf(ReadZoneIDs(db), kZoneNames, true);
    sources_ = NamesOf(ReadSourceIDs(db), kSourceNames, true);

    zoneNames->SetItems(zones_);
    sourceNames->SetItems(sources_);
    rowsAllonoff->SetComboItems(allOnOff_);
    rowsZS->SetComboItems(zones_);
    rowsZS->SetListItems(sources_);
    rowsVolume->SetComboItems(zones_);
    rowsVolume->SetListItems(volumeTypes);
    rowsPlay->SetComboItems(zones_);
    rowsPlay->SetListItems(playTypes);
    rowsReadZone->SetListItems(zones_);
    rowsReadSource->SetListItems(sources_);
}

// Used after the address save, since the address change touches every music row of all six tabs.
void Tfrmsettings_Music::RefreshRows() {
    for (settings::music::MusicRowsTab* tab :
         {rowsZS, rowsVolume, rowsPlay, rowsAllonoff, rowsReadZone, rowsReadSource})
        tab->Refresh();
}

// Only command-row sheets react; the name, NUVO, address, backup and restore sheets need nothing
// here. On the status sheet, the source list refreshes when its inner tab is shown, otherwise the
// zone list.
void Tfrmsettings_Music::pageMusicChange(int index) {
    QWidget* sheet = pageMusic->widget(index);
    if (sheet == TabSheet2)
        rowsZS->Refresh();
    else if (sheet == TabSheet4)
        rowsVolume->Refresh();
    else if (sheet == TabSheet5)
        rowsPlay->Refresh();
    else if (sheet == TabSheet6)
        rowsAllonoff->Refresh();
    else if (sheet == TabSheet7)
        (pageNUVO->currentWidget() == TabSheet9 ? rowsReadSource : rowsReadZone)->Refresh();
}

// The box has already toggled when this runs, so isChecked is the new wanted state.
void Tfrmsettings_Music::chkIsNUVOClick() {
    const bool on = chkIsNUVO->isChecked();
    if (!Write([&] { return settings::music::WriteStatusRequest(Context().Database(), on); })) {
        // Not stored: the box shows what is stored.
        chkIsNUVO->setChecked(!on);
        return;
    }
    // The inner tabs show only when the stored state is on, and both status lists are reread on
    // turning it on, since the hidden tabs were not refreshed.
    pageNUVO->setVisible(on);
    if (on) {
        rowsReadZone->Refresh();
        rowsReadSource->Refresh();
    }
}

void Tfrmsettings_Music::imgSave_SYN_addressClick() {
    // 255 (every device) and other numbers outside 0-254 are refused without a message.
    if (!ui::CheckIntInput(seSubnetID->text(), true, 0, 254, false) ||
        !ui::CheckIntInput(seDeviceID->text(), true, 0, 254, false))
        return;
    // Nothing is written unless the user answers yes.
    const QString question = Context().Text(QStringLiteral("MSG_New"), QStringLiteral("00041"),
                                            QStringLiteral("Change the address of all music command rows?"));
    if (Context().Notify().MsgDlg(question) != ui::kIdYes) return;
    // The checks above leave both texts as integers in 0-254 before toInt.
    const settings::music::BusAddress address{seSubnetID->text().toInt(), seDeviceID->text().toInt()};
    // A failed write stops here, with no refresh and no memo.
    if (!Write([&] { return settings::music::SetMusicObjectsAddress(Context().Database(), address); }))
        return;
    // Every tab is reread, so each shows the new address.
    RefreshRows();
    AddMemo(Context().Text(QStringLiteral("frmSettings_Security_Show"), QStringLiteral("00001"),
                           QStringLiteral("Saved.")));
}
