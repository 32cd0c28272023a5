// Every text of the zone page reads on every skin the database defines (the
// skins tools/skingen draws): the captions on the page's panels, the memo's
// lines, the text of the kit's lists, the outline of their ticks and the
// tabs, each at 4.5:1 or more against the surface behind it. A caption that lies over a picture (a
// button's face) is covered by the skin pictures' own test.
#include "zone_test.h"

#include "core/data/upgrade.h"
#include "core/ui/controls.h"
#include "core/ui/form_layout.h"
#include "core/ui/skin_colours.h"
#include "core/ui/string_grid.h"
#include "core/ui/touch_check.h"
#include "tools/skingen/skin_pictures.h"

#include <QPainter>
#include <QPlainTextEdit>
#include <QTableWidget>

using namespace zonetest;

namespace {

// The widget whose painted background a widget is seen on: itself or the
// nearest of its parents that paints one.
const QWidget* Surface(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (w->autoFillBackground()) return w;
    return nullptr;
}

// True when the caption lies over a shown picture of its parent (a caption
// written on a button's face).
bool OverAPicture(const QLabel* label) {
    const QWidget* parent = label->parentWidget();
    for (const ui::TImage* image : parent->findChildren<ui::TImage*>(Qt::FindDirectChildrenOnly))
        if (image != label && image->isVisibleTo(parent) && image->geometry().intersects(label->geometry()))
            return true;
    return false;
}

class ZoneContrast : public ZoneTest {
  protected:
    // The skins of the SkinDefine table, as TColor values.
    std::vector<int32_t> Skins() {
        data::UpgradeDatabase();
        std::vector<int32_t> skins;
        for (const QString& row : Rows("SkinDefine", {"BackgroundColor"}, "SkinID"))
            skins.push_back(int32_t(data::ParseSkinColor(row)));
        return skins;
    }
};

TEST_F(ZoneContrast, PanelCaptionsMemoListsAndTabsReadOnEverySkin) {
    Room(1, 1);
    Systems(1, {1, 2, 3, 4, 5, 7, 19});
    const std::vector<int32_t> skins = Skins();
    ASSERT_EQ(skins.size(), 10u);
    for (size_t skin = 0; skin < skins.size(); ++skin) {
        SCOPED_TRACE(testing::Message() << "skin " << skin);
        // The database's colour is the one the generated pictures are drawn in.
        EXPECT_EQ(ui::FromTColor(skins[skin]), skingen::SkinColor(int(skin)));
        SkinState.BackgroundColor = skins[skin];
        Open(1);
        // Every caption on a painted panel (the page's own lie on its
        // background picture).
        int captions = 0;
        for (const QLabel* label : page->findChildren<QLabel*>()) {
            const QWidget* surface = Surface(label);
            ASSERT_TRUE(surface) << label->objectName().toStdString();
            if (qobject_cast<const ui::TImage*>(label) || surface == page.get() || OverAPicture(label))
                continue;
            const QColor text = label->palette().color(QPalette::WindowText);
            const QColor behind = surface->palette().color(QPalette::Window);
            EXPECT_GE(ui::ContrastRatio(text, behind), ui::kLeastContrast)
                << label->objectName().toStdString() << " " << text.name().toStdString() << " on "
                << behind.name().toStdString() << " of " << surface->objectName().toStdString();
            ++captions;
        }
        EXPECT_GT(captions, 40);
        // The memo's lines.
        EXPECT_GE(ui::ContrastRatio(page->memo->palette().color(QPalette::Text),
                                    page->memo->palette().color(QPalette::Base)),
                  ui::kLeastContrast);
        // The kit's lists: a string grid and a report list laid out on the page.
        QTableWidget* grid = ui::MakeStringGrid(page.get(), "strgridTest", {100, 100, 300, 200}, 3, 14, 24);
        ui::TListView* list = ui::MakeReportList(page.get(), "lsvTest", {420, 100, 300, 200});
        ui::ApplyFormDesignPosition(page.get());
        for (const QAbstractItemView* view :
             {static_cast<QAbstractItemView*>(grid), static_cast<QAbstractItemView*>(list)})
            EXPECT_GE(ui::ContrastRatio(view->palette().color(QPalette::Text),
                                        view->palette().color(QPalette::Base)),
                      ui::kLeastContrast)
                << view->objectName().toStdString();
        // The ticks of the kit's lists (kinds to add, command rows): a
        // finger's size, their outline reading on the list and on the chosen
        // row, ticked or not.
        QTableWidget* ticks = ui::MakeStringGrid(page.get(), "strgridTicks", {100, 320, 300, 200}, 3, 18, 44);
        ui::ApplyFormDesignPosition(page.get());
        ui::FillGridRows(ticks, {{1, {"Lighting", "1"}}, {2, {"Curtains", "2"}}, {3, {"Sensors", "3"}}});
        const Qt::CheckState states[] = {Qt::Checked, Qt::Unchecked, Qt::Unchecked};
        for (int row = 1; row <= 3; ++row)
            ticks->item(row, 1)->setData(Qt::CheckStateRole, states[row - 1]);
        ui::ChooseGridRow(ticks, 3);
        const QImage shot = ticks->viewport()->grab().toImage();
        for (int row = 1; row <= 3; ++row) {
            SCOPED_TRACE(testing::Message() << "tick of row " << row);
            const QRect mark =
                ui::TickMarkRect(ticks->visualItemRect(ticks->item(row, 1)), ui::FontScaleOf(ticks));
            EXPECT_EQ(mark.width(), ui::kTouchMarkSize);
            const int y = mark.center().y();
            const QColor behind = shot.pixelColor(mark.left() - 1, y);
            EXPECT_EQ(behind, row == 3 ? ticks->palette().color(QPalette::Active, QPalette::Highlight)
                                       : ticks->palette().color(QPalette::Base));
            // The outline all round the mark.
            for (const QPoint& edge :
                 {QPoint(mark.left(), y), QPoint(mark.right(), y), QPoint(mark.center().x(), mark.top()),
                  QPoint(mark.center().x(), mark.bottom())})
                EXPECT_GE(ui::ContrastRatio(shot.pixelColor(edge), behind), ui::kLeastContrast)
                    << shot.pixelColor(edge).name().toStdString() << " on " << behind.name().toStdString();
        }
        // The drawn tabs: the active one and the others.
        for (const bool active : {true, false}) {
            QImage canvas(40, 20, QImage::Format_RGB32);
            QPainter painter(&canvas);
            ui::DrawTabCaption(painter, canvas.rect(), active);
            const QColor text = painter.pen().color();
            painter.end();
            EXPECT_GE(ui::ContrastRatio(text, canvas.pixelColor(20, 10)), ui::kLeastContrast)
                << (active ? "active tab" : "tab");
        }
    }
}

} // namespace
