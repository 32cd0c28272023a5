// The cameras page with its browser (Qt WebEngine, offscreen) against camera
// pages served on 127.0.0.1: the right address opens, a camera's password
// goes only to its server and never into the address shown or the log, and
// file addresses are refused. The screenshot test keeps camera_page.png
// beside the test.
#include "camera_server.h"
#include "camera_test.h"
#include "tests/support/build_paths.h"

#include "core/ui/drawn_tabs.h"
#include "core/ui/form_layout.h"
#include "core/ui/ui_state.h"
#include "core/ui/widgets.h"
#include "pages/camera/camera_browser.h"
#include "tools/skingen/skin_pictures.h"

#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <cmath>

namespace {

using cameratest::CameraServer;
using cameratest::CameraTest;
constexpr int kLocal = TfrmMacroCamera::kLocal, kInternet = TfrmMacroCamera::kInternet;

// Every log line of the test, to look for secrets in it.
QStringList& LogLines() {
    static QStringList lines;
    return lines;
}
void Record(QtMsgType, const QMessageLogContext&, const QString& text) {
    LogLines() << text;
}

class CameraBrowserTest : public CameraTest {
  protected:
    void SetUp() override {
        CameraTest::SetUp();
        ASSERT_TRUE(server.Start());
    }
    void TearDown() override {
        page.reset();
        CameraTest::TearDown();
    }
    void Open() {
        page = std::make_unique<TfrmMacroCamera>(Context());
        page->Load({});
        ShowActive(page.get());
    }
    QWebEngineView* View() const { return qobject_cast<QWebEngineView*>(page->Browser()->View()); }
    bool Showing(const QString& title) {
        return Until([&] { return View()->title() == title && !View()->page()->isLoading(); }, 20000);
    }

    CameraServer server;
    std::unique_ptr<TfrmMacroCamera> page;
};

TEST_F(CameraBrowserTest, OpensTheCameraWithItsPasswordAndRefusesFiles) {
    Camera(1, kLocal, server.Url("/secure.html", "viewer:s3cret"));
    Camera(2, kInternet, "file:///etc/hostname");
    LogLines().clear();
    const QtMessageHandler before = qInstallMessageHandler(Record);
    Open();
    ASSERT_EQ(View()->objectName(), "wb");
    Click(page->imgLocal[0]);
    const bool shown = Showing("Secure camera");
    qInstallMessageHandler(before);
    ASSERT_TRUE(shown) << "title: " << View()->title().toStdString();

    // Asked without, then answered with the camera's password.
    ASSERT_GE(server.requests.size(), 2);
    EXPECT_TRUE(server.requests.first().authorization.isEmpty());
    EXPECT_EQ(server.requests.last().path, "/secure.html");
    EXPECT_EQ(server.requests.last().authorization, "Basic " + QByteArray("viewer:s3cret").toBase64());
    EXPECT_EQ(View()->url(), QUrl(server.Url("/secure.html")));
    EXPECT_EQ(page->OpenedAddress(), QUrl(server.Url("/secure.html")));
    EXPECT_FALSE(LogLines().join('\n').contains("s3cret"));

    // A file address is refused: the browser is cleared, nothing is read.
    const auto pages = [&] {
        return std::count_if(server.requests.begin(), server.requests.end(),
                             [](const CameraServer::Request& r) { return r.path != "/favicon.ico"; });
    };
    const auto asked = pages();
    page->page->setCurrentIndex(1);
    Click(page->img[0]);
    EXPECT_EQ(page->memo->toPlainText(), "1.This camera address cannot be opened.");
    ASSERT_TRUE(Until([&] { return View()->url() == QUrl("about:blank"); }, 20000));
    EXPECT_EQ(pages(), asked);

    // A camera page that sends the browser to a file is refused too.
    page->page->setCurrentIndex(0);
    Click(page->imgLocal[0]);
    ASSERT_TRUE(Showing("Secure camera"));
    LogLines().clear();
    qInstallMessageHandler(Record);
    View()->page()->runJavaScript(QStringLiteral("location.href = 'file:///etc/hostname';"));
    // Refused by the browser itself (a web page may not open local files),
    // or by the page's own check behind it.
    const bool refused = Until(
        [] {
            const QString log = LogLines().join('\n');
            return log.contains("file:///etc/hostname") &&
                   (log.contains("Not allowed to load local resource") || log.contains("refused to open"));
        },
        20000);
    qInstallMessageHandler(before);
    EXPECT_TRUE(refused);
    EXPECT_EQ(View()->url(), QUrl(server.Url("/secure.html")));
}

TEST_F(CameraBrowserTest, Screenshot) {
    QString error;
    ASSERT_TRUE(skingen::GenerateSkins(root, {0}, &error)) << error.toStdString();
    SkinState.BackgroundColor = 0x00B27021;
    Camera(1, kLocal, server.Url("/cam1.html"));
    Camera(2, kLocal, "http://192.168.0.8/");
    Camera(3, kLocal, "http://192.168.0.9/");
    Camera(4, kInternet, "https://cams.example/square");
    WriteDesignPositionsOf<TfrmMacroCamera>();
    Open();
    ui::SetScreenSizeOverride(QSize());
    Click(page->lbllocal[0]);
    ASSERT_TRUE(Showing("Front door"));
    // Loaded is not yet drawn: wait for the camera page's colour in the view.
    const auto green = [](const QColor& c) {
        return std::abs(c.red() - 0x2c) < 20 && std::abs(c.green() - 0x7a) < 20 &&
               std::abs(c.blue() - 0x4b) < 20;
    };
    const QPoint corner(20, 20);
    const auto drawn = [&] {
        const QImage view = View()->grab().toImage();
        int white = 0; // the camera's caption
        for (int y = 0; y < view.height(); y += 2)
            for (int x = 0; x < view.width(); x += 2)
                white += view.pixelColor(x, y).lightness() > 230;
        return green(view.pixelColor(corner)) && white > 50;
    };
    ASSERT_TRUE(Until(drawn, 20000));
    const QImage picture =
        SaveScreenshot(page.get(), support::BuildPath(CAMERA_ARTIFACT_DIR), "camera_page.png");
    // The camera's page shows inside the browser panel of the page.
    EXPECT_TRUE(green(picture.pixelColor(page->panWeb->geometry().topLeft() + corner)));
}

} // namespace
