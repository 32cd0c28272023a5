// The request pages, each of the four on its own tables: sending (a kind is
// needed), the list, and the rules of cancelling; and the community pages'
// writes on a full disk, each saying which action failed.
#include "info_test.h"

#include "core/page/record_list.h"
#include "media/info/notices.h"
#include "media/info/request_pages.h"
#include "media/info/request_store.h"
#include "tests/support/full_disk.h"

#include <QComboBox>
#include <functional>

using namespace infotest;

namespace {

class Requests : public InfoTest {
  protected:
    template <class P> void SendAndCancel();
    // A request page with its first kind chosen, and the request in that
    // place of the log (none for 0).
    template <class P> P& OpenWithKind(int row) {
        auto& p = Open<P>();
        p.cbo->setCurrentIndex(0);
        if (row > 0) TouchCell(p.lsv, row, TfrmRequests::kKind);
        return p;
    }
    QStringList Log(const info::RequestTables& t) const {
        return Rows(QString::fromLatin1(t.log), {"ID", "ServiceID", "StatusID"}, "ID");
    }
};

template <class P> void Requests::SendAndCancel() {
    const info::RequestTables& t = P::kMember.tables;
    SCOPED_TRACE(t.log);
    auto& p = Open<P>();
    EXPECT_EQ(ui::GridText(p.lsv, 0, TfrmRequests::kKind), QString::fromLatin1(P::kMember.kindCaption));
    ASSERT_GT(p.cbo->count(), 1);
    EXPECT_EQ(p.cbo->currentIndex(), -1);

    // Nothing chosen: refused with a memo line, nothing stored.
    Click(p.imgSendRequest);
    EXPECT_EQ(MemoTop(p.memo), "1.Please select what you want to request.");
    EXPECT_TRUE(Log(t).isEmpty());
    // Cancelling with an empty list does nothing.
    Click(p.imgCancelRequest);
    EXPECT_EQ(p.memo->toPlainText().count('\n'), 0);

    // The kind arrows wrap: back from no choice is the last kind.
    Click(p.imgPRE1);
    EXPECT_EQ(p.cbo->currentIndex(), p.cbo->count() - 1);
    Click(p.imgNext1);
    EXPECT_EQ(p.cbo->currentIndex(), 0);
    const int firstKind = p.cbo->currentData().toInt();
    Click(p.lblSendRequest);
    Click(p.imgNext1);
    Click(p.imgSendRequest);
    ASSERT_EQ(Log(t).size(), 2);
    EXPECT_EQ(Log(t).first(), QStringLiteral("1|%1|3").arg(firstKind));
    // Newest first, with the status name of 3 and no remark.
    ASSERT_EQ(p.requests->Keys(), (std::vector<int>{2, 1}));
    EXPECT_EQ(GridRowTexts(p.lsv, 1, 6),
              (QStringList{p.cbo->currentText(), ui::GridText(p.lsv, 1, 2), "Waiting", "", "2", "3"}));
    auto text = [&p](int id, int column) { return p.requests->Text(id, column); };

    // No row chosen after the list was read: the memo line.
    Click(p.imgCancelRequest);
    EXPECT_EQ(MemoTop(p.memo), "2.Please select the request you want to cancel");

    TouchCell(p.lsv, 1, TfrmRequests::kTime);
    for (const int answer : {ui::kIdNo, ui::kIdCancel}) {
        notifier.answer = answer;
        Click(p.imgCancelRequest);
    }
    EXPECT_EQ(Log(t).last(), QStringLiteral("2|%1|3").arg(p.cbo->currentData().toInt()));
    notifier.answer = ui::kIdYes;
    notifier.texts.clear();
    Click(p.lblCancelRequest);
    EXPECT_EQ(notifier.texts,
              QStringList{"Are you sure you want to cancel the request (" + p.cbo->currentText() + ")?"});
    EXPECT_TRUE(Log(t).last().endsWith("|1"));
    EXPECT_EQ(text(2, TfrmRequests::kStatus), "Cancelled");
    EXPECT_EQ(text(2, TfrmRequests::kStatusID), "1");
    EXPECT_EQ(p.requests->ChosenKey(), 2);
    // Once cancelled, a second cancel asks nothing.
    notifier.texts.clear();
    Click(p.imgCancelRequest);
    EXPECT_TRUE(notifier.texts.isEmpty());

    // A cancel that fails (the row went meanwhile) leaves the row as it was.
    Click(p.imgNext2);
    ASSERT_EQ(p.requests->ChosenKey(), 1);
    Sql(QStringLiteral("delete from %1 where ID=1").arg(t.log));
    Click(p.imgCancelRequest);
    EXPECT_EQ(text(1, TfrmRequests::kStatus), "Waiting");
    EXPECT_EQ(text(1, TfrmRequests::kStatusID), "3");
}

TEST_F(Requests, Service) {
    SendAndCancel<TfrmService>();
}
TEST_F(Requests, Reservation) {
    SendAndCancel<TfrmReservation>();
}
TEST_F(Requests, Maintenance) {
    SendAndCancel<TfrmMaintenance>();
}
TEST_F(Requests, Lessons) {
    SendAndCancel<TfrmLessonsSchedules>();
}

TEST_F(Requests, ARequestChosenBeforeASendIsNotTakenByItsOldPlace) {
    auto& p = Open<TfrmService>();
    const info::RequestTables& t = TfrmService::kMember.tables;
    p.cbo->setCurrentIndex(0);
    Click(p.imgSendRequest);
    p.cbo->setCurrentIndex(1);
    Click(p.imgSendRequest);
    const QString older = ui::GridText(p.lsv, 2, TfrmRequests::kKind);
    // The request in the first place is chosen, then a send puts a new one
    // there: the list is read anew and no request is chosen.
    TouchCell(p.lsv, 1, TfrmRequests::kKind);
    ASSERT_EQ(p.requests->ChosenKey(), 2);
    Click(p.imgSendRequest);
    ASSERT_EQ(p.requests->Keys(), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(p.requests->ChosenKey(), std::nullopt);
    notifier.answer = ui::kIdYes;
    Click(p.imgCancelRequest);
    EXPECT_TRUE(notifier.texts.isEmpty());
    EXPECT_EQ(MemoTop(p.memo), "1.Please select the request you want to cancel");
    // The arrows start at the ends and go round; the question names the
    // request reached, and that one is cancelled.
    Click(p.imgPRE2);
    EXPECT_EQ(p.requests->ChosenKey(), 1);
    Click(p.imgNext2);
    EXPECT_EQ(p.requests->ChosenKey(), 3);
    Click(p.imgPRE2);
    Click(p.imgCancelRequest);
    EXPECT_EQ(notifier.texts, QStringList{"Are you sure you want to cancel the request (" + older + ")?"});
    const int first = p.cbo->itemData(0).toInt(), second = p.cbo->itemData(1).toInt();
    EXPECT_EQ(Log(t), (QStringList{QStringLiteral("1|%1|1").arg(first), QStringLiteral("2|%1|3").arg(second),
                                   QStringLiteral("3|%1|3").arg(second)}));
    EXPECT_EQ(p.requests->Text(1, TfrmRequests::kStatus), "Cancelled");
}

TEST_F(Requests, StoreRefusesUnknownKindsAndListsOnlyKnownOnes) {
    const QSqlDatabase db = PanelDb();
    EXPECT_FALSE(info::InsertRequest(db, info::kServiceTables, 0));
    EXPECT_FALSE(info::InsertRequest(db, info::kServiceTables, 99));
    Sql("insert into Community_Service_Log_Of_Request(ServiceID,StatusID,Remark) values(42,2,'from "
        "outside')");
    Sql("insert into Community_Service_Log_Of_Request(ServiceID,StatusID,Remark) values(1,2,'done')");
    const auto requests = info::ReadRequests(db, info::kServiceTables);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Kind, "Gardening");
    EXPECT_EQ(requests[0].Remark, "done");
    EXPECT_TRUE(info::CancelRequest(db, info::kServiceTables, 2));
    EXPECT_FALSE(info::CancelRequest(db, info::kServiceTables, 2));
    EXPECT_FALSE(info::CancelRequest(db, info::kServiceTables, 77));
}

// On a full disk each write a touch starts on the request and notice pages
// changes nothing and says, in the memo box, which action failed and why:
// a cancel is no save.
TEST_F(Requests, OnAFullDiskEachWriteSaysWhichActionFailed) {
    Sql("insert into Community_Service_Log_Of_Request(ServiceID,StatusID,Remark) values(1,3,'')");
    Sql("insert into Community_LessonsSchedules_Log_of_Request(ServiceID,StatusID,Remark) values(1,3,'')");
    Sql("insert into Community_Notice(ID,Subject,Content,Status) values(2,'Lift service','Closed',1)");
    struct Case {
        const char* name;
        std::function<page::Page&()> open; // the page, its row chosen
        std::function<void(page::Page&)> touch;
        const char* line;
    };
    const auto notice = [this]() -> page::Page& {
        auto& p = Open<TfrmNotice>();
        TouchCell(p.lsv, 2, TfrmNotice::kSubject); // Lift service, read
        return p;
    };
    const auto send = [](page::Page& p) { Click(static_cast<TfrmRequests&>(p).imgSendRequest); };
    const auto cancel = [](page::Page& p) { Click(static_cast<TfrmRequests&>(p).imgCancelRequest); };
    const Case cases[] = {
        {"SendService", [this]() -> page::Page& { return OpenWithKind<TfrmService>(0); }, send,
         "1.The request could not be sent: %1"},
        {"CancelService", [this]() -> page::Page& { return OpenWithKind<TfrmService>(1); }, cancel,
         "1.The cancel failed: %1"},
        {"CancelLesson", [this]() -> page::Page& { return OpenWithKind<TfrmLessonsSchedules>(1); }, cancel,
         "1.The cancel failed: %1"},
        {"MakeANoticeUnread", notice,
         [](page::Page& p) { Click(static_cast<TfrmNotice&>(p).imgMakeAsUnread); },
         "1.The notice could not be marked unread: %1"},
        {"DeleteANotice", notice, [](page::Page& p) { Click(static_cast<TfrmNotice&>(p).imgDelete); },
         "1.The delete failed: %1"},
    };
    const auto stored = [this] {
        return Rows("Community_Service_Log_Of_Request", {"ID", "ServiceID", "StatusID"}, "ID") +
               Rows("Community_LessonsSchedules_Log_of_Request", {"ID", "ServiceID", "StatusID"}, "ID") +
               Rows("Community_Notice", {"ID", "Status"}, "ID");
    };
    const QStringList before = stored();
    notifier.answer = ui::kIdYes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page::Page& p = c.open();
        auto* memo = p.findChild<QPlainTextEdit*>("memo");
        ASSERT_TRUE(memo);
        memo->clear();
        {
            const support::FullDisk full;
            c.touch(p);
        }
        // SQLite's words for a journal that cannot grow.
        EXPECT_EQ(MemoTop(memo).toStdString(), QString(c.line).arg("disk I/O error").toStdString());
        EXPECT_EQ(stored(), before);
        p.close();
    }
}

} // namespace
