// Every page that shows a list of command rows, on the demo house with no
// command row stored (a new macro button, a level, a mode, a key, a zone
// with none yet): each list shows "Total: 0" and its one empty row is not
// shown chosen, a touch on it chooses and ticks nothing, and the actions
// that need a row (Modify, Delete, Copy) act on nothing: no question, no
// editor, no row written, the clipboard as it was.
#include "page_walk.h"

#include "core/ui/chosen_row.h"
#include "settings/features/appliance_settings.h"
#include "settings/features/device_config_page.h"
#include "settings/features/lighting_macro_settings.h"
#include "settings/features/macro_button_settings.h"
#include "settings/features/security_settings.h"
#include "settings/music/music_settings_page.h"
#include "settings/objects/command_rows_panel.h"

#include <QLabel>
#include <QTableWidget>

namespace {

using namespace walk;

struct RowsPage {
    const char* name;
    const char* id;                                       // for the states the walk knows
    std::function<page::Page&(support::Harness& h)> open; // the page shown
    friend void PrintTo(const RowsPage& p, std::ostream* os) { *os << p.name; }
};

class EmptyCommandRows : public DemoPanel, public testing::WithParamInterface<RowsPage> {
  protected:
    void SetUp() override {
        DemoPanel::SetUp();
        const support::TestsOwnWrite own;
        for (const settings::ObjectKind& kind : settings::ObjectKinds())
            Sql(QStringLiteral("delete from %1").arg(kind.table));
        // An editor that would open says so instead.
        for (const char* id : {page::id::kSettingsCommandEditor, page::id::kSettingsAddRows})
            registry.Add(QString::fromLatin1(id),
                         [this](const page::PageContext&, QWidget*, const page::PageArgs&) {
                             ++editorsOpened_;
                             return 0;
                         });
        CommandClipboard = {TControlObject{}};
    }
    void TearDown() override {
        CommandClipboard.clear();
        DemoPanel::TearDown();
    }
    // Every command-row list of the page as it shows now.
    void CheckLists(page::Page& page, const QString& where) {
        const QList<settings::CommandRowsPanel*> lists = page.findChildren<settings::CommandRowsPanel*>();
        ASSERT_FALSE(lists.isEmpty()) << "no command-row list on the page";
        for (settings::CommandRowsPanel* rows : lists) {
            SCOPED_TRACE((where + QLatin1Char(' ') + PathOf(rows, &page)).toStdString());
            QTableWidget* grid = rows->lsvObject;
            ASSERT_EQ(rows->objects->Count(), 0) << "the demo house's rows were not all deleted";
            EXPECT_EQ(rows->lblTotalObjectsValue->text(), "0");
            EXPECT_EQ(grid->rowCount(), 2) << "the header and the empty row";
            EXPECT_EQ(ui::ChosenRow(grid), -1);
            EXPECT_TRUE(grid->selectedItems().isEmpty()) << "the empty row is shown chosen";
            if (!Seen(grid, &page)) continue;
            ++seen_;
            // A touch on the empty row chooses and ticks nothing.
            TouchCell(grid, 1, 2);
            EXPECT_EQ(ui::ChosenRow(grid), -1);
            EXPECT_TRUE(grid->selectedItems().isEmpty());
            EXPECT_TRUE(rows->CheckedIDs().empty());
            const QStringList asked = notifier.texts;
            for (ui::TouchButton* b : {rows->btnModify, rows->btnDelete, rows->btnCopy})
                if (Seen(b->Picture(), &page)) b->Click();
            EXPECT_EQ(notifier.texts, asked) << "a question was asked";
            EXPECT_EQ(editorsOpened_, 0);
            EXPECT_EQ(CommandClipboard.size(), 1u) << "the clipboard changed";
            EXPECT_EQ(rows->objects->Count(), 0);
        }
    }
    // The lists on every tab of the page.
    void CheckTabs(page::Page& page, const QString& where) {
        CheckLists(page, where);
        for (QTabWidget* tabs : page.findChildren<QTabWidget*>()) {
            if (!Seen(tabs, &page)) continue;
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->isTabVisible(i) || !tabs->isTabEnabled(i)) continue;
                tabs->setCurrentIndex(i);
                CheckLists(page, where + QStringLiteral(" %1 tab %2").arg(tabs->objectName()).arg(i));
            }
        }
    }
    int editorsOpened_ = 0;
    int seen_ = 0;
};

TEST_P(EmptyCommandRows, ShowNoRowChosenAndActOnNone) {
    page::Page& page = GetParam().open(*this);
    const QString id = QString::fromLatin1(GetParam().id);
    for (int state = 0; ChooseWalkState(id, state, &page); ++state)
        CheckTabs(page, QStringLiteral("state %1").arg(state));
    EXPECT_GT(seen_, 0) << "no list was shown";
    for (const settings::ObjectKind& kind : settings::ObjectKinds())
        EXPECT_EQ(SqlValue(QStringLiteral("select count(*) from %1").arg(kind.table)).toInt(), 0)
            << kind.table.toStdString();
}

template <class P> RowsPage PageOf(const char* name, const char* id) {
    return {name, id, [](support::Harness& h) -> page::Page& { return h.Open<P>(); }};
}

INSTANTIATE_TEST_SUITE_P(
    Pages, EmptyCommandRows,
    testing::Values(PageOf<TfrmSettings_Macro_buttons>("MacroButtons", page::id::kSettingsMacroButtons),
                    PageOf<Tfrmsettings_lighting_macro>("LightingMacro", page::id::kSettingsLightingMacro),
                    PageOf<TfrmSettings_Security_Show>("SecurityModes", page::id::kSettingsSecurity),
                    PageOf<Tfrmsettings_appliance>("Appliances", page::id::kSettingsAppliances),
                    // Scenes, TV and DVD keys, on/off devices and a room's music, room by room.
                    PageOf<TfrmSettingsForZoneConfig>("DeviceConfiguration", page::id::kSettingsDeviceConfig),
                    PageOf<Tfrmsettings_Music>("MusicZones", page::id::kSettingsMusic)),
    [](const testing::TestParamInfo<RowsPage>& info) { return std::string(info.param.name); });

} // namespace
