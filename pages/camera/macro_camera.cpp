#include "macro_camera.h"

#include "camera_address.h"
#include "camera_browser.h"
#include "camera_log.h"

#include "core/data/database.h"
#include "core/page/page_ids.h"
#include "core/page/page_registry.h"
#include "core/ui/controls.h"
#include "core/ui/drawn_tabs.h"
#include "core/ui/language_files.h"
#include "core/ui/selection_frame.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <optional>
#include <vector>

namespace {

constexpr ui::TilePager kPager{TfrmMacroCamera::kButtonsPerPage};
// The camera's address on its button and caption.
constexpr char kCameraUrl[] = "cameraUrl";

struct CameraRow {
    int ID = 0;
    QString CameraURL;
};

} // namespace

// ---- Creation and closing ---------------------------------------------------

TfrmMacroCamera::TfrmMacroCamera(const ::page::PageContext& context, QWidget* parent)
    : ::page::Page(context, QStringLiteral("frmMacroCamera"), ::page::Chrome::FullPageWithClose().WithTitle(),
                   parent) {
    Build();
}

// The browser goes before the controls that hold it.
TfrmMacroCamera::~TfrmMacroCamera() {
    browser_.reset();
}

void TfrmMacroCamera::MakeList(QWidget* sheet, std::array<ui::TImage*, kButtonsPerPage>& images,
                               std::array<QLabel*, kButtonsPerPage>& captions, const QString& imageName,
                               const QString& captionName) {
    for (int i = 0; i < kButtonsPerPage; ++i) {
        const QRect place(18, 10 + i * 66, 220, 56);
        images[size_t(i)] = ui::MakeImage(sheet, imageName.arg(i + 1), place);
        ui::SetTag(images[size_t(i)], i + 1);
        captions[size_t(i)] =
            ui::MakeLabel(sheet, captionName.arg(i + 1), place, ui::TextLook(16, true, Qt::AlignCenter));
        ui::SetTag(captions[size_t(i)], i + 1);
        images[size_t(i)]->hide();
        captions[size_t(i)]->hide();
    }
}

void TfrmMacroCamera::CreateControls() {
    // The touch area over the close picture passes its touches on to it:
    // Back clears the browser before the page closes.
    Image2 = ui::MakeImage(this, QStringLiteral("Image2"), imgClose->geometry());
    Image2->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblTitle->setText(QStringLiteral("Cameras"));

    page = new ui::DrawnTabWidget(this);
    page->setObjectName(QStringLiteral("page"));
    page->setGeometry(12, 72, 262, 566);
    TabSheet1 = page->AddSheet(QStringLiteral("TabSheet1"));
    TabSheet2 = page->AddSheet(QStringLiteral("TabSheet2"));

    MakeList(TabSheet1, imgLocal, lbllocal, QStringLiteral("imgLocal%1"), QStringLiteral("lbllocal%1"));
    for (int i = 0; i < kButtonsPerPage; ++i) {
        lblID[size_t(i)] =
            ui::MakeLabel(TabSheet1, QStringLiteral("lblID%1").arg(i + 1), {0, 0, 1, 1}, ui::TextLook(10));
        lblID[size_t(i)]->hide();
    }
    imgLast_local = ui::MakeTileImage(TabSheet1, QStringLiteral("imgLast_local"), {40, 478, 70, 40});
    imgNext_local = ui::MakeTileImage(TabSheet1, QStringLiteral("imgNext_local"), {148, 478, 70, 40});
    localFrame = std::make_unique<ui::SelectionFrame>(
        TabSheet1, QStringLiteral("shape_L_local"), QStringLiteral("shape_R_local"),
        QStringLiteral("shape_T_local"), QStringLiteral("shape_B_local"));

    MakeList(TabSheet2, img, Label, QStringLiteral("img%1"), QStringLiteral("Label%1"));
    imgLast_internet = ui::MakeTileImage(TabSheet2, QStringLiteral("imgLast_internet"), {40, 478, 70, 40});
    imgNext_internet = ui::MakeTileImage(TabSheet2, QStringLiteral("imgNext_internet"), {148, 478, 70, 40});
    internetFrame = std::make_unique<ui::SelectionFrame>(
        TabSheet2, QStringLiteral("shapeLeft"), QStringLiteral("shapeRight"), QStringLiteral("shapeTop"),
        QStringLiteral("shapeBottom"));

    panWeb = ui::MakePanel(this, QStringLiteral("panWeb"), {286, 72, 726, 566});
    panWeb->setFrameShape(QFrame::Box);
}

void TfrmMacroCamera::ConnectHandlers() {
    for (int i = 0; i < kButtonsPerPage; ++i) {
        (new ui::TouchButton(imgLocal[size_t(i)], lbllocal[size_t(i)]))->OnClick([this, i] {
            imgLocal1Click(i);
        });
        (new ui::TouchButton(img[size_t(i)], Label[size_t(i)]))->OnClick([this, i] { img1Click(i); });
    }
    connect(imgLast_local, &ui::TImage::clicked, this, &TfrmMacroCamera::imgLast_localClick);
    connect(imgNext_local, &ui::TImage::clicked, this, &TfrmMacroCamera::imgNext_localClick);
    connect(imgLast_internet, &ui::TImage::clicked, this, &TfrmMacroCamera::imgLast_internetClick);
    connect(imgNext_internet, &ui::TImage::clicked, this, &TfrmMacroCamera::imgNext_internetClick);
}

void TfrmMacroCamera::FormCreate() {
    for (ui::TImage* arrow : {imgLast_local, imgLast_internet})
        ui::LoadSkinPicture(arrow, QStringLiteral("PublicPic/LastPage.jpg"));
    for (ui::TImage* arrow : {imgNext_local, imgNext_internet})
        ui::LoadSkinPicture(arrow, QStringLiteral("PublicPic/NextPage.jpg"));
    for (int i = 0; i < kButtonsPerPage; ++i) {
        ui::LoadBlankButtonPicture(imgLocal[size_t(i)]);
        ui::LoadBlankButtonPicture(img[size_t(i)]);
    }
    localFrame->Hide();
    internetFrame->Hide();
}

void TfrmMacroCamera::LoadTexts() {
    lblClose->setText(Context().Text(QStringLiteral("Public"), QStringLiteral("00002")));
    ui::LoadFormTexts(this);
}

void TfrmMacroCamera::Load(const ::page::PageArgs&) {
    if (!browser_) {
        browser_ = camera::MakeBrowser(panWeb);
        // Without its browser library the lists still show; a camera cannot.
        if (!browser_) AddMemo(Context().Text(QStringLiteral("frmMacroCamera"), QStringLiteral("00002")));
    }
    ShowFirstPages();
}

void TfrmMacroCamera::ShowFirstPages() {
    ShowLocalPage(1);
    ShowInternetPage(1);
    localFrame->Hide();
    internetFrame->Hide();
    if (!imgLocal[0]->isHidden()) {
        page->setCurrentIndex(0);
        return;
    }
    page->setCurrentIndex(1);
    if (!img[0]->isHidden()) img1Click(0);
}

void TfrmMacroCamera::BackClick() {
    Navigate(QStringLiteral("about:blank"));
    close();
}

// ---- The lists ----------------------------------------------------------------

void TfrmMacroCamera::ShowLocalPage(int pageNo) {
    ShowListPage(kLocal, pageNo);
}

void TfrmMacroCamera::ShowInternetPage(int pageNo) {
    ShowListPage(kInternet, pageNo);
}

void TfrmMacroCamera::ShowListPage(int locationType, int pageNo) {
    const bool local = locationType == kLocal;
    auto& images = local ? imgLocal : img;
    auto& captions = local ? lbllocal : Label;
    ui::TImage* last = local ? imgLast_local : imgLast_internet;
    ui::TImage* next = local ? imgNext_local : imgNext_internet;
    (local ? localFrame : internetFrame)->Hide();
    for (int i = 0; i < kButtonsPerPage; ++i) {
        images[size_t(i)]->hide();
        captions[size_t(i)]->hide();
    }
    Navigate(QStringLiteral("about:blank"));

    std::vector<CameraRow> rows;
    QSqlQuery q(Context().Database());
    q.setForwardOnly(true);
    if (!data::PrepareExec(
            q, QStringLiteral("select ID, CameraURL from Camera where LocationTypeID=? order by ID"),
            {locationType})) {
        qCWarning(lcCamera) << "cameras not read:" << q.lastError().text();
        last->hide();
        next->hide();
        return;
    }
    while (q.next())
        rows.push_back({q.value(0).toInt(), q.value(1).toString()});

    const int n = int(rows.size());
    ui::SetTag(last, pageNo);
    ui::SetTag(next, pageNo);
    last->setVisible(n > 0 && pageNo > 1);
    next->setVisible(n > 0 && pageNo < kPager.PageCount(n));
    for (int i = 1; i <= n; ++i) {
        if (!kPager.OnPage(i, pageNo)) continue;
        const size_t k = size_t(kPager.Slot(i, pageNo));
        const CameraRow& row = rows[size_t(i - 1)];
        images[k]->setProperty(kCameraUrl, row.CameraURL);
        captions[k]->setProperty(kCameraUrl, row.CameraURL);
        captions[k]->setText(Context().Name(QStringLiteral("CameraCityName"), QString::number(row.ID)));
        if (local) lblID[k]->setText(QString::number(row.ID));
        images[k]->show();
        captions[k]->show();
    }
}

void TfrmMacroCamera::imgLast_localClick() {
    ShowLocalPage(ui::Tag(imgLast_local) - 1);
}
void TfrmMacroCamera::imgNext_localClick() {
    ShowLocalPage(ui::Tag(imgNext_local) + 1);
}
void TfrmMacroCamera::imgLast_internetClick() {
    ShowInternetPage(ui::Tag(imgLast_internet) - 1);
}
void TfrmMacroCamera::imgNext_internetClick() {
    ShowInternetPage(ui::Tag(imgNext_internet) + 1);
}

// ---- Touching a camera -----------------------------------------------------------

void TfrmMacroCamera::imgLocal1Click(int index) {
    ui::TImage* button = imgLocal[size_t(index)];
    if (button->isHidden()) return;
    internetFrame->Hide();
    localFrame->Show(button);
    // The row as it is now: a camera deleted meanwhile opens nothing.
    QSqlQuery q(Context().Database());
    q.setForwardOnly(true);
    if (!data::PrepareExec(q, QStringLiteral("select CameraURL, RemoteIPAddr from Camera where ID=?"),
                           {lblID[size_t(index)]->text().toInt()})) {
        qCWarning(lcCamera) << "camera not read:" << q.lastError().text();
        return;
    }
    if (!q.next()) return;
    const QString url = q.value(0).toString();
    Navigate(url.isEmpty() ? q.value(1).toString() : url);
}

void TfrmMacroCamera::img1Click(int index) {
    ui::TImage* button = img[size_t(index)];
    if (button->isHidden()) return;
    localFrame->Hide();
    panWeb->show();
    internetFrame->Show(button);
    Navigate(button->property(kCameraUrl).toString());
}

void TfrmMacroCamera::Navigate(const QString& address) {
    std::optional<QUrl> url = camera::BrowsableUrl(address);
    if (!url) {
        qCWarning(lcCamera).noquote() << "camera address refused:" << camera::ShownAddress(address);
        AddMemo(Context().Text(QStringLiteral("frmMacroCamera"), QStringLiteral("00001")));
        url = QUrl(QStringLiteral("about:blank"));
    }
    opened_ = *url;
    opened_.setUserInfo(QString());
    if (browser_) browser_->Open(*url);
}

// ---- Registration -------------------------------------------------------------------
