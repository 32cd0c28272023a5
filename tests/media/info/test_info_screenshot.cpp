// Renders the info pages of the demo house with the generated skin and keeps
// the pictures beside the test for looking at them: reminders.png,
// reminder_editor.png, photos.png, notices.png, community.png,
// home_status.png, service.png, weather.png, weather_coast.png.
#include "feed_server.h"
#include "info_test.h"
#include "tests/support/build_paths.h"

#include "../../pages/demo_house.h"

#include "core/page/record_list.h"
#include "core/ui/ui_state.h"
#include "media/info/community_menu.h"
#include "media/info/notices.h"
#include "media/info/photo_show.h"
#include "media/info/reminder_editor.h"
#include "media/info/reminders.h"
#include "media/info/request_pages.h"
#include "media/info/weather.h"
#include "tools/skingen/skin_pictures.h"

#include <QDir>
#include <QProcess>
#include <QTextBrowser>

using namespace infotest;

namespace {

// Reads a file by its path under the source tree. A failed open is only recorded as a test
// failure, and the empty contents are still returned, so the caller goes on with an empty body.
QByteArray SourceBytes(const QString& relative) {
    QFile file(support::BuildPath(TESSARO_SOURCE_DIR) + "/" + relative);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
    return file.readAll();
}

class InfoScreenshot : public InfoTest {
  protected:
    // The base setup comes first (databases, language texts, fixed clock); then skin 0 is
    // generated into the harness directory, and the demo house's data and texts are laid over the
    // upgraded database. The clock is moved to the real current time, replacing the base fixture's
    // fixed date. Photo state is reset here and in TearDown, so no show carries over between
    // tests.
    void SetUp() override {
        InfoTest::SetUp();
        QString error;
        ASSERT_TRUE(skingen::GenerateSkins(dir.path(), {0}, &error)) << error.toStdString();
        demohouse::ApplyHouse();
        demohouse::OpenTexts(dir.path());
        SkinState.BackgroundColor = 0x00B27021;
        clock.Set(QDateTime::currentDateTime());
        info::ResetPhotoState();
    }
    void TearDown() override {
        info::ResetPhotoState();
        InfoTest::TearDown();
    }
    // Each page's picture goes into the artifact directory under the given name, beside the test.
    void Save(QWidget* page, const QString& name) {
        SaveScreenshot(page, support::BuildPath(INFO_ARTIFACT_DIR), name);
    }
};

TEST_F(InfoScreenshot, RemindersAndTheEditor) {
    auto& list = Open<TfrmReminder>();
    // The demo house's reminders fill exactly four rows of the grid before the picture is taken.
    EXPECT_EQ(ui::GridFilledRows(list.strgrid), 4);
    Save(&list, "reminders.png");
    auto& editor = Open<Tfrmsettings_reminder_setup>();
    // The editor is opened in modify mode on reminder 1, so its picture shows a filled form rather
    // than an empty one.
    editor.SetReminderEditMode(Tfrmsettings_reminder_setup::kModify, 1);
    Save(&editor, "reminder_editor.png");
}

TEST_F(InfoScreenshot, PhotoWithItsControls) {
    // The demo's photos as tessaro-demo-pictures draws them.
    const int status = QProcess::execute(support::BuildPath(DEMO_PICTURES), {dir.path()});
    ASSERT_EQ(status, 0);
    auto& p = Open<TfrmPhoto>();
    // The show starts at this entry, so its file name fixes which photo the picture holds.
    EXPECT_EQ(p.ShownEntry, "01 Morning.jpg");
    p.timerTimer();
    // The click on the photo brings its controls into the saved picture; one timer tick runs
    // first.
    Click(p.imgPhoto);
    Save(&p, "photos.png");
}

TEST_F(InfoScreenshot, NoticesCommunityHomeStatusAndService) {
    auto& notices = Open<TfrmNotice>();
    TouchCell(notices.lsv, 2, TfrmNotice::kSubject);
    Save(&notices, "notices.png");
    auto& menu = Open<TfrmCommunity>();
    Click(menu.img[0]);
    Save(&menu, "community.png");
    Save(&Open<TfrmHomeStatus>(), "home_status.png");
    auto& service = Open<TfrmService>();
    // The demo house holds two service requests, which fill the list shown in service.png.
    EXPECT_EQ(service.requests->Count(), 2);
    TouchCell(service.lsv, 1, TfrmRequests::kKind);
    Save(&service, "service.png");
}

TEST_F(InfoScreenshot, WeatherFromTheDemosFeed) {
    // The server answers the two demo feeds from the source tree, and both cities' URLs in the
    // database are pointed at it, so the page fetches only from 127.0.0.1.
    FeedServer server;
    ASSERT_TRUE(server.Start());
    for (const char* city : {"city", "coast"}) {
        const QString file = QStringLiteral("weather-%1.xml").arg(QLatin1String(city));
        server.answers[("/" + file).toUtf8()] = {"application/rss+xml",
                                                 SourceBytes("assets/demo/info/" + file)};
    }
    Sql("update Community_Weather set URL=? where Remark='Demo city'", {server.Url("/weather-city.xml")});
    Sql("update Community_Weather set URL=? where Remark='Coast'", {server.Url("/weather-coast.xml")});
    auto& p = Opened<TfrmWeatherForecast>();
    // Opened loads the page, which starts fetching the first city's feed; Until waits up to 20 s
    // for that fetch to end before the result is checked.
    ASSERT_TRUE(Until([&p] { return !p.Fetching(); }, 20000));
    EXPECT_EQ(p.LastResult, TfrmWeatherForecast::kShown);
    EXPECT_FALSE(p.WebBrowser1->toPlainText().contains("never runs"));
    Save(&p, "weather.png");
    // The coast's forecast of plain-text items, touched: one item a line.
    ASSERT_EQ(p.lblCity[1]->text(), "Coast");
    Click(p.imgCity[1]);
    ASSERT_TRUE(Until([&p] { return !p.Fetching(); }, 20000));
    EXPECT_EQ(p.LastResult, TfrmWeatherForecast::kShown);
    // The coast's feed gives three plain-text items, one a line, in feed order; empty lines are
    // skipped before counting.
    const QStringList lines = p.WebBrowser1->toPlainText().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << p.WebBrowser1->toPlainText().toStdString();
    EXPECT_TRUE(lines[0].startsWith("Today:"));
    EXPECT_TRUE(lines[1].startsWith("Tomorrow:"));
    EXPECT_TRUE(lines[2].startsWith("Weekend:"));
    Save(&p, "weather_coast.png");
}

} // namespace
