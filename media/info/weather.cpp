/*
 * Builds the weather page's controls and runs one feed fetch at a time. ShowCityPage fills up to
 * seven city slots from Community_Weather and opens the first one. ShowCity starts an asynchronous
 * download of a slot's link, and Shown turns the finished download into the text view's document
 * through the RSS functions. fetching_ and the disabled buttons keep a second fetch from starting
 * until the callback has run, and the busy cursor lives just as long. A failure is one memo line
 * and leaves the view as it was; LastResult records how the last fetch ended.
 */
#include "weather.h"

#include "info_log.h"
#include "link_store.h"
#include "rss.h"

#include "core/ui/controls.h"
#include "core/ui/modules.h"
#include "core/ui/selection_frame.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QFrame>
#include <QLabel>
#include <QTextBrowser>

TfrmWeatherForecast::TfrmWeatherForecast(const page::PageContext& context, QWidget* parent)
    : page::Page(context, QStringLiteral("frmWeatherForecast"), page::Chrome::FullPageWithClose(), parent) {
    Build();
}

// The downloader goes before the busy cursor, as in done(), so a download still running is dropped
// before the state its callback would reset.
TfrmWeatherForecast::~TfrmWeatherForecast() {
    downloader_.reset();
    busy_.reset();
}

void TfrmWeatherForecast::CreateControls() {
    panTitle = ui::MakePanel(this, "panTitle", {232, 12, 560, 48});
    panTitle->setStyleSheet(QStringLiteral("#panTitle { background: transparent; }"));
    lblTitle = ui::MakeLabel(panTitle, "lblTitle", {0, 0, 560, 48}, ui::TextLook(24, true, Qt::AlignCenter),
                             QStringLiteral("Weather Forecast"));
    Label2 =
        ui::MakeLabel(this, "Label2", {12, 70, 210, 30}, ui::TextLook(16, true), QStringLiteral("City:"));
    for (int k = 0; k < kCities; ++k) {
        // Slot k's rectangle steps 76 px down from y 106: slot 6 starts at 562 and ends at 628,
        // inside the text view's 70-636 span. The label is the picture inset 4 px on each side.
        const QRect place(12, 106 + k * 76, 206, 66);
        imgCity[k] = ui::MakeImage(this, QStringLiteral("imgCity%1").arg(k + 1), place);
        lblCity[k] = ui::MakeLabel(this, QStringLiteral("lblCity%1").arg(k + 1), place.adjusted(4, 0, -4, 0),
                                   ui::TextLook(16, true, Qt::AlignCenter));
        ui::SetTag(imgCity[k], k + 1);
        ui::SetTag(lblCity[k], k + 1);
    }
    WebBrowser1 = new QTextBrowser(this);
    WebBrowser1->setObjectName("WebBrowser1");
    WebBrowser1->setGeometry(232, 70, 712, 566);
    // Nothing is followed or fetched from the shown text.
    WebBrowser1->setOpenLinks(false);
    WebBrowser1->setOpenExternalLinks(false);
    QFont font("Arial");
    font.setPixelSize(18);
    WebBrowser1->setFont(font);
    QPalette text = WebBrowser1->palette();
    text.setColor(QPalette::Text, Qt::white);
    WebBrowser1->setPalette(text);
    imgLast = ui::MakeTileImage(this, "imgLast", {956, 500, 56, 52});
    imgNext = ui::MakeTileImage(this, "imgNext", {956, 570, 56, 52});
    frame_ = std::make_unique<ui::SelectionFrame>(this, "shapeLeft", "shapeRight", "shapeTop", "shapeBottom");
}

void TfrmWeatherForecast::ConnectHandlers() {
    // A city's name lies on its picture: the two are one button. Its click
    // starts the fetch, which enables and disables the buttons itself.
    for (int k = 0; k < kCities; ++k)
        connect(new ui::TouchButton(imgCity[k], lblCity[k]), &ui::TouchButton::clicked, this,
                [this, k] { ShowCity(k); });
    // The arrows only ask for the neighbouring page; ShowCityPage clamps the number and does
    // nothing while a fetch runs.
    connect(imgLast, &ui::TImage::clicked, this, [this] { ShowCityPage(PageNumber - 1); });
    connect(imgNext, &ui::TImage::clicked, this, [this] { ShowCityPage(PageNumber + 1); });
}

void TfrmWeatherForecast::FormCreate() {
    ui::LoadSkinPicture(imgLast, "PublicPic/LastPage.jpg");
    ui::LoadSkinPicture(imgNext, "PublicPic/NextPage.jpg");
}

void TfrmWeatherForecast::LoadTexts() {
    if (lblClose) lblClose->setText(Context().Text("Public", "00002", "Close"));
    Label2->setText(Context().Text("Weather", "00002", "City:"));
    lblTitle->setText(Context().Text("Weather", "00001", "Weather Forecast"));
}

void TfrmWeatherForecast::Load(const page::PageArgs&) {
    // Opened (not only built): the first page, with its first city's feed.
    ShowCityPage(1);
}

void TfrmWeatherForecast::SetCityButtonsEnabled(bool enabled) {
    for (int k = 0; k < kCities; ++k) {
        imgCity[k]->setEnabled(enabled);
        lblCity[k]->setEnabled(enabled);
    }
    imgLast->setEnabled(enabled);
    imgNext->setEnabled(enabled);
    panTitle->setEnabled(enabled);
}

void TfrmWeatherForecast::ShowCityPage(int page) {
    // A page change waits until the running fetch's callback has cleared fetching_.
    if (fetching_) return;
    for (int k = 0; k < kCities; ++k) {
        imgCity[k]->hide();
        lblCity[k]->hide();
        // Clearing every link first leaves the slots of a short last page inert, since ShowCity
        // ignores an empty link.
        Links[k].clear();
    }
    // The cities by ID, the order they were added in; OrderID orders the
    // link pages, not this one.
    const std::vector<info::Link> cities =
        info::ReadLinks(Context().Database(), QStringLiteral("Community_Weather"), info::LinkOrder::ByID);
    const ui::TilePager pager{kCities};
    const int n = int(cities.size());
    // std::max keeps the range at least 1..1, so a table with no cities gives page 1 with both
    // arrows hidden; a request such as 0, or one past the last page, is pulled to the nearest
    // valid page.
    PageNumber = std::clamp(page, 1, std::max(1, pager.PageCount(n)));
    imgNext->setVisible(n >= 1 && PageNumber < pager.PageCount(n));
    imgLast->setVisible(n >= 1 && PageNumber > 1);
    // Page p starts at city (p-1)*7: with 10 cities, page 2 fills slots 0-2 from cities 7-9 and
    // leaves slots 3-6 hidden.
    for (int i = (PageNumber - 1) * kCities, k = 0; i < n && k < kCities; ++i, ++k) {
        lblCity[k]->setText(cities[i].Remark);
        Links[k] = cities[i].URL;
        ui::LoadBlankButtonPicture(imgCity[k]);
        imgCity[k]->show();
        lblCity[k]->show();
    }
    // Slot 0 is shown only when the page holds at least one city, so an empty table fetches
    // nothing.
    if (!imgCity[0]->isHidden()) ShowCity(0);
}

void TfrmWeatherForecast::ShowCity(int k) {
    if (k < 0 || k >= kCities || fetching_) return;
    const QString link = Links[k].trimmed();
    if (link.isEmpty()) return;
    // The selection frame moves before the downloader is checked, so it marks the touched city
    // even when no fetch can start.
    frame_->Show(imgCity[k]);
    if (!downloader_) downloader_ = info::MakeDownloader(); // Qt Network comes with the first feed
    if (!downloader_) {
        LastResult = kDownloadFailed;
        SayModuleMissing(ui::kInfoNetModule); // no feed can be fetched
        return;
    }
    // Set before Get, so ShowCity and ShowCityPage both refuse until the callback clears it; the
    // callback restores buttons and cursor before Shown runs.
    fetching_ = true;
    SetCityButtonsEnabled(false);
    busy_ = std::make_unique<ui::BusyCursor>();
    const info::DownloadLimits limits{FeedTimeoutMs, FeedTotalMs, FeedMaxBytes};
    downloader_->Get(QUrl(link), limits, [this](const info::Download& d) {
        busy_.reset();
        fetching_ = false;
        SetCityButtonsEnabled(true);
        Shown(d);
    });
}

void TfrmWeatherForecast::Shown(const info::Download& download) {
    // Both failure branches return before setHtml, so the view keeps the last feed it showed.
    if (!download.ok) {
        LastResult = kDownloadFailed;
        AddMemo(Context().Text("MSG_New", "00006", "The download failed."));
        return;
    }
    const std::optional<QStringList> items = info::RssDescriptions(download.body);
    if (!items) {
        LastResult = kNoFeed;
        AddMemo(Context().Text("MSG_New", "00007", "No forecast was received."));
        return;
    }
    // An empty feed and a filled one both count as shown; the empty case's language text is
    // escaped before it goes into the HTML.
    LastResult = kShown;
    if (items->isEmpty()) {
        // A feed without items says so instead of showing an empty page.
        WebBrowser1->setHtml(
            QStringLiteral("<html><body><p>%1</p></body></html>")
                .arg(Context().Text("Weather", "NoItems", "The feed holds no forecast.").toHtmlEscaped()));
        return;
    }
    // The view receives the descriptions only as FeedDocument's reduced markup.
    WebBrowser1->setHtml(info::FeedDocument(*items));
}

void TfrmWeatherForecast::done(int result) {
    downloader_.reset(); // a running download ends without its callback
    busy_.reset();
    page::Page::done(result);
}
