/*
 * Runs a room's music settings on a tab widget. It names, renames and deletes music sources, keeps
 * the room's command rows per source, volume type, play-control type and on/off type, copies a
 * music zone's configuration into the room, and stores the room's NUVO zone number. SetupMusicTab
 * loads the pictures and the type, on/off and zone choices; ShowRoom then sets the room, and
 * RefreshMusicPanel refills every list. Each list's chosen row drives a CommandRowsPanel through
 * LoadRows, using an owner made of a row kind, the room and the chosen ID. Writes go through the
 * owner page's Write or WriteWithNames.
 */
#include "room_music_panel.h"

#include "room_music_store.h"

#include "core/ui/controls.h"
#include "core/ui/form_layout.h"
#include "core/ui/input_checks.h"
#include "core/ui/language_files.h"
#include "core/ui/notifier.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/string_grid.h"
#include "core/ui/touch_button.h"
#include "core/ui/touch_tabs.h"
#include "core/ui/widgets.h"
#include "settings/objects/command_rows_panel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>
#include <climits>

namespace settings {

namespace {

// This is the texts section for the panel's captions and messages, read through Text.
const QString kRoomMusicPanelSection = QStringLiteral("frmSettingsForZoneConfig");
// These are the names-file sections for the sources' names and the zones' names, each keyed by
// MusicNameKey of the ID.
const QString kSourceNames = QStringLiteral("MusicButton1To6");
const QString kZoneNames = QStringLiteral("MacroMusic_ZoneName");

} // namespace

RoomMusicPanel::RoomMusicPanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place)
    : page::Panel(page, parent, name, place) {}

QString RoomMusicPanel::Text(const char* key, const char* fallback) const {
    return Context().Text(kRoomMusicPanelSection, QString::fromLatin1(key), QString::fromLatin1(fallback));
}

QString RoomMusicPanel::SourceName(int id) const {
    const QString name = Context().Name(kSourceNames, MusicNameKey(id));
    // A source without a name shows its ID instead, for example "3" for source 3.
    return name.isEmpty() ? QString::number(id) : name;
}

void RoomMusicPanel::CreateControls() {
    const QSize size = geometry().size();
    pagemusic = new ui::TouchTabWidget(this);
    pagemusic->setObjectName("pagemusic");
    pagemusic->setGeometry(0, 0, size.width(), size.height());
    pagemusic->setStyleSheet(
        QStringLiteral("QTabWidget::pane { border: 1px solid #3C97BF; background: transparent; }"
                       "QTabWidget > QWidget > QWidget { background: transparent; }"
                       "QTabBar::tab { padding: 6px 12px; background: #1E5A82; color: white; }"
                       "QTabBar::tab:selected { background: #F0D040; color: #B01010; }"));
    ui::SetDesignFont(pagemusic->tabBar(), ui::DesignFont(15, true));
    const auto caption = ui::TextLook(15, true, Qt::AlignCenter);
    const auto group = ui::TextLook(18, true, Qt::AlignLeft | Qt::AlignVCenter);
    // Every button made here is kept in buttons_. ConnectHandlers searches that list by picture
    // name, and SetupMusicTab gives each button the blank picture.
    const auto button = [&](QWidget* parent, const char* picture, const char* text, const QRect& place) {
        ui::TouchButton* b = ui::MakeTouchButton(parent, QString::fromLatin1(picture),
                                                 QString::fromLatin1(text), place, caption);
        buttons_.push_back(b);
        return b;
    };
    // This is the height each tab's contents get: a 560-high panel gives 516, and so lists 508
    // high (516 - 8).
    const int rowsHeight = size.height() - 44;

    // Sources: the list with its arrows, add, rename, delete.
    auto* sourceSheet = new QWidget;
    sourceSheet->setObjectName("TabSheet5");
    sources = new page::RecordList(OwnerPage(), sourceSheet, "lsvSource", {4, 4, 440, rowsHeight - 8}, 3, 15,
                                   {.wrapArrows = true});
    // The sources as listed here are the ones the name check compares with.
    sources->SetReader([this] {
        std::vector<ui::GridRow> rows = SourceRows();
        sources_.clear();
        for (const ui::GridRow& row : rows)
            sources_.push_back({row.key, row.cells.value(1)});
        return rows;
    });
    sources->SetNameColumn(2);
    lsvSource = sources->Grid();
    imgPrevios_source = ui::MakeImage(sourceSheet, "imgPrevios_source", {452, 4, 50, 50});
    imgNext_Source = ui::MakeImage(sourceSheet, "imgNext_Source", {452, 62, 50, 50});
    for (ui::TImage* arrow : {imgPrevios_source, imgNext_Source})
        arrow->SetStretch(true);
    ui::MakeLabel(sourceSheet, "grpAdd_Source", {530, 4, 300, 30}, group, "Add");
    editSourceName_add = ui::MakeTextField(sourceSheet, "editSourceName_add", {530, 40, 300, 40}, 18, 40);
    button(sourceSheet, "imgAdd_Source", "Label48", {846, 36, 130, 48});
    ui::MakeLabel(sourceSheet, "grpModify_Source", {530, 110, 200, 30}, group, "Modify");
    ui::MakeLabel(sourceSheet, "lblSourceID", {740, 110, 50, 30},
                  ui::TextLook(16, true, Qt::AlignRight | Qt::AlignVCenter), "ID:");
    lblSourceIDValue =
        ui::MakeLabel(sourceSheet, "lblSourceIDValue", {796, 110, 100, 30}, ui::TextLook(18, true));
    editSourceName_modify =
        ui::MakeTextField(sourceSheet, "editSourceName_modify", {530, 146, 300, 40}, 18, 40);
    button(sourceSheet, "imgSave_Source", "Label45", {846, 142, 130, 48});
    button(sourceSheet, "imgDelete_source", "Label50", {846, 220, 130, 48});
    pagemusic->addTab(sourceSheet, "Source name");

    // The room's rows per source, volume type, play-control type, on/off type.
    const auto rowsTab = [&](const char* sheet, const char* listName, page::RecordList*& list,
                             const char* rowsName, CommandRowsPanel*& rows, const char* tabCaption) {
        // Builds one tab: an optional list on the left, 250 wide, and a CommandRowsPanel from x
        // 266 to 18 short of the right edge. Both are assigned through the references, and list is
        // left untouched when listName is null.
        auto* tab = new QWidget;
        tab->setObjectName(QString::fromLatin1(sheet));
        if (listName)
            list = new page::RecordList(OwnerPage(), tab, QString::fromLatin1(listName),
                                        {4, 4, 250, rowsHeight - 8}, 3, 15);
        rows = page::AddPanel<CommandRowsPanel>(&OwnerPage(), tab, QString::fromLatin1(rowsName),
                                                QRect(266, 4, size.width() - 284, rowsHeight - 8));
        pagemusic->addTab(tab, QString::fromLatin1(tabCaption));
        return tab;
    };
    // These calls fix the tab order, with Source name first: the on/off tab is the fifth, and the
    // copy and Zone ID tabs follow it, as the indices in LoadTexts assume.
    rowsTab("TabSheet7", "lsvSource_ZS", zoneSources, "panObject_ZS", sourceRows, "Source control");
    rowsTab("TabSheet8", "lsvVolume_Type", volumeTypes, "panObject_Volume", volumeRows, "Volume");
    rowsTab("TabSheet9", "lsvControlType", playTypes, "panObject_Play", playRows, "Play control");
    // The readers are set only now because the lists come into being inside rowsTab. This reader
    // leaves sources_ alone, so only the Source name list feeds the name check.
    zoneSources->SetReader([this] { return SourceRows(); });
    volumeTypes->SetReader([this] { return TypeRows(volumeTypeIDs_, "Volume_Value_define"); });
    playTypes->SetReader([this] { return TypeRows(playTypeIDs_, "Play_control_type_define"); });
    lsvSource_ZS = zoneSources->Grid();
    lsvVolume_Type = volumeTypes->Grid();
    lsvControlType = playTypes->Grid();
    // The on/off tab has no list, so its list reference goes to this throwaway pointer, and the
    // combo takes the list's place.
    page::RecordList* none = nullptr;
    QWidget* onOff = rowsTab("TabSheet10", nullptr, none, "panObject_onoff", onOffRows, "on/off");
    cboonOff = ui::MakeComboBox(onOff, "cboonOff", {4, 4, 250, 40});
    // The tab is hidden but still added, so the tabs after it keep their indices.
    pagemusic->setTabVisible(kOnOffTab, false);

    // Copy from a music zone.
    auto* copy = new QWidget;
    copy->setObjectName("TabSheet6");
    ui::MakeLabel(copy, "lblZone_of_copy", {40, 40, 600, 30}, group, "Music zone:");
    cboZone_of_copy = ui::MakeComboBox(copy, "cboZone_of_copy", {40, 80, 400, 40});
    button(copy, "imgCopyData", "Label89", {460, 76, 160, 48});
    pagemusic->addTab(copy, "Copy configuration");

    // The NUVO zone number.
    auto* zone = new QWidget;
    zone->setObjectName("tabsheetZoneID");
    auto* hint = ui::MakeLabel(zone, "lblHint_ZoneID", {40, 30, 900, 60}, ui::TextLook(17, true));
    hint->setWordWrap(true);
    editZoneID = ui::MakeTextField(zone, "editZoneID", {40, 100, 140, 40}, 18, 10);
    button(zone, "imgSave_in_ZoneID", "lblMacro_Lighting", {200, 96, 130, 48});
    pagemusic->addTab(zone, "Zone ID");
}

void RoomMusicPanel::ConnectHandlers() {
    // Connects each button whose picture has the given name; a name with no matching button
    // connects nothing.
    const auto click = [this](const char* name, void (RoomMusicPanel::*handler)()) {
        for (ui::TouchButton* b : buttons_)
            if (b->Picture()->objectName() == QLatin1String(name))
                b->OnClick([this, handler] { (this->*handler)(); });
    };
    click("imgAdd_Source", &RoomMusicPanel::imgAdd_SourceClick);
    click("imgSave_Source", &RoomMusicPanel::imgSave_SourceClick);
    click("imgDelete_source", &RoomMusicPanel::imgDelete_sourceClick);
    click("imgCopyData", &RoomMusicPanel::imgCopyDataClick);
    click("imgSave_in_ZoneID", &RoomMusicPanel::imgSave_in_ZoneIDClick);
    // The arrows move the list's choice only: the Modify group keeps the
    // source it shows (the one Save and Delete act on) until a source is
    // touched, or the lists are read again.
    connect(imgPrevios_source, &ui::TImage::clicked, this, [this] { MoveSourceChoice(-1); });
    connect(imgNext_Source, &ui::TImage::clicked, this, [this] { MoveSourceChoice(+1); });
    connect(sources, &page::RecordList::rowChosen, this, [this] {
        if (!movingByArrow_) lsvSourceClick();
    });
    connect(sources, &page::RecordList::rowTouched, this, &RoomMusicPanel::lsvSourceClick);
    // Each list's chosen row feeds only the rows panel of its own tab.
    connect(zoneSources, &page::RecordList::rowChosen, this, &RoomMusicPanel::LoadSourceObjects);
    connect(volumeTypes, &page::RecordList::rowChosen, this, &RoomMusicPanel::LoadVolumeObjects);
    connect(playTypes, &page::RecordList::rowChosen, this, &RoomMusicPanel::LoadPlayControlObjects);
    // activated fires only on a user's choice, so filling the combo in SetupMusicTab loads
    // nothing; RefreshMusicPanel loads those rows itself.
    connect(cboonOff, &QComboBox::activated, this, [this] { LoadMusicOnOffObjects(); });
}

void RoomMusicPanel::LoadTexts() {
    const auto set = [this](const char* name, const QString& text) {
        // A label that is not found is skipped rather than dereferenced.
        if (auto* label = findChild<QLabel*>(QLatin1String(name))) label->setText(text);
    };
    const auto pub = [this](const char* key, const char* fallback) {
        return Context().Text(QStringLiteral("Public"), QString::fromLatin1(key),
                              QString::fromLatin1(fallback));
    };
    // The indices follow the addTab order in CreateControls, and each caption starts with a space.
    pagemusic->setTabText(0, " " + Text("TabSheet5", "Source name"));
    pagemusic->setTabText(1, " " + Text("TabSheet7", "Source control"));
    pagemusic->setTabText(2, " " + Text("TabSheet8", "Volume"));
    pagemusic->setTabText(3, " " + Text("TabSheet9", "Play control"));
    pagemusic->setTabText(kOnOffTab, " on/off");
    pagemusic->setTabText(5, " " + Text("TabSheet6", "Copy configuration"));
    pagemusic->setTabText(6, QStringLiteral(" Zone ID"));
    const QString sourceHeader = Context().Text("frmsettings_Music", "00004", "Source");
    const std::vector<double> shares{0, 0.20, 0.78};
    // Both source lists share one header because both list the same sources.
    for (page::RecordList* list : {sources, zoneSources})
        list->SetColumns({QStringLiteral("ID"), sourceHeader}, shares, true);
    volumeTypes->SetColumns({QStringLiteral("ID"), Context().Text("frmsettings_Music", "00002", "Volume")},
                            shares, true);
    playTypes->SetColumns(
        {QStringLiteral("ID"), Context().Text("frmsettings_Music", "00003", "Play control")}, shares, true);
    set("grpAdd_Source", pub("00012", "Add"));
    set("grpModify_Source", pub("00021", "Modify"));
    set("Label48", pub("00012", "Add"));
    set("Label45", pub("00032", "Save"));
    set("Label50", pub("00014", "Delete"));
    set("lblZone_of_copy", Text("lblZone_of_copy", "Music zone:"));
    set("Label89", Text("Label89", "Copy data"));
    set("lblHint_ZoneID",
        Text("lblHint_ZoneID", "Please enter the NUVO zone number that this room uses, as shown "
                               "on the music page."));
    set("lblMacro_Lighting", pub("00032", "Save"));
}

// Each ID becomes a row whose name is the section's text for that ID, falling back to the ID
// itself; for example, type 2 with no text shows "2".
std::vector<ui::GridRow> RoomMusicPanel::TypeRows(const std::vector<int>& ids, const char* section) const {
    std::vector<ui::GridRow> rows;
    for (const int id : ids)
        rows.push_back({id,
                        {QString::number(id), Context().Text(QString::fromLatin1(section),
                                                             QString::number(id), QString::number(id))}});
    return rows;
}

void RoomMusicPanel::SetupMusicTab() {
    for (ui::TouchButton* b : buttons_)
        ui::LoadBlankButtonPicture(b->Picture());
    for (CommandRowsPanel* rows : {sourceRows, volumeRows, playRows, onOffRows})
        rows->LoadPictures();
    ui::LoadSkinPicture(imgPrevios_source, QStringLiteral("\\PublicPic\\Up.jpg"));
    ui::LoadSkinPicture(imgNext_Source, QStringLiteral("\\PublicPic\\Down.jpg"));
    const QSqlDatabase& db = Context().Database();
    onOffTypes_.clear();
    cboonOff->clear();
    // The combo's item data is the type ID, which LoadMusicOnOffObjects reads back; onOffTypes_
    // keeps the same pairs.
    for (const int id : ReadMusicOnOffTypes(db)) {
        const QString name =
            Context().Text(QStringLiteral("on_off_define"), QString::number(id), QString::number(id));
        onOffTypes_.push_back({id, name});
        cboonOff->addItem(name, id);
    }
    // The first type is chosen when there is one, and -1 otherwise, so the on/off rows start on
    // the first type.
    cboonOff->setCurrentIndex(cboonOff->count() > 0 ? 0 : -1);
    // The ID lists must be read before Refill, because the readers set in CreateControls build
    // their rows from them.
    volumeTypeIDs_ = ReadMusicVolumeTypes(db);
    playTypeIDs_ = ReadMusicPlayControlTypes(db);
    volumeTypes->Refill();
    playTypes->Refill();
    zones_.clear();
    cboZone_of_copy->clear();
    for (const int id : ReadMusicZones(db)) {
        QString name = Context().Name(kZoneNames, MusicNameKey(id));
        if (name.isEmpty()) name = QString::number(id);
        zones_.push_back({id, name});
        cboZone_of_copy->addItem(name, id);
    }
    // No zone is chosen at first, so a copy needs an explicit choice.
    cboZone_of_copy->setCurrentIndex(-1);
    pagemusic->setCurrentIndex(0);
}

void RoomMusicPanel::ShowRoom(int roomID, const QString& roomName) {
    // The room is stored before the refresh because LoadRows and LoadMusicOnOffObjects use
    // roomID_; a room without a saved zone shows an empty field.
    roomID_ = roomID;
    roomName_ = roomName;
    const std::optional<int> zone = ReadNuvoZone(Context().Database(), roomID);
    editZoneID->setText(zone ? QString::number(*zone) : QString());
    RefreshMusicPanel();
}

std::vector<ui::GridRow> RoomMusicPanel::SourceRows() const {
    std::vector<ui::GridRow> rows;
    // The IDs are read from the database on each call, and the names come from the names file.
    for (const int id : ReadMusicSources(Context().Database()))
        rows.push_back({id, {QString::number(id), SourceName(id)}});
    return rows;
}

void RoomMusicPanel::RefreshMusicPanel() {
    // Every list keeps its chosen row and shows it (its rows or the modify group).
    sources->Refill();
    volumeTypes->Refill();
    playTypes->Refill();
    // The on/off rows have no list to refill, so they are loaded directly, before the zone
    // sources.
    LoadMusicOnOffObjects();
    zoneSources->Refill();
}

void RoomMusicPanel::MoveSourceChoice(int step) {
    // Keeps movingByArrow_ true only while the list moves, so the rowChosen signal that the move
    // emits leaves the Modify group alone; the rollback restores the old value on leaving.
    const QScopedValueRollback arrow(movingByArrow_, true);
    if (step < 0)
        sources->MoveUp();
    else
        sources->MoveDown();
}

void RoomMusicPanel::lsvSourceClick() {
    // With no chosen source the key is 0, and both Modify fields are cleared.
    const int id = sources->ChosenKey().value_or(0);
    lblSourceIDValue->setText(id > 0 ? QString::number(id) : QString());
    editSourceName_modify->setText(id > 0 ? sources->ChosenText(2) : QString());
}

bool RoomMusicPanel::IsSourceNameUsed(const QString& name, int ignoredID) const {
    return std::any_of(sources_.begin(), sources_.end(), [&](const Named& s) {
        // The match is exact and case-sensitive against sources_, the names as last read. An
        // ignoredID of 0 checks every source; any other ID skips that source.
        return s.name.compare(name, Qt::CaseSensitive) == 0 && (ignoredID == 0 || s.id != ignoredID);
    });
}

void RoomMusicPanel::imgAdd_SourceClick() {
    const QString name = editSourceName_add->text().trimmed();
    // A name made only of spaces is dropped without a message.
    if (name.isEmpty()) return;
    if (IsSourceNameUsed(name)) {
        OwnerPage().AddMemo(Text("00006", "This name exists already."));
        return;
    }
    std::vector<page::NameWrite> sourceName{{kSourceNames, {}, name}};
    if (!OwnerPage().WriteWithNames(
            [&] {
                // The new ID is known only after the insert, so the name's key is filled in here;
                // a failed insert leaves the key empty and returns false.
                const std::optional<int> id = InsertMusicSource(Context().Database());
                if (id) sourceName.front().key = MusicNameKey(*id);
                return id.has_value();
            },
            sourceName, OwnerPage().FailedLine()))
        return;
    editSourceName_add->clear();
    RefreshMusicPanel();
}

void RoomMusicPanel::imgSave_SourceClick() {
    // The ID comes from the Modify group's label, not from the list; an empty label gives 0, and
    // then nothing happens.
    const int id = lblSourceIDValue->text().toInt();
    const QString name = editSourceName_modify->text().trimmed();
    if (id <= 0 || name.isEmpty()) return;
    // The source itself is skipped, so saving source 4 under its current name passes the check.
    if (IsSourceNameUsed(name, id)) {
        OwnerPage().AddMemo(Text("00006", "This name exists already."));
        return;
    }
    // Only the name changes: no row is written.
    if (!OwnerPage().WriteWithNames([] { return true; }, {{kSourceNames, MusicNameKey(id), name}},
                                    OwnerPage().FailedLine()))
        return;
    RefreshMusicPanel();
}

void RoomMusicPanel::imgDelete_sourceClick() {
    // The source of the Modify group, which need not be the one the arrows
    // chose in the list: the question names the source that goes.
    const int id = lblSourceIDValue->text().toInt();
    if (id <= 0) return;
    if (Context().Notify().MsgDlg(
            page::QuestionNaming(Text("00007", "Delete this source?"), SourceName(id))) != ui::kIdYes)
        return;
    // The lists are refreshed only after a successful delete.
    if (OwnerPage().Write([&] { return DeleteMusicSource(Context().Database(), id); },
                          OwnerPage().DeleteFailedLine()))
        RefreshMusicPanel();
}

void RoomMusicPanel::LoadRows(CommandRowsPanel* rows, int kind, const page::RecordList* list) {
    // A room ID or a type ID of 0 or less leaves the rows panel with no owner.
    const int type = list->ChosenKey().value_or(0);
    if (roomID_ <= 0 || type <= 0) {
        rows->SetOwner(std::nullopt);
        return;
    }
    // The owner is the row kind plus the room and type; for example, room 5 and volume type 2 give
    // {kRoomMusicVolumeRows, {5, 2}}. The captions are the room name and the chosen row's name.
    rows->SetOwner(CommandOwner{kind, {roomID_, type}}, {roomName_, list->ChosenText(2)});
}

void RoomMusicPanel::LoadSourceObjects() {
    LoadRows(sourceRows, kRoomMusicSourceRows, zoneSources);
}

void RoomMusicPanel::LoadVolumeObjects() {
    LoadRows(volumeRows, kRoomMusicVolumeRows, volumeTypes);
}

void RoomMusicPanel::LoadPlayControlObjects() {
    LoadRows(playRows, kRoomMusicPlayRows, playTypes);
}

void RoomMusicPanel::LoadMusicOnOffObjects() {
    // The off type has the ID 0, so the choice is told by the combo, not the ID.
    if (roomID_ <= 0 || cboonOff->currentIndex() < 0) {
        onOffRows->SetOwner(std::nullopt);
        return;
    }
    // currentData holds the type ID added in SetupMusicTab, and currentText holds its name.
    onOffRows->SetOwner(CommandOwner{kRoomMusicOnOffRows, {roomID_, cboonOff->currentData().toInt()}},
                        {roomName_, cboonOff->currentText()});
}

void RoomMusicPanel::imgCopyDataClick() {
    if (roomID_ <= 0) return;
    const QString failed =
        Context().Text(QStringLiteral("MSG_New"), QStringLiteral("00038"), QStringLiteral("Copy failed."));
    // Without a choice, both the prompt and the failure line are shown.
    if (cboZone_of_copy->currentIndex() < 0) {
        OwnerPage().AddMemo(Context().Text(QStringLiteral("MSG_New"), QStringLiteral("00036"),
                                           QStringLiteral("Please choose a zone.")));
        OwnerPage().AddMemo(failed);
        return;
    }
    const int zone = cboZone_of_copy->currentData().toInt();
    // A chosen entry whose ID is 0 or less counts as a failed copy.
    if (zone <= 0)
        OwnerPage().AddMemo(failed);
    else if (OwnerPage().Write([&] { return CopyMusicFromZone(Context().Database(), roomID_, zone); },
                               failed))
        OwnerPage().AddMemo(
            Context().Text(QStringLiteral("MSG_New"), QStringLiteral("00037"), QStringLiteral("Copied.")));
    // This point is reached after the zone choice check whether the copy worked or not, so the
    // lists show what the database now holds.
    RefreshMusicPanel();
}

void RoomMusicPanel::imgSave_in_ZoneIDClick() {
    if (roomID_ <= 0) return;
    // Any whole number but -1 is a zone number.
    const std::optional<int> zone = ui::IntInput(editZoneID->text(), INT_MIN, INT_MAX);
    // Text that IntInput cannot take as a whole number gives the message and saves nothing.
    if (!zone) {
        OwnerPage().AddMemo(Context().Text(QStringLiteral("frmSettings_Channel_Setup"),
                                           QStringLiteral("00008"),
                                           QStringLiteral("Please enter a whole number.")));
        return;
    }
    // "Saved." appears only after a successful write; the field keeps its text either way.
    if (OwnerPage().Write([&] { return SaveNuvoZone(Context().Database(), roomID_, *zone); },
                          OwnerPage().FailedLine()))
        OwnerPage().AddMemo(
            Context().Text(QStringLiteral("Public"), QStringLiteral("00011"), QStringLiteral("Saved.")));
}

} // namespace settings
