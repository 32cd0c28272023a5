// The weather page TfrmWeatherForecast: one button per city (seven a page)
// from table Community_Weather, by ID; touching a city fetches its RSS feed
// into memory and shows the items' descriptions, in simple markup and
// without scripts, in the page's text view. A failed download (also one not
// done within its total time) or a text that is no feed is one memo line;
// the view keeps what it showed. The buttons and arrows take no touch while
// a feed is fetched.
#pragma once

#include "feed_download.h"

#include "core/page/page.h"

#include <array>
#include <memory>

class QFrame;
class QLabel;
class QTextBrowser;

namespace ui {
class BusyCursor;
class SelectionFrame;
class TImage;
} // namespace ui

class TfrmWeatherForecast : public page::Page {
    Q_OBJECT
  public:
    static constexpr int kCities = 7;
    // What ShowRSSInBrowser returns.
    enum Result { kShown = 1, kDownloadFailed = 2, kNoFeed = 3 };

    explicit TfrmWeatherForecast(const page::PageContext& context, QWidget* parent = nullptr);
    ~TfrmWeatherForecast() override;

    std::array<ui::TImage*, kCities> imgCity{};
    std::array<QLabel*, kCities> lblCity{};
    QLabel* Label2 = nullptr;
    ui::TImage* imgLast = nullptr;
    ui::TImage* imgNext = nullptr;
    QFrame* panTitle = nullptr;
    QTextBrowser* WebBrowser1 = nullptr;

    int PageNumber = 1;
    std::array<QString, kCities> Links{};
    // The download's limits: without data, in all, and its size.
    int FeedTimeoutMs = 15000;
    int FeedTotalMs = 30000;
    qint64 FeedMaxBytes = 1024 * 1024;

    // Opened: the first page, with its first city's feed.
    void Load(const page::PageArgs& args) override;
    void ShowCityPage(int page);
    // A touch on city k (0-6): fetches and shows its feed.
    void ShowCity(int k);
    // True while a feed is being fetched.
    bool Fetching() const { return fetching_; }
    // The result of the last fetch (0 before any).
    int LastResult = 0;

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    void done(int result) override;

  private:
    void SetCityButtonsEnabled(bool enabled);
    void Shown(const info::Download& download);

    std::unique_ptr<ui::SelectionFrame> frame_;
    std::unique_ptr<info::Downloader> downloader_;
    std::unique_ptr<ui::BusyCursor> busy_;
    bool fetching_ = false;
};
