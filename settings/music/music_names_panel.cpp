/*
 * Runs one tab of the music names, zones or sources as kind_ chooses: a list of id and name pairs
 * with fields to add, rename and delete. The names live in the context's names, in a section
 * chosen by kind_ and keyed by the five-digit id; SetItems supplies the pairs that the list, the
 * selection and the duplicate check read. Adding inserts a row and writes its name in one
 * WriteWithNames call; renaming writes the name alone; deleting goes through the list's own
 * question. Each change that succeeds emits changed.
 */
#include "music_names_panel.h"

#include "music_store.h"

#include "core/ui/controls.h"
#include "core/ui/language_files.h"
#include "core/ui/notifier.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QLabel>
#include <QLineEdit>

namespace settings::music {

namespace {

// Both tabs read their texts from this one section; the keys choose the zone or the source
// wording.
const QString kSection = QStringLiteral("frmsettings_Music");

// The design names of the two tabs' controls.
struct Names {
    // Each member is an object name that CreateControls passes to the control makers; the caption
    // labels reuse the field and id names with "_caption" appended.
    const char* list;
    const char* previous;
    const char* next;
    const char* addField;
    const char* addPicture;
    const char* addCaption;
    const char* idValue;
    const char* modifyField;
    const char* savePicture;
    const char* saveCaption;
    const char* deletePicture;
    const char* deleteCaption;
};
constexpr Names kZoneNames{"lsvZone",      "imgPrevious_Zone", "imgNext_Zone",    "editZoneName_add",
                           "imgAdd_Zone",  "lblAdd_Zone",      "lblIDValue_Zone", "editZoneName_Modify",
                           "imgSave_Zone", "Label11",          "imgDelete_Zone",  "lblDeleteZone"};
constexpr Names kSourceNames{"lsvSource",        "imgPrevios_source",
                             "imgNext_Source",   "editSourceName_add",
                             "imgAdd_Source",    "Label9",
                             "lblSourceIDValue", "editSourceName_modify",
                             "imgSave_Source",   "Label17",
                             "imgDelete_source", "Label21"};

// The design names are plain Latin-1 literals.
QString L(const char* s) {
    return QString::fromLatin1(s);
}

} // namespace

// Looks up the name under the zero-padded five-digit key, e.g. id 7 reads key "00007"; a missing
// or blank name falls back to the number itself, "7".
QString MusicName(const page::PageContext& context, const QString& section, int id) {
    const QString name = context.Name(section, QString::asprintf("%.5d", id)).trimmed();
    return name.isEmpty() ? QString::number(id) : name;
}

MusicNamesPanel::MusicNamesPanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place,
                                 NamesKind kind)
    : page::Panel(page, parent, name, place), kind_(kind) {}

QString MusicNamesPanel::Text(const QString& key, const QString& fallback) const {
    return Context().Text(kSection, key, fallback);
}

// Zones and sources keep their names in different sections, so every name this panel writes goes
// to the section for kind_.
QString MusicNamesPanel::NameSection() const {
    return kind_ == NamesKind::Zones ? QStringLiteral("MacroMusic_ZoneName")
                                     : QStringLiteral("MusicButton1To6");
}

void MusicNamesPanel::CreateControls() {
    // One layout serves both kinds; only the object names differ.
    const Names& n = kind_ == NamesKind::Zones ? kZoneNames : kSourceNames;
    names = new page::RecordList(OwnerPage(), this, L(n.list), {0, 0, 420, 440}, 3, 15, {.wrapArrows = true});
    // The reader builds the grid rows from items_, keyed by id, so Refill shows whatever SetItems
    // last stored rather than reading the database.
    names->SetReader([this] {
        std::vector<ui::GridRow> rows;
        for (const Named& item : items_)
            rows.push_back({item.first, {QString::number(item.first), item.second}});
        return rows;
    });
    names->SetNameColumn(2);
    lsv = names->Grid();
    const auto arrow = [this](const char* name, const QRect& place) {
        return new ui::TouchButton(ui::MakeTileImage(this, L(name), place), nullptr);
    };
    btnPrevious = arrow(n.previous, {120, 452, 70, 44});
    btnNext = arrow(n.next, {230, 452, 70, 44});

    const auto label = ui::TextLook(18, true, Qt::AlignLeft | Qt::AlignVCenter);
    const auto button = ui::TextLook(16, true, Qt::AlignCenter);
    lblAddCaption_ =
        ui::MakeLabel(this, L(n.addField) + QStringLiteral("_caption"), {450, 0, 400, 30}, label);
    editName_add = ui::MakeTextField(this, L(n.addField), {450, 36, 330, 44});
    btnAdd = ui::MakeTouchButton(this, L(n.addPicture), L(n.addCaption), {792, 30, 150, 56}, button);

    lblModifyCaption_ =
        ui::MakeLabel(this, L(n.modifyField) + QStringLiteral("_caption"), {450, 130, 400, 30}, label);
    lblIDCaption_ =
        ui::MakeLabel(this, L(n.idValue) + QStringLiteral("_caption"), {450, 166, 60, 30},
                      ui::TextLook(16, false, Qt::AlignLeft | Qt::AlignVCenter), QStringLiteral("ID:"));
    lblIDValue = ui::MakeLabel(this, L(n.idValue), {510, 166, 120, 30}, label);
    editName_modify = ui::MakeTextField(this, L(n.modifyField), {450, 202, 330, 44});
    btnSave = ui::MakeTouchButton(this, L(n.savePicture), L(n.saveCaption), {792, 196, 150, 56}, button);
    btnDelete =
        ui::MakeTouchButton(this, L(n.deletePicture), L(n.deleteCaption), {792, 290, 150, 56}, button);
}

void MusicNamesPanel::ConnectHandlers() {
    // Choosing a row fills the id label and the rename field through lsvClick.
    connect(names, &page::RecordList::rowChosen, this, [this] { lsvClick(); });
    btnPrevious->OnClick([this] { imgPreviousClick(); });
    btnNext->OnClick([this] { imgNextClick(); });
    btnAdd->OnClick([this] { imgAddClick(); });
    btnSave->OnClick([this] { imgSaveClick(); });
    btnDelete->OnClick([this] { imgDeleteClick(); });
}

void MusicNamesPanel::LoadPictures() {
    for (ui::TouchButton* b : {btnAdd, btnSave, btnDelete})
        ui::LoadBlankButtonPicture(b->Picture());
    ui::LoadImagePicture(btnPrevious->Picture(), ui::SkinPicture(QStringLiteral("PublicPic/Up.jpg")));
    ui::LoadImagePicture(btnNext->Picture(), ui::SkinPicture(QStringLiteral("PublicPic/Down.jpg")));
}

void MusicNamesPanel::LoadTexts() {
    const bool zones = kind_ == NamesKind::Zones;
    names->SetColumns(
        {QStringLiteral("ID"), zones ? Text(QStringLiteral("00001"), QStringLiteral("Zone name"))
                                     : Text(QStringLiteral("00004"), QStringLiteral("Source name"))},
        {0, 0.20, 0.78}, true);
    const Names& n = zones ? kZoneNames : kSourceNames;
    lblAddCaption_->setText(
        Text(L(n.addField) + QStringLiteral("_caption"),
             zones ? QStringLiteral("New zone name:") : QStringLiteral("New source name:")));
    lblModifyCaption_->setText(Text(L(n.modifyField) + QStringLiteral("_caption"),
                                    zones ? QStringLiteral("Zone name:") : QStringLiteral("Source name:")));
    // The button captions come from the public section rather than from kSection.
    const auto pub = [this](const char* key, const char* fallback) {
        return Context().Text(QStringLiteral("public"), L(key), L(fallback));
    };
    btnAdd->Caption()->setText(pub("00020", "Add"));
    btnSave->Caption()->setText(pub("00032", "Save"));
    btnDelete->Caption()->setText(pub("00022", "Delete"));
}

void MusicNamesPanel::SetItems(const NamedList& items) {
    // Keeps its own copy, which Selected and NameUsed read, and refills the list from it at once.
    items_ = items;
    names->Refill();
}

std::optional<Named> MusicNamesPanel::Selected() const {
    // The chosen key is matched back to items_, so a key missing from the current items gives no
    // selection.
    const std::optional<int> key = names->ChosenKey();
    if (!key) return std::nullopt;
    for (const Named& item : items_)
        if (item.first == *key) return item;
    return std::nullopt;
}

void MusicNamesPanel::lsvClick() {
    const auto item = Selected();
    // With no selection both are emptied, and Save then does nothing.
    lblIDValue->setText(item ? QString::number(item->first) : QString());
    editName_modify->setText(item ? item->second : QString());
}

void MusicNamesPanel::imgPreviousClick() {
    names->MoveUp();
}

void MusicNamesPanel::imgNextClick() {
    names->MoveDown();
}

bool MusicNamesPanel::NameUsed(const QString& name, std::optional<int> except) const {
    // Names compare exactly, case included; except skips the item being renamed, so saving an item
    // under its own name is not a duplicate.
    for (const Named& item : items_)
        if (item.second == name && (!except || item.first != *except)) return true;
    return false;
}

void MusicNamesPanel::imgAddClick() {
    const QString typed = editName_add->text();
    // The trimmed text becomes the stored name, while InsertZone is given the text as typed.
    const QString name = typed.trimmed();
    // A blank name is ignored without a message.
    if (name.isEmpty()) return;
    const bool zones = kind_ == NamesKind::Zones;
    if (NameUsed(name, std::nullopt)) {
        OwnerPage().AddMemo(
            zones ? Text(QStringLiteral("00005"), QStringLiteral("A zone with this name exists already."))
                  : Text(QStringLiteral("00006"), QStringLiteral("A source with this name exists already.")));
        return;
    }
    // The key starts empty and is filled inside the write function once the insert returns an id,
    // e.g. id 12 gives key "00012".
    std::vector<page::NameWrite> added{{NameSection(), {}, name}};
    if (!OwnerPage().WriteWithNames(
            [&] {
                const auto id =
                    zones ? InsertZone(Context().Database(), typed) : InsertSource(Context().Database());
                if (id) added.front().key = QString::asprintf("%.5d", *id);
                // No id makes the write function report failure.
                return id.has_value();
            },
            added, OwnerPage().FailedLine()))
        return;
    // Reached only after a successful write: the add field is emptied for the next name and
    // changed is emitted.
    editName_add->clear();
    emit changed();
}

void MusicNamesPanel::imgSaveClick() {
    const auto item = Selected();
    const QString name = editName_modify->text().trimmed();
    // Save needs a chosen item and a non-blank name; otherwise it does nothing.
    if (!item || name.isEmpty()) return;
    // The chosen item's own id is excluded from the duplicate check.
    if (NameUsed(name, item->first)) {
        OwnerPage().AddMemo(
            kind_ == NamesKind::Zones
                ? Text(QStringLiteral("00005"), QStringLiteral("A zone with this name exists already."))
                : Text(QStringLiteral("00006"), QStringLiteral("A source with this name exists already.")));
        return;
    }
    // Only the name changes: no row is written.
    if (!OwnerPage().WriteWithNames([] { return true; },
                                    {{NameSection(), QString::asprintf("%.5d", item->first), name}},
                                    OwnerPage().FailedLine()))
        return;
    // Emitted only when the name write succeeded; a failed write returns before this.
    emit changed();
}

void MusicNamesPanel::imgDeleteClick() {
    const bool zones = kind_ == NamesKind::Zones;
    const QString question = zones ? Text(QStringLiteral("00007"), QStringLiteral("Delete this zone?"))
                                   : Text(QStringLiteral("00008"), QStringLiteral("Delete this source?"));
    // The question names the chosen item; after a delete the page reads
    // every list again.
    const auto remove = [this, zones](int id) {
        // Deletes the row by kind_, on the context's database, for the id that DeleteChosen
        // supplies.
        return zones ? DeleteZone(Context().Database(), id) : DeleteSource(Context().Database(), id);
    };
    // changed is emitted only when DeleteChosen reports true, so a declined question or a failed
    // delete emits nothing.
    if (names->DeleteChosen(question, remove)) emit changed();
}

} // namespace settings::music
