// The community link settings: the categories and their names, the link
// store (no widgets), and adding, modifying and deleting links on the page.
#include "../../support/harness.h"

#include "core/data/community_links.h"
#include "core/page/page_ids.h"
#include "core/ui/string_grid.h"
#include "core/ui/widgets.h"
#include "settings/features/community_settings.h"
#include "settings/features/features_pages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTableWidget>

namespace {

// Tests community links at two levels. The first is the data functions that map a category number
// to its link table and insert, update and delete rows. The second is the TfrmSettings_Community
// page with its link editor. The fixture opens upgraded databases, loads the message texts the
// checks compare against, and registers the feature pages so that Open and the page's buttons can
// reach them. Edit queues a callback that fills the editor when the page shows it, then saves. A
// refused save adds its message to the caller's list and closes the editor, so each button click
// returns.
class CommunityTest : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        OpenDatabases(Schema::Upgraded);
        OpenLanguageText(
            "[Public]\n00004=Failed.\n"
            "[MSG_New]\n00076=No name.\n00077=No address.\n00078=Name used.\n00079=Not a number.\n"
            "00080=Choose a link.\n00081=Delete the link?\n");
        RegisterFeaturesPages(registry);
    }
    // One string per link, Remark|URL|OrderID, ordered by OrderID.
    QStringList Links(const QString& table) const {
        return Rows(table, {"Remark", "URL", "OrderID"}, "OrderID");
    }
    // Runs the editor with the given fields when the list opens it.
    void Edit(const char* name, const char* url, const char* order, QStringList* memo) {
        // The callback must be queued before the click that opens the editor. A null field keeps
        // what the editor loaded, which lets modify tests change one field only.
        WhenShown<TfrmSettings_Community_Link>([=](TfrmSettings_Community_Link& d) {
            if (name) d.editName->setText(name);
            if (url) d.editURL->setText(url);
            if (order) d.editDisplayOrderID->setText(order);
            const bool saved = d.Save();
            if (memo && !saved)
                *memo << d.memo->toPlainText().split('\n').first().remove(QRegularExpression("^\\d+\\.\\s*"));
            if (!saved) d.close();
        });
    }
};

// Categories 1 and 8 map to their tables, and 9 maps to an empty name, so it falls outside the
// known categories.
TEST_F(CommunityTest, TheStoreWritesOnlyLinkTablesAndNamesThatFit) {
    const QSqlDatabase db = PanelDb();
    EXPECT_EQ(data::CommunityLinkTable(1), "Community_News");
    EXPECT_EQ(data::CommunityLinkTable(8), "Community_Bills");
    EXPECT_TRUE(data::CommunityLinkTable(9).isEmpty());
    Sql("delete from Community_Shopping");
    const auto id =
        data::InsertLink(db, "Community_Shopping", {0, "Bob's \"shop\"", "https://x.test/?a='1'", 3});
    ASSERT_TRUE(id);
    EXPECT_EQ(Links("Community_Shopping"), QStringList{"Bob's \"shop\"|https://x.test/?a='1'|3"});
    // Every call here returns false: a 21-character name, a table that is not a category's link
    // table, and the category table itself, even though its name has the Community_ prefix.
    EXPECT_FALSE(data::InsertLink(db, "Community_Shopping", {0, QString(21, 'x'), "u", 1}));
    EXPECT_FALSE(data::InsertLink(db, "Community_FoodOrder", {0, "n", "u", 1})); // no category
    EXPECT_FALSE(data::InsertLink(db, "Community_define", {0, "n", "u", 1}));
    // The update uses the id returned by the insert, and a negative order is stored as given.
    EXPECT_TRUE(data::UpdateLink(db, "Community_Shopping", {*id, "O'Shop", "u2", -5}));
    EXPECT_EQ(Links("Community_Shopping"), QStringList{"O'Shop|u2|-5"});
    EXPECT_TRUE(data::DeleteLink(db, "Community_Shopping", *id));
    EXPECT_TRUE(Links("Community_Shopping").isEmpty());
}

// The combo lists the eight categories sorted by remark, so Bills (category 8) comes first and is
// chosen on opening, with its links in the grid.
TEST_F(CommunityTest, CategoriesComeByRemarkAndTheirNamesAreWrittenOnce) {
    auto& p = Open<TfrmSettings_Community>();
    ASSERT_EQ(p.cboType->count(), 8);
    EXPECT_EQ(p.cboType->itemText(0), "Bills");
    EXPECT_EQ(p.CurrentCategory(), 8);
    EXPECT_EQ(p.strgrid->item(1, 2)->text(), "Electricity & Water");
    // The first opening writes each category's name into the English file under
    // [settings_of_community], keyed by category number.
    const QString file = QString::fromUtf8(ReadFile("Language/English.ini"));
    EXPECT_TRUE(file.contains("[settings_of_community]"));
    EXPECT_TRUE(file.contains("8=Bills"));
    EXPECT_TRUE(file.contains("1=News"));
    // The next opening reads the names from the file; a missing key is an empty name.
    SetText("settings_of_community", "8", "Utility bills");
    // A ninth category has no name in the file and no link table. It sorts last and shows an empty
    // name, its grid holds only row 0 and an empty row, and Add does nothing. The count of 9 shows
    // no row was added or removed.
    Sql("insert into Community_define(ID, Remark) values(9, 'Zoo')");
    auto& again = Open<TfrmSettings_Community>();
    EXPECT_EQ(again.cboType->itemText(0), "Utility bills");
    EXPECT_EQ(again.cboType->itemText(8), "");
    again.cboType->setCurrentIndex(8);
    again.cboTypeClick();
    EXPECT_EQ(again.CurrentCategory(), 9);
    EXPECT_EQ(again.strgrid->rowCount(), 2); // no table: the empty row
    again.imgAddClick();                     // nothing to add to
    EXPECT_EQ(SqlValue("select count(*) from Community_define").toInt(), 9);
}

// Each case is one refused add. memo.value(size-1) reads the newest message and gives an empty
// string if nothing was added, so a save that went through fails the check.
TEST_F(CommunityTest, AddingChecksEachFieldAndNamesKeepTheirCase) {
    Sql("delete from Community_Bills");
    Sql("insert into Community_Bills(Remark, URL, OrderID) values('Water', 'https://w.test', 1)");
    auto& p = Open<TfrmSettings_Community>();
    QStringList memo;
    struct Case {
        const char *name, *url, *order, *message;
    };
    for (const Case& c : {Case{"", "u", "1", "No name."}, Case{"n", "", "1", "No address."},
                          Case{"Water", "u", "1", "Name used."}, Case{"n", "u", "1.5", "Not a number."},
                          Case{"n", "u", "-1", "Not a number."}}) {
        Edit(c.name, c.url, c.order, &memo);
        p.imgAddClick();
        EXPECT_EQ(memo.value(memo.size() - 1), c.message) << c.name << c.url << c.order;
    }
    // None of the refused cases wrote a row.
    EXPECT_EQ(Links("Community_Bills"), QStringList{"Water|https://w.test|1"});
    // The name check is case-sensitive, so "water" is accepted beside "Water" and lists first by
    // its lower order. An apostrophe in the URL is kept.
    Edit("water", "https://it's.test", "-2", &memo);
    p.imgAddClick();
    EXPECT_EQ(Links("Community_Bills"),
              QStringList({"water|https://it's.test|-2", "Water|https://w.test|1"}));
    // Row 0 plus the two links.
    EXPECT_EQ(p.strgrid->rowCount(), 3);
}

// Keeping the chosen link's own name passes the name check, while taking another link's name is
// refused. The table shows only the URL change from the first save.
TEST_F(CommunityTest, ModifyingKeepsItsOwnNameAndRefusesAnothersDeleteAsksWithTheName) {
    Sql("delete from Community_Bills");
    SqlAll({"insert into Community_Bills(Remark, URL, OrderID) values('Water', 'w', 1)",
            "insert into Community_Bills(Remark, URL, OrderID) values('Power', 'p', 2)"});
    auto& p = Open<TfrmSettings_Community>();
    p.strgrid->setCurrentCell(1, 1);
    QStringList memo;
    Edit(nullptr, "w2", nullptr, &memo); // own unchanged name
    p.imgModifyClick();
    EXPECT_TRUE(memo.isEmpty());
    Edit("Power", nullptr, nullptr, &memo);
    p.imgModifyClick();
    EXPECT_EQ(memo, QStringList{"Name used."});
    EXPECT_EQ(Links("Community_Bills"), QStringList({"Water|w2|1", "Power|p|2"}));

    p.strgrid->setCurrentCell(2, 1);
    notifier.answer = ui::kIdNo;
    p.imgDeleteClick();
    EXPECT_EQ(Links("Community_Bills").size(), 2);
    // The delete question ends with the link's name in parentheses. Answering No keeps both rows.
    EXPECT_TRUE(notifier.texts.last().endsWith("Delete the link?(Power)"));
    notifier.answer = ui::kIdYes;
    p.imgDeleteClick();
    EXPECT_EQ(Links("Community_Bills"), QStringList{"Water|w2|1"});
}

// An added link is chosen, a saved one stays chosen wherever its order puts
// it, and a delete with no link chosen says so.
TEST_F(CommunityTest, TheAddedOrSavedLinkIsChosenAndDeleteWithNoneSaysSo) {
    Sql("delete from Community_Bills");
    SqlAll({"insert into Community_Bills(Remark, URL, OrderID) values('Water', 'w', 1)",
            "insert into Community_Bills(Remark, URL, OrderID) values('Power', 'p', 2)"});
    auto& p = Open<TfrmSettings_Community>();
    // Reads the name column of the row the grid has chosen.
    const auto chosen = [&p] { return ui::GridText(p.strgrid, p.strgrid->currentRow(), 2); };
    TouchCell(p.strgrid, 2, 2);
    ASSERT_EQ(chosen(), "Power");
    Edit("Gas", "g", "0", nullptr);
    // Gas, with order 0, sorts above Water and Power into row 1 and becomes the chosen row.
    Click(p.imgAdd);
    EXPECT_EQ(ui::GridText(p.strgrid, 1, 2), "Gas");
    EXPECT_EQ(chosen(), "Gas");
    TouchCell(p.strgrid, 2, 2);
    ASSERT_EQ(chosen(), "Water");
    // Water's new order 9 moves it to the last row, row 3, and it stays chosen.
    Edit(nullptr, nullptr, "9", nullptr);
    Click(p.imgModify);
    EXPECT_EQ(ui::GridText(p.strgrid, 3, 2), "Water");
    EXPECT_EQ(chosen(), "Water");
    // The notifier's answer is left unset here, and the delete goes ahead.
    Click(p.imgDelete);
    EXPECT_TRUE(notifier.texts.last().endsWith("Delete the link?(Water)"));
    EXPECT_EQ(Links("Community_Bills"), QStringList({"Gas|g|0", "Power|p|2"}));
    // Each delete leaves a link chosen, so two more clicks empty the table.
    Click(p.imgDelete);
    Click(p.imgDelete);
    EXPECT_TRUE(Links("Community_Bills").isEmpty());
    // With nothing left, Delete asks no question, so the notifier's count is unchanged, and the
    // memo's first line says to choose a link.
    const int asked = notifier.texts.size();
    Click(p.imgDelete);
    EXPECT_EQ(notifier.texts.size(), asked);
    EXPECT_TRUE(p.memo->toPlainText().split('\n').first().endsWith("Choose a link."));
}

} // namespace
