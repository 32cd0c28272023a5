/*
 * One page class serves all eight community link lists; each subclass only passes a Member naming
 * its form, table, captions, kind and whether the keyboard button shows. CreateControls lays out
 * seven link buttons, the panels and the arrows, ConnectHandlers wires them and FormCreate loads
 * pictures and fills link page 1. Load then makes the web view or the video player inside pan2 and
 * opens the first link. ShowLinkPage reads the table on every page turn and fills Links, which
 * OpenLink checks against the link rules before handing an address to the view or the player.
 */
#include "link_pages.h"

#include "core/ui/controls.h"
#include "core/ui/language_files.h"
#include "core/ui/modules.h"
#include "core/ui/selection_frame.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QFrame>
#include <QLabel>

using Kind = TfrmLinks::Kind;

// Fields follow Member's order: form name, table, title, prompt, kind, keyboard; only lost and
// found hides its keyboard button.
const TfrmLinks::Member TfrmBills::kMember{
    "frmBills", "Community_Bills", "Bills", "Please select the bills type:", Kind::Web, true};
const TfrmLinks::Member TfrmNews::kMember{
    "frmNews", "Community_News", "News", "Please select the news:", Kind::Web, true};
const TfrmLinks::Member TfrmBuyAndSell::kMember{
    "frmBuyAndSell", "Community_Shopping", "Shopping", "Please select below:", Kind::Web, true};
const TfrmLinks::Member TfrmLostAndFound::kMember{
    "frmLostAndFound", "Community_LostAndFound", "Lost and Found", "Please select below:", Kind::Web, false};
const TfrmLinks::Member TfrmRentAndLease::kMember{
    "frmRentAndLease", "Community_RentAndLease", "Rent and Lease", "Please select below:", Kind::Web, true};
const TfrmLinks::Member TfrmSocialNetworking::kMember{"frmSocialNetworking",
                                                      "Community_SocialNetworking",
                                                      "Social Networking",
                                                      "Please select below:",
                                                      Kind::Web,
                                                      true};
const TfrmLinks::Member TfrmOnlineTV::kMember{"frmOnlineTV",          "Community_OnlineTV", "Online TV",
                                              "Please select below:", Kind::OnlineTV,       true};
const TfrmLinks::Member TfrmFoodOrder::kMember{
    "frmFoodOrder", "Community_FoodOrder", "Food Order", "Please select following:", Kind::FoodOrder, true};

// member_ is set before Build runs because the control overrides read its prompt, kind and
// keyboard flag.
TfrmLinks::TfrmLinks(const page::PageContext& context, const Member& member, QWidget* parent)
    : page::Page(context, QString::fromLatin1(member.formName), page::Chrome::FullPageWithClose().WithTitle(),
                 parent),
      member_(member) {
    Build();
}

TfrmLinks::~TfrmLinks() {
    // The view and the player go before the host they lie in.
    web_.reset();
    player_.reset();
}

void TfrmLinks::CreateControls() {
    Label2 = ui::MakeLabel(this, "Label2", {12, 70, 210, 30}, ui::TextLook(16, true),
                           QString::fromLatin1(member_.prompt));
    Label2->setWordWrap(true);
    for (int k = 0; k < kButtons; ++k) {
        // Button k sits at y = 106 + 76k, e.g. k = 6 at 562 to 628, inside the 70 to 636 band pan2
        // covers; its caption is the same rectangle inset 4 pixels each side.
        const QRect place(12, 106 + k * 76, 206, 66);
        img[k] = ui::MakeImage(this, QStringLiteral("img%1").arg(k + 1), place);
        lbl[k] = ui::MakeLabel(this, QStringLiteral("lbl%1").arg(k + 1), place.adjusted(4, 0, -4, 0),
                               ui::TextLook(16, true, Qt::AlignCenter));
        lbl[k]->setWordWrap(true);
        ui::SetTag(img[k], k + 1);
        ui::SetTag(lbl[k], k + 1);
    }
    pan2 = ui::MakePanel(this, "pan2", {232, 70, 712, 566});
    pan2->setStyleSheet(QStringLiteral("#pan2 { background: white; }"));
    // Online TV: pan2 turns black behind the player, and a teal pan of the same size, made later
    // so it lies above, covers it until OpenLink hides it.
    if (member_.kind == Kind::OnlineTV) {
        pan2->setStyleSheet(QStringLiteral("#pan2 { background: black; }"));
        pan = ui::MakePanel(this, "pan", {232, 70, 712, 566});
        pan->setStyleSheet(QStringLiteral("#pan { background: teal; }"));
    }
    imgUP = ui::MakeTileImage(this, "imgUP", {956, 110, 56, 52});
    imgDown = ui::MakeTileImage(this, "imgDown", {956, 170, 56, 52});
    imgLeft = ui::MakeTileImage(this, "imgLeft", {956, 230, 56, 52});
    imgRight = ui::MakeTileImage(this, "imgRight", {956, 290, 56, 52});
    imgKeyboard = ui::MakeTileImage(this, "imgKeyboard", {950, 380, 68, 60});
    imgLast = ui::MakeTileImage(this, "imgLast", {956, 500, 56, 52});
    imgNext = ui::MakeTileImage(this, "imgNext", {956, 570, 56, 52});
    // The frame marks the touched button; OpenLink moves it to img[k].
    frame_ = std::make_unique<ui::SelectionFrame>(this, "shapeLeft", "shapeRight", "shapeTop", "shapeBottom");
    // The arrows scroll a web document, so the online-TV page hides them.
    if (member_.kind == Kind::OnlineTV)
        for (ui::TImage* arrow : {imgUP, imgDown, imgLeft, imgRight})
            arrow->hide();
    if (!member_.keyboard) imgKeyboard->hide();
}

void TfrmLinks::ConnectHandlers() {
    for (int k = 0; k < kButtons; ++k) {
        // Picture and caption act as one touch target; k is captured by value so each button opens
        // its own slot.
        auto* button = new ui::TouchButton(img[k], lbl[k]);
        button->OnClick([this, k] { OpenLink(k); });
    }
    // ShowLinkPage clamps the number, so Last on page 1 or Next on the last page stays in range.
    connect(imgLast, &ui::TImage::clicked, this, [this] { ShowLinkPage(PageNumber - 1); });
    connect(imgNext, &ui::TImage::clicked, this, [this] { ShowLinkPage(PageNumber + 1); });
    connect(imgUP, &ui::TImage::clicked, this, [this] { Scroll(0, -kScrollStep); });
    connect(imgDown, &ui::TImage::clicked, this, [this] { Scroll(0, kScrollStep); });
    connect(imgLeft, &ui::TImage::clicked, this, [this] { Scroll(-kScrollStep, 0); });
    connect(imgRight, &ui::TImage::clicked, this, [this] { Scroll(kScrollStep, 0); });
    // The keyboard gets the web view's widget, or null when the module could not be loaded.
    connect(imgKeyboard, &ui::TImage::clicked, this,
            [this] { ShowKeyboardFor(web_ ? web_->View() : nullptr); });
}

void TfrmLinks::FormCreate() {
    ui::LoadSkinPicture(imgLast, "PublicPic/LastPage.jpg");
    ui::LoadSkinPicture(imgNext, "PublicPic/NextPage.jpg");
    ui::LoadSkinPicture(imgUP, "PublicPic/UP.jpg");
    ui::LoadSkinPicture(imgDown, "PublicPic/Down.jpg");
    ui::LoadSkinPicture(imgLeft, "PublicPic/Left.jpg");
    ui::LoadSkinPicture(imgRight, "PublicPic/right.jpg");
    ui::LoadKeyboardPicture(imgKeyboard);
    // web_ is still null here, so ShowLinkPage's food-order step opens nothing yet; the first link
    // waits for Load.
    ShowLinkPage(1);
}

// playerTried_ is set even for a null player, so Load makes no second attempt; OpenLink reports
// the missing player when a link is touched.
void TfrmLinks::SetPlayer(std::unique_ptr<mediaplayer::VideoPlayer> player) {
    player_ = std::move(player);
    playerTried_ = true;
    if (!player_) return;
    if (QWidget* view = player_->View()) {
        view->setObjectName(QStringLiteral("mplayer"));
        view->show();
    }
    // Every % in the text becomes the caption in quotes, e.g. "'News 1' cannot be played."
    player_->OnFailed = [this](const QString&) {
        AddMemo(Context()
                    .Text("Links", "CannotPlay", QStringLiteral("% cannot be played."))
                    .replace(QLatin1Char('%'), QLatin1Char('\'') + playing_ + QLatin1Char('\'')));
    };
}

// The food-order page opens its first link only when page 1 has one; the other kinds call
// OpenLink(0), which does nothing for an empty slot.
void TfrmLinks::Load(const page::PageArgs&) {
    // The web view (or the player) is loaded when the page is opened, not
    // when it is only built (the design-position files).
    if (member_.kind == Kind::OnlineTV) {
        // The player is made at most once; pan is raised so it still covers the player after the
        // player's view was shown.
        if (!playerTried_) SetPlayer(mediaplayer::MakeVideoPlayer(pan2));
        pan->raise();
    } else if (!web_) {
        // A null result leaves web_ null, so the next Load tries the module again.
        web_ = info::MakeWebView(pan2);
    }
    // Without the web module the links still list; a link cannot open. (The
    // online-TV page names its missing player when a link is touched.)
    if (member_.kind != Kind::OnlineTV && !web_) SayModuleMissing(ui::kInfoWebModule);
    // The first link opens as the page opens.
    if (member_.kind != Kind::FoodOrder || !img[0]->isHidden()) OpenLink(0);
}

void TfrmLinks::LoadTexts() {
    // The page's section may rename any control, the first page's buttons
    // too (they are filled already).
    ui::LoadFormTexts(this);
    // The title comes from the page's own section, falling back to the Member caption.
    lblTitle->setText(
        Context().Text(objectName(), QStringLiteral("lblTitle"), QString::fromLatin1(member_.title)));
    if (lblClose) lblClose->setText(Context().Text("Public", "00000", "Close"));
}

void TfrmLinks::ShowLinkPage(int page) {
    // The stop happens only while pan is hidden, the state OpenLink leaves it in.
    if (member_.kind == Kind::OnlineTV && pan->isHidden() && player_) player_->Stop();
    // The table is read again on each turn, so changes to it appear on the next page turn.
    const std::vector<info::Link> links =
        info::ReadLinks(Context().Database(), QString::fromLatin1(member_.table));
    const ui::TilePager pager{kButtons};
    const int n = int(links.size());
    // max(1, …) keeps clamp's range valid for an empty table: with no links the page is 1.
    PageNumber = std::clamp(page, 1, std::max(1, pager.PageCount(n)));
    // Next shows only when a later page exists, Last only after page 1; with no links both hide.
    imgNext->setVisible(n >= 1 && PageNumber < pager.PageCount(n));
    imgLast->setVisible(n >= 1 && PageNumber > 1);
    // Every slot is cleared first, so a short last page leaves its unused buttons hidden and their
    // Links empty.
    for (int k = 0; k < kButtons; ++k) {
        img[k]->hide();
        lbl[k]->hide();
        Links[k].clear();
    }
    // Slot k takes link (PageNumber - 1) * 7 + k, e.g. page 2 shows links 7 to 13.
    for (int i = (PageNumber - 1) * kButtons, k = 0; i < n && k < kButtons; ++i, ++k) {
        lbl[k]->setText(links[i].Remark);
        Links[k] = links[i].URL;
        ui::LoadBlankButtonPicture(img[k]);
        img[k]->show();
        lbl[k]->show();
    }
    // Online TV clears the frame on a turn, since the marked button may now hold another link.
    if (member_.kind == Kind::OnlineTV) frame_->Hide();
    // The food-order page opens each page's first link (once it is open).
    if (member_.kind == Kind::FoodOrder && web_ && !img[0]->isHidden()) OpenLink(0);
}

void TfrmLinks::OpenLink(int k) {
    // Out-of-range indices are ignored.
    if (k < 0 || k >= kButtons) return;
    const ui::BusyCursor busy;
    // The frame moves even when the link turns out empty or refused.
    frame_->Show(img[k]);
    // Trimmed so stored spaces around an address do not spoil the URL.
    const QString link = Links[k].trimmed();
    const QUrl url(link);
    if (member_.kind == Kind::OnlineTV) {
        // The cover lifts and the current stream stops before any check, so a refused or empty
        // link leaves the player stopped.
        pan->hide();
        if (player_) player_->Stop();
        if (link.isEmpty()) return;
        if (!info::IsStreamLink(url)) {
            AddMemo(Context().Text("Links", "NoStream", QStringLiteral("This address cannot be played.")));
            return;
        }
        if (!player_) {
            AddMemo(Context().Text("Links", "NoPlayer", QStringLiteral("The video player is missing.")));
            return;
        }
        // The caption is kept for the OnFailed message.
        playing_ = lbl[k]->text();
        player_->SetUrl(link);
        player_->Play();
        return;
    }
    // Scrolling is off while a link is being opened; an empty or refused link leaves it off.
    if (member_.kind == Kind::FoodOrder) foodScrollReady_ = false;
    if (link.isEmpty()) return;
    if (!info::IsWebLink(url)) {
        AddMemo(Context().Text("Links", "NoWeb",
                               QStringLiteral("Only web addresses (http, https) can be opened.")));
        return;
    }
    if (web_) web_->Open(url);
    // Set even when web_ is null; Scroll checks web_ itself.
    if (member_.kind == Kind::FoodOrder) foodScrollReady_ = true;
}

// Food order: ready once a web link was handed over. Other kinds: only after the view finished
// loading once, which stays true across later links.
bool TfrmLinks::ScrollReady() const {
    if (member_.kind == Kind::FoodOrder) return foodScrollReady_;
    return web_ && web_->LoadedOnce();
}

// ScrollReady alone can be true without a view (food order), so web_ is checked again.
void TfrmLinks::Scroll(int dx, int dy) {
    if (!ScrollReady() || !web_) return;
    web_->ScrollBy(dx, dy);
}

// Loading and playback stop before the base page closes.
void TfrmLinks::done(int result) {
    if (web_) web_->Stop();
    if (player_) player_->Stop();
    page::Page::done(result);
}
