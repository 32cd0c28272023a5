// The photo slide show: which entries take a turn, where the show goes on
// after the page is opened again, an interval of 0, and the controls' hiding.
#include "info_test.h"

#include "media/info/photo_show.h"

#include <QDir>
#include <QLabel>
#include <QTest>
#include <QTimer>

using namespace infotest;

namespace {

class Photos : public InfoTest {
  protected:
    void SetUp() override {
        InfoTest::SetUp();
        info::ResetPhotoState();
        WritePicture("Photos/a.jpg", Qt::red);
        WritePicture("Photos/b.JPG", Qt::green); // upper-case extensions are pictures too
        WriteFile("Photos/c.txt", "not a picture");
        QDir().mkpath(Path("Photos/d folder"));
        WritePicture("Photos/e.bmp", Qt::blue, QSize(32, 32));
        SetInterval(5000);
    }
    void TearDown() override {
        info::ResetPhotoState();
        InfoTest::TearDown();
    }
    void SetInterval(int ms) { Sql("update PhotoTimerInterval set PhotoTimerInterval=?", {ms}); }
};

TEST_F(Photos, EveryEntryTakesATurnAndTheShowGoesOnWhereItStopped) {
    EXPECT_EQ(info::PhotoEntries(Path("Photos")),
              (QStringList{"a.jpg", "b.JPG", "c.txt", "d folder"}.replaceInStrings("d folder", "[d folder]")
               << "e.bmp"));
    auto* p = &Open<TfrmPhoto>();
    EXPECT_TRUE(p->timer->isActive());
    EXPECT_EQ(p->timer->interval(), 5000);
    EXPECT_EQ(p->ShownEntry, "a.jpg"); // shown at once
    QStringList shown;
    for (int i = 0; i < 4; ++i) {
        p->timerTimer();
        shown << p->ShownEntry;
    }
    // The text file and the folder keep b.JPG on screen for two more turns.
    EXPECT_EQ(shown, (QStringList{"b.JPG", "b.JPG", "b.JPG", "e.bmp"}));
    p->timerTimer(); // past the last entry: back to the first
    EXPECT_EQ(p->ShownEntry, "a.jpg");
    p->timerTimer();
    p->timerTimer(); // three slides on this visit: a, b, c
    EXPECT_EQ(info::PhotoState.SlidePosition, 3);

    // Opened again: on with the fourth entry (the folder, so nothing new yet).
    p = &Open<TfrmPhoto>();
    EXPECT_TRUE(p->ShownEntry.isEmpty());
    p->timerTimer();
    EXPECT_EQ(p->ShownEntry, "e.bmp");

    // Fewer entries than the position: from the first.
    info::PhotoState.SlidePosition = 4;
    QFile::remove(Path("Photos/e.bmp"));
    p = &Open<TfrmPhoto>();
    EXPECT_EQ(p->Entries.size(), 4);
    EXPECT_EQ(p->ShownEntry, "a.jpg");
}

TEST_F(Photos, EntriesSortByNameWhateverTheirCase) {
    for (const char* name : {"b.jpg", "A.jpg", "C.bmp", "a2.JPG", "B.jpg"})
        WritePicture(QStringLiteral("Sorted/%1").arg(QLatin1String(name)), Qt::red);
    QDir().mkpath(Path("Sorted/Dusk"));
    QDir().mkpath(Path("Sorted/dawn"));
    // Names that differ only in case come capitals first.
    EXPECT_EQ(info::PhotoEntries(Path("Sorted")),
              (QStringList{"A.jpg", "a2.JPG", "B.jpg", "b.jpg", "C.bmp", "[dawn]", "[Dusk]"}));
}

TEST_F(Photos, IntervalOfZeroOrLessShowsTheFirstPictureWithoutATimer) {
    for (const int ms : {0, -5}) {
        SetInterval(ms);
        info::PhotoState.SlidePosition = 1;
        auto& p = Open<TfrmPhoto>();
        EXPECT_FALSE(p.timer->isActive()) << ms;
        EXPECT_EQ(p.ShownEntry, "a.jpg") << ms;
        Click(p.imgPhoto); // the controls come
        Click(p.imgPlay);
        EXPECT_FALSE(p.timer->isActive()) << ms;
        EXPECT_EQ(info::PhotoState.SlidePosition, 1) << ms;
    }
}

TEST_F(Photos, EmptyFolderShowsNothingAndTheControlsStillWork) {
    QDir(Path("Photos")).removeRecursively();
    auto& p = Open<TfrmPhoto>();
    p.timerTimer();
    EXPECT_FALSE(p.imgPhoto->HasPicture());
    Click(p.imgPhoto);
    Click(p.imgPause);
    EXPECT_EQ(p.PlayState, TfrmPhoto::kPaused);
    EXPECT_FALSE(p.timer->isActive());
}

TEST_F(Photos, ControlsComeWithATouchAndHide2000msAfterItsRelease) {
    auto& p = Open<TfrmPhoto>();
    EXPECT_FALSE(p.ControlsShown());
    Click(p.imgPhoto);
    ASSERT_TRUE(p.ControlsShown());
    auto* top = Find<QWidget>(&p, "shapeTop");
    EXPECT_TRUE(top->isVisible());
    EXPECT_LE(top->geometry().left(), p.imgPlay->geometry().left());
    EXPECT_TRUE(p.timer2->isActive());

    clock.Advance(1999);
    p.timer2Timer();
    EXPECT_TRUE(p.ControlsShown());
    clock.Advance(1);
    p.timer2Timer();
    EXPECT_FALSE(p.ControlsShown());
    EXPECT_FALSE(top->isVisible());

    // Paused, the frame comes around pause.
    p.imgPauseClick();
    Click(p.imgPhoto);
    EXPECT_GE(top->geometry().left(), p.imgPause->geometry().left() - 4);
}

TEST_F(Photos, DoubleTouchOnThePictureAndExitClose) {
    auto& p = Open<TfrmPhoto>();
    QTest::mouseDClick(p.imgPhoto, Qt::LeftButton);
    EXPECT_TRUE(Until([&] { return p.isHidden(); }));
    auto& q = Open<TfrmPhoto>();
    Click(q.imgPhoto);
    Click(q.imgExit);
    EXPECT_TRUE(Until([&] { return q.isHidden(); }));
    // Its caption closes it too, framing the picture.
    auto& r = Open<TfrmPhoto>();
    Click(r.imgPhoto);
    QTest::mousePress(r.lblExit, Qt::LeftButton, {}, r.lblExit->rect().center());
    auto* top = Find<QWidget>(&r, "shapeTop");
    EXPECT_TRUE(top->isVisible());
    EXPECT_GE(top->geometry().left(), r.imgExit->geometry().left() - 4);
    EXPECT_FALSE(r.isHidden());
    QTest::mouseRelease(r.lblExit, Qt::LeftButton, {}, r.lblExit->rect().center());
    EXPECT_TRUE(Until([&] { return r.isHidden(); }));
}

} // namespace
