/*
 * Builds two pages from fixed tables, with each table indexed by the same i as the control arrays.
 * TfrmCommunity places its icons in a grid by index. It pairs each picture with its caption in a
 * TouchButton that shares one selection frame, then loads skin pictures and section texts. On a
 * click it either opens the icon's page through the context or writes the not-active line into the
 * memo. TfrmHomeStatus lays out nine tiles from kStatusTiles and fills them with texts only, so
 * the table order fixes each tile's place.
 */
#include "community_menu.h"

#include "core/page/page_ids.h"
#include "core/ui/controls.h"
#include "core/ui/selection_frame.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QFileInfo>
#include <QLabel>

namespace {

// Icon i sits in column i % 6 and row i / 6, with columns 158 pixels apart and rows 172 apart; for
// example, i = 7 gives column 1, row 1, so the icon is at (210, 282) with size 130x116.
QRect IconPlace(int i) {
    return {52 + (i % 6) * 158, 110 + (i / 6) * 172, 130, 116};
}

// The caption is 14 pixels wider than its icon on each side and starts 4 pixels below its bottom
// edge; for i = 0 the icon's bottom() is 110 + 116 - 1 = 225, so the caption is (38, 229, 158,
// 40).
QRect CaptionPlace(int i) {
    const QRect icon = IconPlace(i);
    return {icon.left() - 14, icon.bottom() + 4, icon.width() + 28, 40};
}

} // namespace

// Built once, on the first call; the entries are in grid order, so moving one moves its icon. Four
// entries have no page and so write the not-active line, and five have labelOpens set.
const std::array<TfrmCommunity::Icon, TfrmCommunity::kIcons>& TfrmCommunity::Icons() {
    namespace id = page::id;
    static const std::array<Icon, kIcons> icons = {{
        {"imgBulletin", "lbl1", "Bulletin.jpg", false, "00001", "Bulletin", nullptr, false},
        {"imgNotice", "lbl2", "Notice.jpg", false, "00002", "Notice", id::kNotices, false},
        {"imgMaint", "lblMaint", "Maint.jpg", false, nullptr, "Maintenance", id::kMaintenance, false},
        {"imgService", "lblService", "Service.jpg", false, nullptr, "Service", id::kService, false},
        {"img9", "lbl9", "bills.jpg", false, "00009", "Bills", id::kBills, false},
        {"imgNews", "lblNews", "News.jpg", true, "lblNews", "News", id::kNews, false},
        {"imgWeather", "lbl5", "Weather.jpg", false, "00005", "Weather", id::kWeather, true},
        {"imgShopping", "lbl6", "Shopping.jpg", false, "00006", "Shopping", id::kShopping, false},
        {"imgVote", "lbl7", "Vote.jpg", false, "00007", "Vote", nullptr, false},
        {"img8", "lbl8", "taxi.jpg", false, "00008", "Taxi", nullptr, false},
        {"img10", "lbl10", "MotherAndSon.jpg", false, "00010", "Baby sitter", nullptr, false},
        {"imgRentAndLease", "lblRentAndLease", "Rent and Lease.jpg", true, "lblRentAndLease",
         "Rent and Lease", id::kRentAndLease, false},
        {"imgSocialNetworking", "lblSocialNetworking", "Social Networking.jpg", true, "lblSocialNetworking",
         "Social Networking", id::kSocialNetworking, true},
        {"imgOnlineTV", "lblOnlineTV", "OnlineTV.jpg", true, "lblOnlineTV", "Online TV", id::kOnlineTV,
         false},
        {"imgLostAndFound", "lblLostAndFound", "Lost and Found.jpg", true, "lblLostAndFound",
         "Lost and Found", id::kLostAndFound, false},
        {"imgReservation", "lblReservation", "Reservation.jpg", true, nullptr, "Reservation",
         id::kReservation, true},
        {"imgFoodOrder", "lblFoodOrder", "FoodOrder.jpg", true, nullptr, "Food Order", id::kFoodOrder, true},
        {"imgLessonsSchedules", "lblLessonsSchedules", "Lessons Schedules.jpg", true, nullptr,
         "Lessons Schedules", id::kLessons, true},
    }};
    return icons;
}

// Build runs the page's setup, which includes the overridden steps below.
TfrmCommunity::TfrmCommunity(const page::PageContext& context, QWidget* parent)
    : page::Page(context, QStringLiteral("frmCommunity"), page::Chrome::FullPageWithClose().WithTitle(),
                 parent) {
    Build();
}

TfrmCommunity::~TfrmCommunity() = default;

void TfrmCommunity::CreateControls() {
    // A single frame is shared by every TouchButton; frame_ owns it for the page's lifetime.
    frame_ = std::make_unique<ui::SelectionFrame>(this, "shapeLeft", "shapeRight", "shapeTop", "shapeBottom");
    for (int i = 0; i < kIcons; ++i) {
        const Icon& icon = Icons()[i];
        img[i] = ui::MakeTileImage(this, icon.image, IconPlace(i));
        lbl[i] =
            ui::MakeLabel(this, icon.label, CaptionPlace(i), ui::CaptionLook(Qt::AlignHCenter | Qt::AlignTop),
                          QString::fromUtf8(icon.caption));
        lbl[i]->setWordWrap(true);
        // The button joins picture and caption so that a touch on either frames the icon.
        buttons[i] = new ui::TouchButton(img[i], lbl[i], frame_.get());
        // Most captions only frame their icon; five open its page too.
        buttons[i]->SetCaptionClicks(icon.labelOpens);
    }
}

void TfrmCommunity::ConnectHandlers() {
    for (int i = 0; i < kIcons; ++i) {
        // i is captured by value so each button reports its own index.
        buttons[i]->OnClick([this, i] { IconClick(i); });
        // The frame shown while a picture is pressed goes away when it is released.
        connect(img[i], &ui::TImage::released, this, [this] { frame_->Hide(); });
    }
}

void TfrmCommunity::FormCreate() {
    for (int i = 0; i < kIcons; ++i) {
        const Icon& icon = Icons()[i];
        const QString relative =
            QStringLiteral("Communication/Community/%1").arg(QString::fromUtf8(icon.picture));
        // Only the eight entries with blankFallback get the blank button picture when their skin
        // picture fails to load; the others are left as they are.
        if (!ui::LoadSkinPicture(img[i], relative) && icon.blankFallback) ui::LoadBlankButtonPicture(img[i]);
    }
}

void TfrmCommunity::LoadTexts() {
    lblTitle->setText(Context().Text("20090215", "00000", "Community"));
    // lblClose may be null, and it is skipped then.
    if (lblClose) lblClose->setText(Context().Text("Public", "00000", "Close"));
    for (int i = 0; i < kIcons; ++i) {
        const Icon& icon = Icons()[i];
        // Entries without a textKey keep the design caption that was set in CreateControls. Some
        // keys reuse the label's design name, such as "lblNews".
        if (icon.textKey)
            lbl[i]->setText(Context().Text("Community", QString::fromUtf8(icon.textKey),
                                           QString::fromUtf8(icon.caption)));
    }
}

void TfrmCommunity::IconClick(int i) {
    // The frame is hidden before leaving, so it is not left on screen behind the new page.
    frame_->Hide();
    const Icon& icon = Icons()[i];
    if (!icon.pageId) {
        AddMemo(Context().Text("msg_active", "00001", "This function is not active."));
        return;
    }
    // The busy cursor object lives until this method returns, so it covers the OpenPage call.
    const ui::BusyCursor busy(ui::BusyCursor::Until::EventLoop);
    Context().OpenPage(QString::fromLatin1(icon.pageId), this);
}

// ---- Home status ------------------------------------------------------------------

namespace {

// One home status tile: the design names of its picture, title and status controls, the picture
// file, the status text key and the design title.
struct StatusTile {
    const char* image;
    const char* picture;
    const char* titleName;
    const char* statusName;
    const char* statusKey;
    const char* title; // the design caption
};

// The array is sized by kTiles, so any added tile must also raise that constant. The water tank
// alone uses status key 00012; the others share 00010.
const StatusTile kStatusTiles[TfrmHomeStatus::kTiles] = {
    {"imgWaterHeater", "WaterHeater.jpg", "lblTitleOfWaterHeater", "lblStatusOfWaterHeater", "00010",
     "Water heater"},
    {"imgGasPression", "gas meter.jpg", "lblTitleOfGasPression", "lblStatusOfGasPression", "00010",
     "Gas pressure"},
    {"imgWaterTank", "water tank.jpg", "lblTitleOfWaterTank", "lblStatusOfWaterTank", "00012", "Water tank"},
    {"imgEnergy", "energy.jpg", "lblTitleOfEnergy", "lblStatusOfEnergy", "00010", "Energy"},
    {"imgTelLine", "TelLine.jpg", "lblTitleOfTelLine", "lblStatusOfTelLine", "00010", "Telephone line"},
    {"imgSecurity", "security.jpg", "lblTitleOfSecurity", "lblStatusOfSecurity", "00010", "Security"},
    {"imgInternet", "Internet.jpg", "lblTitleOfInternet", "lblStatusOfInternet", "00010", "Internet"},
    {"imgWaterFilter", "WaterFilter.jpg", "lblTitleOfWaterFilter", "lblStatusOfWaterFilter", "00010",
     "Water filter"},
    {"imgWaterPump", "WaterPump.jpg", "lblTitleOfWaterPump", "lblStatusOfWaterPump", "00010", "Water pump"},
};

} // namespace

TfrmHomeStatus::TfrmHomeStatus(const page::PageContext& context, QWidget* parent)
    : page::Page(context, QStringLiteral("frmHomeStatus"),
                 page::Chrome::FullPageWithClose().WithTitle().WithCloseArea(), parent) {
    Build();
}

void TfrmHomeStatus::CreateControls() {
    for (int i = 0; i < kTiles; ++i) {
        // Cells form three columns 320 pixels apart and rows 186 apart; for i = 4 the cell starts
        // at (360, 270). The picture sits 10 pixels down, and the title and status sit 140 pixels
        // right, at 30 and 76 pixels down.
        const QRect cell(40 + (i % 3) * 320, 84 + (i / 3) * 186, 300, 170);
        img[i] = ui::MakeTileImage(this, kStatusTiles[i].image, {cell.left(), cell.top() + 10, 130, 130});
        lblTitle_[i] =
            ui::MakeLabel(this, kStatusTiles[i].titleName, {cell.left() + 140, cell.top() + 30, 160, 40},
                          ui::TextLook(18, true), QString::fromUtf8(kStatusTiles[i].title));
        lblStatus[i] =
            ui::MakeLabel(this, kStatusTiles[i].statusName, {cell.left() + 140, cell.top() + 76, 160, 40},
                          ui::CaptionLook(Qt::AlignLeft | Qt::AlignVCenter), QStringLiteral("Normal"));
        lblTitle_[i]->setWordWrap(true);
    }
}

void TfrmHomeStatus::FormCreate() {
    // The load result is ignored; unlike the community icons, tiles have no blank fallback.
    for (int i = 0; i < kTiles; ++i)
        ui::LoadSkinPicture(
            img[i],
            QStringLiteral("Communication/HomeStatus/%1").arg(QString::fromUtf8(kStatusTiles[i].picture)));
}

void TfrmHomeStatus::LoadTexts() {
    if (lblClose) lblClose->setText(Context().Text("Public", "00002", "Close"));
    lblTitle->setText(Context().Text("HomeStatus_New", "00001", "Home status"));
    for (int i = 0; i < kTiles; ++i) {
        // The title key is the 1-based tile index padded to five digits: i = 0 gives "00001" and i
        // = 8 gives "00009".
        lblTitle_[i]->setText(Context().Text("HomeStatus",
                                             QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0')),
                                             QString::fromUtf8(kStatusTiles[i].title)));
        // The default status is "Full" for the 00012 key (water tank) and "Normal" for every other
        // key.
        lblStatus[i]->setText(
            Context().Text("HomeStatus", QString::fromUtf8(kStatusTiles[i].statusKey),
                           QString::fromUtf8(kStatusTiles[i].statusKey) == QLatin1String("00012")
                               ? QStringLiteral("Full")
                               : QStringLiteral("Normal")));
    }
    // The board shows no live values.
    AddMemo(Context().Text("msg_active", "00001", "This function is not active."));
}
