// Every page the program registers, built on the demo house with the
// generated skin: on the smallest screen (800x480) every control shown lies
// on the page and inside what shows of its parent, and every tab of a tab
// bar is in sight; every drop-down's open list shows its chosen row, the
// row under the finger and the others readable at both sizes of the panel's
// screen; the settings pages are kept as pictures at 800x480, 1024x768 and
// 1920x1080 beside the test (pages_<id>_<w>x<h>.png), and a few open
// drop-downs (dropdown_<id>_<name>_<w>x<h>_<state>.png), for looking at them.
#include "../../pages/demo_house.h"
#include "apps/tessaro/all_pages.h"
#include "core/page/page_registry.h"
#include "core/ui/form_layout.h"
#include "core/ui/skin_colours.h"
#include "core/ui/ui_state.h"
#include "tests/support/build_paths.h"
#include "tests/support/harness.h"
#include "tools/skingen/skin_pictures.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <cmath>
#include <map>
#include <set>

namespace {

class PagesOnScreen : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        OpenDatabases();
        demohouse::ApplyHouse();
        demohouse::OpenTexts(dir.path());
        QString error;
        ASSERT_TRUE(skingen::GenerateSkins(dir.path(), {0}, &error)) << error.toStdString();
        SkinState.BackgroundColor = 0x00B27021;
        tessaro::RegisterAllPages(registry);
    }

    // Builds a registered page on the current screen and shows it at the
    // size the layout gave it (a full page the screen's, a dialog its own).
    std::unique_ptr<QWidget> Show(const QString& id) {
        std::unique_ptr<QWidget> form = registry.MakeDesign(id, Context());
        if (!form) return form;
        const bool fullPage = form->size() == ui::ScreenSize();
        form->setWindowState(Qt::WindowNoState);
        form->show();
        if (fullPage)
            form->setGeometry(QRect(QPoint(0, 0), ui::ScreenSize()));
        else
            form->move(0, 0); // a dialog keeps the size it gave itself
        return form;
    }
};

// Where a control lies in its form's coordinates.
QRect InForm(const QWidget* w, const QWidget* form) {
    return QRect(w->mapTo(form, QPoint(0, 0)), w->size());
}

// The controls a user sees: named by the design, shown, in the form's own
// window, not inside a list's scrolled area.
bool Shown(const QWidget* w, const QWidget* form) {
    if (w->window() != form || !w->isVisibleTo(form)) return false;
    for (const QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p)) return false;
    return true;
}

// True when inner lies inside outer. The layout scales a control's place and
// size each on its own, so its right or bottom edge may pass the scaled edge
// of its parent by the one pixel of rounding.
bool Inside(const QRect& outer, const QRect& inner) {
    return outer.contains(inner.adjusted(0, 0, inner.width() > 1 ? -1 : 0, inner.height() > 1 ? -1 : 0));
}

// What is wrong with the shown controls of a form: a control off the form,
// out of its parent's area, of no size, or a tab out of its bar.
QStringList Misplaced(const QWidget* form) {
    QStringList wrong;
    const QRect page = form->rect();
    for (const QWidget* w : form->findChildren<QWidget*>()) {
        if (!Shown(w, form)) continue;
        const QString name =
            w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        const QRect place = InForm(w, form);
        const bool designed = !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"));
        if (designed && place.isEmpty()) wrong << name + " has no size";
        if (place.isEmpty()) continue;
        if (!Inside(page, place))
            wrong << QStringLiteral("%1 at %2,%3 %4x%5 is off the page")
                         .arg(name)
                         .arg(place.x())
                         .arg(place.y())
                         .arg(place.width())
                         .arg(place.height());
        else if (const QWidget* parent = w->parentWidget();
                 parent != form && !Inside(parent->rect(), w->geometry()))
            wrong << QStringLiteral("%1 at %2,%3 %4x%5 runs out of %6 (%7x%8)")
                         .arg(name)
                         .arg(w->x())
                         .arg(w->y())
                         .arg(w->width())
                         .arg(w->height())
                         .arg(parent->objectName())
                         .arg(parent->width())
                         .arg(parent->height());
        if (const auto* bar = qobject_cast<const QTabBar*>(w))
            for (int i = 0; i < bar->count(); ++i)
                if (bar->isTabVisible(i) && !Inside(bar->rect(), bar->tabRect(i)))
                    wrong << QStringLiteral("tab \"%1\" of %2 is out of sight")
                                 .arg(bar->tabText(i).trimmed(), bar->parentWidget()->objectName());
    }
    return wrong;
}

// Every tab of every tab control in turn (a bar that switches panels of its
// own, or a tab widget's pages), so that what each tab shows is looked at.
template <class F> void ForEachTab(QWidget* form, F&& check) {
    check(QStringLiteral("as opened"));
    for (QTabWidget* tabs : form->findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            check(tabs->objectName() + QStringLiteral(" tab %1").arg(i + 1));
        }
    for (QTabBar* bar : form->findChildren<QTabBar*>()) {
        if (qobject_cast<QTabWidget*>(bar->parentWidget())) continue;
        for (int i = 0; i < bar->count(); ++i) {
            bar->setCurrentIndex(i);
            check(bar->objectName() + QStringLiteral(" tab %1").arg(i + 1));
        }
    }
}

TEST_F(PagesOnScreen, EveryControlOfEveryPageIsOnTheSmallestScreen) {
    const QSize screen(800, 480);
    ui::SetScreenSizeOverride(screen);
    const std::vector<QString> ids = registry.DesignIDs();
    ASSERT_GT(ids.size(), 50u);
    for (const QString& id : ids) {
        SCOPED_TRACE(id.toStdString());
        std::unique_ptr<QWidget> form = Show(id);
        ASSERT_TRUE(form);
        EXPECT_LE(form->width(), screen.width());
        EXPECT_LE(form->height(), screen.height());
        ForEachTab(form.get(), [&](const QString& state) {
            const QStringList wrong = Misplaced(form.get());
            EXPECT_TRUE(wrong.isEmpty())
                << state.toStdString() << ":\n  " << wrong.join("\n  ").toStdString();
        });
    }
}

// The fonts the pages give their check boxes, pickers, fields, groups and
// tab bars are the design's sizes scaled with the screen, like every other
// text: the smaller of width / 1024 and height / 768, rounded down.
struct DesignFontCase {
    const char* page;
    const char* control; // the first control whose name starts so
    int pixels;
    bool tabBarOf = false; // the tab bar of that tab control
};

TEST_F(PagesOnScreen, FontsAreTheDesignSizeTimesTheScale) {
    const DesignFontCase cases[] = {
        {"settings.power-meter", "chkEnabled", 20},
        {"settings.power-meter", "page", 18},
        {"settings.language", "cboLanugage", 20},
        {"settings.cursor", "chkShowCursor", 20},
        {"settings.customization", "groupLeft", 20},
        {"settings.customization", "chkLeft1", 18},
        {"settings.community", "cboType", 20},
        {"settings.appliances", "cboAppliance", 16},
        {"settings.password", "editcurpsw", 26},
        {"settings.pin", "editPSW", 30},
        {"settings.music", "chkIsNUVO", 18},
        {"settings.music", "cboZone_ZS", 18},
        {"settings.music", "rdobtnFastBackup", 18},
        {"settings.add-rows", "spineditObjects", 24},
        {"settings.command-editor", "chkIsSynSubNetID", 15},
        {"settings.curtain-dialog", "chkExist", 17},
        {"settings.curtain-dialog", "cboTypeFor", 16},
        {"settings.curtain-dialog", "grpFor", 16},
        {"settings.device-config", "pageLighting", 16, true},
        {"macro.security", "editPSW", 28},
    };
    const struct {
        QSize screen;
        double scale;
    } screens[] = {{{800, 480}, 0.625}, {{1024, 768}, 1.0}, {{1920, 1080}, 1.40625}};
    for (const auto& s : screens) {
        ui::SetScreenSizeOverride(s.screen);
        for (const DesignFontCase& c : cases) {
            SCOPED_TRACE(testing::Message() << s.screen.width() << "x" << s.screen.height() << " " << c.page
                                            << " " << c.control);
            std::unique_ptr<QWidget> form = registry.MakeDesign(QString::fromLatin1(c.page), Context());
            ASSERT_TRUE(form);
            QWidget* control = nullptr;
            for (QWidget* w : form->findChildren<QWidget*>())
                if (w->objectName().startsWith(QLatin1String(c.control))) {
                    control = w;
                    break;
                }
            ASSERT_TRUE(control);
            if (c.tabBarOf) control = control->findChild<QTabBar*>();
            ASSERT_TRUE(control);
            EXPECT_EQ(control->font().pixelSize(), int(std::floor(c.pixels * s.scale)));
        }
    }
}

// How a row of an open drop-down's list reads: the colour most of it has
// (its background), the highest contrast of a pixel with that (the text's
// core) and how many pixels stand out from it clearly (the text's ink).
struct RowInk {
    QColor background;
    double contrast = 1;
    int inked = 0;
};

RowInk InkOf(const QImage& picture, const QRect& row) {
    std::map<QRgb, int> counts;
    const QRect inside = row & picture.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[picture.pixel(x, y)];
    RowInk ink;
    if (counts.empty()) return ink;
    ink.background = QColor(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                                return a.second < b.second;
                            })->first);
    for (const auto& [rgb, count] : counts) {
        const double contrast = ui::ContrastRatio(QColor(rgb), ink.background);
        ink.contrast = std::max(ink.contrast, contrast);
        if (contrast >= 3) ink.inked += count;
    }
    return ink;
}

// The rows of the open list that show whole, with their text.
std::vector<int> ShownRows(const QComboBox* combo) {
    const QAbstractItemView* view = combo->view();
    std::vector<int> rows;
    for (int row = 0; row < combo->count(); ++row) {
        const QRect place = view->visualRect(view->model()->index(row, combo->modelColumn()));
        const QRect shown = view->viewport()->rect();
        if (!combo->itemText(row).trimmed().isEmpty() && place.top() >= shown.top() &&
            place.bottom() <= shown.bottom())
            rows.push_back(row);
    }
    return rows;
}

// The drop-downs whose open lists are kept as pictures, and which the walk
// must meet (the sensor dialog's NC list was drawn white on white).
struct DropDownCase {
    const char* page;
    const char* combo;
};
const DropDownCase kKeptDropDowns[] = {
    {"settings.sensor-dialog", "cboNC"},
    {"settings.curtain-dialog", "cboTypeFor"},
    {"settings.appliances", "cboAppliance"},
    {"settings.device-config", "cboZoneName"},
    {"settings.language", "cboLanugage"},
    {"settings.community", "cboType"},
    {"macro.appliances.schedule-editor", "cboAppliance"},
    {"com.meters.electricity", "cboYear"},
};

// Every drop-down of every page, opened at both sizes of the panel's screen:
// in its list the chosen row, then the row a finger moves onto, and every
// other row shown read at 4.5:1 or more against their rows' backgrounds,
// whatever the page gave the drop-down (a style sheet, the layout's
// palette), in a text no smaller than the panel's message size. A drop-down
// with fewer than two rows with text on the demo house is given test rows.
TEST_F(PagesOnScreen, EveryDropDownsListShowsItsChosenAndTouchedRowsReadable) {
    std::set<std::pair<QString, QString>> met;
    for (const QSize screen : {QSize(1024, 768), QSize(800, 480)}) {
        ui::SetScreenSizeOverride(screen);
        for (const QString& id : registry.DesignIDs()) {
            std::unique_ptr<QWidget> form = Show(id);
            ASSERT_TRUE(form) << id.toStdString();
            for (QComboBox* combo : form->findChildren<QComboBox*>()) {
                if (combo->window() != form.get()) continue;
                const QString name = combo->objectName();
                SCOPED_TRACE(testing::Message() << screen.width() << "x" << screen.height() << " "
                                                << id.toStdString() << " " << name.toStdString());
                met.insert({id, name});
                int named = 0;
                for (int row = 0; row < combo->count(); ++row)
                    named += combo->itemText(row).trimmed().isEmpty() ? 0 : 1;
                if (named < 2) {
                    const QSignalBlocker quiet(combo);
                    combo->clear();
                    combo->addItems(
                        {QStringLiteral("Row 1"), QStringLiteral("Row 2"), QStringLiteral("Row 3")});
                }
                combo->setCurrentIndex(std::max(0, std::min(1, combo->count() - 1)));
                const int chosen = combo->currentIndex();
                combo->showPopup();
                QAbstractItemView* view = combo->view();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
                const bool kept = std::any_of(
                    std::begin(kKeptDropDowns), std::end(kKeptDropDowns), [&](const DropDownCase& c) {
                        return id == QLatin1String(c.page) && name.startsWith(QLatin1String(c.combo));
                    });
                const auto check = [&](const char* state, int highlighted) {
                    const QImage picture = view->viewport()->grab().toImage();
                    if (kept)
                        view->window()->grab().save(
                            support::BuildPath(PAGES_ARTIFACT_DIR) +
                            QStringLiteral("/dropdown_%1_%2_%3x%4_%5.png")
                                .arg(QString(id).replace(QLatin1Char('.'), QLatin1Char('_')), name)
                                .arg(screen.width())
                                .arg(screen.height())
                                .arg(QLatin1String(state)));
                    const std::vector<int> rows = ShownRows(combo);
                    EXPECT_NE(std::find(rows.begin(), rows.end(), highlighted), rows.end())
                        << state << ": row " << highlighted << " is not shown";
                    for (const int row : rows) {
                        const QRect place =
                            view->visualRect(view->model()->index(row, combo->modelColumn())) &
                            view->viewport()->rect();
                        const RowInk ink = InkOf(picture, place);
                        EXPECT_GE(ink.contrast, ui::kLeastContrast)
                            << state << ": row " << row << " \"" << combo->itemText(row).toStdString() << "\""
                            << (row == highlighted ? " (highlighted)" : "") << " on "
                            << ink.background.name().toStdString();
                        EXPECT_GE(ink.inked, 4) << state << ": row " << row << " shows no text";
                    }
                };
                check("open", chosen);
                // A finger moving onto another row makes it the one taken.
                const int touched = (chosen + 1) % combo->count();
                const QPoint at =
                    view->visualRect(view->model()->index(touched, combo->modelColumn())).center();
                QMouseEvent move(QEvent::MouseMove, at, view->viewport()->mapToGlobal(at), Qt::NoButton,
                                 Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(view->viewport(), &move);
                EXPECT_EQ(view->currentIndex().row(), touched);
                check("touched", touched);
                combo->hidePopup();
            }
        }
    }
    for (const DropDownCase& c : kKeptDropDowns)
        EXPECT_TRUE(std::any_of(met.begin(), met.end(),
                                [&](const auto& m) {
                                    return m.first == QLatin1String(c.page) &&
                                           m.second.startsWith(QLatin1String(c.combo));
                                }))
            << c.page << " " << c.combo << " was not met";
}

TEST_F(PagesOnScreen, SettingsPagesAtThreeScreenSizes) {
    int pictures = 0;
    for (const QSize screen : {QSize(800, 480), QSize(1024, 768), QSize(1920, 1080)}) {
        ui::SetScreenSizeOverride(screen);
        for (const QString& id : registry.DesignIDs()) {
            if (!id.startsWith(QLatin1String("settings."))) continue;
            SCOPED_TRACE(id.toStdString());
            std::unique_ptr<QWidget> form = Show(id);
            ASSERT_TRUE(form);
            const QString name = QStringLiteral("pages_%1_%2x%3.png")
                                     .arg(QString(id).replace(QLatin1Char('.'), QLatin1Char('_')))
                                     .arg(screen.width())
                                     .arg(screen.height());
            SaveScreenshot(form.get(), support::BuildPath(PAGES_ARTIFACT_DIR), name, form->size());
            ++pictures;
        }
    }
    EXPECT_GT(pictures, 60);
}

} // namespace
