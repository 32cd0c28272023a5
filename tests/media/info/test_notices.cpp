// The notice page: reading marks read, "Make as Unread" clears it, delete,
// the arrows and an empty table.
#include "info_test.h"

#include "media/info/notices.h"

#include <QTreeWidget>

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
    void Choose(TfrmNotice& p, int row) {
        p.lsv->setCurrentItem(p.lsv->topLevelItem(row));
        p.lsvClick();
    }
};

TEST_F(Notices, ReadingMarksReadAndMakeAsUnreadClearsTheMark) {
    auto& p = Open<TfrmNotice>();
    ASSERT_EQ(p.lsv->topLevelItemCount(), 3);
    EXPECT_EQ(p.lsv->topLevelItem(0)->text(0), "Electricity Cut");
    EXPECT_EQ(p.lsv->topLevelItem(1)->text(2), "2");
    EXPECT_EQ(TfrmNotice::MarkOf(p.lsv->topLevelItem(0)), TfrmNotice::kUnread);
    EXPECT_EQ(TfrmNotice::MarkOf(p.lsv->topLevelItem(1)), TfrmNotice::kRead);

    Choose(p, 0);
    EXPECT_EQ(p.lblSubject->text(), "Electricity Cut");
    EXPECT_EQ(p.memoContent->toPlainText(), "Electricity cut will be on  8:00AM - 12:00AM ,March 29,2010");
    EXPECT_EQ(Statuses(), (QStringList{"1|1", "2|1", "3|0"}));
    EXPECT_EQ(TfrmNotice::MarkOf(p.lsv->topLevelItem(0)), TfrmNotice::kRead);

    Click(p.lblMakeAsUnread);
    EXPECT_EQ(Statuses(), (QStringList{"1|0", "2|1", "3|0"}));
    EXPECT_EQ(TfrmNotice::MarkOf(p.lsv->topLevelItem(0)), TfrmNotice::kUnread);
    EXPECT_EQ(p.lblSubject->text(), "Electricity Cut"); // the text stays
    // On an unread notice it changes nothing; reading again marks it again.
    Click(p.imgMakeAsUnread);
    EXPECT_EQ(Statuses(), (QStringList{"1|0", "2|1", "3|0"}));
    Choose(p, 0);
    EXPECT_EQ(Statuses(), (QStringList{"1|1", "2|1", "3|0"}));

    // Several lines show whole.
    Choose(p, 1);
    EXPECT_EQ(p.memoContent->toPlainText(), "Line one\nLine two");
}

TEST_F(Notices, ArrowsWrapAndShowTheNoticeReached) {
    auto& p = Open<TfrmNotice>();
    Click(p.imgPRE_Subject); // no selection: back starts from the last
    EXPECT_EQ(p.lblSubject->text(), "Pool");
    EXPECT_EQ(Statuses().last(), "3|1");
    Click(p.imgNext_Subject); // forward from the last: the first
    EXPECT_EQ(p.lblSubject->text(), "Electricity Cut");
    Click(p.imgPRE_Subject);
    EXPECT_EQ(p.lblSubject->text(), "Pool");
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
    EXPECT_EQ(p.lsv->topLevelItemCount(), 0);
    notifier.texts.clear();
    Click(p.imgNext_Subject);
    Click(p.imgPRE_Subject);
    Click(p.imgDelete);
    Click(p.imgMakeAsUnread);
    EXPECT_TRUE(notifier.texts.isEmpty());
    EXPECT_EQ(p.lsv->topLevelItemCount(), 0);
}

} // namespace
