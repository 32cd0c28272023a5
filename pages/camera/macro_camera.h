// The cameras page TfrmMacroCamera: the building's network cameras in two
// lists of seven buttons a page, local cameras on the first tab and internet
// cameras on the second. Touching a camera opens its own web page in the
// embedded browser (camera_browser.h); the page sends nothing on the bus.
#pragma once

#include "core/page/page.h"

#include <QUrl>
#include <array>
#include <memory>

class QFrame;
class QLabel;

namespace page {
class PageRegistry;
}
namespace ui {
class DrawnTabWidget;
class SelectionFrame;
} // namespace ui
namespace camera {
class Browser;
}

class TfrmMacroCamera : public ::page::Page {
    Q_OBJECT
  public:
    static constexpr int kButtonsPerPage = 7;
    // Camera.LocationTypeID of the two lists.
    static constexpr int kLocal = 1;
    static constexpr int kInternet = 0;

    explicit TfrmMacroCamera(const ::page::PageContext& context, QWidget* parent = nullptr);
    ~TfrmMacroCamera() override;

    // Opening: the browser is made, both lists show their first page, and
    // without local cameras the first internet camera opens at once.
    void Load(const ::page::PageArgs& args) override;
    // The lists' first pages and the first choice (Load without the browser).
    void ShowFirstPages();

    void ShowLocalPage(int pageNo);
    void ShowInternetPage(int pageNo);
    void imgLocal1Click(int index); // every local button and caption, index 0..6
    void img1Click(int index);      // every internet button and caption
    void imgLast_localClick();
    void imgNext_localClick();
    void imgLast_internetClick();
    void imgNext_internetClick();

    // Opens a camera's address in the browser: about:blank for an empty one;
    // anything but an http or https address is refused (a memo line, the
    // browser cleared).
    void Navigate(const QString& address);
    // The address last given to the browser (without credentials).
    QUrl OpenedAddress() const { return opened_; }
    camera::Browser* Browser() const { return browser_.get(); }

    // ---- Controls (named as in the form design) ----------------------------
    // imgBG, imgLogo, imgProjectLogo and memo are the page's chrome; the
    // chrome's close button is imgClose / lblClose, its title lblTitle.
    ui::TImage* Image2 = nullptr; // an area over the back button, passing its touches on
    ui::DrawnTabWidget* page = nullptr;
    QWidget* TabSheet1 = nullptr;                        // local cameras
    std::array<ui::TImage*, kButtonsPerPage> imgLocal{}; // imgLocal1 ..
    std::array<QLabel*, kButtonsPerPage> lbllocal{};     // lbllocal1 ..
    std::array<QLabel*, kButtonsPerPage> lblID{};        // lblID1 .. (hidden: the camera IDs)
    ui::TImage* imgLast_local = nullptr;
    ui::TImage* imgNext_local = nullptr;
    std::unique_ptr<ui::SelectionFrame> localFrame; // shape_L_local ...
    QWidget* TabSheet2 = nullptr;                   // internet cameras
    std::array<ui::TImage*, kButtonsPerPage> img{}; // img1 ..
    std::array<QLabel*, kButtonsPerPage> Label{};   // Label1 ..
    ui::TImage* imgLast_internet = nullptr;
    ui::TImage* imgNext_internet = nullptr;
    std::unique_ptr<ui::SelectionFrame> internetFrame; // shapeLeft ...
    QFrame* panWeb = nullptr;                          // holds the browser wb

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    // The back picture clears the browser first.
    void BackClick() override;
    void BackCaptionClick() override { close(); }
    void ProjectLogoClick() override { close(); }

  private:
    void MakeList(QWidget* sheet, std::array<ui::TImage*, kButtonsPerPage>& images,
                  std::array<QLabel*, kButtonsPerPage>& captions, const QString& imageName,
                  const QString& captionName);
    void ShowListPage(int locationType, int pageNo);

    std::unique_ptr<camera::Browser> browser_;
    QUrl opened_;
};
