// The kit's list and form pages over a store, the string grid, the one touch
// button and typed page arguments, on a small store of named numbers.
#include "tests/support/harness.h"

#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/data/failure_note.h"
#include "core/page/form_page.h"
#include "core/page/list_page.h"
#include "core/page/page_ids.h"
#include "core/ui/ini_file.h"
#include "core/ui/keyboard.h"
#include "core/ui/selection_frame.h"
#include "core/ui/string_grid.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <map>

namespace {

// The store of the pages under test: numbers with names, kept in memory.
struct NumberStore {
    std::map<int, QString> rows;
    bool failWrites = false;
    QString reason; // why a refused write failed, told to a failure watch
    int writes = 0;
    bool Save(int id, const QString& name) {
        ++writes;
        if (Refused()) return false;
        rows[id] = name;
        return true;
    }
    bool Delete(int id) {
        ++writes;
        return !Refused() && rows.erase(id) == 1;
    }
    bool Refused() const {
        if (failWrites && !reason.isEmpty()) data::NoteFailure(reason);
        return failWrites;
    }
};

struct NumberArgs {
    int id = 0; // 0: a new number
};

class NumberForm : public page::FormPage {
  public:
    NumberForm(const page::PageContext& context, NumberStore& store)
        : page::FormPage(context, QStringLiteral("frmNumber"), page::Chrome::FullPageWithClose(), nullptr),
          store_(store) {
        Build();
    }
    void Load(const page::PageArgs& args) override {
        id_ = page::ArgsAs<NumberArgs>(args).id;
        editName->setText(id_ ? store_.rows[id_] : QString());
    }
    QString CheckInput() const override {
        return editName->text().trimmed().isEmpty() ? QStringLiteral("Please enter a name.") : QString();
    }
    QLineEdit* editName = nullptr;
    ui::TouchButton* save = nullptr;

  protected:
    void CreateControls() override {
        editName = new QLineEdit(this);
        editName->setObjectName("editName");
        editName->setGeometry(100, 100, 300, 40);
        save = ui::MakeTouchButton(this, "imgSave", "lblSave", {100, 200, 160, 60}, ui::TextLook(18));
    }
    void ConnectHandlers() override { WireSave(save); }
    bool SaveRecord() override {
        const int id = id_ ? id_ : (store_.rows.empty() ? 1 : store_.rows.rbegin()->first + 1);
        return store_.Save(id, editName->text().trimmed());
    }
    QString SaveFailedText() const override { return QStringLiteral("Not saved."); }

  private:
    NumberStore& store_;
    int id_ = 0;
};

// A form whose save runs what the test gives it, with the kit's line for a
// failed save.
class PlainForm : public page::FormPage {
  public:
    PlainForm(const page::PageContext& context, std::function<bool(PlainForm&)> save)
        : page::FormPage(context, QStringLiteral("frmPlain"), page::Chrome::FullPageWithClose(), nullptr),
          save_(std::move(save)) {
        Build();
    }
    QString CheckInput() const override { return {}; }

  protected:
    void CreateControls() override {}
    bool SaveRecord() override { return save_(*this); }

  private:
    std::function<bool(PlainForm&)> save_;
};

class NumberList : public page::ListPage {
  public:
    NumberList(const page::PageContext& context, NumberStore& store)
        : page::ListPage(context, QStringLiteral("frmNumbers"), page::Chrome::FullPageWithClose(),
                         {{"ID", "Name"}, {0, 0.2, 0.8}}, nullptr),
          store_(store) {
        Build();
    }
    // What the editor is asked to do, and what it answers.
    std::function<bool(std::optional<int>)> editor;

  protected:
    std::vector<ui::GridRow> ReadRows() override {
        std::vector<ui::GridRow> rows;
        for (const auto& [id, name] : store_.rows)
            rows.push_back({id, {QString::number(id), name}});
        return rows;
    }
    bool EditRow(std::optional<int> key) override { return editor && editor(key); }
    bool DeleteRow(int key) override { return store_.Delete(key); }
    QString DeleteQuestion() const override { return QStringLiteral("Delete?"); }

  private:
    NumberStore& store_;
};

class ListFormPages : public support::Harness {
  protected:
    NumberStore store;
    QStringList Column(const NumberList& list, int column) const {
        QStringList texts;
        for (int r = 0; r < list.strgrid->rowCount(); ++r)
            texts << ui::GridText(list.strgrid, r, column);
        return texts;
    }
};

TEST_F(ListFormPages, AListShowsItsStoreAndTheEmptyRowWhenThereIsNone) {
    NumberList empty(Context(), store);
    EXPECT_EQ(Column(empty, 1), (QStringList{"ID", ""}));
    EXPECT_EQ(empty.SelectedKey(), std::nullopt) << "the empty row carries no key";
    EXPECT_EQ(ui::GridFilledRows(empty.strgrid), 0);

    store.rows = {{3, "Three"}, {7, "Seven"}};
    NumberList list(Context(), store);
    EXPECT_EQ(Column(list, 2), (QStringList{"Name", "Three", "Seven"}));
    EXPECT_EQ(list.SelectedKey(), 3);
    // Column 0 is fixed; the others share what is left.
    EXPECT_LT(list.strgrid->columnWidth(0), list.strgrid->columnWidth(1));
    EXPECT_NEAR(list.strgrid->columnWidth(2), 4 * list.strgrid->columnWidth(1), 4);
    // The arrows stop at the first and the last row.
    Click(list.Image4);
    Click(list.Image4);
    EXPECT_EQ(list.SelectedKey(), 7);
    Click(list.Image3);
    Click(list.Image3);
    EXPECT_EQ(list.SelectedKey(), 3);
}

TEST_F(ListFormPages, AddModifyAndDeleteMarkTheListChangedOnlyWhenTheStoreChanged) {
    store.rows = {{1, "One"}, {2, "Two"}};
    NumberList list(Context(), store);
    std::vector<std::optional<int>> asked;
    bool saves = false;
    list.editor = [&](std::optional<int> key) {
        asked.push_back(key);
        if (saves) store.rows[key.value_or(9)] = "Edited";
        return saves;
    };
    Click(list.lblAdd);
    Click(list.imgModify);
    notifier.answer = ui::kIdNo;
    Click(list.imgDelete);
    EXPECT_EQ(asked, (std::vector<std::optional<int>>{std::nullopt, 1}));
    EXPECT_EQ(store.rows.size(), 2u);
    EXPECT_FALSE(list.Changed);
    EXPECT_EQ(notifier.texts, QStringList{"Delete?"});

    // A store that refuses the delete leaves the list unchanged too.
    notifier.answer = ui::kIdYes;
    store.failWrites = true;
    Click(list.lblDelete);
    EXPECT_FALSE(list.Changed);
    store.failWrites = false;

    saves = true;
    Click(list.imgAdd);
    EXPECT_TRUE(list.Changed);
    EXPECT_EQ(Column(list, 2), (QStringList{"Name", "One", "Two", "Edited"}));
    Click(list.Image4);
    Click(list.imgDelete);
    EXPECT_EQ(Column(list, 1), (QStringList{"ID", "1", "9"}));
    list.reject();
    EXPECT_EQ(list.result(), page::result::kDataChanged);
}

TEST_F(ListFormPages, AFormSavesOnlyCheckedInputAndClosesOnlyWhenTheStoreSaved) {
    store.rows = {{4, "Four"}};
    NumberForm form(Context(), store);
    form.Load(page::MakeArgs(NumberArgs{4}));
    EXPECT_EQ(form.editName->text(), "Four");

    form.editName->setText("   ");
    Click(form.save->Caption());
    EXPECT_EQ(store.writes, 0) << "input that fails its check is not saved";
    EXPECT_TRUE(form.memo->toPlainText().contains("Please enter a name."));

    form.editName->setText(" Vier ");
    store.failWrites = true;
    Click(form.save->Picture());
    EXPECT_EQ(store.rows[4], "Four");
    EXPECT_TRUE(form.memo->toPlainText().contains("Not saved."));
    EXPECT_NE(form.result(), QDialog::Accepted);

    store.failWrites = false;
    Click(form.save->Picture());
    EXPECT_EQ(store.rows[4], "Vier");
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

// A failed save of a page without a line of its own says so with the reason
// of the step that failed: the database's own words, the file writer's, the
// first of several; without one it says that the save failed. A page that
// said why itself gets no second line.
TEST_F(ListFormPages, AFailedSaveSaysWhyUnlessThePageSaidIt) {
    OpenDatabases();
    Sql("create table Numbers(ID integer primary key, Name text)");
    const QString blocked = Path("Config/Numbers.ini");
    ASSERT_TRUE(QDir().mkpath(blocked)); // a folder stands where the file goes
    const auto statement = [](const QString& sql) {
        QSqlQuery q(data::SharedDatabase.PanelConnection());
        return data::PrepareExec(q, sql);
    };
    struct Case {
        const char* name;
        std::function<bool(PlainForm&)> save;
        QString line;
    };
    const Case cases[] = {
        {"a statement the database refuses",
         [&](PlainForm&) { return statement("insert into Numbers values(1, 'One', 'extra')"); },
         "The save failed: table Numbers has 2 columns but 3 values were supplied"},
        {"the first of two failed steps",
         [&](PlainForm&) {
             data::Transaction transaction(data::SharedDatabase.PanelConnection());
             return statement("insert into Missing values(1)") || statement("select * from Other");
         },
         "The save failed: no such table: Missing"},
        {"a file that cannot be written",
         [&](PlainForm&) { return ui::IniFile(blocked).WriteString("Number", "1", "One"); },
         "The save failed: cannot write " + data::ShownPath(blocked) + ": it is a folder"},
        {"nothing said why", [](PlainForm&) { return false; }, "The save failed."},
        {"the page said why itself",
         [&](PlainForm& form) {
             form.AddMemo("The picture could not be copied.");
             return statement("insert into Missing values(1)");
         },
         "The picture could not be copied."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlainForm form(Context(), c.save);
        ShowActive(&form);
        EXPECT_FALSE(form.Save());
        EXPECT_EQ(form.memo->toPlainText().toStdString(), ("1." + c.line).toStdString());
        EXPECT_NE(form.result(), QDialog::Accepted);
    }
    // A save that goes through after a failed one closes the page.
    bool fail = true;
    PlainForm form(Context(),
                   [&](PlainForm&) { return !fail && statement("insert into Numbers values(2, 'Two')"); });
    ShowActive(&form);
    EXPECT_FALSE(form.Save());
    fail = false;
    EXPECT_TRUE(form.Save());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(Rows("Numbers", {"ID", "Name"}), QStringList{"2|Two"});
}

// A page of no kind in particular, with or without a memo box.
class PlainPage : public page::Page {
  public:
    PlainPage(const page::PageContext& context, bool withMemo)
        : page::Page(context, QStringLiteral("frmPlainPage"), Chrome(withMemo), nullptr) {
        Build();
    }

  protected:
    void CreateControls() override {}

  private:
    static page::Chrome Chrome(bool withMemo) {
        page::Chrome c = page::Chrome::FullPage();
        if (!withMemo) c.memo.reset();
        return c;
    }
};

// Every write a page runs through the kit says when it failed, and why, where
// the user acted: a delete of the kit's list, a page's own write with its own
// line (a full stop or "!" at its end gives way to the reason), a write with
// no reason, a page without a memo box (a box says it); a page that said why
// itself gets no second line.
TEST_F(ListFormPages, AWriteOfAnyPageSaysWhyItFailedWhereTheUserActed) {
    OpenDatabases();
    Sql("create table Numbers(ID integer primary key, Name text)");
    Sql("create trigger refuse before insert on Numbers begin select raise(abort, 'disk full'); end");
    const auto refused = [] {
        QSqlQuery q(data::SharedDatabase.PanelConnection());
        return data::PrepareExec(q, QStringLiteral("insert into Numbers values(1, 'One')"));
    };
    struct Case {
        const char* name;
        bool withMemo;
        std::function<bool(PlainPage&)> write;
        QString memo;      // the memo box afterwards
        QStringList boxes; // the boxes shown
    };
    const Case cases[] = {
        {"the kit's line",
         true,
         [&](PlainPage& p) { return p.Write(refused); },
         "1.The save failed: disk full",
         {}},
        {"a line of the page's own",
         true,
         [&](PlainPage& p) { return p.Write(refused, QStringLiteral("Unsuccessfully Record!")); },
         "1.Unsuccessfully Record: disk full",
         {}},
        {"the kit's delete line",
         true,
         [&](PlainPage& p) { return p.Write(refused, p.DeleteFailedLine()); },
         "1.The delete failed: disk full",
         {}},
        {"no reason given",
         true,
         [](PlainPage& p) { return p.Write([] { return false; }); },
         "1.The save failed.",
         {}},
        {"the page said why",
         true,
         [&](PlainPage& p) {
             return p.Write([&] {
                 p.AddMemo(QStringLiteral("The picture could not be copied."));
                 return refused();
             });
         },
         "1.The picture could not be copied.",
         {}},
        {"no memo box",
         false,
         [&](PlainPage& p) { return p.Write(refused); },
         {},
         {"The save failed: disk full"}},
        {"a write that went through",
         true,
         [](PlainPage& p) { return !p.Write([] { return true; }); },
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notifier.texts.clear();
        PlainPage page(Context(), c.withMemo);
        EXPECT_FALSE(c.write(page));
        EXPECT_EQ(page.memo ? page.memo->toPlainText() : QString(), c.memo);
        EXPECT_EQ(notifier.texts, c.boxes);
    }

    // The kit's list: a delete the store refuses says so, with the store's
    // reason, and the row stays.
    store.rows = {{1, "One"}};
    store.reason = QStringLiteral("database or disk is full");
    store.failWrites = true;
    NumberList list(Context(), store);
    ShowActive(&list);
    notifier.answer = ui::kIdYes;
    Click(list.imgDelete);
    EXPECT_EQ(list.memo->toPlainText(), "1.The delete failed: database or disk is full");
    EXPECT_EQ(store.rows.size(), 1u);
    EXPECT_FALSE(list.Changed);
}

TEST_F(ListFormPages, TheKeyboardButtonSaysSoWhereNoKeyboardCanBeShown) {
    NumberForm form(Context(), store);
    ShowActive(&form);
    ui::SetKeyboardProgram({"/nonexistent/keyboard", {}});
    form.ShowKeyboardFor(form.editName);
    EXPECT_TRUE(form.editName->hasFocus());
    EXPECT_TRUE(form.memo->toPlainText().contains("keyboard")) << form.memo->toPlainText().toStdString();
    ui::SetKeyboardProgram({});
    form.ShowKeyboardFor(form.editName);
    EXPECT_NE(ui::ShownTouchKeyboard(), nullptr);
    ui::CloseOnScreenKeyboard();
}

TEST(PageArgs, APageReadsOnlyTheStructItWasOpenedWith) {
    EXPECT_EQ(page::ArgsAs<NumberArgs>(page::MakeArgs(NumberArgs{5})).id, 5);
    EXPECT_EQ(page::ArgsAs<NumberArgs>(QVariant(5)).id, 0) << "something else reads as the defaults";
    EXPECT_EQ(page::ArgsAs<NumberArgs>({}).id, 0);
}

class TouchButtons : public support::Harness {
  protected:
    void SetUp() override {
        support::Harness::SetUp();
        host.resize(400, 300);
        button = ui::MakeTouchButton(&host, "imgGo", "lblGo", {50, 50, 120, 60}, ui::TextLook(18));
        other = new QLabel(&host);
        ShowActive(&host);
    }
    static void Press(QWidget* w, QPoint at) { QTest::mousePress(w, Qt::LeftButton, {}, at); }
    static void Release(QWidget* w, QPoint at) { QTest::mouseRelease(w, Qt::LeftButton, {}, at); }
    QWidget host;
    ui::TouchButton* button = nullptr;
    QLabel* other = nullptr;
};

TEST_F(TouchButtons, AReleaseInsideClicksAndAReleaseOutsideDoesNothing) {
    int clicks = 0;
    button->OnClick([&] { ++clicks; });
    Press(button->Caption(), {10, 10});
    Release(button->Caption(), {500, 10});
    EXPECT_EQ(clicks, 0);
    Press(button->Caption(), {10, 10});
    Release(button->Caption(), {20, 20});
    Press(button->Picture(), {10, 10});
    Release(button->Picture(), {20, 20});
    EXPECT_EQ(clicks, 2);
}

TEST_F(TouchButtons, WhileItsHandlerWaitsTheButtonAndItsControlsTakeNoTouch) {
    button->DisableWhileRunning({other});
    int clicks = 0;
    bool disabledMeanwhile = false;
    button->OnClick([&] {
        ++clicks;
        disabledMeanwhile =
            !button->Picture()->isEnabled() && !button->Caption()->isEnabled() && !other->isEnabled();
        // A second touch while the first one's work waits.
        Click(button->Caption());
    });
    Click(button->Picture());
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(disabledMeanwhile);
    EXPECT_TRUE(button->Picture()->isEnabled());
    EXPECT_TRUE(other->isEnabled());
}

// A caption under its picture that only frames it: a touch on the caption
// frames the picture and clicks nothing (a caption lying over its picture
// passes the touch on, see TouchControls).
TEST_F(TouchButtons, ACaptionThatOnlyFramesItsPictureClicksNothing) {
    ui::SelectionFrame frame(&host, "shapeLeft", "shapeRight", "shapeTop", "shapeBottom");
    button->SetFrame(&frame);
    button->SetCaptionClicks(false);
    button->Caption()->setGeometry(40, 114, 140, 30);
    int clicks = 0;
    button->OnClick([&] { ++clicks; });
    for (QWidget* touched :
         {static_cast<QWidget*>(button->Caption()), static_cast<QWidget*>(button->Picture())}) {
        SCOPED_TRACE(touched->objectName().toStdString());
        Press(touched, {10, 10});
        EXPECT_TRUE(frame.IsShown()) << "pressing frames the picture";
        Release(touched, {20, 20});
        EXPECT_FALSE(frame.IsShown());
    }
    EXPECT_EQ(clicks, 1) << "only the picture clicked";
}

TEST_F(TouchButtons, APageThatClosesWhileTheHandlerWaitsIsNoFault) {
    auto* page = new QWidget;
    page->resize(300, 200);
    ui::TouchButton* b = ui::MakeTouchButton(page, "imgGo", "lblGo", {10, 10, 100, 40}, ui::TextLook(18));
    QPointer<ui::TouchButton> watched(b);
    ShowActive(page);
    b->OnClick([page] {
        page->deleteLater();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    Click(b->Caption());
    EXPECT_TRUE(watched.isNull());
}

} // namespace
