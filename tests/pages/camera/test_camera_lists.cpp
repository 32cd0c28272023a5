// The cameras page's lists and the address each camera opens (the page
// without its browser: what it would open is recorded).
#include "camera_test.h"

#include "core/ui/drawn_tabs.h"
#include "core/ui/selection_frame.h"
#include "core/ui/widgets.h"
#include "tests/support/touch.h"

#include <QUrl>

namespace {

using cameratest::CameraTest;
constexpr int kLocal = TfrmMacroCamera::kLocal, kInternet = TfrmMacroCamera::kInternet;

class CameraListTest : public CameraTest {
  protected:
    void Open() {
        page = std::make_unique<TfrmMacroCamera>(Context());
        page->ShowFirstPages();
        ShowActive(page.get());
    }
    void TearDown() override {
        page.reset();
        CameraTest::TearDown();
    }
    std::unique_ptr<TfrmMacroCamera> page;
};

TEST_F(CameraListTest, LocalCamerasInPagesOfSeven) {
    for (int id = 1; id <= 8; ++id)
        Camera(id, kLocal, QStringLiteral("http://10.0.0.%1/").arg(id));
    Camera(20, 2, "http://10.0.0.20/"); // neither local nor internet
    Camera(21, kInternet, "http://10.0.0.21/");
    Open();
    EXPECT_EQ(page->page->currentIndex(), 0) << "local cameras: the local tab";
    EXPECT_EQ(page->OpenedAddress(), QUrl("about:blank")) << "nothing opens by itself";
    EXPECT_EQ(Shown(page->lbllocal),
              (QStringList{"Front door", "Garden", "Garage", "City square", "Beach", "", ""}))
        << "cameras without a name have an empty caption";
    EXPECT_TRUE(page->imgLast_local->isHidden());
    EXPECT_FALSE(page->imgNext_local->isHidden());
    EXPECT_EQ(Shown(page->Label), QStringList{""});
    EXPECT_TRUE(page->imgLast_internet->isHidden());
    EXPECT_TRUE(page->imgNext_internet->isHidden());

    Click(page->imgLocal[1]);
    EXPECT_EQ(page->OpenedAddress(), QUrl("http://10.0.0.2/"));
    EXPECT_TRUE(page->localFrame->IsShown());
    page->imgNext_localClick();
    EXPECT_EQ(Shown(page->lbllocal), QStringList{""});
    EXPECT_EQ(page->lblID[0]->text(), "8");
    EXPECT_FALSE(page->imgLast_local->isHidden());
    EXPECT_TRUE(page->imgNext_local->isHidden());
    EXPECT_FALSE(page->localFrame->IsShown()) << "another page drops the frame";
    EXPECT_EQ(page->OpenedAddress(), QUrl("about:blank")) << "and clears the browser";
    page->imgLast_localClick();
    EXPECT_EQ(Shown(page->lbllocal).size(), 7);
}

TEST_F(CameraListTest, WithoutLocalCamerasTheFirstInternetCameraOpens) {
    Camera(4, kInternet, "https://cams.example/square");
    Camera(5, kInternet, "");
    Open();
    EXPECT_EQ(page->page->currentIndex(), 1);
    EXPECT_TRUE(page->imgLocal[0]->isHidden());
    EXPECT_TRUE(page->imgNext_local->isHidden());
    EXPECT_EQ(Shown(page->Label), (QStringList{"City square", "Beach"}));
    EXPECT_EQ(page->OpenedAddress(), QUrl("https://cams.example/square"));
    EXPECT_TRUE(page->internetFrame->IsShown());
}

TEST_F(CameraListTest, TheAddressEachCameraOpens) {
    Camera(1, kLocal, "", "192.168.0.9");                       // the remote address when the URL is empty
    Camera(2, kLocal, "http://viewer:s3cret@192.168.0.8/live"); // credentials never shown
    Camera(3, kLocal, "file:///etc/passwd");
    Camera(4, kInternet, "", "192.168.0.7"); // an internet camera has no fall-back
    Camera(5, kInternet, "javascript:alert(1)");
    Open();
    const struct {
        bool local;
        int index;
        QString opened;
        int memoLines;
    } cases[] = {
        {true, 0, "http://192.168.0.9", 0}, {true, 1, "http://192.168.0.8/live", 0},
        {true, 2, "about:blank", 1},        {false, 0, "about:blank", 1},
        {false, 1, "about:blank", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.local ? "local " : "internet ") + std::to_string(c.index + 1));
        Click(c.local ? static_cast<QWidget*>(page->imgLocal[size_t(c.index)])
                      : static_cast<QWidget*>(page->Label[size_t(c.index)]));
        EXPECT_EQ(page->OpenedAddress(), QUrl(c.opened));
        EXPECT_EQ(page->memo->blockCount() - (page->memo->toPlainText().isEmpty() ? 1 : 0), c.memoLines);
    }
    EXPECT_TRUE(page->memo->toPlainText().startsWith("2.This camera address cannot be opened."));
    EXPECT_FALSE(page->memo->toPlainText().contains("s3cret"));

    // A camera deleted meanwhile opens nothing.
    Click(page->imgLocal[1]);
    Sql("delete from Camera where ID=1");
    Click(page->imgLocal[0]);
    EXPECT_EQ(page->OpenedAddress(), QUrl("http://192.168.0.8/live"));
}

TEST_F(CameraListTest, TextsOfThePage) {
    Open();
    EXPECT_EQ(page->objectName(), "frmMacroCamera");
    EXPECT_EQ(page->lblClose->text(), "Close");
    EXPECT_EQ(page->lblTitle->text(), "Cameras");
    EXPECT_EQ(page->page->tabText(0), "Local cameras");
    EXPECT_EQ(page->page->tabText(1), "Internet cameras");
    EXPECT_EQ(page->Browser(), nullptr) << "the browser is made when the page opens";
}

// The browser library is not beside this test program: the page says so once
// and its lists work as ever; a camera touched opens nothing and fails nothing.
TEST_F(CameraListTest, WithoutTheBrowserLibraryTheListsStillWork) {
    Camera(1, kLocal, "http://10.0.0.1/");
    page = std::make_unique<TfrmMacroCamera>(Context());
    page->Load({});
    ShowActive(page.get());
    EXPECT_EQ(page->Browser(), nullptr);
    EXPECT_EQ(page->memo->toPlainText(), "1.The camera viewer is not installed on this panel.");
    EXPECT_EQ(Shown(page->lbllocal), QStringList{"Front door"});
    Click(page->imgLocal[0]);
    EXPECT_EQ(page->OpenedAddress(), QUrl("http://10.0.0.1/"));
    page->Load({});
    EXPECT_TRUE(page->memo->toPlainText().startsWith("2.The camera viewer is not installed on this panel."))
        << "each opening tries again (newest line first): " << page->memo->toPlainText().toStdString();
}

// A finger on Back (the area over it passes the touch on) clears the browser
// before the page closes.
TEST_F(CameraListTest, BackClearsTheBrowserAndCloses) {
    Camera(1, kLocal, "http://10.0.0.1/");
    Open();
    support::TouchCentre(page->imgLocal[0]);
    ASSERT_EQ(page->OpenedAddress(), QUrl("http://10.0.0.1/"));
    support::TouchCentre(page->imgClose);
    EXPECT_EQ(page->OpenedAddress(), QUrl("about:blank"));
    EXPECT_FALSE(page->isVisible());
}

} // namespace
