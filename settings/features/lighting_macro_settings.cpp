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
constexpr int kLightingKind = 8;
} // namespace

Tfrmsettings_lighting_macro::Tfrmsettings_lighting_macro(const page::PageContext& context, QWidget* parent)
    : page::Page(context, QStringLiteral("frmsettings_lighting_macro"),
                 page::Chrome::FullPageWithClose().WithTitle(), parent) {
    Build();
}

void Tfrmsettings_lighting_macro::CreateControls() {
    strgrd = ui::MakeStringGrid(this, QStringLiteral("strgrd"), {12, 72, 250, 560}, 4, 15);
    rows = page::AddPanel<settings::CommandRowsPanel>(this, this, QStringLiteral("panObjects"),
                                                      QRect(276, 72, 736, 568));
}

void Tfrmsettings_lighting_macro::ConnectHandlers() {
    connect(strgrd, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (row != previous) LoadLightingMacroRows();
    });
}

void Tfrmsettings_lighting_macro::FormCreate() {
    rows->LoadPictures();
    LoadLightingMacroList();
    LoadLightingMacroRows();
}

void Tfrmsettings_lighting_macro::LoadTexts() {
    lblTitle->setText(Context().Text(kSection, QStringLiteral("00001"), QStringLiteral("Lighting settings")));
    ui::SetGridHeader(strgrd, {QStringLiteral("ID"),
                               Context().Text(kSection, QStringLiteral("00002"), QStringLiteral("Name")),
                               {}});
    // ID 30 % and name 69 % of the width beside column 0; the fourth column stays empty.
    ui::SizeGridColumns(strgrd, {0, 0.30, 0.69, 0});
    if (lblClose)
        lblClose->setText(
            Context().Text(QStringLiteral("public"), QStringLiteral("00002"), QStringLiteral("Back")));
}

void Tfrmsettings_lighting_macro::LoadLightingMacroList() {
    std::vector<ui::GridRow> levels;
    QSqlQuery query(Context().Database());
    if (!data::PrepareExec(query, QStringLiteral("select ID from Macro_Lighting order by ID")))
        qCWarning(lcFeatures) << "the light levels could not be read:" << query.lastError().text();
    while (query.isActive() && query.next()) {
        const int id = query.value(0).toInt();
        levels.push_back({id,
                          {QString::number(id),
                           Context().Name(QStringLiteral("MacroLighting"), QString::number(id)),
                           {}}});
    }
    ui::FillGridRows(strgrd, levels);
    ui::ChooseGridRow(strgrd, 1);
}

int Tfrmsettings_lighting_macro::CurrentLevel() const {
    int key = 0;
    return ui::GridRowKey(strgrd, strgrd->currentRow(), &key) ? key : 0;
}

void Tfrmsettings_lighting_macro::LoadLightingMacroRows() {
    const int level = CurrentLevel();
    if (level <= 0) {
        rows->SetOwner(std::nullopt);
        return;
    }
    rows->SetOwner(settings::CommandOwner{kLightingKind, {level}},
                   {ui::GridText(strgrd, strgrd->currentRow(), 2)});
}
