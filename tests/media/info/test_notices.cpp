// The notice page: reading marks read, "Make as Unread" clears it, delete,
// the arrows, an empty table, and a database that refuses the writes.
#include "info_test.h"

#include "core/data/failure_note.h"
#include "core/page/record_list.h"
#include "media/info/notices.h"

#include <functional>

using namespace infotest;

namespace {

class Notices : public InfoTest {
  protected:
    void SetUp() override {
        InfoTest::SetUp();
        // The upgrade's own notice 1, and two more.
        Sql("insert into Community_Notice(ID,Subject,Content,Status) values(2,'Lift service','Line one\nLine "
            "two',1)");
        Sql("insert into Community_Notice(ID,Subject,Content,Status) values(3,'Pool','Closed',0)");
    }
    QStringList Statuses() const { return Rows("Community_Notice", {"ID", "Status"}, "ID"); }
    // A touch on the notice in that place (0 the first).
    void Choose(TfrmNotice& p, int row) { TouchCell(p.lsv, row + 1, TfrmNotice::kSubject); }
    static int MarkOf(const TfrmNotice& p, int id) { return p.notices->Mark(id); }
};

TEST_F(Notices, ReadingMarksReadAndMakeAsUnreadClearsTheMark) {
    auto& p = Open<TfrmNotice>();
    ASSERT_EQ(p.notices->Keys(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(GridRowTexts(p.lsv, 0, 3), (QStringList{"Subject", "Issued Date", "ID"}));
    EXPECT_EQ(ui::GridText(p.lsv, 1, TfrmNotice::kSubject), "Electricity Cut");
    EXPECT_EQ(ui::GridText(p.lsv, 2, TfrmNotice::kID), "2");
    EXPECT_EQ(MarkOf(p, 1), TfrmNotice::kUnread);
    EXPECT_EQ(MarkOf(p, 2), TfrmNotice::kRead);
    EXPECT_FALSE(p.lsv->item(1, TfrmNotice::kSubject)->icon().isNull());
    // Nothing is read before a touch.
    EXPECT_EQ(p.notices->ChosenKey(), std::nullopt);
    EXPECT_EQ(p.lblSubject->text(), "");

    Choose(p, 0);
    EXPECT_EQ(p.lblSubject->text(), "Electricity Cut");
    EXPECT_EQ(p.memoContent->toPlainText(), "Electricity cut will be on  8:00AM - 12:00AM ,March 29,2010");
    EXPECT_EQ(Statuses(), (QStringList{"1|1", "2|1", "3|0"}));
    EXPECT_EQ(MarkOf(p, 1), TfrmNotice::kRead);

    Click(p.lblMakeAsUnread);
    EXPECT_EQ(Statuses(), (QStringList{"1|0", "2|1", "3|0"}));
    EXPECT_EQ(MarkOf(p, 1), TfrmNotice::kUnread);
    EXPECT_EQ(p.lblSubject->text(), "Electricity Cut"); // the text stays
    // On an unread notice it changes nothing; reading again marks it again.
    Click(p.imgMakeAsUnread);
    EXPECT_EQ(Statuses(), (QStringList{"1|0", "2|1", "3|0"}));
    Choose(p, 0); // a touch on the chosen notice reads it again
    EXPECT_EQ(Statuses(), (QStringList{"1|1", "2|1", "3|0"}));
    EXPECT_EQ(MarkOf(p, 1), TfrmNotice::kRead);

    // Several lines show whole.
    Choose(p, 1);
    EXPECT_EQ(p.memoContent->toPlainText(), "Line one\nLine two");
}

TEST_F(Notices, ArrowsWrapAndShowTheNoticeReached) {
    struct Case {
        const char* what;
        bool back;
        QStringList subjects; // after each of three touches
    };
    const Case cases[] = {
        {"back from no choice starts at the last and wraps",
         true,
         {"Pool", "Lift service", "Electricity Cut"}},
        {"forward from no choice starts at the first", false, {"Electricity Cut", "Lift service", "Pool"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& p = Open<TfrmNotice>();
        for (const QString& subject : c.subjects) {
            Click(c.back ? p.imgPRE_Subject : p.imgNext_Subject);
            EXPECT_EQ(p.lblSubject->text(), subject);
            EXPECT_EQ(p.notices->ChosenName(), subject);
        }
        EXPECT_EQ(Statuses(), (QStringList{"1|1", "2|1", "3|1"}));
        Click(c.back ? p.imgPRE_Subject : p.imgNext_Subject); // and round again
        EXPECT_EQ(p.lblSubject->text(), c.back ? "Pool" : "Electricity Cut");
    }
}

TEST_F(Notices, AfterADeleteNoNoticeIsChosenAndTheMarksStayWithTheirNotices) {
    auto& p = Open<TfrmNotice>();
    Choose(p, 1); // Lift service, read
    notifier.answer = ui::kIdYes;
    Click(p.imgDelete);
    EXPECT_EQ(notifier.texts, QStringList{"Are you sure you want to delete current notice?(Lift service)"});
    EXPECT_EQ(Statuses(), (QStringList{"1|0", "3|0"}));
    // The read mark of the deleted row does not pass to the notice now in
    // its place.
    ASSERT_EQ(p.notices->Keys(), (std::vector<int>{1, 3}));
    EXPECT_EQ(MarkOf(p, 3), TfrmNotice::kUnread);
    EXPECT_EQ(MarkOf(p, 1), TfrmNotice::kUnread);
    // The deleted notice is no longer shown, and no notice is chosen:
    // another delete asks nothing and deletes nothing, and Make as Unread
    // does nothing.
    EXPECT_EQ(p.lblSubject->text(), "");
    EXPECT_EQ(p.memoContent->toPlainText(), "");
    EXPECT_EQ(p.notices->ChosenKey(), std::nullopt);
    notifier.texts.clear();
    Click(p.imgDelete);
    Click(p.imgMakeAsUnread);
    EXPECT_TRUE(notifier.texts.isEmpty());
    EXPECT_EQ(Statuses(), (QStringList{"1|0", "3|0"}));
    // The next notice read is the one touched, and its delete names it.
    Choose(p, 1);
    EXPECT_EQ(p.lblSubject->text(), "Pool");
    EXPECT_EQ(MarkOf(p, 3), TfrmNotice::kRead);
    notifier.answer = ui::kIdNo;
    Click(p.imgDelete);
    EXPECT_EQ(notifier.texts, QStringList{"Are you sure you want to delete current notice?(Pool)"});
    EXPECT_EQ(p.lblSubject->text(), "Pool") << "a notice not deleted stays shown";
    EXPECT_EQ(p.memoContent->toPlainText(), "Closed");
}

TEST_F(Notices, DeleteAsksAndAnEmptyListDoesNothing) {
    auto& p = Open<TfrmNotice>();
    Click(p.imgDelete); // nothing chosen
    EXPECT_TRUE(notifier.texts.isEmpty());
    Choose(p, 2);
    notifier.answer = ui::kIdNo;
    Click(p.imgDelete);
    EXPECT_EQ(notifier.texts, QStringList{"Are you sure you want to delete current notice?(Pool)"});
    EXPECT_EQ(Statuses().size(), 3);
    notifier.answer = ui::kIdYes;
    for (int row : {2, 1, 0}) {
        Choose(p, row);
        Click(p.imgDelete);
    }
    EXPECT_TRUE(Statuses().isEmpty());
    EXPECT_EQ(p.notices->Count(), 0);
    notifier.texts.clear();
    Click(p.imgNext_Subject);
    Click(p.imgPRE_Subject);
    Click(p.imgDelete);
    Click(p.imgMakeAsUnread);
    EXPECT_TRUE(notifier.texts.isEmpty());
    EXPECT_EQ(p.notices->Count(), 0);
}

// On a database that refuses every change, reading a notice (a touch, an
// arrow) shows it and leaves its unread mark without a word: the mark is a
// side effect of reading, only logged, and tells no failure watch around it.
// Make as Unread and Delete, which the user asked for, say why they failed.
TEST_F(Notices, OnADatabaseThatRefusesReadingSaysNothingAndTheWritesAskedForSayWhy) {
    struct Case {
        const char* name;
        std::function<void(TfrmNotice&)> touch;
        const char* subject; // shown afterwards
        const char* said;    // the memo box afterwards
    };
    const Case cases[] = {
        {"a touch on a notice", [this](TfrmNotice& p) { Choose(p, 0); }, "Electricity Cut", ""},
        {"an arrow", [](TfrmNotice& p) { Click(p.imgNext_Subject); }, "Electricity Cut", ""},
        {"make as unread",
         [this](TfrmNotice& p) {
             Choose(p, 1); // Lift service, read
             Click(p.lblMakeAsUnread);
         },
         "Lift service", "1.The notice could not be marked unread: attempt to write a readonly database"},
        {"delete",
         [this](TfrmNotice& p) {
             Choose(p, 1);
             Click(p.imgDelete);
         },
         "Lift service", "1.The delete failed: attempt to write a readonly database"},
    };
    notifier.answer = ui::kIdYes;
    const QStringList before = Statuses();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& p = Open<TfrmNotice>();
        Sql("pragma query_only=1");
        QString reason;
        {
            const data::FailureWatch watch;
            c.touch(p);
            reason = watch.Reason();
        }
        Sql("pragma query_only=0");
        EXPECT_EQ(p.lblSubject->text(), c.subject);
        EXPECT_EQ(p.memo->toPlainText().toStdString(), c.said);
        EXPECT_EQ(reason.isEmpty(), QString(c.said).isEmpty()) << reason.toStdString();
        EXPECT_EQ(Statuses(), before);
        EXPECT_EQ(p.notices->Keys(), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(MarkOf(p, 1), TfrmNotice::kUnread);
        EXPECT_EQ(MarkOf(p, 2), TfrmNotice::kRead);
    }
}

} // namespace
