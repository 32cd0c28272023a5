// The close area (Image21) of the photo show, the reminders and the home
// status page: nothing drawn, yet a finger on it closes the page, whatever
// lies under it (the photo show's picture, its controls hidden).
#include "info_test.h"

#include "media/info/community_menu.h"
#include "media/info/photo_show.h"
#include "media/info/reminders.h"

#include "core/ui/widgets.h"

#include <functional>

using namespace infotest;

namespace {

class CloseAreas : public InfoTest {
  protected:
    void TearDown() override {
        info::ResetPhotoState();
        InfoTest::TearDown();
    }
};

TEST_F(CloseAreas, ATouchAtTheAreasCentreClosesThePage) {
    WritePicture("Photos/a.jpg", Qt::red);
    struct Case {
        const char* page;
        std::function<QWidget*()> open;
    };
    const Case cases[] = {
        {"photo show", [this] { return &Open<TfrmPhoto>(); }},
        {"reminders", [this] { return &Open<TfrmReminder>(); }},
        {"home status", [this] { return &Open<TfrmHomeStatus>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        QWidget* page = c.open();
        auto* area = page->findChild<ui::TImage*>(QStringLiteral("Image21"));
        ASSERT_TRUE(area);
        EXPECT_TRUE(area->isVisible());
        EXPECT_FALSE(area->HasPicture());
        if (auto* photo = qobject_cast<TfrmPhoto*>(page)) {
            EXPECT_FALSE(photo->ControlsShown());
            EXPECT_TRUE(photo->imgPhoto->HasPicture());
        }
        TouchAt(page, area->geometry().center());
        EXPECT_TRUE(Until([page] { return page->isHidden(); }));
    }
}

} // namespace
