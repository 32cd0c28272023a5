// The video page on a temporary library: the list pages and their counters,
// the start letters, the search (quotes and LIKE wildcards typed as text, the
// chosen sub-category), the "same time" position, the target machines ticked
// by touch, the send-out to several machines, the reported client state in
// words and the status timer around every wait, a touch made while a client
// is read (taken when the read ends), what became of a play sent out (the
// client's status read after "Sent and playing"), the preview of a video on
// its share (with the panel's libmpv player too); pictures of the page beside
// the test for looking at.
#include "media/video/library_page.h"
#include "media/video/video_browser_store.h"
#include "media/video/video_page.h"
#include "media/video/video_pages.h"
#include "tests/support/build_paths.h"

#include "core/data/upgrade.h"
#include "core/page/page_ids.h"
#include "core/page/record_list.h"
#include "core/ui/drawn_tabs.h"
#include "core/ui/form_layout.h"
#include "core/ui/language_files.h"
#include "core/ui/skin_colours.h"
#include "core/ui/touch_button.h"
#include "core/ui/ui_state.h"
#include "tests/support/harness.h"
#include "tests/support/touch.h"
#include "tools/skingen/skin_pictures.h"

#include "../../videoclient/vidalko_process.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <deque>
#include <map>
#include <optional>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

using media::Kind;
using media::ListMode;

namespace {

class FakePreview : public mediaplayer::VideoPlayer {
  public:
    void SetUrl(const QString& u) override { url = u; }
    QString Url() const override { return url; }
    void Play() override { state = 3; }
    void Pause() override { state = 2; }
    void Stop() override { state = 1; }
    void FastForward() override { state = 4; }
    void FastReverse() override { state = 5; }
    bool Playing() const override { return state == 3; }
    bool Stopped() const override { return state == 1; }
    void SetMute(bool m) override { muted = m; }
    bool Muted() const override { return muted; }
    void SetVolume(int v) override { volume = v; }
    int Volume() const override { return volume; }
    double Position() const override { return position; }
    double Duration() const override { return duration; }
    QWidget* View() const override { return nullptr; }
    QString url;
    int state = 1;
    bool muted = false;
    int volume = 40;
    double position = 0, duration = 0;
};

// The clients as the test scripts them; every request writes down whether
// the status timer ran and whether the page waited while it was made.
class FakeClients : public video::ClientLink {
  public:
    explicit FakeClients(TfrmVideo** page) : page_(page) {}
    bool SendItem(uint8_t s, uint8_t d, const video::ItemToSend& item, bool wait, bool retry) override {
        sent.push_back(item);
        return Note(QStringLiteral("send %1-%2").arg(s).arg(d), wait, retry);
    }
    bool Control(uint8_t s, uint8_t d, uint8_t code, uint8_t, uint8_t target, const QString& name, uint8_t,
                 bool wait, bool retry) override {
        return Note(QStringLiteral("control %1-%2 %3 %4 %5").arg(s).arg(d).arg(code).arg(target).arg(name),
                    wait, retry);
    }
    bool Status(uint8_t s, uint8_t d, bool wait, bool retry) override {
        const QString what = QStringLiteral("status %1-%2").arg(s).arg(d);
        auto scripted = reports.find(d);
        if (scripted == reports.end() || scripted->second.empty()) return Note(what, wait, retry);
        // The client's next report, shown as the bus's reply handler shows it.
        const std::optional<Report> report = scripted->second.front();
        scripted->second.pop_front();
        Note(what, wait, retry);
        if (report) (*page_)->ShowRemoteStatus(2, report->second, report->first, 0, 1, 0, 50);
        return report.has_value();
    }
    // Nothing waits: the client's next report comes later, from the event
    // loop, as the bus's reply handler shows it.
    void AskStatus(uint8_t s, uint8_t d) override {
        std::optional<Report> report;
        if (auto scripted = reports.find(d); scripted != reports.end() && !scripted->second.empty()) {
            report = scripted->second.front();
            scripted->second.pop_front();
        }
        Record(QStringLiteral("status %1-%2").arg(s).arg(d), false, false);
        if (!report) return;
        QMetaObject::invokeMethod(
            *page_,
            [page = page_, r = *report] { (*page)->ShowRemoteStatus(2, r.second, r.first, 0, 1, 0, 50); },
            Qt::QueuedConnection);
    }
    bool Repeat(uint8_t s, uint8_t d, uint8_t mode, bool wait, bool retry) override {
        return Note(QStringLiteral("repeat %1-%2 %3").arg(s).arg(d).arg(mode), wait, retry);
    }
    bool Volume(uint8_t s, uint8_t d, uint8_t mute, uint8_t volume, bool wait, bool retry) override {
        return Note(QStringLiteral("volume %1-%2 %3 %4").arg(s).arg(d).arg(mute).arg(volume), wait, retry);
    }
    bool Delete(uint8_t s, uint8_t d, const QString& name, uint8_t, bool wait, bool retry) override {
        return Note(QStringLiteral("delete %1-%2 %3").arg(s).arg(d).arg(name), wait, retry);
    }
    video::RemoteList ReadList(uint8_t s, uint8_t d, uint8_t type) override {
        video::RemoteList list;
        list.complete = Note(QStringLiteral("list %1-%2 %3").arg(s).arg(d).arg(type), true, true);
        list.names = type == 3 ? QStringList{"News"} : videos;
        return list;
    }

    struct Call {
        QString what;
        bool wait = false, retry = false;
        bool timerOn = false, waiting = false, sendEnabled = false;
    };
    std::vector<Call> calls;
    std::vector<video::ItemToSend> sent;
    // The client's video list as a read gives it.
    QStringList videos{"Clip one", "Clip two"};
    // The answers in order (true when the list runs out).
    std::vector<bool> answers;
    // Runs during the next request (whose call starts with duringCall, when
    // given), as the bus wait would run a timer or a touch.
    std::function<void()> during;
    QString duringCall;
    // What a client (by device) reports to its next status reads, in order:
    // a name and a play state, or no answer. Without reports it answers
    // as the answers say and reports nothing.
    using Report = std::pair<QString, int>;
    std::map<int, std::deque<std::optional<Report>>> reports;

  private:
    void Record(const QString& what, bool wait, bool retry) {
        TfrmVideo* p = *page_;
        calls.push_back({what, wait, retry, p->timerRead_Status_of_Remote_machine->isActive(), p->Waiting(),
                         p->btnSendAndPlay->Picture()->isEnabled()});
        // Once, during the first request of an action (of that call).
        if (during && what.startsWith(duringCall)) {
            duringCall.clear();
            std::exchange(during, nullptr)();
        }
    }
    bool Note(const QString& what, bool wait, bool retry) {
        Record(what, wait, retry);
        if (answers.empty()) return true;
        const bool answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    TfrmVideo** page_;
};

class VideoPageTest : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        OpenDatabases(Schema::Upgraded);
        QString error;
        ASSERT_TRUE(skingen::GenerateSkins(dir.path(), {0}, &error)) << error.toStdString();
        SkinState.BackgroundColor = 0x00B27021;
        RegisterVideoPages(registry);
        MediaSql("insert into Video_Category_def(ID,Remark) values(1,'Movies')");
        MediaSql("insert into Video_Category_def(ID,Remark) values(2,'Drama')");
        MediaSql("insert into Video_Category_RS(ParentID,CategoryID) values(0,1)");
        MediaSql("insert into Video_Category_RS(ParentID,CategoryID) values(1,2)");
        MediaSql("insert into Video_TargetMachine(Remark,subnetID,deviceID,OrderID) values('Hall',1,60,1)");
        MediaSql("insert into Video_TargetMachine(Remark,subnetID,deviceID,OrderID) values('Den',1,61,2)");
        MediaSql("delete from OnlineTV_Info");
        MediaSql("delete from Video_Info");
        MediaSql("insert into OnlineTV_Info(ID,TVName,StartLetter,URL,CategoryID) "
                 "values(1,'News','N','http://tv/news',0)");
    }
    void TearDown() override {
        bus::Hooks() = {};
        Harness::TearDown();
    }
    void AddVideo(int id, const QString& name, int folder = 1, const QString& director = {}) {
        MediaSql(
            "insert into Video_Info(VideoID,TypeID,CategoryID,VideoName,StartLetter,VideoNetPath,Director) "
            "values(?,0,?,?,?,?,?)",
            {id, folder, name, media::StartLetterOf(name), QStringLiteral("\\\\nas\\v\\%1.mp4").arg(id),
             director});
    }
    // Fifteen videos "V01" .. "V15".
    void AddFifteen() {
        for (int i = 1; i <= 15; ++i)
            AddVideo(i, QStringLiteral("V%1").arg(i, 2, 10, QLatin1Char('0')));
    }
    TfrmVideo& OpenPage() {
        TfrmVideo& p = Open<TfrmVideo>();
        page = &p;
        auto clients = std::make_unique<FakeClients>(&page);
        link = clients.get();
        p.SetClientLink(std::move(clients));
        auto preview = std::make_unique<FakePreview>();
        player = preview.get();
        p.SetPreviewPlayer(std::move(preview));
        return p;
    }
    // The share \\nas\v mounted on the data root's mnt/v, for the preview.
    void MountShare() {
        WriteFile("Video/Shares.ini", "[SharedFolders]\n\\\\nas\\v=" + Path("mnt/v").toUtf8() + "\n");
    }
    static QString MemoTop(const TfrmVideo& p) { return p.memo->toPlainText().section('\n', 0, 0); }
    // One tick of the status timer, and the replies to its reads that come
    // after it (a play's follow-up read waits for none).
    static void Tick(TfrmVideo& p) {
        p.StatusTimerTick();
        QCoreApplication::sendPostedEvents(&p, QEvent::MetaCall);
    }
    static QStringList Names(const TfrmVideo::LibraryTab& tab) {
        QStringList names;
        for (QLabel* l : tab.names)
            if (!l->isHidden()) names << l->text();
        return names;
    }
    TfrmVideo* page = nullptr;
    FakeClients* link = nullptr;
    FakePreview* player = nullptr;
};

// ---- Listing -------------------------------------------------------------------------

TEST_F(VideoPageTest, FifteenVideosPageBySevenAndWrapRound) {
    AddFifteen();
    TfrmVideo& p = OpenPage();
    EXPECT_EQ(p.video.counter->text(), "1 - 7 of 15");
    EXPECT_EQ(Names(p.video).first(), "V01");
    // The chosen name is drawn white, the others gold.
    EXPECT_EQ(p.video.names[0]->styleSheet(), "color: #ffffff");
    EXPECT_EQ(p.video.names[1]->styleSheet(), "color: #bf973c");
    const char* const pages[] = {"8 - 14 of 15", "15 - 15 of 15", "1 - 7 of 15"};
    for (const char* expected : pages) {
        emit p.video.nextPage->clicked();
        EXPECT_EQ(p.video.counter->text(), expected);
    }
    emit p.video.prevPage->clicked(); // from page 1 to page 3
    EXPECT_EQ(p.video.counter->text(), "15 - 15 of 15");
    EXPECT_EQ(Names(p.video), QStringList{"V15"});
    // The first name of a page is chosen: it is the item sent out.
    EXPECT_EQ(p.lblCurVideoName_sendout->text(), "V15");
    EXPECT_EQ(p.KeptUrl(), "\\\\nas\\v\\15.mp4");
    EXPECT_TRUE(p.video.prevPage->isVisibleTo(&p));
}

// Names from the library and the one a client reports it is showing are
// shown as they are: a name that looks like markup neither draws a picture
// nor grows its caption.
TEST_F(VideoPageTest, NamesFromTheLibraryAndAClientShowAsText) {
    const QString picture = QStringLiteral("<img src=x width=500>");
    AddVideo(1, picture);
    AddVideo(2, QStringLiteral("Plain"));
    TfrmVideo& p = OpenPage();
    QLabel* name = p.video.names[0];
    QLabel* chosen = p.lblCurVideoName_sendout;
    QLabel* watching = p.lblWatching_video_name_remote;
    QLabel* titled = p.lblVideoName;
    const QSize sizes[] = {name->size(), chosen->size(), watching->size(), titled->size()};
    EXPECT_EQ(Names(p.video).first(), picture);
    EXPECT_EQ(chosen->text(), picture);
    p.ShowRemoteStatus(0, 3, picture, 0, 1, 0, 35);
    EXPECT_EQ(watching->text(), picture);
    p.ShowVideoAbstract(1);
    EXPECT_EQ(titled->text(), picture);
    const QLabel* labels[] = {name, chosen, watching, titled};
    for (size_t i = 0; i < std::size(labels); ++i) {
        EXPECT_EQ(labels[i]->textFormat(), Qt::PlainText) << labels[i]->objectName().toStdString();
        EXPECT_EQ(labels[i]->size(), sizes[i]) << labels[i]->objectName().toStdString();
        EXPECT_LE(labels[i]->sizeHint().height(), 3 * labels[i]->fontMetrics().height())
            << labels[i]->objectName().toStdString();
    }
}

// A name holding a character that stands for a name in the page's lines
// ('%' the entry, '@' the machine) shows as it is: each name fills its own
// place once (Play selection of "Live @ Park" said the machine's name in
// place of the "@"), in the Monitor's lines and its delete question, and a
// machine's name in the target list keeps a "%2" of its own.
TEST_F(VideoPageTest, NamesHoldingTheLinesPlaceholdersShowAsTheyAre) {
    MediaSql("update Video_TargetMachine set Remark='Hall %2 @' where deviceID=60");
    TfrmVideo& p = OpenPage();
    EXPECT_EQ(ui::GridText(p.lsvTarget, 1, 1).toStdString(), "Hall %2 @ (1-60)");
    link->videos = {"Live @ Park", "50 % off"};
    p.cboTarget_machine_Remote->setCurrentIndex(0);
    p.cboTarget_machine_RemoteClick(0);
    p.pageCenter->setCurrentIndex(2);
    p.pageList_of_monitor->setCurrentIndex(0);
    for (int row = 1; row <= 2; ++row) {
        const QString entry = link->videos.at(row - 1);
        SCOPED_TRACE(entry.toStdString());
        TouchCell(p.lstVideo_remote->Grid(), row, 1);
        ASSERT_EQ(p.lstVideo_remote->ChosenName(), entry);
        p.btnPlaySelected->Click();
        EXPECT_EQ(MemoTop(p).section('.', 1).toStdString(),
                  "'" + entry.toStdString() + "' plays on Hall %2 @");
        notifier.answer = ui::kIdNo;
        p.btnDelete_remote->Click();
        EXPECT_EQ(notifier.texts.last().toStdString(),
                  "Delete '" + entry.toStdString() + "' from the machine's list?");
    }
}

TEST_F(VideoPageTest, AnEmptyListShowsZeroCountersAndNoArrows) {
    MediaSql("delete from OnlineTV_Info");
    TfrmVideo& p = OpenPage();
    EXPECT_EQ(p.video.counter->text(), "0 - 0 of 0");
    EXPECT_EQ(p.online.counter->text(), "0-0 of 0");
    EXPECT_FALSE(p.video.nextPage->isVisibleTo(&p));
    EXPECT_FALSE(p.online.prevPage->isVisibleTo(&p));
    EXPECT_TRUE(p.lblCurVideoName_sendout->text().isEmpty());
}

TEST_F(VideoPageTest, LettersListByNameOrByStoredLetterAndPagesWrap) {
    AddVideo(1, "Alpha");
    AddVideo(2, "beta");
    AddVideo(3, "Bravo");
    AddVideo(4, "Charlie");
    MediaSql("update Video_Info set StartLetter='B' where VideoID=4"); // filed under B by hand
    MediaSql("update Video_Info set StartLetter='X' where VideoID=2"); // and beta under X
    TfrmVideo& p = OpenPage();
    ASSERT_EQ(p.video.letters[1]->text(), "B");
    const int language = LanguageFiles.LanguageID;
    LanguageFiles.LanguageID = 1; // names compared from their start, as the database compares
    p.ChooseLetter(p.video, 1);
    EXPECT_EQ(Names(p.video), QStringList({"beta", "Bravo"}));
    EXPECT_EQ(p.video.mode, ListMode::Letter);
    LanguageFiles.LanguageID = 2; // the stored start letter
    p.ChooseLetter(p.video, 1);
    EXPECT_EQ(Names(p.video), QStringList({"Bravo", "Charlie"}));
    LanguageFiles.LanguageID = language;
    // The online-TV tab keeps its own mode.
    EXPECT_EQ(p.online.mode, ListMode::All);

    p.ShowLetters(p.video, 5);
    emit p.video.nextLetter->clicked();
    EXPECT_EQ(p.video.letterPage, 1);
    EXPECT_EQ(p.video.letters[0]->text(), "A");
    emit p.video.prevLetter->clicked();
    EXPECT_EQ(p.video.letterPage, 5);
}

TEST_F(VideoPageTest, SearchMatchesQuotesAndWildcardsAsTyped) {
    AddVideo(1, "Bob's Diner");
    AddVideo(2, "100% Pure");
    AddVideo(3, "1000 Pure"); // % must not match "0"
    AddVideo(4, "snake_case");
    AddVideo(5, "snakeXcase"); // _ must not match "X"
    AddVideo(6, "Back\\slash");
    AddVideo(7, "Plain", 2, "Bob's Brother"); // in the sub-folder, found by its director
    TfrmVideo& p = OpenPage();
    struct Case {
        const char* text;
        QStringList found;
    };
    const Case cases[] = {
        {"Bob's", {"Bob's Diner", "Plain"}},
        {"0%", {"100% Pure"}},
        {"e_c", {"snake_case"}},
        {"k\\s", {"Back\\slash"}},
        {"'; drop table Video_Info; --", {}},
    };
    for (const Case& c : cases) {
        p.BySearchClick(p.video);
        p.video.search->setText(QString::fromUtf8(c.text));
        p.SearchClick(p.video);
        EXPECT_EQ(Names(p.video), c.found) << c.text;
        EXPECT_EQ(p.video.mode, ListMode::Search);
        EXPECT_TRUE(p.video.conditionPanel->isVisibleTo(&p));
    }
    EXPECT_EQ(MediaRows("Video_Info", {"VideoID"}, "VideoID").size(), 7);

    // A category alone: its videos and its sub-folders' videos.
    p.BySearchClick(p.video);
    p.video.search->clear();
    p.video.category->setCurrentText("Movies");
    p.CategoryClick(p.video);
    EXPECT_TRUE(p.video.subCategory->isVisibleTo(&p));
    p.SearchClick(p.video);
    EXPECT_EQ(p.video.counter->text(), "1 - 7 of 7");
    EXPECT_TRUE(p.video.conditionCaption->text().contains("Movies"));

    // A chosen sub-category narrows the search to that folder.
    p.BySearchClick(p.video);
    p.CategoryClick(p.video);
    p.video.subCategory->setCurrentText("Drama");
    p.SearchClick(p.video);
    EXPECT_EQ(Names(p.video), QStringList{"Plain"});
    EXPECT_TRUE(p.video.conditionCaption->text().contains("Drama"));
}

TEST_F(VideoPageTest, AfterTheLibraryChangedASearchTabShowsAll) {
    AddFifteen();
    TfrmVideo& p = OpenPage();
    p.BySearchClick(p.video);
    p.video.search->setText("V1");
    p.SearchClick(p.video);
    EXPECT_EQ(p.video.counter->text(), "1 - 6 of 6");
    p.ReloadLibrary();
    EXPECT_EQ(p.video.counter->text(), "1 - 7 of 15");
    EXPECT_EQ(p.video.mode, ListMode::All);
    EXPECT_TRUE(p.video.conditionCaption->text().isEmpty());
    EXPECT_FALSE(p.video.conditionPanel->isVisibleTo(&p));
}

// ---- Send-out ------------------------------------------------------------------------

TEST(SameTime, PositionsRoundAsTheClientsExpect) {
    struct Case {
        double at;
        int action, sent;
    };
    const Case cases[] = {{12.3, 2, 13}, {12.3, 3, 14}, {12.7, 2, 13}, {12.0, 2, 13}, {12.5, 2, 12},
                          {13.5, 2, 14}, {59.2, 3, 61}, {59.2, 2, 60}, {60.0, 3, 62}, {0.0, 100, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(media::SameTimePosition(c.at, c.action), c.sent) << c.at << " action " << c.action;
}

TEST_F(VideoPageTest, SendingStopsAtTheFirstFailingMachine) {
    AddVideo(1, "Clip");
    TfrmVideo& p = OpenPage();
    p.btnSelectAll->Click();
    p.chkSameTime->setChecked(true);
    player->position = 59.2;
    link->answers = {false, true};
    p.SendOutClick(3);
    ASSERT_EQ(link->calls.size(), 1u);
    EXPECT_EQ(link->calls[0].what, "send 1-60");
    EXPECT_TRUE(link->calls[0].wait && link->calls[0].retry);
    EXPECT_EQ(link->sent[0].Position, 61u);
    EXPECT_EQ(link->sent[0].Name, "Clip");
    EXPECT_TRUE(p.memo->toPlainText().contains("(Hall)"));
    EXPECT_FALSE(p.memo->toPlainText().contains("(Den)"));

    // Both answer: both get it, in list order.
    link->calls.clear();
    p.SendOutClick(2);
    ASSERT_EQ(link->calls.size(), 2u);
    EXPECT_EQ(link->calls[1].what, "send 1-61");
    EXPECT_EQ(link->sent.back().Position, 60u);
}

// Where a touch lands: the centre of a row's check box, or the row's text.
QPoint CheckBoxCentre(QTableWidget* grid, int row) {
    QTableWidgetItem* item = grid->item(row, 1);
    QStyleOptionViewItem option;
    option.initFrom(grid->viewport());
    option.rect = grid->visualItemRect(item);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = item->text();
    option.font = grid->font();
    option.fontMetrics = QFontMetrics(grid->font());
    return grid->style()
        ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, grid->viewport())
        .center();
}

TEST_F(VideoPageTest, ATouchOnATargetsBoxOrRowTicksItOnceAndTheSendOutReachesIt) {
    AddVideo(1, "Clip");
    TfrmVideo& p = OpenPage();
    QTableWidget* list = p.lsvTarget;
    struct Case {
        const char* where;
        int row;
        bool onBox;
    };
    const std::vector<int> machines = p.targets->Keys();
    ASSERT_EQ(machines.size(), 2u);
    for (const Case c : {Case{"box", 1, true}, Case{"row", 2, false}}) {
        const int machine = machines[size_t(c.row - 1)];
        const QRect rect = list->visualItemRect(list->item(c.row, 1));
        const QPoint at =
            c.onBox ? CheckBoxCentre(list, c.row) : QPoint(rect.right() - 20, rect.center().y());
        ASSERT_TRUE(rect.contains(at)) << c.where;
        // The touch goes to the widget under the point, as the screen's would.
        const QPoint global = list->viewport()->mapToGlobal(at);
        QWidget* under = p.childAt(p.mapFromGlobal(global));
        ASSERT_EQ(under, list->viewport()) << c.where;
        Click(under, under->mapFromGlobal(global));
        EXPECT_TRUE(p.targets->IsTicked(machine)) << c.where;
        // A second touch unticks it, a third ticks it again.
        Click(under, under->mapFromGlobal(global));
        EXPECT_FALSE(p.targets->IsTicked(machine)) << c.where;
        Click(under, under->mapFromGlobal(global));
        EXPECT_TRUE(p.targets->IsTicked(machine)) << c.where;
    }
    p.SendOutClick(3);
    ASSERT_EQ(link->calls.size(), 2u);
    EXPECT_EQ(link->calls[0].what, "send 1-60");
    EXPECT_EQ(link->calls[1].what, "send 1-61");
}

// More machines than the list shows (a scroll bar beside them): a touch on
// one ticks it and leaves the list where it was, its header and the marks of
// its ticks whole.
TEST_F(VideoPageTest, ATouchOnAMachineOfAListThatScrollsLeavesTheListInPlace) {
    for (int i = 3; i <= 8; ++i)
        MediaSql("insert into Video_TargetMachine(Remark,subnetID,deviceID,OrderID) values(?,1,?,?)",
                 {QStringLiteral("Bedroom %1").arg(i - 2), 59 + i, i});
    AddVideo(1, "Clip");
    TfrmVideo& p = OpenPage();
    QTableWidget* list = p.lsvTarget;
    ASSERT_EQ(p.targets->Count(), 8);
    ASSERT_TRUE(Until([list] { return list->verticalScrollBar()->isVisible(); })) << "more than fit";
    const QRect cell = list->visualRect(list->model()->index(2, 1));
    support::TouchAt(&p, list->viewport()->mapTo(&p, cell.center()));
    EXPECT_EQ(p.targets->TickedKeys(), std::vector<int>{p.targets->Keys().at(1)});
    // A moment after a touch the view brings the touched cell into view:
    // that, asked at once.
    ASSERT_EQ(list->currentRow(), 2);
    list->scrollTo(list->currentIndex());
    EXPECT_EQ(list->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(list->visualRect(list->model()->index(0, 1)).left(), 0) << "the header starts whole";
    EXPECT_LE(list->horizontalHeader()->length(), list->viewport()->width()) << "nothing under the bar";
    SaveScreenshot(&p, support::BuildPath(VIDEO_ARTIFACT_DIR), "video_page_targets_touched.png");
}

TEST_F(VideoPageTest, StopGoesOutWithoutAPathAndQueueDoesNot) {
    AddVideo(1, "Clip");
    MediaSql("update Video_Info set VideoNetPath='' where VideoID=1");
    TfrmVideo& p = OpenPage();
    p.targets->SetTicked(p.targets->Keys().at(0), true);
    p.SendOutClick(100);
    EXPECT_TRUE(link->calls.empty());
    EXPECT_TRUE(p.memo->toPlainText().contains("no path"));
    p.SendOutClick(1);
    EXPECT_EQ(link->calls.size(), 1u);
    // No checked machine: nothing goes out.
    p.targets->SetTicked(p.targets->Keys().at(0), false);
    p.SendOutClick(1);
    EXPECT_EQ(link->calls.size(), 1u);
}

// ---- The reported state --------------------------------------------------------------

TEST_F(VideoPageTest, ShowRemoteStatusTable) {
    // The shipped texts name the client's play states.
    CreateLanguageFiles();
    ASSERT_TRUE(ui::OpenLanguageFilesByName(QStringLiteral("English.ini")));
    TfrmVideo& p = OpenPage();
    p.pageCenter->setCurrentIndex(2);
    struct Case {
        int repeat, state;
        const char* name;
        int type, volumeValid, mute, volume;
        QRadioButton* TfrmVideo::*checked;
        const char* typeNote;
        bool pauseShown, repeatShown, barEnabled;
        int bar;
    };
    const Case cases[] = {
        {0, 3, "Clip", 0, 1, 0, 35, &TfrmVideo::rdoRepeat_Off, "Video", true, true, true, 35},
        {2, 1, "Clip", 0, 1, 1, 80, &TfrmVideo::rdoRepeat_video_list, "Video", false, true, false, 35},
        {1, 3, "News", 3, 0, 0, 90, &TfrmVideo::rdoRepeat_one_video, "Online TV", false, false, false, 35},
        {7, 1, "", 5, 1, 0, 20, &TfrmVideo::rdoRepeat_one_video, "", false, true, true, 20},
    };
    for (const Case& c : cases) {
        p.ShowRemoteStatus(c.repeat, c.state, c.name, c.type, c.volumeValid, c.mute, c.volume);
        const std::string at = std::string("state ") + c.name + " " + std::to_string(c.type);
        EXPECT_TRUE((p.*c.checked)->isChecked()) << at;
        EXPECT_EQ(p.lblWatching_video_name_remote->text(), c.name) << at;
        EXPECT_EQ(p.lblPlayState_remote->text(), c.state == 1 ? "Stopped" : "Playing") << at;
        EXPECT_EQ(p.lblTypeNote->text(), c.typeNote) << at;
        EXPECT_EQ(p.btnPause_Remote->Picture()->isVisibleTo(&p), c.pauseShown) << at;
        EXPECT_EQ(p.btnFastForward_remote->Picture()->isVisibleTo(&p), c.pauseShown) << at;
        EXPECT_EQ(p.grpRepeat->isVisibleTo(&p), c.repeatShown) << at;
        EXPECT_EQ(p.scrVOL->isEnabled(), c.barEnabled) << at;
        EXPECT_EQ(p.scrVOL->value(), c.bar) << at;
    }
    // A reported volume is never sent back.
    EXPECT_TRUE(link->calls.empty());

    const std::pair<int, const char*> states[] = {
        {0, "Unknown"},      {1, "Stopped"},   {2, "Paused"},   {3, "Playing"},     {4, "Fast forward"},
        {5, "Fast reverse"}, {6, "Buffering"}, {7, "Waiting"},  {8, "Media ended"}, {9, "Transitioning"},
        {10, "Ready"},       {11, "Unknown"},  {200, "Unknown"}};
    for (const auto& [state, words] : states) {
        p.ShowRemoteStatus(0, state, "Clip", 0, 0, 0, 0);
        EXPECT_EQ(p.lblPlayState_remote->text(), words) << state;
    }
}

// ---- One request at a time, and the status timer -----------------------------------

TEST_F(VideoPageTest, TheStatusTimerIsOffDuringEveryWaitAndOnAgainOnEveryPath) {
    AddVideo(1, "Clip");
    TfrmVideo& p = OpenPage();
    p.btnSelectAll->Click();
    p.cboTarget_machine_Remote->setCurrentIndex(0);
    p.cboTarget_machine_RemoteClick(0);
    notifier.answer = ui::kIdYes; // the delete question
    const std::pair<const char*, std::function<void()>> actions[] = {
        {"send and play", [&] { p.SendOutClick(3); }},
        {"send and queue", [&] { p.SendOutClick(100); }},
        {"stop", [&] { p.SendOutClick(1); }},
        {"refresh", [&] { p.RefreshRemoteLists(true); }},
        {"play", [&] { p.RemoteTransport(3); }},
        {"next", [&] { p.RemoteTransport(102); }},
        {"play selection",
         [&] {
             p.lstVideo_remote->ChooseFirst();
             p.PlaySelectionClick();
         }},
        {"repeat", [&] { p.imgChangeRepeatClick(); }},
        {"mute", [&] { p.imgIsMuteClick(); }},
        {"delete",
         [&] {
             p.lstVideo_remote->ChooseFirst();
             p.DeleteRemoteClick();
         }},
        {"status",
         [&] {
             p.pageCenter->setCurrentIndex(2);
             p.StatusTimerTick();
         }},
    };
    // A precise timer: a coarse one may come up to 5 % (100 ms) early.
    EXPECT_EQ(p.timerRead_Status_of_Remote_machine->timerType(), Qt::PreciseTimer);
    EXPECT_EQ(p.timerRead_Status_of_Remote_machine->interval(), 2000);
    for (bool answer : {true, false}) {
        for (const auto& [name, action] : actions) {
            link->calls.clear();
            link->answers = std::vector<bool>(8, answer);
            // A touch on another client control during the wait starts no
            // request of its own: it is taken once the wait has ended.
            int nested = 0;
            link->during = [&] {
                const size_t before = link->calls.size();
                p.SendOutClick(3);
                p.RemoteTransport(1);
                p.StatusTimerTick();
                nested += int(link->calls.size() - before);
            };
            action();
            ASSERT_FALSE(link->calls.empty()) << name;
            const size_t own = link->calls.size();
            for (const auto& call : link->calls) {
                // A play's follow-up read waits for nothing (see below).
                if (!call.wait && call.what.startsWith("status")) continue;
                EXPECT_FALSE(call.timerOn) << name << ": " << call.what.toStdString();
                EXPECT_TRUE(call.waiting) << name;
                // A send-out's own button takes no touch while its item goes
                // out; every other control does.
                EXPECT_EQ(call.sendEnabled,
                          !(std::string(name) == "send and play" && call.what.startsWith("send")))
                    << name << ": " << call.what.toStdString();
            }
            EXPECT_EQ(nested, 0) << name;
            EXPECT_TRUE(p.timerRead_Status_of_Remote_machine->isActive()) << name << " answered " << answer;
            EXPECT_TRUE(p.btnSendAndPlay->Picture()->isEnabled()) << name;
            EXPECT_FALSE(p.Waiting()) << name;

            // The two touches are taken in the order made, each in a wait of its own.
            ASSERT_TRUE(QTest::qWaitFor([&] { return p.QueuedTouches() == 0 && !p.Waiting(); })) << name;
            QStringList taken;
            for (size_t i = own; i < link->calls.size(); ++i)
                taken << link->calls[i].what;
            ASSERT_GE(taken.size(), 2) << name;
            EXPECT_EQ(taken.front(), "send 1-60") << name << ": " << taken.join(", ").toStdString();
            EXPECT_TRUE(taken.contains("control 1-60 1 1 "))
                << name << ": " << taken.join(", ").toStdString();
            EXPECT_TRUE(p.timerRead_Status_of_Remote_machine->isActive()) << name;
        }
    }
}

// A touch on "Send and Play" is never lost: made while the Monitor's status
// read, or the lists' re-read after a send, waits for the client, it goes
// out as soon as that wait ends and the memo says so; when another item was
// chosen meanwhile, the page says that the touch was not taken.
TEST_F(VideoPageTest, ATouchOnSendAndPlayWhileTheClientIsReadGoesOutWhenTheReadEnds) {
    AddVideo(1, "Clip");
    AddVideo(2, "Other");
    TfrmVideo& p = OpenPage();
    p.targets->SetTicked(p.targets->Keys().at(0), true);
    p.cboTarget_machine_Remote->setCurrentIndex(0);
    p.cboTarget_machine_RemoteClick(0);
    p.pageCenter->setCurrentIndex(2);
    const auto plays = [&] {
        return std::count_if(link->sent.begin(), link->sent.end(),
                             [](const video::ItemToSend& item) { return item.Action == 3; });
    };
    struct Case {
        const char* what;
        const char* during; // the request during which the finger comes
        std::function<void()> start;
        bool otherChosen; // another item is chosen after the touch
        const char* line;
    };
    const Case cases[] = {
        {"status read", "status", [&] { p.StatusTimerTick(); }, false, "Sent and playing(Hall)"},
        {"re-read after a send", "list", [&] { p.btnSendAndQueue->Click(); }, false,
         "Sent and playing(Hall)"},
        {"another item chosen meanwhile", "status", [&] { p.StatusTimerTick(); }, true,
         "A touch made while the page was busy was not taken: the choice changed meanwhile."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p.ChooseName(p.video, 1);
        link->calls.clear();
        const long before = plays();
        bool touched = false;
        link->duringCall = c.during;
        link->during = [&] {
            // Where the finger lands: the caption over the button's picture.
            QLabel* caption = p.btnSendAndPlay->Caption();
            TouchAt(&p, caption->mapTo(&p, caption->rect().center()));
            touched = true;
            EXPECT_EQ(plays(), before); // not inside the wait
            if (c.otherChosen) p.ChooseName(p.video, 2);
        };
        c.start();
        ASSERT_TRUE(touched);
        ASSERT_TRUE(QTest::qWaitFor([&] { return p.QueuedTouches() == 0 && !p.Waiting(); }));
        EXPECT_EQ(plays(), before + (c.otherChosen ? 0 : 1));
        if (!c.otherChosen) {
            EXPECT_EQ(link->sent.back().Name, "Clip");
            EXPECT_EQ(link->calls.back().what, "list 1-60 3"); // the lists are read after it
        }
        EXPECT_EQ(MemoTop(p).section('.', 1), QLatin1String(c.line));
    }
}

// "Play selection" and "Delete" touched while the client is read are never
// lost. Made while the status is read, the touch acts on the entry chosen
// once the read ends. Made while the lists are read again after a send (the
// list emptied, then filled with the entries read), it acts on the entry
// chosen before when the client still lists it, wherever it is now; when the
// client no longer lists it, the page says the touch was not taken.
TEST_F(VideoPageTest, PlaySelectionAndDeleteTouchedWhileTheClientIsReadAreTakenOrSaidNotTaken) {
    AddVideo(1, "Clip");
    TfrmVideo& p = OpenPage();
    p.targets->SetTicked(p.targets->Keys().at(0), true);
    p.cboTarget_machine_Remote->setCurrentIndex(0);
    p.cboTarget_machine_RemoteClick(0);
    p.pageCenter->setCurrentIndex(2);
    notifier.answer = ui::kIdYes; // the delete question
    const QString notTaken =
        "A touch made while the page was busy was not taken: the choice changed meanwhile.";
    const QStringList listed{"Clip one", "Clip two"}, added{"Clip zero", "Clip one", "Clip two"},
        gone{"Clip one"};
    const auto status = [&p] { p.StatusTimerTick(); };
    const auto send = [&p] { p.btnSendAndQueue->Click(); };
    struct Case {
        const char* what;
        ui::TouchButton* button;
        const char* during; // the request during which the finger comes
        std::function<void()> start;
        QStringList readAgain; // the client's list as the send reads it
        const char* taken;     // the request the touch makes; none: nullptr
    };
    const Case cases[] = {
        {"play selection while the status is read", p.btnPlaySelected, "status", status, listed,
         "control 1-60 3 2 Clip two"},
        {"delete while the status is read", p.btnDelete_remote, "status", status, listed,
         "delete 1-60 Clip two"},
        {"play selection while the lists are read again", p.btnPlaySelected, "list", send, added,
         "control 1-60 3 2 Clip two"},
        {"delete while the lists are read again", p.btnDelete_remote, "list", send, added,
         "delete 1-60 Clip two"},
        {"play selection of an entry the client no longer lists", p.btnPlaySelected, "list", send, gone,
         nullptr},
        {"delete of an entry the client no longer lists", p.btnDelete_remote, "list", send, gone, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        link->videos = listed;
        p.RefreshRemoteLists(false);
        TouchCell(p.lstVideo_remote->Grid(), 2, 1);
        ASSERT_EQ(p.lstVideo_remote->ChosenName(), "Clip two");
        link->videos = c.readAgain;
        link->calls.clear();
        notifier.texts.clear();
        bool touched = false;
        link->duringCall = c.during;
        link->during = [&] {
            QLabel* caption = c.button->Caption();
            TouchAt(&p, caption->mapTo(&p, caption->rect().center()));
            touched = true;
        };
        c.start();
        ASSERT_TRUE(touched);
        ASSERT_TRUE(QTest::qWaitFor([&] { return p.QueuedTouches() == 0 && !p.Waiting(); }));
        QStringList made;
        for (const FakeClients::Call& call : link->calls)
            made << call.what;
        if (c.taken) {
            EXPECT_TRUE(made.contains(c.taken)) << made.join(", ").toStdString();
            EXPECT_NE(MemoTop(p).section('.', 1), notTaken);
        } else {
            EXPECT_EQ(MemoTop(p).section('.', 1), notTaken);
            EXPECT_TRUE(made.filter(QRegularExpression("^(control 1-60 3 2|delete) ")).isEmpty())
                << made.join(", ").toStdString();
            EXPECT_TRUE(notifier.texts.isEmpty());
        }
    }
}

// The lists are read again after every send and refresh: the entry chosen
// in each stays chosen when the same machine still lists it, wherever it is
// now, so "Play selection" and "Delete" right after act on it. An entry the
// client no longer lists, or the lists of another machine, leave nothing
// chosen.
TEST_F(VideoPageTest, TheMonitorsChosenEntryStaysChosenWhenItsMachineListsItAgain) {
    AddVideo(1, "Clip");
    TfrmVideo& p = OpenPage();
    p.targets->SetTicked(p.targets->Keys().at(0), true);
    p.pageCenter->setCurrentIndex(2);
    struct Case {
        const char* what;
        std::function<void()> readAgain;
        QStringList videos; // the client's video list as it is read again
        bool videoKept;     // "Clip two" stays chosen
        bool channelKept;   // "News" stays chosen
    };
    const auto send = [&p] { p.btnSendAndQueue->Click(); };
    const Case cases[] = {
        {"a send", send, {"Clip one", "Clip two"}, true, true},
        {"a send, an entry added before it", send, {"Clip zero", "Clip one", "Clip two"}, true, true},
        {"a refresh", [&p] { p.btnRefresh_remote->Click(); }, {"Clip two", "Clip one"}, true, true},
        {"a send, the client no longer lists it", send, {"Clip one"}, false, true},
        {"another machine",
         [&p] {
             p.cboTarget_machine_Remote->setCurrentIndex(1);
             p.cboTarget_machine_RemoteClick(1);
         },
         {"Clip one", "Clip two"},
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        link->videos = {"Clip one", "Clip two"};
        p.cboTarget_machine_Remote->setCurrentIndex(0);
        p.cboTarget_machine_RemoteClick(0);
        p.pageList_of_monitor->setCurrentIndex(1);
        TouchCell(p.lstOnlineTV_remote->Grid(), 1, 1);
        p.pageList_of_monitor->setCurrentIndex(0);
        TouchCell(p.lstVideo_remote->Grid(), 2, 1);
        ASSERT_EQ(p.lstVideo_remote->ChosenName(), "Clip two");
        link->videos = c.videos;
        c.readAgain();
        EXPECT_EQ(p.lstVideo_remote->ChosenName(), c.videoKept ? "Clip two" : "");
        EXPECT_EQ(p.lstOnlineTV_remote->ChosenName(), c.channelKept ? "News" : "");
        link->calls.clear();
        p.memo->clear();
        p.btnPlaySelected->Click();
        if (c.videoKept) {
            ASSERT_FALSE(link->calls.empty());
            EXPECT_EQ(link->calls[0].what, "control 1-60 3 2 Clip two");
        } else {
            EXPECT_TRUE(link->calls.empty());
            EXPECT_EQ(MemoTop(p).section('.', 1), "Please choose an item of the list first!");
        }
    }
}

// A touch on the Monitor's mute asks for the other of the state shown as it
// is made, also when it is taken after a wait: a report meanwhile (the client
// muted or unmuted at the client) does not turn it round. The mute kept for
// the next touch is the one the client reports: the client taking a touch
// does not change it, so before the client's next report a touch asks for
// the same again.
TEST_F(VideoPageTest, AMuteTouchedWhileTheClientIsReadKeepsWhatItAskedFor) {
    TfrmVideo& p = OpenPage();
    p.cboTarget_machine_Remote->setCurrentIndex(0);
    p.cboTarget_machine_RemoteClick(0);
    p.pageCenter->setCurrentIndex(2);
    struct Case {
        const char* what;
        int shown;                   // the client's mute as shown at the touch
        std::optional<int> reported; // and as reported meanwhile
        const char *sent, *next;     // what the touch sends, and a touch after it
    };
    const Case cases[] = {
        {"mute, reported muted meanwhile", 0, 1, "volume 1-60 1 50", "volume 1-60 0 50"},
        {"unmute, reported unmuted meanwhile", 1, 0, "volume 1-60 0 50", "volume 1-60 1 50"},
        {"mute, nothing reported meanwhile", 0, std::nullopt, "volume 1-60 1 50", "volume 1-60 1 50"},
        {"unmute, nothing reported meanwhile", 1, std::nullopt, "volume 1-60 0 50", "volume 1-60 0 50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p.ShowRemoteStatus(2, 3, "Clip one", 0, 1, c.shown, 50);
        link->calls.clear();
        link->duringCall = "status";
        link->during = [&] {
            Click(p.imgIsMute);
            if (c.reported) p.ShowRemoteStatus(2, 3, "Clip one", 0, 1, *c.reported, 50); // the read's report
        };
        p.StatusTimerTick();
        ASSERT_TRUE(QTest::qWaitFor([&] { return p.QueuedTouches() == 0 && !p.Waiting(); }));
        ASSERT_EQ(link->calls.size(), 2u);
        EXPECT_EQ(link->calls[1].what, c.sent);
        Click(p.imgIsMute);
        EXPECT_EQ(link->calls.back().what, c.next);
    }
}

// After "Sent and playing" the page reads the client's status with its
// status timer. A client that then reports itself stopped (or ready) with
// another item or none could not play what it was sent: the page says so
// once, naming item and client. A client that plays it, has since taken
// another item, or never answers gets no further line, and no client is
// read past the item's reads.
TEST_F(VideoPageTest, AfterSentAndPlayingAPlayTheClientCouldNotOpenIsSaid) {
    AddVideo(1, "Gone");
    using R = std::optional<FakeClients::Report>;
    struct Case {
        const char* what;
        std::vector<R> reports;
        const char* line; // none: nullptr
        int reads;        // the status reads made before it is decided
        int followed;     // the ticks it is followed for
    };
    const std::vector<R> noAnswer(8, R{});
    const std::vector<R> stoppedWithIt(8, R{{"Gone", 1}});
    // Undecided, a play is followed one tick past its last read: that read's
    // answer may come until then.
    const Case cases[] = {
        {"the file is not there", {R{{"Gone", 9}}, R{{"", 1}}}, "'Gone' could not be played on Hall", 2, 2},
        {"ready, holding nothing", {R{{"", 10}}}, "'Gone' could not be played on Hall", 1, 1},
        {"the other item it played before", {R{{"Clip", 1}}}, "'Gone' could not be played on Hall", 1, 1},
        {"it opens and plays", {R{{"Gone", 9}}, R{{"Gone", 6}}, R{{"Gone", 3}}}, nullptr, 3, 3},
        {"another item since", {R{{"Other", 3}}}, nullptr, 1, 1},
        {"no answer", noAnswer, nullptr, 8, 9},
        {"stopped, still holding it", stoppedWithIt, nullptr, 8, 9},
    };
    TfrmVideo& p = OpenPage();
    p.targets->SetTicked(p.targets->Keys().at(0), true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p.memo->clear();
        link->calls.clear();
        link->reports[60] = {c.reports.begin(), c.reports.end()};
        p.btnSendAndPlay->Click();
        EXPECT_EQ(MemoTop(p).section('.', 1), "Sent and playing(Hall)");
        ASSERT_EQ(p.SentPlays().size(), 1u);
        for (int tick = 1; tick <= 10; ++tick) {
            Tick(p);
            EXPECT_EQ(p.SentPlays().empty(), tick >= c.followed) << "tick " << tick;
        }
        const QStringList lines = p.memo->toPlainText().split('\n');
        ASSERT_EQ(lines.size(), c.line ? 2 : 1) << p.memo->toPlainText().toStdString();
        if (c.line) {
            EXPECT_EQ(lines[0].section('.', 1), QLatin1String(c.line));
        }
        EXPECT_EQ(std::count_if(link->calls.begin(), link->calls.end(),
                                [](const FakeClients::Call& call) { return call.what == "status 1-60"; }),
                  c.reads);
        // No Monitor machine is chosen: the reports are not shown there.
        EXPECT_TRUE(p.lblWatching_video_name_remote->text().isEmpty());
    }
}

// What is followed: the latest play to each client, each client's own
// reports, only plays (a queue leaves the player as it was, a stop or pause
// ends it), and nothing after the user drives the client from the Monitor
// or the page closes.
TEST_F(VideoPageTest, TheLatestPlayToEachClientIsFollowedByItsOwnReports) {
    AddVideo(1, "Clip");
    AddVideo(2, "Gone");
    using R = std::optional<FakeClients::Report>;
    TfrmVideo& p = OpenPage();
    const auto notPlayed = [&p] {
        QStringList lines;
        for (const QString& line : p.memo->toPlainText().split('\n'))
            if (line.contains("could not be played")) lines << line.section('.', 1);
        return lines;
    };
    p.btnSelectAll->Click();

    // Two clients: Hall cannot open it, Den plays it; each read in turn.
    p.ChooseName(p.video, 2);
    link->reports[60] = {R{{"", 1}}};
    link->reports[61] = {R{{"Gone", 3}}};
    p.btnSendAndPlay->Click();
    ASSERT_EQ(p.SentPlays().size(), 2u);
    Tick(p);
    Tick(p);
    EXPECT_EQ(notPlayed(), QStringList{"'Gone' could not be played on Hall"});
    EXPECT_TRUE(p.SentPlays().empty());

    // A second play to Hall before the first is decided: the latest counts.
    p.targets->SetAllTicked(false);
    p.targets->SetTicked(p.targets->Keys().at(0), true);
    p.memo->clear();
    p.btnSendAndPlay->Click();
    p.ChooseName(p.video, 1);
    p.btnSendAndPlay->Click();
    ASSERT_EQ(p.SentPlays().size(), 1u);
    EXPECT_EQ(p.SentPlays()[0].item, "Clip");
    link->reports[60] = {R{{"", 1}}};
    Tick(p);
    EXPECT_EQ(notPlayed(), QStringList{"'Clip' could not be played on Hall"});

    // A queue keeps the play followed; a stop, or a pause, ends it.
    const std::pair<ui::TouchButton*, size_t> others[] = {
        {p.btnSendAndQueue, 1u}, {p.btnSendAndStop, 0u}, {p.btnSendAndPause, 0u}};
    for (const auto& [button, followed] : others) {
        p.btnSendAndPlay->Click();
        button->Click();
        EXPECT_EQ(p.SentPlays().size(), followed) << button->Picture()->objectName().toStdString();
    }

    // The Monitor shows Den: Hall's report is not shown there, Den's is.
    p.cboTarget_machine_Remote->setCurrentIndex(1);
    p.cboTarget_machine_RemoteClick(1);
    p.pageCenter->setCurrentIndex(2);
    p.memo->clear();
    p.btnSendAndPlay->Click();
    link->calls.clear();
    link->reports[60] = {R{{"Gone from Hall", 1}}};
    link->reports[61] = {R{{"Den's own", 3}}};
    Tick(p);
    ASSERT_EQ(link->calls.size(), 2u);
    EXPECT_EQ(link->calls[0].what, "status 1-61");
    EXPECT_EQ(link->calls[1].what, "status 1-60");
    EXPECT_EQ(p.lblWatching_video_name_remote->text(), "Den's own");
    EXPECT_EQ(notPlayed(), QStringList{"'Clip' could not be played on Hall"});

    // Driving the client from the Monitor ends its play's follow-up.
    p.targets->SetTicked(p.targets->Keys().at(0), false);
    p.targets->SetTicked(p.targets->Keys().at(1), true);
    p.btnSendAndPlay->Click();
    ASSERT_EQ(p.SentPlays().size(), 1u);
    p.RemoteTransport(1);
    EXPECT_TRUE(p.SentPlays().empty());

    // Closing the page ends every follow-up.
    p.btnSendAndPlay->Click();
    ASSERT_EQ(p.SentPlays().size(), 1u);
    p.reject();
    EXPECT_TRUE(p.SentPlays().empty());
}

// "Play selection" in the Monitor is followed as "Send and Play" is: the
// client answers before it opens the entry, and when its status then shows
// it stopped holding nothing, the page says the entry could not be played,
// naming entry and client. Only the Monitor's machine is read, and nothing
// is followed after the client refused. When the Monitor no longer shows,
// the follow-up reads the client itself.
TEST_F(VideoPageTest, APlaySelectionIsFollowedAsASentPlay) {
    using R = std::optional<FakeClients::Report>;
    struct Case {
        const char* what;
        int list, row;     // the Monitor's list (0 videos, 1 online TV), the entry chosen from 1
        bool answered;     // the client took the play
        bool monitorShown; // the Monitor stays the centre tab
        std::vector<R> reports;
        bool notPlayed; // the page says it could not be played
        int followed;   // the ticks it is followed for
    };
    const Case cases[] = {
        {"a file that is not there", 0, 2, true, true, {R{{"", 1}}}, true, 1},
        {"it opens and plays", 0, 1, true, true, {R{{"Clip one", 9}}, R{{"Clip one", 3}}}, false, 2},
        {"a channel that cannot be opened", 1, 1, true, true, {R{{"", 1}}}, true, 1},
        {"refused", 0, 1, false, true, {R{{"", 1}}}, false, 0},
        {"the Monitor no longer shows", 0, 2, true, false, {R{{"Clip two", 9}}, R{{"", 10}}}, true, 2},
    };
    TfrmVideo& p = OpenPage();
    p.cboTarget_machine_Remote->setCurrentIndex(0);
    p.cboTarget_machine_RemoteClick(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p.pageCenter->setCurrentIndex(2);
        p.pageList_of_monitor->setCurrentIndex(c.list);
        page::RecordList* list = c.list == 1 ? p.lstOnlineTV_remote : p.lstVideo_remote;
        TouchCell(list->Grid(), c.row, 1);
        const QString entry = "'" + list->ChosenName() + "'";
        p.memo->clear();
        link->calls.clear();
        link->reports[60] = {c.reports.begin(), c.reports.end()};
        link->answers = {c.answered};
        p.btnPlaySelected->Click();
        EXPECT_EQ(MemoTop(p).section('.', 1),
                  entry + (c.answered ? " plays on Hall" : " failed to play on Hall"));
        EXPECT_EQ(p.SentPlays().size(), c.answered ? 1u : 0u);
        if (!c.monitorShown) p.pageCenter->setCurrentIndex(0);
        for (int tick = 1; tick <= 10; ++tick) {
            Tick(p);
            EXPECT_EQ(p.SentPlays().empty(), tick >= c.followed) << "tick " << tick;
        }
        const QStringList lines = p.memo->toPlainText().split('\n');
        ASSERT_EQ(lines.size(), c.notPlayed ? 2 : 1) << p.memo->toPlainText().toStdString();
        if (c.notPlayed) {
            EXPECT_EQ(lines[0].section('.', 1), entry + " could not be played on Hall");
        }
        // Only the Monitor's machine, with a wait while the Monitor shows,
        // and without one (a follow-up read) once it does not.
        for (const FakeClients::Call& call : link->calls)
            if (call.what.startsWith("status")) {
                EXPECT_EQ(call.what, "status 1-60");
                EXPECT_EQ(call.wait, c.monitorShown);
            }
    }
}

// Plays to several clients are followed together, one client read a tick,
// in turn (the one read least lately first, then the one sent to first): a
// play decided hands the turn to the next client at once, and every play's
// follow-up ends within the ticks one play's takes, however many are
// followed.
TEST_F(VideoPageTest, PlaysToSeveralClientsAreReadInTurnWithinTheTicksOfOne) {
    MediaSql("insert into Video_TargetMachine(Remark,subnetID,deviceID,OrderID) values('Attic',1,62,3)");
    AddVideo(1, "Gone");
    using R = std::optional<FakeClients::Report>;
    const R opening{{"Gone", 9}}, plays{{"Gone", 3}}, failed{{"", 1}};
    struct Case {
        const char* what;
        std::map<int, std::deque<R>> reports; // by device; a client without any does not answer
        const char* reads;                    // the client read at each tick (its device less 60)
        std::map<QString, int> said;          // a line and the tick it is said at
    };
    const Case cases[] = {
        {"Hall plays, Den cannot open it, Attic is silent",
         {{60, {plays}}, {61, {failed}}},
         "01222222--",
         {{"'Gone' could not be played on Den", 2}}},
        {"none answers", {}, "01201201--", {}},
        {"Den opens it, Attic plays, then Den cannot open it",
         {{61, {opening, failed}}, {62, {plays}}},
         "01201000--",
         {{"'Gone' could not be played on Den", 5}}},
    };
    TfrmVideo& p = OpenPage();
    p.btnSelectAll->Click();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p.memo->clear();
        link->reports.clear();
        for (const auto& [device, reports] : c.reports)
            link->reports[device] = {reports.begin(), reports.end()};
        p.btnSendAndPlay->Click();
        ASSERT_EQ(p.SentPlays().size(), 3u);
        QString reads;
        std::map<QString, int> said;
        for (int tick = 1; tick <= 10; ++tick) {
            link->calls.clear();
            Tick(p);
            QString read = "-";
            for (const FakeClients::Call& call : link->calls)
                if (call.what.startsWith("status 1-6")) read = call.what.right(1);
            reads += read;
            for (const QString& line : p.memo->toPlainText().split('\n'))
                if (line.contains("could not be played")) said.emplace(line.section('.', 1), tick);
            // Eight ticks, as for one play; let go one tick after the last read.
            EXPECT_EQ(p.SentPlays().empty(), tick >= 9) << "tick " << tick;
        }
        EXPECT_EQ(reads.toStdString(), c.reads);
        EXPECT_EQ(said, c.said);
    }
}

// A client names an item as it came over the wire, one byte a character: a
// character outside Latin-1 went out as "?". A play of such a name is
// followed in that form: no line while the client opens it, plays it or holds
// it after its end, the line when it holds nothing.
TEST_F(VideoPageTest, APlayOfANameOutsideLatin1IsFollowedInTheFormTheNameTravelsIn) {
    using R = std::optional<FakeClients::Report>;
    const QString snowman = QString::fromUtf8("Snow\u2603man"), film = QString::fromUtf8("Film \U0001F3AC"),
                  cafe = QString::fromUtf8("Caf\u00E9");
    AddVideo(1, snowman);
    AddVideo(2, film);
    AddVideo(3, cafe);
    struct Case {
        const char* what;
        QString item;
        std::vector<R> reports;
        QString line; // none: empty
        int followed; // the ticks it is followed for
    };
    const std::vector<R> heldAfterItsEnd(8, R{{"Snow?man", 1}});
    const Case cases[] = {
        {"it opens and plays", snowman, {R{{"Snow?man", 9}}, R{{"Snow?man", 3}}}, {}, 2},
        {"it played to its end", snowman, heldAfterItsEnd, {}, 9},
        {"it could not be opened",
         snowman,
         {R{{"Snow?man", 9}}, R{{"", 1}}},
         QString::fromUtf8("'Snow\u2603man' could not be played on Hall"),
         2},
        {"a character of two units goes as one", film, {R{{"Film ?", 3}}}, {}, 1},
        {"Latin-1 goes as it is",
         cafe,
         {R{{cafe, 6}}, R{{"", 10}}},
         "'" + cafe + "' could not be played on Hall",
         2},
    };
    TfrmVideo& p = OpenPage();
    p.targets->SetTicked(p.targets->Keys().at(0), true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qsizetype at = Names(p.video).indexOf(c.item);
        ASSERT_GE(at, 0);
        p.ChooseName(p.video, int(at) + 1);
        p.memo->clear();
        link->reports[60] = {c.reports.begin(), c.reports.end()};
        p.btnSendAndPlay->Click();
        ASSERT_EQ(link->sent.back().Name, c.item);
        for (int tick = 1; tick <= 10; ++tick) {
            Tick(p);
            EXPECT_EQ(p.SentPlays().empty(), tick >= c.followed) << "tick " << tick;
        }
        const QStringList lines = p.memo->toPlainText().split('\n');
        ASSERT_EQ(lines.size(), c.line.isEmpty() ? 1 : 2) << p.memo->toPlainText().toStdString();
        if (!c.line.isEmpty()) {
            EXPECT_EQ(lines[0].section('.', 1), c.line);
        }
    }
}

// A followed client that does not answer holds nothing: each tick the
// Monitor's machine is read (waited for, as before) and the followed client
// is asked once, with no wait; the status timer runs on through that read and
// a touch made meanwhile is taken at once. Eight reads take eight ticks, and
// the play is let go one tick after the last.
TEST_F(VideoPageTest, AFollowedClientThatDoesNotAnswerHoldsNeitherTheMonitorsReadsNorATouch) {
    AddVideo(1, "Clip");
    TfrmVideo& p = OpenPage();
    p.cboTarget_machine_Remote->setCurrentIndex(0); // Hall answers
    p.cboTarget_machine_RemoteClick(0);
    p.pageCenter->setCurrentIndex(2);
    p.targets->SetTicked(p.targets->Keys().at(1), true); // Den took the play, then falls silent
    p.btnSendAndPlay->Click();
    ASSERT_EQ(p.SentPlays().size(), 1u);
    link->reports[61] = std::deque<std::optional<FakeClients::Report>>(8, std::nullopt);
    int queuedAtTouch = -1;
    link->duringCall = "status 1-61";
    link->during = [&] {
        p.btnStop_Remote->Click();
        queuedAtTouch = p.QueuedTouches();
    };
    for (int tick = 1; tick <= 10; ++tick) {
        SCOPED_TRACE(tick);
        link->calls.clear();
        Tick(p);
        ASSERT_FALSE(link->calls.empty());
        EXPECT_EQ(link->calls[0].what, "status 1-60"); // the Monitor's read, every tick
        EXPECT_TRUE(link->calls[0].wait);
        QStringList silent;
        for (const FakeClients::Call& call : link->calls)
            if (call.what == "status 1-61") {
                silent << call.what;
                EXPECT_FALSE(call.wait);
                EXPECT_TRUE(call.timerOn);
                EXPECT_FALSE(call.waiting);
            }
        EXPECT_EQ(silent.size(), tick <= 8 ? 1 : 0);
        EXPECT_EQ(p.SentPlays().empty(), tick >= 9);
        EXPECT_TRUE(p.timerRead_Status_of_Remote_machine->isActive());
        if (tick == 1) {
            // The Stop touched during Den's read went out then, not queued.
            EXPECT_EQ(queuedAtTouch, 0);
            ASSERT_EQ(link->calls.size(), 3u);
            EXPECT_TRUE(link->calls[2].what.startsWith("control 1-60 1 "))
                << link->calls[2].what.toStdString();
        }
    }
}

// The Monitor's lines name the item the client acted on only while it holds
// one: the item its answer reports, the one watched when it did not answer,
// and none for a client that plays nothing (stopped, or it could not open
// what it was sent and reports no item).
TEST_F(VideoPageTest, TheMonitorsLinesNameOnlyAnItemTheClientHolds) {
    struct Case {
        const char* what;
        int code;
        QString watched;
        int stateBefore;
        std::optional<std::pair<QString, int>> answer; // the reported name and state; none: no answer
        const char* line;
    };
    const Case cases[] = {
        {"stop while playing", 1, "Clip one", 3, {{"Clip one", 1}}, "'Clip one' stopped on Hall"},
        {"pause while playing", 2, "Clip one", 3, {{"Clip one", 2}}, "'Clip one' paused on Hall"},
        {"no answer while playing", 2, "Clip one", 3, std::nullopt, "'Clip one' failed to pause on Hall"},
        {"stop with nothing held", 1, "", 1, {{"", 1}}, "Stopped on Hall"},
        {"pause refused with nothing held", 2, "", 1, std::nullopt, "Failed to pause on Hall"},
        {"fast forward refused", 4, "", 1, std::nullopt, "Failed to run forward on Hall"},
        {"play starts the first entry", 3, "", 1, {{"Clip one", 1}}, "'Clip one' plays on Hall"},
        // A client that names what it could not open, ready for another.
        {"stop after a failed open", 1, "Gone", 10, {{"Gone", 1}}, "Stopped on Hall"},
        {"stop after the end", 1, "Clip one", 8, {{"Clip one", 1}}, "Stopped on Hall"},
        {"next", 102, "Clip one", 3, {{"Clip two", 1}}, "The next item plays on Hall"},
    };
    TfrmVideo& p = OpenPage();
    p.cboTarget_machine_Remote->setCurrentIndex(0);
    p.cboTarget_machine_RemoteClick(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p.ShowRemoteStatus(2, c.stateBefore, c.watched, 0, 1, 0, 50);
        link->answers = {c.answer.has_value()};
        // The answer shows its state as the bus's reply handler shows it.
        if (c.answer)
            link->during = [&p, &c] { p.ShowRemoteStatus(2, c.answer->second, c.answer->first, 0, 0, 0, 0); };
        p.RemoteTransport(c.code);
        EXPECT_EQ(link->calls.back().what.section(' ', 2, 2), QString::number(c.code));
        EXPECT_EQ(MemoTop(p).section('.', 1), QLatin1String(c.line)); // after the line's number
        link->during = nullptr;
    }
}

TEST_F(VideoPageTest, TheMonitorTakesItsMachineByRowAndMovingItsBarSendsWithoutWaiting) {
    MediaSql("update Video_TargetMachine set Remark='Hall' where deviceID=61"); // two of one name
    TfrmVideo& p = OpenPage();
    p.cboTarget_machine_Remote->setCurrentIndex(1);
    p.cboTarget_machine_RemoteClick(1);
    EXPECT_EQ(p.ChosenDevice(), 61);
    EXPECT_EQ(p.lblTotalVideos->text(), "2");
    EXPECT_EQ(p.lblTotal_onlineTV_remote->text(), "1");
    link->calls.clear();
    p.scrVOL->setValue(33);
    ASSERT_EQ(link->calls.size(), 1u);
    EXPECT_EQ(link->calls[0].what, "volume 1-61 0 33");
    EXPECT_FALSE(link->calls[0].wait);
    EXPECT_FALSE(link->calls[0].waiting);
}

TEST_F(VideoPageTest, TheMonitorListsChooseNothingWhenReadAndTheirDeleteTakesTheEntryAskedAbout) {
    TfrmVideo& p = OpenPage();
    p.pageCenter->setCurrentIndex(2);
    p.cboTarget_machine_Remote->setCurrentIndex(0);
    p.cboTarget_machine_RemoteClick(0);
    page::RecordList* list = p.lstVideo_remote;
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(ui::GridText(list->Grid(), 1, 1), "Clip one");
    // Read anew: nothing chosen, so nothing plays or goes.
    EXPECT_EQ(list->ChosenKey(), std::nullopt);
    link->calls.clear();
    p.PlaySelectionClick();
    p.DeleteRemoteClick();
    EXPECT_TRUE(link->calls.empty());
    EXPECT_TRUE(notifier.texts.isEmpty());
    EXPECT_EQ(p.memo->toPlainText().count("Please choose an item of the list first!"), 2);
    // The arrows start at the first entry and go round.
    struct Step {
        ui::TouchButton* arrow;
        const char* name;
    };
    for (const Step& step : {Step{p.btnUp_remote, "Clip one"}, Step{p.btnUp_remote, "Clip two"},
                             Step{p.btnDown_remote, "Clip one"}, Step{p.btnUp_remote, "Clip two"}}) {
        step.arrow->Click();
        EXPECT_EQ(list->ChosenName(), step.name);
    }
    // The delete asks about the chosen entry and takes that one.
    notifier.answer = ui::kIdYes;
    p.DeleteRemoteClick();
    EXPECT_EQ(notifier.texts, QStringList{"Delete 'Clip two' from the machine's list?"});
    ASSERT_EQ(link->calls.size(), 1u);
    EXPECT_EQ(link->calls[0].what, "delete 1-60 Clip two");
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(ui::GridText(list->Grid(), 1, 1), "Clip one");
    EXPECT_EQ(p.lblTotalVideos->text(), "1");
    // Nothing is chosen after it: another delete asks nothing and deletes
    // nothing, never the entry now in the deleted one's place.
    EXPECT_EQ(list->ChosenKey(), std::nullopt);
    notifier.texts.clear();
    p.DeleteRemoteClick();
    EXPECT_TRUE(notifier.texts.isEmpty());
    EXPECT_EQ(link->calls.size(), 1u);
    EXPECT_EQ(list->Count(), 1);
    // A touch chooses.
    TouchCell(list->Grid(), 1, 1);
    p.PlaySelectionClick();
    EXPECT_EQ(link->calls.back().what, "control 1-60 3 2 Clip one");
}

// The video settings closed having changed the library: the machine list is
// filled again and shows no machine chosen, and the Monitor shows nothing of
// the machine it showed: no lists (nor an entry of them chosen), no item
// watched, no state. Play selection then asks for a machine with nothing
// shown chosen, and a machine chosen again is read anew.
TEST_F(VideoPageTest, AfterTheVideoSettingsChangedTheLibraryTheMonitorShowsNoMachine) {
    AddVideo(1, "Clip");
    TfrmVideo& p = OpenPage();
    p.pageCenter->setCurrentIndex(2);
    p.cboTarget_machine_Remote->setCurrentIndex(0);
    p.cboTarget_machine_RemoteClick(0);
    TouchCell(p.lstVideo_remote->Grid(), 2, 1);
    ASSERT_EQ(p.lstVideo_remote->ChosenName(), "Clip two");
    p.ShowRemoteStatus(2, 1, "Clip two", 0, 1, 0, 50);
    ASSERT_EQ(p.lblWatching_video_name_remote->text(), "Clip two");
    ASSERT_EQ(p.lblTypeNote->text(), "Video");

    WhenShown<TfrmSettings_Video_new>([](TfrmSettings_Video_new& settings) {
        settings.Changed = true;
        settings.close();
    });
    p.btnSettings->Click();
    EXPECT_EQ(p.cboTarget_machine_Remote->currentIndex(), -1);
    EXPECT_TRUE(p.cboTarget_machine_Remote->currentText().isEmpty());
    for (page::RecordList* list : {p.lstVideo_remote, p.lstOnlineTV_remote}) {
        EXPECT_EQ(list->Count(), 0);
        EXPECT_EQ(list->ChosenKey(), std::nullopt);
    }
    for (QLabel* total : {p.lblTotalVideos, p.lblTotal_onlineTV_remote})
        EXPECT_EQ(total->text(), "0");
    for (QLabel* shown : {p.lblWatching_video_name_remote, p.lblPlayState_remote, p.lblTypeNote})
        EXPECT_TRUE(shown->text().isEmpty()) << shown->objectName().toStdString();

    link->calls.clear();
    p.memo->clear();
    p.btnPlaySelected->Click();
    EXPECT_TRUE(link->calls.empty());
    EXPECT_EQ(MemoTop(p).section('.', 1), "Please choose a target machine first!");

    p.cboTarget_machine_Remote->setCurrentIndex(0);
    p.cboTarget_machine_RemoteClick(0);
    EXPECT_EQ(p.lstVideo_remote->Count(), 2);
    EXPECT_EQ(p.lstVideo_remote->ChosenKey(), std::nullopt) << "read anew, nothing chosen";
}

// Every touch of the Monitor that needs its machine, touched with none
// chosen, says so in one and the same sentence (whichever key of the
// language file it reads), with the shipped texts and without a language
// file, and sends nothing.
TEST_F(VideoPageTest, EveryMonitorTouchWithoutAMachineSaysTheSameSentence) {
    AddVideo(1, "Clip");
    TfrmVideo& p = OpenPage();
    p.pageCenter->setCurrentIndex(2);
    ASSERT_EQ(p.cboTarget_machine_Remote->currentIndex(), -1);
    const std::pair<const char*, std::function<void()>> touches[] = {
        {"play", [&] { p.btnPlay_Remote->Click(); }},
        {"pause", [&] { p.btnPause_Remote->Click(); }},
        {"stop", [&] { p.btnStop_Remote->Click(); }},
        {"fast reverse", [&] { p.btnFastReverse_Remote->Click(); }},
        {"fast forward", [&] { p.btnFastForward_remote->Click(); }},
        {"previous", [&] { p.btnPre_video_Remote->Click(); }},
        {"next", [&] { p.btnNext_video_Remote->Click(); }},
        {"play selection", [&] { p.btnPlaySelected->Click(); }},
        {"repeat", [&] { p.btnChangeRepeat->Click(); }},
        {"refresh", [&] { p.btnRefresh_remote->Click(); }},
        {"mute", [&] { Click(p.imgIsMute); }},
    };
    for (const bool shipped : {false, true}) {
        SCOPED_TRACE(shipped ? "the shipped texts" : "no language file");
        if (shipped) {
            CreateLanguageFiles();
            ASSERT_TRUE(ui::OpenLanguageFilesByName(QStringLiteral("English.ini")));
        }
        for (const auto& [name, touch] : touches) {
            SCOPED_TRACE(name);
            p.memo->clear();
            link->calls.clear();
            touch();
            EXPECT_EQ(p.memo->toPlainText(), "1.Please choose a target machine first!");
            EXPECT_TRUE(link->calls.empty());
        }
    }
}

TEST_F(VideoPageTest, PreviewPlaysTheVideoWhereItsShareIsMountedAndStoresTheMeasuredRunningTime) {
    AddVideo(1, "Clip");
    WriteFile("mnt/v/1.mp4", "a clip");
    MountShare();
    TfrmVideo& p = OpenPage();
    player->duration = 75.4;
    p.PreviewCommand(0);
    EXPECT_EQ(player->url, Path("mnt/v/1.mp4"));
    EXPECT_TRUE(player->Playing());
    EXPECT_TRUE(p.memo->toPlainText().isEmpty());
    EXPECT_EQ(p.lblDuration_PRE->text(), "0:01:15");
    EXPECT_EQ(MediaRows("Video_Info", {"VideoTime"}, "VideoID"), QStringList{"0:01:15"});
    // Same volume follows the preview to every checked machine, without waiting.
    p.chkSameVolume->setChecked(true);
    p.targets->SetTicked(p.targets->Keys().at(1), true);
    p.imgMute_PREClick();
    EXPECT_TRUE(player->muted);
    ASSERT_EQ(link->calls.size(), 1u);
    EXPECT_EQ(link->calls[0].what, "volume 1-61 1 40");
    EXPECT_FALSE(link->calls[0].wait);
}

TEST_F(VideoPageTest, ThePreviewSaysWhatItCannotPlay) {
    AddVideo(1, "Clip");
    WriteFile("mnt/v/1.mp4", "a clip");
    WriteFile("secret.mp4", "beside the share");
    MountShare();
    TfrmVideo& p = OpenPage();
    struct Case {
        const char* path;
        const char* said;
    };
    const Case cases[] = {
        {"\\\\nas\\v\\2.mp4", "\\\\nas\\v\\2.mp4 cannot be found."},
        {"\\\\other\\v\\1.mp4", "\\\\other\\v\\1.mp4 is not on a shared folder this panel can read."},
        {"\\\\nas\\v\\..\\..\\secret.mp4",
         "\\\\nas\\v\\..\\..\\secret.mp4 is not on a shared folder this panel can read."},
        {"\\\\nas\\v", "\\\\nas\\v cannot be found."}, // the share is no file
    };
    for (const Case& c : cases) {
        MediaSql("update Video_Info set VideoNetPath=? where VideoID=1", {QString::fromUtf8(c.path)});
        p.ChooseName(p.video, 1);
        p.PreviewCommand(0);
        EXPECT_TRUE(MemoTop(p).endsWith(QString::fromUtf8(c.said))) << MemoTop(p).toStdString();
        EXPECT_FALSE(player->Playing()) << c.path;
        EXPECT_TRUE(player->url.isEmpty()) << c.path;
        // Stop says nothing more.
        const QString memo = p.memo->toPlainText();
        p.PreviewCommand(2);
        EXPECT_EQ(p.memo->toPlainText(), memo) << c.path;
    }

    // A file the player cannot play: the player's report shows on the page.
    MediaSql("update Video_Info set VideoNetPath='\\\\nas\\v\\1.mp4' where VideoID=1");
    p.ChooseName(p.video, 1);
    p.PreviewCommand(0);
    ASSERT_TRUE(player->OnFailed);
    player->OnFailed(QStringLiteral("no decoder"));
    EXPECT_TRUE(MemoTop(p).endsWith("'Clip' cannot be played.")) << MemoTop(p).toStdString();

    // No player at all.
    p.SetPreviewPlayer(nullptr);
    p.PreviewCommand(0);
    EXPECT_TRUE(MemoTop(p).endsWith("The video player is missing.")) << MemoTop(p).toStdString();
}

// The messages written while one lives, by category.
class LogLines {
  public:
    LogLines() { previous_ = qInstallMessageHandler(&LogLines::Note); }
    ~LogLines() { qInstallMessageHandler(previous_); }
    static QStringList& Lines() {
        static QStringList lines;
        return lines;
    }

  private:
    static void Note(QtMsgType, const QMessageLogContext& context, const QString& text) {
        Lines() << QString::fromLatin1(context.category) + QStringLiteral(": ") + text;
    }
    QtMessageHandler previous_;
};

// The panel's libmpv player (its library loaded as the panel loads it) in the
// page, with no picture or sound offscreen: a library clip plays from where
// its share is mounted; a file libmpv cannot read is said to be unplayable,
// and the player's messages are the panel's, under its player's category.
TEST_F(VideoPageTest, ThePanelsPlayerPlaysALibraryClipAndSaysWhatItCannotPlay) {
    LogLines log;
    LogLines::Lines().clear();
    QDir().mkpath(Path("mnt/v"));
    if (clienttest::MakeClip(Path("mnt/v")).isEmpty()) GTEST_SKIP() << "ffmpeg is missing or failed: no clip";
    WriteFile("mnt/v/broken.mp4", "not a video");
    MountShare();
    MediaSql("insert into Video_Info(VideoID,TypeID,CategoryID,VideoName,StartLetter,VideoNetPath) values"
             "(1,0,1,'Clip','C','\\\\nas\\v\\clip.mp4'),(2,0,1,'Broken','B','\\\\nas\\v\\broken.mp4')");
    QLibrary library(support::BuildPath(VIDEO_PLAYER_PATH));
    ASSERT_TRUE(library.load()) << library.errorString().toStdString();
    auto factory = reinterpret_cast<mediaplayer::VideoPlayer* (*)(QWidget*)>(
        library.resolve(mediaplayer::kVideoPlayerEntry));
    ASSERT_TRUE(factory);
    TfrmVideo& p = OpenPage();
    p.SetPreviewPlayer(std::unique_ptr<mediaplayer::VideoPlayer>(factory(p.playerHost)));
    ASSERT_EQ(Names(p.video), QStringList({"Broken", "Clip"}));

    p.PreviewCommand(0); // "Broken", chosen as the page opened
    EXPECT_TRUE(Until([&] { return MemoTop(p).endsWith("'Broken' cannot be played."); }, 30000))
        << p.memo->toPlainText().toStdString();
    EXPECT_FALSE(p.Player()->Playing());

    p.ChooseName(p.video, 2);
    const QString memo = p.memo->toPlainText();
    p.PreviewCommand(0);
    EXPECT_EQ(p.Player()->Url(), Path("mnt/v/clip.mp4"));
    EXPECT_TRUE(Until([&] { return p.Player()->Playing(); }, 30000));
    EXPECT_EQ(p.memo->toPlainText(), memo);

    const QStringList lines = LogLines::Lines();
    EXPECT_FALSE(
        lines.filter(QRegularExpression("^tessaro\\.video\\.player: player: cannot play .*broken\\.mp4"))
            .isEmpty())
        << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.filter("tessaro.videoclient").isEmpty()) << lines.join('\n').toStdString();
}

TEST_F(VideoPageTest, TheOnlineTvTabHidesWhatAChannelCannotDo) {
    TfrmVideo& p = OpenPage();
    p.pageLeft->setCurrentIndex(1);
    EXPECT_FALSE(p.chkSameTime->isVisibleTo(&p));
    EXPECT_FALSE(p.btnSendAndPause->Picture()->isVisibleTo(&p));
    EXPECT_FALSE(p.pageCenter->isTabVisible(0));
    EXPECT_EQ(p.lblCurVideoName_sendout->text(), "News");
    EXPECT_EQ(p.KeptUrl(), "http://tv/news");
    p.pageLeft->setCurrentIndex(0);
    EXPECT_TRUE(p.chkSameTime->isVisibleTo(&p));

    // "Send same time", checked on the video tab, goes out with a channel too.
    p.chkSameTime->setChecked(true);
    p.pageLeft->setCurrentIndex(1);
    p.targets->SetTicked(p.targets->Keys().at(0), true);
    player->position = 12.3;
    p.SendOutClick(3);
    ASSERT_EQ(link->sent.size(), 1u);
    EXPECT_EQ(link->sent[0].Type, 3);
    EXPECT_TRUE(link->sent[0].SameTime);
    EXPECT_EQ(link->sent[0].Position, 14u);
}

// The panel's preview library loads on its own (as the panel loads it, with
// nothing of the video client linked in) and makes a working player.
TEST(PreviewLibrary, LoadsAndMakesAPlayer) {
    QLibrary library(support::BuildPath(VIDEO_PLAYER_PATH));
    ASSERT_TRUE(library.load()) << library.errorString().toStdString();
    using Factory = mediaplayer::VideoPlayer* (*)(QWidget*);
    auto factory = reinterpret_cast<Factory>(library.resolve(mediaplayer::kVideoPlayerEntry));
    ASSERT_TRUE(factory);
    QWidget host;
    std::unique_ptr<mediaplayer::VideoPlayer> player(factory(&host));
    ASSERT_TRUE(player);
    player->SetUrl(QStringLiteral("http://127.0.0.1:9/none"));
    EXPECT_EQ(player->Url(), "http://127.0.0.1:9/none");
    player->SetVolume(30);
    EXPECT_EQ(player->Volume(), 30);
    EXPECT_TRUE(player->Stopped());
    EXPECT_EQ(player->Position(), 0);
}

TEST_F(VideoPageTest, MoreInformationWithoutAPictureSaysSo) {
    AddVideo(1, "Clip");
    TfrmVideo& p = OpenPage();
    p.imgPicClick();
    EXPECT_TRUE(p.memo->toPlainText().contains("Do not have more information about this video!"));
}

// A name longer than its line of the library list ends in "…" where the
// line ends, on the design's screen and on a small one, as the Monitor's
// lists cut theirs; a touch on it chooses the whole name, and the whole name
// is what goes out.
TEST_F(VideoPageTest, ALongNameInTheLibraryListEndsInAnEllipsisAndGoesOutWhole) {
    const QString longName = "The Extraordinarily Long Adventures of a Very Patient Engineer";
    AddVideo(1, "Short");
    AddVideo(2, longName);
    for (const QSize screen : {QSize(1024, 768), QSize(800, 480)}) {
        SCOPED_TRACE(screen.width());
        ui::SetScreenSizeOverride(screen);
        TfrmVideo& p = OpenPage();
        p.targets->SetTicked(p.targets->Keys().at(0), true);
        QLabel* shortLine = p.video.names[0];
        QLabel* longLine = p.video.names[1];
        EXPECT_EQ(shortLine->text(), "Short");
        EXPECT_TRUE(longLine->text().endsWith(QChar(0x2026))) << longLine->text().toStdString();
        EXPECT_TRUE(longName.startsWith(longLine->text().chopped(1))) << longLine->text().toStdString();
        EXPECT_LE(longLine->fontMetrics().horizontalAdvance(longLine->text()),
                  longLine->contentsRect().width());
        SaveScreenshot(
            &p, support::BuildPath(VIDEO_ARTIFACT_DIR),
            QStringLiteral("video_page_long_name_%1x%2.png").arg(screen.width()).arg(screen.height()));
        Click(longLine);
        EXPECT_EQ(p.lblCurVideoName_sendout->text(), longName);
        p.btnSendAndQueue->Click();
        ASSERT_FALSE(link->sent.empty());
        EXPECT_EQ(link->sent.back().Name, longName);
        p.reject();
    }
    ui::SetScreenSizeOverride(QSize(1024, 768));
}

// The search field of both library tabs stands out from its panel and its
// text reads in it, at the kit's least contrast, on every skin.
TEST_F(VideoPageTest, TheSearchFieldAndItsTextReadOnEverySkin) {
    const QStringList skins = Rows("SkinDefine", {"BackgroundColor"}, "SkinID");
    ASSERT_EQ(skins.size(), 10);
    for (const QString& skin : skins) {
        SCOPED_TRACE(skin.toStdString());
        SkinState.BackgroundColor = int32_t(data::ParseSkinColor(skin));
        TfrmVideo& p = OpenPage();
        for (TfrmVideo::LibraryTab* tab : {&p.video, &p.online}) {
            p.pageLeft->setCurrentIndex(tab == &p.online ? 1 : 0);
            p.BySearchClick(*tab);
            QLineEdit* field = tab->search;
            ASSERT_TRUE(field->isVisibleTo(&p));
            field->setText("Harbour");
            // What is painted: the field's face, its text, and the panel beside it.
            const QImage shot = tab->searchPanel->grab().toImage();
            const QColor face =
                shot.pixelColor(field->geometry().right() - 4, field->geometry().center().y());
            const QColor beside =
                shot.pixelColor(field->geometry().center().x(), field->geometry().bottom() + 3);
            double text = 1;
            for (int x = field->x(); x < field->x() + field->width() / 2; ++x)
                for (int y = field->y() + 4; y < field->geometry().bottom() - 4; ++y)
                    text = std::max(text, ui::ContrastRatio(shot.pixelColor(x, y), face));
            EXPECT_GE(ui::ContrastRatio(face, beside), ui::kLeastContrast)
                << face.name().toStdString() << " beside " << beside.name().toStdString();
            EXPECT_GE(text, ui::kLeastContrast) << "the text on " << face.name().toStdString();
        }
    }
}

// ---- Pictures ----------------------------------------------------------------------------

TEST_F(VideoPageTest, Pictures) {
    CreateLanguageFiles();
    ASSERT_TRUE(ui::OpenLanguageFilesByName(QStringLiteral("English.ini")));
    AddFifteen();
    TfrmVideo& p = OpenPage();
    p.targets->SetTicked(p.targets->Keys().at(0), true);
    p.AddMemo("Sent and playing(Hall)");
    SaveScreenshot(&p, support::BuildPath(VIDEO_ARTIFACT_DIR), "video_page_abstract.png");
    p.pageCenter->setCurrentIndex(1);
    p.PreviewCommand(0); // no share is mounted: the page says so
    SaveScreenshot(&p, support::BuildPath(VIDEO_ARTIFACT_DIR), "video_page_preview.png");
    p.cboTarget_machine_Remote->setCurrentIndex(0);
    p.cboTarget_machine_RemoteClick(0);
    p.pageCenter->setCurrentIndex(2);
    p.ShowRemoteStatus(2, 3, "V03", 0, 1, 0, 60);
    SaveScreenshot(&p, support::BuildPath(VIDEO_ARTIFACT_DIR), "video_page_monitor.png");
    p.BySearchClick(p.video);
    SaveScreenshot(&p, support::BuildPath(VIDEO_ARTIFACT_DIR), "video_page_search.png");
    p.pageLeft->setCurrentIndex(1);
    p.ShowRemoteStatus(0, 3, "News", 3, 1, 0, 60);
    SaveScreenshot(&p, support::BuildPath(VIDEO_ARTIFACT_DIR), "video_page_online_tv.png");
}

} // namespace
