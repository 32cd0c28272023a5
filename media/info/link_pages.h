// The community link pages: bills, news, shopping, lost and found, rent and
// lease, social networking, online TV and food order. Each shows the links
// of its table as seven buttons a page, and opens the touched link in a web
// view (online TV: plays it in the panel's video player). Links open only
// with the schemes their view allows; anything else, and a stream that cannot
// be played, gets a memo line. The web view (info_web.h) or the player
// (media/player) is loaded when the page first opens.
#pragma once

#include "info_web.h"
#include "link_store.h"

#include "media/player/video_player.h"

#include "core/page/page.h"

#include <array>
#include <memory>

class QFrame;
class QLabel;

namespace ui {
class SelectionFrame;
class TImage;
} // namespace ui

class TfrmLinks : public page::Page {
    Q_OBJECT
  public:
    static constexpr int kButtons = 7;
    static constexpr int kScrollStep = 200;
    enum class Kind { Web, OnlineTV, FoodOrder };
    struct Member {
        const char* formName;
        const char* table;
        const char* title;  // lblTitle's design caption
        const char* prompt; // Label2's
        Kind kind;
        bool keyboard;
    };

    TfrmLinks(const page::PageContext& context, const Member& member, QWidget* parent);
    ~TfrmLinks() override;

    const Member& Which() const { return member_; }

    // Opened: loads the web view (or the player) and opens the first link.
    void Load(const page::PageArgs& args) override;
    // Online TV: the player to use in place of the panel's (tests); set
    // before the page is loaded.
    void SetPlayer(std::unique_ptr<mediaplayer::VideoPlayer> player);

    std::array<ui::TImage*, kButtons> img{};
    std::array<QLabel*, kButtons> lbl{};
    QLabel* Label2 = nullptr;
    ui::TImage* imgLast = nullptr;
    ui::TImage* imgNext = nullptr;
    ui::TImage* imgUP = nullptr;
    ui::TImage* imgDown = nullptr;
    ui::TImage* imgLeft = nullptr;
    ui::TImage* imgRight = nullptr;
    ui::TImage* imgKeyboard = nullptr;
    QFrame* pan2 = nullptr; // where the web view or the player lies
    QFrame* pan = nullptr;  // online TV: covers the player until a link is opened

    int PageNumber = 1;
    // The link of each button ("" for an empty one).
    std::array<QString, kButtons> Links{};

    info::WebView* Web() const { return web_.get(); }
    mediaplayer::VideoPlayer* Player() const { return player_.get(); }

    void ShowLinkPage(int page);
    // A touch on button k (0-6) or its caption.
    void OpenLink(int k);
    void Scroll(int dx, int dy);
    bool ScrollReady() const;

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    void done(int result) override;

  private:
    Member member_;
    std::unique_ptr<ui::SelectionFrame> frame_;
    std::unique_ptr<info::WebView> web_;
    std::unique_ptr<mediaplayer::VideoPlayer> player_;
    bool playerTried_ = false;
    QString playing_; // the caption of the stream asked to play
    bool foodScrollReady_ = false;
};

class TfrmBills : public TfrmLinks {
    Q_OBJECT
  public:
    static const Member kMember;
    explicit TfrmBills(const page::PageContext& context, QWidget* parent = nullptr)
        : TfrmLinks(context, kMember, parent) {}
};

class TfrmNews : public TfrmLinks {
    Q_OBJECT
  public:
    static const Member kMember;
    explicit TfrmNews(const page::PageContext& context, QWidget* parent = nullptr)
        : TfrmLinks(context, kMember, parent) {}
};

class TfrmBuyAndSell : public TfrmLinks {
    Q_OBJECT
  public:
    static const Member kMember;
    explicit TfrmBuyAndSell(const page::PageContext& context, QWidget* parent = nullptr)
        : TfrmLinks(context, kMember, parent) {}
};

class TfrmLostAndFound : public TfrmLinks {
    Q_OBJECT
  public:
    static const Member kMember;
    explicit TfrmLostAndFound(const page::PageContext& context, QWidget* parent = nullptr)
        : TfrmLinks(context, kMember, parent) {}
};

class TfrmRentAndLease : public TfrmLinks {
    Q_OBJECT
  public:
    static const Member kMember;
    explicit TfrmRentAndLease(const page::PageContext& context, QWidget* parent = nullptr)
        : TfrmLinks(context, kMember, parent) {}
};

class TfrmSocialNetworking : public TfrmLinks {
    Q_OBJECT
  public:
    static const Member kMember;
    explicit TfrmSocialNetworking(const page::PageContext& context, QWidget* parent = nullptr)
        : TfrmLinks(context, kMember, parent) {}
};

class TfrmOnlineTV : public TfrmLinks {
    Q_OBJECT
  public:
    static const Member kMember;
    explicit TfrmOnlineTV(const page::PageContext& context, QWidget* parent = nullptr)
        : TfrmLinks(context, kMember, parent) {}
};

class TfrmFoodOrder : public TfrmLinks {
    Q_OBJECT
  public:
    static const Member kMember;
    explicit TfrmFoodOrder(const page::PageContext& context, QWidget* parent = nullptr)
        : TfrmLinks(context, kMember, parent) {}
};
