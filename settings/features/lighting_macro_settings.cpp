/*
 * Shows the lighting macro's light levels, read from Macro_Lighting in ID order, in a record list,
 * with the chosen level's command rows in a CommandRowsPanel beside it. The constructor runs
 * Build. The list's rowChosen signal calls LoadLightingMacroRows, which gives the panel an owner
 * of kind 8 keyed by the level ID, or no owner when no level is chosen. FormCreate loads the
 * panel's pictures before it fills the list.
 */
#include "lighting_macro_settings.h"

#include "features_log.h"

#include "core/data/database.h"
#include "core/ui/string_grid.h"
#include "settings/objects/command_rows_panel.h"

#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>

namespace {
const QString kSection = QStringLiteral("frmsettings_lighting_macro");
// The object kind handed to CommandRowsPanel as owner of a level's rows; macro buttons use 3 for
// theirs.
constexpr int kLightingKind = 8;
} // namespace

Tfrmsettings_lighting_macro::Tfrmsettings_lighting_macro(const page::PageContext& context, QWidget* parent)
    : page::Page(context, QStringLiteral("frmsettings_lighting_macro"),
                 page::Chrome::FullPageWithClose().WithTitle(), parent) {
    Build();
}

void Tfrmsettings_lighting_macro::CreateControls() {
    levels = new page::RecordList(*this, this, QStringLiteral("strgrd"), {12, 72, 250, 560}, 4, 15);
    // The reader runs on each refill. Each row is keyed by the level ID, and its texts go into the
    // columns after the hidden column 0. The level's name therefore lands in column 2, which
    // LoadLightingMacroRows reads back with ChosenText(2).
    levels->SetReader([this] {
        std::vector<ui::GridRow> rows;
        QSqlQuery query(Context().Database());
        // A failed read is only logged. The isActive check below then keeps the loop from running,
        // so the list shows no levels.
        if (!data::PrepareExec(query, QStringLiteral("select ID from Macro_Lighting order by ID")))
            qCWarning(lcFeatures) << "the light levels could not be read:" << query.lastError().text();
        while (query.isActive() && query.next()) {
            const int id = query.value(0).toInt();
            rows.push_back({id,
                            {QString::number(id),
                             Context().Name(QStringLiteral("MacroLighting"), QString::number(id)),
                             {}}});
        }
        return rows;
    });
    strgrd = levels->Grid();
    rows = page::AddPanel<settings::CommandRowsPanel>(this, this, QStringLiteral("panObjects"),
                                                      QRect(276, 72, 736, 568));
}

void Tfrmsettings_lighting_macro::ConnectHandlers() {
    connect(levels, &page::RecordList::rowChosen, this, [this] { LoadLightingMacroRows(); });
}

void Tfrmsettings_lighting_macro::FormCreate() {
    rows->LoadPictures();
    LoadLightingMacroList(); // the first level's rows
}

void Tfrmsettings_lighting_macro::LoadTexts() {
    lblTitle->setText(Context().Text(kSection, QStringLiteral("00001"), QStringLiteral("Lighting settings")));
    // ID 30 % and name 69 % of the width beside column 0; the fourth column stays empty.
    levels->SetColumns(
        {QStringLiteral("ID"), Context().Text(kSection, QStringLiteral("00002"), QStringLiteral("Name")), {}},
        {0, 0.30, 0.69, 0});
    if (lblClose)
        lblClose->setText(
            Context().Text(QStringLiteral("public"), QStringLiteral("00002"), QStringLiteral("Back")));
}

void Tfrmsettings_lighting_macro::LoadLightingMacroList() {
    levels->Refill();
}

int Tfrmsettings_lighting_macro::CurrentLevel() const {
    // ChosenKey is empty when no row is chosen; 0 then stands for none.
    return levels->ChosenKey().value_or(0);
}

void Tfrmsettings_lighting_macro::LoadLightingMacroRows() {
    const int level = CurrentLevel();
    // With no level (key 0 or below), the panel gets no owner, so it shows no level's rows.
    if (level <= 0) {
        rows->SetOwner(std::nullopt);
        return;
    }
    // The owner pairs kind 8 with the single key {level}; for example, level 3 gives {8, {3}}. The
    // level's name cell is passed as the panel's text list.
    rows->SetOwner(settings::CommandOwner{kLightingKind, {level}}, {levels->ChosenText(2)});
}
